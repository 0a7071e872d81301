// AppTestSupport.h: a fresh, private start of the application object for tests.
//
// Every test gets its own folder with a home, XDG folders, an executable folder
// and a program data folder; the environment points there, so no test touches
// the real home, and nothing a test finds depends on what another test (or
// the user's own environment) left behind. TearDown puts the environment back
// as it was. Start() builds a new App and runs App::Init on those folders.
#pragma once

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Ini.h"
#include "core/text/Language.h"
#include "platform/IniFile.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppFixture : public ::testing::Test
{
public:
    // Program-wide state back to how the program loads.
    static void Reset()
    {
        ovDestroyApp();
        AppSettings::ResetToDefaults();
        ForgetIniFilePath();
        ResetIniSection();
        SetLanguage(kGerman);
    }

protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* name : kIsolatedVariables) {
            const char* value = std::getenv(name);
            _savedEnvironment.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        _folder = std::make_unique<TempFolder>();
        // The XDG rules ignore relative folders: a relative temporary folder
        // would send the program back to the real home.
        _root = fs::absolute(_folder->Path());
        for (const char* sub : {"home", "config", "state", "data", "cache", "run", "prog/data"})
            fs::create_directories(_root / sub);
        fs::permissions(_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("HOME", (_root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (_root / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (_root / "state").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (_root / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (_root / "cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (_root / "run").c_str(), 1);
        ::unsetenv("TAVRIN_EXTENDED_FUNCTIONS");
        ::unsetenv("TAVRIN_DATA_DIR");
        Reset();
    }

    void TearDown() override
    {
        Reset();
        _folder.reset();
        for (size_t i = 0; i < std::size(kIsolatedVariables); ++i) {
            if (_savedEnvironment[i])
                ::setenv(kIsolatedVariables[i], _savedEnvironment[i]->c_str(), 1);
            else
                ::unsetenv(kIsolatedVariables[i]);
        }
    }

    // A new start: a fresh App initialised on this test's folders.
    App& Start()
    {
        Reset();
        App& app = *ovGetApp();
        AppStartFolders folders;
        folders.executableFolder = ExecutableFolder();
        folders.dataFolder = DataFolder();
        app.Init("", 5, folders);
        return app;
    }

    std::filesystem::path ExecutableFolder() const { return _root / "prog"; }
    std::filesystem::path DataFolder() const { return _root / "prog" / "data"; }
    std::filesystem::path Home() const { return _root / "home"; }
    std::filesystem::path UserFolder() const { return _root / "config" / "tavrin"; }
    std::filesystem::path IniPath() const { return UserFolder() / "Tavrin.ini"; }
    std::filesystem::path Root() const { return _root; }

    static std::string ReadValue(const std::filesystem::path& ini, const char* section,
                                 const char* key)
    {
        return IniFile(ini).Find(section, key).value_or("<missing>");
    }

    static void WriteValue(const std::filesystem::path& ini, const char* section,
                           const char* key, const std::string& value)
    {
        ASSERT_TRUE(IniFile(ini).WriteString(section, key, value));
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        TempFolder::Write(file, text);
    }

    static std::string ReadFile(const std::filesystem::path& file) { return TempFolder::Read(file); }

private:
    // What the fixture changes; start-up also extends PATH.
    static constexpr const char* kIsolatedVariables[] = {
        "HOME",           "XDG_CONFIG_HOME", "XDG_STATE_HOME",           "XDG_DATA_HOME",
        "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TAVRIN_EXTENDED_FUNCTIONS", "TAVRIN_DATA_DIR",
        "PATH",
    };

    std::unique_ptr<TempFolder> _folder;
    std::filesystem::path _root;
    std::vector<std::optional<std::string>> _savedEnvironment;
};
