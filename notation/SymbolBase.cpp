// SymbolBase.cpp: the base data of drawable symbols: size, position, anchor; the size key.
#include "notation/SymbolBase.h"

#include "core/lua/ParTab.h"
#include "core/app/DebugSwitches.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "voices/StaffFont.h"

namespace {
const char* const kSizeNames[] = {"NORMAL", "SMALL", ""};
}

const NameList& SymbolSize::SizeNames()
{
    static const NameList names(kSizeNames);
    return names;
}

void SymbolSize::ToggleSize()
{
    const int index = SizeIndex();
    if (index == 0 || index == 1)
        _size = static_cast<uint8_t>(1 - index);
}

SymbolBase::SymbolBase(const SymbolBase& other)
    : Selectable(other), SymbolSize(other), _pos(other._pos), _anchor(other._anchor)
{
}

void SymbolBase::Serialize(BinaryStream& s)
{
    s.Serialize(_pos);
    s.Serialize(_anchor);
    s.Serialize(_size);
}

void SymbolBase::MoveRefTo(CPoint p)
{
    _pos = CPoint(p.x + _pos.x - _anchor.x, p.y + _pos.y - _anchor.y);
    _anchor = p;
}

int SymbolBase::FontIndexFor(const MasterStaff* staff) const
{
    return StaffFont::ForStaff(staff, SizeIndex() == 1 ? 1 : 0).index;
}

const CRect& SymbolBase::EmptyBox()
{
    static const CRect empty;
    return empty;
}

bool SymbolBase::HitsBox(CPoint p, int tolerance) const
{
    const CRect& b = GetBoxRef();
    if (b.right <= b.left || b.bottom <= b.top)
        return false;
    const int x = p.x - _pos.x;
    const int y = p.y - _pos.y;
    return x >= b.left - tolerance && x <= b.right + tolerance && y >= b.top - tolerance && y <= b.bottom + tolerance;
}

void SymbolBase::DrawDebugMarks(XDC& dc, CPoint ref, CPoint origin, const CRect& box) const
{
    if (DebugSwitches::_symbolframe && box.right > box.left)
        dc.DrawCornerMarks(dc.Scale(origin.x + box.left), dc.Scale(origin.y + box.top), dc.Scale(box.right - box.left),
                           dc.Scale(box.bottom - box.top), kFrameColor);
    if (DebugSwitches::_symbolanchor || IsSelected()) {
        const Pen pen(kHairCrossColor, 0);
        dc.SelectPen(&pen);
        dc.DrawLineScaled(ref.x, ref.y, origin.x, origin.y);
        dc.RestorePen();
    }
}
