// Tests of the web-site export dialogs: the settings file written and read
// back, the page choice, and the copy the sub-dialogs edit until OK.
#include "dialogs/HtmlExportDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// Runs `fn` once a modal dialog other than `outer` is open.
void WhileNestedOpen(QWidget* outer, std::function<void()> fn)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, outer, fn] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d == outer || !d->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fn();
    });
    timer->start();
}

class HtmlExportDialogsTest : public ProgramDialogFixture
{
protected:
    std::string Probe() const { return (std::filesystem::path(ovGetApp()->GetUserFolder()) / "probe.lua").string(); }
};

TEST_F(HtmlExportDialogsTest, TheSettingsFileReadsBackAndAPartialFileChangesOnlyItsKeys)
{
    HTMLExportSettings s;
    s.title = "Mass in C";
    s.backlink = "index.html";
    s.pagesPerRow = 6;
    s.sansSerif = true;
    s.midiPlay = 2;
    const std::string text = DlgHTMLSettings::SettingsText(s);
    EXPECT_EQ(text.rfind("-- Einstellungen f\xFCr den HTML-Export\nhtmlexport = {\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    EXPECT_LT(text.find("backlink"), text.find("pagetitle"));
    std::ofstream(Probe(), std::ios::binary) << text;
    HTMLExportSettings back;
    ASSERT_TRUE(DlgHTMLSettings::ReadSettings(Probe(), back));
    EXPECT_TRUE(back.SameStoredValues(s));

    std::ofstream(Probe(), std::ios::binary) << "htmlexport = { pagesperrow = 3 }\n";
    HTMLExportSettings partial = s;
    ASSERT_TRUE(DlgHTMLSettings::ReadSettings(Probe(), partial));
    EXPECT_EQ(partial.pagesPerRow, 3);
    EXPECT_EQ(partial.title, "Mass in C");
    EXPECT_TRUE(partial.sansSerif);

    // Empty texts written as '' (two single quotes) read as empty as those written as "".
    std::ofstream(Probe(), std::ios::binary) << "htmlexport = {\n    backlink='',\n    subtitle=\"\",\n}\n";
    ASSERT_TRUE(DlgHTMLSettings::ReadSettings(Probe(), partial));
    EXPECT_EQ(partial.backlink, "");
    EXPECT_EQ(partial.subtitle, "");
    EXPECT_EQ(partial.title, "Mass in C");

    std::ofstream(Probe(), std::ios::binary) << "other = {}\n";
    EXPECT_FALSE(DlgHTMLSettings::ReadSettings(Probe(), partial));
    EXPECT_FALSE(DlgHTMLSettings::ReadSettings(Probe() + ".missing", partial));
    EXPECT_EQ(partial.pagesPerRow, 3);
}

TEST_F(HtmlExportDialogsTest, TheFirstPageIsProposedOnlyWithoutAChoice)
{
    struct Row
    {
        std::vector<int> chosen;
        std::vector<int> shown;
    } rows[] = {{{}, {0}}, {{1, 3}, {1, 3}}};
    for (const Row& r : rows) {
        std::vector<int> pages = r.chosen;
        DlgHTMLPages d(pages, 4);
        std::vector<int> shown;
        WhileOpen([&] {
            auto* list = dynamic_cast<ovListBox*>(d.GetControl("list"));
            for (int i = 0; i < list->GetCount(); ++i)
                if (list->IsSelected(i))
                    shown.push_back(i);
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(pages, r.shown);
    }
}

TEST_F(HtmlExportDialogsTest, SubDialogsEditACopyThatOnlyOkHandsBack)
{
    for (bool ok : {false, true}) {
        AppSettings::_htmlShowReport = false;
        HTMLExportSettings s;
        s.pagesPerRow = 4;
        DlgHTMLExport d(s, 3, "/scores");
        WhileOpen([&] {
            QWidget* outer = DialogWidget(d);
            WhileNestedOpen(outer, [] {
                ClickButton("select all");
                ClickButton("OK");
            });
            ClickButton("Pageselection...");
            QTest::mouseClick(ButtonOf(outer, "Show report about generated files"), Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, 5));
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(s.pages, ok ? (std::vector<int>{0, 1, 2}) : std::vector<int>{});
        EXPECT_EQ(AppSettings::_htmlShowReport, ok);
    }
}

TEST_F(HtmlExportDialogsTest, SettingsTakeTheTypedValuesOnOkAndCancelKeepsThem)
{
    for (bool ok : {false, true}) {
        HTMLExportSettings s;
        DlgHTMLSettings d(s, "/scores");
        WhileOpen([&] {
            SetWindowText(d.GetItem("row"), "7");
            SetWindowText(d.GetItem("mt"), "Songs");
            QTest::mouseClick(WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId("play") + 1)), Qt::LeftButton,
                              Qt::NoModifier, QPoint(5, 5));
            ClickButton(ok ? "OK" : "Cancel");
        });
        d.DoModal();
        EXPECT_EQ(s.pagesPerRow, ok ? 7 : 4);
        EXPECT_EQ(s.title == "Songs", ok);
        EXPECT_EQ(s.midiPlay, ok ? 1 : 0);
    }
}

} // namespace
