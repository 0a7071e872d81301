// Tests of the program options and the load folders: controls set through
// their names and real clicks; OK and Cancel judged by the settings, the ini
// file and the folders opened.
#include "dialogs/MessageBoxes.h"
#include "dialogs/OptionsDialogs.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "Lib/widgets/ovMenu.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

std::vector<std::string> g_openedFolders;

bool RecordFolder(const std::string& folder)
{
    g_openedFolders.push_back(folder);
    return true;
}

class OptionsDialogsTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        g_openedFolders.clear();
        DlgPath::SetFolderOpener(&RecordFolder);
    }
    void TearDown() override
    {
        DlgPath::SetFolderOpener(nullptr);
        ProgramDialogFixture::TearDown();
    }
    static std::string Text(ovDialog& d, const std::string& name)
    {
        if (auto* label = qobject_cast<QLabel*>(Item(d, name)))
            return label->text().toStdString();
        return {};
    }
    // Two favourite templates, "Choir" listed before "Quartet".
    static void MakeTemplates()
    {
        namespace fs = std::filesystem;
        const fs::path folder = ovGetApp()->GetFavoritesFolder();
        fs::create_directories(folder);
        for (const char* name : {"Choir.tvn", "Quartet.tvn"})
            std::ofstream(folder / name) << "x";
    }
};

TEST_F(OptionsDialogsTest, OkStoresEveryChoiceAndCancelLeavesEverySettingAsItWas)
{
    MakeTemplates();
    for (bool ok : {false, true}) {
        AppSettings::ResetToDefaults();
        DlgOptions d;
        std::string standard;
        WhileOpen([&] {
            standard = Text(d, "std");
            Click(d, "c6");             // startinRollView on
            Click(d, "c30");            // notiebeep: inverted, checked by default
            Click(d, "scrollthread");   // threadScroll: inverted
            Click(d, "c1");             // createBackup off
            Click(d, "c25");            // autoSave on
            Type(d, "minu", "12");
            ClickRadio(d, "sndin", 1);
            ClickRadio(d, "lng", 2);
            ClickRadio(d, "fill", 1);
            ClickRadio(d, "qwert", 3);
            Click(d, "rclick2");
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(standard, "Choir");
        EXPECT_EQ(AppSettings::_startinRollView, ok);
        EXPECT_EQ(AppSettings::_notiebeep, ok);
        EXPECT_EQ(AppSettings::_threadScroll, ok);
        EXPECT_EQ(AppSettings::_createBackup, !ok);
        EXPECT_EQ(AppSettings::_autoSave, ok);
        EXPECT_EQ(AppSettings::_saveInterval, ok ? 12 : 7);
        EXPECT_EQ(AppSettings::_playMouseInput, true);
        EXPECT_EQ(AppSettings::_playCompleteChord, !ok);
        EXPECT_EQ(AppSettings::_longestValue, ok ? 2 : 0);
        EXPECT_EQ(AppSettings::_strongBarFillControl, ok);
        EXPECT_EQ(AppSettings::_keyboardLayout, ok ? 2 : -1);
        EXPECT_EQ(AppSettings::_quickDelete, ok);
        // The preset of the standard document is taken only with OK.
        EXPECT_EQ(AppSettings::_defaultDoc, ok ? "Choir" : "");
    }
}

TEST_F(OptionsDialogsTest, ControlsFollowTheirSwitchesAndTheRightClickTextsSwapAtOnce)
{
    AppSettings::_keyboardLayout = 1;
    AppSettings::_playMouseInput = false;
    DlgOptions d;
    bool bakBefore = false, bakAfter = true, sbtpAfter = true, minuBefore = true, minuAfter = false;
    std::string f1, f2, f1Swapped, f2Swapped;
    bool querty = false, off = false;
    WhileOpen([&] {
        bakBefore = Item(d, "bak")->isEnabled();
        minuBefore = Item(d, "minu")->isEnabled();
        f1 = Text(d, "f1");
        f2 = Text(d, "f2");
        querty = IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId("qwert") + 2) == BST_CHECKED;
        off = IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId("sndin")) == BST_CHECKED;
        Click(d, "c1");
        bakAfter = Item(d, "bak")->isEnabled();
        sbtpAfter = Item(d, "sbtp")->isEnabled();
        Click(d, "c25");
        minuAfter = Item(d, "minu")->isEnabled();
        Click(d, "rclick2");
        f1Swapped = Text(d, "f1");
        f2Swapped = Text(d, "f2");
        Type(d, "bak", "0");
        ClickRadio(d, "qwert", 0);
        ClickRadio(d, "sndin", 0);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(bakBefore);
    EXPECT_FALSE(bakAfter);
    EXPECT_FALSE(sbtpAfter);
    EXPECT_FALSE(minuBefore);
    EXPECT_TRUE(minuAfter);
    EXPECT_EQ(f1, "Context menu");
    EXPECT_EQ(f2, "Delete");
    EXPECT_EQ(f1Swapped, "Delete");
    EXPECT_EQ(f2Swapped, "Context menu");
    EXPECT_TRUE(querty);
    EXPECT_TRUE(off);
    EXPECT_EQ(AppSettings::_keyboardLayout, -1);
    EXPECT_EQ(AppSettings::_backupDepth, 1);
    EXPECT_FALSE(AppSettings::_playMouseInput);
    EXPECT_FALSE(AppSettings::_playCompleteChord);
}

TEST_F(OptionsDialogsTest, TheTemplateMenuChoosesTheStandardDocument)
{
    MakeTemplates();
    DlgOptions d;
    std::string shown;
    int items = 0;
    WhileOpen([&] {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &items] {
            QMenu* menu = ActivePopupMenu();
            if (!menu)
                return;
            timer->stop();
            timer->deleteLater();
            QList<QAction*> actions;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    actions << a;
            items = static_cast<int>(actions.size());
            if (items > 1)
                actions[1]->trigger();
            menu->close();
        });
        timer->start();
        Click(d, "selstd");
        shown = Text(d, "std");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(items, 2);
    EXPECT_EQ(shown, "Quartet");
    EXPECT_EQ(AppSettings::_defaultDoc, "Quartet");
}

TEST_F(OptionsDialogsTest, ResetForgetsTheChosenPrinterButKeepsItsCalibration)
{
    SetIniSection("Printer");
    ASSERT_TRUE(IniWriteString("Devicename", "Office"));
    ASSERT_TRUE(IniWriteInt("Duplex", 2));
    ResetIniSection();
    SetIniSection("Office");
    ASSERT_TRUE(IniWriteInt("FrontX", 150));
    ResetIniSection();
    DlgOptions d;
    WhileOpen([&] {
        Click(d, "reset");
        ClickButton("Cancel");
    });
    d.DoModal();
    IniFile ini(GetIniFilePath());
    EXPECT_FALSE(ini.Find("Printer", "Devicename").has_value());
    EXPECT_FALSE(ini.Find("Printer", "Duplex").has_value());
    EXPECT_EQ(ini.ReadInt("Office", "FrontX", 0), 150);
}

TEST_F(OptionsDialogsTest, TheFolderDialogEditsTheLoadFoldersOnlyOnOk)
{
    App& app = *ovGetApp();
    for (int i = 0; i < DlgPath::kTypes; ++i)
        app._recentFolders[i] = "/music/" + std::to_string(i) + "/";
    for (bool ok : {false, true}) {
        Doc doc;
        DlgPath d(doc);
        std::string shown;
        bool docEnabled = true;
        WhileOpen([&] {
            shown = GetWindowText(d.GetItem("path2"));
            docEnabled = Item(d, "doc")->isEnabled();
            Type(d, "path1", "/scores/oxel/");
            Click(d, "app");
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(shown, "/music/2/");
        EXPECT_FALSE(docEnabled);
        EXPECT_EQ(app._recentFolders[1], ok ? "/scores/oxel/" : "/music/1/");
        EXPECT_EQ(app._recentFolders[0], "/music/0/");
    }
    ASSERT_EQ(g_openedFolders.size(), 2u);
    EXPECT_EQ(g_openedFolders[0], app.GetProgramFolder());
}

TEST_F(OptionsDialogsTest, TheDocumentButtonOpensTheDocumentsFolder)
{
    Doc doc;
    doc.SetPath("/scores/mass/Kyrie.tvn");
    DlgPath d(doc);
    WhileOpen([&] {
        Click(d, "doc");
        ClickButton("Cancel");
    });
    d.DoModal();
    ASSERT_EQ(g_openedFolders.size(), 1u);
    EXPECT_EQ(g_openedFolders[0].rfind("/scores/mass", 0), 0u) << g_openedFolders[0];
}

} // namespace
