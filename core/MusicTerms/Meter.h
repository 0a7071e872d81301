// Meter.h: the time-signature record (kind, three numerators, three denominators): its bar
// length, parts, beam groups, order, text and binary record.
//
// The width and drawing need the music font and live with the staves (voices/MeterDraw.h).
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

    // Kind 1, numerator over denominator; the other four bytes 4.
    void SetSimple(int numerator, int denominator);
    // Every byte from the arguments.
    void Set(int kind, int num1, int den1, int num2, int den2, int num3, int den3);

    // Same kind, and equal in the numerators and denominators that the kind uses.
    bool operator==(const Meter& other) const;
    bool operator!=(const Meter& other) const { return !(*this == other); }
    // Kind, then the used numerators, then the used denominators, as unsigned bytes.
    bool operator<(const Meter& other) const;

    // 2 for kinds 5 and 7, 3 for kinds 6 and 8, otherwise 1.
    int GetPartCount() const;
    // The length the MIDI rhythm analysis splits a bar at: for n/d a count by the
    // numerator times 3840/d (-1 for numerators that have none, 0 for plain ones and
    // for numerators above 20); the first part of a combined meter; 0 otherwise.
    int GetSplitLength() const;
    // Ticks of one automatic beam group for a beaming grade -2..2 (clamped);
    // grade -127 gives 1, every event its own group.
    int GetBeamGroupLength(int grade) const;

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
