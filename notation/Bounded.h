// Bounded.h: the box holder of spanned objects: a reference box and a bounding rectangle.
#pragma once

#include "core/stream/CRect.h"

#include <cstdint>

class Bounded
{
public:
    virtual ~Bounded() = default;

    // Each span class computes its bounding rectangle here.
    virtual void UpdateBounds() {}
    virtual CRect GetRect() const { return _rect; }
    virtual CRect GetRefBox() const { return CRect(_boxX, _boxY, _boxX + _boxWidth, _boxY + _boxHeight); }
    virtual int GetY() const { return _boxY; }
    virtual int GetHeight() const { return _boxHeight; }

protected:
    int32_t _boxX = 0;
    int32_t _boxY = 0;
    int32_t _boxWidth = 0;
    int32_t _boxHeight = 0;
    CRect _rect;   // document units, relative to the staff
};
