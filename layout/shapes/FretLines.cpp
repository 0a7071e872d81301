// FretLines.cpp: lines with a glyph or glyph-string label, and fret lines with their Roman numbers, keys and record.
#include "layout/shapes/FretLines.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterStaff.h"
#include "text/MusicFontManager.h"
#include "layout/xdc/XDC.h"
#include "notation/Geometry.h"

#include <chrono>
#include <ostream>

void MStringLine::Draw(XDC& dc, CPoint origin)
{
    LineBase::Draw(dc, origin);
    // The label adds its own offset to the start point.
    const COLORREF old = dc.SetTextColor(_color);
    _label.Draw(dc, CPoint(origin.x + _a.x, origin.y + _a.y), _pStaff);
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

namespace {

GlyphBox GlyphBoxOf(int glyph, const MasterStaff* staff)
{
    MusicFontManager& fonts = TheMusicFontManager();
    const float scale = staff ? static_cast<float>(staff->_scale) : 1.0f;
    const ::GlyphMetrics* metrics = fonts.GetBaseMetrics(fonts.GetFontIndex(700, scale));
    if (!metrics || glyph <= 0 || glyph >= kSymbolCount)
        return GlyphBox{};
    return metrics->_boxes[static_cast<size_t>(glyph)];
}

}  // namespace

CPoint SymbolLine::LabelOrigin() const
{
    const GlyphBox box = GlyphBoxOf(_glyph, _pStaff);
    const int x = _a.x + _labelOffset.x - (box.right - box.left);
    int y = _a.y + _labelOffset.y;
    if (_labelAlign == kTop)
        y -= box.top;
    else if (_labelAlign == kMiddle)
        y -= (box.top + box.bottom) / 2;
    else
        y -= box.bottom;
    return CPoint(x, y);
}

CRect SymbolLine::LabelBox() const
{
    const GlyphBox box = GlyphBoxOf(_glyph, _pStaff);
    const CPoint o = LabelOrigin();
    return CRect(o.x + box.left, o.y + box.top, o.x + box.right, o.y + box.bottom);
}

void SymbolLine::Draw(XDC& dc, CPoint origin)
{
    LineBase::Draw(dc, origin);
    if (_glyph <= 0 || _glyph >= kSymbolCount)
        return;
    MusicFontManager& fonts = TheMusicFontManager();
    const int index = fonts.GetFontIndex(700, static_cast<float>(StaffScale()));
    if (fonts.GetScale() != dc.GetScale())
        fonts.SetScale(dc.GetScale());
    const CPoint o = LabelOrigin();
    const int oldAlign = dc.SetTextAlign(TA_BASELINE);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(_color);
    fonts.DrawSymbol(dc, index, _glyph, dc.Scale(origin.x + o.x), dc.Scale(origin.y + o.y));
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

ShapeTool SymbolLine::CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p)
{
    const CRect box = LabelBox();
    if (p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom)
        return MakeTool(holder, click, kStartHandle);
    return LineBase::CreateTool(holder, click, p);
}

void SymbolLine::DragHandle(int x, int y, int handle)
{
    if (handle == MStringLine::kLabelHandle) {
        _labelOffset = CPoint(x, y);
        return;
    }
    LineBase::DragHandle(x, y, handle);
}

void SymbolLine::Serialize(BinaryStream& s)
{
    LineBase::Serialize(s);
    s.Serialize(_labelOffset);
    s.Serialize(_glyph);
    s.Serialize(_labelAlign);
    s.Serialize(_labelFlag);
}
