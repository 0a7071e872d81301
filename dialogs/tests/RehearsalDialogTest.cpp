// Tests of the rehearsal-mark numbering dialog on a piece with three marks:
// what the start field is read as, the style buttons and the start field,
// and the one undo step that renumbers the marks.
#include "dialogs/RehearsalDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include <gtest/gtest.h>

namespace {

const char* const kSixBars = "Music\nVoice\n Time{4/4} 1c | 1d | 1e | 1f | 1g | 1a |\nEnd\nEnd\n";

class RehearsalDialogTest : public NotationDialogFixture
{
protected:
    Piece& ThePiece() { return *doc->GetPiece(0); }
    MasterBar* Bar(int i) { return ThePiece().GetBarList().GetBar(static_cast<unsigned>(i)); }
    void ThreeMarks()
    {
        for (int b : {1, 3, 5})
            Bar(b)->AddRehearsalMark();
    }
    std::string Numbers()
    {
        std::string text;
        for (int b : {1, 3, 5})
            text += (text.empty() ? "" : " ") + std::to_string(Bar(b)->_rehearsalMark);
        return text;
    }
};

} // namespace

TEST(RehearsalDialogStart, IsReadAsDigitsLetterOrRomanNumeral)
{
    struct Row
    {
        const char* text;
        int style;
        int start;
    };
    for (const Row& r : {Row{"", 0, 1}, Row{"c", 0, 3}, Row{"C", 0, 3}, Row{"0", 1, 1}, Row{"12", 1, 12},
                         Row{"IV", 2, 4}, Row{"IV", 0, 9}, Row{" 7", 1, 7}}) {
        EXPECT_EQ(DlgRehearsalMark::ReadStart(r.text, r.style), r.start) << r.text << " " << r.style;
    }
}

TEST_F(RehearsalDialogTest, ANewStartRenumbersTheMarksInOneStep)
{
    Read(kSixBars);
    ThreeMarks();
    const std::string before = Text();
    ASSERT_EQ(Numbers(), "1 2 3");
    DlgRehearsalMark d(&ThePiece());
    std::string shown;
    WhileOpen([&] {
        shown = FieldText(d, "rmark1");
        SetField(d, "rmark1", "c");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shown, "A");
    EXPECT_EQ(ThePiece()._rehearsalStyle.start, 3);
    EXPECT_EQ(Numbers(), "3 4 5");
    EXPECT_EQ(UndoNames(), "Change rehearsalmark-settings");
    Undo();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Numbers(), "1 2 3");
}

TEST_F(RehearsalDialogTest, BarNumbersDisableTheStartFieldAndOkWithoutChangeIsStillAStep)
{
    Read(kSixBars);
    ThreeMarks();
    DlgRehearsalMark d(&ThePiece());
    bool enabledBefore = false, enabledAfter = true, enabledBack = false;
    WhileOpen([&] {
        enabledBefore = IsWindowEnabled(d.GetItem("rmark1"));
        const int first = d.GetId("rmark");
        CheckRadioButton(d._window.Handle(), first, first + 3, first + 3);
        d.OnCommand(first + 3, 0);
        enabledAfter = IsWindowEnabled(d.GetItem("rmark1"));
        CheckRadioButton(d._window.Handle(), first, first + 3, first + 1);
        d.OnCommand(first + 1, 0);
        enabledBack = IsWindowEnabled(d.GetItem("rmark1"));
        CheckRadioButton(d._window.Handle(), first, first + 3, first);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(enabledBack);
    EXPECT_EQ(Numbers(), "1 2 3");
    EXPECT_EQ(UndoNames(), "Change rehearsalmark-settings");
}

TEST_F(RehearsalDialogTest, ALetterWithACountIsOfferedNoButtonAndOkKeepsIt)
{
    Read(kSixBars);
    ThreeMarks();
    ThePiece()._rehearsalStyle.style = 4;
    DlgRehearsalMark d(&ThePiece());
    int checked = 0;
    bool enabled = false;
    WhileOpen([&] {
        const int first = d.GetId("rmark");
        for (int i = 0; i < 4; ++i)
            checked += IsDlgButtonChecked(d._window.Handle(), first + i) == BST_CHECKED ? 1 : 0;
        enabled = IsWindowEnabled(d.GetItem("rmark1"));
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(checked, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(ThePiece()._rehearsalStyle.style, 4);
    EXPECT_EQ(ThePiece()._rehearsalStyle.start, 1);
    EXPECT_EQ(Numbers(), "1 2 3");
    EXPECT_EQ(UndoNames(), "Change rehearsalmark-settings");
}
