// HtmlExportCommandTest.cpp: "File_Export_HTML" and "Dlg_HTML" run by name
// on a saved three-page document: the dialog as a user answers it, the site
// written (the index page against its expected text, the pages' links, the
// pictures' sizes), the report, the browser started, and what Cancel and an
// unsaved document leave alone.
#include "mainwindow/tests/CommandPoolFixture.h"

#include "Lib/QtImageReader.h"
#include "core/app/AppSettings.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "layout/xdc/ImageReader.h"
#include "mainwindow/PageImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string HtmlCommandScore()
{
    std::string bars;
    for (int i = 0; i < 4; ++i)
        bars += " c d e f |";
    const std::string piece = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}" + bars + "\nEnd\nEnd\n";
    return piece + "NewPage\n" + piece + "NewPage\n" + piece;
}

std::string ReadSiteFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything after the comment lines at the top (they carry dates).
std::string SiteAfterComment(const std::string& page)
{
    const size_t end = page.find(" -->\n");
    return end == std::string::npos ? page : page.substr(end + 5);
}

void TickHtmlExportBox(QWidget* dialog, const char* text)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        QString shown = box->text();
        shown.remove('&');
        if (shown == text && !box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
}

class HtmlExportCommandTest : public CommandPoolFixture
{
protected:
    void SetUp() override
    {
        useWriter.emplace(&writer);
        Open(HtmlCommandScore());
        // The default texts in the language of the test.
        doc._htmlExport = HTMLExportSettings();
        document = Root() / "Sonata.tvn";
        AppFixture::WriteFile(document, "saved document");
        doc._path = document.string();
        AppSettings::_htmlShowReport = false;
        AppSettings::_htmlTestInBrowser = false;
        AppSettings::_htmlOpenFolder = false;
        AppSettings::_simulatePrint = false;
    }
    void TearDown() override
    {
        AppSettings::_htmlShowReport = false;
        AppSettings::_htmlTestInBrowser = false;
        CommandPoolFixture::TearDown();
        useWriter.reset();
    }
    fs::path Site() const { return Root() / "Sonata-HTML"; }

    QtImageWriter writer;
    std::optional<ScopedImageWriter> useWriter;
    fs::path document;
};

const char* const kThreePageIndex =
    "<html>\n<head>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"stylesheet.css\">\n<title>Sonata</title>\n"
    "</head>\n<body>\n<h1>Sonata</h1>\n<p>Click on the page(s) to enlarge</p>\n<table><tr>\n"
    "<td>\n<br/> <a href=\"page-1.html\"><img src=\"page-small-001.PNG\"/></a></p>\n</td>\n"
    "<td>\n<br/> <a href=\"page-2.html\"><img src=\"page-small-002.PNG\"/></a></p>\n</td>\n"
    "<td>\n<br/> <a href=\"page-3.html\"><img src=\"page-small-003.PNG\"/></a></p>\n</td>\n"
    "</tr></table>\n</body> </html>";

TEST_F(HtmlExportCommandTest, OkWritesTheSiteWithItsPicturesAndShowsTheReport)
{
    ASSERT_EQ(doc.NumPages(), 3);
    doc._htmlExport.pages = {1};   // a choice left from an earlier export is not kept
    std::string title;
    QString report;
    WhileOpen([&] {
        QWidget* d = OpenDialog();
        title = d->windowTitle().toStdString();
        TickHtmlExportBox(d, "Show report about generated files");
        ClickButton("OK");
        WhileOpen([&] {
            for (QListWidget* list : OpenDialog()->findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i)
                    report += list->item(i)->text() + "\n";
            report += StaticTexts(OpenDialog());
            QTest::keyClick(OpenDialog(), Qt::Key_Escape);
        });
    });
    EXPECT_TRUE(pool->ExecuteCommand("File_Export_HTML"));
    EXPECT_EQ(title, "HTML-Export");
    EXPECT_TRUE(AppSettings::_htmlShowReport);
    EXPECT_FALSE(AppSettings::_simulatePrint) << "the export puts the setting back";
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "") << "nothing of the document changed";
    EXPECT_TRUE(recording.boxes.empty()) << recording.boxes.front();

    EXPECT_EQ(SiteAfterComment(ReadSiteFile(Site() / "index.html")), kThreePageIndex);
    const std::string index = ReadSiteFile(Site() / "index.html");
    EXPECT_EQ(index.rfind("<!-- \n  HTML-file generated on ", 0), 0u) << index;
    EXPECT_EQ(ReadSiteFile(Site() / "stylesheet.css"), "BODY { \ncolor: #000000;\nbackground-color: #e0d8d0; } \n");
    const std::string middle = ReadSiteFile(Site() / "page-2.html");
    EXPECT_NE(middle.find("<h2>Sonata (page2)</h2>"), std::string::npos) << middle;
    EXPECT_NE(middle.find("<a href=\"index.html\">contents</a>"), std::string::npos);
    EXPECT_NE(middle.find("&nbsp;&nbsp;<a href=\"page-1.html\">previous</a>"), std::string::npos);
    EXPECT_NE(middle.find("&nbsp;&nbsp;<a href=\"page-3.html\">next</a>"), std::string::npos);
    EXPECT_NE(middle.find("<p><img src=\"page-large-002.PNG\"/></p>"), std::string::npos);
    EXPECT_EQ(ReadSiteFile(Site() / "page-1.html").find("previous"), std::string::npos);
    EXPECT_EQ(ReadSiteFile(Site() / "page-3.html").find(">next<"), std::string::npos);
    // Every picture a page names exists at its scale: 210 mm at 96 and at 19 dpi.
    for (int n = 1; n <= 3; ++n) {
        char large[32], small[32];
        std::snprintf(large, sizeof large, "page-large-%03d.PNG", n);
        std::snprintf(small, sizeof small, "page-small-%03d.PNG", n);
        const QImage big(QString::fromStdString((Site() / large).string()));
        const QImage thumb(QString::fromStdString((Site() / small).string()));
        ASSERT_FALSE(big.isNull()) << large;
        ASSERT_FALSE(thumb.isNull()) << small;
        EXPECT_NEAR(big.width(), 794, 16) << large;
        EXPECT_NEAR(thumb.width(), 157, 8) << small;
    }
    EXPECT_NE(report.indexOf("In subfolder Sonata-HTML/"), -1) << report.toStdString();
    EXPECT_NE(report.indexOf("these files have been created:"), -1) << report.toStdString();
    for (const char* file : {"index.html", "stylesheet.css", "page-small-003.PNG", "page-2.html", "page-large-002.PNG"})
        EXPECT_NE(report.indexOf(file), -1) << file;
    // For a person to look at the site in a browser: TAVRIN_KEEP_SITE names a folder it is copied to.
    if (const char* keep = std::getenv("TAVRIN_KEEP_SITE"))
        fs::copy(Site(), keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST_F(HtmlExportCommandTest, TheChosenPagesAreTheOnlyOnesWritten)
{
    WhileOpen([&] {
        QWidget* outer = OpenDialog();
        ClickButton("Pageselection...");
        (void)outer;
    });
    // The page dialog opens inside the export dialog's handler.
    bool answered = false;
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* d = OpenDialog();
        if (!d || !d->isVisible())
            return;
        if (d->windowTitle() == "HTML-Export: page-selection") {
            auto* list = d->findChild<QListWidget*>();
            list->item(0)->setSelected(false);
            list->item(1)->setSelected(true);
            list->item(2)->setSelected(true);
            ClickButton("OK");
        } else if (d->windowTitle() == "HTML-Export" && !answered) {
            answered = true;
            timer->stop();
            timer->deleteLater();
            ClickButton("OK");
        }
    });
    // Starts after the first click opened the page dialog.
    // Bound to the timer: a single shot still waiting when the test ends its
    // application must not start a deleted timer in the next application.
    QTimer::singleShot(50, timer, [timer] { timer->start(); });
    EXPECT_TRUE(pool->ExecuteCommand("File_Export_HTML"));
    EXPECT_FALSE(fs::exists(Site() / "page-1.html"));
    EXPECT_FALSE(fs::exists(Site() / "page-large-001.PNG"));
    for (const char* file : {"page-2.html", "page-3.html", "page-small-002.PNG", "page-large-003.PNG"})
        EXPECT_TRUE(fs::exists(Site() / file)) << file;
    const std::string index = ReadSiteFile(Site() / "index.html");
    EXPECT_EQ(index.find("page-1.html"), std::string::npos);
    EXPECT_NE(index.find("<a href=\"page-3.html\">"), std::string::npos);
    // The first of the chosen pages links back to nothing before it.
    EXPECT_EQ(ReadSiteFile(Site() / "page-2.html").find("previous"), std::string::npos);
}

TEST_F(HtmlExportCommandTest, CancelAndAnUnsavedDocumentWriteNothing)
{
    WhileOpen([] { ClickButton("Cancel"); });
    EXPECT_TRUE(pool->ExecuteCommand("File_Export_HTML"));
    EXPECT_FALSE(fs::exists(Site()));

    doc.SetUnnamed();
    recording.boxes.clear();
    EXPECT_TRUE(pool->ExecuteCommand("File_Export_HTML"));
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("The document has to be saved first."), std::string::npos) << recording.boxes[0];
    EXPECT_FALSE(fs::exists(Site()));
    EXPECT_FALSE(fs::exists(Root() / "Unnamed-HTML"));
}

TEST_F(HtmlExportCommandTest, TheSettingsCommandStoresTheSwitchesAndExportsNothing)
{
    WhileOpen([] {
        TickHtmlExportBox(OpenDialog(), "Open folder in explorer");
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_HTML"));
    EXPECT_TRUE(AppSettings::_htmlOpenFolder);
    AppSettings::_htmlOpenFolder = false;
    EXPECT_FALSE(fs::exists(Site()));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

TEST_F(HtmlExportCommandTest, TheBrowserGetsTheIndexPageAsOneArgument)
{
    // A stand-in for the desktop's opener records what it was given.
    const fs::path bin = Root() / "bin";
    fs::create_directories(bin);
    const fs::path record = Root() / "opened.txt";
    AppFixture::WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + record.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    WhileOpen([] {
        TickHtmlExportBox(OpenDialog(), "Open website in browser");
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("File_Export_HTML"));
    setenv("PATH", oldPath.c_str(), 1);
    for (int i = 0; i < 200 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadSiteFile(record), (Site() / "index.html").string() + "|");
}


// The compression tag (259) of the first directory of a little-endian TIFF file.
int TiffCompressionOf(const fs::path& path)
{
    const std::string b = ReadSiteFile(path);
    const auto u16 = [&b](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
                                              (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8); };
    const auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (b.size() < 8 || b.compare(0, 2, "II") != 0)
        return -1;
    const size_t ifd = u32(4);
    for (unsigned i = 0; i < u16(ifd); ++i) {
        const size_t entry = ifd + 2 + i * 12;
        if (u16(entry) == 259)
            return static_cast<int>(u16(entry + 8));
    }
    return -1;
}

TEST_F(HtmlExportCommandTest, TifPicturesWithoutTheirOwnCompressionTakeTheProgramsTifMode)
{
    const int kept = AppSettings::_tifmode;
    GraphicExportSettings settings;
    settings.format = 4;
    settings.dpi = 50;
    settings.folder = Root().string() + "/";
    settings.pageList = {0};
    settings.pageCount = doc.NumPages();
    const struct { int own, mode, written; } cases[] = {{-1, 1, 1}, {-1, 5, 5}, {1, 5, 1}};
    for (const auto& c : cases) {
        AppSettings::_tifmode = c.mode;
        settings.tifCompression = c.own;
        settings.namePattern = "tif-" + std::to_string(c.own) + "-" + std::to_string(c.mode) + "-#.TIF";
        std::vector<std::string> results;
        WritePageImagesWithoutWindow(doc, settings, &results);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(TiffCompressionOf(results[0]), c.written) << settings.namePattern;
    }
    AppSettings::_tifmode = kept;
}

} // namespace
