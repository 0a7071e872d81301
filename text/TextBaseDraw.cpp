// TextBaseDraw.cpp: painting a formatted text: frame, characters one at a
// time with the per-scale widths, notes and symbols, caret and selection.
#include "text/TextBase.h"

#include "core/app/DebugSwitches.h"
#include "layout/xdc/XDC.h"
#include "platform/UiServices.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextSymbols.h"

#include <algorithm>
#include <cmath>

namespace {

// The program's selection colour.
constexpr COLORREF kSelectionColour = 0x96B4B4;

COLORREF Lighten(COLORREF c, int percent)
{
    const auto ch = [&](int v) { return std::min(255, v + (255 - v) * percent / 100); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

} // namespace

void TextBase::Draw(XDC& xdc, int dx, int dy, int flags)
{
    if (!_pManager || !_pManager->IsValidSlot(_style))
        return;
    CRect r = _box;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    TextFontManager& fonts = TheTextFontManager();
    const int styleID = GetStyleFontID();
    TextFontEntry& styleEntry = fonts.GetEntry(styleID);
    const bool hasFont = styleEntry.CreateGdiFont(xdc.GetScale());

    // Frame.
    const int shape = _frame.frame;
    const COLORREF fill = (flags & kTextDrawHighlight) ? Lighten(_frame.fillcolor, 60) : _frame.fillcolor;
    CRect dr = r;
    xdc.ScaleRect(dr);
    if (shape >= kFrameCircle && shape <= kFrameRBox) {
        const auto shapeCall = [&] {
            if (shape == kFrameRBox)
                xdc.DrawRoundRect(dr, xdc.Scale(200));
            else
                xdc.DrawEllipse(dr.left, dr.top, dr.right, dr.bottom);
        };
        if (_frame.filled) {
            Brush brush(fill);
            xdc.SelectBrush(&brush);
            xdc.SelectPen(StockPen(NULL_PEN));
            shapeCall();
            xdc.RestoreBrush();
            xdc.RestorePen();
        }
        if (_frame.framed) {
            Pen pen(_frame.framecolor, xdc.Scale(_frame.frameline));
            xdc.SelectPen(&pen);
            xdc.SelectBrush(StockBrush(NULL_BRUSH));
            shapeCall();
            xdc.RestorePen();
            xdc.RestoreBrush();
        }
    } else if (shape >= kFrameBox) {
        if (_frame.filled)
            xdc.FillSolidRect(dr, fill);
        if (_frame.framed && shape <= kFrameBotLine) {
            Pen pen(_frame.framecolor, xdc.Scale(_frame.frameline));
            xdc.SelectPen(&pen);
            if (shape == kFrameBox) {
                xdc.SelectBrush(StockBrush(NULL_BRUSH));
                xdc.DrawRectangle(dr);
                xdc.RestoreBrush();
            }
            if (shape == kFrameHLines || shape == kFrameTopLine)
                xdc.DrawLine(dr.left, dr.top, dr.right, dr.top);
            if (shape == kFrameHLines || shape == kFrameBotLine)
                xdc.DrawLine(dr.left, dr.bottom, dr.right, dr.bottom);
            xdc.RestorePen();
        }
    }

    if (hasFont) {
        xdc.SetBkMode(TRANSPARENT);
        xdc.SetTextAlign(TA_BASELINE | TA_LEFT);
        COLORREF colour = GetTextColour();
        if (flags & kTextDrawSelected)
            colour = kSelectionColour;
        else if (flags & kTextDrawRed)
            colour = 0xFA;
        else if (flags & kTextDrawBlue)
            colour = 0xFA0000;
        const COLORREF old = xdc.SetTextColor(colour);
        for (int k = 0; k < GetLineCount(); ++k)
            DrawLine(xdc, r.left, r.top, k);
        xdc.SetTextColor(old);
        xdc.RestoreFont();
        if (_cursor && !_lines.empty()) {
            const int h = xdc.Scale(static_cast<int>(styleEntry._height));
            const int top = r.top + _frame.vmargin;
            const int innerLeft = r.left + _frame.hmargin;
            const int innerRight = r.right - _frame.hmargin;
            if (_cursor->_selecting) {
                int l1, c1, l2, c2;
                _cursor->GetSelectionLines(l1, c1, l2, c2);
                Brush brush(0x7FFFFF);
                xdc.SelectBrush(&brush);
                const auto block = [&](int line, int x1, int x2) {
                    CRect b(x1, top + _lines.at(line).y, x2, 0);
                    xdc.ScaleRect(b);
                    b.bottom = b.top + h;
                    xdc.PatBltRect(b, PATINVERT);
                };
                if (l1 == l2) {
                    block(l1, innerLeft + GetXOfColumn(l1, c1), innerLeft + GetXOfColumn(l2, c2));
                } else {
                    block(l1, innerLeft + GetXOfColumn(l1, c1), innerRight);
                    for (int k = l1 + 1; k < l2; ++k)
                        block(k, innerLeft, innerRight);
                    block(l2, innerLeft, innerLeft + GetXOfColumn(l2, c2));
                }
                xdc.RestoreBrush();
            } else {
                int cx = 0, cy = 0;
                GetCaretPoint(cx, cy);
                CPoint p(innerLeft + cx, top + cy);
                xdc.ScalePoint(p);
                xdc.InvertRect(CRect(p.x, p.y, p.x + 3, p.y + h));
            }
            xdc.DrawFocusRect(dr);
        }
    } else {
        Pen pen(Lighten(GetTextColour(), 80), 1);
        xdc.SelectPen(&pen);
        for (int k = 0; k < GetLineCount(); ++k)
            if (_lines[k].count > 0)
                DrawGreekedLine(xdc, r.left, r.top, k);
        xdc.RestorePen();
    }

    if (DebugSwitches::_txtbb)
        xdc.DrawDottedFrameScaled(r, 0xFF, 0);
    if (DebugSwitches::_txtverticalpos && !_lines.empty()) {
        const int base = r.top + _frame.vmargin + static_cast<int>(styleEntry._externalLeading + styleEntry._ascent);
        xdc.DrawColoredHLine(xdc.Scale(r.left), xdc.Scale(base), xdc.Scale(r.left + 2000), 0xFF);
        xdc.DrawColoredHLine(xdc.Scale(r.left), xdc.Scale(r.top + _frame.vmargin + static_cast<int>(styleEntry._externalLeading)),
                             xdc.Scale(r.left + 2000), 0xFF00);
        xdc.DrawColoredHLine(xdc.Scale(r.left), xdc.Scale(r.top + _frame.vmargin), xdc.Scale(r.left + 2000), 0xFF0000);
    }
    if (DebugSwitches::_txtrefpos) {
        for (int k = 0; k < GetLineCount(); ++k) {
            const TextLineDescriptor& l = _lines[k];
            for (int c = 0; c < l.count; ++c)
                if (IsBreakSpace(l.first + c)) {
                    const int x1 = r.left + _frame.hmargin + GetXOfColumn(k, c);
                    const int x2 = r.left + _frame.hmargin + GetXOfColumn(k, c + 1);
                    const int y = r.top + _frame.vmargin + l.y + _lineHeight;
                    xdc.DrawColoredHLine(xdc.Scale(x1), xdc.Scale(y), xdc.Scale(x2), 0xFF);
                }
        }
    }
}

void TextBase::DrawGreekedLine(XDC& xdc, int left, int top, int line)
{
    const TextLineDescriptor& l = _lines.at(line);
    const int y = top + _frame.vmargin + l.y;
    xdc.DrawHLineScaled(left + _frame.hmargin + l.x, y, left + l.x + l.width);
}

void TextBase::DrawLine(XDC& xdc, int left, int top, int line)
{
    const TextLineDescriptor& l = _lines.at(line);
    if (l.count == 0)
        return;
    TextFontManager& fonts = TheTextFontManager();
    const bool marks = _cursor != nullptr || TheUi().IsShiftDown();
    const float scale = xdc.GetScale();
    const TextFontEntry* entry = &fonts.GetEntry(AttrFontID(_attributes[l.first]));
    const int baselineLogical = static_cast<int>(entry->_externalLeading + entry->_ascent) + _frame.vmargin + l.y + top;
    const int baseline = xdc.Scale(baselineLogical);
    const int x0 = xdc.Scale(_frame.hmargin + l.x + left);
    const float extra = _paragraph.align == kAlignFill ? l.stretch * scale : 0.0f;
    const int musicIndex = MusicFontIndex();
    float x = 0;
    bool enumTab = _paragraph.align == kAlignEnum && line == 0;
    for (int k = 0; k < l.count; ++k) {
        const int i = l.first + k;
        const uint16_t a = _attributes[i];
        const unsigned char c = static_cast<unsigned char>(_text[i]);
        const bool isSymbol = (a & (kAttrSymbol | kAttrSymbolHigh)) != 0;
        if (!isSymbol && (k == 0 || FontChanged(i) || KindChanged(i))) {
            TextFontEntry& e = fonts.GetEntry(AttrFontID(a));
            e.CreateGdiFont(scale);
            entry = &e;
            if (e.GdiFont())
                xdc.SelectFont(e.GdiFont());
        }
        const float width = entry->HasGdiFont() ? entry->_scaledWidths[c] : entry->_widths[c] * scale;
        if (IsBreakSpace(i)) {
            if (enumTab && c == '\t') {
                enumTab = false;
                const float nx = _paragraph.parindent * scale;
                if (marks) {
                    const int asc = static_cast<int>(entry->_ascent * scale);
                    const int y = baseline - asc / 3;
                    xdc.DrawColoredHLine(x0 + static_cast<int>(std::lround(x)), y, x0 + static_cast<int>(std::lround(nx)), 0xFF6464);
                    xdc.DrawColoredVLine(x0 + static_cast<int>(std::lround(nx)), y - asc / 6, y + asc / 6, 0xFF6464);
                }
                x = nx;
                continue;
            }
            x += (entry->HasGdiFont() ? entry->_scaledWidths[32] : entry->_widths[32] * scale) + extra;
            continue;
        }
        const int px = x0 + static_cast<int>(std::lround(x));
        if (isSymbol) {
            xdc.SetBkMode(TRANSPARENT);
            xdc.SetTextAlign(TA_BASELINE | TA_LEFT);
            const COLORREF old = xdc.SetTextColor(GetTextColour());
            x += TheTextSymbolSource().DrawSymbol(xdc, musicIndex, AttrSymbolNumber(c, a), px, baseline);
            xdc.SetTextColor(old);
            if (i + 1 < Length() && !(_attributes[i + 1] & (kAttrSymbol | kAttrSymbolHigh)) && entry->GdiFont())
                xdc.SelectFont(entry->GdiFont());
            continue;
        }
        if (a & kAttrNote) {
            const int size = static_cast<int>(entry->_height / 351.4598f * 420);
            const int right = TheTextSymbolSource().DrawNote(xdc, c, size, xdc.Unscale(px), baselineLogical);
            if (entry->GdiFont())
                xdc.SelectFont(entry->GdiFont());
            x += right * scale;
            continue;
        }
        const char one[2] = {static_cast<char>(c), 0};
        xdc.DrawChar(px, baseline, one);
        x += width;
        if (marks && (a & kAttrSoftBreak)) {
            const int asc = static_cast<int>(entry->_ascent * scale);
            const int vx = x0 + static_cast<int>(std::lround(x));
            xdc.DrawColoredVLine(vx, baseline + asc / 4, baseline - asc, 0xFA5A64);
        }
    }
    if (_attributes[l.first + l.count - 1] & kAttrSoftBreak)
        xdc.DrawChar(x0 + static_cast<int>(std::lround(x)), baseline, "-");
}
