// TestMain.cpp: the entry point of every test program. It sets the
// environment the tests rely on, so a test program behaves the same when run
// by CTest and when started by hand, and never touches the user's own files.
#include "testing/ProgramState.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace {

// Points HOME, the XDG folders and the runtime folder into `home`: the
// settings, logs, locks and documents that the code under test writes by
// default land there.
void UsePrivateHome(const std::filesystem::path& home)
{
    ::setenv("TAVRIN_TEST_HOME", home.c_str(), 1);
    const auto set = [&](const char* name, const char* sub) {
        const std::filesystem::path p = home / sub;
        std::filesystem::create_directories(p);
        ::setenv(name, p.c_str(), 1);
    };
    set("HOME", "home");
    set("XDG_CONFIG_HOME", "home/.config");
    set("XDG_STATE_HOME", "home/.local/state");
    set("XDG_DATA_HOME", "home/.local/share");
    set("XDG_CACHE_HOME", "home/.cache");
    set("XDG_RUNTIME_DIR", "run");
    ::chmod((home / "run").c_str(), 0700);
}

// Puts the program-wide state back before every test (testing/ProgramState.h),
// so a test sees the same language, settings, switches and hooks whatever ran
// before it: the tests run in shuffled order.
class ProgramStateListener : public ::testing::EmptyTestEventListener
{
public:
    // After the global environments: what they set is the state every test starts from.
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) override { CaptureProgramState(); }
    void OnTestStart(const ::testing::TestInfo&) override { RestoreProgramState(); }
};

} // namespace

int main(int argc, char** argv)
{
    // Tests never need a display: Qt draws offscreen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The music font fetched by the setup script.
    ::setenv("TAVRIN_FONT_DIR", TAVRIN_FONT_DIR, 0);
    ::unsetenv("TAVRIN_EXTENDED_FUNCTIONS");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateListener);
    // A private home for the run, removed at the end. Death tests run this
    // program again as a child: it keeps the parent's home, which the parent
    // removes. Without a private home no test runs, as the tests would write
    // into the user's own files.
    std::optional<TempFolder> home;
    if (!std::getenv("TAVRIN_TEST_HOME")) {
        try {
            home.emplace();
            UsePrivateHome(home->Path());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no private home for the tests: %s\n", e.what());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
