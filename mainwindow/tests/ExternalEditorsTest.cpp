// ExternalEditorsTest.cpp: "editors.lua", positions, and the argument lists
// editors and the comparison program are started with, seen by a recording
// stand-in program.
#include "mainwindow/ExternalEditors.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A program that writes each of its arguments on a line of its own.
fs::path WriteRecordingProgram(const TempFolder& dir)
{
    const fs::path program = dir / "record.sh";
    TempFolder::Write(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

std::string RecordedArguments(const fs::path& program)
{
    const fs::path args = program.string() + ".args";
    for (int i = 0; i < 200 && !fs::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(args);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(ExternalEditors, LinesAndColumnsOfOffsets)
{
    const std::string text = "ab\r\ncd\nef";
    const struct { long offset; int line, column; } cases[] = {
        {0, 1, 1}, {1, 1, 2}, {4, 2, 1}, {5, 2, 2}, {7, 3, 1}, {9, 3, 3}, {-1, -1, -1}, {10, -1, -1}};
    for (const auto& c : cases) {
        const LineAndColumn place = FindLineAndColumn(text, c.offset);
        EXPECT_EQ(place.line, c.line) << c.offset;
        EXPECT_EQ(place.column, c.column) << c.offset;
    }
}

TEST(ExternalEditors, TheConfigurationIsReadAsValuesOnly)
{
    TempFolder dir;
    const fs::path file = dir / "editors.lua";
    TempFolder::Write(file, "editors = { xml = { program = \"xmled\", parametersL = \"+{LINE} {FILE}\" },\n"
                            "            text = { program = \"vi\" } }\ndiffer = { program = \"meld\" }\n");
    EditorConfig config;
    config.text.parameters = "kept";
    EXPECT_EQ(LoadEditorConfig(file.string(), config), 0);
    EXPECT_EQ(config.xml.program, "xmled");
    EXPECT_EQ(config.xml.parametersL, "+{LINE} {FILE}");
    EXPECT_EQ(config.text.program, "vi");
    EXPECT_EQ(config.text.parameters, "kept");
    EXPECT_EQ(config.differ, "meld");
    EXPECT_EQ(LoadEditorConfig((dir / "none.lua").string(), config), 1);
    TempFolder::Write(file, "os.execute('touch x') editors = {}\n");
    EXPECT_EQ(LoadEditorConfig(file.string(), config), 2);
}

TEST(ExternalEditors, EveryPathIsOneArgumentWhateverItHolds)
{
    EditorProgram editor;
    editor.parameters = "\"{FILE}\"";
    editor.parametersL = "--line {LINE} \"{FILE}\"";
    editor.parametersLC = "{FILE}:{LINE}:{COLUMN}";
    const std::string hostile = "/tmp/a b\"; rm -rf {LINE} $(x).oxel";
    EXPECT_EQ(EditorArguments(editor, hostile, {}), (std::vector<std::string>{hostile}));
    EXPECT_EQ(EditorArguments(editor, hostile, {3, -1}), (std::vector<std::string>{"--line", "3", hostile}));
    EXPECT_EQ(EditorArguments(editor, "/x.oxel", {3, 7}), (std::vector<std::string>{"/x.oxel:3:7"}));

    TempFolder dir;
    const fs::path program = WriteRecordingProgram(dir);
    const fs::path file = dir / "my score.oxel";
    TempFolder::Write(file, "Music\nVoice c d e\n");
    editor.program = program.string();
    std::string error;
    ASSERT_TRUE(StartEditorOn(editor, file.string(), 8, &error)) << error;
    EXPECT_EQ(RecordedArguments(program), file.string() + ":2:3\n");

    fs::remove(program.string() + ".args");
    EditorConfig config;
    config.differ = program.string();
    ASSERT_TRUE(RunFileCompare(config, "/tmp/one file.oxel", "/tmp/other \"file\".oxel", &error)) << error;
    EXPECT_EQ(RecordedArguments(program), "/tmp/one file.oxel\n/tmp/other \"file\".oxel\n");
    EXPECT_FALSE(RunFileCompare(EditorConfig{}, "a", "b", &error));
}
