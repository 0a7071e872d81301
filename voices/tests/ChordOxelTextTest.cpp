// ChordOxelTextTest.cpp: a chord's Oxel text where settings and ties decide: full heads on
// request, accidentals of heads tied over the bar line, ties per head, an open tie from nowhere,
// and a percussion chord's display head.
#include "VoicePieceFixture.h"

#include "core/app/AppSettings.h"
#include "notation/TieGroup.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextPiece : VoicePiece
{
    OxelWriter w;

    TextPiece() { w._noteValue = kQuarterValue; }
    std::string Text(Event* e, int refStep)
    {
        w._out.clear();
        w._refStep = refStep;
        e->WriteText(w);
        return w._out;
    }
    SONote* Make(int bar, std::initializer_list<int> steps)
    {
        auto* e = new SONote(voice);
        e->SetNoteValue(kQuarterValue, 1);
        for (int step : steps) {
            Note n(step - 37, step, 0);
            n.CalcMidiKey();
            e->AddHead(n);
        }
        voice->AddEventToBar(e, bar);
        voice->CalcEventtimesForBar(bar);
        return e;
    }
};

struct SettingsKept
{
    bool full = AppSettings::_fullNoteOutput;
    bool play = AppSettings::_playAccidentals;
    ~SettingsKept()
    {
        AppSettings::_fullNoteOutput = full;
        AppSettings::_playAccidentals = play;
    }
};

}  // namespace

TEST(ChordOxelText, FullHeadsOnRequest)
{
    SettingsKept kept;
    TextPiece f;
    SONote* c = f.Make(0, {35});
    EXPECT_EQ(f.Text(c, 35), "c ");
    AppSettings::_fullNoteOutput = true;
    EXPECT_EQ(f.Text(c, 35), " Note{c1} ");
    SONote* chord = f.Make(0, {35, 37});
    EXPECT_EQ(f.Text(chord, 35), "< Note{e1} Note{c1}> ");
}

TEST(ChordOxelText, AHeadTiedOverTheBarLineShowsItsAccidentalWhenAsked)
{
    SettingsKept kept;
    TextPiece f;
    SONote* a = f.Make(0, {35, 38});
    a->GetNote(1)._alter = 1;
    a->GetNote(1)._acc = 2;
    a->GetNote(1).CalcMidiKey();
    f.Make(0, {35});
    f.Make(0, {35});
    SONote* last = f.Make(0, {35, 38});
    last->GetNote(1)._alter = 1;
    last->GetNote(1).CalcMidiKey();
    SONote* b = f.Make(1, {35, 38});
    b->GetNote(1)._alter = 1;
    b->GetNote(1).CalcMidiKey();
    ASSERT_TRUE(f.V().CreateTie(last, b, false));
    EXPECT_EQ(f.Text(b, 38), "<fc> ");
    AppSettings::_playAccidentals = true;
    EXPECT_EQ(f.Text(b, 38), "<#f\xA7" "c> ");
    // Only for the writing: the heads keep no accidental.
    EXPECT_EQ(b->GetNote(1)._acc, 0);
    EXPECT_EQ(b->GetNote(0)._acc, 0);
}

TEST(ChordOxelText, TiesPerHeadAndInLongForms)
{
    TextPiece f;
    SONote* a = f.Make(0, {35, 39});
    SONote* b = f.Make(0, {35, 39});
    ASSERT_TRUE(f.V().CreateTie(a, b, false));
    EXPECT_EQ(f.Text(a, 39), "<g~c~> ");
    f.w._tiesPerHead = true;
    EXPECT_EQ(f.Text(a, 39), "<g Tie{ dir=1} c Tie{ dir=-1} > ");
    // The chord at the end writes nothing of the tie.
    f.w._tiesPerHead = false;
    EXPECT_EQ(f.Text(b, 39), "<gc> ");
}

TEST(ChordOxelText, AnOpenTieFromNowhereWritesItsLeftTie)
{
    TextPiece f;
    SONote* a = f.Make(0, {35});
    f.V().CreateOpenTieEnd(a);
    EXPECT_EQ(f.Text(a, 35), " LeftTie c ");
    // A group that finds no tie for the head says so and still writes the tie's word.
    SONote* b = f.Make(0, {35});
    f.V().CreateOpenTieEnd(b);
    TieGroup* group = f.V().FindTieGroupTo(b);
    ASSERT_NE(group, nullptr);
    group->_groupFlags |= TieGroup::kLoaded;   // keeps its (empty) list of ties
    EXPECT_EQ(f.Text(b, 35), " LeftTie c ");
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_NE(f.recording.boxes[0].find("Problem 'Tie-Error' beim Abspeichern aufgetreten."), std::string::npos)
        << f.recording.boxes[0];
}

TEST(ChordOxelText, APercussionChordNamesItsDisplayHeadsGlyph)
{
    TextPiece f;
    f.piece.GetStaff(0)->_type = 1;
    SONote* c = f.Make(0, {35});
    c->GetNote(0)._midiKey = 38;
    c->SetSingleLine();
    c->GetNote(0)._head = Note::MakeGlyphHead(8);
    const std::string text = f.Text(c, 35);
    EXPECT_EQ(text.rfind("< Headsymbol=noteheadx Note{38 vel=100}>", 0), 0u) << text;
}
