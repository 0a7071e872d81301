// QtDC.h: the drawing primitives of the XDC on a QPainter, shared by the
// widget, memory-bitmap, printer and PDF devices.
//
// Raster operations that need the destination's pixels (inverting, XOR, AND)
// are done only where the painter draws into pixels (widgets and images); on
// paper and PDF they are left out, as they only serve screen marks. Shapes
// are drawn without anti-aliasing (the pixel rules of lines and rectangles
// hold), text with it.
#pragma once

#include "layout/xdc/XDC.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class QFont;
class QRect;

class QtDC : public XDC
{
public:
    ~QtDC() override;

    // False when the device could not be opened; it then draws nothing.
    bool IsValid() const { return _painter != nullptr; }
    // The painter, with every glyph drawn so far on it (callers draw on it themselves, past
    // the marks a record notes: a record taken then cannot be compared).
    QPainter* Painter() const;
    // Whether the painter draws into pixels that raster operations can read.
    bool IsRaster() const { return _raster; }
    // The image painted into, for memory devices; null otherwise.
    virtual const QImage* Image() const { return nullptr; }

    Bitmap32 GrabPixels(const CRect& area) const override;

    // The part of the device that shows, in device pixels: what is drawn
    // wholly outside it is left out before Qt lays it out, since its pixels
    // would be cut away anyway. Without a box everything is drawn.
    void SetVisibleBox(const CRect& box);
    // Square tiles of `size` pixels over the device from its top left corner, `columns` to a
    // row, each shown or not.
    struct Tiles
    {
        int size = 16, columns = 0, rows = 0;
        std::vector<unsigned char> shown;
        bool Shown(int column, int row) const { return shown[static_cast<size_t>(row * columns + column)] != 0; }
        // Whether a shown tile meets the rectangle (right and bottom exclusive).
        bool Meet(const CRect& r) const;
    };
    // The part of the device that shows as tiles (borrowed; null: the box alone): what lies
    // wholly outside the shown tiles is left out as well.
    void SetVisibleTiles(const Tiles* tiles) { _visibleTiles = tiles; }
    void ClearVisibleBox() { _hasVisibleBox = false; }

    // ---- what a paint drew, mark by mark
    // Each mark is noted by a hash of all that decides its pixels (place, pen, brush, colours,
    // font, text, bitmap) and the box its pixels lie in; an outline (a frame) as its four
    // sides. The marks come in stretches, cut at every BeginPart and EndPart, each with the
    // hash of its marks. Two paints whose stretches have equal hashes left the same pixels;
    // where a stretch differs, the marks before and after its changed ones are the same, and
    // the boxes of the changed ones are all that needs drawing again.
    struct DrawnMark
    {
        uint64_t hash = 0;
        CRect box;
    };
    struct DrawnPart
    {
        uint64_t hash = 0;
        size_t firstMark = 0, marks = 0;   // its marks in the record's
    };
    // A part between BeginPart and EndPart: the box of all its marks, whether it left the
    // device's state as it found it, and how many parts it holds.
    struct DrawnSpan
    {
        CRect box;
        bool stateKept = true;
        int inner = 0;
    };
    struct PartRecord
    {
        std::vector<DrawnMark> marks;
        std::vector<DrawnPart> parts;
        std::vector<DrawnSpan> spans;   // in the order they began
        // False when a mark depended on pixels already drawn (a grab), or the parts did not
        // end as they began: the hashes then do not tell the pixels.
        bool reliable = true;
    };
    // Notes the marks from here on; with `draw` false they are only noted, nothing is drawn.
    void StartPartRecord(bool draw);
    PartRecord EndPartRecord();
    // Drawing again where the shown tiles of `area` lie: the parts whose spans in `spans` (a
    // record of this same drawing) lie wholly outside them and leave the state as they found
    // it are left out. Marks reaching the tiles are drawn whole: with the visible box and tiles
    // set to the area, the pixels of its tiles come out as a whole paint makes them.
    void DrawOnlyNear(const Tiles* area, const std::vector<DrawnSpan>* spans);
    bool BeginPart() override;
    void EndPart() override;

protected:
    QtDC();
    // Starts drawing with `painter` (borrowed; null for a device that failed)
    // at `dpi` dots per inch.
    void Attach(QPainter* painter, int dpi);
    void Detach();
    // Draws the music glyphs and solid fills kept back (paper only, see
    // DrawTextString and DevFillSolid); before a page ends and before
    // anything else is drawn.
    void FlushGlyphs() const;
    // The same where what waits may reach the box (device pixels, right and bottom exclusive).
    void FlushGlyphsMeeting(const CRect& box) const;

    // The image the painter draws into, as it stands (what waits is not drawn first); null
    // where it draws elsewhere.
    virtual QImage* Target() const { return nullptr; }

    int DevDpi() const override { return _dpi; }
    void DevLine(CPoint a, CPoint b) override;
    void DevPolyline(const std::vector<CPoint>& points) override;
    void DevPolygon(const std::vector<CPoint>& points) override;
    void DevPolyBezier(const std::vector<CPoint>& points) override;
    bool DevCurveStack(const std::vector<CPoint>& first, const std::vector<CPoint>& last, int gap) override;
    void DevRectangle(const CRect& r) override;
    void DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight) override;
    void DevEllipse(const CRect& r) override;
    void DevFillSolid(const CRect& r, COLORREF color) override;
    void DevSetPixel(int x, int y, COLORREF color) override;
    void DevText(int x, int y, const std::string& text) override;
    void DevGlyph(int x, int y, char32_t code) override;
    int DevTextInRect(const std::string& text, CRect& r, unsigned flags) override;
    CSize DevTextExtent(const std::string& text) const override;
    void DevInvertRect(const CRect& r) override;
    void DevFocusRect(const CRect& r) override;
    void DevPatBlt(const CRect& r, uint32_t rop) override;
    void DevAndBitmap(const Bitmap32& bitmap, int x, int y) override;
    void DevCopyBitmap(const Bitmap32& bitmap, int x, int y) override;
    void DevBitBlt(const CRect& to, const XDC& source, CPoint from, uint32_t rop) override;
    void DevAntiAliasedWedge(int x1, int y1, int x2, int y2, int thickness, int direction,
                             COLORREF color) override;

private:
    struct FontEntry;
    struct GlyphEntry;
    struct GlyphBatch;
    // The Qt pen UsePen made last and the path DevPolyBezier fills: a slur or
    // a bracket is many curves of one pen, and making a pen and a path for
    // each cost more than handing them to the page. On paper consecutive
    // curves of one pen wait in that path and are stroked as one.
    struct Strokes;
    mutable std::unique_ptr<Strokes> _strokes;

    void UsePen();
    void UseBrush();
    // The Qt font of the selected font with its measures, made once per description.
    FontEntry& CurrentFontEntry() const;
    const QFont& CurrentQFont() const;
    const GlyphEntry& GlyphOf(FontEntry& entry, char32_t code) const;
    // A text, or with `text` null the one glyph `code`.
    void DrawTextString(int x, int y, const class QString* text, char32_t code, bool musicGlyph = false);
    // Whether the rectangle (device pixels, right and bottom exclusive) lies
    // wholly outside the visible box; `margin` widens it on every side.
    bool Hidden(int left, int top, int right, int bottom, int margin) const;
    bool HiddenPoints(const std::vector<CPoint>& points, int margin) const;
    int PenMargin() const;
    // A fill of an opaque colour on the painter (device pixels); FillPixels sets the image's
    // pixels itself where that comes out as Qt's fill does, and answers false where not.
    void FillRect(const QRect& r, COLORREF color);
    bool FillPixels(const QRect& r, COLORREF color);

    QPainter* _painter = nullptr;
    int _dpi = 96;
    bool _raster = false;
    // By description: this device's share of the fonts its thread measured (see CurrentFontEntry).
    mutable std::map<std::string, std::shared_ptr<FontEntry>> _fonts;
    // The entries of the last few descriptions asked for, the newest first: a
    // page's glyphs mostly take turns among a few fonts (the notes', the
    // lyrics', the dynamics'), and building a description's key for each
    // change took more than drawing the glyph.
    // A font object seen before is known by its serial alone; another one
    // with a description seen before is known by comparing the description.
    struct RecentFont
    {
        uint64_t serial = 0;      // the font last found in this slot
        LogFont description;
        FontEntry* entry = nullptr;
    };
    static constexpr size_t kRecentFonts = 4;
    mutable std::array<RecentFont, kRecentFonts> _recentFonts;
    mutable size_t _lastRecentFont = 0;   // the slot found last, tried first
    mutable size_t _nextRecentFont = 0;   // the slot a new description takes
    bool _hasVisibleBox = false;
    CRect _visibleBox;
    const Tiles* _visibleTiles = nullptr;
    struct Recorder;
    std::unique_ptr<Recorder> _recorder;
    // Notes a mark reaching `box` with the values that decide its pixels besides the device's
    // state; false when the mark is to be noted only, not drawn.
    bool Note(const CRect& box, std::initializer_list<uint64_t> values);
    // An outline of the rectangle by the selected pen, as its four sides.
    bool NoteOutline(const CRect& r, int margin, uint64_t kind);
    bool Recording() const;
    // Closes the stretch of marks noted since the last cut.
    void CutStretch();
    // DrawOnlyNear's area and spans, and the next span a part begun takes.
    const std::vector<DrawnSpan>* _nearSpans = nullptr;
    const Tiles* _nearArea = nullptr;
    size_t _nearNext = 0;
    // Consecutive music glyphs of one face and colour on paper, drawn as one
    // run: a PDF page then holds one text object for them instead of one each.
    // Solid fills of that colour wait beside them and are drawn together.
    mutable std::unique_ptr<GlyphBatch> _batch;
    void DrawKeptGlyphs() const;
    void DrawKeptFills() const;
    void DrawKeptAreas() const;
    void DrawKeptCurves() const;
};

// The end point of a one-pixel line that leaves out its last pixel: one step
// back from `b` along the major axis.
CPoint LineEndWithoutLastPixel(CPoint a, CPoint b);
