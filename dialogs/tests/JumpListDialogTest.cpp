// Tests of the jump commands dialog: the rows as a user sets them, the list
// stored as one undo step, the rows disabled after a stop, an unknown bar
// said instead of stored, and the one-line form.
#include "dialogs/JumpListDialog.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class JumpListDialogTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        TheUndoManager().ClearUndo();
        doc = std::make_unique<Doc>();
        auto made = std::make_unique<Piece>(doc.get());
        made->_barList.AppendBars(8, Meter(1, 4, 4), Key(0));
        piece = doc->AddPiece(std::move(made));
        piece->_barList.RecomputeStartTimes();
        piece->_barList.NumberBars();
    }
    void TearDown() override
    {
        TheUndoManager().ClearUndo();
        piece = nullptr;
        doc.reset();
        ProgramDialogFixture::TearDown();
    }
    static void Choose(DlgJumpList& d, int row, int choice)
    {
        auto* list = dynamic_cast<ovComboBox1*>(d.GetControl("pass" + std::to_string(row)));
        list->SetCurSel(choice);
        d.OnCommand(d.GetId("pass" + std::to_string(row)), CBN_SELCHANGE);
    }
    MasterBar* Bar(int i) { return piece->_barList.GetBar(static_cast<unsigned>(i)); }

    std::unique_ptr<Doc> doc;
    Piece* piece = nullptr;
};

TEST_F(JumpListDialogTest, AJumpToBarFiveIsStoredAsOneUndoStep)
{
    DlgJumpList d(*piece, 3);
    WhileOpen([&] {
        Choose(d, 0, DlgJumpList::kJumpTo);
        SetWindowText(d.GetItem("bar0"), "5");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_TRUE(Bar(3)->HasJumps());
    EXPECT_EQ(Bar(3)->GetJumpList()->codes, (std::vector<uint16_t>{4, kJumpContinue}));
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Change jump-commands");
    TheUndoManager().Undo();
    EXPECT_FALSE(Bar(3)->HasJumpList());
}

TEST_F(JumpListDialogTest, AllRowsPlayingOnRemoveTheJumpsAndAStopDisablesTheRowsAfterIt)
{
    Bar(2)->SetJumpListFixed({0, kJumpContinue});
    DlgJumpList d(*piece, 2);
    bool row2 = false, row3 = true, row6 = true, target = false;
    std::string shown;
    WhileOpen([&] {
        shown = GetWindowText(d.GetItem("bar0"));
        Choose(d, 1, DlgJumpList::kStop);
        row2 = WidgetOf(d.GetItem("pass1"))->isEnabled();
        row3 = WidgetOf(d.GetItem("pass2"))->isEnabled();
        row6 = WidgetOf(d.GetItem("lbl5"))->isEnabled();
        target = WidgetOf(d.GetItem("bar0"))->isEnabled();
        Choose(d, 1, DlgJumpList::kPlayOn);
        Choose(d, 0, DlgJumpList::kPlayOn);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shown, "1");
    EXPECT_TRUE(row2);
    EXPECT_FALSE(row3);
    EXPECT_FALSE(row6);
    EXPECT_TRUE(target);
    EXPECT_FALSE(Bar(2)->HasJumpList());
}

TEST_F(JumpListDialogTest, AnUnknownBarIsSaidAndNothingIsStored)
{
    DlgJumpList d(*piece, 3);
    bool open = false;
    WhileOpen([&] {
        Choose(d, 0, DlgJumpList::kJumpTo);
        SetWindowText(d.GetItem("bar0"), "99");
        ClickButton("OK");
        open = DialogWidget(d) && DialogWidget(d)->isVisible();
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(open);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("There is no bar \"99\" in this piece."), std::string::npos) << recording.boxes[0];
    EXPECT_FALSE(Bar(3)->HasJumpList());
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
}

TEST_F(JumpListDialogTest, ShiftGivesTheOneLineFormWhichTakesBarsAndEnd)
{
    recording.shift = true;
    DlgJumpList d(*piece, 4);
    WhileOpen([&] {
        SetWindowText(d.GetItem("jmp"), "7, END");
        ClickButton("OK");
    });
    EXPECT_TRUE(d.IsTextForm());
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_TRUE(Bar(4)->HasJumps());
    EXPECT_EQ(Bar(4)->GetJumpList()->codes, (std::vector<uint16_t>{6, kJumpStop}));
    EXPECT_EQ(DlgJumpList::CodesText(*piece, Bar(4)->GetJumpList()->codes), "7, END");
}

} // namespace
