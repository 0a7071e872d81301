// EditCommandsTest.cpp: discarding the selection, adding and deleting ties, clef shifts of staff bars.
#include "commands/undo/EditCommands.h"

#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeSnapshots.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

class EditCommandsTest : public UndoFixture<NativeSnapshots>
{
protected:
    EditCommandsTest() : UndoFixture(MakeScore(2, 2)) {}
    Piece& piece() { return *doc->GetPiece(0); }
    Voice& voice(int v) { return *piece().GetVoice(v); }
};

} // namespace

TEST_F(EditCommandsTest, DiscardSelectionComesBackInOrderAfterAWholeDocumentRestore)
{
    piece()._selectedRanges = {{EventAt(voice(1), 2), EventAt(voice(1), 3)}, {EventAt(voice(0), 0), EventAt(voice(0), 0)}};
    piece()._selectedBlocks = {{0, 0, 1, 1}};
    DiscardSelection(*doc);
    EXPECT_TRUE(piece()._selectedRanges.empty());
    EXPECT_TRUE(piece()._selectedBlocks.empty());
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Discard selection");
    // the events are replaced by a restore in between: the selection is found again by address
    snapshots.RestoreDoc(*doc, snapshots.TakeDoc(*doc));
    TheUndoManager().Undo();
    ASSERT_EQ(piece()._selectedRanges.size(), 2u);
    EXPECT_EQ(piece()._selectedRanges[0].first, EventAt(voice(1), 2));
    EXPECT_EQ(piece()._selectedRanges[0].last, EventAt(voice(1), 3));
    EXPECT_EQ(piece()._selectedRanges[1].first, EventAt(voice(0), 0));
    EXPECT_EQ(piece()._selectedBlocks.size(), 1u);
    TheUndoManager().Redo();
    EXPECT_TRUE(piece()._selectedRanges.empty());
}

TEST_F(EditCommandsTest, NothingSelectedStoresNothing)
{
    DiscardSelection(*doc);
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    CmdDiscardSelection command(doc.get());
    EXPECT_FALSE(command.Execute());
    EXPECT_FALSE(command.Undo());
    EXPECT_FALSE(command.Redo());
}

TEST_F(EditCommandsTest, UndoOfDeleteTieTiesAgain)
{
    // bar 0 of voice 0: chord, rest, chord D, chord F; tie the D to the F first
    Event* d = EventAt(voice(0), 2);
    ASSERT_TRUE(voice(0).TieToNext(d, false));
    auto command = std::make_unique<CmdAddDelTie>(d, 'D');
    EXPECT_STREQ(command->GetName(), "Delete tie");
    ASSERT_TRUE(command->Execute());
    EXPECT_EQ(voice(0).FindTieGroupFrom(EventAt(voice(0), 2)), nullptr);
    TheUndoManager().Push(std::move(command));
    TheUndoManager().Undo();
    EXPECT_NE(voice(0).FindTieGroupFrom(EventAt(voice(0), 2)), nullptr);
    TheUndoManager().Redo();
    EXPECT_EQ(voice(0).FindTieGroupFrom(EventAt(voice(0), 2)), nullptr);
}

TEST_F(EditCommandsTest, AddTieOnARestFails)
{
    CmdAddDelTie command(EventAt(voice(0), 1), 'A');
    EXPECT_STREQ(command.GetName(), "Add tie");
    EXPECT_FALSE(command.Execute());
}

TEST_F(EditCommandsTest, ClefShiftOfAStaffBar)
{
    MasterStaff* staff = piece().GetStaff(1);
    CmdSetClefShift2 command(staff, 1);
    staff->GetStaffBar(1)->_clefShift = 120;   // the tool moves it
    command.SetAfter(120);
    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(piece().GetStaff(1)->GetStaffBar(1)->_clefShift, 0);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(piece().GetStaff(1)->GetStaffBar(1)->_clefShift, 120);
    EXPECT_STREQ(command.GetName(), "Move clefchange");
}

TEST_F(EditCommandsTest, DeleteHeadUndoneByTheVoiceSnapshot)
{
    auto* chord = static_cast<SONote*>(EventAt(voice(0), 0));   // C and E
    ASSERT_EQ(chord->GetNoteCount(), 2);
    auto command = std::make_unique<CmdDeleteHead>(chord, 1);
    ASSERT_TRUE(command->Execute());
    EXPECT_EQ(chord->GetNoteCount(), 1);
    EXPECT_STREQ(command->GetName(), "Delete notehead");
    TheUndoManager().Push(std::move(command));
    TheUndoManager().Undo();
    EXPECT_EQ(static_cast<SONote*>(EventAt(voice(0), 0))->GetNoteCount(), 2);
    TheUndoManager().Redo();
    EXPECT_EQ(static_cast<SONote*>(EventAt(voice(0), 0))->GetNoteCount(), 1);
}

TEST_F(EditCommandsTest, LockedNotesRefuseTheHeadDeletion)
{
    piece()._locks = 1;
    auto* chord = static_cast<SONote*>(EventAt(voice(0), 0));
    CmdDeleteHead command(chord, 1);
    EXPECT_FALSE(command.Execute());
    EXPECT_EQ(chord->GetNoteCount(), 2);
}
