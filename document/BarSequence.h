// BarSequence.h: the text form of a jump list: bar indexes or displayed bar numbers, "cont" and "end".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Piece;

// One displayed bar number with an optional letter, as typed ("12b").
struct BarNumberRef
{
    uint16_t number = 0;
    unsigned char letterPresent = 0;   // filled with the letter index, as the reader always did
    unsigned char letterIndex = 0;

    static BarNumberRef Parse(const std::string& item);
};

// Empties `codes` and appends one code per item. Raw mode reads bar indexes;
// otherwise displayed numbers are looked up in the piece (0xffff when no bar has one).
void ParseBarSequence(const std::string& text, std::vector<uint16_t>& codes, const Piece* piece, bool raw);
std::string FormatBarSequence(const std::vector<uint16_t>& codes, const Piece* piece, bool raw);
