// ChordArpeggio.cpp: the arpeggio of a chord drawn as a column of waves beside its heads,
// with an arrow head at the bottom or the top.
#include "core/app/DebugSwitches.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "voices/ChordLayout.h"
#include "voices/SONote.h"

#include <algorithm>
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
    // The waves stand upright in a column `arpNWaves` pitches long, up from the bottom; an
    // arrowed wave takes as many pitches as its length covers, at the bottom for an arrow
    // pointing down, at the top for one pointing up.
    const int across = font.GetUprightBox(ChordGlyph::kWave).Width();
    int waves = _arp.arpNWaves;
    int y = bottom;
    auto arrowPitches = [&](int glyph) {
        const int length = dc.Scale(font.GetUprightBox(glyph).Height());
        return std::max(1, (length + pitch / 2) / pitch);
    };
    if (_arp.arrow == -1 && waves > 0) {
        font.DrawUpright(dc, ChordGlyph::kArrowDown, x, bottom, across);
        const int k = arrowPitches(ChordGlyph::kArrowDown);
        y -= k * pitch;
        waves = std::max(waves - k, 0);
    } else if (_arp.arrow == 1 && waves > 0) {
        waves = std::max(waves - arrowPitches(ChordGlyph::kArrowUp), 0);
        font.DrawUpright(dc, ChordGlyph::kArrowUp, x, bottom - waves * pitch, across);
    }
    for (int i = 0; i < waves; ++i, y -= pitch)
        font.DrawUpright(dc, ChordGlyph::kWave, x, y, across);
    if (DebugSwitches::_symbolanchor) {
        dc.DrawCross(x, staffY + dc.Scale(_arp.arpYTop), 5, RGB(255, 0, 0));
        dc.DrawCross(x, bottom, 5, RGB(255, 0, 0));
    }
    dc.SetTextColor(oldColor);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}
