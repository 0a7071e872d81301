// Tests of the clef chooser: the clefs of each staff type, the selection on
// opening, a click that chooses and closes, the two layouts kept for the run.
#include "dialogs/ClefDialog.h"

#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ClefDialogTest : public NotationDialogFixture
{
};

TEST_F(ClefDialogTest, TheCompactLayoutShowsFourClefsAndSelectsTheGivenOne)
{
    DlgClef::_layout = 0;
    DlgClef d(2, 0);
    int selected = -1;
    bool fourth = false, fifth = true, expander = false;
    WhileOpen([&] {
        selected = d.GetGroupSelection("clef");
        fourth = IsWindowVisible(d.GetItem("clef3"));
        fifth = IsWindowVisible(d.GetItem("clef4"));
        expander = IsWindowVisible(d.GetItem("lay1"));
        Click(d, "clef2");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(fourth);
    EXPECT_FALSE(fifth);
    EXPECT_TRUE(expander);
    EXPECT_EQ(d._clef, 3);
}

TEST_F(ClefDialogTest, AHiddenTenorClefIsSelectedAndExpandingShowsIt)
{
    DlgClef::_layout = 0;
    DlgClef d(4, 0);
    int selected = -1;
    bool before = true, after = false;
    WhileOpen([&] {
        selected = d.GetGroupSelection("clef");
        before = IsWindowVisible(d.GetItem("clef6"));
        Click(d, "lay1");
        after = IsWindowVisible(d.GetItem("clef6"));
        Click(d, "clef6");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, 6);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(d._clef, 4);
    EXPECT_EQ(DlgClef::_layout, 1);
    DlgClef::_layout = 0;
}

TEST_F(ClefDialogTest, DrumMapAndTablatureStavesOfferTheirOwnClefs)
{
    struct Row { int staffType; int given; const char* button; int chosen; int buttons; };
    for (const Row& r : {Row{2, 14, "clef1", 13, 2}, Row{3, 15, "clef0", 15, 1}, Row{1, 14, "clef1", 13, 2}}) {
        DlgClef d(r.given, r.staffType);
        bool hasExpander = true;
        WhileOpen([&] {
            hasExpander = d.GetItem("lay1") != nullptr && IsWindowVisible(d.GetItem("lay1"));
            Click(d, r.button);
        });
        EXPECT_EQ(d.DoModal(), 1) << r.staffType;
        EXPECT_EQ(d._clef, r.chosen) << r.staffType;
        EXPECT_FALSE(hasExpander) << r.staffType;
        EXPECT_EQ(static_cast<int>(DlgClef::ClefCodes(r.staffType).size()), r.buttons);
    }
}

TEST_F(ClefDialogTest, EscapeLeavesTheClef)
{
    DlgClef d(9, 0);
    WhileOpen([&] { QTest::keyClick(OpenDialog(), Qt::Key_Escape); });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d._clef, 9);
    EXPECT_EQ(DlgClef::PositionOfClef(12, 0), 0);
    EXPECT_EQ(DlgClef::PositionOfClef(13, 2), 1);
}

} // namespace
