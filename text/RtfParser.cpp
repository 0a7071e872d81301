// RtfParser.cpp: the RTF subset reader.
#include "text/RtfParser.h"

#include <cctype>
#include <cstdlib>

namespace {

enum RtfState { kText = 1, kWord = 2, kParameter = 3, kBackslash = 4, kHex = 5 };

} // namespace

void RtfParser::Parse()
{
    _result.clear();
    _fontTable.clear();
    _colourTable.clear();
    _targets.assign(1, &_result);
    _switches.assign(1, Switches{});
    _state = kText;
    _count = 0;
    if (!_input)
        return;
    for (const char* p = _input; *p; ++p) {
        ReadChar(*p);
        ++_count;
    }
}

void RtfParser::AddChar(char c)
{
    _targets.back()->push_back(c);
}

void RtfParser::OpenGroup()
{
    _targets.push_back(_targets.back());
    _switches.push_back(_switches.back());
}

void RtfParser::CloseGroup()
{
    if (_targets.size() <= 1)
        return;
    _targets.pop_back();
    const Switches inner = _switches.back();
    _switches.pop_back();
    // The group's switches end with it.
    const Switches& outer = _switches.back();
    if (inner.bold != outer.bold)
        *_targets.back() += outer.bold ? "\\b{}" : "\\nb{}";
    if (inner.italic != outer.italic)
        *_targets.back() += outer.italic ? "\\i{}" : "\\ni{}";
}

void RtfParser::ControlWord(const std::string& word, const std::string& parameter)
{
    if (word == "rtf" || word == "ansi")
        return;
    if (word == "fonttbl") {
        _targets.back() = &_fontTable;
    } else if (word == "colortbl") {
        _targets.back() = &_colourTable;
    } else if (word == "par") {
        *_targets.back() += "\\\\";
    } else if (word == "b" || word == "i") {
        // b0 and i0 switch off; b, b1 and any other value switch on.
        const bool on = parameter.empty() || std::atoi(parameter.c_str()) != 0;
        bool& state = word == "b" ? _switches.back().bold : _switches.back().italic;
        state = on;
        if (word == "b")
            *_targets.back() += on ? "\\b{}" : "\\nb{}";
        else
            *_targets.back() += on ? "\\i{}" : "\\ni{}";
    }
}

void RtfParser::EndWord(char c)
{
    ControlWord(_word, _parameter);
    _parameter.clear();
    _state = kText;
    if (c == '\\')
        _state = kBackslash;
    else if (c == '{')
        OpenGroup();
    else if (c == '}')
        CloseGroup();
    else if (std::isspace(static_cast<unsigned char>(c)))
        ;
    else
        AddChar(c);
}

void RtfParser::ReadChar(char c)
{
    switch (_state) {
    case kText:
        if (c == '\\')
            _state = kBackslash;
        else if (c == '\r' || c == '\n')
            ;
        else if (c == '{')
            OpenGroup();
        else if (c == '}')
            CloseGroup();
        else
            AddChar(c);
        break;
    case kWord:
        if (std::isalpha(static_cast<unsigned char>(c))) {
            _word.push_back(c);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            _parameter.assign(1, c);
            _state = kParameter;
        } else {
            EndWord(c);
        }
        break;
    case kParameter:
        if (std::isdigit(static_cast<unsigned char>(c)))
            _parameter.push_back(c);
        else
            EndWord(c);
        break;
    case kBackslash:
        if (c == '\\') {
            *_targets.back() += "\\backslash ";
            _state = kText;
        } else if (c == '{') {
            *_targets.back() += "\\{";
            _state = kText;
        } else if (c == '}') {
            *_targets.back() += "\\}";
            _state = kText;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '*' || c == '-' || c == '|') {
            _word.assign(1, c);
            _parameter.clear();
            _state = kWord;
        } else if (c == '\'') {
            _hex.clear();
            _state = kHex;
        } else if (c == '~') {
            _state = kText;
        }
        break;
    case kHex:
        _hex.push_back(c);
        if (_hex.size() == 2) {
            AddChar(static_cast<char>(std::strtol(_hex.c_str(), nullptr, 16)));
            _state = kText;
        }
        break;
    default:
        break;
    }
}
