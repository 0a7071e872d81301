// NoteRecord.h: one decoded note of a ZOK song (note, chord or rest with all that is attached) and its decoder.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace QMB {

struct NoteHead
{
    int position = 0;   // diatonic steps: step = position % 7, octave = position / 7
    int extra1 = 0;     // accidental
    int extra2 = 0;
    int shape = 0;
    bool tieAfter = false;
    bool tieBefore = false;
    bool positionFlag = false;
};

struct NoteSymbol
{
    int code = 0;
    int x = 0;
    int y = 0;
};

struct NoteGrid
{
    std::array<int, 6> frets{};
    int barreFrom = 0;
    int barreTo = 0;
    int barreFret = 0;
    int size = 0;
    std::string name;
    int x = 0;
    int y = 0;
};

struct NoteText
{
    int style = 0;   // font number
    int y = 0;
    std::string text;
};

struct NoteRecord
{
    // Head.
    int byte0 = 0, byte1 = 0;
    int column = 0;
    int durationCode = 0;
    int flagsA = 0;
    bool beamStart = false, beamEnd = false, stemGiven = false, perHeadAttributes = false;
    bool stemDown = false, small = false, hasExtras = false;
    int restPosition = 0;
    bool extra1Present = false, extra2Present = false;
    std::vector<NoteHead> heads;  // lowest first

    int extensionFlags = 0;
    std::vector<NoteSymbol> symbols;
    std::vector<NoteGrid> grids;
    std::vector<NoteText> texts;
    bool hasSlur = false;
    std::array<int, 3> slurValues{};
    bool hasHairpin = false;
    int hairpinKind = 0;
    std::array<int, 6> hairpin{};

    // Extended flags (0xF6).
    bool multiRest = false;
    int multiRestCounter = 0;
    int ottavaCode = 0;
    int ottavaValue = 0;
    int staffJump = 0;
    bool hasChord = false;
    int chordX = 0, chordY = 0;
    std::string chordText;

    // More flags (0xEF).
    bool hasTremolo = false;
    int tremoloKind = 0, tremoloStrokes = 0;
    bool hasTrill = false, trillWavy = false;
    bool isGrace = false;
    int graceKind = 0;
    bool doubleDot = false;
    bool hasMidi = false;
    int program = 0, volume = 0, tempo = 0, transpose = 0, midiFlags = 0;

    // Last flags (0xE8).
    bool hasArpeggio = false;
    int arpeggioOffset = 0;
    bool dottedSlur = false, beamBreak = false;
    int shapeCode = 0;
    std::array<int, 4> shapeCorners{};
    bool hideStem = false;
    bool hasHeadSymbol = false;
    int headSymbol = 0;
    bool invisibleRest = false;
    bool hasTuplet = false;
    int tupletValue = 0;
    int tupletFlags = 0;
    int tupletTotal = 0;
    std::string freeText;

    bool IsRest() const { return durationCode > 24; }
    int BaseCode() const { return IsRest() ? durationCode - 24 : durationCode; }
    int ValueExponent() const { return (BaseCode() - 1) / 3; }  // 0 whole ... 7 = 1/128
    int Value() const { return 1 << ValueExponent(); }
    bool Dotted() const { return (BaseCode() - 1) % 3 == 0; }
    bool Triplet() const { return BaseCode() % 3 == 0; }
    int Length() const;  // ticks, 3072 to the whole note
    bool TupletFirst() const { return hasTuplet && (tupletFlags & 1); }
    bool TupletLast() const { return hasTuplet && (tupletFlags & 2); }
};

// Length in ticks of a note with this duration code.
int NoteLength(int durationCode);

// Decodes one note's data into `note` (cleared first). Throws `DataError` on
// damage after writing "Lesefehler <code>, Tondaten defekt!" to `console`; the
// error's abort flag is clear when the heads were already read. Reading past
// the end of the data is damage too.
void DecodeNoteData(std::string_view data, NoteRecord& note, std::ostream& console);

// As DecodeNoteData, but a missing 0xF1 or 0xFC marker keeps what was decoded
// before it: the note is still written.
void DecodeNoteForOutput(std::string_view data, NoteRecord& note, std::ostream& console);

} // namespace QMB
