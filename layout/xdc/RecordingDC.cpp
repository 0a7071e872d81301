// RecordingDC.cpp: the device that writes its primitives as text.
#include "layout/xdc/RecordingDC.h"

#include "layout/xdc/Bitmap32.h"
#include "layout/xdc/FontMeasurer.h"

#include <algorithm>
#include <cstdio>

std::string ColorText(COLORREF color)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return buffer;
}

std::string PointText(CPoint p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string QuotedText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

namespace {

std::string RectText(const CRect& r)
{
    return PointText(CPoint(r.left, r.top)) + " " + PointText(CPoint(r.right, r.bottom));
}

std::string PointsText(const std::vector<CPoint>& points)
{
    std::string out = std::to_string(points.size()) + " pts";
    for (const CPoint& p : points) {
        out += ' ';
        out += PointText(p);
    }
    return out;
}

const char* RopName(uint32_t rop)
{
    switch (rop) {
    case SRCCOPY: return "SRCCOPY";
    case SRCAND: return "SRCAND";
    case PATCOPY: return "PATCOPY";
    case PATINVERT: return "PATINVERT";
    case DSTINVERT: return "DSTINVERT";
    case BLACKNESS: return "BLACKNESS";
    case WHITENESS: return "WHITENESS";
    default: return "other";
    }
}

const char* StyleName(int style)
{
    switch (style) {
    case PS_DASH: return "dash";
    case PS_DOT: return "dot";
    case PS_DASHDOT: return "dashdot";
    case PS_DASHDOTDOT: return "dashdotdot";
    default: return "solid";
    }
}

} // namespace

RecordingDC::RecordingDC() = default;

void RecordingDC::Add(const std::string& line)
{
    _text += line;
    _text += '\n';
}

void RecordingDC::Note(const std::string& line)
{
    Add("# " + line);
}

std::string RecordingDC::PenText() const
{
    const Pen* pen = CurrentPen();
    if (pen->IsNull())
        return "pen=null";
    std::string out = "w=" + std::to_string(pen->Width());
    if (pen->Style() != PS_SOLID)
        out += std::string(" style=") + StyleName(pen->Style());
    if (pen->Color() != 0)
        out += " color=" + ColorText(pen->Color());
    return out;
}

std::string RecordingDC::BrushText() const
{
    const Brush* brush = CurrentBrush();
    return brush->IsNull() ? "brush=null" : "brush=" + ColorText(brush->Color());
}

std::string RecordingDC::FontText() const
{
    const LogFont& f = CurrentFont()->Description();
    std::string out = "font=" + QuotedText(f.faceName) + " h=" + std::to_string(f.height);
    if (f.weight >= FW_BOLD)
        out += " bold";
    if (f.italic)
        out += " italic";
    if (f.underline)
        out += " underline";
    if (f.escapement != 0)
        out += " esc=" + std::to_string(f.escapement);
    return out;
}

std::string RecordingDC::TextState() const
{
    std::string out;
    const int align = GetTextAlign();
    const int vertical = align & kTextAlignVerticalMask;
    const int horizontal = align & kTextAlignHorizontalMask;
    out += vertical == TA_BASELINE ? " align=baseline" : vertical == TA_BOTTOM ? " align=bottom" : " align=top";
    if (horizontal == TA_CENTER)
        out += ",center";
    else if (horizontal == TA_RIGHT)
        out += ",right";
    if (GetDcTextColor() != 0)
        out += " color=" + ColorText(GetDcTextColor());
    if (GetBkMode() == OPAQUE)
        out += " opaque bk=" + ColorText(GetDcBkColor());
    return out;
}

void RecordingDC::DevLine(CPoint a, CPoint b)
{
    Add("line " + PointText(a) + " " + PointText(b) + " " + PenText());
}

void RecordingDC::DevPolyline(const std::vector<CPoint>& points)
{
    Add("polyline " + PointsText(points) + " " + PenText());
}

void RecordingDC::DevPolygon(const std::vector<CPoint>& points)
{
    Add("polygon " + PointsText(points) + " " + PenText() + " " + BrushText());
}

void RecordingDC::DevPolyBezier(const std::vector<CPoint>& points)
{
    Add("bezier " + PointsText(points) + " " + PenText());
}

void RecordingDC::DevRectangle(const CRect& r)
{
    Add("rect " + RectText(r) + " " + PenText() + " " + BrushText());
}

void RecordingDC::DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight)
{
    Add("roundrect " + RectText(r) + " corner=" + std::to_string(cornerWidth) + "x"
        + std::to_string(cornerHeight) + " " + PenText() + " " + BrushText());
}

void RecordingDC::DevEllipse(const CRect& r)
{
    Add("ellipse " + RectText(r) + " " + PenText() + " " + BrushText());
}

void RecordingDC::DevFillSolid(const CRect& r, COLORREF color)
{
    Add("fill " + RectText(r) + " color=" + ColorText(color));
}

void RecordingDC::DevSetPixel(int x, int y, COLORREF color)
{
    Add("pixel " + PointText(CPoint(x, y)) + " color=" + ColorText(color));
}

void RecordingDC::DevText(int x, int y, const std::string& text)
{
    Add("text " + QuotedText(text) + " at " + PointText(CPoint(x, y)) + " " + FontText() + TextState());
}

void RecordingDC::DevGlyph(int x, int y, char32_t code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    const LogFont& f = CurrentFont()->Description();
    std::string line = std::string("glyph ") + buffer + " at " + PointText(CPoint(x, y))
                       + " size=" + std::to_string(EmPixels(f));
    if (!IsMusicFace(f.faceName))
        line += " font=" + QuotedText(f.faceName);
    if (f.escapement != 0)
        line += " esc=" + std::to_string(f.escapement);
    Add(line + TextState());
}

int RecordingDC::DevTextInRect(const std::string& text, CRect& r, unsigned flags)
{
    const LogFont& font = CurrentFont()->Description();
    const FontMeasurer& m = TheFontMeasurer();
    const std::vector<std::string> lines = BreakTextLines(m, font, text, r.Width(), flags);
    const int lineHeight = m.Ascent(font) + m.Descent(font);
    const int height = lineHeight * static_cast<int>(lines.size());
    if (flags & DT_CALCRECT) {
        int width = 0;
        for (const std::string& line : lines)
            width = std::max(width, m.TextExtent(font, line).cx);
        r.right = r.left + width;
        r.bottom = r.top + height;
        return height;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", flags);
    Add("textrect " + QuotedText(text) + " in " + RectText(r) + " flags=" + buffer + " " + FontText()
        + TextState());
    return height;
}

CSize RecordingDC::DevTextExtent(const std::string& text) const
{
    return TheFontMeasurer().TextExtent(CurrentFont()->Description(), text);
}

void RecordingDC::DevInvertRect(const CRect& r)
{
    Add("invert " + RectText(r));
}

void RecordingDC::DevFocusRect(const CRect& r)
{
    Add("focusrect " + RectText(r));
}

void RecordingDC::DevPatBlt(const CRect& r, uint32_t rop)
{
    Add(std::string("patblt ") + RectText(r) + " rop=" + RopName(rop) + " " + BrushText());
}

void RecordingDC::DevAndBitmap(const Bitmap32& bitmap, int x, int y)
{
    Add("and-bitmap " + std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height())
        + " at " + PointText(CPoint(x, y)) + " ink=" + std::to_string(bitmap.CountInkPixels()));
}

void RecordingDC::DevCopyBitmap(const Bitmap32& bitmap, int x, int y)
{
    Add("copy-bitmap " + std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height())
        + " at " + PointText(CPoint(x, y)));
}
