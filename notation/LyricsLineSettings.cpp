// LyricsLineSettings.cpp: lyric line distances and the settings' binary record.
#include "notation/LyricsLineSettings.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"

void LyricsLineSettings::UpdateBaselineSkip()
{
    _baselineSkip = static_cast<int32_t>(_userstretch * kNormalStretch * static_cast<float>(_fontHeight));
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
