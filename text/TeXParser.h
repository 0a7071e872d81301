// TeXParser.h: the character reader that the Oxel readers and the text-markup reader share.
#pragma once

#include <string>

class TextParams;
class TextBase;

// The six reads every markup and Oxel reader is built from. The readers read
// strictly forward, one character at a time, and step back at most over what
// they have just read.
class TeXParser
{
public:
    virtual ~TeXParser() = default;

    // Skips blanks, tabs, line feeds and carriage returns; the first other
    // character stays unread.
    virtual void SkipWhitespace() = 0;
    // An optional '-' and decimal digits; no digits reads as 0. '+' is not taken.
    virtual int ReadInt() = 0;
    // A double-quoted string (\" stores the quote) or a bare word up to white
    // space (consumed) or '}' (left unread).
    virtual void ReadString(std::string& out) = 0;
    // The next character; false at the end of all input.
    virtual bool GetChar(char& c) = 0;
    // Steps back over the character just read.
    virtual void Unget() = 0;
    // Takes the next character only when it is `c`.
    virtual bool TryChar(char c) = 0;

    // A stream over a string holds the whole text; a file reader delimits it.
    virtual bool IsStreamOverText() const { return false; }
};
