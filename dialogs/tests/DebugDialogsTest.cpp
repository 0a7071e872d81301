// Tests of the crash dialog, the debug switches and the tester options:
// controls set through their names and real clicks, OK and Cancel judged by
// the switches and settings they leave.
#include "dialogs/CrashDialog.h"
#include "dialogs/DebugDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

class DebugDialogsTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        DebugSwitches::Reset();
    }
    void TearDown() override
    {
        DebugSwitches::Reset();
        DlgTestOptions::SetLastPage(0);
        ProgramDialogFixture::TearDown();
    }

    // Clicks the tab `index` of the tab control `name`.
    static void ClickTab(ovDialog& d, const std::string& name, int index)
    {
        auto* bar = qobject_cast<QTabBar*>(Item(d, name));
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    // Clicks the entry `index` of the list box `name`.
    static void ClickEntry(ovDialog& d, const std::string& name, int index)
    {
        auto* list = qobject_cast<QListWidget*>(Item(d, name));
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(index)).center());
    }
};

// ---------------------------------------------------------------- DlgCrash

TEST_F(DebugDialogsTest, TheCrashDialogTellsWhereAndWhyAndGivesTheChoice)
{
    struct Row
    {
        const char* button;   // nullptr: Escape
        int choice;
    } rows[] = {{"Ignore and try to proceed", 0}, {"Save document (try it) and exit", 1},
                {"Exit without saving", 2}, {nullptr, -1}};
    for (const Row& r : rows) {
        DlgCrash d("OnLButtonDown", "exception:bad index", "TNoteTool");
        QString texts;
        WhileOpen([&] {
            texts = StaticTexts(DialogWidget(d));
            if (r.button)
                ClickButton(r.button);
            else
                QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
        });
        d.DoModal();
        EXPECT_EQ(d.Result(), r.choice) << (r.button ? r.button : "Escape");
        EXPECT_TRUE(texts.contains("Place:\nOnLButtonDown") || texts.contains("OnLButtonDown")) << texts.toStdString();
        for (const char* part : {"Place:", "Tool:", "Reason:", "TNoteTool", "exception:bad index"})
            EXPECT_TRUE(texts.contains(part)) << part;
    }
}

TEST_F(DebugDialogsTest, AQuietRunLogsTheCrashAndEnds)
{
    SetQuiet(true);
    EXPECT_EQ(RunCrashDialog("OnKeyDown", "unbekannt", "TNullTool"), DlgCrash::kExit);
    SetQuiet(false);
    EXPECT_EQ(OpenDialog(), nullptr);
}

// ---------------------------------------------------------------- DlgDebug

TEST_F(DebugDialogsTest, TheAllButtonsFlipTheirRangeAndLeaveTheOthers)
{
    DebugSwitches::_layout = 1;
    DebugSwitches::_overfill = 1;
    DebugSwitches::_capimport = 0;
    DlgDebug d;
    bool clearedAll = false, setAll = false, overfillKept = false, capKept = false, focusAfter = false;
    WhileOpen([&] {
        Click(d, "all1");
        clearedAll = true;
        for (const std::string& name : d.GraphicNames())
            clearedAll = clearedAll && !Checked(d, name);
        Click(d, "all1");
        setAll = true;
        for (const std::string& name : d.GraphicNames())
            setAll = setAll && Checked(d, name);
        focusAfter = Checked(d, "focusrect");
        ClickTab(d, "tc", 1);
        Click(d, "all2");   // "linebreak" is off: all on, from linebreak to MidiOutDevice
        overfillKept = Checked(d, "overfill");
        capKept = !Checked(d, "capimport");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(clearedAll);
    EXPECT_TRUE(setAll);
    EXPECT_TRUE(focusAfter);
    EXPECT_TRUE(overfillKept);
    EXPECT_TRUE(capKept);
    EXPECT_EQ(DebugSwitches::_tiepoints, 1);
    EXPECT_EQ(DebugSwitches::_linebreak, 1);
    EXPECT_EQ(DebugSwitches::_midiOutDevice, 1);
    EXPECT_EQ(DebugSwitches::_vkey, 0);
    EXPECT_EQ(DebugSwitches::_commands, 0);
    EXPECT_EQ(DebugSwitches::_overfill, 1);
}

TEST_F(DebugDialogsTest, TheDebugDialogStoresTheProfilerSettingsAndDumpRangeOnlyOnOk)
{
    for (bool ok : {false, true}) {
        AppSettings::_dontDrawSlurs = false;
        AppSettings::_drawAllBars = true;
        DebugSwitches::_barFrom = 3;
        DebugSwitches::_barTo = 0;
        DlgDebug d;
        WhileOpen([&] {
            ClickTab(d, "tc", 2);
            Click(d, "dontDrawSlurs");
            Click(d, "drawAllBars");
            ClickTab(d, "tc", 3);
            Click(d, "barSyncList");
            Type(d, "barFrom", "12");
            Type(d, "barTo", "20");
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(AppSettings::_dontDrawSlurs, ok);
        EXPECT_EQ(AppSettings::_drawAllBars, !ok);
        EXPECT_EQ(DebugSwitches::_barSyncList, ok ? 1 : 0);
        EXPECT_EQ(DebugSwitches::_barFrom, ok ? 12 : 3);
        EXPECT_EQ(DebugSwitches::_barTo, ok ? 20 : 0);
    }
}

// ---------------------------------------------------------------- DlgTestOptions

TEST_F(DebugDialogsTest, TesterOptionsStoreTheirSettingsOnOkAndNothingOnCancel)
{
    for (bool ok : {false, true}) {
        AppSettings::ResetToDefaults();
        std::string font = "Tavrin";
        bool keep = false;
        DlgTestOptions d(font, keep);
        WhileOpen([&] {
            ClickEntry(d, "page", 0);
            Click(d, "c3");          // saveAlways on
            Click(d, "c35");         // the document's flag
            ClickEntry(d, "page", 1);
            Click(d, "fBV");         // flipBookView off (default on)
            ClickEntry(d, "page", 3);
            Type(d, "vel", "77");
            ClickEntry(d, "page", 4);
            Click(d, "capdbgx");     // capellaDebugEx on
            ClickEntry(d, "page", 6);
            ClickRadio(d, "fnt", 1);
            ClickEntry(d, "page", 8);
            ClickRadio(d, "prio", 3);
            ClickEntry(d, "page", 9);
            Type(d, "smfres", "480");
            dynamic_cast<ovComboBox1*>(d.GetControl("win10fix"))->SetCurSel(2);
            ClickEntry(d, "page", 10);
            Type(d, "exe2", "/opt/tavrin2/bin/tavrin");
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(AppSettings::_saveAlways, ok);
        EXPECT_EQ(keep, ok);
        EXPECT_EQ(AppSettings::_flipBookView, !ok);
        EXPECT_EQ(AppSettings::_playVelocity, ok ? 77 : 90);
        EXPECT_EQ(font, ok ? "TavrinJazz" : "Tavrin");
        EXPECT_EQ(AppSettings::_threadpriority, ok ? 15 : 2);
        EXPECT_EQ(AppSettings::_smfResolution, ok ? 480 : 960);
        EXPECT_EQ(AppSettings::_win10midifix, ok ? 2 : 0);
        EXPECT_EQ(AppSettings::_version2exe, ok ? "/opt/tavrin2/bin/tavrin" : "");
        EXPECT_EQ(AppSettings::_restrictedInsert, true);
        EXPECT_EQ(AppSettings::_capellaDebugEx, ok);
    }
}

TEST_F(DebugDialogsTest, PriorityFifteenSelectsTimeCriticalAndAnotherFontStaysUnlessChosen)
{
    AppSettings::_threadpriority = 15;
    std::string font = "TavrinSchott";
    bool keep = true;
    DlgTestOptions d(font, keep);
    bool critical = false, noFont = false;
    WhileOpen([&] {
        critical = Checked(d, "prio", 3) && !Checked(d, "prio", 2);
        noFont = !Checked(d, "fnt", 0) && !Checked(d, "fnt", 1);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(critical);
    EXPECT_TRUE(noFont);
    EXPECT_EQ(font, "TavrinSchott");
    EXPECT_TRUE(keep);
    EXPECT_EQ(AppSettings::_threadpriority, 15);
}

TEST_F(DebugDialogsTest, TesterOptionsReopenOnThePageShownLast)
{
    std::string font = "Tavrin";
    bool keep = false;
    {
        DlgTestOptions d(font, keep);
        bool shown = false, hidden = true;
        WhileOpen([&] {
            ClickEntry(d, "page", 8);
            shown = Item(d, "arpg")->isVisible();
            hidden = Item(d, "c3")->isVisible();
            ClickButton("Cancel");
        });
        d.DoModal();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(hidden);
    }
    EXPECT_EQ(DlgTestOptions::LastPage(), 8);
    DlgTestOptions again(font, keep);
    bool shown = false;
    int selected = -1;
    WhileOpen([&] {
        shown = Item(again, "arpg")->isVisible() && !Item(again, "c3")->isVisible();
        selected = dynamic_cast<ovListBox*>(again.GetControl("page"))->GetCurSel();
        ClickButton("Cancel");
    });
    again.DoModal();
    EXPECT_TRUE(shown);
    EXPECT_EQ(selected, 8);
}

} // namespace
