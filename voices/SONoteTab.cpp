// SONoteTab.cpp: a chord drawn on a tablature staff: each head as its fret number (or its head
// glyph) on a white box over its string line, then the stem from beyond the outer string, the
// augmentation dots, the additions and the lyrics.
#include "voices/SONote.h"

#include "core/app/AppSettings.h"
#include "document/BarlineKind.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "voices/GlyphMetrics.h"
#include "voices/StaffSymbolDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kDotSymbol = 152;
constexpr COLORREF kWhite = RGB(255, 255, 255);

int RoundHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

void SONote::DrawTab(XDC& dc, int dx)
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff || _notes.empty())
        return;
    const bool asPrinted = dc._printing || AppSettings::_displayAsPrinted;
    COLORREF textColor = _color;
    COLORREF lineColor = 0;
    if (IsInvisible()) {
        if (asPrinted)
            return;
        textColor = lineColor = BarlineKind::kInvisibleColor;
    }
    const int oldMode = dc.SetBkMode(OPAQUE);
    const COLORREF oldText = dc.SetTextColor(textColor);

    const int e = dc.Scale(_xPos + _xShift + _dxUser + dx);
    const int staffY = dc.Scale(staff->_y);
    auto y = [&](int position) { return staffY + staff->StepToY(position); };
    const double f = staff->_scale;

    if (!(_display & kHideHeads)) {
        LogFont digits;
        digits.faceName = "Arial";
        digits.height = -dc.Scale(RoundHalfAway(250 * f));
        const Font font(digits);
        dc.SelectFont(&font);
        const int oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        const int boxHeight = dc.Scale(RoundHalfAway(100 * f));
        for (size_t i = 0; i < _notes.size(); ++i) {
            const Note& n = _notes[i];
            const int hy = y(2 * n._string);
            const int x = e + _stemOffset_;
            if (n.IsGlyphHead() || (n._head & 0xff) != 0) {
                const int glyph = n.GetHeadGlyph(NVQuarter);
                const GlyphBox box = TheGlyphMetrics().GetBox(glyph, _noteSize, staff);
                const int w = dc.Scale(box.right - box.left) + dc.Scale(20);
                dc.FillSolidRect(CRect(x - w / 2, hy - boxHeight / 2, x - w / 2 + w, hy - boxHeight / 2 + boxHeight),
                                 kWhite);
                DrawStaffSymbol(dc, staff, glyph, x + dc.Scale(n._headX), hy);
                continue;
            }
            std::string text = std::to_string(n._fret);
            if (n._flags & Note::kParenthesis)
                text = "(" + text + ")";
            const int w = dc.GetTextExtent(text).cx + RoundHalfAway(40 * f);
            dc.FillSolidRect(CRect(x - w / 2, hy - boxHeight / 2, x - w / 2 + w, hy - boxHeight / 2 + boxHeight), kWhite);
            // The digits' middle on the string line: the baseline a third of the font height below it.
            dc.DrawString(x, hy + (-digits.height) / 3, text);
        }
        dc.SetTextAlign(oldAlign);
        dc.RestoreFont();
    }

    const bool hasStem = _noteValue._nominalValue >= NVHalf;
    if (!staff->_hideStems && !(_display & kHideStem) && hasStem) {
        int lowest = _notes.front()._string, highest = _notes.front()._string;
        for (const Note& n : _notes) {
            lowest = std::min<int>(lowest, n._string);
            highest = std::max<int>(highest, n._string);
        }
        const Pen pen(lineColor, std::max(1, dc.Scale(RoundHalfAway(18 * f))));
        dc.SelectPen(&pen);
        const int x = e + _stemOffset_;
        const int from = _stemUp ? y(2 * highest + 1) - dc.Scale(30) : y(2 * lowest - 1) + dc.Scale(30);
        dc.DrawLine(x, from, x, staffY + dc.Scale(_stemEnd));
        dc.RestorePen();
        if (_noteValue._augmentation > 0) {
            const GlyphMetrics& metrics = TheGlyphMetrics();
            const int first = e + dc.Scale(_headsRight + metrics.DotDistance(_noteSize, staff));
            const int spacing = dc.Scale(metrics.DotSpacing(_noteSize, staff));
            for (int8_t row : _dotLines)
                for (int d = 0; d < std::min<int>(_noteValue._augmentation, 3); ++d)
                    DrawStaffSymbol(dc, staff, kDotSymbol, first + d * spacing, y(row));
        }
    }
    DrawAdditions(dc, _xPos + dx);
    DrawLyrics(dc, _xPos + dx);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}
