// QtDC.cpp: the XDC primitives on a QPainter.
#include "Lib/QtDC.h"

#include "Lib/QtFonts.h"
#include "Lib/QtValues.h"
#include "layout/xdc/Bitmap32.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The box of the pixels a mark reaching from (left, top) to (right, bottom) by `margin` on
// every side can set, right and bottom exclusive.
CRect Reach(int left, int top, int right, int bottom, int margin)
{
    return CRect(std::min(left, right) - margin, std::min(top, bottom) - margin, std::max(left, right) + margin + 1,
                 std::max(top, bottom) + margin + 1);
}

// The smallest box that holds every one of the points (at least one).
void BoundsOf(const std::vector<CPoint>& points, int& left, int& top, int& right, int& bottom)
{
    left = right = points[0].x;
    top = bottom = points[0].y;
    for (const CPoint& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
}

CRect ReachOf(const std::vector<CPoint>& points, int margin)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    BoundsOf(points, left, top, right, bottom);
    return Reach(left, top, right, bottom, margin);
}

CRect Joined(const CRect& a, const CRect& b)
{
    if (a.Width() <= 0 || a.Height() <= 0)
        return b;
    if (b.Width() <= 0 || b.Height() <= 0)
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

// A running hash of the values that decide a part's pixels.
struct Mix
{
    uint64_t h = 0x6A09E667F3BCC909ull;
    void Add(uint64_t v)
    {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
    }
    void AddBytes(const uint8_t* bytes, size_t n)
    {
        uint64_t word = 0;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::memcpy(&word, bytes + i, 8);
            Add(word);
        }
        word = 0;
        if (i < n)
            std::memcpy(&word, bytes + i, n - i);
        Add(word ^ n);
    }
};

uint64_t Pt(CPoint p)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

uint64_t Box(const CRect& r)
{
    return Pt(CPoint(r.left, r.top)) * 31 + Pt(CPoint(r.right, r.bottom));
}

// The kinds of mark, so that two marks of other kinds with the same values differ.
enum MarkKind : uint64_t {
    kMarkLine = 1, kMarkPolyline, kMarkPolygon, kMarkBezier, kMarkCurveStack, kMarkRectangle, kMarkRoundRect,
    kMarkEllipse, kMarkFill, kMarkPixel, kMarkText, kMarkTextInRect, kMarkInvert, kMarkFocus, kMarkPatBlt,
    kMarkAndBitmap, kMarkCopyBitmap, kMarkBitBlt, kMarkWedge
};

uint64_t PointsHash(const std::vector<CPoint>& points)
{
    Mix mix;
    for (const CPoint& p : points)
        mix.Add(Pt(p));
    return mix.h ^ points.size();
}

uint64_t BitmapHash(const Bitmap32& bitmap)
{
    Mix mix;
    mix.Add(static_cast<uint64_t>(bitmap.Width()) << 32 | static_cast<uint32_t>(bitmap.Height()));
    mix.AddBytes(bitmap.Bits(), static_cast<size_t>(bitmap.Stride()) * static_cast<size_t>(bitmap.Height()));
    return mix.h;
}

} // namespace

struct QtDC::Recorder
{
    bool draw = true;
    bool reliable = true;
    // The marks a noted mark makes of others (a wedge's bitmap) are its own.
    int depth = 0;
    std::vector<DrawnMark> marks;
    std::vector<DrawnPart> parts;
    std::vector<DrawnSpan> spans;
    size_t firstMark = 0;   // of the stretch being noted
    // The spans begun and not ended, each with the state it began in.
    std::vector<std::pair<size_t, uint64_t>> open;
    CRect box;
    Mix mix;
};

namespace {

std::string FontKey(const LogFont& f)
{
    return f.faceName + '\x01' + std::to_string(f.height) + ',' + std::to_string(f.width) + ','
           + std::to_string(f.weight) + ',' + std::to_string(f.italic) + ',' + std::to_string(f.underline)
           + ',' + std::to_string(f.strikeOut) + ',' + std::to_string(f.charSet);
}

// A cosmetic pen of one pixel (width 0 or 1) follows the pixel rules; wider
// pens are geometric with round ends, as wide device pens are.
bool IsOnePixel(const Pen* pen)
{
    return pen->Width() <= 1;
}

} // namespace

CPoint LineEndWithoutLastPixel(CPoint a, CPoint b)
{
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    if (dx == 0 && dy == 0)
        return b;
    if (std::abs(dx) >= std::abs(dy)) {
        const int steps = std::abs(dx) - 1;
        const double y = a.y + static_cast<double>(dy) * steps / std::abs(dx);
        return CPoint(b.x - (dx > 0 ? 1 : -1), static_cast<int>(std::lround(y)));
    }
    const int steps = std::abs(dy) - 1;
    const double x = a.x + static_cast<double>(dx) * steps / std::abs(dy);
    return CPoint(static_cast<int>(std::lround(x)), b.y - (dy > 0 ? 1 : -1));
}

// A glyph of a font: its index in the font's own face (0 when the face does
// not hold it and Qt would take it from another font) and its advance.
struct QtDC::GlyphEntry
{
    quint32 index = 0;
    int advance = 0;
    QRect ink;   // the glyph's ink around its origin, with the index
};

struct QtDC::FontEntry
{
    QFont font;
    int ascent = 0, descent = 0;
    // The face itself, for single glyphs drawn without laying out a text.
    QRawFont face;
    bool faceTaken = false;
    std::unordered_map<char32_t, GlyphEntry> glyphs;
    // The glyphs last asked for, by the low bits of their code: a page asks for a few dozen
    // glyphs of a face again and again, and finding each in the map took as long as the rest
    // of keeping it for its run. The map's entries stay where they are.
    struct Recent
    {
        char32_t code = 0xFFFFFFFFu;
        const GlyphEntry* glyph = nullptr;
    };
    static constexpr size_t kRecentGlyphs = 64;
    std::array<Recent, kRecentGlyphs> recent;
    uint64_t id = 0;   // a hash of the description, for the paint's parts
};

// Glyphs and fills kept back at once have one colour, and every mark is
// opaque: which of them is drawn first changes no pixel.
struct QtDC::GlyphBatch
{
    const FontEntry* font = nullptr;
    QColor color;
    // Each colour below also as the red, green and blue it was made from: the
    // batch asks for every glyph and fill whether the colour stays, and
    // comparing two QColors took more than keeping the mark.
    unsigned colorRgb = 0;
    QList<quint32> indexes;
    QList<QPointF> positions;
    // The glyphs' pen, made when the colour changes (`penRgb`: not for each run), and the box
    // every pixel their ink may touch lies in.
    QPen pen;
    bool penMade = false;
    unsigned penRgb = 0;
    CRect ink;
    QColor fillColor;
    unsigned fillRgb = 0;
    QList<QRect> fills;
    // On paper polygons without a pen (beams) wait with the fills, and the areas of stacks of
    // curves (DevCurveStack), each with its pen, beside them: between the fills and the glyphs
    // they then set the pen and the fill on the page once for a stretch instead of for each.
    QList<QPolygon> polygons;
    struct Area
    {
        QPen pen;
        QPainterPath path;
    };
    std::vector<Area> areas;
    QColor areaColor;
    unsigned areaRgb = 0;

    // The red, green and blue of a colour as ToQColor reads them.
    static unsigned Rgb(COLORREF c) { return c & 0xFFFFFFu; }

    // Whether anything waits in another colour than `rgb`.
    bool HoldsOtherThan(unsigned rgb) const
    {
        return (!indexes.isEmpty() && colorRgb != rgb)
               || ((!fills.isEmpty() || !polygons.isEmpty()) && fillRgb != rgb)
               || (!areas.empty() && areaRgb != rgb);
    }
};

struct QtDC::Strokes
{
    QPen pen;
    // What `pen` was made from; `made` false before the first.
    bool made = false;
    unsigned color = 0;
    int width = 0;
    int style = 0;
    QPainterPath curve;
    // The solid brush last handed to the painter for a fill (UseBrush).
    QBrush brush;
    // Curves in `curve` not yet drawn (paper only), stroked with `pen`, which the
    // painter holds while they wait: anything else drawn draws them first.
    int waiting = 0;
};

QtDC::QtDC() = default;
QtDC::~QtDC() = default;

void QtDC::FlushGlyphs() const
{
    DrawKeptCurves();
    if (!_batch)
        return;
    DrawKeptFills();
    DrawKeptAreas();
    DrawKeptGlyphs();
}

void QtDC::FlushGlyphsMeeting(const CRect& box) const
{
    // On a bitmap only glyphs wait (fills, areas and curves wait on paper alone). A mark none
    // of whose pixels their ink can reach may go before them: the pixels come out the same.
    if (_raster && _batch && _batch->fills.isEmpty() && _batch->polygons.isEmpty() && _batch->areas.empty()
        && (!_strokes || _strokes->waiting == 0)) {
        const CRect& ink = _batch->ink;
        if (_batch->indexes.isEmpty() || box.right <= ink.left || box.left >= ink.right || box.bottom <= ink.top
            || box.top >= ink.bottom)
            return;
    }
    FlushGlyphs();
}

void QtDC::DrawKeptFills() const
{
    if (_batch->fills.isEmpty() && _batch->polygons.isEmpty())
        return;
    if (_painter && _painter->isActive()) {
        // As fillRect does it, without setting and restoring the state for
        // each one; each a path of its own, which viewers align with their
        // pixels (thin staff lines stay sharp on the screen).
        const QPen pen = _painter->pen();
        const QBrush brush = _painter->brush();
        _painter->setPen(Qt::NoPen);
        _painter->setBrush(_batch->fillColor);
        // Handed over as Qt's engines take them: a QRect is made a QRectF for each call.
        for (const QRect& fill : _batch->fills) {
            const QRectF exact(fill);
            _painter->drawRects(&exact, 1);
        }
        for (const QPolygon& polygon : _batch->polygons)
            _painter->drawPolygon(polygon, Qt::OddEvenFill);
        _painter->setBrush(brush);
        _painter->setPen(pen);
    }
    _batch->fills.clear();
    _batch->polygons.clear();
}

void QtDC::DrawKeptAreas() const
{
    if (_batch->areas.empty())
        return;
    if (_painter && _painter->isActive()) {
        _painter->setBrush(_batch->areaColor);
        for (const GlyphBatch::Area& area : _batch->areas) {
            _painter->setPen(area.pen);
            _painter->drawPath(area.path);
        }
        _painter->setBrush(Qt::NoBrush);
    }
    _batch->areas.clear();
}

void QtDC::DrawKeptCurves() const
{
    if (!_strokes || _strokes->waiting == 0)
        return;
    if (_painter && _painter->isActive()) {
        if (_painter->brush().style() != Qt::NoBrush)
            _painter->setBrush(Qt::NoBrush);
        _painter->setPen(_strokes->pen);
        _painter->drawPath(_strokes->curve);
    }
    _strokes->curve.clear();
    _strokes->waiting = 0;
}

void QtDC::DrawKeptGlyphs() const
{
    if (_batch->indexes.isEmpty())
        return;
    if (_painter && _painter->isActive()) {
        QGlyphRun run;
        run.setRawFont(_batch->font->face);
        run.setGlyphIndexes(_batch->indexes);
        run.setPositions(_batch->positions);
        // The run draws with its own face: the painter's font does not take part, and of its
        // pen only the colour. A pen of that colour already held (a line's, a slur's) is kept:
        // on paper each change of pen writes the stroke's whole state again, twice for a run
        // between two lines.
        const QPen& held = _painter->pen();
        if (held.style() == Qt::NoPen || held.brush().style() != Qt::SolidPattern || held.color() != _batch->color)
            _painter->setPen(_batch->pen);
        _painter->drawGlyphRun(QPointF(0, 0), run);
    }
    _batch->indexes.clear();
    _batch->positions.clear();
    _batch->font = nullptr;
    _batch->ink = CRect();
}

void QtDC::SetVisibleBox(const CRect& box)
{
    _visibleBox = box;
    _hasVisibleBox = true;
}

bool QtDC::Tiles::Meet(const CRect& r) const
{
    if (r.right <= 0 || r.bottom <= 0 || r.left >= columns * size || r.top >= rows * size || r.Width() <= 0
        || r.Height() <= 0)
        return false;
    const int c0 = std::max(r.left, 0) / size, c1 = std::min((r.right - 1) / size, columns - 1);
    const int r0 = std::max(r.top, 0) / size, r1 = std::min((r.bottom - 1) / size, rows - 1);
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            if (Shown(column, row))
                return true;
    return false;
}

QPainter* QtDC::Painter() const
{
    FlushGlyphs();
    if (_recorder)
        _recorder->reliable = false;
    return _painter;
}

bool QtDC::Recording() const
{
    return _recorder != nullptr;
}

namespace {

// What the device's state hands the marks: a part left out must leave it as it found it.
uint64_t StateHash(const XDC& dc)
{
    Mix mix;
    mix.Add(reinterpret_cast<uintptr_t>(dc.CurrentPen()));
    mix.Add(reinterpret_cast<uintptr_t>(dc.CurrentBrush()));
    mix.Add(reinterpret_cast<uintptr_t>(dc.CurrentFont()));
    mix.Add(reinterpret_cast<uintptr_t>(dc._oldPen));
    mix.Add(reinterpret_cast<uintptr_t>(dc._oldBrush));
    mix.Add(reinterpret_cast<uintptr_t>(dc._oldFont));
    mix.Add(dc.GetDcTextColor());
    mix.Add(dc.GetDcBkColor());
    mix.Add(dc.GetTextColor());
    mix.Add(dc.GetBkColor());
    mix.Add(static_cast<uint64_t>(dc.GetBkMode()) << 32 | static_cast<uint32_t>(dc.GetTextAlign()));
    mix.Add(Pt(dc.GetOrigin()));
    float scale = dc.GetScale();
    uint32_t bits = 0;
    std::memcpy(&bits, &scale, sizeof bits);
    mix.Add(bits);
    mix.Add(static_cast<uint64_t>(dc._rightPage) | static_cast<uint64_t>(dc._printing) << 1
            | static_cast<uint64_t>(dc._showGuides) << 2 | static_cast<uint64_t>(dc._shiftMarks) << 3);
    mix.Add(reinterpret_cast<uintptr_t>(dc._page));
    return mix.h;
}

} // namespace

bool QtDC::Note(const CRect& box, std::initializer_list<uint64_t> values)
{
    Recorder& r = *_recorder;
    if (r.depth > 0)
        return r.draw;
    Mix mix;
    for (uint64_t v : values)
        mix.Add(v);
    const Pen* pen = CurrentPen();
    mix.Add(pen->IsNull() ? 1 : (static_cast<uint64_t>(pen->Color()) << 32) ^ (static_cast<uint64_t>(pen->Width()) << 8)
                                    ^ static_cast<uint64_t>(pen->Style() + 2));
    const Brush* brush = CurrentBrush();
    mix.Add(brush->IsNull() ? 1 : static_cast<uint64_t>(brush->Color()) + 2);
    mix.Add(static_cast<uint64_t>(GetDcTextColor()) << 32 | GetDcBkColor());
    mix.Add(static_cast<uint64_t>(GetBkMode()) << 32 | static_cast<uint32_t>(GetTextAlign()));
    r.marks.push_back({mix.h, box});
    r.mix.Add(mix.h);
    r.box = Joined(r.box, box);
    return r.draw;
}

bool QtDC::NoteOutline(const CRect& r, int margin, uint64_t kind)
{
    // The sides as the pen draws them: from left..right - 1 and top..bottom - 1.
    const int right = r.right - 1, bottom = r.bottom - 1;
    Note(Reach(r.left, r.top, right, r.top, margin), {kind, 1, Box(r)});
    Note(Reach(r.left, bottom, right, bottom, margin), {kind, 2, Box(r)});
    Note(Reach(r.left, r.top, r.left, bottom, margin), {kind, 3, Box(r)});
    return Note(Reach(right, r.top, right, bottom, margin), {kind, 4, Box(r)});
}

void QtDC::StartPartRecord(bool draw)
{
    FlushGlyphs();
    _recorder = std::make_unique<Recorder>();
    _recorder->draw = draw;
}

void QtDC::CutStretch()
{
    Recorder& r = *_recorder;
    r.parts.push_back({r.mix.h, r.firstMark, r.marks.size() - r.firstMark});
    r.firstMark = r.marks.size();
    for (const auto& [span, state] : r.open)
        r.spans[span].box = Joined(r.spans[span].box, r.box);
    r.mix = Mix();
    r.box = CRect();
}

QtDC::PartRecord QtDC::EndPartRecord()
{
    FlushGlyphs();
    PartRecord record;
    if (!_recorder)
        return record;
    CutStretch();
    Recorder& r = *_recorder;
    record.marks = std::move(r.marks);
    record.parts = std::move(r.parts);
    record.spans = std::move(r.spans);
    record.reliable = r.reliable && r.open.empty();
    _recorder.reset();
    return record;
}

void QtDC::DrawOnlyNear(const Tiles* area, const std::vector<DrawnSpan>* spans)
{
    _nearArea = area;
    _nearSpans = spans;
    _nearNext = 0;
}

bool QtDC::BeginPart()
{
    // A part does not cut the run of glyphs waiting: every other mark draws them first where
    // it may share a pixel with them, so the marks drawn keep their order whether a part is
    // left out or not, and the marks are noted when they are asked for, not when drawn.
    if (!_recorder && !_nearSpans)
        return true;
    if (_recorder) {
        CutStretch();
        Recorder& r = *_recorder;
        r.open.emplace_back(r.spans.size(), StateHash(*this));
        r.spans.emplace_back();
        return true;
    }
    if (!_nearSpans)
        return true;
    const size_t index = _nearNext++;
    if (index >= _nearSpans->size())
        return true;
    const DrawnSpan& span = (*_nearSpans)[index];
    if (!span.stateKept || !_nearArea || _nearArea->Meet(span.box))
        return true;
    // Left out with the parts it holds.
    _nearNext += static_cast<size_t>(span.inner);
    return false;
}

void QtDC::EndPart()
{
    if (!_recorder)
        return;
    CutStretch();
    Recorder& r = *_recorder;
    if (r.open.empty()) {
        r.reliable = false;
        return;
    }
    const auto [span, state] = r.open.back();
    r.open.pop_back();
    r.spans[span].stateKept = StateHash(*this) == state;
    r.spans[span].inner = static_cast<int>(r.spans.size() - span - 1);
}

bool QtDC::Hidden(int left, int top, int right, int bottom, int margin) const
{
    if (!_hasVisibleBox)
        return false;
    const auto outside = [&](const CRect& box) {
        return std::max(left, right) + margin < box.left || std::min(left, right) - margin >= box.right
               || std::max(top, bottom) + margin < box.top || std::min(top, bottom) - margin >= box.bottom;
    };
    if (outside(_visibleBox))
        return true;
    return _visibleTiles && !_visibleTiles->Meet(Reach(left, top, right, bottom, margin));
}

bool QtDC::HiddenPoints(const std::vector<CPoint>& points, int margin) const
{
    if (!_hasVisibleBox || points.empty())
        return false;
    int left = 0, top = 0, right = 0, bottom = 0;
    BoundsOf(points, left, top, right, bottom);
    return Hidden(left, top, right, bottom, margin);
}

// How far the selected pen reaches beyond the line it draws, with a pixel to spare.
int QtDC::PenMargin() const
{
    return CurrentPen()->Width() + 2;
}

void QtDC::Attach(QPainter* painter, int dpi)
{
    _painter = painter;
    _dpi = dpi > 0 ? dpi : 96;
    _raster = painter && painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster;
    if (_painter) {
        _painter->setRenderHint(QPainter::Antialiasing, false);
        _painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

void QtDC::Detach()
{
    FlushGlyphs();
    _painter = nullptr;
}

void QtDC::UsePen()
{
    const Pen* pen = CurrentPen();
    if (pen->IsNull()) {
        _painter->setPen(Qt::NoPen);
        return;
    }
    if (!_strokes)
        _strokes = std::make_unique<Strokes>();
    Strokes& kept = *_strokes;
    // Handing the painter the pen it holds already (it shares the pen's data)
    // costs it one comparison.
    if (kept.made && kept.color == pen->Color() && kept.width == pen->Width() && kept.style == pen->Style()) {
        _painter->setPen(kept.pen);
        return;
    }
    QPen q(ToQColor(pen->Color()));
    if (IsOnePixel(pen)) {
        // Cosmetic: one device pixel whatever the scale. Square ends draw
        // both end points; DevLine leaves out the last one itself, since
        // flat ends drop whichever end lies lower on the device.
        q.setWidth(0);
        q.setCapStyle(Qt::SquareCap);
    } else {
        q.setWidth(pen->Width());
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    switch (pen->Style()) {
    case PS_DASH: q.setStyle(Qt::DashLine); break;
    case PS_DOT: q.setDashPattern({1.0, 1.0}); break;
    case PS_DASHDOT: q.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: q.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    kept.pen = q;
    kept.made = true;
    kept.color = pen->Color();
    kept.width = pen->Width();
    kept.style = pen->Style();
    _painter->setPen(kept.pen);
}

void QtDC::UseBrush()
{
    const Brush* brush = CurrentBrush();
    if (brush->IsNull()) {
        _painter->setBrush(Qt::NoBrush);
        return;
    }
    if (!_strokes)
        _strokes = std::make_unique<Strokes>();
    // As with the pen: the brush of the last fill, handed again, sets nothing (a page of
    // beams otherwise sets the fill colour before every one).
    QBrush& kept = _strokes->brush;
    const QColor color = ToQColor(brush->Color());
    if (kept.style() != Qt::SolidPattern || kept.color() != color)
        kept = QBrush(color);
    _painter->setBrush(kept);
}

void QtDC::DevLine(CPoint a, CPoint b)
{
    FlushGlyphs();
    if (!_painter || CurrentPen()->IsNull() || Hidden(a.x, a.y, b.x, b.y, PenMargin()))
        return;
    if (Recording() && !Note(Reach(a.x, a.y, b.x, b.y, PenMargin()), {kMarkLine, Pt(a), Pt(b)}))
        return;
    UsePen();
    if (IsOnePixel(CurrentPen())) {
        if (a == b)
            return;
        const CPoint end = LineEndWithoutLastPixel(a, b);
        _painter->drawLine(a.x, a.y, end.x, end.y);
    } else {
        _painter->drawLine(a.x, a.y, b.x, b.y);
    }
}

void QtDC::DevPolyline(const std::vector<CPoint>& points)
{
    FlushGlyphs();
    if (!_painter || points.size() < 2 || CurrentPen()->IsNull() || HiddenPoints(points, PenMargin()))
        return;
    if (Recording() && !Note(ReachOf(points, PenMargin()), {kMarkPolyline, PointsHash(points)}))
        return;
    UsePen();
    QPolygon polygon;
    for (const CPoint& p : points)
        polygon << QPoint(p.x, p.y);
    if (IsOnePixel(CurrentPen())) {
        if (points[points.size() - 2] == points.back()) {
            polygon.removeLast();
        } else {
            const CPoint end = LineEndWithoutLastPixel(points[points.size() - 2], points.back());
            polygon.last() = QPoint(end.x, end.y);
        }
    }
    _painter->drawPolyline(polygon);
}

void QtDC::DevPolygon(const std::vector<CPoint>& points)
{
    if (!_painter || points.size() < 2 || HiddenPoints(points, PenMargin())) {
        FlushGlyphs();
        return;
    }
    if (Recording() && !Note(ReachOf(points, PenMargin()), {kMarkPolygon, PointsHash(points)}))
        return;
    QPolygon polygon;
    for (const CPoint& p : points)
        polygon << QPoint(p.x, p.y);
    if (!_raster && CurrentPen()->IsNull() && !CurrentBrush()->IsNull()) {
        // On paper a filled polygon without a pen waits with the fills of its colour.
        DrawKeptCurves();
        const COLORREF color = CurrentBrush()->Color();
        const unsigned rgb = GlyphBatch::Rgb(color);
        if (!_batch)
            _batch = std::make_unique<GlyphBatch>();
        if (_batch->HoldsOtherThan(rgb))
            FlushGlyphs();
        _batch->fillColor = ToQColor(color);
        _batch->fillRgb = rgb;
        _batch->polygons.append(polygon);
        return;
    }
    FlushGlyphs();
    UsePen();
    UseBrush();
    _painter->drawPolygon(polygon, Qt::OddEvenFill);
}

void QtDC::DevPolyBezier(const std::vector<CPoint>& points)
{
    // A Bezier curve stays inside the hull of its points.
    if (!_painter || points.size() < 4 || CurrentPen()->IsNull() || HiddenPoints(points, PenMargin())) {
        FlushGlyphs();
        return;
    }
    if (Recording() && !Note(ReachOf(points, PenMargin()), {kMarkBezier, PointsHash(points)}))
        return;
    if (!_strokes)
        _strokes = std::make_unique<Strokes>();
    Strokes& kept = *_strokes;
    if (kept.waiting > 0) {
        // Curves wait only behind curves of the pen they were made with.
        const Pen* pen = CurrentPen();
        if (kept.color != pen->Color() || kept.width != pen->Width() || kept.style != pen->Style())
            DrawKeptCurves();
    } else {
        FlushGlyphs();
    }
    UsePen();
    // One path, emptied and filled again after it is drawn, keeps its memory.
    QPainterPath& path = kept.curve;
    if (kept.waiting == 0)
        path.clear();
    path.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                     points[i + 2].y);
    if (!_raster && IsOnePixel(CurrentPen())) {
        // On paper the hairlines of a bracket's hooks wait for the next: a PDF
        // page then strokes them as one path instead of setting the stroke up
        // for each. A hairline is a device pixel wide however it is stroked;
        // a wider pen is not batched, since a viewer smooths the edges of one
        // stroke of many curves otherwise than those of many strokes.
        ++kept.waiting;
        return;
    }
    // Drawn with the painter's own pen and no brush: strokePath would set both and put them
    // back for each curve.
    if (_painter->brush().style() != Qt::NoBrush)
        _painter->setBrush(Qt::NoBrush);
    _painter->drawPath(path);
    path.clear();
}

bool QtDC::DevCurveStack(const std::vector<CPoint>& first, const std::vector<CPoint>& last, int gap)
{
    // On the screen every curve of a stack is drawn, by the pixel rules of its pen. On paper
    // the area the stack covers is one shape, filled and outlined with the pen: a slur's ten
    // or twenty curves cost the page a tenth of the bytes. That area is the stack's own only
    // where neighbouring curves touch: a pen covers its width, and hairlines too close to be
    // told apart on paper (a 200th of an inch) read as one area there.
    if (!_painter || _raster || first.size() < 4 || first.size() != last.size() || (first.size() - 1) % 3 != 0)
        return false;
    const Pen* pen = CurrentPen();
    if (pen->IsNull() || pen->Style() != PS_SOLID)
        return false;
    const int reach = IsOnePixel(pen) ? std::max(2, _dpi / 200) : pen->Width();
    if (gap > reach)
        return false;
    std::vector<CPoint> both(first);
    both.insert(both.end(), last.begin(), last.end());
    if (HiddenPoints(both, PenMargin()))
        return true;
    if (Recording() && !Note(ReachOf(both, PenMargin()), {kMarkCurveStack, PointsHash(both), static_cast<uint64_t>(gap)}))
        return true;
    DrawKeptCurves();
    UsePen();
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.moveTo(first[0].x, first[0].y);
    for (size_t i = 1; i + 2 < first.size(); i += 3)
        outline.cubicTo(first[i].x, first[i].y, first[i + 1].x, first[i + 1].y, first[i + 2].x, first[i + 2].y);
    if (last.back() != first.back())
        outline.lineTo(last.back().x, last.back().y);
    for (size_t i = last.size() - 1; i >= 3; i -= 3)
        outline.cubicTo(last[i - 1].x, last[i - 1].y, last[i - 2].x, last[i - 2].y, last[i - 3].x, last[i - 3].y);
    outline.closeSubpath();
    // The area waits with the fills and glyphs of its colour (see GlyphBatch).
    const unsigned rgb = GlyphBatch::Rgb(pen->Color());
    if (!_batch)
        _batch = std::make_unique<GlyphBatch>();
    if (_batch->HoldsOtherThan(rgb))
        FlushGlyphs();
    _batch->areaColor = ToQColor(pen->Color());
    _batch->areaRgb = rgb;
    _batch->areas.push_back({_strokes->pen, std::move(outline)});
    return true;
}

void QtDC::DevRectangle(const CRect& r)
{
    FlushGlyphs();
    if (!_painter || r.Width() <= 0 || r.Height() <= 0 || Hidden(r.left, r.top, r.right, r.bottom, PenMargin()))
        return;
    if (Recording()) {
        // A frame's pixels are its sides: a frame grown by a pixel changes only those.
        const bool outline = CurrentBrush()->IsNull() && !CurrentPen()->IsNull();
        if (!(outline ? NoteOutline(r, PenMargin(), kMarkRectangle)
                      : Note(Reach(r.left, r.top, r.right, r.bottom, PenMargin()), {kMarkRectangle, Box(r)})))
            return;
    }
    const Brush* brush = CurrentBrush();
    if (CurrentPen()->IsNull()) {
        // Without a pen the filled area is one pixel smaller each way.
        if (!brush->IsNull())
            _painter->fillRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), ToQColor(brush->Color()));
        return;
    }
    if (!brush->IsNull())
        _painter->fillRect(ToQRect(r), ToQColor(brush->Color()));
    UsePen();
    _painter->setBrush(Qt::NoBrush);
    _painter->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void QtDC::DevRoundRect(const CRect& r, int cornerWidth, int cornerHeight)
{
    FlushGlyphs();
    if (!_painter || r.Width() <= 0 || r.Height() <= 0 || Hidden(r.left, r.top, r.right, r.bottom, PenMargin()))
        return;
    if (Recording()
        && !Note(Reach(r.left, r.top, r.right, r.bottom, PenMargin()),
                 {kMarkRoundRect, Box(r), Pt(CPoint(cornerWidth, cornerHeight))}))
        return;
    UsePen();
    UseBrush();
    _painter->drawRoundedRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), cornerWidth / 2.0,
                              cornerHeight / 2.0);
}

void QtDC::DevEllipse(const CRect& r)
{
    FlushGlyphs();
    if (!_painter || r.Width() <= 0 || r.Height() <= 0 || Hidden(r.left, r.top, r.right, r.bottom, PenMargin()))
        return;
    if (Recording() && !Note(Reach(r.left, r.top, r.right, r.bottom, PenMargin()), {kMarkEllipse, Box(r)}))
        return;
    UsePen();
    UseBrush();
    _painter->drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

bool QtDC::FillPixels(const QRect& r, COLORREF color)
{
    // Qt fills an opaque colour into an image's pixels as they are, when nothing clips, turns
    // or blends the painter's marks: then the pixels are set here, without the painter's
    // round of state checks and span functions for each of a page's thousand stems, bar lines
    // and ledger lines. A wide fill (the paper, a staff line) is Qt's: it sets a row's pixels
    // many at a time.
    constexpr int kNarrowFill = 32;
    QImage* image = Target();
    if (r.width() > kNarrowFill || !image || !image->isDetached() || image->depth() != 32
        || (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32
            && image->format() != QImage::Format_ARGB32)
        || _painter->hasClipping() || _painter->opacity() != 1.0
        || (_painter->compositionMode() != QPainter::CompositionMode_SourceOver
            && _painter->compositionMode() != QPainter::CompositionMode_Source)
        || _painter->deviceTransform().type() != QTransform::TxNone)
        return false;
    const QRect cut = r.intersected(image->rect());
    if (cut.isEmpty())
        return true;
    const uint32_t pixel = 0xFF000000u | (static_cast<uint32_t>(GetRValue(color)) << 16)
                           | (static_cast<uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
    // Not bits(): that may copy a shared image, while the painter draws into this one.
    auto* bits = const_cast<uchar*>(image->constBits());
    const qsizetype stride = image->bytesPerLine();
    uchar* row = bits + stride * cut.top() + static_cast<qsizetype>(cut.left()) * 4;
    const int width = cut.width();
    // Most are stems and bar lines, a pixel or two wide and many rows high.
    if (width == 1) {
        for (int y = cut.top(); y <= cut.bottom(); ++y, row += stride)
            *reinterpret_cast<uint32_t*>(row) = pixel;
    } else if (width == 2) {
        for (int y = cut.top(); y <= cut.bottom(); ++y, row += stride) {
            auto* line = reinterpret_cast<uint32_t*>(row);
            line[0] = line[1] = pixel;
        }
    } else {
        // The first row pixel by pixel, the others copied from it: a copy of a row moves many
        // pixels a step where the fill sets one (the desk's and the paper's edges are narrow
        // and as high as the window).
        const uchar* first = row;
        std::fill_n(reinterpret_cast<uint32_t*>(row), width, pixel);
        row += stride;
        const size_t bytes = static_cast<size_t>(width) * 4;
        for (int y = cut.top() + 1; y <= cut.bottom(); ++y, row += stride)
            std::memcpy(row, first, bytes);
    }
    return true;
}

void QtDC::FillRect(const QRect& r, COLORREF color)
{
    if (!_raster || !FillPixels(r, color))
        _painter->fillRect(r, ToQColor(color));
}

void QtDC::DevFillSolid(const CRect& r, COLORREF color)
{
    if (_raster && _hasVisibleBox && r.Width() > 0 && r.Height() > 0) {
        // A fill's pixels are its rectangle's: what lies outside the visible box is cut away
        // before Qt fills it, and a fill wholly outside is left out.
        if (Hidden(r.left, r.top, r.right - 1, r.bottom - 1, 0)) {
            FlushGlyphs();
            return;
        }
        if (Recording() && !Note(r, {kMarkFill, Box(r), color})) {
            FlushGlyphs();
            return;
        }
        const CRect cut(std::max(r.left, _visibleBox.left), std::max(r.top, _visibleBox.top),
                        std::min(r.right, _visibleBox.right), std::min(r.bottom, _visibleBox.bottom));
        FlushGlyphsMeeting(cut);
        if (!_painter)
            return;
        if (!_visibleTiles) {
            FillRect(ToQRect(cut), color);
            return;
        }
        // With tiles, row by row of them only over the runs of shown ones: a staff line that
        // one changed tile meets is filled there alone.
        const Tiles& tiles = *_visibleTiles;
        const int size = tiles.size;
        const int c0 = std::max(cut.left, 0) / size, c1 = std::min((cut.right - 1) / size, tiles.columns - 1);
        const int r0 = std::max(cut.top, 0) / size, r1 = std::min((cut.bottom - 1) / size, tiles.rows - 1);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1;) {
                if (!tiles.Shown(column, row)) {
                    ++column;
                    continue;
                }
                int end = column;
                while (end <= c1 && tiles.Shown(end, row))
                    ++end;
                const QRect piece = QRect(column * size, row * size, (end - column) * size, size).intersected(ToQRect(cut));
                if (!piece.isEmpty())
                    FillRect(piece, color);
                column = end;
            }
        return;
    }
    if (Recording() && _painter && r.Width() > 0 && r.Height() > 0 && !Note(r, {kMarkFill, Box(r), color})) {
        FlushGlyphs();
        return;
    }
    if (!_painter || r.Width() <= 0 || r.Height() <= 0 || _raster) {
        if (_raster)
            FlushGlyphsMeeting(r);
        else
            FlushGlyphs();
        if (_painter && r.Width() > 0 && r.Height() > 0)
            FillRect(ToQRect(r), color);
        return;
    }
    // On paper (stems, bar lines, staff lines) a fill waits with the glyphs
    // of its colour, so that it does not cut their run in two; another colour
    // draws what waits first.
    DrawKeptCurves();
    const unsigned rgb = GlyphBatch::Rgb(color);
    if (!_batch)
        _batch = std::make_unique<GlyphBatch>();
    if (_batch->HoldsOtherThan(rgb))
        FlushGlyphs();
    _batch->fillColor = ToQColor(color);
    _batch->fillRgb = rgb;
    _batch->fills.append(ToQRect(r));
}

void QtDC::DevSetPixel(int x, int y, COLORREF color)
{
    FlushGlyphs();
    if (Recording() && _painter && !Note(CRect(x, y, x + 1, y + 1), {kMarkPixel, Pt(CPoint(x, y)), color}))
        return;
    if (_painter)
        _painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

namespace {

// The fonts the devices of one thread made, with their measured glyphs, by description and
// device resolution: a window paint makes a new device each time, and measuring every glyph of
// a page again took a tenth of the paint. The application's font database owns what the Qt
// fonts refer to, so the fonts go with the application object; never destroyed otherwise (a
// font must not outlive that database at the program's end).
template <class Entry>
std::map<std::string, std::shared_ptr<Entry>>* SharedFonts()
{
    thread_local auto* fonts = new std::map<std::string, std::shared_ptr<Entry>>();
    thread_local QCoreApplication* watched = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (watched != app) {
        fonts->clear();
        watched = app;
        auto* owner = fonts;
        QObject::connect(app, &QObject::destroyed, [owner] { owner->clear(); });
    }
    // Each zoom step has fonts of its own sizes: a long session starts afresh now and then.
    if (fonts->size() > 512)
        fonts->clear();
    return fonts;
}

std::string DeviceKey(const QPaintDevice* device)
{
    if (!device)
        return "-";
    return std::to_string(device->devType()) + ',' + std::to_string(device->logicalDpiX()) + ','
           + std::to_string(device->logicalDpiY());
}

} // namespace

QtDC::FontEntry& QtDC::CurrentFontEntry() const
{
    const Font& font = *CurrentFont();
    const uint64_t serial = font.Serial();
    // Glyphs come in runs of one font: the slot found last is asked first,
    // then the others by serial, and only then by description.
    if (const RecentFont& last = _recentFonts[_lastRecentFont]; last.entry && last.serial == serial)
        return *last.entry;
    for (size_t i = 0; i < kRecentFonts && _recentFonts[i].entry; ++i)
        if (_recentFonts[i].serial == serial) {
            _lastRecentFont = i;
            return *_recentFonts[i].entry;
        }
    const LogFont& description = font.Description();
    for (size_t i = 0; i < kRecentFonts && _recentFonts[i].entry; ++i)
        if (_recentFonts[i].description == description) {
            _recentFonts[i].serial = serial;
            _lastRecentFont = i;
            return *_recentFonts[i].entry;
        }
    const std::string key = FontKey(description);
    std::shared_ptr<FontEntry>& entry = _fonts[key];
    if (!entry) {
        const QPaintDevice* device = _painter ? _painter->device() : nullptr;
        auto* shared = SharedFonts<FontEntry>();
        std::shared_ptr<FontEntry>* kept = nullptr;
        if (shared) {
            kept = &(*shared)[key + '\x02' + DeviceKey(device)];
            entry = *kept;
        }
        if (!entry) {
            entry = std::make_shared<FontEntry>();
            entry->font = MakeQFont(description, device);
            entry->id = std::hash<std::string>()(key);
            const QFontMetrics metrics(entry->font, device);
            entry->ascent = metrics.ascent();
            entry->descent = metrics.descent();
            if (kept)
                *kept = entry;
        }
    }
    // The slots fill in turn, so the oldest description makes room.
    _lastRecentFont = _nextRecentFont;
    _nextRecentFont = (_nextRecentFont + 1) % kRecentFonts;
    _recentFonts[_lastRecentFont] = {serial, description, entry.get()};
    return *entry;
}

const QFont& QtDC::CurrentQFont() const
{
    return CurrentFontEntry().font;
}

const QtDC::GlyphEntry& QtDC::GlyphOf(FontEntry& entry, char32_t code) const
{
    FontEntry::Recent& recent = entry.recent[code % FontEntry::kRecentGlyphs];
    if (recent.code == code)
        return *recent.glyph;
    const auto found = entry.glyphs.find(code);
    if (found != entry.glyphs.end()) {
        recent = {code, &found->second};
        return found->second;
    }
    GlyphEntry glyph;
    const QString text = QString::fromUcs4(&code, 1);
    glyph.advance = QFontMetrics(entry.font, _painter ? _painter->device() : nullptr).horizontalAdvance(text);
    if (!entry.faceTaken) {
        entry.face = QRawFont::fromFont(entry.font);
        entry.faceTaken = true;
    }
    if (entry.face.isValid() && entry.face.supportsCharacter(static_cast<uint>(code))) {
        const QList<quint32> indexes = entry.face.glyphIndexesForString(text);
        if (indexes.size() == 1) {
            glyph.index = indexes[0];
            glyph.ink = entry.face.boundingRect(glyph.index).toAlignedRect();
        }
    }
    const GlyphEntry& kept = entry.glyphs.emplace(code, glyph).first->second;
    recent = {code, &kept};
    return kept;
}

// Places the text by the device's alignment (to the baseline, the top or the
// bottom of the cell; left, centred or right), turned by the escapement.
void QtDC::DrawTextString(int x, int y, const QString* text, char32_t code, bool /*musicGlyph*/)
{
    if (!_painter)
        return;
    FontEntry& entry = CurrentFontEntry();
    const GlyphEntry* glyph = text ? nullptr : &GlyphOf(entry, code);
    // Lines under or through the text come with its layout only. A single
    // character or music symbol is drawn straight from the face on every
    // device (laying each one out as a text was a quarter of printing a
    // score); a PDF file still maps the glyphs of a text font back to their
    // characters, so the text stays searchable.
    const bool decorated = CurrentFont()->Description().underline != 0 || CurrentFont()->Description().strikeOut != 0;
    const bool fromFace = glyph && glyph->index != 0 && !decorated;
    const int align = GetTextAlign();
    const bool opaque = GetBkMode() == OPAQUE;
    const int escapement = CurrentFont()->Description().escapement;
    // The width is measured only where the placing or the background needs it:
    // measuring lays the text out once more.
    const bool measured = opaque || (align & kTextAlignHorizontalMask) != TA_LEFT || escapement != 0;
    int width = 0;
    if (glyph)
        width = glyph->advance;
    else if (measured)
        width = QFontMetrics(entry.font, _painter->device()).horizontalAdvance(*text);
    int dx = 0;
    if ((align & kTextAlignHorizontalMask) == TA_CENTER)
        dx = -width / 2;
    else if ((align & kTextAlignHorizontalMask) == TA_RIGHT)
        dx = -width;
    int dy = 0;
    if ((align & kTextAlignVerticalMask) == TA_TOP)
        dy = entry.ascent;
    else if ((align & kTextAlignVerticalMask) == TA_BOTTOM)
        dy = -entry.descent;
    if (_hasVisibleBox || Recording()) {
        // A glyph of the face knows its ink. Else the ink may reach beyond the
        // cell (overhangs, tall music glyphs): a whole cell height of room on
        // every side, and an unmeasured text is taken as two cell heights per
        // character.
        const int cell = entry.ascent + entry.descent + 1;
        const int length = glyph || measured ? width : 2 * cell * static_cast<int>(text->size());
        int left = x + dx, top = y + dy - entry.ascent, right = x + dx + length, bottom = y + dy + entry.descent;
        int margin = cell;
        if (escapement == 0 && fromFace) {
            const QRect& ink = glyph->ink;
            left = x + dx + ink.left();
            top = y + dy + ink.top();
            right = x + dx + ink.right() + 1;
            bottom = y + dy + ink.bottom() + 1;
            margin = 3;
        } else if (escapement != 0) {
            left = right = x;
            top = bottom = y;
            margin = std::abs(width) + std::abs(dx) + 2 * cell;
        }
        // An opaque text fills its cell behind it, which may reach beyond its ink.
        CRect reach = Reach(left, top, right, bottom, margin);
        if (opaque)
            reach = Joined(reach, CRect(x + dx, y + dy - entry.ascent, x + dx + width, y + dy + entry.descent));
        if (Hidden(reach.left, reach.top, reach.right - 1, reach.bottom - 1, 0))
            return;
        if (Recording()
            && !Note(reach,
                     {kMarkText, code, text ? static_cast<uint64_t>(qHash(*text, 0)) : 0, Pt(CPoint(x, y)), entry.id,
                      static_cast<uint64_t>(escapement)}))
            return;
    }
    if (escapement != 0) {
        FlushGlyphs();
        const QString turned = text ? *text : QString::fromUcs4(&code, 1);
        _painter->save();
        _painter->translate(x, y);
        _painter->rotate(-escapement / 10.0);
        if (opaque)
            _painter->fillRect(QRect(dx, dy - entry.ascent, width, entry.ascent + entry.descent),
                               ToQColor(GetDcBkColor()));
        _painter->setFont(entry.font);
        _painter->setPen(ToQColor(GetDcTextColor()));
        _painter->drawText(QPoint(dx, dy), turned);
        _painter->restore();
        return;
    }
    // Unturned, the text is drawn at its place without saving the painter's
    // state: every primitive sets the pen and brush it draws with.
    const int px = x + dx, py = y + dy;
    if (fromFace && !opaque) {
        // A glyph waits for the next one of its face and colour; anything
        // else drawn in between draws the run first, so the order of the
        // marks on the page stays as drawn. On paper a page then holds one
        // text object for a run; on the screen a run is drawn at once,
        // without setting the font and the pen for each glyph.
        DrawKeptCurves();
        const COLORREF color = GetDcTextColor();
        const unsigned rgb = GlyphBatch::Rgb(color);
        if (!_batch)
            _batch = std::make_unique<GlyphBatch>();
        if (_batch->HoldsOtherThan(rgb))
            FlushGlyphs();
        if (_batch->font != &entry || _batch->colorRgb != rgb) {
            DrawKeptGlyphs();
            _batch->font = &entry;
            if (!_batch->penMade || _batch->penRgb != rgb) {
                _batch->color = ToQColor(color);
                _batch->pen = QPen(_batch->color);
                _batch->penMade = true;
                _batch->penRgb = rgb;
            }
            _batch->colorRgb = rgb;
        }
        _batch->indexes.append(glyph->index);
        _batch->positions.append(QPointF(px, py));
        if (_raster) {   // only a bitmap draws other marks beside the run (FlushGlyphsMeeting)
            const QRect& ink = glyph->ink;
            _batch->ink = Joined(_batch->ink, Reach(px + ink.left(), py + ink.top(), px + ink.right(), py + ink.bottom(), 3));
        }
        return;
    }
    FlushGlyphs();
    if (opaque)
        _painter->fillRect(QRect(px, py - entry.ascent, width, entry.ascent + entry.descent), ToQColor(GetDcBkColor()));
    _painter->setFont(entry.font);
    _painter->setPen(ToQColor(GetDcTextColor()));
    if (fromFace) {
        // One glyph of the font's own face needs no text layout.
        QGlyphRun run;
        run.setRawFont(entry.face);
        run.setGlyphIndexes({glyph->index});
        run.setPositions({QPointF(0, 0)});
        _painter->drawGlyphRun(QPointF(px, py), run);
    } else {
        _painter->drawText(QPoint(px, py), text ? *text : QString::fromUcs4(&code, 1));
    }
}

void QtDC::DevText(int x, int y, const std::string& text)
{
    // Lyrics and other formatted texts come a character at a time, mostly ASCII, which every
    // code page of the fonts reads alike.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
        DrawTextString(x, y, nullptr, static_cast<char32_t>(text[0]));
        return;
    }
    const QString q = FontText(CurrentFont()->Description(), text);
    // Formatted texts are drawn a character at a time: one character is a glyph.
    if (q.size() == 1 && !q[0].isSurrogate())
        DrawTextString(x, y, nullptr, q[0].unicode());
    else
        DrawTextString(x, y, &q, 0);
}

void QtDC::DevGlyph(int x, int y, char32_t code)
{
    DrawTextString(x, y, nullptr, code, true);
}

void QtDC::DevAntiAliasedWedge(int x1, int y1, int x2, int y2, int thickness, int direction, COLORREF color)
{
    FlushGlyphs();
    if (Hidden(x1, y1 - thickness, x2, y2 + thickness, thickness + 2))
        return;
    if (Recording()
        && !Note(Reach(x1, y1 - thickness, x2, y2 + thickness, thickness + 2),
                 {kMarkWedge, Pt(CPoint(x1, y1)), Pt(CPoint(x2, y2)), Pt(CPoint(thickness, direction)), color}))
        return;
    // The bitmap the wedge is drawn with is the wedge's own mark.
    if (_recorder)
        ++_recorder->depth;
    XDC::DevAntiAliasedWedge(x1, y1, x2, y2, thickness, direction, color);
    if (_recorder)
        --_recorder->depth;
}

namespace {

int QtTextFlags(unsigned flags)
{
    int q = 0;
    if (flags & DT_CENTER)
        q |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        q |= Qt::AlignRight;
    else
        q |= Qt::AlignLeft;
    if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
        q |= Qt::AlignVCenter;
    else if ((flags & DT_SINGLELINE) && (flags & DT_BOTTOM))
        q |= Qt::AlignBottom;
    else
        q |= Qt::AlignTop;
    if (flags & DT_WORDBREAK)
        q |= Qt::TextWordWrap;
    if (flags & DT_SINGLELINE)
        q |= Qt::TextSingleLine;
    if (flags & DT_NOCLIP)
        q |= Qt::TextDontClip;
    if (flags & DT_EXPANDTABS)
        q |= Qt::TextExpandTabs;
    return q;
}

} // namespace

int QtDC::DevTextInRect(const std::string& text, CRect& r, unsigned flags)
{
    FlushGlyphs();
    const QFont& font = CurrentQFont();
    const QFontMetrics metrics(font, _painter ? _painter->device() : nullptr);
    const QString q = FontText(CurrentFont()->Description(), text);
    const int qtFlags = QtTextFlags(flags);
    const QRect bound = metrics.boundingRect(ToQRect(r), qtFlags, q);
    if (flags & DT_CALCRECT) {
        r.right = r.left + bound.width();
        r.bottom = r.top + bound.height();
        return bound.height();
    }
    if (!_painter)
        return bound.height();
    // Unless told not to, Qt keeps the text inside the rectangle; beyond it by a line's height.
    if (Recording()) {
        const int reach = (flags & DT_NOCLIP) ? metrics.height() : 0;
        const CRect box = Joined(r, CRect(bound.left(), bound.top(), bound.left() + bound.width(), bound.top() + bound.height()));
        if (!Note(Reach(box.left, box.top, box.right, box.bottom, reach + 1),
                  {kMarkTextInRect, Box(r), flags, std::hash<std::string>()(text), CurrentFontEntry().id,
                   static_cast<uint64_t>(CurrentFont()->Description().escapement)}))
            return bound.height();
    }
    _painter->save();
    if (GetBkMode() == OPAQUE)
        _painter->fillRect(bound.intersected(ToQRect(r)), ToQColor(GetDcBkColor()));
    _painter->setFont(font);
    _painter->setPen(ToQColor(GetDcTextColor()));
    _painter->drawText(ToQRect(r), qtFlags, q);
    _painter->restore();
    return bound.height();
}

CSize QtDC::DevTextExtent(const std::string& text) const
{
    const QFontMetrics metrics(CurrentQFont(), _painter ? _painter->device() : nullptr);
    const QString q = FontText(CurrentFont()->Description(), text);
    return CSize(metrics.horizontalAdvance(q), metrics.height());
}

void QtDC::DevInvertRect(const CRect& r)
{
    FlushGlyphs();
    if (!_painter || !_raster)
        return;
    if (Recording() && !Note(r, {kMarkInvert, Box(r)}))
        return;
    _painter->save();
    _painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    _painter->fillRect(ToQRect(r), Qt::black);
    _painter->restore();
}

// A dotted frame XORed onto the pixels, so that drawing it twice removes it.
void QtDC::DevFocusRect(const CRect& r)
{
    FlushGlyphs();
    if (!_painter || !_raster || r.Width() <= 0 || r.Height() <= 0)
        return;
    if (Recording() && !Note(r, {kMarkFocus, Box(r)}))
        return;
    _painter->save();
    _painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int x = r.left; x < r.right; x += 2) {
        _painter->fillRect(QRect(x, r.top, 1, 1), Qt::white);
        _painter->fillRect(QRect(x, r.bottom - 1, 1, 1), Qt::white);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        _painter->fillRect(QRect(r.left, y, 1, 1), Qt::white);
        _painter->fillRect(QRect(r.right - 1, y, 1, 1), Qt::white);
    }
    _painter->restore();
}

void QtDC::DevPatBlt(const CRect& r, uint32_t rop)
{
    FlushGlyphs();
    if (!_painter || r.Width() <= 0 || r.Height() <= 0)
        return;
    if (Recording() && rop != DSTINVERT && !Note(r, {kMarkPatBlt, Box(r), rop}))
        return;
    const Brush* brush = CurrentBrush();
    const QColor color = brush->IsNull() ? QColor(Qt::white) : ToQColor(brush->Color());
    switch (rop) {
    case PATCOPY:
        if (!brush->IsNull())
            _painter->fillRect(ToQRect(r), color);
        break;
    case BLACKNESS: _painter->fillRect(ToQRect(r), Qt::black); break;
    case WHITENESS: _painter->fillRect(ToQRect(r), Qt::white); break;
    case PATINVERT:
        if (_raster && !brush->IsNull()) {
            _painter->save();
            _painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            _painter->fillRect(ToQRect(r), color);
            _painter->restore();
        }
        break;
    case DSTINVERT: DevInvertRect(r); break;
    default: break;
    }
}

namespace {

// The bitmap's bytes as a Qt image (blue, green, red, alpha in memory is
// Qt's 0xAARRGGBB on little-endian machines); shares the bytes.
QImage AsImage(const Bitmap32& bitmap)
{
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_ARGB32);
}

} // namespace

void QtDC::DevAndBitmap(const Bitmap32& bitmap, int x, int y)
{
    FlushGlyphs();
    if (!_painter || bitmap.IsEmpty())
        return;
    if (Recording()
        && !Note(CRect(x, y, x + bitmap.Width(), y + bitmap.Height()), {kMarkAndBitmap, Pt(CPoint(x, y)), BitmapHash(bitmap)}))
        return;
    _painter->save();
    _painter->setCompositionMode(_raster ? QPainter::RasterOp_SourceAndDestination
                                         : QPainter::CompositionMode_Multiply);
    _painter->drawImage(QPoint(x, y), AsImage(bitmap));
    _painter->restore();
}

void QtDC::DevCopyBitmap(const Bitmap32& bitmap, int x, int y)
{
    FlushGlyphs();
    if (!_painter || bitmap.IsEmpty())
        return;
    if (Recording()
        && !Note(CRect(x, y, x + bitmap.Width(), y + bitmap.Height()), {kMarkCopyBitmap, Pt(CPoint(x, y)), BitmapHash(bitmap)}))
        return;
    _painter->drawImage(QPoint(x, y), AsImage(bitmap));
}

void QtDC::DevBitBlt(const CRect& to, const XDC& source, CPoint from, uint32_t rop)
{
    FlushGlyphs();
    const auto* qtSource = dynamic_cast<const QtDC*>(&source);
    if (qtSource)
        qtSource->FlushGlyphs();
    const QImage* image = qtSource ? qtSource->Image() : nullptr;
    if (!image || !_painter) {
        XDC::DevBitBlt(to, source, from, rop);
        return;
    }
    if (Recording()) {
        Mix pixels;
        const QImage part = image->copy(QRect(from.x, from.y, to.Width(), to.Height()));
        for (int y = 0; y < part.height(); ++y)
            pixels.AddBytes(part.constScanLine(y), static_cast<size_t>(part.bytesPerLine()));
        if (!Note(to, {kMarkBitBlt, Box(to), rop, pixels.h}))
            return;
    }
    _painter->save();
    if (rop == SRCAND)
        _painter->setCompositionMode(_raster ? QPainter::RasterOp_SourceAndDestination
                                             : QPainter::CompositionMode_Multiply);
    else if (rop == SRCINVERT && _raster)
        _painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (rop == SRCPAINT && _raster)
        _painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    _painter->drawImage(ToQRect(to), *image, QRect(from.x, from.y, to.Width(), to.Height()));
    _painter->restore();
}

Bitmap32 QtDC::GrabPixels(const CRect& area) const
{
    FlushGlyphs();
    // What is drawn from these pixels depends on what lay under them, which the hashes do not tell.
    if (_recorder)
        _recorder->reliable = false;
    const QImage* image = Image();
    if (!image || area.Width() <= 0 || area.Height() <= 0)
        return Bitmap32();
    Bitmap32 out(area.Width(), area.Height());
    const QImage part = image->copy(ToQRect(area)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(out.Bits() + static_cast<size_t>(y) * out.Stride(), part.constScanLine(y),
                    static_cast<size_t>(out.Stride()));
    return out;
}
