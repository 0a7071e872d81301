// OutputTest.cpp: message boxes through the UI services, and quiet mode.
#include "core/app/Output.h"

#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "testing/TimeTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Box
{
    std::string text;
    std::string caption;
    MessageIcon icon;
};

class OutputRecordingUi : public UiServices
{
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons,
                              MessageIcon icon, MessageAnswer defaultAnswer) override
    {
        boxes.push_back({text, caption, icon});
        return defaultAnswer;
    }
    bool IsShiftDown() const override { return false; }
    bool IsCtrlDown() const override { return false; }
    void Beep() override { ++beeps; }

    std::vector<Box> boxes;
    int beeps = 0;
};

class OutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _saved = TheOutput;
        TheOutput = Output();
    }
    void TearDown() override
    {
        TheOutput = _saved;
        SetQuiet(false);
    }
    std::string Log() const { return TempFolder::Read(_folder / "Tavrin_2026-03-01.log"); }

    OutputRecordingUi _ui;
    TempFolder _folder;

private:
    Output _saved;
    ScopedUi _uiHook{&_ui};
    ScopedLogFolder _logFolder{_folder.Path()};
    ScopedLocalTimeSource _clock{[] { return Moment(2026, 3, 1, 9, 5, 7); }};
};

} // namespace

TEST_F(OutputTest, ShowErrorBeforeInitHasTheCaptionApplication)
{
    ShowError("Kein Drucker");
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, "Kein Drucker");
    EXPECT_EQ(_ui.boxes[0].caption, "Application");
    EXPECT_EQ(_ui.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(TheOutput._owner, nullptr);
    EXPECT_FALSE(TheOutput._setForeground);
}

TEST_F(OutputTest, InitSetsOwnerCaptionAndForeground)
{
    int mainWindow = 0;
    TheOutput.Init(&mainWindow, "Tavrin");
    EXPECT_EQ(TheOutput._owner, &mainWindow);
    EXPECT_TRUE(TheOutput._setForeground);
    EXPECT_TRUE(TheOutput._showAll);
    ShowError("x");
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].caption, "Tavrin");
}

TEST_F(OutputTest, ShowSkipsAllButStopBoxesWhenShowAllIsOff)
{
    TheOutput._showAll = false;
    TheOutput.Show("info", MessageIcon::Information);
    TheOutput.Show("warn", MessageIcon::Warning);
    TheOutput.Show("stop", MessageIcon::Error);
    ShowError("error");
    ASSERT_EQ(_ui.boxes.size(), 2u);
    EXPECT_EQ(_ui.boxes[0].text, "stop");
    EXPECT_EQ(_ui.boxes[1].text, "error");
}

TEST_F(OutputTest, ErrorBoxHasItsOwnCaption)
{
    TheOutput.Init(nullptr, "Tavrin");
    EXPECT_EQ(ErrorBox("Failed"), MessageAnswer::Ok);
    ErrorBoxInt("Fehler %d", 7);
    ASSERT_EQ(_ui.boxes.size(), 2u);
    EXPECT_EQ(_ui.boxes[0].caption, "Tavrin-Error");
    EXPECT_EQ(_ui.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(_ui.boxes[1].text, "Fehler 7");
}

TEST_F(OutputTest, ErrorBoxIntCutsAt1023)
{
    ErrorBoxInt((std::string(2000, 'e') + "%d").c_str(), 1);
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, std::string(1023, 'e'));
}

TEST_F(OutputTest, MessagesHaveTheProgramCaption)
{
    ShowMessage("one");
    ShowMessageStr(std::string("two"));
    ShowMessageF("Bar %d of %s", 3, "Flute");
    ShowMessageF("%s", "100% %s %n");  // a caller's text is never a format
    ShowErrorF("File %s not found!", "a.tvn");
    ASSERT_EQ(_ui.boxes.size(), 5u);
    EXPECT_EQ(_ui.boxes[0].text, "one");
    EXPECT_EQ(_ui.boxes[0].caption, "Tavrin");
    EXPECT_EQ(_ui.boxes[1].text, "two");
    EXPECT_EQ(_ui.boxes[2].text, "Bar 3 of Flute");
    EXPECT_EQ(_ui.boxes[3].text, "100% %s %n");
    EXPECT_EQ(_ui.boxes[4].text, "File a.tvn not found!");
    EXPECT_EQ(_ui.boxes[4].caption, "*** Tavrin - ERROR ***");
    EXPECT_EQ(_ui.boxes[4].icon, MessageIcon::Error);
}

TEST_F(OutputTest, LongMessagesAreCut)
{
    const std::string text(5000, 'm');
    ShowMessageF("%s", text.c_str());
    ShowErrorF("%s", text.c_str());
    ShowMessage(text.c_str());  // not formatted: nothing to cut
    ASSERT_EQ(_ui.boxes.size(), 3u);
    EXPECT_EQ(_ui.boxes[0].text, text.substr(0, 2047));
    EXPECT_EQ(_ui.boxes[1].text, text.substr(0, 2047));
    EXPECT_EQ(_ui.boxes[2].text, text);
}

TEST_F(OutputTest, NullTextsShowEmptyBoxes)
{
    const char* none = nullptr;
    ShowMessage(none);
    ShowError(none);
    ErrorBox(none);
    ShowMessageF(none);
    ASSERT_EQ(_ui.boxes.size(), 4u);
    for (const Box& box : _ui.boxes)
        EXPECT_EQ(box.text, "");
}

TEST_F(OutputTest, QuietMessagesGoToTheLogInsteadOfABox)
{
    SetQuiet(true);
    EXPECT_TRUE(IsQuiet());
    ShowMessage("Datei gespeichert");
    ShowMessageF("%d Seiten\n", 4);  // its own line break is not doubled
    ShowMessageStr("100% %s");
    EXPECT_TRUE(_ui.boxes.empty());
    EXPECT_EQ(Log(),
              "2026-03-01,09:05'07: Datei gespeichert\n"
              "2026-03-01,09:05'07: 4 Seiten\n"
              "2026-03-01,09:05'07: 100% %s\n");
}

TEST_F(OutputTest, ErrorsAreShownAlsoInQuietMode)
{
    SetQuiet(true);
    ShowError("stop");
    ErrorBox("box");
    ShowErrorF("File %s cannot be written.", "a.tvn");
    ASSERT_EQ(_ui.boxes.size(), 3u);
    EXPECT_EQ(_ui.boxes[2].text, "File a.tvn cannot be written.");
    // The error dialog's text is kept in the log as well.
    EXPECT_EQ(Log(), "2026-03-01,09:05'07: File a.tvn cannot be written.\n");
}

TEST_F(OutputTest, HeadlessServicesNeverBlock)
{
    std::vector<std::string> lines;
    HeadlessUi headless([&](const std::string& line) { lines.push_back(line); });
    SetUiServices(&headless);
    ShowMessage("hello");
    ErrorBox("bad");
    EXPECT_EQ(lines, (std::vector<std::string>{"Tavrin: hello", "Tavrin-Error: bad"}));
}
