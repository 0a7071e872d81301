// Tests of the page layout dialog on a document read from Oxel: the paper
// buttons and spins, the running texts with "~" for blanks, the pages kept
// free of them, the remembered tab, one undo step on OK and nothing on Cancel.
#include "dialogs/PageLayoutDialog.h"

#include "Lib/Controls.h"
#include "commands/undo/UndoManager.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <gtest/gtest.h>

namespace {

class PageLayoutDialogTest : public NotationDialogFixture
{
protected:
    static int Tab(DlgLayout& d) { return dynamic_cast<ovTabControl*>(d.GetControl("tc"))->GetCurSel(); }
};

// Inserts the placeholder chosen by the test instead of showing the menu.
class DlgLayoutChoosing : public DlgLayout
{
public:
    using DlgLayout::DlgLayout;
    int ChoosePlaceholder(const std::string& button) override
    {
        asked += button + " ";
        return choice;
    }
    int choice = -1;
    std::string asked;
};

TEST_F(PageLayoutDialogTest, PaperButtonsAndTypedSizesNameTheFormat)
{
    Read(kTwoBarPiece);
    DlgLayout d(*doc, 0);
    std::string w, h, name, typedName, startName;
    WhileOpen([&] {
        startName = FieldText(d, "frm");
        Click(d, "a4q");
        w = FieldText(d, "w");
        h = FieldText(d, "h");
        name = FieldText(d, "frm");
        SetField(d, "w", "211");
        typedName = FieldText(d, "frm");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(startName, "A4");
    EXPECT_EQ(w, "297");
    EXPECT_EQ(h, "210");
    EXPECT_EQ(name, "A4 landsc.");
    EXPECT_EQ(typedName, "-");
}

TEST_F(PageLayoutDialogTest, SpinsStepWholeMillimetresAndStopAtOne)
{
    Read(kTwoBarPiece);
    ExpectSpinSteps([&] { return std::make_unique<DlgLayout>(*doc, 0); },
                    {{"w", "w-", "1", "1"}, {"w", "w+", "210.5", "211"}, {"rl", "rl-", "10", "9"},
                {"rb", "rb+", "abc", "1"}, {"rt", "rt-", "0", "1"}});
}

TEST_F(PageLayoutDialogTest, OkIsOneUndoStepAndUndoRestoresTheDocument)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    const int typeArea = doc->GetTypeAreaWidth();
    DlgLayout d(*doc, 1);
    WhileOpen([&] {
        SetField(d, "LHd", "Page \\p of \\P");
        SetField(d, "omit", "1, 3, x, 0");
        SetField(d, "pnstart", "5");
        SetField(d, "rl", "15,5");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    const PageLayout& page = doc->_pageLayout;
    EXPECT_EQ(page.headerL, "Page~\\p~of~\\P");
    EXPECT_EQ(page.emptyStylePages, (std::vector<int>{0, 2}));   // "x" and "0" name no page
    EXPECT_EQ(page.pageNumberStart, 5);
    EXPECT_EQ(page.leftMargin, 1550);
    EXPECT_EQ(doc->GetTypeAreaWidth(), typeArea - 550);
    EXPECT_EQ(UndoNames(), "Change page-layout");
    const std::string after = Text();
    EXPECT_NE(after.find("Page~\\p~of~\\P"), std::string::npos) << after;
    Undo();
    EXPECT_EQ(Text(), before);

    // Shown again with blanks and page numbers counted from 1.
    TheUndoManager().Redo();
    DlgLayout again(*doc, 1);
    std::string header, omit;
    WhileOpen([&] {
        header = FieldText(again, "LHd");
        omit = FieldText(again, "omit");
        ClickButton("Cancel");
    });
    EXPECT_EQ(again.DoModal(), 0);
    EXPECT_EQ(header, "Page \\p of \\P");
    EXPECT_EQ(omit, "1,3");
    EXPECT_EQ(Text(), after);
}

TEST_F(PageLayoutDialogTest, CancelChangesNothingAlsoForTextsHoldingTildes)
{
    Read(kTwoBarPiece);
    doc->_pageLayout.footerC = "Seite~\\p";
    const std::string before = Text();
    DlgLayout d(*doc, 1);
    std::string shown;
    WhileOpen([&] {
        shown = FieldText(d, "CFt");
        SetField(d, "w", "100");
        SetField(d, "RHd", "x y");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(shown, "Seite \\p");
    EXPECT_EQ(doc->_pageLayout.footerC, "Seite~\\p");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(PageLayoutDialogTest, TheLastTabIsRememberedForTheNextOpening)
{
    Read(kTwoBarPiece);
    int first = -1, second = -1, third = -1;
    {
        DlgLayout d(*doc, 1);
        WhileOpen([&] {
            first = Tab(d);
            ClickButton("Cancel");
        });
        d.DoModal();
    }
    {
        DlgLayout d(*doc, -1);
        WhileOpen([&] {
            second = Tab(d);
            ClickButton("Cancel");
        });
        d.DoModal();
    }
    {
        DlgLayout d(*doc, 0);
        WhileOpen([&] {
            third = Tab(d);
            ClickButton("Cancel");
        });
        d.DoModal();
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(DlgLayout::RememberedTab(), 0);
}

TEST_F(PageLayoutDialogTest, SymmetricLayoutNamesTheSidesInnerAndOuter)
{
    Read(kTwoBarPiece);
    doc->_pageLayout.symmetricLayout = false;
    DlgLayout d(*doc, 0);
    std::string plain, symmetric, header;
    WhileOpen([&] {
        plain = FieldText(d, "mrg1") + "/" + FieldText(d, "mrg2");
        Click(d, "symm");
        symmetric = FieldText(d, "mrg1") + "/" + FieldText(d, "mrg2");
        header = FieldText(d, "lLHd") + "/" + FieldText(d, "lCHd") + "/" + FieldText(d, "lRFt");
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(plain, "Left/Right");
    EXPECT_EQ(symmetric, "Inner/Outer");
    EXPECT_EQ(header, "Inner/Center/Outer");
}

TEST_F(PageLayoutDialogTest, InsertButtonsPutThePlaceholderAtTheCaret)
{
    Read(kTwoBarPiece);
    DlgLayoutChoosing d(*doc, 1);
    std::string withPage, unchanged;
    WhileOpen([&] {
        SetField(d, "CFt", "Seite ");
        dynamic_cast<ovEdit*>(d.GetControl("CFt"))->SetCaret(6);
        d.choice = 2;
        Click(d, "btCFt");
        withPage = FieldText(d, "CFt");
        d.choice = -1;
        Click(d, "btCFt");
        unchanged = FieldText(d, "CFt");
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(withPage, "Seite \\p");
    EXPECT_EQ(unchanged, "Seite \\p");
    EXPECT_EQ(d.asked, "btCFt btCFt ");
}

} // namespace
