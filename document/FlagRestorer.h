// FlagRestorer.h: switches a byte flag for the span of an operation and puts the
// saved value back on every way out (return, exception).
#pragma once

class FlagRestorer
{
public:
    explicit FlagRestorer(unsigned char& place) : _place(&place), _saved(place) {}
    // Saves the byte, then writes `value` into it until the restorer ends.
    FlagRestorer(unsigned char& place, unsigned char value) : FlagRestorer(place) { place = value; }
    FlagRestorer(const FlagRestorer&) = delete;
    FlagRestorer& operator=(const FlagRestorer&) = delete;
    ~FlagRestorer() { Restore(); }

    // Writes the saved byte back now; the end of the restorer writes it again.
    void Restore() { *_place = _saved; }
    unsigned char Saved() const { return _saved; }

private:
    unsigned char* _place;
    unsigned char _saved;
};
