// ExternalEditorsTest.cpp: "editors.lua", positions, and the argument lists
// editors and the comparison program are started with, seen by a recording
// stand-in program.
#include "mainwindow/ExternalEditors.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    config.differ = (dir / "no-such-differ").string();
    EXPECT_FALSE(RunFileCompare(config, "a", "b", &error));
    EXPECT_NE(error.find(" 2 "), std::string::npos) << error;   // the error number: no such file
}

TEST(ExternalEditors, TheChoiceFollowsWhatEditorsLuaSays)
{
    SetLanguage(GetLanguageIndex("en"));   // the messages below are the English ones
    TempFolder dir;
    const fs::path file = dir / "editors.lua";
    const std::string here = WriteRecordingProgram(dir).string();
    const std::string fallback = DefaultTextEditor();
    const struct
    {
        const char* lua;        // nullptr: no file
        bool xml;
        bool start;
        bool ownEditor;         // the file's program (else the default editor)
        std::string message;    // "" none
    } cases[] = {
        {nullptr, false, true, false, ""},
        {nullptr, true, true, false, ""},
        {"editors = { text = { program = 'HERE' } }", false, true, true, ""},
        {"editors = { text = { program = 'HERE' } }", true, false, false, "XML-editor not configured in editors.lua"},
        {"editors = { xml = { program = 'HERE' } }", true, true, true, ""},
        {"editors = { xml = { program = 'HERE' } }", false, true, false,
         "Ascii-editor not configured in editors.lua, use " + fallback + "."},
        {"editors = { text = { program = '/no/such/editor' } }", false, true, false,
         "Ascii-Editor /no/such/editor not found, use " + fallback + "."},
        {"editors = { xml = { program = 'no-such-xml-editor-here' } }", true, false, false, "XML-editor not found!"},
        {"editors = { text = { program = ", false, false, false, "could not be read"},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        if (c.lua) {
            std::string lua = c.lua;
            const size_t at = lua.find("HERE");
            if (at != std::string::npos)
                lua.replace(at, 4, here);
            TempFolder::Write(file, lua + "\n");
        }
        RecordingUi ui;
        ScopedUi hook(&ui);
        const EditorChoice choice = ChooseEditor(file.string(), c.xml);
        const std::string shown = ui.boxes.empty() ? "" : ui.boxes.front();
        EXPECT_EQ(choice.start, c.start) << (c.lua ? c.lua : "no file");
        EXPECT_EQ(choice.editor.program, c.ownEditor ? here : "") << (c.lua ? c.lua : "no file");
        if (c.message.empty())
            EXPECT_TRUE(ui.boxes.empty()) << shown;
        else
            EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
}

TEST(ExternalEditors, AUtf16FileHasNoPlaceAndSaysWhy)
{
    TempFolder dir;
    const fs::path file = dir / "wide.xml";
    SetLanguage(GetLanguageIndex("en"));
    TempFolder::Write(file, std::string("\xFF\xFE<\0a\0>\0\r\0\n\0", 12));
    ProblemList problems;
    ScopedProblemList hook(&problems);
    const LineAndColumn place = FindLineAndColumnInFile(file.string(), 4);
    EXPECT_EQ(place.line, -1);
    EXPECT_EQ(place.column, -1);
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_NE(problems.Messages()[0].find("utf16"), std::string::npos) << problems.Messages()[0];

    const fs::path plain = dir / "plain.oxel";
    TempFolder::Write(plain, "abc\r\nde\r\n");
    EXPECT_EQ(FindLineAndColumnInFile(plain.string(), 6).line, 2);
    EXPECT_EQ(problems.Count(), 1u);
}

TEST(ExternalEditors, ACompressedScoreOpensAsItsScoreText)
{
    TempFolder dir;
    const fs::path program = WriteRecordingProgram(dir);
    const fs::path archive = dir / "my score.mxl";
    const std::string score = "<?xml version=\"1.0\"?>\n<score-partwise/>\n";
    TempFolder::Write(archive, MakeMusicXMLContainer(score));
    EditorProgram editor;
    editor.program = program.string();
    std::string error;
    ASSERT_TRUE(StartEditorOn(editor, archive.string(), -1, &error)) << error;
    const std::string args = RecordedArguments(program);
    ASSERT_FALSE(args.empty());
    const std::string opened = args.substr(0, args.size() - 1);
    EXPECT_EQ(fs::path(opened).extension(), ".xml");
    std::ifstream in(opened, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), score);
    fs::remove(opened);
}

TEST(ExternalEditors, TheUsersEditorMayCarryOptions)
{
    TempFolder dir;
    const fs::path program = WriteRecordingProgram(dir);
    const fs::path file = dir / "notes.txt";
    TempFolder::Write(file, "x\n");
    const char* before = std::getenv("VISUAL");
    const std::string kept = before ? before : "";
    setenv("VISUAL", (program.string() + " --wait").c_str(), 1);
    std::string error;
    const bool started = StartEditorOn(EditorProgram{}, file.string(), -1, &error);
    if (before)
        setenv("VISUAL", kept.c_str(), 1);
    else
        unsetenv("VISUAL");
    ASSERT_TRUE(started) << error;
    EXPECT_EQ(RecordedArguments(program), "--wait\n" + file.string() + "\n");
}
