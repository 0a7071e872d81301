// GridMetric.h: the grid style of a piece: pens, string and fret distances, marker sizes, frets shown.
#pragma once

#include <cstdint>

class BinaryStream;

class GridMetric
{
public:
    // A pen of the style: its width and colour, and the width at the current scale.
    struct StylePen
    {
        int32_t width = 0;
        int32_t style = 0;
        uint32_t color = 0;
        int32_t scaledWidth = 0;
    };

    GridMetric() { Init(); }
    void Init();
    // Marker, second and double size and the fret distance from the string distance.
    void Update();
    void SetScale(double factor);
    void ScaleSize(double factor);
    void Serialize(BinaryStream& s);

    StylePen _stringPen;
    StylePen _fretPen;
    StylePen _nutPen;
    int32_t _stringDistance = 100;
    int32_t _stringDistanceScaled = 100;
    int32_t _fretDistance = 100;
    int32_t _fretDistanceScaled = 100;
    int16_t _fretRatio = 100;
    int32_t _markerSize = 100;
    int32_t _markerSizeScaled = 100;
    int32_t _secondSize = 100;
    int32_t _secondSizeScaled = 100;
    int32_t _doubleSize = 200;
    int32_t _doubleSizeScaled = 200;
    int32_t _fretsShown = 4;
    int32_t _defaultStrings = 6;
    bool _flag = true;
    bool _extraSpace = false;
    uint8_t _showFingering = 1;
    uint8_t _storedByte = 0;
};
