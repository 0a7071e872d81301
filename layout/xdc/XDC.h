// XDC.h: the device-context wrapper everything is drawn through.
//
// The model works in logical units of 1/100 mm; the XDC carries the factor
// that turns them into device pixels (`_scale`) and the drawing origin in
// device pixels. Operations whose names end in `Scaled` take logical units and
// convert them with Scale(); the others take device pixels relative to the
// origin. Conversion is always value * scale + 0.5 cut toward zero.
//
// The wrapper keeps the state of a device context itself, the same on every
// device: the selected pen, brush and font (the device's own objects are put
// back when the wrapper ends or on Restore*), the text alignment (to the
// baseline, top or bottom), the background mode, the device's own text and
// background colours, and the pixel rules (a one-pixel line leaves out its
// last pixel, a rectangle covers left..right-1 and top..bottom-1).
//
// A device implements the few Dev* primitives, in absolute device pixels
// (the origin is already added). The devices: RecordingDC (one primitive per
// line of text, for tests), MeasuringDC (bounding boxes), and the Qt devices
// of Lib/ (widget, memory bitmap, printer, PDF).
#pragma once

#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XdcTypes.h"

#include <map>
#include <string>
#include <vector>

class Bitmap32;

// The objects a page drew and where: object -> rectangle at which it was last
// drawn (filled by shapes and texts while a page paints).
using DrawnObjectMap = std::map<const void*, CRect>;

// The kinds of model object that drawing code names while it draws them (XDC::_drawnKind),
// where the primitives alone do not tell what they belong to.
// A chord (its heads, stems and what it draws with them), a tie group and a slur name
// themselves so that a page's ties and slurs can be checked against the notes they join; an
// event's attachment (an articulation, a fingering, an ornament, a text) names itself so that
// the marks a note carries can be told from the note's own heads, flags and dots.
enum class DrawnKind : unsigned char { kOther, kChordSymbol, kChord, kTie, kSlur, kHairpin, kVolta, kAttachment };

class XDC
{
public:
    XDC();
    virtual ~XDC();
    XDC(const XDC&) = delete;
    XDC& operator=(const XDC&) = delete;

    // ---- scale and origin
    // Sets `_scale` = dpi x zoom / 2540 (as a 32-bit float) from the device's
    // resolution; returns the dpi.
    int SetScaleFromDevice(float zoom);
    void SetScale(float scale) { _scale = scale; }
    float GetScale() const { return _scale; }
    int Scale(int v) const { return static_cast<int>(v * _scale + 0.5); }
    int Unscale(int v) const { return static_cast<int>(v / _scale + 0.5); }
    void ScalePoint(CPoint& p) const;
    void UnscalePoint(CPoint& p) const;
    void ScaleRect(CRect& r) const;
    void SetOrigin(CPoint origin);
    CPoint GetOrigin() const { return _origin; }
    // Horizontal resolution of the device in dots per inch.
    int GetDpi() const { return DevDpi(); }

    // ---- objects and colours
    // Selects the object; the stored object is always the device's own one,
    // however often selections follow each other. Returns what was replaced.
    HGDIOBJ SelectPen(const Pen* pen);
    HGDIOBJ SelectBrush(const Brush* brush);
    HGDIOBJ SelectFont(const Font* font);
    HGDIOBJ RestorePen();
    HGDIOBJ RestoreBrush();
    HGDIOBJ RestoreFont();
    void RestoreObjects();
    // The colours of the text operations; they do not touch the device.
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetBkColor() const { return _bkColor; }
    COLORREF GetTextColor() const { return _textColor; }
    // Device state.
    int SetTextAlign(int align);
    int GetTextAlign() const { return _dcTextAlign; }
    int SetBkMode(int mode);
    int GetBkMode() const { return _dcBkMode; }
    COLORREF GetDcTextColor() const { return _dcTextColor; }
    COLORREF GetDcBkColor() const { return _dcBkColor; }
    const Pen* CurrentPen() const { return _dcPen; }
    const Brush* CurrentBrush() const { return _dcBrush; }
    const Font* CurrentFont() const { return _dcFont; }
    // Size of the string in the selected font, in device pixels.
    CSize GetTextExtent(const std::string& text) const;

    // ---- drawing (device pixels, or logical units for *Scaled)
    void SetPixel(int x, int y, COLORREF color);
    void SetPixelScaled(int x, int y, COLORREF color);
    // One character of a music or text font; a music glyph is given by its
    // code point.
    void DrawChar(int x, int y, const char* c);
    void DrawCharScaled(int x, int y, const char* c);
    void DrawGlyph(int x, int y, char32_t code);
    void DrawGlyphScaled(int x, int y, char32_t code);
    void DrawText(int x, int y, const char* chars, int count);
    void DrawString(int x, int y, const std::string& text);
    void DrawStringScaled(int x, int y, const std::string& text);
    // Sets the background mode to opaque (and leaves it so), then draws the
    // text in the rectangle with the DT_* flags. With DT_CALCRECT nothing is
    // drawn and the rectangle gets the text's size; returns the text height.
    int DrawTextInRect(const std::string& text, CRect& rect, unsigned flags);

    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawLineScaled(int x1, int y1, int x2, int y2);
    void DrawLineScaledRect(CRect r);
    void DrawHLine(int x1, int y, int x2);
    void DrawHLineScaled(int x1, int y, int x2);
    void DrawVLine(int x, int y1, int y2);
    void DrawVLineScaled(int x, int y1, int y2);
    void DrawThickHLine(int x1, int x2, int y, int n);
    // Alignment 2 centres the n columns on x, 3 puts them left of x.
    void DrawThickVLine(int x, int y1, int y2, int n, int alignment);
    void FillBar(int x1, int x2, int y, int thickness, COLORREF color);
    void FillVBar(int x, int top, int bottom, int width, int alignment, COLORREF color);
    void DrawDoubleArrowScaled(int x, int y1, int y2, int head);
    void DrawArrowLine(int x1, int y, int x2, int head);
    void DrawEllipse(int left, int top, int right, int bottom);
    void DrawEllipseScaled(CRect r);
    void DrawRectangle(const CRect& r);
    void DrawRectangleScaled(CRect r);
    void DrawRoundRect(const CRect& r, int corner);
    void DrawRoundRectScaled(CRect r, int corner);
    void DrawFrame(const CRect& r);
    void DrawFrameScaled(CRect r);
    void FillRect(const CRect& r, const Brush* brush);
    void FillRectScaled(CRect r, const Brush* brush);
    void FillSolidRect(const CRect& r, COLORREF color);
    void FillSolidRectScaled(CRect r, COLORREF color);
    void FillSolidRectXYWH(int x, int y, int width, int height, COLORREF color);
    void FillSolidRectXYWHScaled(int x, int y, int width, int height, COLORREF color);
    void InvertRect(const CRect& r);
    void DrawFocusRect(const CRect& r);
    void DrawFocusRectScaled(CRect r);
    void PatBltRect(const CRect& r, uint32_t rop);
    void PatBltXY(int x1, int y1, int x2, int y2, uint32_t rop);
    void PatBltScaled(int x, int y, int width, int height, uint32_t rop);
    void Draw3DFrame(int x, int y, int width, int height, COLORREF light, COLORREF dark);
    void Draw3DFrameRect(const CRect& r, COLORREF light, COLORREF dark);
    void DrawPolygon(const CPoint* points, int count);
    void DrawPolyline(const CPoint* points, int count);
    void DrawPolyBezier(const CPoint* points, int count);
    // A stack of `curves` polybeziers (3k + 1 points each) of the selected pen: the first is
    // `points`, and each next one has point i moved on by `shift[i]`. A slur, a tie or a
    // bracket's hook is such a stack, its neighbours close enough to cover the area between
    // the first curve and the last; a device may draw that area as one shape instead.
    void DrawCurveStack(const CPoint* points, const CPoint* shift, int count, int curves);
    void DrawThickBezier(CPoint* points, int n);
    void DrawThickBezierRight(CPoint* points, int n);
    void DrawColoredHLine(int x1, int y, int x2, COLORREF color);
    void DrawColoredVLine(int x, int y1, int y2, COLORREF color);
    void DrawCross(int x, int y, int n, COLORREF color);
    void DrawCornerMarks(int x, int y, int width, int height, COLORREF color);
    void DrawDottedFrame(CRect r, COLORREF color, int inflation);
    void DrawDottedFrameScaled(CRect r, COLORREF color, int inflation);
    void DrawSolidFrame(CRect r, COLORREF color, int inflation);

    // ---- anti-aliased wedges and thick curves (device pixels)
    // The parallelogram whose upper (direction +1) or lower (-1) edge runs
    // from (x1, y1) to (x2, y2), `thickness` pixels high. Anti-aliased on the
    // screen, a polygon on paper.
    void DrawWedge(int x1, int y1, int x2, int y2, int thickness, int direction, COLORREF color);
    // Cubic Bezier chain (3k + 1 points) drawn `thickness` pixels thick in
    // the middle, tapering to its end points.
    void DrawThickCurve(int count, const CPoint* points, int thickness, int step);

    // ---- copying pixels
    // Copies a w x h area of another device's pixels (SRCCOPY, SRCAND ...).
    void BitBlt(int x, int y, int width, int height, const XDC& source, int sx, int sy, uint32_t rop);
    // Combines a bitmap with the device by destination AND source, its top
    // left corner at (x, y).
    void AndBitmap(const Bitmap32& bitmap, int x, int y);
    // The bitmap stretched into the device rectangle, each target pixel taking
    // the nearest source pixel (colour-on-colour stretching). A rectangle of
    // more than kMaxStretchPixels draws nothing.
    void StretchBitmap(const Bitmap32& bitmap, const CRect& to);
    static constexpr int64_t kMaxStretchPixels = int64_t(1) << 27;
    // The device's pixels as a bitmap (empty for devices without pixels).
    virtual Bitmap32 GrabPixels(const CRect& area) const;

    // ---- parts of a page
    // The page painter draws a part of a page (a system, a staff's row of it, a voice's bar)
    // between these two: the part only when BeginPart answers true, and EndPart after it either
    // way; parts may hold parts. A window that paints again only where its marks changed leaves
    // out the parts none of whose marks reach that place; every other device draws them all.
    virtual bool BeginPart() { return true; }
    virtual void EndPart() {}

    // ---- fields
    CPoint _origin;
    bool _rightPage = false;
    bool _printing = false;
    bool _showGuides = false;
    bool _shiftMarks = false;       // the page shows the handles of shift mode (read by page items)
    HGDIOBJ _oldPen = nullptr;
    HGDIOBJ _oldBrush = nullptr;
    HGDIOBJ _oldFont = nullptr;
    COLORREF _bkColor = 0xFFFFFF;
    COLORREF _textColor = 0;
    float _scale = 1.0f;
    DrawnObjectMap* _page = nullptr;
    // The model object whose marks are being drawn and its kind, for a device that checks a
    // printed page; the drawing devices never read them. Set through DrawingScope.
    const void* _drawnObject = nullptr;
    DrawnKind _drawnKind = DrawnKind::kOther;

protected:
    // ---- the device primitives, in absolute device pixels.
    virtual int DevDpi() const { return 96; }
    // A line from a to b with the selected pen; a one-pixel pen leaves out b.
    virtual void DevLine(CPoint a, CPoint b) = 0;
    virtual void DevPolyline(const std::vector<CPoint>& points) = 0;
    // Outline with the pen, inside with the brush.
    virtual void DevPolygon(const std::vector<CPoint>& points) = 0;
    virtual void DevPolyBezier(const std::vector<CPoint>& points) = 0;
    // The area a stack of curves covers (see DrawCurveStack), between its first and last
    // curve; `gap` is the farthest a point moves from one curve to the next. A device that
    // draws it as one shape answers true; false has the curves drawn one by one.
    virtual bool DevCurveStack(const std::vector<CPoint>& first, const std::vector<CPoint>& last, int gap)
    {
        (void)first;
        (void)last;
        (void)gap;
        return false;
    }
    virtual void DevRectangle(const CRect& r) = 0;
    virtual void DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight) = 0;
    virtual void DevEllipse(const CRect& r) = 0;
    // Fills left..right-1, top..bottom-1 with the colour; no pen.
    virtual void DevFillSolid(const CRect& r, COLORREF color) = 0;
    virtual void DevSetPixel(int x, int y, COLORREF color) = 0;
    // Text with the selected font at (x, y) by the text alignment, in the
    // device's text colour; with OPAQUE its cell is first filled with the
    // device's background colour. The glyph form draws one code point.
    virtual void DevText(int x, int y, const std::string& text) = 0;
    virtual void DevGlyph(int x, int y, char32_t code) = 0;
    virtual int DevTextInRect(const std::string& text, CRect& r, unsigned flags) = 0;
    virtual CSize DevTextExtent(const std::string& text) const = 0;
    virtual void DevInvertRect(const CRect& r) = 0;
    virtual void DevFocusRect(const CRect& r) = 0;
    // PatBlt with the selected brush.
    virtual void DevPatBlt(const CRect& r, uint32_t rop) = 0;
    virtual void DevAndBitmap(const Bitmap32& bitmap, int x, int y) = 0;
    virtual void DevCopyBitmap(const Bitmap32& bitmap, int x, int y) = 0;
    virtual void DevBitBlt(const CRect& to, const XDC& source, CPoint from, uint32_t rop);
    // The anti-aliased path of DrawWedge (points ordered, h >= 0, origin
    // added). Renders into a bitmap and ANDs it onto the device.
    virtual void DevAntiAliasedWedge(int x1, int y1, int x2, int y2, int thickness, int direction,
                                     COLORREF color);

private:
    CPoint Abs(int x, int y) const { return CPoint(x + _origin.x, y + _origin.y); }
    CRect Abs(const CRect& r) const
    {
        return CRect(r.left + _origin.x, r.top + _origin.y, r.right + _origin.x, r.bottom + _origin.y);
    }
    std::vector<CPoint> Abs(const CPoint* points, int count) const;
    // Runs a text primitive with the device's colours set to ours for the call.
    template <class F> void WithTextColours(F draw);

    // The device's state: its own objects until others are selected.
    const Pen* _dcPen;
    const Brush* _dcBrush;
    const Font* _dcFont;
    int _dcTextAlign = TA_LEFT | TA_TOP;
    int _dcBkMode = OPAQUE;
    COLORREF _dcTextColor = 0;
    COLORREF _dcBkColor = 0xFFFFFF;
};

// Whether the screen draws wedges anti-aliased: the setting "softBeams" and
// the debug switch "hollowbeam" together.
bool SoftWedges();

// Names the object being drawn on the device for the scope's lifetime.
class DrawingScope
{
public:
    DrawingScope(XDC& dc, DrawnKind kind, const void* object)
        : _dc(dc), _object(dc._drawnObject), _kind(dc._drawnKind)
    {
        dc._drawnObject = object;
        dc._drawnKind = kind;
    }
    ~DrawingScope()
    {
        _dc._drawnObject = _object;
        _dc._drawnKind = _kind;
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    XDC& _dc;
    const void* _object;
    DrawnKind _kind;
};
