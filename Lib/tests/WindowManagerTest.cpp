// Tests of named controls: ids by name, factories, data exchange in both
// directions, groups and ranges.
#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "Lib/tests/QtTestApp.h"

#include "testing/RecordingUi.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A window whose controls a manager holds, as tool windows do.
class Panel : public WinController, public WindowManager
{
public:
    bool OnSize(int, int, int) override
    {
        RelayoutToClient();
        return true;
    }
};

class WindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        if (!WindowClassDef::IsRegistered("PanelTestClass"))
            WindowClassDef("PanelTestClass", nullptr).Register();
        WinMaker maker("PanelTestClass", nullptr);
        maker.ModifyStyle(0, WS_VISIBLE);
        maker.SetSize(400, 300);
        HWND h = maker.Create(&panel, "Panel");
        panel._window = ovWindow(h);
        panel._buttonKind = 0;   // no dialog frame
        panel.BeginLayout();
    }
    void TearDown() override { DestroyWindow(panel._window.Handle()); }

    void SetText(const std::string& name, const std::string& text)
    {
        SetWindowText(panel.GetItem(name), text);
    }

    Panel panel;
};

TEST_F(WindowManagerTest, IdsByNameWithoutRegardToCase)
{
    EXPECT_EQ(panel.GetId("IDOK"), 1);
    EXPECT_EQ(panel.GetId("idcancel"), 2);
    EXPECT_EQ(panel.GetId("IDHELP"), 9);
    EXPECT_EQ(panel.GetId("never"), 0);
    panel.BeginVBox(10, 10);
    EXPECT_EQ(panel.AddStatic("", "label", {})->GetId(), 12);
    EXPECT_EQ(panel.GetId("UNIQUE_DLG_ID12"), 12);
    ovEdit* a = panel.AddEdit("Width", "", {});
    ovEdit* b = panel.AddEdit("WIDTH", "", {});
    EXPECT_EQ(a->GetId(), 13);
    EXPECT_EQ(b->GetId(), 13);
    EXPECT_EQ(panel.AddCheckbox("next", "x", {})->GetId(), 14);
    EXPECT_TRUE(panel.IdInRange(14, "width", 2));
    EXPECT_FALSE(panel.IdInRange(15, "width", 2));
    EXPECT_FALSE(panel.IdInRange(14, "unknown", 20));
    panel.ResetIds();
    EXPECT_EQ(panel.GetOrMakeId("again"), 12);
}

TEST_F(WindowManagerTest, AnUnknownControlIsReportedAndStopsTheOperation)
{
    RecordingUi ui;
    ScopedUi scoped(&ui);
    EXPECT_THROW(panel.GetControl("Missing"), std::runtime_error);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Fehler: Control 'Missing' nicht gefunden!"), std::string::npos);
}

TEST_F(WindowManagerTest, FactorySizeRules)
{
    panel.BeginVBox(10, 10);
    panel.AddEdit("e0", "", {0, 0, 0, 0});
    panel.AddEdit("e15", "", {0, 0, 15, 0});
    panel.AddEdit("e40", "", {0, 0, 40, 0});
    panel.AddTabControl("tabs", "", {0, 0, 0, 0});
    panel.EndBox();
    panel.DoLayout(0, 0);
    auto& kids = static_cast<ContainerBox*>(panel.Root())->Children();
    EXPECT_EQ(kids[0]->GetHeight(), 21);
    EXPECT_EQ(kids[1]->GetHeight(), 21);
    EXPECT_EQ(kids[2]->GetHeight(), 40);
    EXPECT_EQ(kids[3]->EffFillX(), 1);
    EXPECT_EQ(kids[3]->EffFillY(), 1);
}

TEST_F(WindowManagerTest, NumbersBothWays)
{
    panel.BeginVBox(10, 10);
    panel.AddEdit("n", "", {});
    panel.EndBox();
    struct Row
    {
        const char* text;
        int hundredths;
    } rows[] = {{"12,5", 1250}, {"-3,2", -320}, {"abc", 0}, {"", 0}, {" 2,75", 275}, {"0,29", 29}};
    for (auto r : rows)
    {
        SetText("n", r.text);
        int value = 77;
        panel.ExchangeHundredths("n", value, 2);
        EXPECT_EQ(value, r.hundredths) << r.text;
    }
    struct Shown
    {
        int value;
        const char* text;
    } shown[] = {{150, "1.5"}, {12345, "123.45"}, {-320, "-3.2"}, {0, "0"}};
    for (auto s : shown)
    {
        int v = s.value;
        panel.ExchangeHundredths("n", v, 1);
        EXPECT_EQ(GetWindowText(panel.GetItem("n")), s.text);
    }
    struct IntRow
    {
        const char* text;
        int value;
    } ints[] = {{" 42x", 42}, {"", 0}, {"-7", -7}, {"x1", 0}};
    for (auto r : ints)
    {
        SetText("n", r.text);
        int value = 99;
        panel.ExchangeInt("n", value, 2);
        EXPECT_EQ(value, r.value) << r.text;
    }
    SetText("n", "300");
    std::uint8_t small = 0;
    panel.ExchangeUByte("n", small, 2);
    EXPECT_EQ(small, 44);   // cut to 8 bits
    std::int8_t signedByte = -5;
    panel.ExchangeByte("n", signedByte, 1);
    EXPECT_EQ(GetWindowText(panel.GetItem("n")), "-5");
    // A mode other than 1 or 2 does nothing.
    int untouched = 5;
    panel._exchangeMode = 0;
    panel.ExchangeInt("n", untouched);
    EXPECT_EQ(untouched, 5);
    // An unknown name finds no window: storing reads an empty text.
    int none = 5;
    panel.ExchangeInt("nothing", none, 2);
    EXPECT_EQ(none, 0);
}

TEST_F(WindowManagerTest, ChecksAndRadios)
{
    panel.BeginVBox(10, 10);
    panel.AddCheckbox("box", "Box", {});
    panel.AddRadioGroup("pick", "One|Two|Three", {});
    panel.EndBox();
    int flag = 7;
    panel.ExchangeCheck("box", flag, 1);
    EXPECT_EQ(IsDlgButtonChecked(panel._window.Handle(), panel.GetId("box")), BST_CHECKED);
    flag = 0;
    panel.ExchangeCheck("box", flag, 2);
    EXPECT_EQ(flag, 1);
    std::uint8_t inverted = 1;
    panel.ExchangeCheckByte("box", inverted, true, 1);
    EXPECT_EQ(IsDlgButtonChecked(panel._window.Handle(), panel.GetId("box")), BST_UNCHECKED);
    panel.ExchangeCheckByte("box", inverted, true, 2);
    EXPECT_EQ(inverted, 1);

    int index = 2;
    panel._exchangeMode = 2;   // nothing checked: the index stays
    panel.ExchangeRadio("pick", index, 3);
    EXPECT_EQ(index, 2);
    panel._exchangeMode = 1;
    index = 1;
    panel.ExchangeRadio("pick", index, 3);
    panel._exchangeMode = 2;
    index = -1;
    panel.ExchangeRadio("pick", index, 3);
    EXPECT_EQ(index, 1);
    std::uint8_t pair = 40;
    panel._exchangeMode = 1;
    panel.ExchangeRadioPair("pick", pair, 30, 40);
    EXPECT_EQ(IsDlgButtonChecked(panel._window.Handle(), panel.GetId("pick") + 1), BST_CHECKED);
    panel._exchangeMode = 2;
    pair = 0;
    panel.ExchangeRadioPair("pick", pair, 30, 40);
    EXPECT_EQ(pair, 40);
}

TEST_F(WindowManagerTest, GroupsAnswerRadioGroupsFirst)
{
    panel.BeginHBox(10, 10);
    panel.AddGroupRadios("mode", "A|B", {});
    panel.AddGroupTextButton("x", "X", {}, "mode");
    panel.AddGroupTextButton("y", "Y", {}, "mode");
    panel.AddGroupTextButton("z", "Z", {}, "buttons");
    panel.EndBox();
    EXPECT_EQ(panel.GetGroupSelection("mode"), -1);
    panel.SetGroupSelection("mode", 1);
    EXPECT_EQ(panel.GetGroupSelection("mode"), 1);
    EXPECT_EQ(panel.ButtonGroups().GetSelection("mode"), -1);   // the button group was not asked
    panel.SetGroupSelection("buttons", 0);
    EXPECT_EQ(panel.GetGroupSelection("buttons"), 0);
    EXPECT_EQ(panel.GetGroupSelection("none"), -1);
    EXPECT_THROW(panel.ButtonGroups().GetSelection("none"), std::runtime_error);
    int firstRadio = panel.GetId("UNIQUE_DLG_ID12");
    EXPECT_TRUE(panel.IsGroupRadio(firstRadio, "mode"));
    EXPECT_FALSE(panel.IsGroupRadio(panel.GetId("x"), "mode"));
    panel.EnableGroup("mode", false);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel._window.Handle(), firstRadio)));
}

TEST_F(WindowManagerTest, RangesShowHideEnableDisable)
{
    panel.BeginVBox(10, 10);
    panel.AddStatic("before", "b", {});
    int range = panel.BeginControlRange();
    panel.AddEdit("r1", "", {});
    panel.AddEdit("r2", "", {});
    panel.EndControlRange();
    panel.AddStatic("after", "a", {});
    panel.EndBox();
    panel.HideRange(range);
    EXPECT_FALSE(IsWindowVisible(panel.GetItem("r1")));
    EXPECT_FALSE(IsWindowVisible(panel.GetItem("r2")));
    EXPECT_TRUE(IsWindowVisible(panel.GetItem("after")));
    panel.ShowRange(range);
    panel.DisableRange(range);
    EXPECT_TRUE(IsWindowVisible(panel.GetItem("r2")));
    EXPECT_FALSE(IsWindowEnabled(panel.GetItem("r2")));
    EXPECT_TRUE(IsWindowEnabled(panel.GetItem("before")));
    panel.EnableRange(range);
    EXPECT_TRUE(IsWindowEnabled(panel.GetItem("r1")));
}

TEST_F(WindowManagerTest, ARangeReachesOnlyItsOwnControlsAndAnEmptyRangeNone)
{
    panel.BeginVBox(10, 10);
    const int empty = panel.BeginControlRange();
    panel.EndControlRange();
    panel.AddStatic("before", "b", {});
    const int range = panel.BeginControlRange();
    panel.AddEdit("r1", "", {});
    panel.AddEdit("r2", "", {});
    panel.AddEdit("r3", "", {});
    panel.EndControlRange();
    panel.AddStatic("after", "a", {});
    panel.EndBox();
    panel.HideRange(empty);
    panel.DisableRange(empty);
    for (const char* name : {"before", "r1", "r2", "r3", "after"}) {
        EXPECT_TRUE(IsWindowVisible(panel.GetItem(name))) << name;
        EXPECT_TRUE(IsWindowEnabled(panel.GetItem(name))) << name;
    }
    panel.HideRange(range);
    panel.DisableRange(range);
    for (const char* name : {"r1", "r2", "r3"}) {
        EXPECT_FALSE(IsWindowVisible(panel.GetItem(name))) << name;
        EXPECT_FALSE(IsWindowEnabled(panel.GetItem(name))) << name;
    }
    for (const char* name : {"before", "after"}) {
        EXPECT_TRUE(IsWindowVisible(panel.GetItem(name))) << name;
        EXPECT_TRUE(IsWindowEnabled(panel.GetItem(name))) << name;
    }
    panel.HideRange(-1);
    panel.HideRange(99);
    EXPECT_TRUE(IsWindowVisible(panel.GetItem("after")));
}

TEST_F(WindowManagerTest, RelayoutMovesTheControlsWhenTheWindowIsSized)
{
    panel.BeginHBox(10, 10);
    panel.AddEdit("left", "", {50, 1, 0, 0});
    panel.AddEdit("right", "", {30, 3, 0, 0});
    panel.EndBox();
    panel.Layout();
    panel.Relayout(120, 30);
    RECT left = GetWindowRect(panel.GetItem("left"));
    RECT right = GetWindowRect(panel.GetItem("right"));
    EXPECT_EQ(left.right - left.left, 60);
    EXPECT_EQ(right.right - right.left, 60);
    EXPECT_EQ(right.left - left.left, 60);
    // Sizing the window itself relays out through OnSize.
    WidgetOf(panel._window.Handle())->resize(200, 40);
    left = GetWindowRect(panel.GetItem("left"));
    EXPECT_EQ(left.right - left.left, 80);   // factor 30: 50 + 30
    // Typing into a real edit, then storing it.
    QWidget* edit = WidgetOf(panel.GetItem("left"));
    edit->setFocus();
    QTest::keyClicks(edit, "12,5");
    int value = 0;
    panel.ExchangeHundredths("left", value, 2);
    EXPECT_EQ(value, 1250);
}

}  // namespace

namespace {

TEST_F(WindowManagerTest, ListSelectionsAllNoneInverted)
{
    panel.BeginVBox(10, 10);
    ovListBox* list = panel.AddListBox("list", "", {}, 0x800);   // several items at once
    panel.EndBox();
    for (const char* item : {"one", "two", "three"})
        list->AddString(item);
    EXPECT_EQ(list->GetItemText(1), "two");
    EXPECT_EQ(list->GetItemText(7), "");
    list->SelectAll();
    EXPECT_TRUE(list->IsSelected(0) && list->IsSelected(2));
    list->DeselectAll();
    EXPECT_FALSE(list->IsSelected(1));
    list->InvertSelection();
    EXPECT_TRUE(list->IsSelected(0) && list->IsSelected(1) && list->IsSelected(2));
    list->InvertSelection();
    EXPECT_FALSE(list->IsSelected(0) || list->IsSelected(1) || list->IsSelected(2));
}

}  // namespace

namespace {

TEST_F(WindowManagerTest, PictureButtonsAndStatics)
{
    ::setenv("TAVRIN_DATA_DIR", TAVRIN_SOURCE_DIR "/data", 1);
    ovBitmap up;
    ASSERT_TRUE(up.Load("SpinUp.bmp"));   // the program's own drawing of that name
    EXPECT_GT(up.Width(), 0);
    ovBitmap missing;
    EXPECT_FALSE(missing.Load("NoSuchPicture.bmp"));
    EXPECT_TRUE(missing.IsNull());
    panel.BeginHBox(10, 10);
    ovODButton* toggle = panel.AddToggleBitmapButton("t", up, {20, 0, 20, 0});
    ovODButton* member = panel.AddGroupBitmapButton("g", up, {20, 0, 20, 0}, "pictures");
    panel.AddBitmapStatic("s", up);
    panel.SetSpinBitmaps(up, up);
    panel.AddSpinButtons("more", "less", {16, 0, 10, 0});
    panel.EndBox();
    panel.DoLayout(0, 0);
    auto& kids = static_cast<ContainerBox*>(panel.Root())->Children();
    EXPECT_EQ(kids[2]->GetWidth(), up.Width());   // the static takes the picture's size
    EXPECT_EQ(toggle->Controller()->_mode, 1);
    EXPECT_EQ(member->Controller()->_mode, 2);
    EXPECT_EQ(panel.ButtonGroups().Find("pictures")->Members().size(), 1u);
    EXPECT_NE(panel.GetId("more"), 0);
    EXPECT_NE(panel.GetId("less"), 0);
    ::unsetenv("TAVRIN_DATA_DIR");
}

}  // namespace
