#include "notation/ChordBase.h"

#include "core/MusicTerms/Interval.h"
#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/tests/StreamTestSupport.h"
#include "notation/ChordTable.h"
#include "notation/tests/NotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ChordBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadShippedChordTable(); }
    void TearDown() override { AppSettings::_minusasminor = false; }
};

int TypeOf(const char* name)
{
    return TheChordTable().GetIndexByName(name);
}

}  // namespace

TEST_F(ChordBaseTest, ParsesTheChordGrammar)
{
    struct Case
    {
        const char* text;
        int result;
        int step;
        int alteration;
        const char* suffix;
        uint8_t flags;
        const char* plain;
    };
    const Case cases[] = {
        {"Cmaj7", 0, 0, 0, "maj7", 0, "Cmaj7"},
        {"C maj 7", 0, 0, 0, "maj7", 0, "Cmaj7"},
        {"Es", 0, 2, -1, "", 0, "Eb"},
        {"Esus4", 0, 2, 0, "sus4", 0, "Esus4"},
        {"Asus4", 0, 5, 0, "sus4", 0, "Asus4"},
        {"As7", 0, 5, -1, "7", 0, "Ab7"},
        {"Cis", 0, 0, 1, "", 0, "C#"},
        {"Des", 0, 1, -1, "", 0, "Db"},
        {"Fism7", 0, 3, 1, "m7", 0, "F#m7"},
        {"Bb7", 0, 6, -1, "7", 0, "Bb7"},
        {"H7", 0, 6, 0, "7", 0, "B7"},
        {"b7", 0, 6, 0, "7", 0, "B7"},
        {"F#m7b5", 0, 3, 1, "m7b5", 0, "F#m7b5"},
        {"C6/9", 0, 0, 0, "6/9", 0, "C6/9"},
        {"C/E", 0, 0, 0, "", ChordBase::kHasBass, "C/E"},
        {"C6/9/E", 0, 0, 0, "6/9", ChordBase::kHasBass, "C6/9/E"},
        {"Am7/G", 0, 5, 0, "m7", ChordBase::kHasBass, "Am7/G"},
        {"(Am)", 0, 5, 0, "m", ChordBase::kParentheses, "(Am)"},
        {"[G7]", 0, 4, 0, "7", ChordBase::kParentheses | ChordBase::kBrackets, "[G7]"},
        {"  ", 0, 35, 0, "", ChordBase::kEmpty, ""},
        {"()", 0, 35, 0, "", ChordBase::kParentheses | ChordBase::kEmpty, ""},
        {"N.C.", 0, 0, 0, "N.C.", ChordBase::kHideRoot, "N.C."},
        {"r", 0, 0, 0, "r", ChordBase::kHideRoot, "r"},
        {"C/ E", 2, 0, 0, "/E", ChordBase::kUnknown, "???"},
        {"Cxyz", 2, 0, 0, "xyz", ChordBase::kUnknown, "???"},
        {"Xm", 1, 35, 0, "Xm", ChordBase::kUnknown, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChordBase chord;
        std::string suffix;
        EXPECT_EQ(chord.Parse(c.text, suffix), c.result);
        EXPECT_EQ(suffix, c.suffix);
        EXPECT_EQ(chord._root.Step(), c.step);
        EXPECT_EQ(chord._root.Alteration(), c.alteration);
        EXPECT_EQ(chord._chordFlags, c.flags);
        chord._suffix = suffix;
        EXPECT_EQ(chord.GetText(), c.plain);
    }
}

TEST_F(ChordBaseTest, BassTakesItsAccidental)
{
    ChordBase chord("D/F#");
    EXPECT_EQ(chord._bass, Pitch(3, 1));
    EXPECT_EQ(chord.GetText(), "D/F#");
    ChordBase flat("Cm/Bb");
    EXPECT_EQ(flat._bass, Pitch(6, -1));
    EXPECT_EQ(flat._type, TypeOf("m"));
}

TEST_F(ChordBaseTest, MinusAsMinorSetting)
{
    ChordBase chord;
    std::string suffix;
    EXPECT_EQ(chord.Parse("A-7", suffix), 0);
    EXPECT_EQ(chord._type, TypeOf("-7"));
    AppSettings::_minusasminor = true;
    EXPECT_EQ(chord.Parse("A-7", suffix), 0);
    EXPECT_EQ(suffix, "m7");
    EXPECT_EQ(chord._type, TypeOf("m7"));
}

TEST_F(ChordBaseTest, TextConstructorSetsTheTemplate)
{
    EXPECT_EQ(ChordBase("Cm7")._format, ".m^7");
    EXPECT_EQ(ChordBase("Cxyz")._format, "???");
    EXPECT_EQ(ChordBase("")._format, "");
    const ChordBase set(TypeOf("maj7"), Pitch(0, 0));
    EXPECT_EQ(set._suffix, "maj7");
    EXPECT_EQ(set._chordFlags, 0);
    const ChordBase none(-1, Pitch(0, 0));
    EXPECT_EQ(none._suffix, "???");
}

TEST_F(ChordBaseTest, DisplayStringsByNamingStyle)
{
    const ChordStyleBytes style;
    EXPECT_EQ(ChordBase("Bbm7/Ab").GetDisplayString(0, true, style), "Bb.m^7_/Ab");
    EXPECT_EQ(ChordBase("Bbm7/Ab").GetDisplayString(1, true, style), "B.m^7_/A^b_");
    EXPECT_EQ(ChordBase("Bbm7/Ab").GetDisplayString(2, true, style), "Bb.m^7_/Ab");
    EXPECT_EQ(ChordBase("H7").GetDisplayString(2, true, style), "H^7");
    EXPECT_EQ(ChordBase("[C]").GetDisplayString(0, true, style), "[C_]");
    EXPECT_EQ(ChordBase("").GetDisplayString(0, false, style), "-");
    EXPECT_EQ(ChordBase("").GetDisplayString(0, true, style), "");
    EXPECT_EQ(ChordBase("Cqq").GetDisplayString(0, true, style), "???");
    EXPECT_EQ(ChordBase("N.C.").GetDisplayString(0, true, style), "N.C.");
    EXPECT_EQ(ChordBase("N.C.").GetDisplayString(0, false, style), "CN.C.");
    ChordStyleBytes lower;
    lower.minorStyle = 2;
    EXPECT_EQ(ChordBase("Am7").GetDisplayString(0, true, lower), "a.m^7");
    EXPECT_EQ(ChordBase("Am7").GetDisplayString(0, false, lower), "A.m^7");
}

TEST_F(ChordBaseTest, MarkupBecomesRuns)
{
    using K = ChordRun;
    const ChordStyleBytes style;
    EXPECT_EQ(ExpandChordMarkup("C.j", style),
              (std::vector<ChordRun>{{K::kText, false, "Cmaj", 0}, {K::kText, true, "7", 0}}));
    EXPECT_EQ(ExpandChordMarkup("Bb.m^7_/Ab", style),
              (std::vector<ChordRun>{{K::kText, false, "B", 0},
                                     {K::kAccidental, false, "b", 0},
                                     {K::kText, false, "m", 0},
                                     {K::kText, true, "7", 0},
                                     {K::kText, false, "/A", 0},
                                     {K::kAccidental, false, "b", 0}}));
    // "b" opening the string is the note B, not a flat
    EXPECT_EQ(ExpandChordMarkup("b", style), (std::vector<ChordRun>{{K::kText, false, "b", 0}}));
    ChordStyleBytes glyphs;
    glyphs.majorStyle = 4;
    glyphs.dimStyle = 6;
    glyphs.halfDimStyle = 1;
    EXPECT_EQ(ExpandChordMarkup("C.j", glyphs),
              (std::vector<ChordRun>{{K::kText, false, "C", 0}, {K::kGlyph, false, "", 305}, {K::kText, true, "7", 0}}));
    EXPECT_EQ(ExpandChordMarkup("C.o", glyphs),
              (std::vector<ChordRun>{{K::kText, false, "C", 0}, {K::kGlyph, false, "", 306}}));
    EXPECT_EQ(ExpandChordMarkup("C.%", glyphs),
              (std::vector<ChordRun>{{K::kText, false, "C", 0}, {K::kGlyph, true, "", 307}}));
    EXPECT_EQ(ExpandChordMarkup("C.%", style),
              (std::vector<ChordRun>{{K::kText, false, "Cm", 0}, {K::kText, true, "7", 0},
                                     {K::kAccidental, true, "b", 0}, {K::kText, true, "5", 0}}));
    EXPECT_EQ(ExpandChordMarkup("a.x\\q", style), (std::vector<ChordRun>{{K::kText, false, "a.xq", 0}}));
}

TEST_F(ChordBaseTest, MacroTable)
{
    ChordStyleBytes s;
    const char* minor[] = {"m", "-", "", "m", "", "", "", "", ""};
    const char* major[] = {"maj^7", "^maj7", "j^7", "^j7", ">^7", "^>7", ">", "^>", "^maj7"};
    const char* dim7[] = {"dim", "^dim", "dim^7", "^dim7", "\\o^7", "^\\o7", "\\o", "^\\o", "dim"};
    const char* dim[] = {"dim", "^dim", "dim", "^dim", "\\o", "^\\o", "\\o", "^\\o", "dim"};
    for (int v = 0; v <= 8; ++v) {
        SCOPED_TRACE(v);
        s.minorStyle = s.majorStyle = s.dimStyle = s.halfDimStyle = static_cast<uint8_t>(v);
        EXPECT_STREQ(ChordMacro('m', s), minor[v]);
        EXPECT_STREQ(ChordMacro('j', s), major[v]);
        EXPECT_STREQ(ChordMacro('o', s), dim7[v]);
        EXPECT_STREQ(ChordMacro('i', s), dim[v]);
        EXPECT_STREQ(ChordMacro('%', s), v == 1 ? "^&" : ".m^7b5");
    }
    EXPECT_EQ(ChordMacro('x', s), nullptr);
}

TEST_F(ChordBaseTest, MidiKeys)
{
    std::vector<std::pair<int, int>> keys;
    ChordBase("C").GetMidiKeys(keys, 0);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{48, 90}, {52, 90}, {55, 90}}));
    ChordBase("C/E").GetMidiKeys(keys, 0);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{48, 90}, {40, 90}, {55, 90}}));
    ChordBase("C/D").GetMidiKeys(keys, 0);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{48, 90}, {52, 90}, {55, 90}, {38, 90}}));
    ChordBase("Bb7").GetMidiKeys(keys, 2);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{60, 90}, {64, 90}, {67, 90}, {70, 90}}));
    ChordBase("r").GetMidiKeys(keys, 0);   // the repeat sign keeps the chord sounding
    EXPECT_EQ(keys.size(), 4u);
    ChordBase("N.C.").GetMidiKeys(keys, 0);
    EXPECT_TRUE(keys.empty());
    keys = {{1, 1}};
    ChordBase("Cqq").GetMidiKeys(keys, 0);
    EXPECT_TRUE(keys.empty());
}

TEST_F(ChordBaseTest, Pitches)
{
    std::vector<Pitch> pitches;
    ChordBase("Am").GetPitches(pitches, 28);
    EXPECT_EQ(pitches, (std::vector<Pitch>{Pitch(33, 0), Pitch(35, 0), Pitch(37, 0)}));
    ChordBase("C/E").GetPitches(pitches, 0);   // the E cannot drop below step 0
    EXPECT_EQ(pitches, (std::vector<Pitch>{Pitch(0, 0), Pitch(2, 0), Pitch(4, 0)}));
    ChordBase("C/E").GetPitches(pitches, 7);
    EXPECT_EQ(pitches, (std::vector<Pitch>{Pitch(7, 0), Pitch(2, 0), Pitch(11, 0)}));
    ChordBase("C/D").GetPitches(pitches, 14);
    EXPECT_EQ(pitches, (std::vector<Pitch>{Pitch(8, 0), Pitch(14, 0), Pitch(16, 0), Pitch(18, 0)}));
    ChordBase("N.C.").GetPitches(pitches, 0);
    EXPECT_TRUE(pitches.empty());
}

TEST_F(ChordBaseTest, TransposeReturnsOctavesAndRespells)
{
    ChordBase chord("A/C#");
    EXPECT_EQ(chord.Transpose(Interval(2, 0, 1)), 1);   // a major third up: C#, octave removed
    EXPECT_EQ(chord.GetText(), "C#/E#");
    ChordBase unknown("Cqq");
    EXPECT_EQ(unknown.Transpose(Interval(2, 0, 1)), 0);
    EXPECT_EQ(unknown._root.Step(), 0);
}

TEST_F(ChordBaseTest, Equality)
{
    EXPECT_EQ(ChordBase("Cm7"), ChordBase("C-7"));
    EXPECT_FALSE(ChordBase("C") == ChordBase("C/E"));
    EXPECT_FALSE(ChordBase("C/E") == ChordBase("C"));
    EXPECT_EQ(ChordBase("C/E"), ChordBase("C/E"));
    EXPECT_FALSE(ChordBase("C/E") == ChordBase("(C/E)"));
    EXPECT_FALSE(ChordBase("C#") == ChordBase("Db"));
}

TEST_F(ChordBaseTest, RecordRoundTrip)
{
    ChordBase chord("(F#m7/E)");
    chord._chordFlags |= ChordBase::kEditing;
    const std::string bytes = Serialized(chord);
    ChordBase back = Deserialized<ChordBase>(bytes);
    EXPECT_EQ(back.GetText(), "(F#m7/E)");
    EXPECT_EQ(back._format, ".m^7");
    EXPECT_EQ(back._chordFlags, chord._chordFlags & ~ChordBase::kEditing);
    EXPECT_EQ(Serialized(back), Serialized(Deserialized<ChordBase>(Serialized(back))));
}

TEST_F(ChordBaseTest, RecordRebindsTypesByTheirSpelling)
{
    ChordBase chord("C7alt");
    chord._type = 500;   // a number the current table does not have
    ChordBase back = Deserialized<ChordBase>(Serialized(chord));
    EXPECT_EQ(back._type, TypeOf("7alt"));
    EXPECT_EQ(back.GetText(), "C7alt");

    const size_t before = TheProblemList().Count();
    chord._suffix = "gone";
    back = Deserialized<ChordBase>(Serialized(chord));
    EXPECT_EQ(back._type, -1);
    EXPECT_TRUE(back.IsUnknown());
    ASSERT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_EQ(TheProblemList().Newest(), "ChordSymbol gone (no. 500) not available.");

    ChordBase changed("C7alt");
    changed._format = "old";
    back = Deserialized<ChordBase>(Serialized(changed));
    EXPECT_EQ(back._type, TypeOf("7alt"));
    EXPECT_EQ(back._format, "^alt");
}
