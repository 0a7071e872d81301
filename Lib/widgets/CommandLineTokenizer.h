// CommandLineTokenizer.h: the tokens of the program's command line: option
// signs, words and quoted texts.
#pragma once

#include <string>

class CommandLineTokenizer
{
public:
    enum TokenKind : int { kOption = 0, kText = 2, kEnd = 3 };

    // Keeps a copy and reads the first token at once.
    explicit CommandLineTokenizer(std::string text);

    void Next();
    int GetKind() const { return _kind; }
    std::string GetToken() const { return _text.substr(_start, _end - _start); }

private:
    std::string _text;
    size_t _pos = 0;
    size_t _start = 0;
    size_t _end = 0;
    int _kind = kEnd;
};
