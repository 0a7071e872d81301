#include "notation/ChordTable.h"

#include "notation/tests/NotationTestSupport.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

ChordTable ReadTable(const std::string& text)
{
    ChordTable table;
    std::istringstream in(text);
    table.Read(in);
    return table;
}

std::string ChordTableKey(std::initializer_list<std::pair<int, int>> intervals)
{
    std::string key;
    for (auto [steps, alteration] : intervals)
        key += static_cast<char>(EncodeInterval(steps, alteration));
    return key;
}

}  // namespace

TEST(ChordTable, EndLineStopsReadingBeforeAnyEntry)
{
    const ChordTable table = ReadTable("% comment\n\nend\n3 5, , \n");
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table._version, 0);
    EXPECT_EQ(table._id, "");
}

TEST(ChordTable, VersionAndIdLinesInAnyCase)
{
    for (const char* line : {"VERSION = 7", "version=7", "Version\t=   7  "}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ReadTable(std::string(line) + "\n")._version, 7);
    }
    EXPECT_EQ(ReadTable("VERSION 7\n")._version, 0);   // no "=": skipped
    EXPECT_EQ(ReadTable("VERSION = x\n")._version, 0);
    EXPECT_EQ(ReadTable("id =  my/table  \n")._id, "my/table");
}

TEST(ChordTable, DataLinesNeedThreeFields)
{
    const ChordTable table = ReadTable("3 5 7-, 7 dom, ^7\n3 5, maj\n");
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetIndexByName("7"), 0);
    EXPECT_EQ(table.GetIndexByName("dom"), 0);
    EXPECT_EQ(table.GetIndexByName("maj"), -1);
    EXPECT_EQ(table.GetEntry(0).thirdText, "^7");
}

TEST(ChordTable, IntervalTokensReadDegreeAndAlterations)
{
    ChordType type;
    ASSERT_TRUE(ChordTable::ParseLine("3- 5-- 7+x 9?-, t, x", type));
    ASSERT_EQ(type.count, 4);
    EXPECT_EQ(type.intervals[0], Interval(2, -1, 1));
    EXPECT_EQ(type.intervals[1], Interval(4, -2, 1));
    EXPECT_EQ(type.intervals[2], Interval(6, 1, 1));   // only "-" and "+" count
    EXPECT_EQ(type.intervals[3], Interval(8, -1, 1));
    EXPECT_EQ(type.intervals[4], Interval(0, 0, 1));   // beyond the count
}

TEST(ChordTable, MoreThanEightIntervalsKeepTheFirstEight)
{
    ChordType type;
    ASSERT_TRUE(ChordTable::ParseLine("3 5 7 9 11 13 15 17 19 21, big, x", type));
    EXPECT_EQ(type.count, 8);
    EXPECT_EQ(type.intervals[7], Interval(16, 0, 1));
    ChordTable table;
    table.AddEntry(type);
    EXPECT_EQ(table.GetIndexByName("big"), 0);
}

TEST(ChordTable, EmptyNamesFieldGivesOneEmptyName)
{
    const ChordTable table = ReadTable("3 5, , \n");
    ASSERT_EQ(table.GetCount(), 1);
    ASSERT_EQ(table.GetEntry(0).names.size(), 1u);
    EXPECT_EQ(table.GetIndexByName(""), 0);
}

TEST(ChordTable, EntryWithoutIntervalsOrTemplateOnlyKeepsTheNumbering)
{
    const ChordTable table = ReadTable(", ghost, \n3 5, , \n");
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetIndexByName("ghost"), -1);
    EXPECT_EQ(table.GetIndexByName(""), 1);
}

TEST(ChordTable, NamesAreFoundInAnyCaseFirstEntryWins)
{
    const ChordTable table = ReadTable("3 5 7, Maj7, x\n3 5 7, maj7 M7, y\n");
    EXPECT_EQ(table.GetIndexByName("MAJ7"), 0);
    EXPECT_EQ(table.GetIndexByName("maj7"), 0);
    EXPECT_EQ(table.GetIndexByName("m7"), 1);   // names compare without case
}

TEST(ChordTable, MajorTriadHasAKeyPerRotation)
{
    const ChordTable table = ReadTable("3 5, , \n");
    const ChordType& major = table.GetEntry(0);
    // pattern (2,0) (4,0) (7,0) (2,0) (4,0)
    EXPECT_EQ(ChordTable::IntervalKey(major, 0), ChordTableKey({{2, 0}, {4, 0}}));
    EXPECT_EQ(ChordTable::IntervalKey(major, 1), ChordTableKey({{4, 0}, {7, 0}}));
    EXPECT_EQ(ChordTable::IntervalKey(major, 2), ChordTableKey({{7, 0}, {2, 0}}));
    EXPECT_EQ(ChordTable::SemitoneKey(major, 0), std::string("\x04\x07"));
    EXPECT_EQ(ChordTable::SemitoneKey(major, 2), std::string("\x0c\x04"));
    for (int r = 0; r <= 2; ++r) {
        SCOPED_TRACE(r);
        const auto found = table.FindByIntervals(ChordTable::IntervalKey(major, r), 0);
        EXPECT_EQ(found.first, 0);
        EXPECT_EQ(found.second, r);
    }
}

TEST(ChordTable, FindByIntervalsFallsBackToSemitonesAndPrefersTheRotation)
{
    const ChordTable table = ReadTable("3 5 6, 6, ^6\n3- 5 7-, m7, .m^7\n");
    // C E G A spelled with an augmented fifth (G##) instead of the sixth: the
    // semitone form still finds the sixth chord.
    const auto bySemitones = table.FindByIntervals(ChordTableKey({{2, 0}, {4, 2}, {5, -1}}), 0);
    EXPECT_EQ(bySemitones.first, -1);   // A-flat-flat is 7 semitones: no entry
    const auto sixth = table.FindByIntervals(ChordTableKey({{2, 0}, {3, 2}, {5, 0}}), 0);
    EXPECT_EQ(sixth.first, 0);          // F## (4 + ...): E G A by semitones 4 7 9
    // Am7 and C6 share their notes: rotation 1 of the minor seventh (C E G A
    // from C) is the sixth chord's rotation 0.
    const auto minor = table.FindByIntervals(ChordTable::IntervalKey(table.GetEntry(1), 1), 1);
    EXPECT_EQ(minor.first, 1);
    EXPECT_EQ(minor.second, 1);
    EXPECT_EQ(table.FindByIntervals(std::string("\x7f"), 0).first, -1);
}

TEST(ChordTable, MissingFileGivesTheBuiltinSet)
{
    ChordTable table;
    EXPECT_FALSE(table.InitFromFile("/nonexistent/ChordTable.dat"));
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table._id, "builtin/minimal");
    EXPECT_EQ(table._version, 1);
    EXPECT_EQ(table.GetIndexByName("-"), 1);
    EXPECT_EQ(table.GetIndexByName("(m)"), 1);
    EXPECT_EQ(table.GetEntry(1).thirdText, "m");
}

TEST(ChordTable, AFileNamedForLaterIsReadAtTheFirstLookup)
{
    TempFolder folder;
    const std::filesystem::path path = folder / "ChordTable.dat";
    ChordTable table;
    table.InitFromFileWhenUsed(path.string());
    // The file comes only after it was named: the table reads it when asked.
    std::filesystem::copy_file(SourcePath("data/Config/ChordTable.dat"), path);
    EXPECT_GT(table.GetCount(), 66);
    EXPECT_EQ(table.GetIndexByName("m"), 1);

    // Without the file the first lookup finds the built-in set, and its version.
    table.InitFromFileWhenUsed((folder / "missing.dat").string());
    EXPECT_EQ(table.Id(), "builtin/minimal");
    EXPECT_EQ(table.Version(), 1);
    EXPECT_EQ(table.GetEntry(1).thirdText, "m");

    // A table emptied or read from elsewhere before its first use forgets the file.
    table.InitFromFileWhenUsed(path.string());
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    table.InitFromFileWhenUsed(path.string());
    std::istringstream in("3- 5, m - (m), m\n");
    table.Clear();
    table.Read(in);
    EXPECT_EQ(table.GetCount(), 1);
}

TEST(ChordTable, ShippedTableHasTheFixedEntriesAndCommonTypes)
{
    LoadShippedChordTable();
    const ChordTable& table = TheChordTable();
    EXPECT_GT(table.GetCount(), 66);
    EXPECT_EQ(table.GetIndexByName(""), 0);
    EXPECT_EQ(table.GetIndexByName("m"), 1);
    EXPECT_EQ(table.GetIndexByName("nc"), 64);
    EXPECT_EQ(table.GetIndexByName("rep"), 65);
    struct Case { const char* name; std::vector<int> semitones; };
    const Case cases[] = {
        {"", {4, 7}}, {"m", {3, 7}}, {"dim", {3, 6}}, {"+", {4, 8}}, {"sus4", {5, 7}}, {"sus2", {2, 7}},
        {"7", {4, 7, 10}}, {"maj7", {4, 7, 11}}, {"m7", {3, 7, 10}}, {"dim7", {3, 6, 9}},
        {"m7b5", {3, 6, 10}}, {"mmaj7", {3, 7, 11}}, {"6", {4, 7, 9}}, {"m6", {3, 7, 9}},
        {"6/9", {4, 7, 9, 14}}, {"add9", {4, 7, 14}}, {"9", {4, 7, 10, 14}}, {"maj9", {4, 7, 11, 14}},
        {"m9", {3, 7, 10, 14}}, {"7b9", {4, 7, 10, 13}}, {"7#9", {4, 7, 10, 15}}, {"11", {4, 7, 10, 14, 17}},
        {"7#11", {4, 7, 10, 18}}, {"13", {4, 7, 10, 14, 21}}, {"5", {7}}, {"7sus4", {5, 7, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = table.GetIndexByName(c.name);
        ASSERT_GE(index, 0);
        const ChordType& type = table.GetEntry(index);
        ASSERT_EQ(type.count, c.semitones.size());
        for (size_t i = 0; i < c.semitones.size(); ++i)
            EXPECT_EQ(type.intervals[i].GetChromaticStep(), c.semitones[i]);
        // every type is found again from its own intervals; other rotations can
        // share their key with another type (a triad's fifth and octave)
        EXPECT_EQ(table.FindByIntervals(ChordTable::IntervalKey(type, 0), 0).first, index);
        for (int r = 1; r <= type.count; ++r) {
            const auto found = table.FindByIntervals(ChordTable::IntervalKey(type, r), r);
            ASSERT_GE(found.first, 0);
            EXPECT_EQ(ChordTable::IntervalKey(table.GetEntry(found.first), found.second),
                      ChordTable::IntervalKey(type, r));
        }
    }
}

TEST(ChordTable, DumpListsNamesAndTemplates)
{
    const ChordTable table = ReadTable("VERSION=3\nID=t\n3 5, , \n3- 5, m - min, .m\n");
    TraceRecorder capture;
    table.Dump();
    EXPECT_EQ(capture.Text(), "Komplette Ausgabe der Akkordtabelle\nVersion = '3', id=t\n"
                        " 0:   ==> \n 1: m [- min] ==> .m\n");
}

TEST(ChordTable, TestScoreNamesEveryEntry)
{
    const ChordTable table = ReadTable("VERSION=2\n3 5, , \n, nc, N.C.\n, , \n3- 5, m -, .m\n");
    std::string plain;
    table.WriteTestScore(plain, false);
    EXPECT_NE(plain.find(" Set footerR {Akkorde in Version 2}\n"), std::string::npos);
    EXPECT_NE(plain.find("TestOne{@1}{}{1}TestOne{}{nc}{2}Invalid{3}TestOne{@1}{m}{4}\n End \n"),
              std::string::npos);
    EXPECT_EQ(plain.substr(plain.size() - 10), "TestAll C\n");
    std::string extended;
    table.WriteTestScore(extended, true);
    EXPECT_NE(extended.find("TestOneEx{@1}{m}{@1m\\\\@1\\-}{4} "), std::string::npos);
}
