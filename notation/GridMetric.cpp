// GridMetric.cpp: the grid style: defaults, derived sizes, scaling and its binary form.
#include "notation/GridMetric.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"

void GridMetric::Init()
{
    _stringPen = StylePen{12, 0, 0, 12};
    _fretPen = StylePen{18, 0, 0, 18};
    _nutPen = StylePen{54, 0, 0, 54};
    _stringDistance = 100;
    _fretRatio = 100;
    _fretsShown = 4;
    _defaultStrings = 6;
    _flag = true;
    _extraSpace = false;
    _showFingering = 1;
    Update();
    SetScale(1.0);
}

void GridMetric::Update()
{
    _markerSize = _secondSize = _stringDistance;
    _markerSizeScaled = _secondSizeScaled = _stringDistanceScaled;
    _doubleSize = 2 * _stringDistance;
    _fretDistance = _stringDistance * _fretRatio / 100;
}

void GridMetric::SetScale(double f)
{
    for (StylePen* pen : {&_stringPen, &_fretPen, &_nutPen})
        pen->scaledWidth = static_cast<int32_t>(pen->width * f + 0.5);
    _stringDistanceScaled = static_cast<int32_t>(_stringDistance * f + 0.5);
    _fretDistanceScaled = static_cast<int32_t>(_fretDistance * f + 0.5);
    _markerSizeScaled = static_cast<int32_t>(_markerSize * f + 0.5);
    _secondSizeScaled = static_cast<int32_t>(_secondSize * f + 0.5);
    _doubleSizeScaled = static_cast<int32_t>(_doubleSize * f + 0.5);
}

void GridMetric::ScaleSize(double f)
{
    _stringDistance = Round(_stringDistance * f);
    Update();
}

void GridMetric::Serialize(BinaryStream& s)
{
    s.Serialize(_stringDistance);
    s.Serialize(_fretDistance);
    s.Serialize(_markerSize);
    s.Serialize(_secondSize);
    s.Serialize(_fretsShown);
    s.Serialize(_defaultStrings);
    s.Serialize(_flag);
    s.Serialize(_extraSpace);
    s.Serialize(_storedByte);
    for (StylePen* pen : {&_stringPen, &_fretPen, &_nutPen}) {
        s.Serialize(pen->width);
        s.Serialize(pen->style);
        s.Serialize(pen->color);
        s.Serialize(pen->scaledWidth);
    }
    if (!s._writing)
        Update();
}
