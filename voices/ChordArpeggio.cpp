// ChordArpeggio.cpp: the arpeggio of a chord drawn as a column of waves beside its heads,
// with an arrow head at the bottom or the top.
#include "core/app/DebugSwitches.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "voices/ChordLayout.h"
#include "voices/SONote.h"

#include <cmath>

void SONote::DrawArpeggio(XDC& dc, int e, uint32_t color)
{
    DrawArpeggio(dc, e, color, GetStaffY(dc));
}

void SONote::DrawArpeggio(XDC& dc, int e, uint32_t color, int staffY)
{
    if (!_arp.HasArpeggio())
        return;
    const StaffFont font = StaffFont::ForStaff(GetMasterStaff(), _noteSize);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int oldAlign = dc.SetTextAlign(TA_BASELINE);
    const COLORREF oldColor = dc.SetTextColor(color);
    const int x = e + dc.Scale(_arp.arpPos);
    const int bottom = staffY + dc.Scale(_arp.arpYBot);
    const int pitch = std::max(1, dc.Scale(Scale(100)));
    int waves = _arp.arpNWaves;
    int y = bottom;
    if (_arp.arrow == -1 && waves > 0) {
        font.Draw(dc, ChordGlyph::kArrowDown, x, bottom);
        y -= pitch;
        --waves;
    } else if (_arp.arrow == 1 && waves > 0) {
        font.Draw(dc, ChordGlyph::kArrowUp, x, bottom - (waves - 1) * pitch);
        --waves;
    }
    for (int i = 0; i < waves; ++i, y -= pitch)
        font.Draw(dc, ChordGlyph::kWave, x, y);
    if (DebugSwitches::_symbolanchor) {
        dc.DrawCross(x, staffY + dc.Scale(_arp.arpYTop), 5, RGB(255, 0, 0));
        dc.DrawCross(x, bottom, 5, RGB(255, 0, 0));
    }
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}
