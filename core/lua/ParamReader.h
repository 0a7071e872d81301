// ParamReader.h: the few reads a settings variable needs from the Oxel reader.
//
// The Oxel reader implements this interface (or adapts to it); settings
// variables read their value through it after the reader has met the name and
// the "=". Every read starts at the reader's current position and leaves it
// after the value. A read that finds no valid value throws the reader's own
// error (a std::runtime_error); the variable then keeps its value.
#pragma once

#include <cstdint>
#include <string>

class ParamReader
{
public:
    virtual ~ParamReader() = default;

    // An integer (optional sign, digits).
    virtual int ReadInt() = 0;
    // A word: the characters up to a blank, tab, line end or brace.
    virtual std::string ReadWord() = 0;
    // A decimal number: optional "-", digits with at most one ".", optional exponent.
    virtual double ReadFloat() = 0;
    // A length in 1/100 mm: a number with an optional unit word (MM, CM, IN).
    virtual int32_t ReadLength() = 0;
    // A colour: "(r,g,b)" or a colour name; red in the lowest byte.
    virtual uint32_t ReadColor() = 0;
    // A string value: double- or single-quoted, in braces, in long brackets, or a bare word.
    virtual std::string ReadValueString() = 0;
    // A double-quoted text or a bare word.
    virtual std::string ReadToken() = 0;
    // Skips blanks and requires the character `c`; throws otherwise.
    virtual void ExpectChar(char c) = 0;
};
