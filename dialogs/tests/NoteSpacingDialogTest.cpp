// Tests of the note spacing dialog on documents read from Oxel: one piece or
// all, the undo step and its caption, the per cent values a byte can hold.
#include "dialogs/NoteSpacingDialog.h"

#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

namespace {

const char* const kThreeSpacingPieces = "Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n"
                                        "Music\nVoice\n Time{3/4} g a b |\nEnd\nEnd\n"
                                        "Music\nVoice\n Time{2/4} c' d' |\nEnd\nEnd\n";

class NoteSpacingDialogTest : public NotationDialogFixture
{
};

TEST_F(NoteSpacingDialogTest, OnePieceDocumentChangesThePieceAndTheDefaultInOneUndoStep)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    DlgDistanceTable d(*doc);
    bool hasAllBox = true;
    WhileOpen([&] {
        hasAllBox = d.GetId("glo") > 0 && d.GetItem("glo") != nullptr;
        SetField(d, "base", "1200");
        SetField(d, "damp", "80");
        SetField(d, "mine", "120");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_FALSE(hasAllBox);
    EXPECT_EQ(doc->GetPiece(0)->GetDistanceTable()._wholeDistance, 1200);
    EXPECT_EQ(doc->GetPiece(0)->GetDistanceTable()._factor, 80);
    EXPECT_EQ(doc->_distances._wholeDistance, 1200);   // the document's default too
    EXPECT_EQ(doc->_distances._endMinGap, 120);
    EXPECT_EQ(UndoNames(), "Change note-distances");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(NoteSpacingDialogTest, WithoutAllPiecesOnlyTheActivePieceChanges)
{
    Read(kThreeSpacingPieces);
    doc->SetActivePieceIndex(1);
    const int untouched = doc->GetPiece(0)->GetDistanceTable()._wholeDistance;
    DlgDistanceTable d(*doc);
    WhileOpen([&] {
        Click(d, "glo");   // on at the start: now off
        SetField(d, "base", "1500");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->GetPiece(1)->GetDistanceTable()._wholeDistance, 1500);
    EXPECT_EQ(doc->GetPiece(0)->GetDistanceTable()._wholeDistance, untouched);
    EXPECT_EQ(doc->GetPiece(2)->GetDistanceTable()._wholeDistance, untouched);
    EXPECT_EQ(doc->_distances._wholeDistance, untouched);
}

TEST_F(NoteSpacingDialogTest, APercentAByteCannotHoldIsRefusedWithAMessage)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    DlgDistanceTable d(*doc);
    bool stillOpen = false;
    WhileOpen([&] {
        SetField(d, "damp", "200");
        ClickButton("OK");
        stillOpen = OpenDialog() != nullptr;
        SetField(d, "damp", "75");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("zwischen 0 und 127"), std::string::npos) << recording.boxes[0];
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(DlgDistanceTable::PercentProblem(127, 0), "");
    EXPECT_NE(DlgDistanceTable::PercentProblem(73, -1), "");
}

TEST_F(NoteSpacingDialogTest, CancelChangesNothing)
{
    Read(kThreeSpacingPieces);
    const std::string before = Text();
    DlgDistanceTable d(*doc);
    WhileOpen([&] {
        SetField(d, "base", "3000");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

} // namespace
