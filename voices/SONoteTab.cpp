// SONoteTab.cpp: a chord drawn on a tablature staff: each head as its fret number (or its head
// glyph) on a white box over its string line, then the stem from beyond the outer string, the
// augmentation dots, the additions and the lyrics.
#include "voices/SONote.h"

#include "core/app/AppSettings.h"
#include "document/BarlineKind.h"
#include "document/MasterStaff.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/AttachedText.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "voices/ChordDraw.h"
#include "voices/GlyphMetrics.h"
#include "voices/StaffFont.h"
#include "voices/StaffSymbolDraw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kDotSymbol = 152;
constexpr int kSONoteTabHeadParentheses = 280;
constexpr int kTabStyle = 29;   // "TABLATURE" among the built-in text styles
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(180, 180, 150);

int SONoteTabRoundHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

// The staff's tablature text style ("TABLATURE"), or null without a style manager.
const TextFontEntry* TabFont(const MasterStaff& staff)
{
    if (!staff._pStyles || staff._pStyles->SlotCount() <= kTabStyle)
        return nullptr;
    const int scale = AttachedText::StaffScaleIndex(&staff, staff._pStyles);
    const TextStyleRef ref = staff._pStyles->GetStyleRefAtScale(kTabStyle, std::max(scale, 0));
    if (!staff._pStyles->IsValidSlot(ref))
        return nullptr;
    TextFontManager& fonts = TheTextFontManager();
    const int id = staff._pStyles->GetFontID(ref);
    if (id < 0 || id >= fonts.Count())
        return nullptr;
    return &fonts.GetEntry(id);
}

} // namespace

void SONote::DrawTab(XDC& dc, int dx, bool inactive)
{
    MasterStaff* staff = GetMasterStaff();
    if (!staff || _notes.empty())
        return;
    const bool asPrinted = dc._printing || AppSettings::_displayAsPrinted;
    COLORREF textColor = _color;
    COLORREF lineColor = 0;
    if (inactive && !asPrinted)
        textColor = lineColor = kGrey;
    if (IsInvisible()) {
        if (asPrinted)
            return;
        textColor = lineColor = BarlineKind::kInvisibleColor;
    }
    const int oldMode = dc.SetBkMode(OPAQUE);
    const COLORREF oldText = dc.SetTextColor(textColor);

    const int e = dc.Scale(_xPos + _xShift + _dxUser + dx);
    const int staffY = GetStaffY(dc);
    auto y = [&](int position) { return PositionToY(dc, position); };
    const double f = staff->_scale;

    if (!(_display & kHideHeads)) {
        // The staff's tablature style when it can be drawn, else digits of a plain face.
        const TextFontEntry* style = TabFont(*staff);
        if (style && !style->HasGdiFont())
            const_cast<TextFontEntry*>(style)->CreateGdiFont(dc.GetScale());
        LogFont digits;
        digits.faceName = "Arial";
        digits.height = -dc.Scale(SONoteTabRoundHalfAway(250 * f));
        const Font plain(digits);
        const bool styled = style && style->GdiFont();
        dc.SelectFont(styled ? style->GdiFont() : &plain);
        // The baseline that centres the digits on the string line.
        const int baseline = styled ? dc.Scale(SONoteTabRoundHalfAway((2 * style->_ascent - style->_height) / 2))
                                    : (-digits.height) / 3;
        const int oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        const int boxHeight = dc.Scale(SONoteTabRoundHalfAway(100 * f));
        // A string can sound one note at a time: a file that puts two heads of a chord on one
        // string gets their fret numbers side by side on it, not on top of each other.
        std::vector<std::pair<int, int>> taken;   // string, right end of its numbers drawn
        for (size_t i = 0; i < _notes.size(); ++i) {
            const Note& n = _notes[i];
            const int hy = y(2 * n._string);
            const int x = e + dc.Scale(_stemOffset_);
            if (n.IsGlyphHead() || (n._head & 0xff) != 0) {
                const int glyph = n.GetHeadGlyph(NVQuarter);
                const EventGlyphBox box = TheGlyphMetrics().GetBox(glyph, _noteSize, staff);
                const int w = dc.Scale(box.right - box.left) + dc.Scale(20);
                const int h = dc.Scale(100);
                dc.FillSolidRect(CRect(x - w / 2, hy - h / 2, x - w / 2 + w, hy - h / 2 + h), kWhite);
                DrawStaffSymbol(dc, staff, glyph, x + dc.Scale(n._headX), hy);
                if (n._flags & Note::kParenthesis)
                    DrawStaffSymbol(dc, staff, kSONoteTabHeadParentheses, x + dc.Scale(n._headX), hy);
                continue;
            }
            std::string text = std::to_string(n._fret);
            if (n._flags & Note::kParenthesis)
                text = "(" + text + ")";
            int textWidth = dc.GetTextExtent(text).cx;
            if (styled) {
                float sum = 0;
                for (unsigned char ch : text)
                    sum += style->_widths[ch];
                textWidth = dc.Scale(SONoteTabRoundHalfAway(sum));
            }
            const int w = textWidth + SONoteTabRoundHalfAway(40 * f);
            int at = x;
            auto drawn = std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return t.first == n._string; });
            if (drawn != taken.end())
                at = std::max(at, drawn->second + w / 2);
            else
                drawn = taken.insert(taken.end(), {n._string, 0});
            drawn->second = at - w / 2 + w;
            dc.FillSolidRect(CRect(at - w / 2, hy - boxHeight / 2, at - w / 2 + w, hy - boxHeight / 2 + boxHeight), kWhite);
            dc.DrawString(at, hy + baseline, text);
        }
        dc.SetTextAlign(oldAlign);
        dc.RestoreFont();
    }

    if (_arp.HasArpeggio())
        DrawArpeggio(dc, e, textColor, staffY);

    const bool hasStem = _noteValue._nominalValue >= NVHalf;
    if (!staff->_hideStems && !(_display & kHideStem) && hasStem) {
        int lowest = _notes.front()._string, highest = _notes.front()._string;
        for (const Note& n : _notes) {
            lowest = std::min<int>(lowest, n._string);
            highest = std::max<int>(highest, n._string);
        }
        const Pen pen(lineColor, std::max(1, dc.Scale(GetFontRecord().lineWidth)));
        dc.SelectPen(&pen);
        const int x = e + dc.Scale(_stemOffset_);
        const int from = _stemUp ? y(2 * highest + 1) - dc.Scale(30) : y(2 * lowest - 1) + dc.Scale(30);
        const int stemEnd = staffY + dc.Scale(_stemEnd);
        dc.DrawLine(x, from, x, stemEnd);
        dc.RestorePen();
        dc.SetBkMode(TRANSPARENT);
        const int oldAlign = dc.SetTextAlign(TA_BASELINE);
        if (!_beamMember && !(_flag & 2))
            DrawChordFlags(dc, *this, e, stemEnd);
        if (IsGraceSlashed())
            DrawGraceSlash(dc, *this, e, stemEnd, staffY, lineColor);
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(OPAQUE);
        if (_noteValue._augmentation > 0) {
            const EventGlyphMetrics& metrics = TheGlyphMetrics();
            const int first = e + dc.Scale(_headsRight + metrics.DotDistance(_noteSize, staff));
            const int spacing = dc.Scale(metrics.DotSpacing(_noteSize, staff));
            for (int8_t row : _dotLines)
                for (int d = 0; d < std::min<int>(_noteValue._augmentation, 3); ++d)
                    DrawStaffSymbol(dc, staff, kDotSymbol, first + d * spacing, y(row));
        }
    }
    DrawAdditions(dc, _xPos + _xShift + _dxUser + dx);
    DrawLyrics(dc, _xPos + dx, inactive && !asPrinted ? 2 : 0);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}
