// EventOxelTest.cpp: the exact Oxel text of chords, rests, bar rests, bar repeats and their attributes.
#include "voices/Voice.h"

#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/OxelWriter.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

namespace {

struct EventOxelFixture
{
    Voice voice{nullptr, nullptr};
    OxelWriter w;
    EventOxelFixture()
    {
        voice.AppendBars(2);
        w._noteValue = NoteValue(NVQuarter, 0, 1, 1);
    }
    SONote* Chord(std::initializer_list<int> steps, NoteValue v = NoteValue(NVQuarter, 0, 1, 1))
    {
        auto* e = new SONote(&voice);
        e->SetNoteValue(v, 1);
        for (int step : steps)
            e->AddHead(Note(step - 30, step, 0));
        voice.AddEventToBar(e, 0);
        return e;
    }
    std::string Text(Event* e)
    {
        w._out.clear();
        e->WriteText(w);
        return w._out;
    }
};

}  // namespace

TEST(EventOxel, OctaveMarksFromTheReferenceStep)
{
    struct Case { int ref, step; const char* text; };
    const Case cases[] = {{28, 39, "//g "}, {28, 32, "/g "}, {28, 38, "/f "}, {28, 31, "f "}, {28, 25, "g "},
                          {28, 24, "\\f "}, {39, 28, "\\\\c "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EventOxelFixture f;
        f.w._refStep = c.ref;
        EXPECT_EQ(f.Text(f.Chord({c.step})), c.text);
        EXPECT_EQ(f.w._refStep, c.step);
    }
}

TEST(EventOxel, ChordsShortAndFull)
{
    EventOxelFixture f;
    EXPECT_EQ(f.Text(f.Chord({28, 30, 32})), "/<gec> ");
    f.w._refStep = 28;
    EXPECT_EQ(f.Text(f.Chord({28, 37})), "/<e\\c> ");
    f.w._refStep = 28;
    SONote* sameStep = f.Chord({31, 31, 35});
    sameStep->_notes[1]._acc = 2;
    EXPECT_EQ(f.Text(sameStep), "/< Note{c1} Note{f acc=#} Note{f}> ");
}

TEST(EventOxel, ValueStemArpeggioAndDisplayFlags)
{
    EventOxelFixture f;
    f.w._refStep = 35;
    SONote* c = f.Chord({35}, NoteValue(NVEighth, 1, 1, 1));
    c->_stemForce = 2;
    c->_stemUp = 0;
    c->_flag = 2;
    c->SetArpeggio(1);
    EXPECT_EQ(f.Text(c), "8.H,  HideFlags  Arpeggio{ arrow=1}c ");
    SONote* d = f.Chord({35}, NoteValue(NVEighth, 1, 1, 1));
    d->SetRepeatedTremolo(NoteValue(NV16th, 0, 1, 1));
    EXPECT_EQ(f.Text(d), "RTremolo 16 c ");
}

TEST(EventOxel, AttributesInFront)
{
    EventOxelFixture f;
    f.w._refStep = 35;
    SONote* c = f.Chord({35});
    c->_midi.program = 5;
    c->_color = 0x0000ff;
    c->_dxUser = 120;
    c->_display = kHideStem | kInvisible;
    c->_lenCorr = -30;
    EXPECT_EQ(f.Text(c), "Midiprogram 5 Color (255,0,0)  Move 120 HideStem Hide StemCorr -30 c ");
    // The colour is remembered: the next red event writes none.
    SONote* d = f.Chord({35});
    d->_color = 0x0000ff;
    d->_midi.bank = 3;   // a bank without a program is not written
    EXPECT_EQ(f.Text(d), "c ");
}

TEST(EventOxel, GraceGroups)
{
    EventOxelFixture f;
    f.w._refStep = 35;
    SONote* a = f.Chord({35}, NoteValue(NVEighth, 0, 1, 1));
    SONote* b = f.Chord({35}, NoteValue(NVEighth, 0, 1, 1));
    SONote* c = f.Chord({35}, NoteValue(NVEighth, 0, 1, 1));
    f.Chord({35});
    a->SetGrace(1, false);
    b->SetGrace(1, false);
    c->SetGrace(1, false);
    // A grace note has a user-fixed stem up, which the chord writes.
    EXPECT_EQ(f.Text(a), " G{8H^ c ");
    EXPECT_EQ(f.w._noteSize, 0);
    f.w._noteSize = 1;
    EXPECT_EQ(f.Text(b), "8H^ c ");
    f.w._noteSize = 1;
    EXPECT_EQ(f.Text(c), "8H^ c  }");
    EXPECT_EQ(f.w._noteSize, 0);

    EventOxelFixture g;
    g.w._refStep = 35;
    SONote* big = g.Chord({35});
    big->SetGrace(3, true);
    big->_noteSize = 0;
    EXPECT_EQ(g.Text(big), " G/{Normalsize H^ c  }");
}

TEST(EventOxel, RestsBarRestsAndRepeats)
{
    EventOxelFixture f;
    auto* rest = new SORest(&f.voice);
    rest->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    f.voice.AddEventToBar(rest, 0);
    EXPECT_EQ(f.Text(rest), "p ");
    rest->SetYUser(4);
    EXPECT_EQ(f.Text(rest), "Rest{dy=4}");

    auto* bar = new BarRest(&f.voice);
    f.voice.AddEventToBar(bar, 1);
    f.w._noteValue = NoteValue(NVWhole, 0, 1, 1);
    EXPECT_EQ(f.Text(bar), " P ");   // a bar rest writes no value of its own
    EXPECT_EQ(f.w._noteValue._nominalValue, 0);
    bar->SetYUser(2);
    EXPECT_EQ(f.Text(bar), " BarRest{dy=2} ");

    MultibarRest multi(&f.voice);
    multi._n = 12;
    EXPECT_EQ(f.Text(&multi), " P{12}");
    multi.SetYShift(-2);
    EXPECT_EQ(f.Text(&multi), " MultibarRest{12 dy=-2} ");

    BarRepeat repeat(&f.voice);
    repeat._type = BarRepeat::BAR;
    EXPECT_EQ(f.Text(&repeat), " Repeatbar ");
    repeat._flagsBR = 1;
    EXPECT_EQ(f.Text(&repeat), " Repeatbar{ hidenumber=1} ");
    repeat._type = BarRepeat::BEAT;
    repeat._flagsBR = 0;
    EXPECT_EQ(f.Text(&repeat), " RepeatGroup ");
    repeat._type = BarRepeat::DOUBLEBAR1;
    EXPECT_EQ(f.Text(&repeat), "");
    EXPECT_TRUE(f.w._skipNextBarline);
}
