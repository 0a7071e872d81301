// Parser.cpp: inputs, the lexical rules of Oxel, definitions, control commands and messages.
#include "files/oxel/Parser.h"

#include "core/MusicTerms/NoteValue.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/files/FileUtils.h"
#include "core/lua/ParTab.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "core/stream/OxelException.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/ParserParamReader.h"

#include <cmath>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

bool theInputTrace = false;


bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool ParserIsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Rounds half away from zero into the int range.
int RoundToInt(double v)
{
    v = v >= 0 ? v + 0.5 : v - 0.5;
    if (!(v < 2147483647.0))
        return v > 0 ? std::numeric_limits<int>::max() : 0;   // NaN reads as 0
    if (!(v > -2147483648.0))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;   // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

}  // namespace

void SetOxelInputTrace(bool on)
{
    theInputTrace = on;
}

bool OxelInputTrace()
{
    return theInputTrace;
}

ParserInput ParserInput::File(std::istream* stream, const std::string& path)
{
    ParserInput in;
    in.stream = stream;
    in.isFile = true;
    in.line = 1;
    in.name = path;
    return in;
}

ParserInput ParserInput::Text(std::istream* stream)
{
    ParserInput in;
    in.stream = stream;
    return in;
}

Parser::Parser(ParserInput* in, std::vector<ParserInput>* stack, OxelProgress* progressWindow,
               std::vector<std::string>* messageList)
    : input(in), inputStack(stack), messages(messageList), progress(progressWindow)
{
    if (input->line == 1)
        Trace("[%s:%3d] ", input->name.c_str(), 1);
    if (!inputStack) {
        _ownStack = std::make_unique<std::vector<ParserInput>>();
        inputStack = _ownStack.get();
        ownsInputStack = true;
    }
    if (!messages) {
        _ownMessages = std::make_unique<std::vector<std::string>>();
        messages = _ownMessages.get();
    }
    // A file opened by a bare name lies in the current folder; its neighbours are found there.
    if (input->isFile && !input->name.empty()) {
        _baseFolder = ToDiskPath(input->name).parent_path();
        std::error_code ec;
        if (_baseFolder.empty())
            _baseFolder = std::filesystem::current_path(ec);
    }
    if (!_baseFolder.empty())
        AllowFolder(_baseFolder);
}

Parser::~Parser()
{
    // Inputs still stacked when reading stopped early: their own streams are
    // closed here; the outermost stream stays the caller's.
    if (!ownsInputStack)
        return;
    while (!inputStack->empty() && PopInput()) {
    }
}

// ---------------------------------------------------------------- characters

bool Parser::ReadChar(char& c)
{
    if (!input->stream || input->atEnd)
        return false;
    const int ch = input->stream->rdbuf()->sbumpc();
    if (ch == std::char_traits<char>::eof()) {
        input->atEnd = true;
        return false;
    }
    c = static_cast<char>(ch);
    if (input->pendingUngets > 0) {
        --input->pendingUngets;
        return true;
    }
    if (theInputTrace)
        Trace("%s", c == '%' ? "%%" : std::string(1, c).c_str());
    if (c == '\n') {
        if (input->isFile) {
            ++input->line;
            if (theInputTrace)
                Trace("[%3d] ", input->line);
        } else if (theInputTrace) {
            Trace("[ ~ ] ");
        }
    }
    return true;
}

bool Parser::PopInput()
{
    if (inputStack->empty())
        return false;
    *input = std::move(inputStack->back());   // deletes the ended stream when it was ours
    inputStack->pop_back();
    return true;
}

bool Parser::GetChar(char& c)
{
    for (;;) {
        if (ReadChar(c))
            return true;
        if (!PopInput())
            return false;
    }
}

void Parser::Unget()
{
    if (!input->stream || input->atEnd)
        return;
    std::streambuf* buf = input->stream->rdbuf();
    if (buf->sungetc() == std::char_traits<char>::eof())
        buf->pubseekoff(-1, std::ios_base::cur, std::ios_base::in);
    ++input->pendingUngets;
}

bool Parser::TryChar(char c)
{
    char read;
    if (!ReadChar(read))
        return false;
    if (read == c)
        return true;
    Unget();
    return false;
}

bool Parser::AtEndOfInput()
{
    char c;
    if (!ReadChar(c))
        return true;
    Unget();
    return false;
}

char Parser::ReadNextChar()
{
    char c = 0;
    if (!ReadChar(c))
        Error("Kein Zeichen mehr da...");
    return c;
}

void Parser::Expect(char expected)
{
    char c = 0;
    if (!ReadChar(c) || c != expected)
        Error("Erwartetes Zeichen %c, gelesenes Zeichen %c.", expected, c);
}

void Parser::ExpectText(const char* text)
{
    for (const char* p = text; *p; ++p) {
        char c = 0;
        if (!ReadChar(c) || c != *p) {
            Error("Erwartetes Zeichen (%c) nicht gekommen", *p);
            return;
        }
    }
}

int Parser::TryOneOf(const char* set)
{
    char c;
    if (!ReadChar(c))
        return -1;
    for (const char* p = set; *p; ++p)
        if (*p == c)
            return static_cast<int>(p - set);
    Unget();
    return -1;
}

std::string Parser::ReadCharsOf(const char* set)
{
    std::string out;
    for (int i; (i = TryOneOf(set)) >= 0;)
        out += set[i];
    return out;
}

bool Parser::TryLongBracket(char c, int& level)
{
    while (TryChar('='))
        ++level;
    return TryChar(c);
}

void Parser::SkipWhitespace()
{
    char c;
    while (ReadChar(c)) {
        if (!IsBlank(c)) {
            Unget();
            return;
        }
    }
}

void Parser::SkipComma()
{
    SkipWhitespace();
    if (TryChar(','))
        SkipWhitespace();
}

void Parser::ExpectEquals()
{
    SkipWhitespace();
    Expect('=');
    SkipWhitespace();
}

void Parser::SkipEquals()
{
    SkipWhitespace();
    if (TryChar('='))
        SkipWhitespace();
}

// ---------------------------------------------------------------- tokens

std::string Parser::ReadWord()
{
    std::string word;
    char c;
    while (ReadChar(c)) {
        if (!ParserIsLetter(c)) {
            Unget();
            break;
        }
        word += c;
    }
    if (word.empty())
        Error("cmd.empty()");
    return word;
}

std::string Parser::ReadIdentifier()
{
    std::string id;
    char c;
    if (!ReadChar(c))
        return id;
    if (!ParserIsLetter(c)) {
        Unget();
        return id;
    }
    id += c;
    while (ReadChar(c)) {
        if (!ParserIsLetter(c) && !IsDigit(c)) {
            Unget();
            break;
        }
        id += c;
    }
    return id;
}

int Parser::ReadInt()
{
    const bool negative = TryChar('-');
    uint32_t value = 0;   // wraps like the 32-bit accumulator it stands for
    char c;
    while (ReadChar(c)) {
        if (!IsDigit(c)) {
            Unget();
            break;
        }
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

double Parser::ReadReal()
{
    const double sign = TryChar('-') ? -1.0 : 1.0;
    uint32_t mantissa = 0;
    double divisor = 1.0;
    bool fraction = false;
    char c = 0;
    bool ended = true;   // the input ended inside the number
    while (ReadChar(c)) {
        if (IsDigit(c)) {
            mantissa = mantissa * 10u + static_cast<uint32_t>(c - '0');
            if (fraction)
                divisor *= 10.0;
            continue;
        }
        if (c == '.') {
            if (!fraction) {
                fraction = true;
                continue;
            }
            Unget();
            return static_cast<int32_t>(mantissa) / divisor * sign;
        }
        ended = false;
        break;
    }
    double factor = 1.0;
    if (!ended) {
        if (c == 'e' || c == 'E') {
            const bool negativeExponent = TryChar('-');
            if (!negativeExponent)
                TryChar('+');
            int exponent = 0;
            while (ReadChar(c)) {
                if (!IsDigit(c)) {
                    Unget();
                    break;
                }
                if (exponent < 10000)   // beyond this the factor is 0 or infinite anyway
                    exponent = exponent * 10 + (c - '0');
            }
            if (exponent != 0)
                factor = negativeExponent ? std::pow(0.1, exponent) : std::pow(10.0, exponent);
        } else {
            Unget();
        }
    }
    return static_cast<int32_t>(mantissa) / divisor * sign * factor;
}

bool Parser::ReadLengthUnit(double& scale)
{
    scale = 1;
    char c;
    if (!ReadChar(c))
        return false;
    Unget();
    if (!ParserIsLetter(c))
        return false;
    std::string unit;
    ReadString(unit);
    unit = Upper(unit);
    if (unit == "MM")
        scale = 100;
    else if (unit == "CM")
        scale = 1000;
    else if (unit == "IN")
        scale = 2540;
    return true;
}

int Parser::ReadLength()
{
    const double value = ReadReal();
    double scale;
    ReadLengthUnit(scale);
    return RoundToInt(value * scale);
}

void Parser::ReadPoint(CPoint& p)
{
    p.x = ReadLength();
    SkipWhitespace();
    p.y = ReadLength();
    SkipWhitespace();
}

void Parser::ReadPointUp(CPoint& p)
{
    ReadPoint(p);
    p.y = static_cast<int32_t>(0u - static_cast<uint32_t>(p.y));
}

void Parser::ReadRect(CRect& r)
{
    CPoint a, b;
    ReadPoint(a);
    ReadPoint(b);
    r = CRect(a.x, a.y, b.x, b.y);
}

void Parser::ReadRectUp(CRect& r)
{
    CPoint a, b;
    ReadPointUp(a);
    ReadPointUp(b);
    r = CRect(a.x, a.y, b.x, b.y);
}

uint32_t Parser::ReadColor()
{
    if (TryChar('(')) {
        SkipWhitespace();
        const uint32_t r = static_cast<uint32_t>(ReadInt()) & 0xff;
        SkipComma();
        const uint32_t g = static_cast<uint32_t>(ReadInt()) & 0xff;
        SkipComma();
        const uint32_t b = static_cast<uint32_t>(ReadInt()) & 0xff;
        SkipWhitespace();
        Expect(')');
        return r + 256 * g + 65536 * b;
    }
    std::string name;
    ReadString(name);
    name = Upper(name);
    if (name == "RED")
        return 0x0000FF;
    if (name == "GREEN")
        return 0x00FF00;
    if (name == "BLUE")
        return 0xFF0000;
    if (name == "WHITE")
        return 0xFFFFFF;
    if (name == "GRAY")
        return 0x808080;
    return 0;
}

std::string Parser::ReadQuoted()
{
    std::string out;
    char c;
    while (ReadChar(c)) {
        if (c == '"')
            break;
        if (c == '\\') {
            char next;
            if (!ReadChar(next)) {
                out += c;
                break;
            }
            if (next != '"')
                out += c;
            out += next;
            continue;
        }
        out += c;
    }
    return out;
}

std::string Parser::ReadBareWord()
{
    std::string out;
    char c;
    while (ReadChar(c)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            break;
        if (c == '}') {
            Unget();
            break;
        }
        out += c;
    }
    return out;
}

void Parser::ReadString(std::string& out)
{
    SkipWhitespace();
    out = TryChar('"') ? ReadQuoted() : ReadBareWord();
    input->pendingUngets = 0;
}

std::string Parser::ReadBraceGroup()
{
    std::string out;
    int depth = 0;
    char c;
    while (ReadChar(c)) {
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0)
                break;
        }
        out += c;
    }
    return out;
}

std::string Parser::ReadLongBracketValue()
{
    int level = 0;
    if (!TryLongBracket('[', level))
        return "[" + ReadBareWord();
    std::string out;
    char c;
    while (ReadChar(c)) {
        if (c != ']') {
            out += c;
            continue;
        }
        int equals = 0;
        while (TryChar('='))
            ++equals;
        if (equals == level && TryChar(']'))
            break;
        out += ']';
        out.append(static_cast<size_t>(equals), '=');
    }
    return out;
}

void Parser::ReadStringValue(std::string& out)
{
    SkipWhitespace();
    out.clear();
    char c;
    if (!ReadChar(c))
        return;
    switch (c) {
    case '"':
        out = ReadQuoted();
        break;
    case '\'':
        while (ReadChar(c) && c != '\'')
            out += c;
        break;
    case '{':
        out = ReadBraceGroup();
        break;
    case '[':
        out = ReadLongBracketValue();
        break;
    default:
        Unget();
        out = ReadBareWord();
        break;
    }
}

std::string Parser::ReadParameterValue()
{
    SkipWhitespace();
    if (TryChar('{'))
        return ReadBraceGroup();
    std::string value;
    ReadString(value);
    if (!value.empty() && value.front() == '\r')
        value.erase(0, 1);
    if (!value.empty() && value.back() == '\r')
        value.pop_back();
    return value;
}

std::string Parser::ReadFileName()
{
    SkipWhitespace();
    std::string name;
    if (TryChar('"')) {
        name = ReadQuoted();
        input->pendingUngets = 0;
        return name;
    }
    // The stream's own word extraction: up to the next white space, read
    // directly; at the end of an included input the including one goes on.
    for (;;) {
        std::streambuf* buf = input->stream ? input->stream->rdbuf() : nullptr;
        if (buf && !input->atEnd) {
            int ch;
            while ((ch = buf->sgetc()) != std::char_traits<char>::eof() && IsBlank(static_cast<char>(ch))) {
                if (ch == '\n' && input->isFile)
                    ++input->line;
                buf->sbumpc();
            }
            while ((ch = buf->sgetc()) != std::char_traits<char>::eof() && !IsBlank(static_cast<char>(ch))) {
                name += static_cast<char>(ch);
                buf->sbumpc();
            }
        }
        if (!name.empty() || !PopInput())
            break;
    }
    input->pendingUngets = 0;
    return name;
}

std::string Parser::ReadLine()
{
    std::string line;
    input->pendingUngets = 0;
    if (!input->stream || input->atEnd)
        return line;
    std::streambuf* buf = input->stream->rdbuf();
    for (;;) {
        const int ch = buf->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            input->atEnd = true;
            break;
        }
        if (ch == '\n') {
            if (input->isFile)
                ++input->line;
            break;
        }
        line += static_cast<char>(ch);
    }
    return line;
}

bool Parser::ReadNextLine(std::string& line)
{
    line = ReadLine();
    return !line.empty() || !input->atEnd;
}

int Parser::NoteValueFromNumber(int number)
{
    switch (number) {
    case 44: return NVLonga;
    case 22: return NVBreve;
    case 1: return NVWhole;
    case 2: return NVHalf;
    case 4: return NVQuarter;
    case 8: return NVEighth;
    case 16: return NV16th;
    case 32: return NV32nd;
    case 64: return NV64th;
    case 128: return NV128th;
    default:
        Error("Falsche Zahl. Nicht als Notenwert interpretierbar");
        return NVQuarter;   // reading stops; the value only has to be sound
    }
}

void Parser::ReadNoteValue(NoteValue& value)
{
    SkipWhitespace();
    const int nominal = NoteValueFromNumber(ReadInt());
    int dots = 0;
    while (dots < 3 && TryChar('.'))
        ++dots;
    value = NoteValue(nominal, dots, 1, 1);
}

void Parser::ReadParameters(ParTab& table)
{
    ParserParamReader reader(*this);
    ReadParameterBlock([&](const std::string& name) {
        ParTabEntry* entry = table.Find(name);
        if (entry)
            entry->ReadParser(reader);
        return entry != nullptr;
    });
}

void Parser::ReadParametersWithAction(ParTab& table, std::string& action)
{
    ParserParamReader reader(*this);
    ReadParameterBlock([&](const std::string& name) {
        if (ParTabEntry* entry = table.Find(name))
            entry->ReadParser(reader);
        else if (name == "ACTION")
            ReadStringValue(action);
        else
            return false;
        return true;
    });
}

void Parser::UnknownParameter(const std::string& name)
{
    Warning("Unknown parameter-name '%s'", Upper(name).c_str());
    ReadParameterValue();
}

void Parser::ReadAndExecuteCommand()
{
    const std::string word = ReadWord();
    if (!word.empty())
        ExecuteCommand(word);
}

// ---------------------------------------------------------------- inputs

void Parser::PushText(const std::string& text)
{
    if (text.empty())
        return;
    if (inputStack->size() > 30) {
        ErrorText("Stack-\xDC" "berlauf!" + text);
        return;
    }
    // Macros that expand into further macros could otherwise make the reader
    // work and allocate without bound.
    _generatedBytes += text.size();
    if (_generatedBytes > maxGeneratedText) {
        Error("Expanded text too long (more than %zu bytes)", maxGeneratedText);
        return;
    }
    const std::string name = input->name;
    inputStack->push_back(std::move(*input));
    *input = ParserInput::Text(nullptr);
    input->owned = std::make_unique<std::istringstream>(text);
    input->stream = input->owned.get();
    input->name = name;
    if (theInputTrace)
        Trace("\n");
}

void Parser::AllowFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return;   // an unnamed document has no folder: it allows nothing
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
    _allowedFolders.push_back(ec ? folder.lexically_normal() : canonical);
}

std::filesystem::path Parser::ResolvePath(const std::string& path) const
{
    std::filesystem::path disk = ToDiskPath(path);
    if (disk.is_relative() && !_baseFolder.empty())
        disk = _baseFolder / disk;
    return disk;
}

bool Parser::MayRead(const std::string& path) const
{
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(ResolvePath(path), ec);
    if (ec)
        return false;
    for (const auto& folder : _allowedFolders)
        if (IsInside(target, folder))
            return true;
    return false;
}

bool Parser::PushFile(const std::string& path)
{
    if (!MayRead(path))
        return false;
    auto file = std::make_unique<std::ifstream>(ResolvePath(path), std::ios::binary);
    if (!file->is_open())
        return false;
    inputStack->push_back(std::move(*input));
    *input = ParserInput::File(file.get(), path);
    input->owned = std::move(file);
    if (theInputTrace && progress)
        progress->AddMessage("Input " + path);
    return true;
}

void Parser::EndCurrentInput()
{
    if (!PopInput())
        finished = 1;
}

std::string Parser::GetFilePosition()
{
    const char* fileLabel = _7_("File : ", "Datei : ", "", "Fil : ", "", "", "");
    const char* lineLabel = _7_("Line ", "Zeile ", "", "Linje ", "", "", "");
    std::string out = "\n~~";
    if (input->isFile)
        out += fileLabel + input->name + "\n";
    out += lineLabel + std::to_string(input->line);
    for (auto it = inputStack->rbegin(); it != inputStack->rend(); ++it) {
        out += "\n~~";
        if (it->isFile)
            out += fileLabel + it->name + ", ";
        out += lineLabel + std::to_string(it->line);
    }
    return out;
}

// ---------------------------------------------------------------- messages

std::string Parser::FormatMessage(const char* kind, const std::string& text)
{
    std::string body = text.size() > 1023 ? text.substr(0, 1023) : text;
    return std::string(kind) + ": " + body + GetContext() + GetFilePosition();
}

void Parser::Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(1024, format, args);
    va_end(args);
    ReportError(text);
}

void Parser::ReportError(const std::string& text)
{
    const std::string message = FormatMessage("Error", text);
    if (progress) {
        progress->AddMessage(message);
        progress->Halt();
    }
    throw OxelException(message);
}

void Parser::Warning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(1024, format, args);
    va_end(args);
    WarningText(text);
}

void Parser::WarningText(const std::string& text)
{
    const std::string message =
        FormatMessage(_7_("Warning", "Warnung", "", "Advarsel", "", "", ""), text);
    if (progress)
        progress->AddMessage(message);
    if (warningLevel > 2)
        ErrorBox(message.c_str());
    else if (messageCount < 3)
        ReportProblem("%s", message.c_str());
    if (messageCount < kMaxMessages) {
        ++messageCount;
        messages->push_back(message);
    }
}

void Parser::AddMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormatBounded(1024, format, args);
    va_end(args);
    const std::string message = FormatMessage("Message", text);
    if (messageCount < kMaxMessages) {
        ++messageCount;
        messages->push_back(message);
    }
}

// ---------------------------------------------------------------- definitions

void Parser::ReadDefinition(OxelDefinitionMap& definitions)
{
    SkipWhitespace();
    std::string name = ReadWord();
    if (name.empty())
        return;
    if (!(name[0] >= 'A' && name[0] <= 'Z')) {
        Warning("Name muss mit Gro\xDF" "buchstabe beginnen!");
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    OxelDefinition definition;
    SkipWhitespace();
    if (TryChar('@'))
        definition.argCount = ReadInt();
    definition.text = ReadParameterValue();
    definitions[name] = std::move(definition);
}

void Parser::ExpandDefinition(const OxelDefinition& definition)
{
    if (definition.argCount <= 0) {
        PushText(definition.text);
        return;
    }
    std::vector<std::string> args;
    for (int i = 0; i < definition.argCount; ++i) {
        if (finished != 0 || AtEndOfInput())
            break;
        // A '}' starts no value: reading more would make no progress.
        SkipWhitespace();
        if (TryChar('}')) {
            Unget();
            break;
        }
        args.push_back(ReadParameterValue());
    }
    std::string out;
    const std::string& text = definition.text;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '@') {
            out += text[i];
            continue;
        }
        const int n = i + 1 < text.size() ? text[i + 1] - '0' : -1;
        if (n > 0 && n <= definition.argCount) {
            if (static_cast<size_t>(n) <= args.size())
                out += args[n - 1];
        } else {
            Warning("ignore parameter nr. ");
        }
        ++i;   // the character after '@' is used or dropped
    }
    PushText(out);
}

// ---------------------------------------------------------------- control commands

void Parser::CmdRepeat()
{
    SkipWhitespace();
    const int n = ReadInt();
    const std::string body = ReadParameterValue();
    if (n <= 0 || body.empty())
        return;
    if (static_cast<size_t>(n) > maxGeneratedText / body.size()) {
        Error("Repeat %d: text too long", n);
        return;
    }
    std::string out;
    out.reserve(body.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out += body;
    PushText(out);
}

void Parser::CmdFor()
{
    SkipWhitespace();
    const int first = ReadInt();
    SkipWhitespace();
    const int step = ReadInt();
    SkipWhitespace();
    const int last = ReadInt();
    SkipWhitespace();
    const std::string body = ReadParameterValue();
    // The step's sign gives the direction; a first value beyond the last one
    // in that direction reads nothing. A step of 0 would never end.
    if (step == 0 && first != last) {
        Error("For %d %d %d: the step never reaches the last value", first, step, last);
        return;
    }
    const bool up = step >= 0;
    std::string out;
    for (int64_t i = first; up ? i <= last : i >= last; i += step) {
        std::string copy = body;
        ReplaceAll(copy, "@i", std::to_string(i));
        out += copy;
        out += ' ';
        if (out.size() > maxGeneratedText) {
            Error("For %d %d %d: text too long", first, step, last);
            return;
        }
        if (step == 0)
            break;   // first == last: once
    }
    PushText(out);
}

void Parser::CmdForEach()
{
    SkipWhitespace();
    Expect('{');
    std::vector<std::string> items;
    do {
        if (finished != 0 || AtEndOfInput())
            return;
        std::string item;
        ReadString(item);
        items.push_back(std::move(item));
        SkipWhitespace();
    } while (!TryChar('}'));
    SkipWhitespace();
    const std::string body = ReadParameterValue();
    std::string out;
    for (const std::string& item : items) {
        std::string copy = body;
        ReplaceAll(copy, "@i", item);
        out += copy;
        out += ' ';
        if (out.size() > maxGeneratedText) {
            Error("ForEach: text too long");
            return;
        }
    }
    PushText(out);
}

void Parser::CmdInput()
{
    const std::string name = ReadFileName();
    if (!PushFile(name))
        Error("Error opening file %s", name.c_str());
}

void Parser::CmdIsInputBy()
{
    SkipWhitespace();
    if (!inputStack->empty()) {
        ReadFileName();
        return;
    }
    const std::string name = ReadFileName();
    if (!input->stream) {
        Error("Error opening file %s", name.c_str());
        return;
    }
    // Nothing of this file is read after the named one.
    input->stream->rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    input->atEnd = true;
    if (!PushFile(name)) {
        Error("Error opening file %s", name.c_str());
        return;
    }
}

void Parser::CmdEndInput()
{
    EndCurrentInput();
}

void Parser::CmdDebug()
{
    if (input->isFile)
        Trace("Debug-Stop in file %s at line %d\n", input->name.c_str(), input->line);
    else
        Trace("Debug-Stop at line %d\n", input->line);
}

void Parser::CmdTraceon()
{
    SetOxelInputTrace(true);
}

void Parser::CmdTraceoff()
{
    SetOxelInputTrace(false);
}

void Parser::CmdError()
{
    ErrorText(ReadParameterValue());
}

void Parser::CmdMessage()
{
    std::string text;
    ReadStringValue(text);
    if (progress)
        progress->AddMessage(text);
}
