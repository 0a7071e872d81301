// LyricsLineSettings.h: the distances, style and spaces of a staff's or voice's lyric lines.
#pragma once

#include "text/TextStyleRef.h"

#include <cstdint>
#include <string>

class BinaryStream;

class LyricsLineSettings
{
public:
    // The line distance factor of the dump, as the single-precision value it is stored as.
    static constexpr float kNormalStretch = 1.2f;

    // _baselineSkip from the user's factor and the font height, truncated.
    void UpdateBaselineSkip();
    void SetBaselineSkip(int d);
    void Serialize(BinaryStream& s);
    std::string DumpText() const;

    int32_t _toplineDist = 0;       // staff to the first line's baseline
    int32_t _baselineSkip = 0;      // between two lines' baselines
    int32_t _penWidth = 0;          // extender-line pen: width and its scaled colour (0x00BBGGRR)
    uint32_t _penColor = 0;
    TextStyleRef _style{22, 0};
    int32_t _fontHeight = 0;
    float _scale = 1.0f;
    float _userstretch = 1.0f;
    int32_t _fontSpace = 0;
    int32_t _hyphenSpace = 0;
    int32_t _wordSpace = 0;
};
