// ExternalEditors.h: text and XML files opened in the user's editors and two
// files compared, as "editors.lua" names the programs. Every program gets an
// argument list in which each path is one argument: no command line is built
// and no shell reads it.
#pragma once

#include <string>
#include <vector>

struct EditorProgram
{
    std::string program;
    std::string parameters;     // "{FILE}", "{LINE}", "{COLUMN}" stand for the place
    std::string parametersL;    // when the line is known
    std::string parametersLC;   // when line and column are known
};

struct EditorConfig
{
    EditorProgram xml, text;
    std::string differ;
};

// Reads the tables "editors" (subtables "xml", "text") and "differ" of the
// file into `config`; a value the file does not name keeps what `config`
// held. 0 read, 1 the file is missing, 2 it could not be run. The file runs
// without any library: it can only set values.
int LoadEditorConfig(const std::string& path, EditorConfig& config);

// The 1-based line and column of a byte offset in the text (lines end with
// "\r\n" or "\n"); -1, -1 for a negative offset or one beyond the text.
struct LineAndColumn
{
    int line = -1, column = -1;
};
LineAndColumn FindLineAndColumn(const std::string& text, long offset);

// The arguments of an editor start: the template chosen by what is known,
// split into words at blanks (double quotes group words and are dropped),
// then the placeholders replaced inside each word, so a path with blanks or
// quotes stays one argument.
std::vector<std::string> EditorArguments(const EditorProgram& editor, const std::string& file, LineAndColumn place);

// The program that opens a text file when "editors.lua" names none: $VISUAL,
// then $EDITOR, then the desktop's opener (xdg-open).
std::string DefaultTextEditor();

// The place of a byte offset in a file. A UTF-16 file (its first bytes FF FE)
// has no place: the problem list says why.
LineAndColumn FindLineAndColumnInFile(const std::string& path, long offset);

// Starts the editor of `editor` (or DefaultTextEditor when it names none) on
// the file at the offset (-1: none); false with the reason when it could not start.
// A compressed MusicXML file is opened as its score text, unpacked into a
// temporary ".xml" file.
bool StartEditorOn(const EditorProgram& editor, const std::string& file, long offset, std::string* error);

// The editor "editors.lua" (at `configPath`) names for text or XML files.
// Without the file: the default editor (DefaultTextEditor). A file that
// cannot be run starts nothing (its error is shown). With it: an XML editor
// that is not named or not found is told and starts nothing; a text editor
// that is not named or not found is told and the default editor stands in.
struct EditorChoice
{
    bool start = false;
    EditorProgram editor;   // program empty: the default editor
};
EditorChoice ChooseEditor(const std::string& configPath, bool xml);

// The user's text editor (XML editor) of "editors.lua" in the user folder
// on the file, at the place of `startOffset` (-1: none; the end offset takes
// no part). A start that fails is told to the user with the reason; false then.
bool OpenInTextEditor(const std::string& file, long startOffset = -1, long endOffset = -1);
bool StartXmlEditor(const std::string& file, long startOffset = -1, long endOffset = -1);
// The score text of a compressed MusicXML file in the XML editor.
bool ShowMxlAsXml(const std::string& archive);

// Starts the comparison program with the two files as its two arguments.
bool RunFileCompare(const EditorConfig& config, const std::string& first, const std::string& second,
                    std::string* error);
