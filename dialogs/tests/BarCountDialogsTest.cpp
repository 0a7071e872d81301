// Tests of the empty-bar dialogs: the size line, the remembered "where"
// choice and the position it stores, the spin buttons that never go below
// one, and the staff choice.
#include "dialogs/BarCountDialogs.h"

#include "Lib/WinHandles.h"
#include "Lib/WinControls.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void ClickBarRadio(ovDialog& dialog, const char* first, int index)
{
    QWidget* button = WidgetOf(GetDlgItem(dialog.GetWindow().Handle(), dialog.GetId(first) + index));
    ASSERT_NE(button, nullptr) << first << index;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

class BarCountDialogsTest : public NotationDialogFixture
{
};

TEST_F(BarCountDialogsTest, TheSizeLineCountsTheBars)
{
    struct Case { int first; int last; const char* shown; };
    for (const Case& c : {Case{0, 11, "The piece has currently 12 bars"}, Case{1, 1, "The piece has currently  one bar"}}) {
        int count = 1, position = 1;
        DlgInsertBars d(&count, &position, c.first, c.last);
        QString texts;
        WhileOpen([&] {
            texts = StaticTexts(OpenDialog());
            ClickButton("Cancel");
        });
        d.DoModal();
        EXPECT_TRUE(texts.contains(c.shown)) << texts.toStdString();
    }
}

TEST_F(BarCountDialogsTest, AfterTheLastBarStoresMinusOneAndIsOfferedNextTime)
{
    DlgInsertBars::_where = 0;
    int count = 1, position = 4;
    {
        DlgInsertBars d(&count, &position, 0, 9);
        bool enabledBefore = true, enabledAfter = true;
        WhileOpen([&] {
            enabledBefore = IsWindowEnabled(d.GetItem("ib"));
            ClickBarRadio(d, "wo", 2);
            enabledAfter = IsWindowEnabled(d.GetItem("ib"));
            ClickBarRadio(d, "wo", 1);
            SetField(d, "num", "3");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_FALSE(enabledBefore);
        EXPECT_TRUE(enabledAfter);
        EXPECT_EQ(position, -1);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(DlgInsertBars::_where, 1);
    }
    DlgInsertBars d(&count, &position, 0, 9);
    bool afterLast = false;
    WhileOpen([&] {
        afterLast = IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId("wo") + 1) == BST_CHECKED;
        ClickBarRadio(d, "wo", 2);
        SetField(d, "ib", "7");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(afterLast);
    EXPECT_EQ(position, 7);
    DlgInsertBars::_where = 0;
    int first = 5;
    DlgInsertBars before(&count, &first, 1, 9);
    WhileOpen([&] { ClickButton("OK"); });
    before.DoModal();
    EXPECT_EQ(first, 1);
    DlgInsertBars::_where = 1;
}

TEST_F(BarCountDialogsTest, TheSpinButtonsNeverGoBelowOne)
{
    DlgAppendBars d;
    std::vector<std::string> shown;
    WhileOpen([&] {
        Click(d, "b-");
        shown.push_back(FieldText(d, "num"));
        Click(d, "b+");
        Click(d, "b+");
        shown.push_back(FieldText(d, "num"));
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(d._count, 3);
}

TEST_F(BarCountDialogsTest, TheStaffChoiceIsOfferedOnlyWithAStaff)
{
    {
        DlgInsertBars1 d(-1);
        bool offered = true;
        WhileOpen([&] {
            offered = d.GetItem("staff") != nullptr;
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_FALSE(offered);
    }
    DlgInsertBars1 d(2);
    QString texts;
    WhileOpen([&] {
        ClickBarRadio(d, "staff", 0);
        SetField(d, "num", "4");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(d._staffChoice, 0);
    EXPECT_EQ(d._count, 4);
}

} // namespace
