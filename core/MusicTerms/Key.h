// Key.h: a major key signature as a signed count of sharps (positive) or flats (negative).
#pragma once

#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Pitch.h"

#include <cstdint>
#include <string>

class BinaryStream;

class Key
{
public:
    // -7 .. 7; outside that range CheckRange throws.
    Key(int k = 0);

    Key& operator=(int k)
    {
        *this = Key(k);
        return *this;
    }
    Key& operator+=(int n)   // no range check, no wrapping
    {
        _k = static_cast<int8_t>(_k + n);
        return *this;
    }
    int Value() const { return _k; }
    int GetCount() const { return _k < 0 ? -_k : _k; }
    // The music-font accidental a signature is drawn with: 38 sharp, 39 flat; -1 for none.
    int GetGlyphCode() const { return _k > 0 ? 38 : (_k < 0 ? 39 : -1); }
    friend bool operator==(const Key& a, const Key& b) { return a._k == b._k; }

    // Throws std::range_error (a runtime_error, as for corrupt data) with the
    // failed condition, "_k > -8" or "_k < 8".
    void CheckRange() const;

    // Adds `n` and wraps the key into -6 .. 6 (7 sharps become 5 flats); `rest`
    // gets n mod 12, corrected by 12 for each wrap.
    void Transpose(int n, int& rest);

    Pitch GetTonic() const;
    Interval GetTonicInterval() const;      // from C up to the tonic, within one octave
    void GetAlterationPattern(int8_t pattern[7]) const;   // per step class C .. B
    std::string GetName() const;            // tonic and the word for major
    Interval GetDownInterval() const;

    // The key difference (-11 .. 11) whose interval of the key interval table
    // equals `interval`; 12 when there is none.
    static int SetFromCode(const Interval& interval);

    // Reading checks the range.
    void Serialize(BinaryStream& s);

    // The fifths or fourths from C to the tonic of key k, for any k (no range check).
    static Interval TonicIntervalOf(int k);

private:
    int8_t _k = 0;
};
