// Clef.h: the clef kind (0 to 17) with its table of names, signs, glyphs and key-signature steps.
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;
class EventGlyphMetrics;
class MasterStaff;
class OxelWriter;

struct ClefInfo
{
    const char* name;          // as written in Oxel text after "$"
    const char* sign;          // interchange sign
    int line;
    int octave;
    int usualLine;             // 1: the line is the usual one for the sign
    int glyph;                 // music-font clef glyph index
    int ref;                   // staff step of the clef's line; -99: no key signatures
};

class Clef
{
public:
    static constexpr int kCount = 18;

    Clef(int kind = 1) : _kind(kind) {}

    int Kind() const { return _kind; }
    bool operator==(const Clef& o) const { return _kind == o._kind; }
    bool operator!=(const Clef& o) const { return _kind != o._kind; }

    // Stored kinds outside 0..17 read as the table's first row rather than past it.
    const ClefInfo& Info() const;
    const char* Name() const { return Info().name; }
    bool HasKeySignatures() const { return Info().ref != -99; }
    // Pitch step (middle C is 35) of the staff's bottom line under this clef, as notes are
    // read and written; the percussion clefs count from the bass's, tablature and hidden from 0.
    int BottomStep() const;
    // Staff step of sharp (flat) number i (0..6) of a key signature; 0 for kinds without.
    int SharpStep(int i) const;
    int FlatStep(int i) const;
    // Octave mark drawn beside an octave clef: glyph and offset; false when none.
    bool OctaveMark(int& glyph, int& dx, int& dy) const;

    // Exact, case-sensitive; 0 ("*") when no kind has the name.
    static Clef FromName(const std::string& name);

    void Serialize(BinaryStream& s);
    // Width of the clef's glyph box; the double G clef adds the distance of its second glyph.
    int GetWidth(const EventGlyphMetrics& metrics, const MasterStaff* staff) const;

    int32_t _kind = 1;
};

// "$G " (the short form) or, with a shift, "Clef{G dx=40} "; the writer remembers the clef.
void WriteClef(OxelWriter& w, Clef clef, int dx);
