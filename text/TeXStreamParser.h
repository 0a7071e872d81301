// TeXStreamParser.h: the character reader over a text held in memory, through
// which stored markup (texts, clipboard, Oxel macro results) is read.
#pragma once

#include "text/TeXParser.h"

#include <cstddef>
#include <string>

// No lines, no trace, no include stack: a plain forward reader over a copy of
// the text that steps back one character at a time.
class TeXStreamParser : public TeXParser
{
public:
    explicit TeXStreamParser(std::string text) : _text(std::move(text)) {}

    void SkipWhitespace() override;
    int ReadInt() override;
    void ReadString(std::string& out) override;
    bool GetChar(char& c) override;
    void Unget() override;
    bool TryChar(char c) override;
    bool IsStreamOverText() const override { return true; }

    // Bytes read so far.
    size_t Position() const { return _pos; }

private:
    std::string _text;
    size_t _pos = 0;
};
