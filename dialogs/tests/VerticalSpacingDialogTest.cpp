// Tests of the vertical spacing dialog on a piece read from Oxel: the
// distances in spaces, page filling, collisions, the spins, one undo step.
#include "dialogs/VerticalSpacingDialog.h"

#include "core/app/App.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"

#include <gtest/gtest.h>

namespace {

class VerticalSpacingDialogTest : public NotationDialogFixture
{
};

TEST_F(VerticalSpacingDialogTest, OkStoresTheDistancesFillAndCollisionsAsOneUndoStep)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    piece._detectSystemCollision = false;
    piece._detectStaffCollision = true;
    piece._topCollision = piece._botCollision = false;
    doc->_stretchPieceFrames = doc->_stretchLastPieceFrame = 0;
    const int yFirst = piece._yFirstSys, titleSkip = piece._titleSkip;
    const std::string before = Text();
    DlgVerticalFormatting d(*doc, &piece);
    std::string shownSystem;
    WhileOpen([&] {
        shownSystem = FieldText(d, "sysdist");
        SetField(d, "sysdist", "9,5");
        SetField(d, "topdist", "5");
        Click(d, "vstretch");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    Piece& after = *doc->GetPiece(0);
    EXPECT_EQ(shownSystem, "8");
    EXPECT_EQ(after._systemDist, 950);
    EXPECT_EQ(after._topDist, 500);
    EXPECT_EQ(doc->_stretchPieceFrames, 70);
    EXPECT_EQ(doc->_stretchLastPieceFrame, 70);
    // One collision setting on was enough to check the box: all four now on.
    EXPECT_TRUE(after._detectSystemCollision && after._detectStaffCollision && after._topCollision &&
                after._botCollision);
    // The first-system field was left as shown: its settings stay.
    EXPECT_EQ(after._yFirstSys, yFirst);
    EXPECT_EQ(after._titleSkip, titleSkip);
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(VerticalSpacingDialogTest, UncheckingTheFillStoresZeroInBoth)
{
    Read(kTwoBarPiece);
    doc->_stretchPieceFrames = 80;
    doc->_stretchLastPieceFrame = 60;
    DlgVerticalFormatting d(*doc, doc->GetPiece(0));
    bool checked = false;
    WhileOpen([&] {
        checked = Checked(d, "vstretch");
        Click(d, "vstretch");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(doc->_stretchPieceFrames, 0);
    EXPECT_EQ(doc->_stretchLastPieceFrame, 0);
}

TEST_F(VerticalSpacingDialogTest, SpinsStepWholeSpacesNotBelowZero)
{
    Read(kTwoBarPiece);
    ExpectSpinSteps([&] { return std::make_unique<DlgVerticalFormatting>(*doc, doc->GetPiece(0)); },
                    {{"staffdist", "sd-", "0", "0"}, {"staffdist", "sd+", "7.5", "8"}, {"botdist", "bo-", "4", "3"},
                {"titleskip", "ti+", "x", "1"}});
}

TEST_F(VerticalSpacingDialogTest, CancelChangesNothing)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    DlgVerticalFormatting d(*doc, doc->GetPiece(0));
    WhileOpen([&] {
        SetField(d, "staffdist", "12");
        Click(d, "allcoll");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(VerticalSpacingDialogTest, InTheRollViewTheFirstSystemIsTheFirstOnThePage)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    doc->Reformat();
    const auto shownFirst = [&] {
        DlgVerticalFormatting d(*doc, &piece);
        std::string shown;
        WhileOpen([&] {
            shown = FieldText(d, "titleskip");
            ClickButton("Cancel");
        });
        d.DoModal();
        return shown;
    };
    const std::string onPages = shownFirst();
    const int pageY = piece.FindLayout()->GetSystem(0)->GetStaffY(0);
    piece._rollView = true;
    piece.Format();
    ASSERT_TRUE(piece.InSingleSystemView());
    // The roll view's own system sits at the top of its window, elsewhere than on the page.
    ASSERT_NE(piece.FindLayout()->GetSystem(0)->GetStaffY(0), pageY);
    EXPECT_EQ(shownFirst(), onPages);

    // OK with the field as shown leaves the first-system settings and the view alone.
    const int yFirst = piece._yFirstSys, titleSkip = piece._titleSkip;
    DlgVerticalFormatting d(*doc, &piece);
    WhileOpen([&] {
        SetField(d, "sysdist", "11");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(piece._yFirstSys, yFirst);
    EXPECT_EQ(piece._titleSkip, titleSkip);
    EXPECT_EQ(piece._systemDist, 1100);
    EXPECT_TRUE(piece.InSingleSystemView());
    EXPECT_EQ(UndoNames(), "Change piece-fixing");

    // A typed position is taken: in spaces of the piece's staff.
    DlgVerticalFormatting typed(*doc, &piece);
    WhileOpen([&] {
        SetField(typed, "titleskip", "12");
        ClickButton("OK");
    });
    EXPECT_EQ(typed.DoModal(), 1);
    EXPECT_NEAR(piece._yFirstSys, 1200 * piece.GetStaff(0)->_unit, 1.0);
    EXPECT_EQ(piece._titleSkip, piece._yFirstSys - piece._header.height);
    EXPECT_EQ(UndoNames(), "Change piece-fixing|Change piece-fixing");
}

TEST_F(VerticalSpacingDialogTest, AFillAboveAFullPageIsRefusedAndATypedFillIsStoredInBoth)
{
    Read(kTwoBarPiece);
    doc->_stretchPieceFrames = doc->_stretchLastPieceFrame = 0;
    const std::string before = Text();
    ovGetApp()->_extendedFunctions = true;
    DlgVerticalFormatting d(*doc, doc->GetPiece(0));
    bool stillOpen = false;
    std::string shown;
    WhileOpen([&] {
        shown = FieldText(d, "minfil");
        Click(d, "vstretch");
        // Kept in a signed byte, 200 would come back as -56 and switch the filling off.
        SetField(d, "minfil", "200");
        ClickButton("OK");
        stillOpen = OpenDialog() != nullptr;
        SetField(d, "minfil", "90");
        ClickButton("OK");
    });
    const int result = d.DoModal();
    ovGetApp()->_extendedFunctions = false;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, "70");
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("100 percent"), std::string::npos) << recording.boxes[0];
    EXPECT_EQ(doc->_stretchPieceFrames, 90);
    EXPECT_EQ(doc->_stretchLastPieceFrame, 90);
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
    Undo();
    EXPECT_EQ(Text(), before);
}

} // namespace
