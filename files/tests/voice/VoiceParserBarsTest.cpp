// VoiceParserBarsTest.cpp: bars, bar lines, keys, endings, clefs and distances of the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "document/Clef.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/document/DocParser.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "voices/BarRecord.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <gtest/gtest.h>

namespace {

const MasterBar& Bar(VoiceFixture& f, int i)
{
    return *f.piece.GetBarList()[i];
}

}  // namespace

TEST(VoiceParserBars, BarLinesOpenBarsAndSetTheirTypes)
{
    const struct { const char* text; int type; } cases[] = {
        {"c | d", 0},  {"c || d", 1},   {"c |>| d", 2}, {"c |<| d", 3},   {"c ||| d", 3},    {"c |<>| d", 4},
        {"c |: d", 5}, {"c :| d", 6},   {"c :|: d", 7}, {"c :||: d", 8},  {"c |u d", 9},     {"c |. d", 10},
        {"c |; d", 11}, {"c |\xA7| d", 12},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        EXPECT_EQ(f.Read(c.text), VoiceParser::kReadToEnd) << c.text;
        ASSERT_EQ(f.piece.NumBars(), 2) << c.text;
        EXPECT_EQ(Bar(f, 1)._barlineType, c.type) << c.text;
        EXPECT_EQ(f.V().GetBarRecord(1)._count, 1) << c.text;
        EXPECT_EQ(f.Messages(), "") << c.text;
    }
    VoiceFixture bad;
    bad.Read("c ||: d");
    EXPECT_TRUE(bad.Said("Falsche Taktstrich-Angabe -> nehme normalen")) << bad.Messages();
    EXPECT_EQ(Bar(bad, 1)._barlineType, 0);
}

TEST(VoiceParserBars, LeadingBarLines)
{
    VoiceFixture repeat;
    repeat.Read("|: c d :| End");
    EXPECT_EQ(Bar(repeat, 0)._barlineType, 5);
    EXPECT_EQ(repeat.V().GetBarRecord(0)._count, 2);

    VoiceFixture empty;
    empty.Read("| c End");
    EXPECT_EQ(empty.V().GetBarRecord(0)._count, 0);   // a plain line ends an empty first bar
    EXPECT_EQ(empty.V().GetBarRecord(1)._count, 1);

    VoiceFixture emptyBar;
    emptyBar.Read("EmptyBar | c End");
    EXPECT_EQ(emptyBar.V().GetBarRecord(0)._count, 0);
    EXPECT_EQ(emptyBar.V().GetBarRecord(1)._count, 1);
}

TEST(VoiceParserBars, EventTimesAndTotalsPerBar)
{
    VoiceFixture f;
    f.Read("Time 3/4 4 c d e | 2 f 4 g | 2. a End");
    EXPECT_EQ(DescribeEvents(f.V()), "0:0 4 42 | 0:960 4 43 | 0:1920 4 44 | 1:0 2 45 | 1:1920 4 46 | 2:0 2. 47");
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(f.V().GetBarRecord(b)._totalTicks, 2880) << b;
        EXPECT_EQ(Bar(f, b)._meter.GetBarLength(), 2880) << b;
    }
}

TEST(VoiceParserBars, MeterAndKeyChangesTakeEffectAtTheNextBarLine)
{
    VoiceFixture f;
    f.Read("Key 2 Time 2/4 c d Key -3 Time 3/8 | 8 e f g Key-3 :| a End");
    EXPECT_EQ(Bar(f, 0)._key.Value(), 2);
    EXPECT_EQ(Bar(f, 0)._meter, Meter(1, 2, 4, 4, 4, 4, 4));
    EXPECT_EQ(Bar(f, 1)._key.Value(), -3);
    EXPECT_EQ(Bar(f, 1)._meter, Meter(1, 3, 8, 4, 4, 4, 4));
    EXPECT_EQ(Bar(f, 1)._barlineType, 1);   // a key change turns a plain line into a double line
    EXPECT_EQ(Bar(f, 2)._barlineType, 6);   // an unchanged key leaves the repeat line as it is

    VoiceFixture bad;
    EXPECT_EQ(bad.Read("Key 8 c"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("Wrong Key-Signature")) << bad.Messages();
}

TEST(VoiceParserBars, AutomaticEndings)
{
    VoiceFixture f;
    f.Read("c | Wh d | e :| f | g End");
    const auto& voltas = f.piece._voltas;
    ASSERT_EQ(voltas.size(), 2u);
    EXPECT_EQ(voltas[0]->_text, "1.");
    EXPECT_EQ(voltas[0]->_fromBar, 1);
    EXPECT_EQ(voltas[0]->_toBar, 2);
    EXPECT_EQ(voltas[1]->_text, "2.");
    EXPECT_EQ(voltas[1]->_fromBar, 3);
    EXPECT_EQ(voltas[1]->_toBar, 3);
}

TEST(VoiceParserBars, EveryBarIsReadAtTheStartOfEachNewBar)
{
    VoiceFixture f;
    f.definitions["EveryBar"] = OxelDefinition{0, "p"};
    f.Read("c | d | End");
    EXPECT_EQ(DescribeEvents(f.V()), "0:0 4 42 | 1:0 4 p | 1:960 4 43 | 2:0 4 p");
}

TEST(VoiceParserBars, ClefNames)
{
    const struct { const char* text; int code; } cases[] = {
        {"$G", 1},   {"$F", 2},   {"$A", 3},   {"$T", 4},    {"$S", 5},   {"$MS", 6},  {"$B", 7},
        {"$G+8", 8}, {"$G-8", 9}, {"$F+8", 10}, {"$F-8", 11}, {"$GG", 12}, {"$TAB", 15}, {"$H", 16},
        {"$G-15", 17}, {"$G+ ", 1}, {"$F- ", 1},  {"$TA ", 1},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        EXPECT_EQ(f.Read(std::string(c.text) + " c"), VoiceParser::kReadToEnd) << c.text;
        EXPECT_EQ(f.piece.GetStaff(0)->_startClef.Kind(), c.code) << c.text;
        EXPECT_EQ(f.Messages(), "") << c.text;
    }
    VoiceFixture bad;
    EXPECT_EQ(bad.Read("$MX c"), VoiceParser::kStopped);
    EXPECT_TRUE(bad.Said("wrong clef. take violin")) << bad.Messages();
}

TEST(VoiceParserBars, ClefsSetPitchLinesAndTheReference)
{
    VoiceFixture f;
    f.Read("$F c");
    // The F clef's middle line is d (step 29); c is the nearest c below it.
    ASSERT_EQ(Steps(f.V()), (std::vector<int>{28}));
    EXPECT_EQ(static_cast<const SONote*>(f.V().GetFirstEvent())->GetNote(0)._line, 28 - 25);
}

TEST(VoiceParserBars, DrumClefsMakeADrumMapStaffAndPercussionStavesRefuseOthers)
{
    VoiceFixture drum;
    drum.Read("$D Note{38}");
    EXPECT_EQ(drum.piece.GetStaff(0)->_type, 2);
    EXPECT_EQ(drum.piece.GetStaff(0)->_startClef.Kind(), 13);

    VoiceFixture percussion(1);
    percussion.Read("$G $D2 Note{38}");
    EXPECT_TRUE(percussion.Said("Ignore clef")) << percussion.Messages();
    EXPECT_EQ(percussion.piece.GetStaff(0)->_startClef.Kind(), 14);
}

TEST(VoiceParserBars, LaterClefsBecomeChangesAtTheNextEvent)
{
    VoiceFixture f;
    f.Read("$G c d $F e | Clef{G dx=2} f End");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FALSE(events[0]->GetAuxFlag());
    EXPECT_TRUE(events[2]->GetAuxFlag());
    EXPECT_EQ(events[2]->GetClef(), 2);
    EXPECT_TRUE(events[3]->GetAuxFlag());
    EXPECT_EQ(events[3]->_clefChangeDx, 2);
    EXPECT_EQ(f.piece.GetStaff(0)->_startClef.Kind(), 1);
    EXPECT_EQ(f.piece.GetStaff(0)->_clefChanges.size(), 2u);
}

TEST(VoiceParserBars, BarnumberAndBreaks)
{
    VoiceFixture f;
    f.Read("Barnumber{dx=5 y=7 step=2} c | Break d | Nobreak | End");
    EXPECT_EQ(Bar(f, 0)._numberOffset, CPoint(5, -7));
    EXPECT_TRUE(Bar(f, 0)._stepGiven);
    EXPECT_EQ(Bar(f, 0)._step, 2);
    EXPECT_EQ(Bar(f, 1)._lineBreakWish, 1);
    EXPECT_EQ(Bar(f, 2)._lineBreakWish, -1);
}

TEST(VoiceParserBars, TwoVoicesAreReadIntoTheSameBars)
{
    VoiceFixture f(0, 2);
    f.Read("c d | e End");
    EXPECT_EQ(f.piece.NumBars(), 2);
    EXPECT_EQ(f.V(1).GetBarCount(), 2);
    EXPECT_TRUE(f.V(1).IsEmpty());
}

TEST(VoiceParserBars, DistancesWithUnits)
{
    // scale: the staff's height / 400, by which plain lengths are multiplied.
    const struct { const char* text; double scale; int value; } cases[] = {
        {"2.5", 1.0, 2},    {"1MM", 1.0, 100},  {"1cm", 1.0, 1000}, {"1IN", 1.0, 2540}, {"7U", 1.0, 7},
        {"2.5", 2.0, 4},    {"1MM", 2.0, 200},  {"1S", 2.0, 400},   {"1DS", 2.0, 40},  {"3CS", 2.0, 12},
        {"-1.5MM", 1.0, -150},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        f.piece.GetStaff(0)->SetSizeSimple(static_cast<int>(400 * c.scale));
        std::istringstream in(std::string(c.text) + " ");
        ParserInput input = ParserInput::Text(&in);
        VoiceParser reader(&input, nullptr, &f.voices, &f.piece, f.definitions, f.chordMacros, f.rhythmMacros, nullptr,
                           &f.messages, &f.defaults);
        EXPECT_EQ(reader.ReadDistance(), c.value) << c.text << " at " << c.scale;
    }
}

// Each staff keeps the clef its voice names, also a staff whose bars an earlier staff's voice
// opened before: written and read again, every staff stands in the same clef, and its first
// note keeps its octave.
TEST(VoiceParserBars, EveryStaffKeepsItsClefThroughWritingAndReadingAgain)
{
    const struct { const char* clefs[3]; int kinds[3]; } cases[] = {
        {{"$G", "$F", "$A"}, {1, 2, 3}},
        {{"$F", "$G", "$F"}, {2, 1, 2}},
        {{"$G", "$G-8", "$F+8"}, {1, 9, 10}},
    };
    for (const auto& c : cases) {
        std::string text = "Music\nStaff{}\nStaff{}\nStaff{}\n";
        for (const char* clef : c.clefs)
            text += std::string("Voice\n ") + clef + " c d e f | g f e d |\nEnd\n";
        text += "End\n";
        SCOPED_TRACE(text);
        OxelDocument first(text);
        ASSERT_EQ(first.result, DocParser::kReadToEnd) << first.Problems();
        const std::string written = PiecesText(first.doc);
        OxelDocument second(written);
        ASSERT_EQ(second.result, DocParser::kReadToEnd) << second.Problems() << written;
        for (OxelDocument* d : {&first, &second}) {
            Piece& p = *d->doc.GetPiece(0);
            ASSERT_EQ(p.NumStaves(), 3);
            for (int s = 0; s < 3; ++s) {
                SCOPED_TRACE(s);
                const MasterStaff& staff = *p.GetStaff(s);
                EXPECT_EQ(staff._startClef.Kind(), c.kinds[s]);
                EXPECT_TRUE(staff._clefChanges.empty());
                for (int b = 0; b < staff.NumBars(); ++b)
                    EXPECT_EQ(staff.GetStaffBar(b)->GetClef(), c.kinds[s]) << "bar " << b;
            }
        }
        EXPECT_EQ(PiecesText(second.doc), written);
        // The first note of every staff sounds the same after the round trip.
        for (int v = 0; v < 3; ++v) {
            const auto* a = dynamic_cast<const SONote*>(first.doc.GetPiece(0)->GetVoice(v)->GetBarRecord(0)._first);
            const auto* b = dynamic_cast<const SONote*>(second.doc.GetPiece(0)->GetVoice(v)->GetBarRecord(0)._first);
            ASSERT_TRUE(a && b && !a->_notes.empty() && !b->_notes.empty()) << v;
            EXPECT_EQ(b->_notes[0].GetMidiKey(), a->_notes[0].GetMidiKey()) << v;
        }
    }
}
