// LyricsLineSettings.h: the distances, style and spaces of a staff's or voice's lyric lines.
#pragma once

#include "text/TextStyleRef.h"

#include <cstdint>
#include <string>

class BinaryStream;
class TextStyleManager;

class LyricsLineSettings
{
public:
    // The line distance factor of the dump, as the single-precision value it is stored as.
    static constexpr float kNormalStretch = 1.2f;
    // The style slots of the three lyric line kinds.
    static constexpr int kStyleSlot = 22;

    // Style slot 22 at scale 0, factors 1, then Update.
    void Init(int staffHeight, int scale, TextStyleManager& styles);
    // The style (slot 23 stays 23, anything else becomes 22) at `scale`, the
    // font height, distances, pen and spaces taken from it again.
    void Update(int staffHeight, int scale, TextStyleManager& styles);
    // The same without the distance of the first line from the staff.
    void UpdateFromStyle(int scale, TextStyleManager& styles);
    // k = 1 slot 23, k = 2 slot 24, else slot 22, at the current scale.
    void SetStyleKind(int k, TextStyleManager& styles);
    // The style's font scaled by `factor` and everything derived again; with
    // `withTopLine` the first line's distance is scaled too.
    void Scale(double factor, TextStyleManager& styles, bool withTopLine);
    void ScalePen(double factor);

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
    int32_t _penScaledWidth = 0;    // the pen's width at the scale it was last given

private:
    // Font height, pen and the three spaces from the current style.
    void TakeFontMeasures(TextStyleManager& styles, bool roundedSkip);
};
