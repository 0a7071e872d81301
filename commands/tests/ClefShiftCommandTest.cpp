// ClefShiftCommandTest.cpp: undo and redo of dragging a clef change, found again by its position.
#include "commands/undo/EditCommands.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

TEST(CmdSetClefShift, TheChangeAtItsPositionTakesTheShiftBackAndForth)
{
    auto doc = MakeScore(4, 2);
    Piece& piece = *doc->GetPiece(0);
    MasterStaff* staff = piece.GetStaff(1);
    staff->AddClefChange(Clef(2), {1, 960}, 30);
    staff->AddClefChange(Clef(1), {2, 0}, 10);
    doc->_modified = false;
    CmdSetClefShift command(staff, staff->_clefChanges[0]);
    EXPECT_TRUE(doc->_modified);
    EXPECT_TRUE(command.Execute());   // the tool moves the change itself
    staff->_clefChanges[0].userpos = 75;
    command.SetAfter(75);
    EXPECT_STREQ(command.GetName(), "Move clefchange");

    EXPECT_TRUE(command.Undo());
    EXPECT_EQ(staff->_clefChanges[0].userpos, 30);
    EXPECT_EQ(staff->_clefChanges[1].userpos, 10);
    EXPECT_TRUE(command.Redo());
    EXPECT_EQ(staff->_clefChanges[0].userpos, 75);

    // The change was removed since: nothing to put back.
    staff->_clefChanges.erase(staff->_clefChanges.begin());
    EXPECT_FALSE(command.Undo());
    EXPECT_EQ(staff->_clefChanges[0].userpos, 10);
}
