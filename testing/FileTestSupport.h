// FileTestSupport.h: what the tests of the file utilities share: a fresh
// folder per test, the boxes and trace lines the code under test shows, the
// program language set for the test, and a current folder that is always
// given back.
#pragma once

#include "core/text/Language.h"
#include "core/diag/LogSink.h"
#include "core/diag/Trace.h"
#include "platform/UiServices.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

struct ShownBox
{
    std::string text;
    MessageIcon icon;
};

class RecordingBoxes : public UiServices
{
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageButtons,
                              MessageIcon icon, MessageAnswer defaultAnswer) override
    {
        boxes.push_back({text, icon});
        return defaultAnswer;
    }
    bool IsShiftDown() const override { return false; }
    bool IsCtrlDown() const override { return false; }
    void Beep() override {}

    std::vector<ShownBox> boxes;
};

// Makes `folder` the process's current folder for its lifetime and then
// gives the previous one back, also when an assertion or an exception ends
// the test early: a test that left the process inside its own (since
// removed) folder would break every later test that asks for the current
// folder.
class CurrentFolderGuard
{
public:
    explicit CurrentFolderGuard(const std::filesystem::path& folder)
        : _before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolderGuard()
    {
        std::error_code ec;
        std::filesystem::current_path(_before, ec);
    }
    CurrentFolderGuard(const CurrentFolderGuard&) = delete;
    CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

private:
    std::filesystem::path _before;
};

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Trace lines come here even if an earlier test left a log window registered.
        _logWin = GetLogWin();
        SetLogWin(nullptr);
        _language = GetLanguage();
        SetLanguage(kEnglish);
    }
    void TearDown() override
    {
        SetLanguage(_language);
        SetLogWin(_logWin);
    }

    // A path in this test's folder, as the model spells paths.
    std::string P(const std::string& name) const { return (_folder.Path() / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const { TempFolder::Write(_folder / name, bytes); }
    std::string Read(const std::string& name) const { return TempFolder::Read(_folder / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(_folder / name); }

    // The names in this test's folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder _folder;
    RecordingBoxes _ui;
    std::string _trace;

private:
    int _language = kGerman;
    LogSink* _logWin = nullptr;
    ScopedUi _uiHook{&_ui};
    ScopedDebugOutput _traceHook{[this](const char* text) { _trace += text; }};
};
