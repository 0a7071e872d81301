// ChordLayout.h: what the layout of a chord reads from the music font of its staff and
// note size: glyph boxes, the stem thickness, the distances of accidentals, the stem
// lengths by flag count and the extra length per flag.
#pragma once

#include "voices/StaffFont.h"

#include <functional>

class SONote;

// Glyph numbers of the music font that the chord layout measures.
namespace ChordGlyph {
constexpr int kFlagOneUp = 69, kFlagTwoUp = 70, kFlagStackUp = 153;
constexpr int kFlagOneDown = 74, kFlagTwoDown = 75, kFlagStackDown = 154;
constexpr int kDot = 152;
// The arpeggio's wave and its two arrowed waves lie along the baseline in the music font;
// the arpeggio stands them upright, so the chord measures them upright
// (`StaffFont::GetUprightBox`).
constexpr int kWave = 208;
constexpr int kArrowUp = 209;
constexpr int kArrowDown = 210;
inline bool IsUprightGlyph(int glyph) { return glyph >= kWave && glyph <= kArrowDown; }
constexpr int kDigitZero = 48;  // the tablature font's "0", measured as a character
}  // namespace ChordGlyph

// Widths and boxes are document units at the size of the glyphs drawn; the stem lengths
// are in the units of the staff's steps (`Event::ToStaffUnits`), so that they add to them.
struct ChordMetrics
{
    int stemThickness = 0;
    int accDistance = 0;     // from an accidental to the heads
    int accColumnGap = 0;    // between two accidental columns
    int stemLength[6] = {};  // normal, by flag count, with the staff's stem factor
    int shortUp[6] = {};     // shortened, stems pointing up out of the staff
    int shortDown[6] = {};   // shortened, stems pointing down
    int flagExtra = 0;       // the stem grows by this for every flag
    int tabDigitWidth = 0;   // a digit of the staff's tablature font
    // The staff font whose glyph boxes these are (-1 none); `box`, when given, measures instead
    // (tests give boxes of their own). The layout asks for a box many times a chord and copies
    // the metrics for every chord: the font's index keeps both cheap.
    int fontIndex = -1;
    const ::GlyphMetrics* glyphs = nullptr;   // that font's, found with the metrics
    std::function<StaffGlyphBox(int)> box;
    // The chord's voice stands on a tablature staff (GetChordMetrics tells it for the chord
    // asked about): each step of a chord's layout asks, and the answer is found once.
    bool onTab = false;

    StaffGlyphBox Box(int glyph) const { return box ? box(glyph) : fontIndex >= 0 ? FontBox(glyph) : StaffGlyphBox{}; }
    int Width(int glyph) const { return Box(glyph).Width(); }
    static int Row(int flags) { return flags < 0 ? 0 : flags > 5 ? 5 : flags; }

private:
    StaffGlyphBox FontBox(int glyph) const;
};

// The metrics of a chord's staff font at a note size (0 normal, 1 grace, 2 cue).
ChordMetrics GetChordMetrics(const SONote& chord, int noteSize);

// Tests lay chords out with metrics of their own; null restores the staff font's.
using ChordMetricsProvider = ChordMetrics (*)(const SONote& chord, int noteSize);
void SetChordMetricsProvider(ChordMetricsProvider provider);

class ScopedChordMetrics
{
public:
    explicit ScopedChordMetrics(ChordMetricsProvider provider);
    ~ScopedChordMetrics();
    ScopedChordMetrics(const ScopedChordMetrics&) = delete;
    ScopedChordMetrics& operator=(const ScopedChordMetrics&) = delete;

private:
    ChordMetricsProvider _previous;
};
