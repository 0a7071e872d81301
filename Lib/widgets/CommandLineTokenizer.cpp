// CommandLineTokenizer.cpp: splitting the command line into tokens.
#include "Lib/widgets/CommandLineTokenizer.h"

#include "core/text/StringUtils.h"

#include <utility>

CommandLineTokenizer::CommandLineTokenizer(std::string text) : _text(std::move(text))
{
    Next();
}

void CommandLineTokenizer::Next()
{
    while (_pos < _text.size() && IsSpace(_text[_pos]))
        ++_pos;
    if (_pos >= _text.size()) {
        _start = _end = _text.size();
        _kind = kEnd;
        return;
    }
    if (_text[_pos] == '"') {
        _start = _pos + 1;
        const size_t close = _text.find('"', _start);
        _end = close == std::string::npos ? _text.size() : close;
        _pos = close == std::string::npos ? _text.size() : close + 1;
        _kind = kText;
        return;
    }
    if (_text[_pos] == '-') {
        _start = _pos;
        _end = ++_pos;
        _kind = kOption;
        return;
    }
    _start = _pos;
    while (_pos < _text.size() && !IsSpace(_text[_pos]))
        ++_pos;
    _end = _pos;
    _kind = kText;
}
