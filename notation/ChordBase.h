// ChordBase.h: a chord symbol's harmony: root, chord type, bass; text grammar, tones, MIDI keys, record.
#pragma once

#include "core/MusicTerms/Pitch.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
class ChordMetric;
class TextObject;
class TextStyleManager;
class Interval;
class XDC;

// One drawing step of a chord's display string, after the markup and the
// style macros are worked out.
struct ChordRun
{
    enum Kind : uint8_t { kText, kAccidental, kGlyph };
    Kind kind = kText;
    bool index = false;     // in the superscript (index) font and baseline
    std::string text;       // kText, kAccidental ("#" or "b")
    int glyph = 0;          // kGlyph: 305 triangle, 306 diminished circle, 307 half-diminished

    friend bool operator==(const ChordRun&, const ChordRun&) = default;
};

// The style bytes of a piece's chord style that change how a chord reads.
struct ChordStyleBytes
{
    uint8_t minorStyle = 0;
    uint8_t majorStyle = 0;
    uint8_t dimStyle = 0;
    uint8_t halfDimStyle = 0;
};

// The expansion of ".m", ".j", ".o", ".i" and ".%" for the style bytes.
const char* ChordMacro(char letter, const ChordStyleBytes& style);
// Splits a display string into runs: "^" and "_" switch font, "#" and "b"
// (not first) are accidentals, "\o", ">" and "&" glyphs, ".x" macros.
std::vector<ChordRun> ExpandChordMarkup(const std::string& display, const ChordStyleBytes& style);

class ChordBase
{
public:
    enum Flags : uint8_t {
        kHasBass = 1, kHideRoot = 2, kUnknown = 4, kEmpty = 8, kEditing = 16,
        kParentheses = 32, kBrackets = 64, kKeep = 128
    };
    enum ParseResult : int { kParseOk = 0, kBadRoot = 1, kTypeNotFound = 2 };
    static constexpr int kLastBuiltinType = 65;
    static constexpr int kVelocity = 90;

    ChordBase();
    ChordBase(int type, const Pitch& root, const Pitch& bass);
    ChordBase(int type, const Pitch& root);
    explicit ChordBase(const std::string& text);
    ChordBase(const ChordBase&) = default;
    ChordBase& operator=(const ChordBase&) = default;

    void Set(int type, const Pitch& root);
    void Set(int type, const Pitch& root, const Pitch& bass);
    void SetTexts();
    void SetFormat(const std::string& format) { _format = format; }

    int Parse(const std::string& text, std::string& suffix);
    int ParseText(const std::string& text) { return Parse(text, _suffix); }
    int SetFromText(const std::string& text);

    std::string GetText() const;
    // The string Measure and Draw lay out; germanNames is the piece's
    // "germannotenames" (0 international, 1 German, other H style).
    std::string GetDisplayString(int germanNames, bool forDrawing, const ChordStyleBytes& style) const;

    // The box of the display string around its baseline point (1/100 mm):
    // the advances summed, from the main font's ascent (or the raised
    // superscript's) down to its descent.
    CRect Measure(const ChordMetric& metric) const;
    // Draws the display string on the baseline at p (1/100 mm); nothing for
    // an empty chord or without the main font's display font.
    void Draw(XDC& dc, CPoint p, const ChordMetric& metric) const;

    // A text of the chord-symbol style with the plain text, for editing the
    // chord in place; it becomes the current chord edit object (the caller owns it).
    std::unique_ptr<TextObject> CreateTextObject(TextStyleManager& styles) const;

    int Transpose(const Interval& interval);
    void GetPitches(std::vector<Pitch>& out, int lowestStep) const;
    void GetMidiKeys(std::vector<std::pair<int, int>>& out, int transposition) const;

    void Serialize(BinaryStream& s);
    bool operator==(const ChordBase& other) const;

    bool IsEmpty() const { return (_chordFlags & kEmpty) != 0; }
    bool IsUnknown() const { return (_chordFlags & kUnknown) != 0; }
    bool HasBass() const { return (_chordFlags & kHasBass) != 0; }
    int ToneCount() const;   // chord tones above the root of the type; 0 without a type

    int16_t _type = -1;
    Pitch _root = Pitch(35, 0);
    Pitch _bass = Pitch(35, 0);
    uint8_t _chordFlags = kEmpty;
    std::string _format;
    std::string _suffix;
};

// Semitones of a pitch as the chord code counts them: step / 7 * 12 + the
// degree's semitone + alteration.
int ChordSemitones(const Pitch& p);

// The chord text being edited in place (not owned), drawn instead of a chord
// whose editing bit is set; null when none.
TextObject*& CurrentChordEditObject();
// The draw flags of that text (TextDrawFlags): highlighted, and red while its
// chord name is not valid. The document's chord style is never coloured.
int& CurrentChordEditFlags();
