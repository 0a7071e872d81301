// RangeCommandsTest.cpp: slurs, wedges, tremolos and copies over selected ranges.
#include "commands/selection/CopyCommands.h"
#include "commands/selection/RangeCommands.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/EventAddition.h"
#include "notation/Slur.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

struct RangeCommandsFixture
{
    explicit RangeCommandsFixture(int bars = 2) : doc(MakeScore(bars, 2)) {}
    std::unique_ptr<Doc> doc;
    Piece& piece = *doc->GetPiece(0);
    Voice& upper = *piece.GetVoice(0);
};

// The voice's only bar as n chords of one pitch (or alternating two) and one value.
void FillBar(Voice& voice, int n, int nominal, bool alternate)
{
    voice.ClearBar(0);
    for (int i = 0; i < n; ++i)
        AddChord(voice, 0, alternate && i % 2 ? 37 : 35, nominal);
    voice.CalcEventtimesForBar(0);
}

int CountInBar(Voice& voice, int bar)
{
    int n = 0;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        n += e->_ibar == bar;
    return n;
}

} // namespace

TEST(RangeCommands, SlursAndWedgesSpanEachRange)
{
    RangeCommandsFixture f;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 3)});
    f.piece._selectedRanges.push_back({EventAt(f.upper, 5), EventAt(f.upper, 5)});
    SLSetSlur(f.piece);
    SetWedgeOnRanges(f.piece, 1);
    int slurs = 0, wedges = 0;
    for (SpannedObject* span : f.upper._spans) {
        if (auto* slur = dynamic_cast<Slur*>(span)) {
            ++slurs;
            EXPECT_EQ(slur->_from, EventAt(f.upper, 0));
            EXPECT_EQ(slur->_to, EventAt(f.upper, 3));
        }
        if (auto* wedge = dynamic_cast<Crescendo*>(span)) {
            ++wedges;
            EXPECT_EQ(wedge->_direction, Crescendo::kDiminuendo);
        }
    }
    EXPECT_EQ(slurs, 1);    // a range of one event gets none
    EXPECT_EQ(wedges, 2);   // but a wedge
}

TEST(RangeCommands, FourEqualEighthsCombineIntoAHalfWithATremolo)
{
    RangeCommandsFixture f(1);
    FillBar(f.upper, 4, NVEighth, false);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 3)});
    RunRangeCommand(f.piece, 2);
    ASSERT_EQ(CountInBar(f.upper, 0), 1);
    auto* chord = static_cast<SONote*>(EventAt(f.upper, 0));
    EXPECT_EQ(chord->GetNoteValue()._nominalValue, NVHalf);
    EXPECT_EQ(chord->_tremoloKind, 1);
    EXPECT_EQ(chord->_tremoloValue._nominalValue, NVEighth);
    ASSERT_EQ(chord->_additions.size(), 1u);
    EXPECT_EQ(chord->_additions[0]->GetSymbolInfo(), 138);
    EXPECT_EQ(f.piece._selectedRanges[0].last, chord);

    // Resolving gives the four eighths back, beamed from the first to the last.
    EXPECT_EQ(ResolveTremolo(f.piece, chord), 1);
    ASSERT_EQ(CountInBar(f.upper, 0), 4);
    EXPECT_EQ(EventAt(f.upper, 0)->_beamUser & 1, 1);
    EXPECT_EQ(EventAt(f.upper, 3), chord);
    EXPECT_EQ(chord->_beamUser & 2, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(EventAt(f.upper, i)->GetNoteValue()._nominalValue, NVEighth) << i;
}

TEST(RangeCommands, ThreeEighthsGiveADottedQuarterAndAlternatingNotesAPair)
{
    RangeCommandsFixture f(1);
    FillBar(f.upper, 3, NVEighth, false);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 2)});
    RunRangeCommand(f.piece, 2);
    const NoteValue dotted = EventAt(f.upper, 0)->GetNoteValue();
    EXPECT_EQ(dotted._nominalValue, NVQuarter);
    EXPECT_EQ(dotted._augmentation, 1);
    EXPECT_EQ(EventAt(f.upper, 0)->_additions[0]->GetSymbolInfo(), 137);

    FillBar(f.upper, 4, NVEighth, true);
    f.piece._selectedRanges.assign(1, {EventAt(f.upper, 0), EventAt(f.upper, 3)});
    RunRangeCommand(f.piece, 2);
    ASSERT_EQ(CountInBar(f.upper, 0), 2);
    for (int i = 0; i < 2; ++i) {
        auto* e = static_cast<SONote*>(EventAt(f.upper, i));
        EXPECT_EQ(e->GetNoteValue()._nominalValue, NVHalf) << i;
        EXPECT_EQ(e->_tremoloKind, 2) << i;
    }
    // Quarters or longer stay as they are.
    FillBar(f.upper, 2, NVQuarter, false);
    f.piece._selectedRanges.assign(1, {EventAt(f.upper, 0), EventAt(f.upper, 1)});
    RunRangeCommand(f.piece, 2);
    EXPECT_EQ(CountInBar(f.upper, 0), 2);
}

TEST(CopyCommands, ValuesRepeatThePatternOverTheTarget)
{
    RangeCommandsFixture f(1);
    FillBar(f.upper, 7, NVEighth, false);
    EventAt(f.upper, 0)->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 1)});   // quarter, eighth
    f.piece._selectedRanges.push_back({EventAt(f.upper, 2), EventAt(f.upper, 6)});   // five eighths
    SLCopyValues(f.piece);
    const int expected[] = {NVQuarter, NVEighth, NVQuarter, NVEighth, NVQuarter};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(EventAt(f.upper, 2 + i)->GetNoteValue()._nominalValue, expected[i]) << i;
}

TEST(CopyCommands, VelocitiesGoFromTheTopHeadDown)
{
    RangeCommandsFixture f;
    auto* source = static_cast<SONote*>(EventAt(f.upper, 0));   // C-E
    source->GetNote(0)._vel = 40;
    source->GetNote(1)._vel = 90;
    auto* target = static_cast<SONote*>(EventAt(f.upper, 2));
    target->AddHead(Note(10, 40, 0));
    target->AddHead(Note(12, 42, 0));
    ASSERT_EQ(target->GetNoteCount(), 3);
    f.piece._selectedRanges.push_back({source, source});
    f.piece._selectedRanges.push_back({target, target});
    SLCopyVelocities(f.piece);
    EXPECT_EQ(target->GetNote(2)._vel, 90);
    EXPECT_EQ(target->GetNote(1)._vel, 40);
    EXPECT_EQ(target->GetNote(0)._vel, 40);
    // One range alone is no pattern.
    f.piece._selectedRanges.pop_back();
    target->GetNote(0)._vel = 7;
    SLCopyVelocities(f.piece);
    EXPECT_EQ(target->GetNote(0)._vel, 7);
}
