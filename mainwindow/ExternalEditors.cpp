// ExternalEditors.cpp: "editors.lua", positions in a file, argument lists and the starts.
#include "mainwindow/ExternalEditors.h"

#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/files/FileUtils.h"
#include "core/lua/CLua.h"
#include "core/text/Language.h"
#include "interchange/musicxml/MusicXMLExport.h"
#include "interchange/musicxml/MusicXMLImport.h"
#include "platform/Process.h"

#include <cstdio>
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

LineAndColumn FindLineAndColumnInFile(const std::string& path, long offset)
{
    if (offset < 0)
        return {};
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        ReportProblem("%s", _7_("Editor-call with inital-line-display not possible for utf16-coded files.",
                                "Zeilenpositionierung f\xFCr Editor-Aufruf nicht m\xF6glich bei UTF16-Dateien.", "", "",
                                "", "", ""));
        return {};
    }
    return FindLineAndColumn(text, offset);
}

namespace {

// The score text of a compressed MusicXML file, in a new temporary ".xml"
// file; empty when the archive holds none (the reason is told).
std::string UnpackedScoreFile(const std::string& archive)
{
    std::string bytes, why;
    if (ReadCompressedMusicXMLBytes(archive, bytes, &why) != 0) {
        ShowMessageStr(why);
        return {};
    }
    const std::string path = MakeTempFilePath("xml");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        ShowErrorF(_7_("couldn't write file %s", "Datei %s konnte nicht geschrieben werden", "", "", "", "", ""),
                   path.c_str());
        return {};
    }
    return path;
}

// A program of "editors.lua" that can be started: a path that is there, or
// a name on the PATH.
bool EditorProgramExists(const std::string& program)
{
    return !FindProgram(program).empty();
}

std::string UserEditorsFile()
{
    return ovGetApp() ? ovGetApp()->GetUserFilePath("editors.lua") : std::string();
}

bool StartChosenEditor(const std::string& file, bool xml, long offset)
{
    const EditorChoice choice = ChooseEditor(UserEditorsFile(), xml);
    if (!choice.start)
        return false;
    std::string error;
    if (StartEditorOn(choice.editor, file, offset, &error))
        return true;
    ShowErrorF(_7_("The editor could not be started: %s", "Der Editor konnte nicht gestartet werden: %s", "", "", "",
                   "", ""),
               error.c_str());
    return false;
}

} // namespace

bool StartEditorOn(const EditorProgram& editor, const std::string& file, long offset, std::string* error)
{
    std::string target = file;
    if (IsCompressedMusicXMLPath(file)) {
        target = UnpackedScoreFile(file);
        if (target.empty()) {
            if (error)
                *error = file;
            return false;
        }
    }
    const LineAndColumn place = FindLineAndColumnInFile(target, offset);
    EditorProgram chosen = editor;
    std::vector<std::string> leading;
    if (chosen.program.empty()) {
        // $VISUAL and $EDITOR may hold options after the program ("code -w").
        chosen = EditorProgram{};
        leading = TemplateWords(DefaultTextEditor());
        if (leading.empty())
            leading.push_back("xdg-open");
        chosen.program = leading.front();
        leading.erase(leading.begin());
    }
    std::vector<std::string> args = EditorArguments(chosen, target, place);
    args.insert(args.begin(), leading.begin(), leading.end());
    return StartProcess(chosen.program, args, error);
}

EditorChoice ChooseEditor(const std::string& configPath, bool xml)
{
    EditorConfig config;
    EditorChoice choice;
    const int loaded = LoadEditorConfig(configPath, config);
    if (loaded == 1) {
        // No "editors.lua": the user's own editor.
        choice.start = true;
        return choice;
    }
    if (loaded != 0) {
        ShowErrorF(_7_("The file %s could not be read.", "Die Datei %s konnte nicht gelesen werden.", "", "", "", "",
                       ""),
                   configPath.c_str());
        return choice;
    }
    if (xml) {
        if (config.xml.program.empty()) {
            ShowErrorF("%s", _7_("XML-editor not configured in editors.lua", "Kein XML-Editor in editors.lua eingetragen!",
                                 "", "", "", "", ""));
            return choice;
        }
        if (!EditorProgramExists(config.xml.program)) {
            ShowErrorF("%s", _7_("XML-editor not found!", "XML-Editor nicht gefunden!", "", "", "", "", ""));
            return choice;
        }
        choice.start = true;
        choice.editor = config.xml;
        return choice;
    }
    choice.start = true;
    const std::string fallback = DefaultTextEditor();
    if (config.text.program.empty()) {
        ShowErrorF(_7_("Ascii-editor not configured in editors.lua, use %s.",
                       "Kein Ascii-Editor in editors.lua eingetragen, benutze %s!", "", "", "", "", ""),
                   fallback.c_str());
    } else if (!EditorProgramExists(config.text.program)) {
        ShowErrorF(_7_("Ascii-Editor %s not found, use %s.", "Ascii-Editor %s nicht gefunden, benutze %s!", "", "", "",
                       "", ""),
                   config.text.program.c_str(), fallback.c_str());
    } else {
        choice.editor = config.text;
    }
    return choice;
}

bool OpenInTextEditor(const std::string& file, long startOffset, long)
{
    return StartChosenEditor(file, false, startOffset);
}

bool StartXmlEditor(const std::string& file, long startOffset, long)
{
    return StartChosenEditor(file, true, startOffset);
}

bool ShowMxlAsXml(const std::string& archive)
{
    const std::string path = UnpackedScoreFile(archive);
    return !path.empty() && StartXmlEditor(path);
}

bool RunFileCompare(const EditorConfig& config, const std::string& first, const std::string& second,
                    std::string* error)
{
    if (config.differ.empty()) {
        if (error)
            *error = "no file-comparison program is named in editors.lua";
        return false;
    }
    IoError failure;
    if (StartProcess(config.differ, {first, second}, &failure))
        return true;
    if (error) {
        char text[256];
        std::snprintf(text, sizeof text,
                      _7_("Error %d when calling the differ.", "Fehler %d beim Aufruf des Dateivergleichers!", "", "", "",
                          "", ""),
                      failure.code);
        *error = std::string(text) + "\n" + failure.Text();
    }
    return false;
}
