// TeXStreamParser.cpp: reading a text in memory character by character.
#include "text/TeXStreamParser.h"

#include <cstdint>

bool TeXStreamParser::GetChar(char& c)
{
    if (_pos >= _text.size())
        return false;
    c = _text[_pos++];
    return true;
}

void TeXStreamParser::Unget()
{
    if (_pos > 0)
        --_pos;
}

bool TeXStreamParser::TryChar(char c)
{
    if (_pos < _text.size() && _text[_pos] == c) {
        ++_pos;
        return true;
    }
    return false;
}

void TeXStreamParser::SkipWhitespace()
{
    while (_pos < _text.size()) {
        const char c = _text[_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++_pos;
    }
}

int TeXStreamParser::ReadInt()
{
    const bool negative = TryChar('-');
    uint32_t value = 0;
    while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9')
        value = value * 10u + static_cast<uint32_t>(_text[_pos++] - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

void TeXStreamParser::ReadString(std::string& out)
{
    out.clear();
    SkipWhitespace();
    char c;
    if (TryChar('"')) {
        while (GetChar(c) && c != '"') {
            if (c == '\\' && _pos < _text.size()) {
                const char next = _text[_pos++];
                if (next != '"')
                    out += c;
                out += next;
                continue;
            }
            out += c;
        }
        return;
    }
    while (GetChar(c)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            return;
        if (c == '}') {
            Unget();
            return;
        }
        out += c;
    }
}
