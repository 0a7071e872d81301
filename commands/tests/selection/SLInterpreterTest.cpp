// SLInterpreterTest.cpp: SL opcodes on selected ranges and blocks.
#include "commands/selection/SLInterpreter.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/BarSymbol.h"
#include "notation/SymbolBase.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct SLInterpreterFixture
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
    SLInterpreterFixture f;
    f.piece._updateFlags = 0;
    ExecuteSLCommand(f.piece, kHideStems);
    EXPECT_EQ(f.piece._updateFlags, 0);
    EXPECT_EQ(EventAt(f.upper, 0)->_display & kHideStem, 0);
}

TEST(SLInterpreter, RangesGetTheOperationAndTheFlags)
{
    SLInterpreterFixture f;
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
    SLInterpreterFixture f;
    f.piece._selectedBlocks.push_back({1, 1, 1, 1});
    ExecuteSLCommand(f.piece, kSetAccidentalS);
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    ASSERT_EQ(f.piece._selectedBlocks.size(), 1u);
    EXPECT_EQ(static_cast<SONote*>(EventAt(f.lower, 4))->GetNote(0)._acc, 2);
    EXPECT_EQ(static_cast<SONote*>(EventAt(f.upper, 4))->GetNote(0)._acc, 0);   // other staff untouched
}

TEST(SLInterpreter, ChordOnlyOperationsSkipRests)
{
    SLInterpreterFixture f;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 1)});
    ExecuteSLCommand(f.piece, kKeepHighest);
    auto* chord = static_cast<SONote*>(EventAt(f.upper, 0));
    ASSERT_EQ(chord->GetNoteCount(), 1);
    EXPECT_EQ(chord->GetNote(0)._step, 37);
    EXPECT_TRUE(EventAt(f.upper, 1)->IsRest());
}

TEST(SLInterpreter, TwoEqualChordsBecomeAnAlternatingTremolo)
{
    SLInterpreterFixture f;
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
    SLInterpreterFixture f;
    EventAt(f.upper, 3)->SetNoteValue(NoteValue(NVEighth, 0, 1, 1), 1);
    f.piece._selectedRanges.push_back({EventAt(f.upper, 2), EventAt(f.upper, 3)});
    ExecuteSLCommand(f.piece, kTremolo16);
    EXPECT_EQ(static_cast<NoteEvent*>(EventAt(f.upper, 2))->_tremoloKind, 1);
    EXPECT_EQ(static_cast<NoteEvent*>(EventAt(f.upper, 3))->_tremoloKind, 1);
    EXPECT_EQ(EventAt(f.upper, 2)->GetNoteValue()._nominalValue, NVQuarter);
}

TEST(SLInterpreter, ToggleDotRemovesEveryDot)
{
    SLInterpreterFixture f;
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

// A half-tone shift over a block of the whole piece transposes the piece with its keys; over a
// smaller block only the notes move.
TEST(SLInterpreter, AChromaticShiftOfTheWholePieceMovesItsKeys)
{
    struct Case
    {
        const char* what;
        SelectedBlock block;
        int opcode;
        int key;       // of bar 0 afterwards
        int step;      // of the first chord's first head (a C at step 35 before)
        int alter;
    };
    const Case cases[] = {
        {"whole piece up: D flat major", {0, 0, 1, 1}, 157, -5, 36, -1},
        {"whole piece down: B major", {0, 0, 1, 1}, 158, 5, 34, 0},
        {"one staff up: the key stays", {0, 0, 1, 0}, 157, 0, 36, -1},
        {"one bar up: the key stays", {0, 0, 0, 1}, 157, 0, 36, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SLInterpreterFixture f;
        f.piece._selectedBlocks.push_back(c.block);
        f.piece._updateFlags = 0;
        ExecuteSLCommand(f.piece, c.opcode);
        EXPECT_EQ(f.piece.GetBarList().GetBar(0)->_key.Value(), c.key);
        const Note& head = static_cast<SONote*>(EventAt(f.upper, 0))->GetNote(0);
        EXPECT_EQ(head._step, c.step);
        EXPECT_EQ(head._alter, c.alter);
        EXPECT_EQ(f.piece._updateFlags, Piece::kAllFormatting);
        EXPECT_TRUE(f.piece._selectedRanges.empty());
    }
}

// Deleting dynamics over a block also takes them off the staff bars, and only them.
TEST(SLInterpreter, DeletingDynamicsOverABlockClearsTheStaffBarsToo)
{
    SLInterpreterFixture f;
    StaffBar& inside = *f.piece.GetStaff(0)->GetStaffBar(1);
    StaffBar& outside = *f.piece.GetStaff(1)->GetStaffBar(1);
    for (StaffBar* bar : {&inside, &outside}) {
        bar->AddAddition(new BarSymbol(bar, 112));   // "f", a dynamic
        bar->AddAddition(new BarSymbol(bar, 35));    // "t2", an ornament
    }
    f.piece._selectedBlocks.push_back({1, 0, 1, 0});
    ExecuteSLCommand(f.piece, 197);
    ASSERT_EQ(inside._additions.size(), 1u);
    EXPECT_EQ(static_cast<BarSymbol*>(inside._additions[0])->GetSymbol()->GetSymbolInfo(), 35);
    EXPECT_EQ(outside._additions.size(), 2u);
    // Without a block the staff bars keep theirs.
    SLInterpreterFixture g;
    StaffBar& kept = *g.piece.GetStaff(0)->GetStaffBar(0);
    kept.AddAddition(new BarSymbol(&kept, 112));
    g.piece._selectedRanges.push_back({EventAt(g.upper, 0), EventAt(g.upper, 3)});
    ExecuteSLCommand(g.piece, 197);
    EXPECT_EQ(kept._additions.size(), 1u);
}
