#include "notation/GridTable.h"

#include "core/tests/StreamTestSupport.h"
#include "notation/tests/NotationTestSupport.h"
#include "testing/Golden.h"
#include "testing/OwnBug.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace {

class GridTableTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadShippedChordTable(); }

    static GridTable Read(const std::string& text)
    {
        GridTable table;
        std::istringstream in(text);
        table.Read(in);
        return table;
    }

    static std::vector<std::string> Texts(const GridTable& table)
    {
        std::vector<std::string> out;
        for (int i = 0; i < table.GetCount(); ++i)
            out.push_back(table.At(i).DumpText());
        return out;
    }
};

}  // namespace

TEST_F(GridTableTest, CommentsBlankLinesAndEnd)
{
    const GridTable table = Read("% grips\n\n   \nA xo222o :002340 % the A\nend\nC x32010\n");
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"A xo222o :002340"}));
}

TEST_F(GridTableTest, MovableShapeStandsForEveryFret)
{
    const GridTable table = Read("F 133211 1-3 (116)\n");
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"F 133211 (116)", "F# 133211 2 (116)", "Gb 133211 2 (116)",
                                                      "G 133211 3 (116)"}));
}

TEST_F(GridTableTest, ShapeWithAnOpenStringIsEnteredOnce)
{
    EXPECT_EQ(Read("C x32010 1-5\n").GetCount(), 1);
}

TEST_F(GridTableTest, SameLineTwiceAddsNothing)
{
    GridTable table;
    EXPECT_EQ(table.AddGrid("xo222o", "A"), 0);
    EXPECT_EQ(table.AddGrid("xo222o :002340", "A"), 0);
    EXPECT_EQ(table.GetCount(), 1);
    GridChord entry;
    ASSERT_EQ(GridChord::FromTexts("xo222o", "A", entry), 0);
    EXPECT_EQ(table.Insert(entry), 0);
}

TEST_F(GridTableTest, ErrorsOfGridAndChordTexts)
{
    GridTable table;
    EXPECT_EQ(table.AddGrid("xo222", "A"), Fretboard::BAD_STRING_COUNT);
    EXPECT_EQ(table.AddGrid("xo222o", "Xq"), ChordBase::kBadRoot);
    EXPECT_EQ(table.AddGrid("xo222o", "Aqq"), ChordBase::kTypeNotFound);
    EXPECT_EQ(table.AddGrid("133211 5-3", "F"), 0);   // the last base fret below the base fret: nothing
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(GridTableTest, MovableSlashChordKeepsItsBass)
{
    const GridTable table = Read("F/C x33211 1-3\n");
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"F/C x33211", "F#/C# x33211 2", "Gb/Db x33211 2",
                                                      "G/D x33211 3"}));
}

TEST_F(GridTableTest, GripThatPlaysOtherTonesIsMarked)
{
    GridChord c, wrong;
    ASSERT_EQ(GridChord::FromTexts("x32010", "C", c), 0);
    ASSERT_EQ(GridChord::FromTexts("x32010", "Am", wrong), 0);
    EXPECT_EQ(c._mismatch, 0);
    EXPECT_EQ(wrong._mismatch, 1);
}

TEST_F(GridTableTest, SoundingPitchesAreSpelledFromTheChord)
{
    GridChord d;
    ASSERT_EQ(GridChord::FromTexts("xxo232", "D", d), 0);
    std::vector<Pitch> pitches;
    d.GetPitches(pitches);
    // D (open 4th string, key 50), A (57), D (62), F# (66)
    EXPECT_EQ(pitches, (std::vector<Pitch>{Pitch(29, 0), Pitch(33, 0), Pitch(36, 0), Pitch(38, 1)}));
}

TEST_F(GridTableTest, OrderByRootTypeBassBaseFretAndFrets)
{
    const GridTable table = Read("C x32010\nC 8xx555\nC/E o32010\nCm x35543 3\nA xo222o\nC 332010\n");
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"C x32o1o", "C 332o1o", "C/E o32o1o", "Cm x35543 3",
                                                      "A xo222o"}));
}

TEST_F(GridTableTest, FindGridsAndVariants)
{
    const GridTable table = Read("C x32010\nC x35553 3 (115)\nC 8xx555 1\nG 320003\n");
    const std::vector<int16_t> grids = table.FindGrids(ChordBase("C"));
    ASSERT_EQ(grids.size(), 2u);
    int variant = -1;
    const std::vector<int16_t> list = table.FindVariant(table.At(grids[1]), variant);
    EXPECT_EQ(list, grids);
    EXPECT_EQ(variant, 1);
    GridChord other;
    ASSERT_EQ(GridChord::FromTexts("x3201o", "C", other), 0);
    other._grip._baseFret = 7;
    table.FindVariant(other, variant);
    EXPECT_EQ(variant, -1);
    EXPECT_OWN_BUG(table.At(99));
}

TEST_F(GridTableTest, RecordRoundTrip)
{
    GridChord entry;
    ASSERT_EQ(GridChord::FromTexts("x13331 3 (215) :013331", "C/G", entry), 0);
    const std::string bytes = Serialized(entry);
    const GridChord back = Deserialized<GridChord>(bytes);
    EXPECT_EQ(back, entry);
    EXPECT_EQ(back.DumpText(), entry.DumpText());
    EXPECT_EQ(Serialized(back), bytes);
}

TEST_F(GridTableTest, GridDocumentListsTheGripsOfD)
{
    const GridTable table = Read("D xxo232 :000132\nDm xxo231\nA xo222o\n");
    std::string out;
    TraceRecorder trace;
    table.WriteGridDocument(out);
    EXPECT_NE(out.find("Voice HideStaff \nGrid{D \"xxo232 :000132\"} 1u |u \nGrid{Dm \"xxo231\"} 1u |u \n"
                       "End End % NewPage\n\n"),
              std::string::npos);
    EXPECT_EQ(out.find("Grid{A "), std::string::npos);
    EXPECT_EQ(trace.Text(), "D xxo232 :000132Dm xxo231");
}

TEST_F(GridTableTest, AFileNamedForLaterIsReadAtTheFirstLookup)
{
    TempFolder folder;
    const std::filesystem::path path = folder / "FretboardTable.dat";
    GridTable table;
    table.InitFromFileWhenUsed(path.string());
    std::filesystem::copy_file(SourcePath("data/Config/FretboardTable.dat"), path);
    EXPECT_FALSE(table.FindGrids(ChordBase("C")).empty());
    EXPECT_GT(table.GetCount(), 300);
    // Emptied before its first use, the table forgets the file.
    table.InitFromFileWhenUsed(path.string());
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    // Looking up an entry or adding one reads the waiting file first.
    table.InitFromFileWhenUsed(path.string());
    const GridChord& first = table.At(0);
    EXPECT_EQ(first._mismatch, 0);
    const int count = table.GetCount();
    EXPECT_EQ(table.AddGrid("x32o1o", "C"), 0);
    EXPECT_EQ(table.GetCount(), count);   // the shipped table has that grip already
}

TEST_F(GridTableTest, ShippedTableHasConsistentGripsForEveryRoot)
{
    GridTable table;
    ASSERT_TRUE(table.InitFromFile(SourcePath("data/Config/FretboardTable.dat").string()));
    EXPECT_GT(table.GetCount(), 300);
    for (int i = 0; i < table.GetCount(); ++i) {
        SCOPED_TRACE(table.At(i).DumpText());
        EXPECT_EQ(table.At(i)._mismatch, 0);
    }
    static const char* const kRoots[] = {"C", "C#", "Db", "D", "D#", "Eb", "E", "F", "F#", "Gb",
                                         "G", "G#", "Ab", "A", "A#", "Bb", "B"};
    for (const char* root : kRoots)
        for (const char* type : {"", "m", "7", "m7", "maj7", "sus4", "5", "m7b5", "dim7"}) {
            const std::string name = std::string(root) + type;
            SCOPED_TRACE(name);
            EXPECT_FALSE(table.FindGrids(ChordBase(name)).empty());
        }
}
