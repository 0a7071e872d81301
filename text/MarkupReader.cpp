// MarkupReader.cpp: the text markup reader.
//
// A small state machine over the characters of a TeXParser: line start,
// after a character, after a blank (further blanks skipped), inside a command
// word, inside a comment. A command word is a run of letters after "\" (one
// blank, tab or newline after it is swallowed) or one single non-letter.
#include "text/MarkupReader.h"

#include "text/TeXParser.h"
#include "text/TeXStreamParser.h"
#include "text/TextAttributes.h"
#include "text/TextBase.h"
#include "text/TextFontManager.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextSymbols.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

enum State { kAfterChar = 0, kLineStart = 1, kCommand = 2, kAfterBlank = 3, kComment = 4 };

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

void AddFlagged(TextParams& p, int code, uint16_t flag)
{
    p.AddChar(static_cast<char>(code));
    p._attributes.back() |= flag;
}

void AddText(TextParams& p, const char* s)
{
    for (; *s; ++s)
        p.AddChar(*s);
}

void AddHardReturn(TextParams& p)
{
    p.AddChar(' ');
    p._attributes.back() |= kAttrHardReturn;
}

// "{", a string, "}": the argument of "\symbol", "\note" and "\char". The
// braces are taken as they come; a missing closing brace is not consumed.
std::string ReadArgument(TeXParser& in)
{
    char c;
    if (in.GetChar(c) && c != '{')
        in.Unget();
    std::string s;
    in.ReadString(s);
    in.TryChar('}');
    return s;
}

// The starting bold/italic/underline of the record's style font.
uint16_t StyleSwitches(const TextParams& p)
{
    if (!p._pManager || !p._pManager->IsValidSlot(p._style))
        return 0;
    const int id = p._pManager->GetFontID(p._style);
    if (!TheTextFontManager().IsValidID(id))
        return 0;
    const TextFont& f = TheTextFontManager().GetEntry(id)._font;
    return static_cast<uint16_t>((f.bold ? kAttrBold : 0) | (f.italic ? kAttrItalic : 0) |
                                 (f.underline ? kAttrUnderline : 0));
}

void Read(TeXParser& in, TextParams& p, bool delimited)
{
    p._currentAttribute = StyleSwitches(p);
    p._attributeStack.clear();

    char close = 0;
    char c;
    if (delimited && in.GetChar(c)) {
        if (c == '"' || c == '\'')
            close = c;
        else if (c == '{')
            close = '}';
        else
            in.Unget();
    }
    int state = kLineStart;
    bool justStarted = true;
    int depth = 0;
    std::string name;
    while (in.GetChar(c)) {
        if (c == '\r') {
            c = '\n';
            in.TryChar('\n');
        }
        if (c != ' ' && c != '\t' && c != '\n')
            justStarted = false;
        if (state == kCommand) {
            if (IsLetter(c)) {
                name.push_back(c);
                continue;
            }
            if (name.empty())
                name.push_back(c);
            else if (c != ' ' && c != '\n' && c != '\t')
                in.Unget();
            if (name == "End")
                return;
            RunTextCommand(in, name, p);
            state = name == "\\" ? kAfterBlank : kAfterChar;
            continue;
        }
        if (state == kComment) {
            if (c == '\n')
                state = kLineStart;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (state == kLineStart) {
                p.AddChar(' ');
            } else if (state == kAfterChar) {
                p.AddChar(' ');
                if (!p._keepBlanks)
                    state = kAfterBlank;
            }
            continue;
        }
        if (c == '\\') {
            state = kCommand;
            name.clear();
            continue;
        }
        if (c == '%') {
            state = kComment;
            continue;
        }
        if (c == '{') {
            p._attributeStack.push_back(p._currentAttribute);
            ++depth;
            continue;
        }
        if (c == '}') {
            p.PopFormat();
            if (--depth < 0 && close == '}')
                return;
            continue;
        }
        if (close != 0 && c == close)
            return;
        if (c == '~') {
            p.AddChar(' ');
            state = kAfterChar;
            continue;
        }
        if (c == '\n') {
            if (state == kLineStart) {
                if (justStarted)
                    justStarted = false;
                else if (p._stopAtEmptyLine)
                    return;
                continue;
            }
            if (p._newlineIsLineEnd)
                AddHardReturn(p);
            else if (state == kAfterChar)
                p.AddChar(' ');
            state = kLineStart;
            continue;
        }
        p.AddChar(c);
        state = kAfterChar;
    }
    // A command word at the very end of the input.
    if (state == kCommand && !name.empty() && name != "End")
        RunTextCommand(in, name, p);
}

} // namespace

int SymbolArgument(const std::string& arg)
{
    if (!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0])))
        return std::atoi(arg.c_str());
    return TheTextSymbolSource().SymbolNumber(arg);
}

bool RunSharedMarkupCommand(TeXParser& in, const std::string& name, TextParams& p)
{
    uint16_t& a = p._currentAttribute;
    if (name == "lorem") {
        AddText(p, GetLoremText1());
    } else if (name == "Lorem") {
        AddText(p, GetLoremText2());
    } else if (name == "LOrem") {
        AddText(p, GetLoremText());
    } else if (name == "abc") {
        in.SkipWhitespace();
        const int count = in.ReadInt();
        in.SkipWhitespace();
        const int length = in.ReadInt();
        // Sample text only: the alphabet bounds the words, a line the letters.
        for (int i = 0; i < count && i < 26; ++i) {
            for (int k = 0; k < length && k < 1000; ++k)
                p.AddChar(static_cast<char>('A' + i));
            p.AddChar(' ');
        }
    } else if (name == "symbol") {
        const int code = SymbolArgument(ReadArgument(in));
        if (code >= 1 && code <= 255)
            AddFlagged(p, code, kAttrSymbol);
        else if (code >= 256 && code <= 310)
            AddFlagged(p, code - 255, kAttrSymbolHigh);
    } else if (name == "backslash") {
        p.AddChar('\\');
    } else if (name == "b") {
        a |= kAttrBold;
    } else if (name == "i") {
        a |= kAttrItalic;
    } else if (name == "u") {
        a |= kAttrUnderline;
    } else if (name == "n") {
        a &= static_cast<uint16_t>(~kAttrSwitches);
    } else if (name == "t") {
        p.AddChar('\t');
    } else if (name == "%" || name == "\"" || name == "'" || name == "{" || name == "}" || name == "~") {
        // "\~" is the escape of a literal tilde: a bare "~" is a blank.
        p.AddChar(name[0]);
    } else if (name == "relax") {
    } else {
        return false;
    }
    return true;
}

void RunTextCommand(TeXParser& in, const std::string& name, TextParams& p)
{
    if (RunSharedMarkupCommand(in, name, p))
        return;
    uint16_t& a = p._currentAttribute;
    if (name == "note") {
        const std::string arg = ReadArgument(in);
        int value = 0;
        if (arg.rfind("16", 0) == 0)
            value = 16;
        else if (!arg.empty() && (arg[0] == '2' || arg[0] == '4' || arg[0] == '8'))
            value = arg[0] - '0';
        if (value != 0) {
            if (arg.back() == '.')
                ++value;
            AddFlagged(p, value, kAttrNote);
        }
    } else if (name == "char") {
        const std::string arg = ReadArgument(in);
        const int code = std::atoi(arg.c_str());
        if (code >= 0 && code <= 255)
            p.AddChar(static_cast<char>(code));
    } else if (name == "nb") {
        a &= static_cast<uint16_t>(~kAttrBold);
    } else if (name == "ni") {
        a &= static_cast<uint16_t>(~kAttrItalic);
    } else if (name == "nu") {
        a &= static_cast<uint16_t>(~kAttrUnderline);
    } else if (name == "r" || name == "\\") {
        AddHardReturn(p);
    } else if (name == "-") {
        if (!p._attributes.empty())
            p._attributes.back() |= kAttrSoftBreak;
    } else {
        p.AddChar('\\');
        AddText(p, name.c_str());
    }
}

void ReadTextMarkup(TeXParser& in, TextParams& params)
{
    Read(in, params, !in.IsStreamOverText());
}

size_t ReadMarkup(std::string_view markup, TextParams& params, bool delimited)
{
    TeXStreamParser in{std::string(markup)};
    Read(in, params, delimited);
    return in.Position();
}

void ReadMarkupInto(TeXParser& in, TextBase& text)
{
    TextParams p;
    p._pManager = text.GetManager();
    p._style = text.GetStyle();
    ReadTextMarkup(in, p);
    text.SetChars(p._text, p._attributes);
}
