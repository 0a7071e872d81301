// Meter.h: the time-signature record (kind, three numerators, three denominators) and its equality.
//
// Only what note-value code needs so far: the record and operator==. Bar
// lengths, texts, the binary record and drawing belong with the staves.
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;

class Meter
{
public:
    Meter() = default;
    Meter(int kind, int num1, int den1, int num2 = 0, int den2 = 0, int num3 = 0, int den3 = 0)
        : _kind(static_cast<uint8_t>(kind)),
          _num{static_cast<uint8_t>(num1), static_cast<uint8_t>(num2), static_cast<uint8_t>(num3)},
          _den{static_cast<uint8_t>(den1), static_cast<uint8_t>(den2), static_cast<uint8_t>(den3)}
    {
    }

    // Same kind, and equal in the numerators and denominators that the kind uses.
    bool operator==(const Meter& other) const;
    bool operator!=(const Meter& other) const { return !(*this == other); }

    // Bar length in ticks (3840 per whole note); 0 for an unknown kind.
    int GetBarLength() const;
    // Eight bytes: kind, n1, d1, n2, d2, n3, d3, and a zero byte skipped on reading.
    void Serialize(BinaryStream& s);
    // "*", "3/4", "c", "c|", "c||", "2+3/8", ...; "???" for an unknown kind.
    std::string ToString() const;

    uint8_t _kind = 0;       // 0 free, 1 n/d, 2 "c", 3 "c|", 4 third symbol, 5 a+b/d, 6 a+b+c/d, 7 a/d+b/e, 8 a/d+b/e+c/f
    uint8_t _num[3] = {};
    uint8_t _den[3] = {};
};
