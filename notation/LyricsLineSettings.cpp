// LyricsLineSettings.cpp: lyric line distances and the settings' binary record.
#include "notation/LyricsLineSettings.h"

#include "core/stream/BinaryStream.h"
#include "core/app/ProcessServices.h"
#include "core/text/BoundedFormat.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"

void LyricsLineSettings::Init(int staffHeight, int scale, TextStyleManager& styles)
{
    _style = TextStyleRef(0, 0);
    _scale = 1.0f;
    _userstretch = 1.0f;
    Update(staffHeight, scale, styles);
}

void LyricsLineSettings::TakeFontMeasures(TextStyleManager& styles, bool roundedSkip)
{
    TextFontManager& fonts = TheTextFontManager();
    const int id = styles.GetFontID(_style);
    _fontHeight = fonts.GetFontHeight(id);
    // A stretch read from a damaged file can carry the skip far past the int range: it is held there.
    const float skip = _userstretch * kNormalStretch * static_cast<float>(_fontHeight);
    _baselineSkip = roundedSkip ? Round(static_cast<double>(skip)) : TruncatedInt(static_cast<double>(skip));
    _penWidth = _fontHeight / 20;
    _penScaledWidth = _penWidth;
    _penColor = 0;
    // A blank of the lyric font: the least gap after a word.
    _fontSpace = Round(static_cast<double>(fonts.GetEntry(id)._widths[' ']));
    _hyphenSpace = _fontSpace * 3 / 2;
    _wordSpace = _fontSpace;
}

void LyricsLineSettings::Update(int staffHeight, int scale, TextStyleManager& styles)
{
    UpdateFromStyle(scale, styles);
    _toplineDist = staffHeight / 2;
}

void LyricsLineSettings::UpdateFromStyle(int scale, TextStyleManager& styles)
{
    _style = styles.GetStyleRefAtScale(_style.slot == kStyleSlot + 1 ? kStyleSlot + 1 : kStyleSlot, scale);
    TakeFontMeasures(styles, true);
}

void LyricsLineSettings::SetStyleKind(int k, TextStyleManager& styles)
{
    const int n = k == 1 ? kStyleSlot + 1 : k == 2 ? kStyleSlot + 2 : kStyleSlot;
    _style = styles.GetStyleRefAtScale(n, _style.scale);
}

void LyricsLineSettings::Scale(double factor, TextStyleManager& styles, bool withTopLine)
{
    _scale = static_cast<float>(_scale * factor);
    TextFont font = TheTextFontManager().GetTextFont(styles.GetFontID(_style));
    font.ScaleHeight(factor);
    styles.SetFont(_style, font);
    TakeFontMeasures(styles, false);
    if (withTopLine)
        _toplineDist = Round(_toplineDist * factor);
}

void LyricsLineSettings::ScalePen(double factor)
{
    _penScaledWidth = Round(_penWidth * factor);
}

void LyricsLineSettings::UpdateBaselineSkip()
{
    _baselineSkip = TruncatedInt(static_cast<double>(_userstretch * kNormalStretch * static_cast<float>(_fontHeight)));
}

void LyricsLineSettings::SetBaselineSkip(int d)
{
    _baselineSkip = d;
    if (_fontHeight != 0)
        _userstretch = static_cast<float>(d) / kNormalStretch / static_cast<float>(_fontHeight);
}

void LyricsLineSettings::Serialize(BinaryStream& s)
{
    s.Serialize(_toplineDist);
    s.Serialize(_baselineSkip);
    s.Serialize(_penWidth);
    s.Serialize(_penColor);
    _style.Serialize(s);
    s.Serialize(_fontHeight);
    s.Serialize(_scale);
    s.Serialize(_userstretch);
    s.Serialize(_fontSpace);
    s.Serialize(_hyphenSpace);
    s.Serialize(_wordSpace);
}

std::string LyricsLineSettings::DumpText() const
{
    return FormatBounded(256, "_baselineSkip=%d\n_userstretch=%f\nNormalStretch=%f\n_fontHeight=%d\n_toplineDist=%d\n",
                         _baselineSkip, static_cast<double>(_userstretch), static_cast<double>(kNormalStretch),
                         _fontHeight, _toplineDist);
}
