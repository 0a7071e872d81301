// Fretboard.h: one guitar grip: open, muted and stopped strings, base fret, barres, fingering.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;

// A list of single notes to sound (key, velocity), as previews and grids play them.
using PreviewNotes = std::vector<std::pair<int, int>>;

class Fretboard
{
public:
    enum ParseResult : int {
        PARSE_OK = 0, BAD_STRING_COUNT = 1, BAD_FRET = 2, BAD_BASE_FRET = 3, BAD_FINGERING = 4, BAD_BARRE = 5
    };
    static constexpr int kMaxStrings = 6;
    static constexpr int kMaxBarres = 3;
    static constexpr int8_t kOpen = 30;
    static constexpr int8_t kMuted = 31;
    static constexpr int kStandardTuning[kMaxStrings] = {40, 45, 50, 55, 59, 64};

    struct Barre
    {
        uint8_t fret = 0;
        uint8_t firstString = 0;   // counted from the highest string (0 = rightmost line)
        uint8_t lastString = 0;
        friend bool operator==(const Barre&, const Barre&) = default;
    };

    Fretboard() = default;

    int Parse(const std::string& text);
    // The text form, which Parse reads back (fingering as ":" and one digit per string).
    std::string ToText() const;
    bool operator==(const Fretboard& other) const;
    bool HasNoOpenString() const;
    void GetMidiKeys(PreviewNotes& out, int transposition) const;
    void Serialize(BinaryStream& s);

    int GetFretValue(int string) const;   // -1 muted, 0 open, else the fret
    bool IsValidBarre(const Barre& barre) const;
    static bool IsValidBarre(const Barre& barre, int stringCount);

    uint8_t _stringCount = kMaxStrings;
    uint8_t _barreCount = 0;
    Barre _barres[kMaxBarres];
    int8_t _fingers[kMaxStrings] = {0, 0, 0, 0, 0, 0};
    int8_t _frets[kMaxStrings] = {kOpen, kOpen, kOpen, kOpen, kOpen, kOpen};
    uint8_t _baseFret = 1;
    uint8_t _lastBaseFret = 0;
    uint8_t _displayFlags = 0;   // bit 0: draw the finger numbers
};
