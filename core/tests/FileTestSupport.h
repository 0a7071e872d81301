// FileTestSupport.h: what the tests of the file utilities share: a fresh
// folder per test, the boxes and trace lines the code under test shows, and
// the program language set for the test.
#pragma once

#include "core/Language.h"
#include "core/Trace.h"
#include "platform/UiServices.h"
#include "platform/tests/TempFolder.h"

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

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUiServices(&_ui);
        SetDebugOutput([this](const char* text) { _trace += text; });
        _language = GetLanguage();
        SetLanguage(kEnglish);
    }
    void TearDown() override
    {
        SetLanguage(_language);
        SetDebugOutput({});
        SetUiServices(nullptr);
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
};
