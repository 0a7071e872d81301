// Parser.h: the base of the Oxel readers: inputs and their stack, lexical rules, definitions, messages.
#pragma once

#include "text/TeXParser.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NoteValue;
class OxelProgress;
class ParTab;
class TextFont;
struct CPoint;
struct CRect;

// One input of the reader: a file or a text.
struct ParserInput
{
    std::istream* stream = nullptr;   // not owned unless `owned` holds it
    bool isFile = false;              // only files count lines and report their name
    int line = 0;                     // 1 at the start of a file, 0 for texts
    std::string name;                 // the file; for a pushed text the input that pushed it
    int pendingUngets = 0;            // characters stepped back and not yet read again
    bool atEnd = false;               // the last read found the end: stepping back does nothing
    std::unique_ptr<std::istream> owned;  // streams the reader opened itself (includes, pushed texts)

    static ParserInput File(std::istream* stream, const std::string& path);
    static ParserInput Text(std::istream* stream);
};

// A text macro: "Def Name@n {text}"; "@1".."@9" in the text stand for its arguments.
struct OxelDefinition
{
    int argCount = 0;
    std::string text;
};
using OxelDefinitionMap = std::map<std::string, OxelDefinition>;

// The input trace: while on, every character read is echoed to the debug trace.
void SetOxelInputTrace(bool on);
bool OxelInputTrace();

class Parser : public TeXParser
{
public:
    static constexpr int kMaxMessages = 100;
    static constexpr int kMaxStackedInputs = 31;

    // `input` belongs to the caller and is overwritten when inputs are switched.
    // Without a stack the reader makes its own. `messages` may be null: the
    // derived reader then gives its own list.
    Parser(ParserInput* input, std::vector<ParserInput>* inputStack, OxelProgress* progress,
           std::vector<std::string>* messages);
    ~Parser() override;

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // -- the character reader
    void SkipWhitespace() override;
    int ReadInt() override;
    void ReadString(std::string& out) override;
    bool GetChar(char& c) override;
    void Unget() override;
    bool TryChar(char c) override;

    // -- what the derived readers give
    virtual void ExecuteCommand(const std::string& word) = 0;
    virtual std::string GetFilePosition();
    virtual std::string GetContext() { return {}; }

    // Reports an error: formats with printf rules, then ReportError. A text
    // that is to be shown as it stands goes through ErrorText.
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ErrorText(const std::string& text) { ReportError(text); }
    // The base throws OxelException after telling the progress window; the
    // document and voice readers report and set `finished` to 2 instead.
    virtual void ReportError(const std::string& text);

    void Warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WarningText(const std::string& text);
    void AddMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // kind ": " text, then the context and the position; cut to 1023 bytes.
    std::string FormatMessage(const char* kind, const std::string& text);

    // -- characters
    bool ReadChar(char& c);
    char ReadNextChar();
    void Expect(char c);
    void ExpectText(const char* text);
    int TryOneOf(const char* set);                // index in the set, or -1
    std::string ReadCharsOf(const char* set);
    bool TryLongBracket(char c, int& level);
    void SkipComma();
    void ExpectEquals();
    void SkipEquals();
    // True when the current input has no character left. The readers of values
    // never cross into a suspended input, so a value that is still open there ends.
    bool AtEndOfInput();

    // -- tokens
    std::string ReadWord();
    std::string ReadIdentifier();
    double ReadReal();
    int ReadLength();
    // Reads the unit word after a number ("mm", "cm", "in"): true when a word
    // followed, with scale the factor to 1/100 mm (1 for an unknown word).
    bool ReadLengthUnit(double& scale);
    void ReadPoint(CPoint& p);
    void ReadPointUp(CPoint& p);
    void ReadRect(CRect& r);
    void ReadRectUp(CRect& r);
    uint32_t ReadColor();
    void ReadStringValue(std::string& out);
    std::string ReadParameterValue();
    std::string ReadFileName();
    std::string ReadLine();
    bool ReadNextLine(std::string& line);
    int NoteValueFromNumber(int number);
    void ReadNoteValue(NoteValue& value);
    void ReadParameters(ParTab& table);
    // Reads the "name=value" pairs of a block whose '{' has been read, up to
    // and with its '}'. `value` gets each name in upper case with the input at
    // its value; a name it does not take (it returns false) is reported and its
    // value skipped. False when reading stopped at a name's '=', so that the
    // caller leaves the rest of its work undone; true otherwise.
    using NamedValue = std::function<bool(const std::string& name)>;
    bool ReadNamedValues(const NamedValue& value);
    // The same pairs as the parameter tables read them: a name is checked for a
    // stop before its '=', and a pair whose '=' is missing is still read.
    void ReadParameterBlock(const NamedValue& value);
    // As ReadParameters; the name ACTION, when the table has no entry of that
    // name, reads a string into `action`.
    void ReadParametersWithAction(ParTab& table, std::string& action);
    // After "{": face, size in points, style letters, CHARSET=n, up to "}".
    void ReadFont(TextFont& font);
    void UnknownParameter(const std::string& name);
    void ReadAndExecuteCommand();

    // -- inputs
    void PushText(const std::string& text);
    // Makes `path` the current input (the current one is stacked); false when
    // it cannot be opened or lies outside the folders the document may read.
    bool PushFile(const std::string& path);
    // The current input ends at once; at the outermost input reading ends.
    void EndCurrentInput();
    // Included files are read only from these folders (and their subfolders).
    // By default: the folder of the outermost file input.
    void AllowFolder(const std::filesystem::path& folder);
    bool MayRead(const std::string& path) const;
    // A path from the document, relative to the folder of the outermost file.
    std::filesystem::path ResolvePath(const std::string& path) const;

    // -- definitions
    void ReadDefinition(OxelDefinitionMap& definitions);
    void ExpandDefinition(const OxelDefinition& definition);

    // -- control commands shared by both readers
    void CmdRepeat();
    void CmdFor();
    void CmdForEach();
    void CmdInput();
    void CmdIsInputBy();
    void CmdEndInput();
    void CmdDebug();
    void CmdTraceon();
    void CmdTraceoff();
    void CmdError();
    void CmdMessage();

    // -- state
    int messageCount = 0;
    ParserInput* input;
    std::vector<ParserInput>* inputStack;
    bool ownsInputStack = false;
    std::vector<std::string>* messages;
    int warningLevel = 2;
    int finished = 0;              // 1 ended by a command, 2 stopped after an error
    // Most text that macros, Repeat and For may make in one reading run.
    size_t maxGeneratedText = size_t(64) << 20;
    std::vector<int> charClass;
    OxelProgress* progress;

protected:
    std::unique_ptr<std::vector<std::string>> _ownMessages;

private:
    bool PopInput();
    std::string ReadQuoted();
    std::string ReadBareWord();
    std::string ReadBraceGroup();
    std::string ReadLongBracketValue();

    std::unique_ptr<std::vector<ParserInput>> _ownStack;
    std::vector<std::filesystem::path> _allowedFolders;
    std::filesystem::path _baseFolder;
    size_t _generatedBytes = 0;
};
