// NoteValue.h: the written form of a duration (nominal value, dots, tuplet ratio) and tick arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BinaryStream;

// Ticks are counted 3840 to a whole note.
inline constexpr int kTicksPerWhole = 3840;

enum NominalValue : uint8_t {
    NVUndefined = 0,
    NVLonga = 1,
    NVBreve = 2,
    NVWhole = 3,
    NVHalf = 4,
    NVQuarter = 5,
    NVEighth = 6,
    NV16th = 7,
    NV32nd = 8,
    NV64th = 9,
    NV128th = 10,
};

// MusicXML type names by nominal value, 0 "Undefined" .. 12 "512th".
extern const char* const kMusicXMLTypeNames[13];

class NoteValue
{
public:
    // Nothing is checked; a ratio of 1:1 means no tuplet.
    NoteValue(int nominal = NVUndefined, int dots = 0, int tupletNum = 1, int tupletDen = 1)
        : _nominalValue(static_cast<uint8_t>(nominal)), _augmentation(static_cast<uint8_t>(dots)),
          _tupletNum(static_cast<uint8_t>(tupletNum)), _tupletDen(static_cast<uint8_t>(tupletDen))
    {
    }

    int GetTicks() const;
    int GetUntupledTicks() const;
    int GetNominalTicks() const;
    int GetPercentOfNominal() const;

    // Exactly one value of up to three dots, ratio 1:1; otherwise throws
    // "TODO: komplexe Notenteilung..." (or the CountBeats errors).
    void SetFromTicks(int ticks);
    void SetFromTicksNoThrow(int ticks);   // the undefined value on failure
    void SetFromTicksTuplet(int ticks, int numerator, int denominator);
    void SetFromTicksWithRatio(int ticks, int first, int second) { SetFromTicksTuplet(ticks, first, second); }
    void SetFromRealTicks(double ticks, int numerator, int denominator);
    // SetFromRealTicks on a new value (ratio normal:actual), as the importers ask for it.
    static NoteValue FromTicksTuplet(double ticks, int normal, int actual);
    // The nearest plain value from whole to 128th; ties keep the longer one,
    // and 0 or fewer ticks give the whole note.
    void SetNearest(int ticks);
    static NoteValue Nearest(int ticks);
    // Numerator and denominator from the low bytes of the pair.
    void SetTuplet(const std::pair<int32_t, int32_t>& ratio);

    std::string GetShortText() const;      // "4." for a dotted quarter
    std::string ToString() const;          // short text and tuplet mark
    std::string GetLocalizedName() const;  // dot word and nominal name, current language

    // 1 .. 10 for "long" .. "128th" (exact); 255 for any other text.
    static int NominalFromMusicXMLType(std::string_view type);
    static int NominalFromName(std::string_view name) { return NominalFromMusicXMLType(name); }

    void Serialize(BinaryStream& s);

    // Equal when nominal, dots and numerator agree and the left denominator is
    // 0 or the right one.
    bool operator==(const NoteValue& other) const;
    bool operator!=(const NoteValue& other) const { return !(*this == other); }
    bool operator<(const NoteValue& other) const { return GetTicks() < other.GetTicks(); }

    uint8_t _nominalValue = NVUndefined;
    uint8_t _augmentation = 0;
    uint8_t _tupletNum = 1;
    uint8_t _tupletDen = 1;
};

// The length as `count` notes of `nominal` with count odd (or nominal 1).
// Throws "Error 1 in CountBeats" below 30 ticks and "Error 2 in CountBeats" for
// lengths that are not multiples of 30 (a 128th).
void CountBeats(int ticks, int& count, int& nominal);
// The same without exceptions; false also for exactly 3000 ticks.
bool CountBeatsNoThrow(int ticks, int& count, int& nominal);

// Plain and single-dotted values whose lengths add up to `ticks`, shortest
// first; empty when the length cannot be split so.
std::vector<NoteValue> Ticks2NoteValue(int ticks);
