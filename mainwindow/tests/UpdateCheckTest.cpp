// UpdateCheckTest.cpp: the update description read as data (no libraries, a
// budget), its answers, and the whole check against a local HTTP server
// started by the test: the request carries only product, build and platform,
// and a failed download ends the running state.
#include "mainwindow/UpdateCheck.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "platform/UiServices.h"
#include "testing/RecordingUi.h"
#include "platform/Process.h"
#include "testing/AppTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class UpdateCheckTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        folder = fs::absolute(temp.Path());
    }
    std::string Script(const std::string& name, const std::string& text)
    {
        const std::string path = (folder / name).string();
        std::ofstream(path) << text;
        return path;
    }
    static void SetAddress(const std::string& address)
    {
        SetIniSection("Update");
        ASSERT_TRUE(IniWriteString("address", address));
        ResetIniSection();
    }

    TempFolder temp;
    fs::path folder;
};

constexpr char kOffer[] =
    "function check(lang, prod, major, minor, build, mac, beta)\n"
    "  if build == 0 then return 1, 'Build ' .. build .. ' lang ' .. lang .. ' beta ' .. beta, 'https://example.org/get' end\n"
    "  return 0, 'current', ''\n"
    "end\n";

} // namespace

TEST_F(UpdateCheckTest, TheDescriptionIsReadAsData)
{
    UpdateCheckStatus status;
    ASSERT_TRUE(status.StartManual(true, true));
    EXPECT_TRUE(RunUpdateInfoScript(status, Script("offer.lua", kOffer)));
    EXPECT_EQ(status._code, 1);
    EXPECT_EQ(status._offerText.rfind("Build 0 lang ", 0), 0u) << status._offerText;
    EXPECT_NE(status._offerText.find("beta 1"), std::string::npos);
    EXPECT_EQ(status._updateLocation, "https://example.org/get");

    struct Case { const char* name; const char* text; };
    const Case failing[] = {
        // No library is there: a description cannot run programs or touch files.
        {"os", "function check() os.execute('touch ran') return 1, '', '' end"},
        {"io", "io.open('ran', 'w')"},
        // A description that runs forever is stopped by its budget.
        {"loop", "while true do end"},
        {"nocheck", "x = 1"},
        {"syntax", "function check( return"},
    };
    for (const Case& c : failing) {
        UpdateCheckStatus s;
        s.StartManual(false, false);
        EXPECT_FALSE(RunUpdateInfoScript(s, Script(std::string(c.name) + ".lua", c.text))) << c.name;
        EXPECT_EQ(s._code, UpdateCheckStatus::kFailed) << c.name;
        EXPECT_FALSE(s._errorText.empty()) << c.name;
        // The running state has ended: the next start is taken.
        EXPECT_TRUE(s.StartManual(false, false)) << c.name;
    }
    EXPECT_FALSE(fs::exists("ran"));
    EXPECT_TRUE(IsOpenableUpdateLocation("https://example.org/x"));
    EXPECT_FALSE(IsOpenableUpdateLocation("file:///bin/sh"));
    EXPECT_FALSE(IsOpenableUpdateLocation("/tmp/update.sh"));
}

TEST_F(UpdateCheckTest, TheWholeCheckAgainstALocalServer)
{
    // Off without an address.
    UpdateCheckStatus off;
    off.StartManual(false, false);
    RunUpdateCheck(off);
    EXPECT_EQ(off._code, UpdateCheckStatus::kFailed);

    Script("info.lua", kOffer);
    // A tiny server: prints its port, then each request's path, one per line.
    const std::string server = Script(
        "server.py",
        "import http.server, sys, os\n"
        "os.chdir(sys.argv[1])\n"
        "class H(http.server.SimpleHTTPRequestHandler):\n"
        "    def log_message(self, *a):\n"
        "        pass\n"
        "    def do_GET(self):\n"
        "        print(self.path, flush=True)\n"
        "        super().do_GET()\n"
        "s = http.server.HTTPServer(('127.0.0.1', 0), H)\n"
        "print(s.server_address[1], flush=True)\n"
        "s.serve_forever()\n");
    ChildProcess child;
    IoError error;
    ASSERT_TRUE(child.Start("python3", {server, folder.string()}, &error)) << error.Text();
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lines.empty() && std::chrono::steady_clock::now() < deadline) {
        for (std::string& line : child.ReadLines())
            lines.push_back(line);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(lines.empty()) << "the test server did not start";
    const std::string port = lines.front();
    SetAddress("http://127.0.0.1:" + port + "/info.lua");

    UpdateCheckStatus status;
    ASSERT_TRUE(status.StartManual(false, true));
    RunUpdateCheck(status);
    EXPECT_EQ(status._code, 1) << status._errorText;
    EXPECT_EQ(status._updateLocation, "https://example.org/get");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (std::string& line : child.ReadLines())
        lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "/info.lua?prod=1&build=0&os=linux");

    // A description that is not there: the check fails and can start again.
    SetAddress("http://127.0.0.1:" + port + "/missing.lua");
    UpdateCheckStatus missing;
    missing.StartManual(false, false);
    RunUpdateCheck(missing);
    EXPECT_EQ(missing._code, UpdateCheckStatus::kFailed);
    EXPECT_TRUE(missing.StartManual(false, false));
    child.Stop();
}

TEST_F(UpdateCheckTest, OneCheckAtATime)
{
    SetAddress("");
    EXPECT_TRUE(StartUpdateCheck(false, false));
    JoinUpdateCheck();
    // The worker failed (no address): the state is no longer running.
    EXPECT_EQ(TheUpdateStatus()._code, UpdateCheckStatus::kFailed);
    TheUpdateStatus()._code = UpdateCheckStatus::kRunning;
    EXPECT_FALSE(StartUpdateCheck(false, false));
    TheUpdateStatus()._code = UpdateCheckStatus::kNone;
}

TEST_F(UpdateCheckTest, LaterSkipsTheAutomaticCheckForTheDayAndNoAsksAgainAtTheNextStart)
{
    // An application for this test only, as the program's other tests expect.
    int argc = 1;
    char name[] = "mainwindow_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);
    SetLanguage(kEnglish);
    RecordingUi ui;
    ScopedUi installed(&ui);
    const bool wasOn = AppSettings::_autoUpdateCheck;
    AppSettings::_autoUpdateCheck = true;
    // Nothing listens there: the download fails at once.
    SetAddress("http://127.0.0.1:9/info.lua");
    UpdateCheckStatus& status = TheUpdateStatus();
    auto offer = [&](const char* button) {
        status._code = UpdateCheckStatus::kOffered;
        status._automatic = true;
        status._offerText = "Tavrin 9 is there";
        status._updateLocation = "";   // nothing to open in a test
        WhileOpen([button] { ClickButton(button); });
        HandleAutomaticUpdateResult();
        EXPECT_EQ(status._code, UpdateCheckStatus::kDone);
    };
    auto storedDay = [] {
        SetIniSection("General");
        int day = -7;
        IniReadIntDefault("RecentAutoUpdateCheckDay", -1, day);
        return day;
    };

    offer("Later");
    EXPECT_EQ(storedDay(), UpdateCheckDayOfYear());
    EXPECT_FALSE(StartAutomaticUpdateCheck());   // not again today

    offer("No");
    EXPECT_EQ(storedDay(), -1);
    ASSERT_TRUE(StartAutomaticUpdateCheck());
    JoinUpdateCheck();
    EXPECT_EQ(status._code, UpdateCheckStatus::kFailed);
    EXPECT_TRUE(status._downloadFailed);
    // A failed download of the automatic check passes without a word.
    HandleAutomaticUpdateResult();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(status._code, UpdateCheckStatus::kDone);

    // A description that fails is reported.
    status._code = UpdateCheckStatus::kFailed;
    status._downloadFailed = false;
    status._errorText = "Error while checking for an update!";
    HandleAutomaticUpdateResult();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("Error while checking"), std::string::npos);

    status = UpdateCheckStatus();
    AppSettings::_autoUpdateCheck = wasOn;
}
