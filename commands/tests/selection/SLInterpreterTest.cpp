// SLInterpreterTest.cpp: SL opcodes on selected ranges and blocks.
#include "commands/selection/SLInterpreter.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Fixture
{
    std::unique_ptr<Doc> doc = MakeScore(2, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& upper = *piece.GetVoice(0);
    Voice& lower = *piece.GetVoice(1);
};

enum : int { kHideStems = 4, kToggleDot = 149, kTremolo16 = 67, kSetAccidentalS = 14, kKeepHighest = 154 };

} // namespace

TEST(SLInterpreter, NothingSelectedChangesNothing)
{
    Fixture f;
    f.piece._updateFlags = 0;
    ExecuteSLCommand(f.piece, kHideStems);
    EXPECT_EQ(f.piece._updateFlags, 0);
    EXPECT_EQ(EventAt(f.upper, 0)->_display & kHideStem, 0);
}

TEST(SLInterpreter, RangesGetTheOperationAndTheFlags)
{
    Fixture f;
    f.piece._updateFlags = 0;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 2)});
    ExecuteSLCommand(f.piece, kHideStems);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(EventAt(f.upper, i)->_display & kHideStem, 0) << i;
    EXPECT_EQ(EventAt(f.upper, 3)->_display & kHideStem, 0);
    EXPECT_EQ(f.piece._updateFlags, Piece::kAllFormatting);
    EXPECT_EQ(f.piece._selectedRanges.size(), 1u);
}

TEST(SLInterpreter, ABlockIsTurnedIntoRangesOnlyForTheCall)
{
    Fixture f;
    f.piece._selectedBlocks.push_back({1, 1, 1, 1});
    ExecuteSLCommand(f.piece, kSetAccidentalS);
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    ASSERT_EQ(f.piece._selectedBlocks.size(), 1u);
    EXPECT_EQ(static_cast<SONote*>(EventAt(f.lower, 4))->GetNote(0)._acc, 2);
    EXPECT_EQ(static_cast<SONote*>(EventAt(f.upper, 4))->GetNote(0)._acc, 0);   // other staff untouched
}

TEST(SLInterpreter, ChordOnlyOperationsSkipRests)
{
    Fixture f;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 1)});
    ExecuteSLCommand(f.piece, kKeepHighest);
    auto* chord = static_cast<SONote*>(EventAt(f.upper, 0));
    ASSERT_EQ(chord->GetNoteCount(), 1);
    EXPECT_EQ(chord->GetNote(0)._step, 37);
    EXPECT_TRUE(EventAt(f.upper, 1)->IsRest());
}

TEST(SLInterpreter, TwoEqualChordsBecomeAnAlternatingTremolo)
{
    Fixture f;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 2), EventAt(f.upper, 3)});   // two quarter chords
    ExecuteSLCommand(f.piece, kTremolo16);
    for (int i : {2, 3}) {
        auto* e = static_cast<NoteEvent*>(EventAt(f.upper, i));
        EXPECT_EQ(e->_tremoloKind, 2) << i;
        EXPECT_EQ(e->GetNoteValue()._nominalValue, NVHalf) << i;
    }
}

TEST(SLInterpreter, ChordsOfDifferentValueGetRepeatedStrokes)
{
    Fixture f;
    EventAt(f.upper, 3)->SetNoteValue(NoteValue(NVEighth, 0, 1, 1), 1);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 2), EventAt(f.upper, 3)});
    ExecuteSLCommand(f.piece, kTremolo16);
    EXPECT_EQ(static_cast<NoteEvent*>(EventAt(f.upper, 2))->_tremoloKind, 1);
    EXPECT_EQ(static_cast<NoteEvent*>(EventAt(f.upper, 3))->_tremoloKind, 1);
    EXPECT_EQ(EventAt(f.upper, 2)->GetNoteValue()._nominalValue, NVQuarter);
}

TEST(SLInterpreter, ToggleDotRemovesEveryDot)
{
    Fixture f;
    EventAt(f.upper, 2)->SetNoteValue(NoteValue(NVEighth, 2, 1, 1), 1);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 2), EventAt(f.upper, 3)});
    ExecuteSLCommand(f.piece, kToggleDot);
    EXPECT_EQ(EventAt(f.upper, 2)->GetNoteValue()._augmentation, 0);
    EXPECT_EQ(EventAt(f.upper, 3)->GetNoteValue()._augmentation, 1);
}

TEST(SLInterpreter, EveryOpcodeOfTheTableIsAvailable)
{
    for (int op = 0; op <= 200; ++op)
        EXPECT_TRUE(IsSLOpcodeAvailable(op)) << op;
    EXPECT_TRUE(IsSLOpcodeAvailable(85));    // an opcode that does nothing
    EXPECT_TRUE(IsSLOpcodeAvailable(250));
}
