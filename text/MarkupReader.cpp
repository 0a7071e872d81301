// MarkupReader.cpp: the text markup reader.
#include "text/MarkupReader.h"

#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextSymbols.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

enum State { kAfterChar = 0, kLineStart = 1, kCommand = 2, kAfterBlank = 3, kComment = 4 };

class Reader
{
public:
    Reader(std::string_view in, TextParams& p) : _in(in), _p(p) {}

    size_t Run(bool delimited);

private:
    bool Get(char& c)
    {
        if (_pos >= _in.size())
            return false;
        c = _in[_pos++];
        return true;
    }
    void Unget()
    {
        if (_pos > 0)
            --_pos;
    }
    void SkipWhitespace()
    {
        while (_pos < _in.size() && std::isspace(static_cast<unsigned char>(_in[_pos])))
            ++_pos;
    }
    int ReadInt()
    {
        size_t end = _pos;
        if (end < _in.size() && (_in[end] == '-' || _in[end] == '+'))
            ++end;
        while (end < _in.size() && std::isdigit(static_cast<unsigned char>(_in[end])))
            ++end;
        const int v = std::atoi(std::string(_in.substr(_pos, end - _pos)).c_str());
        _pos = end;
        return v;
    }
    // A quoted string (backslash-quote escape) or a bare word that ends at
    // white space or before "}".
    std::string ReadString()
    {
        SkipWhitespace();
        std::string s;
        if (_pos < _in.size() && _in[_pos] == '"') {
            ++_pos;
            while (_pos < _in.size() && _in[_pos] != '"') {
                if (_in[_pos] == '\\' && _pos + 1 < _in.size() && _in[_pos + 1] == '"')
                    ++_pos;
                s.push_back(_in[_pos++]);
            }
            if (_pos < _in.size())
                ++_pos;
            return s;
        }
        while (_pos < _in.size() && _in[_pos] != '}' && !std::isspace(static_cast<unsigned char>(_in[_pos])))
            s.push_back(_in[_pos++]);
        return s;
    }
    // "{", a string, "}".
    std::string ReadArgument()
    {
        char c;
        Get(c);
        std::string s = ReadString();
        if (Get(c) && c != '}')
            Unget();
        return s;
    }
    void Add(char c) { _p.AddChar(c); }
    void AddFlagged(int code, uint16_t flag)
    {
        _p.AddChar(static_cast<char>(code));
        _p._attributes.back() |= flag;
    }
    void AddText(const char* s)
    {
        for (; *s; ++s)
            Add(*s);
    }
    void AddHardReturn()
    {
        Add(' ');
        _p._attributes.back() |= kAttrHardReturn;
    }
    // false for "End".
    bool Command(const std::string& name);

    std::string_view _in;
    TextParams& _p;
    size_t _pos = 0;
    int _state = kLineStart;
};

bool Reader::Command(const std::string& name)
{
    uint16_t& a = _p._currentAttribute;
    if (name == "End")
        return false;
    if (name == "lorem") {
        AddText(GetLoremText1());
    } else if (name == "Lorem") {
        AddText(GetLoremText2());
    } else if (name == "LOrem") {
        AddText(GetLoremText());
    } else if (name == "abc") {
        SkipWhitespace();
        const int count = ReadInt();
        SkipWhitespace();
        const int length = ReadInt();
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k)
                Add(static_cast<char>('A' + i));
            Add(' ');
        }
    } else if (name == "symbol") {
        const std::string arg = ReadArgument();
        const int code = !arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))
                             ? std::atoi(arg.c_str())
                             : TheTextSymbolSource().SymbolNumber(arg);
        if (code >= 1 && code <= 255)
            AddFlagged(code, kAttrSymbol);
        else if (code >= 256 && code <= 310)
            AddFlagged(code - 255, kAttrSymbolHigh);
    } else if (name == "note") {
        const std::string arg = ReadArgument();
        int value = 0;
        if (arg.rfind("16", 0) == 0)
            value = 16;
        else if (!arg.empty() && (arg[0] == '2' || arg[0] == '4' || arg[0] == '8'))
            value = arg[0] - '0';
        if (value != 0) {
            if (arg.back() == '.')
                ++value;
            AddFlagged(value, kAttrNote);
        }
    } else if (name == "char") {
        const std::string arg = ReadArgument();
        const int code = std::atoi(arg.c_str());
        if (code >= 0 && code <= 255)
            Add(static_cast<char>(code));
    } else if (name == "backslash") {
        Add('\\');
    } else if (name == "b") {
        a |= kAttrBold;
    } else if (name == "i") {
        a |= kAttrItalic;
    } else if (name == "u") {
        a |= kAttrUnderline;
    } else if (name == "n") {
        a &= static_cast<uint16_t>(~kAttrSwitches);
    } else if (name == "nb") {
        a &= static_cast<uint16_t>(~kAttrBold);
    } else if (name == "ni") {
        a &= static_cast<uint16_t>(~kAttrItalic);
    } else if (name == "nu") {
        a &= static_cast<uint16_t>(~kAttrUnderline);
    } else if (name == "t") {
        Add('\t');
    } else if (name == "r" || name == "\\") {
        AddHardReturn();
    } else if (name == "-") {
        if (!_p._attributes.empty())
            _p._attributes.back() |= kAttrSoftBreak;
    } else if (name == "%" || name == "\"" || name == "'" || name == "{" || name == "}" || name == "~") {
        // "\~" is the escape of a literal tilde: a bare "~" is a blank.
        Add(name[0]);
    } else if (name == "relax") {
    } else {
        Add('\\');
        AddText(name.c_str());
    }
    return true;
}

size_t Reader::Run(bool delimited)
{
    char close = 0;
    char c;
    if (delimited && Get(c)) {
        if (c == '"' || c == '\'')
            close = c;
        else if (c == '{')
            close = '}';
        else
            Unget();
    }
    bool justStarted = true;
    int depth = 0;
    std::string name;
    while (Get(c)) {
        if (c == '\r') {
            c = '\n';
            if (_pos < _in.size() && _in[_pos] == '\n')
                ++_pos;
        }
        if (c != ' ' && c != '\t' && c != '\n')
            justStarted = false;
        if (_state == kCommand) {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                name.push_back(c);
                continue;
            }
            if (name.empty())
                name.push_back(c);
            else if (c != ' ' && c != '\n' && c != '\t')
                Unget();
            if (!Command(name))
                break;
            _state = name == "\\" ? kAfterBlank : kAfterChar;
            continue;
        }
        if (_state == kComment) {
            if (c == '\n')
                _state = kLineStart;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (_state == kLineStart) {
                Add(' ');
            } else if (_state == kAfterChar) {
                Add(' ');
                if (!_p._keepBlanks)
                    _state = kAfterBlank;
            }
            continue;
        }
        if (c == '\\') {
            _state = kCommand;
            name.clear();
            continue;
        }
        if (c == '%') {
            _state = kComment;
            continue;
        }
        if (c == '{') {
            _p._attributeStack.push_back(_p._currentAttribute);
            ++depth;
            continue;
        }
        if (c == '}') {
            _p.PopFormat();
            if (--depth < 0 && close == '}')
                break;
            continue;
        }
        if (close != 0 && c == close)
            break;
        if (c == '~') {
            Add(' ');
            _state = kAfterChar;
            continue;
        }
        if (c == '\n') {
            if (_state == kLineStart) {
                if (justStarted)
                    justStarted = false;
                else if (_p._stopAtEmptyLine)
                    break;
                continue;
            }
            if (_p._newlineIsLineEnd)
                AddHardReturn();
            else if (_state == kAfterChar)
                Add(' ');
            _state = kLineStart;
            continue;
        }
        Add(c);
        _state = kAfterChar;
    }
    // A command word at the very end of the text.
    if (_state == kCommand && _pos >= _in.size() && !name.empty())
        Command(name);
    return _pos;
}

} // namespace

size_t ReadMarkup(std::string_view markup, TextParams& params, bool delimited)
{
    uint16_t start = 0;
    if (params._pManager && params._pManager->IsValidSlot(params._style)) {
        const int id = params._pManager->GetFontID(params._style);
        if (TheTextFontManager().IsValidID(id)) {
            const TextFont& f = TheTextFontManager().GetEntry(id)._font;
            start = static_cast<uint16_t>((f.bold ? kAttrBold : 0) | (f.italic ? kAttrItalic : 0) |
                                          (f.underline ? kAttrUnderline : 0));
        }
    }
    params._currentAttribute = start;
    params._attributeStack.clear();
    Reader reader(markup, params);
    return reader.Run(delimited);
}
