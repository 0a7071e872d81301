// ChordMetric.cpp: the chord style: fonts and superscript from the text style, record, parameters.
#include "notation/ChordMetric.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"
#include "core/lua/ParTab.h"
#include "text/MusicFontManager.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"

void ChordMetric::Init(TextStyleManager* styles, MusicFontManager* musicFonts)
{
    *this = ChordMetric();
    _pStyles = styles;
    _pMusicFonts = musicFonts;
    if (_pStyles)
        _style = TextStyleRef(kStyleSlot, 0);
    Update();
}

void ChordMetric::SetStyle(TextStyleManager& styles, int staffScale)
{
    _pStyles = &styles;
    _style = styles.GetStyleRefAtScale(kStyleSlot, staffScale);
    Update();
}

int ChordMetric::MainFontID() const
{
    return _pStyles ? _pStyles->GetFontID(_style) : 0;
}

void ChordMetric::Update()
{
    if (_pStyles && _pStyles->IsValidSlot(_style)) {
        TextFontManager& fonts = TheTextFontManager();
        TextFont index = fonts.GetTextFont(MainFontID());
        // A font read from a damaged file can be of any height: the products are
        // worked out in 64 bits and held inside the int range.
        index.height = HeldInt(int64_t{index.height} * _chordindexratio / 100);
        _indexFont = fonts.AddFont(index);
    }
    MeasureFromStyle();
}

void ChordMetric::MeasureFromStyle()
{
    if (_pStyles && _pStyles->IsValidSlot(_style)) {
        TextFontManager& fonts = TheTextFontManager();
        const int h = TruncatedInt(fonts.GetEntry(MainFontID())._height);
        // The raise's byte holds a signed per cent: the dialog and the "Set" line take a
        // superscript lowered under the baseline as a negative one.
        _indexRaise = HeldInt(int64_t{h} * static_cast<int8_t>(_chordindexheight) / 100);
        _gap = HeldInt(int64_t{h} * _gapPercent / 100);
        if (_pMusicFonts) {
            // The music font's em is four staff spaces: at a third more than the letters'
            // height a sharp or a flat stands about as tall as a capital beside it (at twice
            // the height it would be twice as tall and run into the next letter).
            const int musicHeight = HeldInt(int64_t{h} * 4 / 3);
            _musicFontNormal = _pMusicFonts->GetFontIndex(musicHeight, 1.0f);
            _musicFontIndex = _pMusicFonts->GetFontIndexForPercent(musicHeight, _chordindexratio);
        }
    }
    _penWidth = 20;
    SetScale(1.0);
}

void ChordMetric::SetScale(double factor)
{
    _indexRaiseScaled = static_cast<int32_t>(_indexRaise * factor + 0.5);
    _gapScaled = static_cast<int32_t>(_gap * factor + 0.5);
    _penScaledWidth = static_cast<int32_t>(_penWidth * factor + 0.5);
}

void ChordMetric::SerializeSizesAndFlags(BinaryStream& s)
{
    s.Serialize(_chordindexratio);
    s.Serialize(_chordindexheight);
    s.Serialize(_gapPercent);
    s.Serialize(_storedShort);
    s.Serialize(_storedPercent);
    // Four flags stored as 32-bit integers.
    bool* flags[4] = {&_storedFlags[0], &_storedFlags[1], &_storedFlags[2], &_chorduseonlyletters};
    for (bool* flag : flags) {
        int32_t v = *flag ? 1 : 0;
        s.Serialize(v);
        *flag = v != 0;
    }
}

void ChordMetric::Serialize(BinaryStream& s)
{
    s.Serialize(_indexRaise);
    _style.Serialize(s);
    s.Serialize(_indexFont);
    s.Serialize(_penWidth);
    s.Serialize(_penStyle);
    s.Serialize(_penColor);
    s.Serialize(_penScaledWidth);
    SerializeSizesAndFlags(s);
    s.Serialize(_macroStyles.minorStyle);
    s.Serialize(_macroStyles.majorStyle);
    s.Serialize(_macroStyles.dimStyle);
    s.Serialize(_macroStyles.halfDimStyle);
    if (s.Since(119))
        s.Serialize(_chordcentered);
}

void ChordMetric::SerializeSettings(BinaryStream& s)
{
    SerializeSizesAndFlags(s);
    s.Serialize(_chordcentered);
    // The raise and the gap follow the settings read. The superscript font is not asked for
    // here: it would be a font more in the list than the file brought (saved again, the file
    // would grow by it) or than an undo snapshot's document stood with. The chord symbols ask
    // for it where they are measured, in the style of their staff.
    if (!s._writing)
        MeasureFromStyle();
}

void ChordMetric::AddParams(ParTab& table)
{
    table.AddUChar("chordminorstyle", &_macroStyles.minorStyle);
    table.AddUChar("chordmajorstyle", &_macroStyles.majorStyle);
    table.AddUChar("chorddimstyle", &_macroStyles.dimStyle);
    table.AddUChar("chordhalfdimstyle", &_macroStyles.halfDimStyle);
    table.AddChar("chordindexheight", reinterpret_cast<char*>(&_chordindexheight));
    table.AddUChar("chordindexratio", &_chordindexratio);
    table.AddBool("chorduseonlyletters", &_chorduseonlyletters);
    table.AddUChar("chordcentered", &_chordcentered);
}

ChordMetric TheChordMetric()
{
    // The built-in styles; their Font-IDs are taken again each time, as the
    // font list may have been emptied since.
    static TextStyleManager styles;
    styles.UpdateSlotFonts();
    ChordMetric m;
    m.Init(&styles, &TheMusicFontManager());
    return m;
}
