// Note.h: one note head of a chord: staff position, spelling, key, accidental, head shape, playback offsets.
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;

// A head as the Oxel and MusicXML readers hand it over.
struct ImportedNote
{
    int line = 0;
    int accidental = 0;
    int step = 0;
    int midiKey = 255;
    uint16_t head = 0;
    int string = -1;
    int fret = -1;
};

class Note
{
public:
    // _flags bits
    static constexpr uint8_t kShifted = 0x01;      // head on the other side of the stem
    static constexpr uint8_t kTieStart = 0x04;
    static constexpr uint8_t kTieEnd = 0x08;
    static constexpr uint8_t kSmall = 0x10;
    static constexpr uint8_t kParenthesis = 0x20;
    static constexpr uint8_t kUserSide = 0x40;     // the side was fixed by the user
    static constexpr uint8_t kMarked = 0x80;
    // _accFlags bits
    static constexpr uint8_t kAccParenthesis = 0x40;
    static constexpr uint8_t kAccSmall = 0x80;

    Note() = default;
    Note(int line, int accidental);
    Note(int line, int step, int accidental);
    Note(int line, int step, int alteration, int accidental);
    explicit Note(const ImportedNote& in);

    int GetMidiKey() const { return _midiKey; }
    void SetMidiKey(int key);
    int CalcMidiKey();
    void SetPitch(int packed);              // step in the low byte, alteration (signed) in the next
    void SetFromMidiKey(int key);
    bool SetLineFromStep(int offset);       // false when the line already had that value
    void MoveSteps(int n);
    void ScalePlayStart(int16_t num, int16_t den);
    void ScalePlayEnd(int16_t num, int16_t den);
    void SetAccidentalFromAlteration();
    int GetAccidentalAlteration() const;
    int GetAccidentalGlyph() const;
    static uint16_t MakeGlyphHead(int code) { return static_cast<uint16_t>((code & 0xfff) | 0x1000); }
    bool IsGlyphHead() const { return (_head & 0x1000) != 0; }
    int GetHeadGlyph(int nominal) const;
    bool IsPlain() const;
    bool IsPlainIgnoringPlay() const;

    void Serialize(BinaryStream& s);
    // " Note{c1 acc=# ...}"; percussion writes the key, tab the string and fret.
    void WriteText(std::string& out, bool omitPlay, bool tab, bool percussion) const;
    static std::string PitchName(int step);   // "c1", "c", "C", "C1"
    // The music font's name of a glyph as Oxel writes it; the number where the font names none.
    static std::string GlyphName(int code);

    static std::string DumpHeader();
    std::string Dump() const;

    uint8_t _flags = 0;
    int8_t _line = 0;
    uint8_t _acc = 0;
    uint8_t _accFlags = 0;
    uint8_t _step = 0;
    int8_t _alter = 0;
    uint8_t _midiKey = 255;
    uint16_t _head = 0;
    int16_t _accX = 0;
    int16_t _accShift = 0;
    int16_t _headX = 0;
    int16_t _dta = 0;
    int16_t _dte = 0;
    uint8_t _vel = 100;
    int8_t _string = -1;
    int8_t _fret = -1;
    uint8_t _state = 0;
};

// Accidental names as Oxel writes them, by kind 0..9 (the natural is the byte 0xA7).
extern const char* const kAccidentalNames[10];
