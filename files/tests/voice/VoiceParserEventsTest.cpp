// VoiceParserEventsTest.cpp: pitches, notes, rests, chords and the Note command of the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/voice/VoiceTestSupport.h"
#include "voices/BarRest.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

namespace {

const SONote& Chord(const Voice& v, size_t i)
{
    return *static_cast<const SONote*>(EventList(v).at(i));
}

}  // namespace

TEST(VoiceParserEvents, NearestUpwardAndDownwardRules)
{
    // Relative{e1} puts the reference at step 37: the window is 34 to 40.
    const struct { const char* text; std::vector<int> steps; } cases[] = {
        {"Relative{e1} h", {34}},
        {"Relative{e1} a", {40}},
        {"Relative{e1} c", {35}},
        {"Relative{e1} DirUp e", {44}},
        {"Relative{e1} DirDown e", {30}},
        {"Relative{e1} DirUp + c", {38, 42}},   // '+' keeps the upward rule for the letter after it
        {"Relative{e1} DirUp c d", {42, 43}},   // the rule is one-shot
        {"Relative{c1} + - = r+3 r-2", {36, 35, 35, 38, 36}},
        {"Relative{c} c1", {28}},                // "c1" is the letter c, then a duration of a whole note
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        f.Read(c.text);
        EXPECT_EQ(Steps(f.V()), c.steps) << c.text;
    }
}

TEST(VoiceParserEvents, RelativeWithoutSignIsAnErrorButTheNoteIsMade)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("Relative{c1} r3 d"), VoiceParser::kStopped);
    EXPECT_TRUE(f.Said("+ oder - erwartet!")) << f.Messages();
    EXPECT_TRUE(f.V().IsEmpty());   // the voice stopped: its events are gone
}

TEST(VoiceParserEvents, NoteNamesOfTheNoteAndRelativeCommands)
{
    VoiceFixture f;
    f.Read("Note{c1} Note{C} Note{C2} Note{c3 acc=#} Note{X} Note{c12}");
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{35, 21, 7, 49, 7, 35}));
    EXPECT_EQ(Chord(f.V(), 3).GetNote(0)._acc, 2);
    EXPECT_TRUE(f.Said("Ignore wrong note-letter")) << f.Messages();
    EXPECT_TRUE(f.Said("Notenangabe zu lang: c12")) << f.Messages();
}

TEST(VoiceParserEvents, NoteParameters)
{
    VoiceFixture f;
    f.Read("Note{d1 acc={b small=1 parenthesis=1} family=diamond dta=5 dte=-3 vel=200 small=1 shift=0 "
           "parenthesis=1 staff=2 size=small string=2 fret=3 bogus=1}");
    ASSERT_EQ(EventList(f.V()).size(), 1u);
    const Note& n = Chord(f.V(), 0).GetNote(0);
    EXPECT_EQ(n._step, 36);
    EXPECT_EQ(n._line, 36 - 37);
    EXPECT_EQ(n._acc, 4);
    EXPECT_EQ(n._accFlags, 0xC0);
    EXPECT_EQ(n._head, 2);
    EXPECT_EQ(n._dta, 5);
    EXPECT_EQ(n._dte, -3);
    EXPECT_EQ(n._vel, 127);   // negative as a signed byte
    EXPECT_EQ(n._flags & (Note::kSmall | Note::kParenthesis | Note::kUserSide | Note::kShifted),
              Note::kSmall | Note::kParenthesis | Note::kUserSide);
    EXPECT_EQ(n._string, 1);
    EXPECT_EQ(n._fret, 3);
    EXPECT_TRUE(f.Said("Unknown parameter-name 'BOGUS'")) << f.Messages();
}

TEST(VoiceParserEvents, DrumNotesOnPercussionStaves)
{
    VoiceFixture f(1);
    f.Read("Note{38} Note{88} <36 42> <>");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(Chord(f.V(), 0).GetNote(0).GetMidiKey(), 38);
    EXPECT_EQ(Chord(f.V(), 1).GetNote(0).GetMidiKey(), 35);
    EXPECT_TRUE(f.Said("Invalid drum note")) << f.Messages();
    EXPECT_EQ(Chord(f.V(), 2).GetNoteCount(), 2);
    EXPECT_EQ(Chord(f.V(), 3).GetNoteCount(), 1);
    EXPECT_EQ(Chord(f.V(), 3).GetNote(0).GetMidiKey(), 40);   // an empty drum chord
}

TEST(VoiceParserEvents, NoteLettersOnTablatureAreAnError)
{
    VoiceFixture f(3);
    EXPECT_EQ(f.Read("Note{string=1 fret=2} c"), VoiceParser::kStopped);
    EXPECT_TRUE(f.Said("Noteneingabe in Tabulatur nur mit Note-Befehl.")) << f.Messages();
}

TEST(VoiceParserEvents, ChordsAreWrittenFromTheTopDown)
{
    VoiceFixture f;
    f.Read("Relative{c2} <e c a> <c e g> <g 2 2> <c \\c> <#c e>");
    EXPECT_EQ(Steps(f.V()), (std::vector<int>{40, 42, 44,   // e2 c2 a1 (heads sorted upwards)
                                              32, 37, 42,   // c2, then e and g each below the last
                                              35, 37, 39,   // g1, then two steps below twice
                                              28, 42,       // '\' looks an octave lower
                                              37, 42}));
    // An accidental before the first letter belongs to that note only.
    const SONote& last = Chord(f.V(), 4);
    EXPECT_EQ(last.GetNote(last.GetNoteCount() - 1)._acc, 2);
    EXPECT_EQ(last.GetNote(0)._acc, 0);
}

TEST(VoiceParserEvents, ChordWarnings)
{
    VoiceFixture f;
    f.Read("<> <3 c k> c");
    EXPECT_TRUE(f.Said("Chord without notes")) << f.Messages();
    EXPECT_TRUE(f.Said("Ziffer am Anfang eines Akkordes wird ignoriert!")) << f.Messages();
    EXPECT_TRUE(f.Said("Fehlerhaftes Zeichen in Akkord: 'k' (ascii 107)!")) << f.Messages();
    EXPECT_EQ(EventList(f.V()).size(), 2u);
}

TEST(VoiceParserEvents, ChordHeadTypes)
{
    VoiceFixture f;
    f.Read("<*x c *d e *? g *q a>");
    EXPECT_TRUE(f.Said("Unbekannter Notenkopftyp")) << f.Messages();
    EXPECT_TRUE(f.Said("Falsche Notenkopfnamen 'q'")) << f.Messages();
    const SONote& chord = Chord(f.V(), 0);
    ASSERT_EQ(chord.GetNoteCount(), 4);
    std::vector<int> heads;
    for (int i = chord.GetNoteCount(); i-- > 0;)
        heads.push_back(chord.GetNote(i)._head);
    EXPECT_EQ(heads, (std::vector<int>{8, 2, 0, 0}));
}

TEST(VoiceParserEvents, InputEndingInsideAChordMakesNoEvent)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("c <e g"), VoiceParser::kReadToEnd);
    EXPECT_EQ(EventList(f.V()).size(), 1u);
}

TEST(VoiceParserEvents, RestsHiddenRestsAndWholeBarRests)
{
    VoiceFixture f;
    f.Read("p py2 u 1 p | Time 3/4 2 p 2. p End");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 6u);
    for (const Event* e : events)
        EXPECT_TRUE(e->IsRest());
    EXPECT_EQ(static_cast<const SORest*>(events[1])->_pos.yShift, 2);
    EXPECT_TRUE(events[2]->IsInvisible());
    EXPECT_FALSE(events[0]->IsInvisible());
    EXPECT_TRUE(events[3]->_display & kBarCentered);    // a whole note in 4/4
    EXPECT_FALSE(events[4]->_display & kBarCentered);   // a half in 3/4 is not the bar
    EXPECT_TRUE(events[5]->_display & kBarCentered);    // a dotted half is
}

TEST(VoiceParserEvents, RestCommandParameters)
{
    VoiceFixture f;
    f.Read("Rest{dy=2} Rest{Y=-4} Rest");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(static_cast<const SORest*>(events[0])->_pos.yMode, 1);
    EXPECT_EQ(static_cast<const SORest*>(events[0])->_pos.yUser, 2);
    EXPECT_EQ(static_cast<const SORest*>(events[1])->_pos.yMode, 2);
}

TEST(VoiceParserEvents, BarRestsKeepTheNoteValueAsTheOnlyValue)
{
    VoiceFixture f;
    f.Read("8 4 c d | P | e f g End");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 6u);
    EXPECT_NE(dynamic_cast<const BarRest*>(events[2]), nullptr);
    EXPECT_EQ(events[2]->_noteValue._nominalValue, NVWhole);
    // After the bar rest the value before it (the quarter of d) is the only value.
    EXPECT_EQ(DescribeEvents(f.V()).substr(DescribeEvents(f.V()).find("2:")), "2:0 4 44 | 2:960 4 45 | 2:1920 4 46");
}

TEST(VoiceParserEvents, MultibarRests)
{
    VoiceFixture f;
    f.Read("P{4} | MultibarRest 3 | P | End");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 3u);
    const auto* first = dynamic_cast<const MultibarRest*>(events[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_n, 4);
    EXPECT_EQ(f.piece.GetBarList()[0]->_barCount, 4);
    EXPECT_EQ(dynamic_cast<const MultibarRest*>(events[1])->_n, 3);
    EXPECT_EQ(dynamic_cast<const MultibarRest*>(events[2]), nullptr);
}
