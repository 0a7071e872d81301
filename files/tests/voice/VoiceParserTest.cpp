// VoiceParserTest.cpp: the voice reader's token loop, command words, messages and the small commands beside them.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/voice/VoiceTestSupport.h"

#include <gtest/gtest.h>

// The first note is looked for around the staff's middle line (h1, step 41, under the G clef).
TEST(VoiceParser, LettersSeparatedByAnyWhiteSpaceReadTheSameNotes)
{
    for (const char* text : {"c d e", "c\td\te", "c\r\nd\r\ne", "cde"}) {
        VoiceFixture f;
        EXPECT_EQ(f.Read(text), VoiceParser::kReadToEnd) << text;
        EXPECT_EQ(Steps(f.V()), (std::vector<int>{42, 43, 44})) << text;
        EXPECT_EQ(f.Messages(), "") << text;
    }
}

TEST(VoiceParser, BadCharactersWarnWithTheirCodeAndAreSkipped)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("c k d \xE4 e"), VoiceParser::kReadToEnd);
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{42, 43, 44}));
    EXPECT_TRUE(f.Said("Fehlerhaftes Zeichen in der Eingabe: 'k' (ascii 107)!")) << f.Messages();
    EXPECT_TRUE(f.Said("Fehlerhaftes Zeichen in der Eingabe: '\xE4' (ascii -28)!")) << f.Messages();
}

TEST(VoiceParser, NoteIsACommandButItsLowerCaseLettersAreNot)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("note"), VoiceParser::kReadToEnd);
    // n and o are bad characters, t a one-group tuplet, e a note.
    EXPECT_TRUE(f.Said("'n' (ascii 110)")) << f.Messages();
    EXPECT_TRUE(f.Said("'o' (ascii 111)")) << f.Messages();
    ASSERT_EQ(EventList(f.V()).size(), 1u);
    EXPECT_EQ(f.V().GetFirstEvent()->_noteValue._tupletDen, 3);
}

TEST(VoiceParser, ActiveCharactersWithoutAHandlerWarn)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("> * { c"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("Unbekanntes aktives Zeichen '>' (ascii 62)")) << f.Messages();
    EXPECT_TRUE(f.Said("Unbekanntes aktives Zeichen '*' (ascii 42)")) << f.Messages();
    EXPECT_TRUE(f.Said("Unbekanntes aktives Zeichen '{' (ascii 123)")) << f.Messages();
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{42}));
}

TEST(VoiceParser, UnknownCommandStopsAndDeletesTheVoicesEvents)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("[c d] (e f) g | Bogus a"), VoiceParser::kStopped);
    EXPECT_TRUE(f.V().IsEmpty());
    EXPECT_TRUE(f.V()._beams.empty());   // nothing points at the deleted events
    EXPECT_TRUE(f.V()._spans.empty());
    EXPECT_TRUE(f.Said("Fehler: Unbekanntes Kommando 'Bogus'\n~~Takt  : 2\n~~Line 0")) << f.Messages();
    EXPECT_EQ(f.rest, " a");
}

TEST(VoiceParser, DefinitionsShadowCommandsAndVoiceDefinitionsEndWithTheVoice)
{
    VoiceFixture f;
    f.definitions["Stop"] = OxelDefinition{0, "c d"};
    EXPECT_EQ(f.Read("Stop Def Twice {e e} Twice"), VoiceParser::kReadToEnd);
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{42, 43, 44, 44}));
    EXPECT_EQ(f.definitions.count("Twice"), 0u);
}

TEST(VoiceParser, IgnoredWordsReadNothingAfterThem)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("FingerBow StartCurve c StopCurve d"), VoiceParser::kReadToEnd);
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{42, 43}));
}

TEST(VoiceParser, EndStopsReadingAndLeavesTheRestToTheDocument)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("c d End Staff{}"), VoiceParser::kReadToEnd);
    EXPECT_EQ(f.rest, " Staff{}");
    EXPECT_EQ(f.V().GetBarRecord(0)._totalTicks, 1920);
}

TEST(VoiceParser, ErrorContextNamesPieceStaffVoiceAndBar)
{
    VoiceFixture f(0, 1);
    f.piece.AppendStaff();
    Voice* second = f.AddVoice(1);
    f.AddVoice(1);
    Voice* third = f.piece._voices.back();
    f.voices = {third};
    f.defaults.pieceNumber = 2;
    EXPECT_EQ(f.Read("c | d | Stop"), VoiceParser::kStopped);
    EXPECT_TRUE(f.Said("Fehler: Kommando Stop\n~~St\xFC" "ck : 3\n~~System: 2\n~~Stimme: 2\n~~Takt  : 3\n"))
        << f.Messages();
    EXPECT_TRUE(second->IsEmpty());
}

// ---------------------------------------------------------------- durations and rhythm

TEST(VoiceParser, DurationsFormACycleThatANewDurationReplaces)
{
    VoiceFixture f;
    f.Read("4 8 8 \\c d e f g a 2 h c End");
    EXPECT_EQ(DescribeEvents(f.V()),
              "0:0 4 35 | 0:960 8 36 | 0:1440 8 37 | 0:1920 4 38 | 0:2880 8 39 | 0:3360 8 40 | "
              "0:3840 2 41 | 0:5760 2 42");
}

TEST(VoiceParser, DotsAndBadNoteValues)
{
    VoiceFixture f;
    f.Read("8.. \\c 4... d End");
    EXPECT_EQ(DescribeEvents(f.V()), "0:0 8.. 35 | 0:840 4... 36");

    VoiceFixture four;
    EXPECT_EQ(four.Read("4.... c"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(four.Said("'.' (ascii 46)")) << four.Messages();

    VoiceFixture bad;
    EXPECT_EQ(bad.Read("c 3 d"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("Falsche Zahl. Nicht als Notenwert interpretierbar")) << bad.Messages();
}

TEST(VoiceParser, BrevisAndLongaTakeDotsButLeaveTheRhythm)
{
    VoiceFixture f;
    f.Read("Brevis... \\c End");
    // The rhythm list still gives the quarter; Brevis only changed the status.
    EXPECT_EQ(DescribeEvents(f.V()), "0:0 4 35");
}

// ---------------------------------------------------------------- accidentals and octave marks

TEST(VoiceParser, AccidentalSpellings)
{
    const struct { const char* text; int acc; } cases[] = {
        {"\xA7" "c", 1}, {"#c", 2}, {"##c", 3}, {"bc", 4}, {"bbc", 5}, {"#,c", 6}, {"#'c", 7}, {"b'c", 8}, {"b,c", 9},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        EXPECT_EQ(f.Read(c.text), VoiceParser::kReadToEnd) << c.text;
        ASSERT_FALSE(f.V().IsEmpty()) << c.text;
        EXPECT_EQ(static_cast<const SONote*>(f.V().GetFirstEvent())->GetNote(0)._acc, c.acc) << c.text;
    }
    VoiceFixture bad;
    EXPECT_EQ(bad.Read("#b c"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("Falsches Vorzeichen '#b'")) << bad.Messages();
}

TEST(VoiceParser, AccidentalsBelongToOneNote)
{
    VoiceFixture f;
    f.Read("#c c");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(static_cast<const SONote*>(events[0])->GetNote(0)._acc, 2);
    EXPECT_EQ(static_cast<const SONote*>(events[1])->GetNote(0)._acc, 0);
}

TEST(VoiceParser, OctaveMarksMoveOneEventAndRestsMoveTheReference)
{
    VoiceFixture f;
    f.Read("\\c /c c \\\\c // p c");
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{35, 42, 42, 28, 42}));
}

// ---------------------------------------------------------------- the small commands

TEST(VoiceParser, TimeForms)
{
    const struct { const char* text; Meter meter; } cases[] = {
        {"Time 6/8 ", Meter(1, 6, 8, 4, 4, 4, 4)},
        {"Time {3+2/8} ", Meter(5, 3, 8, 2, 0, 0, 0)},
        {"Time{2+2+3/8} ", Meter(6, 2, 8, 2, 0, 3, 0)},
        {"Time c| ", Meter(3, 4, 4, 4, 4, 4, 4)},
        {"Time c|| ", Meter(1, 4, 2, 4, 4, 4, 4)},
        {"Time c ", Meter(2, 4, 4, 4, 4, 4, 4)},
        {"Time * ", Meter(0, 4, 4, 4, 4, 4, 4)},
        {"Time 4/32768 ", Meter(0, 4, 4, 4, 4, 4, 4)},
        {"Time {3/4+2/8} ", Meter(7, 3, 4, 2, 8, 4, 4)},
        {"Time 3/4+2/8+1/4 ", Meter(8, 3, 4, 2, 8, 1, 4)},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        EXPECT_EQ(f.Read(std::string(c.text) + "c"), VoiceParser::kReadToEnd) << c.text;
        const Meter m = f.piece.GetBarList()[0]->_meter;
        EXPECT_EQ(m._kind, c.meter._kind) << c.text;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m._num[i], c.meter._num[i]) << c.text << i;
            EXPECT_EQ(m._den[i], c.meter._den[i]) << c.text << i;
        }
    }
    VoiceFixture bad;
    EXPECT_EQ(bad.Read("Time 6 c"), VoiceParser::kStopped);
}

TEST(VoiceParser, HeadNamesAreUpperCasedAndUnknownNamesWarn)
{
    VoiceFixture f;
    f.Read("Head cross c Head round d");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(static_cast<const SONote*>(events[0])->GetNote(0)._head, 3);
    EXPECT_EQ(static_cast<const SONote*>(events[1])->GetNote(0)._head, 3);
    EXPECT_TRUE(f.Said("Invalid notehead-name ROUND ")) << f.Messages();
}

TEST(VoiceParser, SetWarnsAndStopErrs)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("Set autobeam 1 c Stop d"), VoiceParser::kStopped);
    EXPECT_TRUE(f.Said("Deprecated: autobeam")) << f.Messages();
    EXPECT_TRUE(f.Said("Fehler: Kommando Stop")) << f.Messages();
}

TEST(VoiceParser, BeamdivChecksItsRange)
{
    VoiceFixture f;
    f.Read("[8c d Beamdiv{3} e f]");
    EXPECT_EQ(EventList(f.V())[1]->_beamDiv, 3);
    VoiceFixture bad;
    EXPECT_EQ(bad.Read("c Beamdiv{6}"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("Wrong argument for Beamdiv{}")) << bad.Messages();
}

// Hostile texts end with a report or a normal end, never out of bounds.
TEST(VoiceParser, HostileTextsAreReportedNotObeyed)
{
    const char* const texts[] = {
        "){99999} ){-5} EndCresc{2147483647} EndDim{-1} c",
        "Slur{points={2147483647 1 2}} c",
        "Slur{points={4 1 2 3 4 5 6 7",
        "////////////////////////c \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\d",
        "r+2147483647 r-2147483647",
        "T{255:255 8} c d T{0:0} e T 99999 f",
        "} } } G{ G{ G{ c",
        "[ c [ d [ e ] ] ] ] ]",
        "P{2147483647} MultibarRest -5 Py99{-1}",
        "Beamdiv{-3} Key-2147483648 c",
        "Note{c1 acc={## small=1 parenthesis=1 bogus=2} string=-100 fret=1000} <c",
        "<<<<<<<<<<",
        "PedalLine{len=-5 inner={{i=-3}{i=2147483647}}} c PedalLine{len=2147483647} d",
        "Digit{99} Finger{-1} StringNo{5} c",
        "A9c A1", "R9999999 c",
        "Time{0/0} c | Time 255+255+255/0 d |",
        "$G-1x c", "Clef{", "Relative{", "Barnumber{step=",
        "Ottava{15 dxa=1e308} c EndOttava",
        "Repeatbar{n=-4} RepeatDoublebar{dy=1000} RepeatGroup",
        "StartDashLine{frombar=99999 tobar=-2} c StopDashLine d",
    };
    for (const char* text : texts) {
        VoiceFixture f;
        const int result = f.Read(text);
        EXPECT_TRUE(result == VoiceParser::kReadToEnd || result == VoiceParser::kStopped) << text << "\n" << f.Messages();
        EXPECT_FALSE(f.Said("OUT OF RANGE")) << text;
    }
}
