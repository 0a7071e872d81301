// RecognitionDialogTest.cpp: the recognition dialog run against stand-in
// engines (shell scripts written here that speak the engine's protocol):
// progress and completion, an engine error, cancelling a running engine, and
// the arguments the engine gets, each path one argument.
#include "mainwindow/RecognitionDialog.h"

#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/Controls.h"
#include "core/files/FileUtils.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class RecognitionDialogTest : public ProgramDialogFixture
{
protected:
    void SetUp() override
    {
        // The application lives for this test only: the score window's tests
        // of this program start their own.
        static int argc = 1;
        static char name[] = "mainwindow_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
        ProgramDialogFixture::SetUp();
        folder = fs::absolute(temp.Path());
        image = (folder / "scan \"one\" $(x).bmp").string();
        std::ofstream(image) << "BM";
    }

    // A stand-in engine: records its arguments, one per line, then runs `body`.
    std::string Engine(const std::string& name, const std::string& body)
    {
        const std::string path = (folder / name).string();
        std::ofstream(path) << "#!/bin/sh\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "args.txt").string()
                            << "'\n"
                            << body;
        ::chmod(path.c_str(), 0755);
        return path;
    }

    static std::string Text(ovDialog& d, const char* name)
    {
        return qobject_cast<QLabel*>(WidgetOf(d.GetItem(name)))->text().toStdString();
    }
    static std::string Caption(ovDialog& d) { return d.GetButton("act")->GetText(); }
    // Lets the dialog read the engine's lines until the caption is `caption`.
    static bool WaitForCaption(ovDialog& d, const std::string& caption)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Caption(d) != caption && std::chrono::steady_clock::now() < deadline)
            QTest::qWait(20);
        return Caption(d) == caption;
    }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void TearDown() override
    {
        ProgramDialogFixture::TearDown();
        app.reset();
    }

    std::unique_ptr<QApplication> app;
    TempFolder temp;
    fs::path folder;
    std::string image;
};

TEST_F(RecognitionDialogTest, ProgressThenDoneThenTheResultFile)
{
    // The user's own file of the result's name stays as it was.
    const fs::path own = folder / "scan \"one\" $(x).xml";
    std::ofstream(own) << "mine";
    DlgRunOMR d(image);
    d._engine.program = Engine("engine", "echo '0 37'; sleep 0.2; echo '<score-partwise/>' > \"$2\"; echo '1 100'\n");
    d._engine.configPath = (folder / "cfg.ini").string();
    std::string xmlShown, running, percent, done;
    bool finished = false;
    WhileOpen([&] {
        xmlShown = Text(d, "xml");
        ClickButton("Start");
        running = Caption(d);
        finished = WaitForCaption(d, "Weiter");
        done = Text(d, "pgs");
        ClickButton("Weiter");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(running, "Abbrechen");
    EXPECT_TRUE(finished);
    EXPECT_EQ(done, "100% -> fertig!");
    EXPECT_EQ(d.ResultPath(), (folder / "scan \"one\" $(x)-1.xml").string());
    EXPECT_EQ(xmlShown, d.ResultPath());
    EXPECT_EQ(Read(own), "mine");
    EXPECT_EQ(Read(d.ResultPath()), "<score-partwise/>\n");
    // Each path is one argument: the quote, the blanks and the "$(x)" arrive as written.
    EXPECT_EQ(Read(folder / "args.txt"), image + "\n" + d.ResultPath() + "\n" + d._engine.configPath + "\n");
    EXPECT_EQ(Read(d._engine.configPath), d.Settings().EngineConfigText(d._engine.errorLog));
}

TEST_F(RecognitionDialogTest, AnEngineErrorIsShownWithItsText)
{
    DlgRunOMR d(image);
    d._engine.program = Engine("failing", "echo '0 12'; echo '2 1604'; sleep 30\n");
    d._engine.configPath = (folder / "cfg.ini").string();
    std::string percent, error;
    WhileOpen([&] {
        ClickButton("Start");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Text(d, "err").empty() && std::chrono::steady_clock::now() < deadline)
            QTest::qWait(20);
        percent = Text(d, "pgs");
        error = Text(d, "err");
        // The engine runs on: cancelling ends it, and nothing is loaded.
        ClickButton("Abbrechen");
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_EQ(percent, "Fehler Nummer 1604 aufgetreten");
    EXPECT_EQ(error, "Failed to find any staves");
}

TEST_F(RecognitionDialogTest, AnEngineThatCannotStartIsReported)
{
    DlgRunOMR d(image);
    d._engine.program = (folder / "no-such-engine").string();
    d._engine.configPath = (folder / "cfg.ini").string();
    WhileOpen([&] {
        ClickButton("Start");
        ClickButton("Abbrechen");
    });
    EXPECT_EQ(d.DoModal(), 0);
    ASSERT_FALSE(recording.boxes.empty());
    EXPECT_NE(recording.boxes.front().find("Warning from RunBrusk"), std::string::npos) << recording.boxes.front();

    // A configuration that cannot be written starts nothing.
    recording.boxes.clear();
    DlgRunOMR unwritable(image);
    unwritable._engine.program = Engine("engine2", "echo '1 100'\n");
    unwritable._engine.configPath = (folder / "missing" / "cfg.ini").string();
    WhileOpen([&] {
        ClickButton("Start");
        ClickButton("Abbrechen");
    });
    EXPECT_EQ(unwritable.DoModal(), 0);
    ASSERT_FALSE(recording.boxes.empty());
    EXPECT_NE(recording.boxes.front().find("Failed to open config file for writing"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "args.txt"));
}

TEST_F(RecognitionDialogTest, OptionsDialogStoresTheRhythmLevelAndTheFlags)
{
    RecognitionSettings s;
    DlgBruskOptions d(s);
    WhileOpen([&] {
        Click(d, "gra");
        ClickRadio(d, "rcnt", 3);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(s.gracenotes);
    EXPECT_EQ(s.rhythm_level, 3);
    EXPECT_EQ(s.rhythm_partialvoices, 1);
    EXPECT_TRUE(s.rhythm_optimistic);
    EXPECT_TRUE(s.rhythm_allowoverspill);
}

} // namespace

TEST_F(RecognitionDialogTest, AnEmptyStripStandsBetweenThePathsAndTheProgress)
{
    DlgRunOMR d(image);
    d._engine.program = (folder / "no-such-engine").string();
    d._engine.configPath = (folder / "cfg.ini").string();
    int strips = 0;
    WhileOpen([&] {
        QWidget* xml = WidgetOf(d.GetItem("xml"));
        QWidget* pgs = WidgetOf(d.GetItem("pgs"));
        QWidget* window = xml->window();
        const int below = xml->mapTo(window, QPoint(0, xml->height())).y();
        const int above = pgs->mapTo(window, QPoint(0, 0)).y();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QPoint at = w->mapTo(window, QPoint(0, 0));
            if (w->isVisible() && at.y() >= below && at.y() + w->height() <= above && w->width() > 2 * w->height())
                ++strips;
        }
        ClickButton("Start");
        ClickButton("Abbrechen");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(strips, 1);
}
