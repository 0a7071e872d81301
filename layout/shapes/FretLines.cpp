// FretLines.cpp: lines with a glyph-string label, and fret lines with their Roman numbers, keys and record.
#include "layout/shapes/FretLines.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"

#include <chrono>
#include <ostream>

void MStringLine::Draw(XDC& dc, CPoint origin)
{
    LineBase::Draw(dc, origin);
    const CPoint offset = _label.GetPos();
    const COLORREF old = dc.SetTextColor(_color);
    _label.Draw(dc, CPoint(origin.x + _a.x + offset.x, origin.y + _a.y + offset.y), _pStaff);
    dc.SetTextColor(old);
}

CRect MStringLine::LabelBox() const
{
    const CRect& box = _label.GetBoxRef();
    const CPoint offset = _label.GetPos();
    const int x = _a.x + offset.x, y = _a.y + offset.y;
    return CRect(x + box.left, y + box.top, x + box.right, y + box.bottom);
}

void MStringLine::Normalize()
{
    LineBase::Normalize();
    _label.Measure(_pStaff);
    const CRect& box = _label.GetBoxRef();
    _label.SetPosition(CPoint(box.left - box.right, -((box.top + box.bottom + 1) / 2)));
}

ShapeTool MStringLine::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    const CRect label = LabelBox();
    if (p.x >= label.left && p.x <= label.right && p.y >= label.top && p.y <= label.bottom)
        return MakeTool(holder, click, kStartHandle);
    return LineBase::CreateTool(holder, click, p);
}

void MStringLine::DragHandle(int x, int y, int handle)
{
    if (handle == kLabelHandle) {
        _label.SetPosition(CPoint(x, y));
        return;
    }
    LineBase::DragHandle(x, y, handle);
}

void MStringLine::Serialize(BinaryStream& s)
{
    LineBase::Serialize(s);
    _label.Serialize(s);
}

BarreeLine::BarreeLine(MasterStaff* staff, int fret, bool capo)
    : MStringLine(staff), _fret(static_cast<uint8_t>(fret)), _capo(capo)
{
    SetType(SIMPLELINE);
    _e.y = _a.y;
    constraint = HORIZONTAL;
    SetDashStyle(3);
    start = NORMALEND;
    end = DOWNHOOK;
    linethickness = 27;
    _vplace = 1;
    UpdateLabel();
}

int64_t BarreeLine::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BarreeLine::UpdateLabel()
{
    _label.SetGlyphs(RomanFretGlyphs(_fret, _capo));
}

void BarreeLine::SetFret(int fret)
{
    _fret = static_cast<uint8_t>(fret);
    UpdateLabel();
}

void BarreeLine::SetCapo(bool capo)
{
    _capo = capo;
    UpdateLabel();
}

void BarreeLine::OnKeyAt(int key, int64_t ms)
{
    const bool continuing = ms - _lastKeyMs <= 300;
    _lastKeyMs = ms;
    if (key == ' ' || key == 'H') {
        end = end == UPHOOK ? DOWNHOOK : UPHOOK;
    } else if (key >= '1' && key <= '9') {
        const int digit = key - '0';
        _fret = static_cast<uint8_t>(continuing && (_fret == 1 || _fret == 2) ? _fret * 10 + digit : digit);
    } else if (key == '0') {
        _fret = static_cast<uint8_t>(continuing && (_fret == 1 || _fret == 2) ? _fret * 10 : 10);
    } else if (key == 'C') {
        _capo = !_capo;
    } else if (key == 'D') {
        SetDashStyle(3 - parm);
    }
    UpdateLabel();
    Normalize();
}

void BarreeLine::WriteExtra(std::ostream& out) const
{
    if (_capo)
        out << "C";
    out << static_cast<int>(_fret);
}

void BarreeLine::Serialize(BinaryStream& s)
{
    MStringLine::Serialize(s);
    s.Serialize(_fret);
    s.Serialize(_capo);
    if (!s._writing)
        UpdateLabel();
}
