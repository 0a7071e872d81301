// UiServicesTest.cpp: the headless message services and installing other services.
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HeadlessUi, WritesCaptionAndTextAndAnswersTheDefault)
{
    std::vector<std::string> lines;
    HeadlessUi ui([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(ui.ShowMessage("Datei \x84x\x93 fehlt", "Tavrin", MessageButtons::YesNo,
                             MessageIcon::Question, MessageAnswer::No),
              MessageAnswer::No);
    EXPECT_EQ(ui.ShowMessage("ok", "Info", MessageButtons::Ok, MessageIcon::None,
                             MessageAnswer::Ok),
              MessageAnswer::Ok);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Tavrin: Datei \x84x\x93 fehlt");  // Windows-1252 bytes as they are
    EXPECT_EQ(lines[1], "Info: ok");

    EXPECT_FALSE(ui.IsShiftDown());
    ui.SetModifiers(true, false);
    EXPECT_TRUE(ui.IsShiftDown());
    EXPECT_FALSE(ui.IsCtrlDown());
}

TEST(HeadlessUi, InstalledServicesReplaceTheDefaultUntilReset)
{
    UiServices& original = TheUi();
    HeadlessUi mine([](const std::string&) {});
    SetUiServices(&mine);
    EXPECT_EQ(&TheUi(), &mine);
    SetUiServices(nullptr);
    EXPECT_EQ(&TheUi(), &original);
    EXPECT_EQ(TheUi().ShowMessage("to stderr", "Test", MessageButtons::OkCancel,
                                  MessageIcon::Warning, MessageAnswer::Cancel),
              MessageAnswer::Cancel);
}
