// XDC.cpp: the device-context wrapper: scaling, object selection, the drawing
// operations built from the device primitives, and the wedge and thick-curve
// drawing.
#include "layout/xdc/XDC.h"

#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "layout/xdc/Bitmap32.h"

#include <agg_basics.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool IsMusicFace(const std::string& faceName)
{
    static const char* const kFaces[] = {"Tavrin", "TavrinSchott", "TavrinJazz", "TavrinGL", "TavrinA"};
    for (const char* face : kFaces) {
        if (faceName.size() == std::char_traits<char>::length(face)
            && std::equal(faceName.begin(), faceName.end(), face, [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
               }))
            return true;
    }
    return false;
}

HPEN StockPen(StockObject which)
{
    static const Pen kWhite(RGB(255, 255, 255), 0, PS_SOLID, true);
    static const Pen kBlack(0, 0, PS_SOLID, true);
    static const Pen kNull(0, 0, PS_NULL, true);
    switch (which) {
    case WHITE_PEN: return &kWhite;
    case NULL_PEN: return &kNull;
    default: return &kBlack;
    }
}

HBRUSH StockBrush(StockObject which)
{
    static const Brush kWhite(RGB(255, 255, 255), true);
    static const Brush kLtGray(RGB(192, 192, 192), true);
    static const Brush kGray(RGB(128, 128, 128), true);
    static const Brush kDkGray(RGB(64, 64, 64), true);
    static const Brush kBlack(0, true);
    static const Brush kNull(Brush::NullTag{}, true);
    switch (which) {
    case LTGRAY_BRUSH: return &kLtGray;
    case GRAY_BRUSH: return &kGray;
    case DKGRAY_BRUSH: return &kDkGray;
    case BLACK_BRUSH: return &kBlack;
    case NULL_BRUSH: return &kNull;
    default: return &kWhite;
    }
}

HFONT StockFont()
{
    static const Font kSystem(LogFont{16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, "System"}, true);
    return &kSystem;
}

HGDIOBJ GetStockObject(StockObject which)
{
    switch (which) {
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: return StockPen(which);
    case SYSTEM_FONT: return StockFont();
    default: return StockBrush(which);
    }
}

bool SoftWedges()
{
    return AppSettings::_softBeams && DebugSwitches::_hollowbeam == 0;
}

XDC::XDC()
    : _dcPen(StockPen(BLACK_PEN)), _dcBrush(StockBrush(WHITE_BRUSH)), _dcFont(StockFont())
{
}

XDC::~XDC()
{
    RestoreObjects();
}

// ---- scale and origin

int XDC::SetScaleFromDevice(float zoom)
{
    const int dpi = DevDpi();
    _scale = static_cast<float>(dpi * static_cast<double>(zoom) / 2540.0);
    return dpi;
}

void XDC::ScalePoint(CPoint& p) const
{
    p.x = Scale(p.x);
    p.y = Scale(p.y);
}

void XDC::UnscalePoint(CPoint& p) const
{
    p.x = Unscale(p.x);
    p.y = Unscale(p.y);
}

void XDC::ScaleRect(CRect& r) const
{
    r.left = Scale(r.left);
    r.top = Scale(r.top);
    r.right = Scale(r.right);
    r.bottom = Scale(r.bottom);
}

void XDC::SetOrigin(CPoint origin)
{
    _origin = origin;
}

std::vector<CPoint> XDC::Abs(const CPoint* points, int count) const
{
    std::vector<CPoint> out;
    out.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        out.push_back(Abs(points[i].x, points[i].y));
    return out;
}

// ---- objects and colours

HGDIOBJ XDC::SelectPen(const Pen* pen)
{
    if (_oldPen)
        _dcPen = static_cast<const Pen*>(_oldPen);
    const Pen* replaced = _dcPen;
    _dcPen = pen ? pen : StockPen(BLACK_PEN);
    _oldPen = replaced;
    return replaced;
}

HGDIOBJ XDC::SelectBrush(const Brush* brush)
{
    if (_oldBrush)
        _dcBrush = static_cast<const Brush*>(_oldBrush);
    const Brush* replaced = _dcBrush;
    _dcBrush = brush ? brush : StockBrush(WHITE_BRUSH);
    _oldBrush = replaced;
    return replaced;
}

HGDIOBJ XDC::SelectFont(const Font* font)
{
    if (_oldFont)
        _dcFont = static_cast<const Font*>(_oldFont);
    const Font* replaced = _dcFont;
    _dcFont = font ? font : StockFont();
    _oldFont = replaced;
    return replaced;
}

HGDIOBJ XDC::RestorePen()
{
    if (!_oldPen)
        return nullptr;
    const Pen* replaced = _dcPen;
    _dcPen = static_cast<const Pen*>(_oldPen);
    _oldPen = nullptr;
    return replaced;
}

HGDIOBJ XDC::RestoreBrush()
{
    if (!_oldBrush)
        return nullptr;
    const Brush* replaced = _dcBrush;
    _dcBrush = static_cast<const Brush*>(_oldBrush);
    _oldBrush = nullptr;
    return replaced;
}

HGDIOBJ XDC::RestoreFont()
{
    if (!_oldFont)
        return nullptr;
    const Font* replaced = _dcFont;
    _dcFont = static_cast<const Font*>(_oldFont);
    _oldFont = nullptr;
    return replaced;
}

void XDC::RestoreObjects()
{
    RestorePen();
    RestoreBrush();
    RestoreFont();
}

COLORREF XDC::SetBkColor(COLORREF color)
{
    const COLORREF old = _bkColor;
    _bkColor = color;
    return old;
}

COLORREF XDC::SetTextColor(COLORREF color)
{
    const COLORREF old = _textColor;
    _textColor = color;
    return old;
}

int XDC::SetTextAlign(int align)
{
    const int old = _dcTextAlign;
    _dcTextAlign = align;
    return old;
}

int XDC::SetBkMode(int mode)
{
    const int old = _dcBkMode;
    _dcBkMode = mode;
    return old;
}

CSize XDC::GetTextExtent(const std::string& text) const
{
    return DevTextExtent(text);
}

// ---- text

template <class F>
void XDC::WithTextColours(F draw)
{
    const COLORREF text = _dcTextColor;
    const COLORREF bk = _dcBkColor;
    _dcTextColor = _textColor;
    _dcBkColor = _bkColor;
    draw();
    _dcTextColor = text;
    _dcBkColor = bk;
}

void XDC::DrawChar(int x, int y, const char* c)
{
    const CPoint p = Abs(x, y);
    WithTextColours([&] { DevText(p.x, p.y, std::string(1, *c)); });
}

void XDC::DrawCharScaled(int x, int y, const char* c)
{
    DrawChar(Scale(x), Scale(y), c);
}

void XDC::DrawGlyph(int x, int y, char32_t code)
{
    const CPoint p = Abs(x, y);
    WithTextColours([&] { DevGlyph(p.x, p.y, code); });
}

void XDC::DrawGlyphScaled(int x, int y, char32_t code)
{
    DrawGlyph(Scale(x), Scale(y), code);
}

void XDC::DrawText(int x, int y, const char* chars, int count)
{
    const CPoint p = Abs(x, y);
    const std::string text(chars, static_cast<size_t>(std::max(count, 0)));
    WithTextColours([&] { DevText(p.x, p.y, text); });
}

void XDC::DrawString(int x, int y, const std::string& text)
{
    const CPoint p = Abs(x, y);
    WithTextColours([&] { DevText(p.x, p.y, text); });
}

void XDC::DrawStringScaled(int x, int y, const std::string& text)
{
    DrawString(Scale(x), Scale(y), text);
}

int XDC::DrawTextInRect(const std::string& text, CRect& rect, unsigned flags)
{
    SetBkMode(OPAQUE);
    CRect r = Abs(rect);
    int height = 0;
    WithTextColours([&] { height = DevTextInRect(text, r, flags); });
    if (flags & DT_CALCRECT)
        rect = CRect(r.left - _origin.x, r.top - _origin.y, r.right - _origin.x, r.bottom - _origin.y);
    return height;
}

// ---- lines

void XDC::SetPixel(int x, int y, COLORREF color)
{
    const CPoint p = Abs(x, y);
    DevSetPixel(p.x, p.y, color);
}

void XDC::SetPixelScaled(int x, int y, COLORREF color)
{
    SetPixel(Scale(x), Scale(y), color);
}

void XDC::DrawLine(int x1, int y1, int x2, int y2)
{
    DevLine(Abs(x1, y1), Abs(x2, y2));
}

void XDC::DrawLineScaled(int x1, int y1, int x2, int y2)
{
    DrawLine(Scale(x1), Scale(y1), Scale(x2), Scale(y2));
}

void XDC::DrawLineScaledRect(CRect r)
{
    DrawLineScaled(r.left, r.top, r.right, r.bottom);
}

void XDC::DrawHLine(int x1, int y, int x2)
{
    DrawLine(x1, y, x2, y);
}

void XDC::DrawHLineScaled(int x1, int y, int x2)
{
    DrawHLine(Scale(x1), Scale(y), Scale(x2));
}

void XDC::DrawVLine(int x, int y1, int y2)
{
    DrawLine(x, y1, x, y2);
}

void XDC::DrawVLineScaled(int x, int y1, int y2)
{
    DrawVLine(Scale(x), Scale(y1), Scale(y2));
}

namespace {

int FloorHalf(int n)
{
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

// The column where a bar of n pixels starts: alignment 3 grows left of x,
// alignment 2 centres on x.
int AlignedColumn(int x, int n, int alignment)
{
    if (alignment == 3)
        return x - n;
    if (alignment == 2)
        return x - n / 2;
    return x;
}

} // namespace

void XDC::DrawThickHLine(int x1, int x2, int y, int n)
{
    if (n > 1) {
        for (int i = 0; i < n; ++i)
            DrawHLine(x1, y + i - FloorHalf(n), x2);
    } else {
        DrawHLine(x1, y, x2);
    }
}

void XDC::DrawThickVLine(int x, int y1, int y2, int n, int alignment)
{
    x = AlignedColumn(x, n, alignment);
    for (int i = 0; i < n; ++i)
        DrawVLine(x + i, y1, y2);
}

void XDC::FillBar(int x1, int x2, int y, int thickness, COLORREF color)
{
    const int top = y - FloorHalf(thickness);
    FillSolidRect(CRect(x1, top, x2, top + thickness), color);
}

void XDC::FillVBar(int x, int top, int bottom, int width, int alignment, COLORREF color)
{
    x = AlignedColumn(x, width, alignment);
    FillSolidRect(CRect(x, top, x + width, bottom), color);
}

void XDC::DrawDoubleArrowScaled(int x, int y1, int y2, int head)
{
    const int sx = Scale(x);
    const int top = std::min(Scale(y1), Scale(y2));
    const int bottom = std::max(Scale(y1), Scale(y2));
    const int h = Scale(head);
    const int d = h / 2;
    DrawVLine(sx, top, bottom);
    const CPoint up[3] = {{sx - d, top + h}, {sx, top}, {sx + d, top + h}};
    const CPoint down[3] = {{sx - d, bottom - h}, {sx, bottom}, {sx + d, bottom - h}};
    DrawPolyline(up, 3);
    DrawPolyline(down, 3);
}

void XDC::DrawArrowLine(int x1, int y, int x2, int head)
{
    if (x1 > x2)
        std::swap(x1, x2);
    const int e = static_cast<int>(std::lround(head * static_cast<double>(_scale)));
    const int hh = e / 2;
    DrawHLine(x1, y, x2);
    const CPoint left[3] = {{x1 + e, y - hh}, {x1, y}, {x1 + e, y + hh}};
    const CPoint right[3] = {{x2 - e, y - hh}, {x2, y}, {x2 - e, y + hh}};
    DrawPolyline(left, 3);
    DrawPolyline(right, 3);
}

// ---- areas

void XDC::DrawEllipse(int left, int top, int right, int bottom)
{
    DevEllipse(Abs(CRect(left, top, right, bottom)));
}

void XDC::DrawEllipseScaled(CRect r)
{
    ScaleRect(r);
    DevEllipse(Abs(r));
}

void XDC::DrawRectangle(const CRect& r)
{
    DevRectangle(Abs(r));
}

void XDC::DrawRectangleScaled(CRect r)
{
    ScaleRect(r);
    DevRectangle(Abs(r));
}

void XDC::DrawRoundRect(const CRect& r, int corner)
{
    DevRoundRect(Abs(r), corner, corner);
}

void XDC::DrawRoundRectScaled(CRect r, int corner)
{
    ScaleRect(r);
    DevRoundRect(Abs(r), corner, corner);
}

void XDC::DrawFrame(const CRect& r)
{
    SelectBrush(StockBrush(NULL_BRUSH));
    DevRectangle(Abs(r));
    RestoreBrush();
}

void XDC::DrawFrameScaled(CRect r)
{
    ScaleRect(r);
    DrawFrame(r);
}

void XDC::FillRect(const CRect& r, const Brush* brush)
{
    if (brush && !brush->IsNull())
        DevFillSolid(Abs(r), brush->Color());
}

void XDC::FillRectScaled(CRect r, const Brush* brush)
{
    ScaleRect(r);
    FillRect(r, brush);
}

void XDC::FillSolidRect(const CRect& r, COLORREF color)
{
    // An opaque text box without text: it normalises its rectangle.
    CRect n = Abs(r);
    if (n.left > n.right)
        std::swap(n.left, n.right);
    if (n.top > n.bottom)
        std::swap(n.top, n.bottom);
    DevFillSolid(n, color);
}

void XDC::FillSolidRectScaled(CRect r, COLORREF color)
{
    ScaleRect(r);
    FillSolidRect(r, color);
}

void XDC::FillSolidRectXYWH(int x, int y, int width, int height, COLORREF color)
{
    FillSolidRect(CRect(x, y, x + width, y + height), color);
}

void XDC::FillSolidRectXYWHScaled(int x, int y, int width, int height, COLORREF color)
{
    FillSolidRectScaled(CRect(x, y, x + width, y + height), color);
}

void XDC::InvertRect(const CRect& r)
{
    DevInvertRect(Abs(r));
}

void XDC::DrawFocusRect(const CRect& r)
{
    DevFocusRect(Abs(r));
}

void XDC::DrawFocusRectScaled(CRect r)
{
    ScaleRect(r);
    DevFocusRect(Abs(r));
}

void XDC::PatBltRect(const CRect& r, uint32_t rop)
{
    DevPatBlt(Abs(r), rop);
}

void XDC::PatBltXY(int x1, int y1, int x2, int y2, uint32_t rop)
{
    DevPatBlt(Abs(CRect(x1, y1, x2, y2)), rop);
}

void XDC::PatBltScaled(int x, int y, int width, int height, uint32_t rop)
{
    const int sx = Scale(x);
    const int sy = Scale(y);
    DevPatBlt(Abs(CRect(sx, sy, sx + Scale(width), sy + Scale(height))), rop);
}

void XDC::Draw3DFrame(int x, int y, int width, int height, COLORREF light, COLORREF dark)
{
    FillSolidRectXYWH(x, y, width - 1, 1, light);
    FillSolidRectXYWH(x, y, 1, height - 1, light);
    FillSolidRectXYWH(x + width, y, -1, height, dark);
    FillSolidRectXYWH(x, y + height, width, -1, dark);
}

void XDC::Draw3DFrameRect(const CRect& r, COLORREF light, COLORREF dark)
{
    Draw3DFrame(r.left, r.top, r.Width(), r.Height(), light, dark);
}

void XDC::DrawPolygon(const CPoint* points, int count)
{
    DevPolygon(Abs(points, count));
}

void XDC::DrawPolyline(const CPoint* points, int count)
{
    DevPolyline(Abs(points, count));
}

void XDC::DrawPolyBezier(const CPoint* points, int count)
{
    DevPolyBezier(Abs(points, count));
}

void XDC::DrawCurveStack(const CPoint* points, const CPoint* shift, int count, int curves)
{
    if (curves <= 0 || count <= 0)
        return;
    std::vector<CPoint> curve(points, points + count);
    if (curves > 1 && count >= 4) {
        std::vector<CPoint> last(curve);
        int gap = 0;
        for (int i = 0; i < count; ++i) {
            last[i].x += shift[i].x * (curves - 1);
            last[i].y += shift[i].y * (curves - 1);
            gap = std::max({gap, std::abs(shift[i].x), std::abs(shift[i].y)});
        }
        if (DevCurveStack(Abs(curve.data(), count), Abs(last.data(), count), gap))
            return;
    }
    for (int k = 0; k < curves; ++k) {
        if (k > 0)
            for (int i = 0; i < count; ++i) {
                curve[i].x += shift[i].x;
                curve[i].y += shift[i].y;
            }
        DrawPolyBezier(curve.data(), count);
    }
}

void XDC::DrawThickBezier(CPoint* points, int n)
{
    if (n < 2) {
        DrawPolyBezier(points, 4);
        return;
    }
    // The inner points go down a pixel per curve, from half the thickness above.
    points[1].y += 1 - n / 2;
    points[2].y += 1 - n / 2;
    const CPoint shift[4] = {{0, 0}, {0, 1}, {0, 1}, {0, 0}};
    DrawCurveStack(points, shift, 4, n);
    points[1].y += n - 1;
    points[2].y += n - 1;
}

void XDC::DrawThickBezierRight(CPoint* points, int n)
{
    DrawPolyBezier(points, 4);
    if (n == 1)
        return;
    for (int i = 0; i < n; ++i) {
        ++points[1].x;
        ++points[2].x;
        DrawPolyBezier(points, 4);
    }
}

void XDC::DrawColoredHLine(int x1, int y, int x2, COLORREF color)
{
    const Pen pen(color, 0, PS_SOLID);
    SelectPen(&pen);
    DrawHLine(x1, y, x2);
    RestorePen();
}

void XDC::DrawColoredVLine(int x, int y1, int y2, COLORREF color)
{
    const Pen pen(color, 0, PS_SOLID);
    SelectPen(&pen);
    DrawVLine(x, y1, y2);
    RestorePen();
}

void XDC::DrawCross(int x, int y, int n, COLORREF color)
{
    const Pen pen(color, 0, PS_SOLID);
    SelectPen(&pen);
    DrawLine(x - n, y, x + n, y);
    DrawLine(x, y - n, x, y + n);
    RestorePen();
}

void XDC::DrawCornerMarks(int x, int y, int width, int height, COLORREF color)
{
    const Pen pen(color, 0, PS_SOLID);
    SelectPen(&pen);
    DrawLine(x - 2, y, x + width + 2, y);
    DrawLine(x - 2, y + height, x + width + 2, y + height);
    DrawLine(x, y - 2, x, y + height + 2);
    DrawLine(x + width, y - 2, x + width, y + height + 2);
    RestorePen();
}

namespace {

void Inflate(CRect& r, int by)
{
    r.left -= by;
    r.top -= by;
    r.right += by;
    r.bottom += by;
}

} // namespace

void XDC::DrawDottedFrame(CRect r, COLORREF color, int inflation)
{
    if (inflation != 0)
        Inflate(r, inflation);
    const Pen pen(color, 1, PS_DOT);
    SelectPen(&pen);
    DrawFrame(r);
    RestorePen();
}

void XDC::DrawDottedFrameScaled(CRect r, COLORREF color, int inflation)
{
    if (inflation != 0)
        Inflate(r, inflation);
    const Pen pen(color, 1, PS_DOT);
    SelectPen(&pen);
    DrawFrameScaled(r);
    RestorePen();
}

void XDC::DrawSolidFrame(CRect r, COLORREF color, int inflation)
{
    if (inflation != 0)
        Inflate(r, inflation);
    const Pen pen(color, 1, PS_SOLID);
    SelectPen(&pen);
    DrawFrame(r);
    RestorePen();
}

// ---- wedges and thick curves

void XDC::DrawWedge(int x1, int y1, int x2, int y2, int thickness, int direction, COLORREF color)
{
    if (!_printing && SoftWedges() && thickness < 22) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const CPoint a = Abs(x1, y1);
        const CPoint b = Abs(x2, y2);
        DevAntiAliasedWedge(a.x, a.y, b.x, b.y, thickness, direction, color);
        return;
    }
    if (thickness <= 1) {
        DrawLine(x1, y1, x2, y2);
        return;
    }
    if (direction < 0) {
        y1 -= thickness;
        y2 -= thickness;
    }
    const CPoint outline[5] = {
        {x1, y1}, {x1, y1 + thickness}, {x2, y2 + thickness}, {x2, y2}, {x1, y1}};
    const Brush brush(color);
    SelectPen(StockPen(NULL_PEN));
    SelectBrush(&brush);
    DrawPolygon(outline, 5);
    RestoreBrush();
    RestorePen();
}

// The bar is rasterised into its own bounding box on a white bitmap, then
// combined with the device by AND: white leaves what is drawn untouched, the
// anti-aliased edges darken it only as far as they cover it.
void XDC::DevAntiAliasedWedge(int x1, int y1, int x2, int y2, int thickness, int direction,
                              COLORREF color)
{
    const int w = x2 - x1;
    int h = y2 - y1;
    const bool rising = h < 0;
    if (rising)
        h = -h;
    const int height = thickness + h;
    if (w <= 0 || height <= 0)
        return;

    Bitmap32 bitmap(w, height);
    agg::rendering_buffer buffer(bitmap.Bits(), static_cast<unsigned>(w),
                                 static_cast<unsigned>(height), bitmap.Stride());
    agg::pixfmt_bgra32 pixels(buffer);
    agg::renderer_base<agg::pixfmt_bgra32> base(pixels);
    base.clear(agg::rgba8(255, 255, 255, 255));

    agg::rasterizer_scanline_aa<> rasterizer;
    const double t = thickness;
    if (rising) {
        rasterizer.move_to_d(0, h);
        rasterizer.line_to_d(w, 0);
        rasterizer.line_to_d(w, t);
        rasterizer.line_to_d(0, h + t);
    } else {
        rasterizer.move_to_d(0, 0);
        rasterizer.line_to_d(w, h);
        rasterizer.line_to_d(w, h + t);
        rasterizer.line_to_d(0, t);
    }
    agg::scanline_u8 scanline;
    agg::render_scanlines_aa_solid(
        rasterizer, scanline, base,
        agg::rgba8(GetRValue(color), GetGValue(color), GetBValue(color), 255));

    const int top = rising ? y1 - h : y1;
    DevAndBitmap(bitmap, x1, direction > 0 ? top : top - thickness);
}

void XDC::DrawThickCurve(int count, const CPoint* points, int thickness, int step)
{
    if (thickness <= 1) {
        DrawPolyBezier(points, count);
        return;
    }
    if (step == 0)
        step = 1;
    std::vector<CPoint> copy(points, points + count);
    std::vector<CPoint> shift(static_cast<size_t>(std::max(count, 0)), CPoint(0, 0));
    for (int i = 1; i + 1 < count; ++i) {
        copy[i].y += step - (thickness >> 1);
        shift[i].y = step;
    }
    DrawCurveStack(copy.data(), shift.data(), count, (thickness + step - 1) / step);
}

// ---- pixels

void XDC::BitBlt(int x, int y, int width, int height, const XDC& source, int sx, int sy, uint32_t rop)
{
    DevBitBlt(Abs(CRect(x, y, x + width, y + height)), source,
              CPoint(sx + source._origin.x, sy + source._origin.y), rop);
}

void XDC::AndBitmap(const Bitmap32& bitmap, int x, int y)
{
    const CPoint p = Abs(x, y);
    DevAndBitmap(bitmap, p.x, p.y);
}

void XDC::StretchBitmap(const Bitmap32& bitmap, const CRect& to)
{
    const int width = to.Width(), height = to.Height();
    if (bitmap.IsEmpty() || width <= 0 || height <= 0 || int64_t(width) * height > kMaxStretchPixels)
        return;
    Bitmap32 out(width, height);
    const uint8_t* src = bitmap.Bits();
    uint8_t* dst = out.Bits();
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(int64_t(y) * bitmap.Height() / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(int64_t(x) * bitmap.Width() / width);
            const uint8_t* p = src + (static_cast<size_t>(sy) * bitmap.Width() + sx) * 4;
            uint8_t* q = dst + (static_cast<size_t>(y) * width + x) * 4;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = p[3];
        }
    }
    const CPoint p = Abs(to.left, to.top);
    DevCopyBitmap(out, p.x, p.y);
}

Bitmap32 XDC::GrabPixels(const CRect&) const
{
    return Bitmap32();
}

void XDC::DevBitBlt(const CRect& to, const XDC& source, CPoint from, uint32_t rop)
{
    const Bitmap32 pixels =
        source.GrabPixels(CRect(from.x, from.y, from.x + to.Width(), from.y + to.Height()));
    if (pixels.IsEmpty())
        return;
    if (rop == SRCAND)
        DevAndBitmap(pixels, to.left, to.top);
    else
        DevCopyBitmap(pixels, to.left, to.top);
}
