// ConsoleUiTest.cpp: message boxes of a run without windows: UTF-8 on the console, once in the log.
#include "core/app/ConsoleUi.h"

#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/diag/TraceFiles.h"
#include "core/text/Language.h"
#include "testing/TempFolder.h"
#include "testing/TimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ConsoleUiTest : public ::testing::Test
{
protected:
    std::string Log() const { return TempFolder::Read(_folder / "Tavrin_2026-03-01.log"); }

    TempFolder _folder;
    std::vector<std::string> _console;
    ConsoleUi _ui{[this](const std::string& line) { _console.push_back(line); }};

private:
    ScopedLogFolder _folderHook{_folder.Path()};
    ScopedLocalTimeSource _clockHook{[] { return Moment(2026, 3, 1, 9, 5, 7); }};
    ScopedUi _uiHook{&_ui};
};

} // namespace

TEST_F(ConsoleUiTest, EachBoxGoesOnceToTheConsoleAndOnceToTheLogAsUtf8)
{
    ErrorBox("Fehler beim Installieren der Zeichens\xE4tze!");
    ASSERT_EQ(_console.size(), 1u);
    EXPECT_EQ(_console[0], "Tavrin-Error: Fehler beim Installieren der Zeichens\xC3\xA4tze!");
    EXPECT_EQ(Log(), "2026-03-01,09:05'07: Tavrin-Error: Fehler beim Installieren der "
                     "Zeichens\xC3\xA4tze!\n");
}

TEST_F(ConsoleUiTest, CzechTextsComeFromWindows1250)
{
    SetLanguage(kCzech);
    ShowMessage("Data nemohou b\xFDt zaps\xE1na, \xE8\xE1st \xF8" "ady");
    SetLanguage(kGerman);
    ASSERT_EQ(_console.size(), 1u);
    EXPECT_EQ(_console[0], "Tavrin: Data nemohou b\xC3\xBDt zaps\xC3\xA1na, \xC4\x8D\xC3\xA1st "
                           "\xC5\x99" "ady");
}

TEST_F(ConsoleUiTest, AQuietErrorIsLoggedOnce)
{
    SetQuiet(true);
    ShowErrorF("Datei %s nicht gefunden!", "a.tvn");
    SetQuiet(false);
    EXPECT_EQ(_console.size(), 1u);
    EXPECT_EQ(Log(), "2026-03-01,09:05'07: *** Tavrin - ERROR ***: Datei a.tvn nicht gefunden!\n");
}
