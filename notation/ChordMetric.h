// ChordMetric.h: the chord-symbol style of a piece: text style and fonts, the
// superscript's size and raise, accidentals as letters or glyphs, the macro styles.
#pragma once

#include "notation/ChordBase.h"
#include "text/TextStyleRef.h"

#include <cstdint>

class BinaryStream;
class MusicFontManager;
class ParTab;
class TextStyleManager;

class ChordMetric
{
public:
    // The text-style slot of chord symbols.
    static constexpr int kStyleSlot = 25;

    // The defaults, then Update.
    void Init(TextStyleManager* styles, MusicFontManager* musicFonts);
    // Style slot 25 at the staff's scale, then Update.
    void SetStyle(TextStyleManager& styles, int staffScale);
    // Fonts, raise and gap from the style.
    void Update();
    void SetScale(double factor);
    void Serialize(BinaryStream& s);
    // The settings alone, in the order Serialize writes them: what Update works out
    // (raise, text style, Font-IDs, pen) and the macro forms are left out. Reading
    // works out the raise and the gap again; the superscript's Font-ID stays.
    void SerializeSettings(BinaryStream& s);
    // The bytes SerializeSettings takes.
    static constexpr int32_t kSettingsSize = 3 + 2 + 1 + 4 * 4 + 1;
    // The piece's "Set" keys of the chord style.
    void AddParams(ParTab& table);

    // Font-IDs and ascents/descents the layout reads (1/100 mm).
    int MainFontID() const;
    int IndexFontID() const { return _indexFont; }

    int32_t _indexRaise = 0;
    int32_t _indexRaiseScaled = 0;
    int32_t _gap = 0;
    int32_t _gapScaled = 0;
    uint8_t _chordcentered = 0;
    int32_t _musicFontNormal = 0;
    int32_t _musicFontIndex = 0;
    TextStyleRef _style{0, 0};
    int32_t _indexFont = 0;
    int32_t _penWidth = 20;
    int32_t _penStyle = 0;
    uint32_t _penColor = 0;
    int32_t _penScaledWidth = 20;
    uint8_t _chordindexratio = 80;
    uint8_t _chordindexheight = 60;   // a signed per cent, kept in the stored unsigned byte
    uint8_t _gapPercent = 5;
    int16_t _storedShort = 0;
    uint8_t _storedPercent = 100;
    bool _storedFlags[3] = {false, false, true};
    bool _chorduseonlyletters = true;
    ChordStyleBytes _macroStyles;
    // The piece's "germannotenames" (0 international, 1 German, other H style).
    int _germanNames = 0;
    TextStyleManager* _pStyles = nullptr;
    MusicFontManager* _pMusicFonts = nullptr;

private:
    // The superscript's size and raise, the gap, the stored-only values and the four flags.
    void SerializeSizesAndFlags(BinaryStream& s);
    // Update without the superscript font: the raise, the gap, the music fonts, the pen.
    void MeasureFromStyle();
};

// The chord style drawing and measuring use when the staff gives none: the
// defaults over the built-in text styles.
ChordMetric TheChordMetric();
