// SONotePitchTest.cpp: transposing, step shifts, respelling, the single percussion line, drum
// maps and tablature, also through the staff's type changes, and a tablature chord drawn
// through the recording device.
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Drummap.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "testing/Golden.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class SONotePitchTest : public ::testing::Test
{
protected:
    // A chord of the given keys spelled plainly on the treble staff.
    SONote* ChordOfKeys(std::initializer_list<int> keys, int bar = 0)
    {
        auto* e = new SONote(p.voice);
        e->SetNoteValue(kQuarterValue, 1);
        for (int k : keys) {
            Note n;
            n.SetFromMidiKey(k);
            n._line = static_cast<int8_t>(n._step - 37);
            if (n._alter != 0)
                n.SetAccidentalFromAlteration();
            e->AddHead(n);
        }
        p.V().AddEventToBar(e, bar);
        p.V().CalcEventtimesForBar(bar);
        e->SetClef(1);
        return e;
    }
    static std::string Keys(const SONote& c)
    {
        std::string out;
        for (const Note& n : c._notes)
            out += (out.empty() ? "" : " ") + std::to_string(n._midiKey);
        return out;
    }
    static std::string Spelling(const SONote& c)
    {
        std::string out;
        for (const Note& n : c._notes)
            out += (out.empty() ? "" : " ") + std::to_string(n._step) + "/" + std::to_string(n._alter) + "/"
                   + std::to_string(n._acc) + "@" + std::to_string(n._line);
        return out;
    }
    static std::string Frets(const SONote& c)
    {
        std::string out;
        for (const Note& n : c._notes)
            out += (out.empty() ? "" : " ") + std::to_string(n._string) + ":" + std::to_string(n._fret);
        return out;
    }
    MasterStaff& Staff() { return *p.piece.GetStaff(0); }

    void SetUp() override { SetLanguage(kEnglish); }
    void TearDown() override { SetLanguage(language); }

    int language = GetLanguage();
    VoicePiece p{2};
    ProblemList problems;
    ScopedProblemList scope{&problems};
};

} // namespace

TEST_F(SONotePitchTest, TransposeIsRefusedAsAWholeOutsideTheRange)
{
    SONote* c = ChordOfKeys({60, 110});
    c->Transpose(6);
    EXPECT_EQ(Keys(*c), "60 110");
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Newest(), "Wrong pitch");
    c->Transpose(5);
    EXPECT_EQ(Keys(*c), "65 115");
    EXPECT_EQ(problems.Count(), 1u);
    EXPECT_FALSE(p.piece._midiTracksValid);
}

TEST_F(SONotePitchTest, TransposeSpellsInTheKeyOfTheBar)
{
    SONote* c = ChordOfKeys({60});
    c->Transpose(1);
    EXPECT_EQ(Spelling(*c), "35/1/2@-2");   // C sharp with its sign in C major
    p.piece.GetBarList().GetBar(1)->_key = Key(-1);
    SONote* f = ChordOfKeys({60}, 1);
    f->Transpose(1);
    EXPECT_EQ(Spelling(*f), "35/1/2@-2");   // C sharp in F major too: its pitch class above F is G sharp's
    f->Transpose(-3);
    EXPECT_EQ(Spelling(*f), "34/-1/0@-3");  // B flat: the key gives it, no sign
}

TEST_F(SONotePitchTest, StepShiftsStayWithinTheSteps)
{
    Note low(3 - 37, 3, 0);
    auto* c = new SONote(p.voice);
    c->SetNoteValue(kQuarterValue, 1);
    c->AddHead(low);
    p.V().AddEventToBar(c, 0);
    c->ShiftSteps(-7);
    EXPECT_EQ(c->GetNote(0)._step, 3);
    EXPECT_EQ(problems.Newest(), "Wrong pitch");
    c->ShiftSteps(7);
    EXPECT_EQ(c->GetNote(0)._step, 10);
    EXPECT_EQ(c->GetNote(0)._line, 3 - 37 + 7);
}

TEST_F(SONotePitchTest, EnharmonicRespelling)
{
    struct Case
    {
        int key;          // of the bar
        int step, alter;  // before
        const char* after;
    };
    const Case cases[] = {
        {0, 35, 1, "36/-1"},   // C sharp -> D flat
        {0, 36, -1, "35/1"},   // D flat -> C sharp
        {0, 38, 1, "39/-1"},   // F sharp -> G flat, not E double sharp
        {0, 36, 0, "35/2"},    // D: C double sharp without accidentals in the key
        {2, 36, 0, "35/2"},    // and in a key with sharps
        {-2, 36, 0, "37/-2"},  // E double flat in a key with flats
    };
    for (const Case& c : cases) {
        p.piece.GetBarList().GetBar(0)->_key = Key(c.key);
        auto* chord = new SONote(p.voice);
        chord->SetNoteValue(kQuarterValue, 1);
        Note n(c.step - 37, c.step, c.alter, 0);
        n.CalcMidiKey();
        chord->AddHead(n);
        p.V().AddEventToBar(chord, 0);
        const int key = n._midiKey;
        chord->RespellEnharmonic(-1, -1);
        const Note& after = chord->GetNote(0);
        EXPECT_EQ(std::to_string(after._step) + "/" + std::to_string(after._alter), c.after) << c.step << " " << c.alter;
        EXPECT_EQ(after._midiKey, key);
        EXPECT_EQ(after._line, after._step - 37);
    }
}

TEST_F(SONotePitchTest, TablatureTakesTheLowestFretsFromTheTopDown)
{
    SONote* c = ChordOfKeys({52, 64});
    Staff().ChangeStaffType(3, false);
    EXPECT_EQ(Frets(*c), "2:2 5:0");
    EXPECT_TRUE(problems.Empty());

    // Keys come back from strings and frets, and back on a normal staff the sound stays.
    c->GetNote(0)._fret = 4;
    c->KeysFromTab();
    EXPECT_EQ(Keys(*c), "54 64");
    Staff().ChangeStaffType(0, false);
    EXPECT_EQ(Keys(*c), "54 64");
    EXPECT_EQ(Frets(*c), "-1:-1 -1:-1");
    EXPECT_EQ(Spelling(*c), "31/1/2@-6 37/0/0@0");
}

TEST_F(SONotePitchTest, TooManyHeadsForTheStringsLoseTheLowest)
{
    SONote* c = ChordOfKeys({40, 45, 50, 55, 59, 64, 69});
    Staff().ChangeStaffType(3, false);
    EXPECT_EQ(c->GetNoteCount(), 6);
    EXPECT_EQ(Keys(*c), "45 50 55 59 64 69");
    ASSERT_FALSE(problems.Empty());
    EXPECT_EQ(problems.Messages().front(), "Too much simultanous notes, some will be omitted.");

    // Below the lowest string no fret fits.
    problems = ProblemList();
    SONote* low = ChordOfKeys({30});
    low->ConvertToTablature();
    EXPECT_EQ(Frets(*low), "0:-1");
    EXPECT_EQ(problems.Newest(), "Problems occurred while changing to tablature.");
}

TEST_F(SONotePitchTest, TablatureTransposeAndShiftMoveFretsAndStrings)
{
    SONote* c = ChordOfKeys({47});
    Staff().ChangeStaffType(3, false);
    EXPECT_EQ(Frets(*c), "1:2");
    c->Transpose(-3);       // fret -1: to the lower string
    EXPECT_EQ(Frets(*c), "0:4");
    EXPECT_EQ(Keys(*c), "44");
    c->ShiftSteps(1);       // the key lies below the next string's open key: it stays
    EXPECT_EQ(Frets(*c), "0:4");
    c->Transpose(3);
    EXPECT_EQ(Frets(*c), "0:7");
    c->ShiftSteps(1);       // one string up, same key
    EXPECT_EQ(Frets(*c), "1:2");
    EXPECT_EQ(Keys(*c), "47");
}

TEST_F(SONotePitchTest, PercussionAndDrumMapStaves)
{
    SONote* c = ChordOfKeys({38, 42});
    Staff().ChangeStaffType(1, false);
    EXPECT_TRUE(c->IsSingleLine());
    EXPECT_EQ(c->GetNoteCount(), 1);
    EXPECT_EQ(c->GetNote(0)._line, 0);
    c->SetSingleLine();
    EXPECT_EQ(c->_notes.size(), 3u);   // still one display head
    c->Transpose(2);
    EXPECT_EQ(c->GetNote(1)._midiKey, 38);

    Staff().ChangeStaffType(2, false);
    EXPECT_FALSE(c->IsSingleLine());
    EXPECT_EQ(c->GetNoteCount(), 2);
    const Drummap& map = *Staff()._pDrummap;
    for (const Note& n : c->_notes) {
        const DrumPlacement place = map.GetPlacement(n._midiKey);
        if (place.slot == 255) {
            EXPECT_EQ(n._line, -5);
            EXPECT_EQ(n._head, 6);
        } else {
            EXPECT_EQ(n._line, place.step);
        }
    }

    // An unmapped key shows below the staff.
    SONote* odd = ChordOfKeys({100});
    odd->ApplyDrumMap();
    EXPECT_EQ(odd->GetNote(0)._line, -5);
    EXPECT_EQ(odd->GetNote(0)._head, 6);
}

TEST_F(SONotePitchTest, OrnamentSymbolForPlayback)
{
    SONote* c = ChordOfKeys({60});
    EXPECT_EQ(c->FindOrnamentSymbol(), -1);
    c->AddAddition(new EventSymbol(0));     // staccato: no ornament
    EXPECT_EQ(c->FindOrnamentSymbol(), -1);
    int ornament = -1;
    for (int id = 0; id < kMusicSymbolCount && ornament < 0; ++id)
        if (GetMusicSymbolInfo(id).category == 1)
            ornament = id;
    ASSERT_GE(ornament, 0);
    c->AddAddition(new EventSymbol(ornament));
    EXPECT_EQ(c->FindOrnamentSymbol(), ornament);
}

TEST_F(SONotePitchTest, TablatureChordDrawing)
{
    Staff().ChangeStaffType(3, false);
    Staff()._drawY = 1000;   // where the system being drawn puts the staff
    Staff().SetDrawScale(1.0);
    RecordingDC dc;
    dc.SetScale(1.0f);

    SONote* c = ChordOfKeys({52, 64});
    c->ConvertToTablature();
    c->_xPos = 500;
    c->_stemUp = 1;
    c->_stemEnd = -1800;
    dc.Note("quarter: frets 2 and 0, stem up from above the top string");
    c->DrawTab(dc, 0);

    SONote* whole = ChordOfKeys({45});
    whole->SetNoteValue(NoteValue(NVWhole, 1, 1, 1), 1);
    whole->ConvertToTablature();
    whole->GetNote(0)._flags |= Note::kParenthesis;
    whole->_xPos = 1500;
    dc.Note("dotted whole in parentheses: no stem and so no dots");
    whole->DrawTab(dc, 0);

    SONote* hidden = ChordOfKeys({45});
    hidden->ConvertToTablature();
    hidden->_display |= kInvisible;
    dc._printing = true;
    dc.Note("invisible while printing: nothing");
    hidden->DrawTab(dc, 0);
    ExpectMatchesGolden(dc.Text(), "voices/tests/data/tab-chord-ref.draw");
}

TEST_F(SONotePitchTest, AChordMovedToATransposingStaffKeepsItsSound)
{
    p.piece.AppendStaff();
    p.piece.GetStaff(1)->SetTranspositionRaw(Interval(1, 0, -1));   // sounds a major second lower
    SONote* c = ChordOfKeys({60});
    c->_extern = 1;
    c->ChangeStaff(0);
    EXPECT_EQ(c->GetNote(0)._step, 36);   // written D
    EXPECT_EQ(c->GetNote(0)._midiKey, 62);

    // Back to the concert staff, and an offset past the staves falls back to the voice's own.
    c->_extern = 0;
    c->ChangeStaff(1);
    EXPECT_EQ(c->GetNote(0)._step, 35);
    c->_extern = 5;
    c->ChangeStaff(0);
    EXPECT_EQ(c->_extern, 0);
    EXPECT_EQ(c->GetNote(0)._step, 35);
}

TEST_F(SONotePitchTest, UpdatePitchesSpellsEveryHeadFromItsKey)
{
    struct Case
    {
        int key;
        const char* spelling;   // step/alteration/accidental@line on the treble staff
        int keyAfter;
    };
    const Case cases[] = {
        {61, "35/1/2@-2", 61},    // C sharp
        {63, "37/-1/4@0", 63},    // E flat
        {60, "35/0/0@-2", 60},    // no sign for an unaltered key
        {70, "41/-1/4@4", 70},    // B flat
        {200, "21/0/0@-16", 36},  // a key past 128 counts as the C two octaves below the middle one
    };
    for (const Case& c : cases) {
        SONote* chord = ChordOfKeys({40});
        chord->GetNote(0)._midiKey = static_cast<uint8_t>(c.key);
        chord->GetNote(0)._step = 0;
        chord->UpdatePitches();
        EXPECT_EQ(Spelling(*chord), c.spelling) << c.key;
        EXPECT_EQ(Keys(*chord), std::to_string(c.keyAfter)) << c.key;
        EXPECT_NE(chord->_fmtflags & kFmtPitch, 0);
    }
    // A single-line chord gives up its display head.
    SONote* single = ChordOfKeys({38, 42});
    single->SetSingleLine();
    ASSERT_EQ(single->_notes.size(), 3u);
    single->UpdatePitches();
    EXPECT_FALSE(single->IsSingleLine());
    EXPECT_EQ(single->GetNoteCount(), 2);
    EXPECT_EQ(Keys(*single), "38 42");
}

TEST_F(SONotePitchTest, TheSingleLineHeadOfEachVoice)
{
    SONote* first = ChordOfKeys({38});
    first->SetSingleLine();
    EXPECT_EQ(first->GetNote(0)._line, 0);   // one voice: on the line

    auto second = std::make_unique<Voice>(&p.piece.GetBarList(), &p.piece._staves);
    Voice* other = second.release();
    p.piece.AddVoice(other, &Staff());
    auto* lower = new SONote(other);
    lower->SetNoteValue(kQuarterValue, 1);
    Note n;
    n.SetFromMidiKey(42);
    lower->AddHead(n);
    other->AddEventToBar(lower, 0);
    lower->SetSingleLine();
    first->PlaceOnSingleLine();
    EXPECT_EQ(first->GetNote(0)._line, 1);   // the first of two voices: above the line
    EXPECT_EQ(lower->GetNote(0)._line, -1);  // any other: below
}

TEST_F(SONotePitchTest, TablatureKeysAndStringsFollowTheStaffsShift)
{
    SONote* c = ChordOfKeys({52, 64});
    Staff().ChangeStaffType(3, false);
    ASSERT_EQ(Staff().GetStringCount(), 6);
    // Written two semitones above the sound: the frets are chosen for the written keys.
    Staff()._midi.shift = 2;
    c->ConvertToTablature();
    EXPECT_EQ(Frets(*c), "2:4 5:2");
    c->KeysFromTab();
    EXPECT_EQ(Keys(*c), "52 64");
    c->GetNote(1)._fret = 5;
    c->KeysFromTab();
    EXPECT_EQ(Keys(*c), "52 67");
    Staff()._midi.shift = 0;

    // Two strings tuned alike: the higher one wins the tie.
    Staff()._tuning = {40, 40};
    SONote* tie = ChordOfKeys({45});
    tie->ConvertToTablature();
    EXPECT_EQ(Frets(*tie), "1:5");
    // The next lower head may only take a string below the one above it.
    SONote* pair = ChordOfKeys({44, 45});
    pair->ConvertToTablature();
    EXPECT_EQ(Frets(*pair), "0:4 1:5");
    EXPECT_TRUE(problems.Empty());
}

TEST_F(SONotePitchTest, TransposeAndShiftTellTheStaffWhatToRedo)
{
    SONote* c = ChordOfKeys({60});
    Staff().ClearUpdateFlags(0xff);
    c->Transpose(2);
    EXPECT_TRUE(Staff().TestUpdateFlags(MasterStaff::kAccidentals));
    EXPECT_FALSE(Staff().TestUpdateFlags(MasterStaff::kAlterations));
    Staff().ClearUpdateFlags(0xff);
    c->ShiftSteps(1);
    EXPECT_TRUE(Staff().TestUpdateFlags(MasterStaff::kAlterations));
    EXPECT_FALSE(Staff().TestUpdateFlags(MasterStaff::kAccidentals));
    EXPECT_EQ(Spelling(*c), "37/0/0@0");    // D moved up to E

    // A refused transposition tells the staff nothing.
    Staff().ClearUpdateFlags(0xff);
    SONote* low = ChordOfKeys({12});
    low->Transpose(-3);
    EXPECT_EQ(Keys(*low), "12");
    EXPECT_FALSE(Staff().TestUpdateFlags(MasterStaff::kAccidentals));
    EXPECT_EQ(problems.Newest(), "Wrong pitch");
}

TEST_F(SONotePitchTest, RespellingChoosesHeadsByIndexAndPitchClass)
{
    struct Case
    {
        int index, pitchClass;
        const char* after;
    };
    const Case cases[] = {
        {-1, -1, "36/-1 39/-1"},   // every head
        {-1, 6, "35/1 39/-1"},     // only the F sharp
        {0, -1, "36/-1 38/1"},     // only the first head
        {1, 1, "35/1 38/1"},       // the second head is no C sharp: nothing
    };
    for (const Case& c : cases) {
        SONote* chord = ChordOfKeys({61, 66});
        chord->RespellEnharmonic(c.index, c.pitchClass);
        std::string out;
        for (const Note& n : chord->_notes)
            out += (out.empty() ? "" : " ") + std::to_string(n._step) + "/" + std::to_string(n._alter);
        EXPECT_EQ(out, c.after) << c.index << " " << c.pitchClass;
        EXPECT_EQ(Keys(*chord), "61 66");
    }
    // Nothing on a tablature staff.
    SONote* tab = ChordOfKeys({61});
    Staff().ChangeStaffType(3, false);
    const std::string before = Spelling(*tab);
    tab->RespellEnharmonic(-1, -1);
    EXPECT_EQ(Spelling(*tab), before);
}

// After a respelling the signs of the rest of the bar follow: a C after a C sharp needs a
// natural, after a D flat it needs none.
TEST_F(SONotePitchTest, RespellingRecomputesTheSignsOfTheBar)
{
    SONote* sharp = ChordOfKeys({61});
    SONote* plain = ChordOfKeys({60});
    Staff().SetAccidentalsByContext(0);
    ASSERT_NE(plain->GetNote(0)._acc, 0);
    sharp->RespellEnharmonic(-1, -1);
    EXPECT_EQ(Spelling(*sharp), "36/-1/4@-1");
    EXPECT_EQ(plain->GetNote(0)._acc, 0);
}

// A string past the staff's tuning is damaged staff data: the keys are not guessed.
TEST_F(SONotePitchTest, KeysFromAStringPastTheTuningAreRefused)
{
    SONote* c = ChordOfKeys({52});
    Staff().ChangeStaffType(3, false);
    ASSERT_EQ(Frets(*c), "2:2");
    c->GetNote(0)._string = 9;
    EXPECT_THROW(c->KeysFromTab(), std::out_of_range);
    EXPECT_EQ(Keys(*c), "52");
}
