// Tests of the owner-drawn buttons through real widgets: toggle and group
// states by clicks, a press released outside, the palette's arrow area, the
// drawing of a disabled button, and colour blending.
#include "Lib/ODButton.h"
#include "Lib/WinMaker.h"
#include "Lib/WindowManager.h"
#include "Lib/tests/TestPanel.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CountingPopup : public ButtonPopup
{
public:
    int runs = 0;
    void RunBelow(HWND, int, int) override { ++runs; }
};

class ODButtonTest : public TestPanelFixture
{
protected:
    ODButtonTest() : TestPanelFixture(400, 100) {}

    void Click(ovODButton* b, QPoint at = QPoint(10, 10))
    {
        QTest::mouseClick(WidgetOf(b->Handle()), Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(ODButtonTest, ToggleAndGroupStatesByClicks)
{
    ovODButton* toggle = panel.AddToggleTextButton("toggle", "Bold", {60, 0, 30, 0});
    ovODButton* a = panel.AddGroupTextButton("a", "A", {60, 0, 30, 0}, "exclusive");
    ovODButton* b = panel.AddGroupTextButton("b", "B", {60, 0, 30, 0}, "exclusive");
    ovODButton* c = panel.AddOptionalGroupTextButton("c", "C", {60, 0, 30, 0}, "optional");
    Finish();
    Click(toggle);
    EXPECT_TRUE(toggle->IsSelected());
    Click(toggle);
    EXPECT_FALSE(toggle->IsSelected());

    Click(a);
    Click(a);   // stays selected
    EXPECT_TRUE(a->IsSelected());
    Click(b);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(panel.GetGroupSelection("exclusive"), 1);

    Click(c);
    EXPECT_TRUE(c->IsSelected());
    Click(c);   // an optional member can be deselected
    EXPECT_FALSE(c->IsSelected());
    // Every click also reached the parent as BN_CLICKED.
    EXPECT_EQ(std::count(panel.heard.begin(), panel.heard.end(), "click " + std::to_string(a->GetId()) + " 0"), 2);
}

TEST_F(ODButtonTest, APressReleasedOutsideChangesNothing)
{
    ovODButton* toggle = panel.AddToggleTextButton("toggle", "Bold", {60, 0, 30, 0});
    Finish();
    QWidget* w = WidgetOf(toggle->Handle());
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(w, QPoint(200, 10));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_FALSE(toggle->IsSelected());
}

TEST_F(ODButtonTest, TheArrowAreaOpensTheAttachedPalette)
{
    ovODButton* button = panel.AddODButton("notes", "Notes", {60, 0, 30, 0});
    Finish();
    ODButtonController* c = button->Controller();
    struct Row
    {
        int style, x, y;
        bool in;
    } rows[] = {{0, 59, 29, true}, {0, 45, 29, true}, {0, 42, 29, true}, {0, 41, 29, false},
                {0, 30, 15, false}, {1, 46, 5, true}, {1, 45, 5, false}, {2, 0, 0, true}};
    for (auto r : rows)
    {
        c->SetArrowStyle(r.style);
        EXPECT_EQ(c->IsInArrowArea(r.x, r.y), r.in) << r.style << " " << r.x << "," << r.y;
    }
    CountingPopup popup;
    c->SetPopup(&popup);
    c->SetArrowStyle(0);
    panel.heard.clear();
    Click(button, QPoint(57, 27));
    EXPECT_EQ(popup.runs, 1);
    ASSERT_EQ(panel.heard.size(), 1u);
    EXPECT_EQ(panel.heard[0], "user 106 " + std::to_string(button->GetId()));
    Click(button, QPoint(10, 10));
    EXPECT_EQ(popup.runs, 1);
    EXPECT_EQ(panel.heard.back(), "click " + std::to_string(button->GetId()) + " 0");
}

TEST_F(ODButtonTest, ADisabledButtonShowsItsTextInGrey)
{
    ovODButton* button = panel.AddODButton("b", "MMMM", {80, 0, 30, 0});
    Finish();
    auto pixelsOf = [&](QColor colour) {
        QImage image = WidgetOf(button->Handle())->grab().toImage();
        int n = 0;
        // inside the frame, where only the text is drawn on the gradient
        for (int y = 6; y < image.height() - 6; ++y)
            for (int x = 6; x < image.width() - 6; ++x)
                if (image.pixelColor(x, y) == colour)
                    ++n;
        return n;
    };
    const QColor black(0, 0, 0), grey(120, 120, 120);
    EXPECT_GT(pixelsOf(black), 0);
    EnableWindow(button->Handle(), false);
    EXPECT_EQ(pixelsOf(black), 0);
    EXPECT_GT(pixelsOf(grey), 0);
}

TEST(BlendColorTest, EndsAreTheColoursThemselves)
{
    COLORREF a = 0x102030, b = 0xF0E0D0;
    EXPECT_EQ(BlendColor(a, b, 64, 0), a);
    EXPECT_EQ(BlendColor(a, b, 64, 63), b);
    EXPECT_EQ(BlendColor(0x000000, 0x0000FE, 3, 1), 0x00007Fu);
}

}  // namespace
