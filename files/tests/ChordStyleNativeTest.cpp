// ChordStyleNativeTest.cpp: the chord style of a piece through the native file: its settings
// come back, the file saves again to the same bytes, the drawing takes them, and a piece record
// written before the style was stored reads with the default style.
#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/tests/OxelDocumentFixture.h"
#include "notation/ChordBase.h"
#include "notation/ChordMetric.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "testing/Golden.h"
#include "text/TextFontManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every chord setting away from its default.
const char* const kStyle =
    "Set chordindexratio 50\nSet chordindexheight 20\nSet chorduseonlyletters 0\nSet chordcentered 1\n";

std::string PieceText(const char* style, const char* music)
{
    return std::string("Music\n") + style + "Voice\n " + music + "\nEnd\nEnd\n";
}

void ExpectStoredStyle(const ChordMetric& m)
{
    EXPECT_EQ(m._chordindexratio, 50);
    EXPECT_EQ(m._chordindexheight, 20);
    EXPECT_FALSE(m._chorduseonlyletters);
    EXPECT_EQ(m._chordcentered, 1);
}

void ExpectDefaultStyle(const ChordMetric& m)
{
    const ChordMetric defaults;
    EXPECT_EQ(m._chordindexratio, defaults._chordindexratio);
    EXPECT_EQ(m._chordindexheight, defaults._chordindexheight);
    EXPECT_EQ(m._chorduseonlyletters, defaults._chorduseonlyletters);
    EXPECT_EQ(m._chordcentered, defaults._chordcentered);
}

size_t FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

class ChordStyleNative : public ::testing::Test
{
protected:
    ProblemList _problems;
    ScopedProblemList _hook{&_problems};

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
    }
};

}  // namespace

// With chord symbols and without (then nothing has measured the superscript at the stored size
// before the save), the style comes back and the file saves again to the same bytes.
TEST_F(ChordStyleNative, SettingsComeBackAndSaveAgainToTheSameBytes)
{
    for (const char* music : {"c d e f |", "c C{C7} d e C{Dm7} f |"}) {
        SCOPED_TRACE(music);
        OxelDocument source(PieceText(kStyle, music));
        ASSERT_EQ(source.result, 0) << source.Problems();
        const std::string first = WriteNativeBytes(source.doc);
        Doc loaded;
        ASSERT_EQ(ReadNativeBytes(loaded, first, NativeReadOptions()).code, 0);
        ExpectStoredStyle(loaded.GetPiece(0)->_chordMetric);
        const std::string second = WriteNativeBytes(loaded);
        EXPECT_EQ(FirstDifference(first, second), first.size()) << "sizes " << first.size() << ", " << second.size();
        EXPECT_EQ(second.size(), first.size());
    }
}

// The style the chord symbols are measured and drawn in is the loaded one: a smaller, lower
// superscript than the default style's.
TEST_F(ChordStyleNative, ChordSymbolsAreMeasuredInTheLoadedStyle)
{
    const char* music = "c C{C7} d e f |";
    OxelDocument styled(PieceText(kStyle, music));
    OxelDocument plain(PieceText("", music));
    ASSERT_EQ(styled.result, 0) << styled.Problems();
    ASSERT_EQ(plain.result, 0) << plain.Problems();
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, WriteNativeBytes(styled.doc), NativeReadOptions()).code, 0);
    const ChordBase chord("C7");
    const auto drawnIn = [&](Doc& doc) { return ChordMetricFor(doc.GetPiece(0)->GetStaff(0)); };
    const ChordMetric before = drawnIn(styled.doc), after = drawnIn(loaded), defaults = drawnIn(plain.doc);
    EXPECT_EQ(after._indexRaise, before._indexRaise);
    EXPECT_NE(after._indexRaise, defaults._indexRaise);
    EXPECT_EQ(chord.Measure(after), chord.Measure(before));
    EXPECT_NE(chord.Measure(after).right, chord.Measure(defaults).right);
}

// The piece record's block of the chord style: as written it gives the style; written empty, as
// files before held it, or too short to hold the style, it leaves the default style; a longer one
// (a later writer's) gives the style and is stepped over. Each is read to its end.
TEST_F(ChordStyleNative, PieceRecordsWithAndWithoutTheStyleRead)
{
    OxelDocument source(PieceText(kStyle, "c d e f |"));
    ASSERT_EQ(source.result, 0) << source.Problems();
    std::string record;
    BinaryStream w;
    w.OpenWriteMemory(&record);
    source.doc.GetPiece(0)->SerializeSettings(w);
    w.Close();
    // The block: its length, then the superscript's size and raise and the gap per cent.
    const std::string head = std::string("\x17\0\0\0", 4) + "\x32\x14\x05";
    ASSERT_EQ(ChordMetric::kSettingsSize, 0x17);
    const size_t at = record.find(head);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(record.find(head, at + 1), std::string::npos);
    const auto block = [&](int32_t length, const std::string& body) {
        std::string bytes = record.substr(0, at);
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((length >> (8 * i)) & 0xff);
        return bytes + body + record.substr(at + 4 + ChordMetric::kSettingsSize);
    };
    const std::string style = record.substr(at + 4, ChordMetric::kSettingsSize);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool styled;
    };
    const Case cases[] = {
        {"as written", record, true},
        {"empty, as written before", block(0, ""), false},
        {"too short", block(5, style.substr(0, 5)), false},
        {"longer", block(ChordMetric::kSettingsSize + 3, style + "xyz"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryStream r;
        r.OpenReadMemory(c.bytes);
        Piece piece(&source.doc);
        piece.SerializeSettings(r);
        EXPECT_EQ(r.GetPos(), static_cast<int32_t>(c.bytes.size()));
        if (c.styled)
            ExpectStoredStyle(piece._chordMetric);
        else
            ExpectDefaultStyle(piece._chordMetric);
        // The raise follows the height that was read.
        const int h = static_cast<int>(TheTextFontManager().GetEntry(piece._chordMetric.MainFontID())._height);
        EXPECT_EQ(piece._chordMetric._indexRaise, h * piece._chordMetric._chordindexheight / 100);
    }
}
