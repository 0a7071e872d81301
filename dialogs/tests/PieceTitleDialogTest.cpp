// Tests of the piece title dialog on pieces read from Oxel: texts created,
// changed and deleted, the arrangement chosen, one undo step "Edit
// piece-titletext" after OK and nothing after Cancel.
#include "dialogs/PieceTitleDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "text/TextObject.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const kTitledPiece = "Music\nSet title \"Gigue\"\nSet subtitle \"aus der Suite\"\n"
                                 "Voice\n Time{3/4} g a b |\nEnd\nEnd\n";

class PieceTitleDialogTest : public NotationDialogFixture
{
protected:
    static void SetNamed(const char* name, const char* text)
    {
        auto* field = qobject_cast<QLineEdit*>(NamedControl(name));
        ASSERT_NE(field, nullptr) << name;
        field->setText(QString::fromLatin1(text));
    }
    static std::string Named(const char* name)
    {
        auto* field = qobject_cast<QLineEdit*>(NamedControl(name));
        return field ? field->text().toStdString() : "?";
    }
    static void ClickVariant(DlgPieceTitle& d, int index)
    {
        QTest::mouseClick(WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId("lay") + index)), Qt::LeftButton,
                          Qt::NoModifier, QPoint(5, 5));
    }
    static bool Shown(DlgPieceTitle& d, const char* name) { return WidgetOf(d.GetItem(name))->isVisible(); }
};

TEST_F(PieceTitleDialogTest, OkCreatesChangesAndDeletesTextsInOneUndoStep)
{
    Read(kTitledPiece);
    Piece& piece = *doc->GetPiece(0);
    ASSERT_TRUE(piece.HasPieceText(1));
    ASSERT_FALSE(piece.HasPieceText(2));
    const std::string before = Text();
    std::string shownTitle;
    WhileOpen([&] {
        shownTitle = Named("tit");
        SetNamed("tit", "Gigue en rondeau");
        SetNamed("sub", "");
        SetNamed("com", "J. Ph. Rameau");
        ClickButton("OK");
    });
    EXPECT_TRUE(EditPieceTitle(*doc, piece));
    Piece& after = *doc->GetPiece(0);
    EXPECT_EQ(shownTitle, "Gigue");
    EXPECT_EQ(after.GetTitleText(), "Gigue en rondeau");
    EXPECT_FALSE(after.HasPieceText(1));
    ASSERT_TRUE(after.HasPieceText(2));
    EXPECT_EQ(after.GetPieceText(2)->GetMarkupText(), "J. Ph. Rameau");
    EXPECT_EQ(UndoNames(), "Edit piece-titletext");
    const std::string edited = Text();
    EXPECT_NE(edited.find("Rameau"), std::string::npos) << edited;
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(PieceTitleDialogTest, CancelLeavesNoStepAndNoChange)
{
    Read(kTitledPiece);
    const std::string before = Text();
    WhileOpen([&] {
        SetNamed("tit", "x");
        SetNamed("cpy", "2026");
        ClickButton("Cancel");
    });
    EXPECT_FALSE(EditPieceTitle(*doc, *doc->GetPiece(0)));
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(PieceTitleDialogTest, TheArrangementIsChosenWithItsPicture)
{
    Read(kTitledPiece);
    Piece& piece = *doc->GetPiece(0);
    piece._titleLayout.SetDefault(0);
    DlgPieceTitle d(&piece);
    bool first = false, secondHidden = false, secondAfter = false, firstAfter = true;
    WhileOpen([&] {
        first = Shown(d, "sbm0");
        secondHidden = !Shown(d, "sbm1");
        ClickVariant(d, 1);
        secondAfter = Shown(d, "sbm1");
        firstAfter = Shown(d, "sbm0");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(first);
    EXPECT_TRUE(secondHidden);
    EXPECT_TRUE(secondAfter);
    EXPECT_FALSE(firstAfter);
    TitleLayout second;
    second.SetDefault(1);
    EXPECT_TRUE(piece._titleLayout == second);
}

TEST_F(PieceTitleDialogTest, AnOwnArrangementIsAThirdVariantKeptByOk)
{
    Read(kTitledPiece);
    Piece& piece = *doc->GetPiece(0);
    piece._titleLayout.SetDefault(2);   // neither of the two offered
    const TitleLayout own = piece._titleLayout;
    DlgPieceTitle d(&piece);
    EXPECT_EQ(d.VariantCount(), 3);
    EXPECT_EQ(d.Variant(), 2);
    bool thirdChecked = false, noPicture = false;
    std::string thirdText;
    WhileOpen([&] {
        thirdChecked = IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId("lay") + 2) == BST_CHECKED;
        thirdText = GetWindowText(GetDlgItem(d.GetWindow().Handle(), d.GetId("lay") + 2));
        noPicture = !Shown(d, "sbm0") && !Shown(d, "sbm1");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(thirdChecked);
    EXPECT_EQ(thirdText, "Variant 3");
    EXPECT_TRUE(noPicture);
    EXPECT_TRUE(piece._titleLayout == own);
}

} // namespace
