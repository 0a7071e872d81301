// DocActiveCursorTest.cpp: changing the active piece hands the keyboard cursor's shown state
// from the old piece to the new one.
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ThreePieces()
{
    const std::string one = "Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n";
    return one + one + one;
}

}  // namespace

TEST(DocActiveCursor, TheNewPieceShowsTheCursorExactlyWhenTheOldOneDid)
{
    PieceFromOxel f(ThreePieces());
    Doc& doc = f.doc;
    ASSERT_EQ(doc.NumPieces(), 3);
    doc.SetActivePiece(0);
    doc.GetPiece(0)->_cursor.shown = true;
    doc.GetPiece(1)->_cursor.shown = false;
    ASSERT_TRUE(doc.SetActivePiece(1));
    EXPECT_TRUE(doc.GetPiece(1)->_cursor.shown);

    doc.GetPiece(1)->_cursor.shown = false;
    doc.GetPiece(2)->_cursor.shown = true;
    ASSERT_TRUE(doc.SetActivePiece(2));
    EXPECT_FALSE(doc.GetPiece(2)->_cursor.shown);

    // A refused change (locked) leaves both as they are.
    doc.GetPiece(2)->_cursor.shown = true;
    doc.GetPiece(0)->_cursor.shown = false;
    doc.LockActivePiece();
    EXPECT_FALSE(doc.SetActivePiece(0));
    EXPECT_FALSE(doc.GetPiece(0)->_cursor.shown);
    doc.UnlockActivePiece();
    EXPECT_TRUE(doc.SetActivePiece(0));
    EXPECT_TRUE(doc.GetPiece(0)->_cursor.shown);
}
