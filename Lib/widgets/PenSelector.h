// PenSelector.h: a solid pen selected into a drawing context for one scope.
#pragma once

#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"

#include <memory>

class PenSelector
{
public:
    PenSelector(XDC& dc, COLORREF color, int width)
        : _dc(dc), _pen(std::make_unique<Pen>(color, width, PS_SOLID))
    {
        _dc.SelectPen(_pen.get());
    }
    // The earlier pen goes back before the pen is deleted.
    ~PenSelector() { _dc.RestorePen(); }
    PenSelector(const PenSelector&) = delete;
    PenSelector& operator=(const PenSelector&) = delete;

    const Pen& GetPen() const { return *_pen; }

private:
    XDC& _dc;                     // not owned
    std::unique_ptr<Pen> _pen;
};
