// TestMain.cpp: the entry point of every test program. It sets the
// environment the tests rely on, so a test program behaves the same when run
// by CTest and when started by hand, and never touches the user's own files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace {

// A private home for the run: the settings, logs, locks and documents that
// the code under test writes by default land here and are removed at the end.
class PrivateHome
{
public:
    PrivateHome()
    {
        // Death tests run this program again as a child: it keeps the
        // parent's home, which the parent removes.
        if (std::getenv("TAVRIN_TEST_HOME"))
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        _folder = pattern;
        ::setenv("TAVRIN_TEST_HOME", pattern.c_str(), 1);
        const auto set = [&](const char* name, const char* sub) {
            const std::filesystem::path p = _folder / sub;
            std::filesystem::create_directories(p);
            ::setenv(name, p.c_str(), 1);
        };
        set("HOME", "home");
        set("XDG_CONFIG_HOME", "home/.config");
        set("XDG_STATE_HOME", "home/.local/state");
        set("XDG_DATA_HOME", "home/.local/share");
        set("XDG_CACHE_HOME", "home/.cache");
        set("XDG_RUNTIME_DIR", "run");
        ::chmod((_folder / "run").c_str(), 0700);
    }
    ~PrivateHome()
    {
        std::error_code ec;
        if (!_folder.empty())
            std::filesystem::remove_all(_folder, ec);
    }

private:
    std::filesystem::path _folder;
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
    const PrivateHome home;
    return RUN_ALL_TESTS();
}
