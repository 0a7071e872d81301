// ExternalEditors.cpp: "editors.lua", positions in a file, argument lists and the starts.
#include "mainwindow/ExternalEditors.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "platform/Process.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

void ReadEditorTable(lua_State* L, const char* key, EditorProgram& editor)
{
    if (!CLua::GetTableField(L, key))
        return;
    editor.program = CLua::GetStringFieldDefault(L, "program", editor.program);
    editor.parameters = CLua::GetStringFieldDefault(L, "parameters", editor.parameters);
    editor.parametersL = CLua::GetStringFieldDefault(L, "parametersL", editor.parametersL);
    editor.parametersLC = CLua::GetStringFieldDefault(L, "parametersLC", editor.parametersLC);
    CLua::Pop(L);
}

void ReplaceAllIn(std::string& text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

std::vector<std::string> TemplateWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

} // namespace

int LoadEditorConfig(const std::string& path, EditorConfig& config)
{
    std::ifstream probe(path);
    if (!probe)
        return 1;
    probe.close();
    LuaStatePtr L = CLua::NewState(CLua::kLevelNone);
    if (!L || CLua::DoFile(L, path).code != 0 || !L)
        return 2;
    if (CLua::GetGlobalTable(L.get(), "editors")) {
        ReadEditorTable(L.get(), "xml", config.xml);
        ReadEditorTable(L.get(), "text", config.text);
        CLua::Pop(L.get());
    }
    if (CLua::GetGlobalTable(L.get(), "differ")) {
        config.differ = CLua::GetStringFieldDefault(L.get(), "program", config.differ);
        CLua::Pop(L.get());
    }
    return 0;
}

LineAndColumn FindLineAndColumn(const std::string& text, long offset)
{
    LineAndColumn place;
    if (offset < 0 || static_cast<size_t>(offset) > text.size())
        return place;
    // An offset at the start of a line belongs to that line, column 1.
    place.line = 1;
    size_t lineStart = 0;
    for (size_t p = 0; p < static_cast<size_t>(offset); ++p) {
        if (text[p] == '\n') {
            ++place.line;
            lineStart = p + 1;
        }
    }
    place.column = static_cast<int>(static_cast<size_t>(offset) - lineStart) + 1;
    return place;
}

std::vector<std::string> EditorArguments(const EditorProgram& editor, const std::string& file, LineAndColumn place)
{
    std::string chosen = editor.parameters;
    if (place.column >= 0 && !editor.parametersLC.empty())
        chosen = editor.parametersLC;
    else if (place.line >= 0 && !editor.parametersL.empty())
        chosen = editor.parametersL;
    if (chosen.empty())
        chosen = "{FILE}";
    std::vector<std::string> args = TemplateWords(chosen);
    for (std::string& arg : args) {
        // The path goes in last, so nothing inside it is read as a placeholder.
        if (place.line >= 0)
            ReplaceAllIn(arg, "{LINE}", std::to_string(place.line));
        if (place.column >= 0)
            ReplaceAllIn(arg, "{COLUMN}", std::to_string(place.column));
        ReplaceAllIn(arg, "{FILE}", file);
    }
    return args;
}

std::string DefaultTextEditor()
{
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "xdg-open";
}

bool StartEditorOn(const EditorProgram& editor, const std::string& file, long offset, std::string* error)
{
    LineAndColumn place;
    if (offset >= 0) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        place = FindLineAndColumn(text, offset);
    }
    EditorProgram chosen = editor;
    if (chosen.program.empty()) {
        chosen = EditorProgram{};
        chosen.program = DefaultTextEditor();
    }
    return StartProcess(chosen.program, EditorArguments(chosen, file, place), error);
}

namespace {

bool StartConfiguredEditor(const std::string& file, bool xml)
{
    EditorConfig config;
    LoadEditorConfig(ovGetApp() ? ovGetApp()->GetUserFilePath("editors.lua") : std::string(), config);
    const EditorProgram& editor = xml && !config.xml.program.empty() ? config.xml : config.text;
    std::string error;
    if (StartEditorOn(editor, file, -1, &error))
        return true;
    ShowMessageStr(std::string(_7_("The editor could not be started: ", "Der Editor konnte nicht gestartet werden: ",
                                   "", "", "", "", "")) +
                   error);
    return false;
}

} // namespace

bool OpenInTextEditor(const std::string& file)
{
    return StartConfiguredEditor(file, false);
}

bool StartXmlEditor(const std::string& file)
{
    return StartConfiguredEditor(file, true);
}

bool RunFileCompare(const EditorConfig& config, const std::string& first, const std::string& second,
                    std::string* error)
{
    if (config.differ.empty()) {
        if (error)
            *error = "no file-comparison program is named in editors.lua";
        return false;
    }
    return StartProcess(config.differ, {first, second}, error);
}
