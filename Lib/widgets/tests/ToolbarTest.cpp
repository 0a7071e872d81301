// ToolbarTest.cpp: toolbar buttons from command names, images from the strip,
// state refresh that sends only changes; the pen selector's scope.
#include "Lib/WinController.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "Lib/widgets/CharacterBox.h"
#include "Lib/widgets/PenSelector.h"
#include "Lib/widgets/Toolbar.h"
#include "Lib/widgets/ToolbarPictures.h"
#include "Lib/widgets/tests/CommandTablesFixture.h"

#include "commands/tables/CommandManager.h"
#include "commands/tables/CommandManagerList.h"
#include "layout/xdc/RecordingDC.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct Owner
{
    int state = 1;
    int runs = 0;
};

// Entry 0 of a table never stands on the toolbar (code 0 is no command).
const CommandItem<Owner> kRows[] = {
    {[](Owner&) {}, nullptr, "NotYetImplemented", 0, -1},
    {[](Owner& o) { ++o.runs; }, [](Owner& o) { return o.state; }, "Play", 0, 7},
    {[](Owner& o) { ++o.runs; }, nullptr, "NoPicture", 0, -1},
    {nullptr, nullptr, "", 0, 0},
};

} // namespace

TEST(Toolbar, ButtonsImagesAndStatesThatChange)
{
    EnsureWidgetApp();
    Owner owner;
    CommandManager<Owner> table(&owner, kRows, nullptr);
    CommandManagerList list;
    list.Add(&table);
    Toolbar toolbar(&list);
    toolbar.AddButton("Play", Toolbar::kStyleCheck);
    toolbar.AddSeparator();
    toolbar.AddButton("NoPicture", Toolbar::kStyleButton);
    toolbar.AddButton("Unknown", Toolbar::kStyleButton);
    ASSERT_EQ(toolbar.Buttons().size(), 3u);
    EXPECT_EQ(toolbar.StateCache(), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(toolbar.Buttons()[0].image, 7);
    EXPECT_EQ(toolbar.Buttons()[0].command, 0 * 4096 + 1);
    EXPECT_EQ(toolbar.Buttons()[2].image, 0);   // -1 shows image 0
    EXPECT_EQ(toolbar.Buttons()[2].command, 2);

    QImage strip(37 * 15, 15, QImage::Format_RGB32);
    for (int i = 0; i < 37; ++i)
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y)
                strip.setPixel(i * 15 + x, y, qRgb(i * 6, 0, 0));
    QWidget window;
    QToolBar* bar = toolbar.Create(&window, strip);
    window.show();
    std::vector<int> clicked;
    toolbar.onCommand = [&](int id) { clicked.push_back(id); };
    const QImage seven = toolbar.ButtonOf(1)->icon().pixmap(15, 15).toImage();
    EXPECT_EQ(qRed(seven.pixel(7, 7)), 42);

    toolbar.Refresh();
    EXPECT_EQ(toolbar.TakeSentStates(), (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}}));
    toolbar.Refresh();
    EXPECT_TRUE(toolbar.TakeSentStates().empty());
    owner.state = 2;
    toolbar.Refresh();
    EXPECT_EQ(toolbar.TakeSentStates(), (std::vector<std::pair<int, int>>{{1, 5}}));
    EXPECT_TRUE(toolbar.ButtonOf(1)->isChecked());
    toolbar.Refresh();
    EXPECT_TRUE(toolbar.TakeSentStates().empty());
    owner.state = 0;
    toolbar.Refresh();
    EXPECT_FALSE(toolbar.ButtonOf(1)->isEnabled());

    QTest::mouseClick(toolbar.ButtonOf(2), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    EXPECT_EQ(bar->actions().size(), 3);
}

TEST(PenSelector, NestedSelectorsLeaveTheEarlierPen)
{
    RecordingDC dc;
    const Pen* before = dc.CurrentPen();
    {
        PenSelector red(dc, RGB(255, 0, 0), 2);
        EXPECT_EQ(dc.CurrentPen(), &red.GetPen());
        EXPECT_EQ(dc.CurrentPen()->Width(), 2);
        {
            PenSelector blue(dc, RGB(0, 0, 255), 1);
            EXPECT_EQ(dc.CurrentPen()->Color(), RGB(0, 0, 255));
        }
    }
    EXPECT_EQ(dc.CurrentPen(), before);
}

TEST(Toolbar, TheProgramsStripHoldsThirtySevenPictures)
{
    EnsureWidgetApp();
    const QImage strip = MakeToolbarStrip();
    EXPECT_EQ(strip.size(), QSize(555, 15));
    for (int picture = 0; picture < 37; ++picture) {
        int inked = 0;
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y)
                inked += qAlpha(strip.pixel(picture * 15 + x, y)) > 128;
        EXPECT_GT(inked, 8) << "picture " << picture;
    }
}

TEST(CharacterBox, BoxesOfLettersAboveAndBelowTheBaseLine)
{
    EnsureWidgetApp();
    RecordingDC dc;
    CharacterBox box;
    LogFont description;
    description.height = -100;
    description.faceName = "Liberation Sans";
    const Font font(description);
    dc.SelectFont(&font);
    ASSERT_TRUE(GetCharacterBox(dc, box, 'H', 0));
    EXPECT_LT(box.top, -60);                          // a capital stands well above the base line
    EXPECT_NEAR(box.bottom, 0, 1);
    EXPECT_GT(box.right - box.left, 50);
    EXPECT_GT(box.advance, box.right - box.left);
    ASSERT_TRUE(GetCharacterBox(dc, box, 'g', 1));
    EXPECT_GT(box.bottom, 10);                        // the descender
    EXPECT_FALSE(GetCharacterBox(dc, box, ' ', 0));   // a blank has no black box
    dc.RestoreFont();
}

namespace {

// The toolbar's owner: records commands and drop-down notifications.
class ToolbarOwner : public WinController
{
public:
    bool OnControl(ovWindow, int id, int notifyCode) override
    {
        log.push_back("command " + std::to_string(id) + " " + std::to_string(notifyCode));
        return true;
    }
    bool OnNotify(int, NMHDR* header) override
    {
        if (header->code == TBN_DROPDOWN)
            log.push_back("dropdown " + std::to_string(reinterpret_cast<NMTOOLBAR*>(header)->iItem));
        return true;
    }
    std::vector<std::string> log;
};

} // namespace

TEST(Toolbar, TheOwnerWindowGetsClicksAndDropDowns)
{
    EnsureWidgetApp();
    Owner owner;
    CommandManager<Owner> table(&owner, kRows, nullptr);
    CommandManagerList list;
    list.Add(&table);
    Toolbar toolbar(&list);
    toolbar.AddButton("Play", Toolbar::kStyleButton);
    toolbar.AddButton("NoPicture", Toolbar::kStyleDropDown);
    if (!WindowClassDef::IsRegistered("ToolbarOwnerTest"))
        WindowClassDef("ToolbarOwnerTest", nullptr).Register();
    ToolbarOwner window;
    WinMaker maker("ToolbarOwnerTest", nullptr);
    maker.SetSize(300, 100);
    maker.ModifyStyle(0, WS_VISIBLE);
    const HWND h = maker.Create(&window, "Owner");
    toolbar.Create(WidgetOf(h), MakeToolbarStrip());
    toolbar.SetOwner(h);
    toolbar.Handle()->show();
    QTest::mouseClick(toolbar.ButtonOf(1), Qt::LeftButton);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    ASSERT_EQ(window.log.size(), 1u);
    EXPECT_EQ(window.log[0], "command 1 0");
    ASSERT_NE(toolbar.ButtonOf(2)->menu(), nullptr);
    emit toolbar.ButtonOf(2)->menu()->aboutToShow();
    ASSERT_EQ(window.log.size(), 2u);
    EXPECT_EQ(window.log[1], "dropdown 2");
    DestroyWindow(h);
}
