// VoltaShapeDraw.cpp: drawing a volta piece over a staff, and dragging it up or down.
#include "voices/VoltaShape.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"
#include "voices/StaffFont.h"
#include "voices/Volta.h"

#include <algorithm>

namespace {

constexpr COLORREF kEditedColor = RGB(255, 0, 0);
constexpr COLORREF kCrossedColor = RGB(125, 250, 0);

// The font of the staff's volta text style, when the style and its font exist.
const TextFontEntry* VoltaFont(const MasterStaff& staff)
{
    const TextStyleRef ref = staff._voltaLayout._style;
    if (!staff._pStyles || ref.IsNone() || !staff._pStyles->IsValidSlot(ref))
        return nullptr;
    const int id = staff._pStyles->GetFontID(ref);
    TextFontManager& fonts = TheTextFontManager();
    if (id < 0 || id >= fonts.Count())
        return nullptr;
    return &fonts.GetEntry(id);
}

}  // namespace

void VoltaShape::Draw(XDC& dc, int dx, int staffY) const
{
    if (!_segment || !_segment->volta)
        return;
    const Volta& volta = *_segment->volta;
    const DrawingScope drawing(dc, DrawnKind::kVolta, &volta);
    const int x1 = _segment->x1 + dx;
    const int x2 = _segment->x2 + dx;
    const int y = _y + staffY;
    const StaffFont font = StaffFont::ForStaff(_staff);
    const int hook = _staff ? _staff->_voltaLayout._scaledHook : 150;
    const int k = _upwards ? -hook : hook;

    if (!_segment->IsContinuation()) {
        const TextFontEntry* entry = _staff ? VoltaFont(*_staff) : nullptr;
        if (entry && !entry->HasGdiFont())
            const_cast<TextFontEntry*>(entry)->CreateGdiFont(dc.GetScale());
        const bool styled = entry && entry->GdiFont();
        if (styled)
            dc.SelectFont(entry->GdiFont());
        const int height = _staff ? _staff->_voltaLayout._fontHeight : 0;
        const int oldAlign = dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        // The text stands in the bracket, below its line (above it when the bracket opens upwards).
        dc.DrawString(dc.Scale(x1 + hook / 4), dc.Scale(_upwards ? y - hook / 4 : y + height), volta._text);
        dc.SetTextAlign(oldAlign);
        if (styled)
            dc.RestoreFont();
    }

    const COLORREF color = volta._editing ? kEditedColor : x2 < x1 ? kCrossedColor : font.defaultColor;
    const int t = std::max(dc.Scale(font.lineWidth), 1);
    dc.FillBar(dc.Scale(x1), dc.Scale(x2), dc.Scale(y), t, color);
    if (!_segment->IsContinuation())
        dc.FillVBar(dc.Scale(x1), dc.Scale(std::min(y, y + k)), dc.Scale(std::max(y, y + k)), t, 1, color);
    if (!volta._openEnd && _segment->IsLast())
        dc.FillVBar(dc.Scale(x2), dc.Scale(std::min(y, y + k)), dc.Scale(std::max(y, y + k)), t, 1, color);
}

void VoltaShape::MoveTo(int y, int mode, bool single)
{
    if (mode == 1)
        return;
    _y = y;
    UpdateRect();
    if (single || !_staff || !_segment)
        return;
    // The whole system line of the staff takes the position.
    for (int b = _segment->firstBar; b <= _segment->lastBar && b < _staff->NumBars(); ++b)
        if (StaffBar* bar = _staff->GetStaffBar(b)) {
            bar->_voltaY = static_cast<int16_t>(y);
            if (bar->_pVoltaShape && bar->_pVoltaShape != this)
                bar->_pVoltaShape->SetY(b, y);
        }
}

void VoltaShape::OnDrop()
{
    if (_segment && _segment->volta)
        _segment->volta->_editing = false;
    if (_staff && _segment && _segment->firstBar < _staff->NumBars())
        _staff->GetStaffBar(_segment->firstBar)->_voltaY = static_cast<int16_t>(_y);
}
