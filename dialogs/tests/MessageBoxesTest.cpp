// Tests of the message boxes: questions and errors answered through their
// real buttons and keys, the fixed-purpose message dialogs, and a quiet run,
// which never waits and ends with the reason in its error log.
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"

#include "core/app/ExitException.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/text/Language.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MessageBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogTestApp();
        SetLanguage(0);
        ovDialog::SetPositionsFolder(folder.Path().string());
        plain.ctrl = false;
        ui.emplace(&plain);
        InstallMessageBoxes();
    }
    void TearDown() override
    {
        RemoveMessageBoxes();
        ui.reset();
        SetQuiet(false);
        SetQuietErrorLog("");
        ovDialog::SetPositionsFolder("");
        SetLanguage(1);
    }

    TempFolder folder;
    RecordingUi plain;
    std::optional<ScopedUi> ui;
};

TEST_F(MessageBoxesTest, AskYesNoIsTrueOnlyForYes)
{
    struct Row
    {
        const char* action;
        bool expected;
    } rows[] = {{"Yes", true}, {"No", false}, {"Escape", false}, {"close", false}};
    for (const Row& r : rows) {
        QString text;
        WhileOpen([&] {
            QWidget* d = OpenDialog();
            ASSERT_NE(d, nullptr);
            text = StaticTexts(d);
            const std::string action = r.action;
            if (action == "Escape")
                QTest::keyClick(d, Qt::Key_Escape);
            else if (action == "close")
                d->close();
            else
                ClickButton(r.action);
        });
        EXPECT_EQ(AskYesNo("Delete the piece?"), r.expected) << r.action;
        EXPECT_EQ(text, "Delete the piece?") << r.action;
    }
    EXPECT_TRUE(plain.boxes.empty());
}

TEST_F(MessageBoxesTest, AskYesNoCancelGivesTheRawResult)
{
    struct Row
    {
        const char* action;
        int expected;
    } rows[] = {{"Yes", 1}, {"No", 7}, {"Cancel", 0}, {"Escape", 0}};
    for (const Row& r : rows) {
        QString caption;
        WhileOpen([&] {
            QWidget* d = OpenDialog();
            ASSERT_NE(d, nullptr);
            caption = d->windowTitle();
            if (std::string(r.action) == "Escape")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                ClickButton(r.action);
        });
        EXPECT_EQ(AskYesNoCancel("Save the changes?"), r.expected) << r.action;
        EXPECT_EQ(caption, "Tavrin");
    }
}

TEST_F(MessageBoxesTest, QuestionsOfTheModelAreAnsweredInTheDialog)
{
    // Code below the window library asks through the UI services.
    struct Row
    {
        MessageButtons buttons;
        const char* action;
        MessageAnswer expected;
    } rows[] = {
        {MessageButtons::YesNo, "Yes", MessageAnswer::Yes},
        {MessageButtons::YesNo, "No", MessageAnswer::No},
        {MessageButtons::YesNo, "Escape", MessageAnswer::No},
        {MessageButtons::YesNoCancel, "Escape", MessageAnswer::Cancel},
        {MessageButtons::YesNoCancel, "No", MessageAnswer::No},
        {MessageButtons::OkCancel, "OK", MessageAnswer::Ok},
        {MessageButtons::OkCancel, "Cancel", MessageAnswer::Cancel},
    };
    for (const Row& r : rows) {
        WhileOpen([&] {
            if (std::string(r.action) == "Escape")
                QTest::keyClick(OpenDialog(), Qt::Key_Escape);
            else
                ClickButton(r.action);
        });
        EXPECT_EQ(TheUi().ShowMessage("Go on?", "Tavrin", r.buttons, MessageIcon::Question, MessageAnswer::Ok),
                  r.expected)
            << r.action;
    }
    EXPECT_TRUE(plain.boxes.empty());
}

TEST_F(MessageBoxesTest, AnErrorBoxHasOnlyOkAndCtrlOkCopiesItsText)
{
    QApplication::clipboard()->setText("before");
    QString caption, text;
    bool hasCancel = true;
    plain.ctrl = true;
    WhileOpen([&] {
        QWidget* d = OpenDialog();
        caption = d->windowTitle();
        text = StaticTexts(d);
        hasCancel = ButtonOf(d, "Cancel") != nullptr;
        ClickButton("OK", Qt::ControlModifier);
    });
    ShowErrorF("Bar %d is broken", 12);
    EXPECT_EQ(caption, "*** Tavrin - ERROR ***");
    EXPECT_EQ(text, "Bar 12 is broken");
    EXPECT_FALSE(hasCancel);
    EXPECT_EQ(QApplication::clipboard()->text(), "Bar 12 is broken");

    // Yes with Ctrl held copies nothing.
    QApplication::clipboard()->setText("before");
    WhileOpen([&] { ClickButton("Yes", Qt::ControlModifier); });
    EXPECT_TRUE(AskYesNo("Really?"));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(MessageBoxesTest, EnterPressesTheDefaultButton)
{
    WhileOpen([&] { QTest::keyClick(OpenDialog(), Qt::Key_Return); });
    EXPECT_EQ(AskYesNoCancel("Save?"), 1);
}

TEST_F(MessageBoxesTest, PlainMessagesGoToTheStandardBox)
{
    ShowMessage("Saved.");
    ASSERT_EQ(plain.boxes.size(), 1u);
    EXPECT_EQ(plain.boxes[0], "Tavrin: Saved.");
}

TEST_F(MessageBoxesTest, AQuietRunEndsAtAQuestionAndAppendsTheReason)
{
    const auto log = folder / "batch.log";
    {
        std::ofstream earlier(log);
        earlier << "an earlier run\n";
    }
    SetQuiet(true);
    SetQuietErrorLog(log.string());
    EXPECT_THROW(AskYesNo("Overwrite 100% of the file?"), ovExitException);
    EXPECT_THROW(ShowErrorF("No printer %s", "X"), ovExitException);
    EXPECT_EQ(plain.beeps, 2);
    EXPECT_TRUE(plain.boxes.empty());
    const std::string text = ReadAll(log);
    EXPECT_EQ(text.rfind("an earlier run\nTavrin Version 1.1 (Build ", 0), 0u) << text;
    EXPECT_NE(text.find(", 20"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTavrin terminated with error:\nOverwrite 100% of the file?\nTavrin Version "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nTavrin terminated with error:\nNo printer X\n"), std::string::npos) << text;
}

TEST_F(MessageBoxesTest, AQuietRunWithoutALogStillEnds)
{
    SetQuiet(true);
    SetQuietErrorLog((folder / "no such folder" / "batch.log").string());
    EXPECT_THROW(AskYesNoCancel("Save?"), ovExitException);
    EXPECT_THROW(DlgMessage("Tavrin", "x", 4, 3), ovExitException);
    EXPECT_FALSE(std::filesystem::exists(folder / "no such folder"));
}

TEST_F(MessageBoxesTest, APlainMessageOfAQuietRunGoesToTheDayLogUnchanged)
{
    std::filesystem::create_directories(folder / "logs");
    ScopedLogFolder logs((folder / "logs").string());
    SetQuiet(true);
    TheUi().ShowMessage("50% done", "Tavrin", MessageButtons::Ok, MessageIcon::Information, MessageAnswer::Ok);
    ShowMessage("Done %s %d");
    EXPECT_TRUE(plain.boxes.empty());
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "logs"))
        all += ReadAll(entry.path());
    EXPECT_NE(all.find("50% done\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Done %s %d\n"), std::string::npos) << all;
}

TEST_F(MessageBoxesTest, TheUpdateDialogShowsTrimmedLinesAndGivesItsCode)
{
    struct Row
    {
        int set;
        const char* action;
        int modal, code;
    } rows[] = {{1, "Ok", 1, 0},  {2, "Yes", 1, 1}, {2, "No", 1, 2},
                {3, "Later", 1, 3}, {3, "Escape", 0, -1}};
    for (const Row& r : rows) {
        DlgUpdate d("Update", "  A new version is ready. \nInstall it now?\n", r.set);
        EXPECT_EQ(d.Lines(), (std::vector<std::string>{"A new version is ready.", "Install it now?", ""}));
        QString texts;
        bool later = false;
        WhileOpen([&] {
            texts = StaticTexts(DialogWidget(d));
            later = ButtonOf(DialogWidget(d), "Later") != nullptr;
            if (std::string(r.action) == "Escape")
                QTest::keyClick(DialogWidget(d), Qt::Key_Escape);
            else
                ClickButton(r.action);
        });
        EXPECT_EQ(d.DoModal(), r.modal) << r.action;
        EXPECT_EQ(d.Result(), r.code) << r.action;
        EXPECT_EQ(texts, "A new version is ready.\nInstall it now?");
        EXPECT_EQ(later, r.set == 3);
    }
}

TEST_F(MessageBoxesTest, TheLanguageChoiceGivesCodeAndIndex)
{
    struct Row
    {
        const char* button;
        const char* code;
        int index;
    } rows[] = {{"Deutsch", "de", 1}, {"English", "en", 0}, {"Nederlands", "nl", 2}, {"Dansk", "dk", 3}};
    for (const Row& r : rows) {
        DlgLanguage d;
        WhileOpen([&] { ClickButton(r.button); });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(d._code, r.code);
        EXPECT_EQ(d._index, r.index);
    }
    DlgLanguage d;
    WhileOpen([&] { QTest::keyClick(DialogWidget(d), Qt::Key_Escape); });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d._code, "");
}

TEST_F(MessageBoxesTest, TheNewsDialogKeepsItsTwoChoices)
{
    DlgNews d;
    QString texts;
    WhileOpen([&] {
        texts = StaticTexts(DialogWidget(d));
        ClickButton("Diese Meldung nicht mehr zeigen");
        ClickButton("Was ist neu...");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(d._showNews);
    EXPECT_EQ(d._doNotShowAgain, 1);
    EXPECT_TRUE(texts.startsWith("Ihr Programm wurde erfolgreich auf die Version 1.1.")) << texts.toStdString();

    DlgNews plainOk;
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(plainOk.DoModal(), 1);
    EXPECT_FALSE(plainOk._showNews);
    EXPECT_EQ(plainOk._doNotShowAgain, 0);
}

TEST_F(MessageBoxesTest, TheInstallationErrorShowsTheFailureAndOffersTheDownloadPage)
{
    DlgInstallationError d("The main window could not be made");
    ASSERT_GE(d.Lines().size(), 3u);
    EXPECT_EQ(d.Lines()[0], "The main window could not be made");
    EXPECT_EQ(d.Lines()[1], "");
    WhileOpen([&] { ClickButton("Open download page..."); });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(d._openDownloadPage);

    DlgInstallationError cancelled("x");
    WhileOpen([&] { ClickButton("Cancel"); });
    cancelled.DoModal();
    EXPECT_FALSE(cancelled._openDownloadPage);
    EXPECT_EQ(DownloadPageAddress("en").substr(DownloadPageAddress("en").find('?')), "?reason=fail001&lng=en");
}

} // namespace
