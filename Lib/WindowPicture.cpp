// WindowPicture.cpp: painting a window again where its marks changed.
#include "Lib/WindowPicture.h"

#include "Lib/MemoryDC.h"
#include "Lib/PaintDC.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

bool AreaEmpty(const CRect& r)
{
    return r.Width() <= 0 || r.Height() <= 0;
}

CRect AreaJoined(const CRect& a, const CRect& b)
{
    if (AreaEmpty(a))
        return b;
    if (AreaEmpty(b))
        return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

CRect AreaWithin(const CRect& r, const CRect& window)
{
    const CRect cut(std::max(r.left, window.left), std::max(r.top, window.top), std::min(r.right, window.right),
                    std::min(r.bottom, window.bottom));
    return AreaEmpty(cut) ? CRect() : cut;
}

bool SameMark(const QtDC::DrawnMark& a, const QtDC::DrawnMark& b)
{
    return a.hash == b.hash && a.box.left == b.box.left && a.box.top == b.box.top && a.box.right == b.box.right
           && a.box.bottom == b.box.bottom;
}

// The boxes of the marks of a part that changed: those before and after the run of its marks
// that stayed alike at its start and at its end. The marks kept come in the same order in both
// paints, so a pixel no changed mark reaches got the same marks in the same order.
void ChangedMarks(const QtDC::PartRecord& before, const QtDC::DrawnPart& was, const QtDC::PartRecord& after,
                  const QtDC::DrawnPart& is, std::vector<CRect>& boxes)
{
    const QtDC::DrawnMark* a = before.marks.data() + was.firstMark;
    const QtDC::DrawnMark* b = after.marks.data() + is.firstMark;
    size_t n = was.marks, m = is.marks, start = 0;
    while (start < n && start < m && SameMark(a[start], b[start]))
        ++start;
    while (n > start && m > start && SameMark(a[n - 1], b[m - 1])) {
        --n;
        --m;
    }
    for (size_t i = start; i < n; ++i)
        boxes.push_back(a[i].box);
    for (size_t i = start; i < m; ++i)
        boxes.push_back(b[i].box);
}

} // namespace

WindowPicture::WindowPicture() = default;
WindowPicture::~WindowPicture() = default;

CRect WindowPicture::Paint(PaintDC& paint, int width, int height, bool comparable, const Drawing& draw)
{
    const CRect window(0, 0, width, height);
    if (!comparable || !_comparable || !_kept || _kept->width() != width || _kept->height() != height)
        return PaintWhole(paint, width, height, comparable, draw);
    std::unique_ptr<MemoryDC> compare = MemoryDC::MemoryDCOnImage(paint, std::move(_scratch), width, height);
    if (!compare->IsValid())
        return PaintWhole(paint, width, height, comparable, draw);
    compare->SetVisibleBox(window);
    compare->StartPartRecord(false);
    draw(*compare, Pass::kCompare);
    QtDC::PartRecord record = compare->EndPartRecord();
    _scratch = compare->TakeImage();
    compare.reset();
    // The parts come in the same order while the same things are drawn; a part added or taken
    // away (a system more on the page) moves every later one.
    if (!record.reliable || record.parts.size() != _record.parts.size())
        return PaintWhole(paint, width, height, comparable, draw);
    std::vector<CRect> boxes;
    for (size_t i = 0; i < _record.parts.size(); ++i)
        if (_record.parts[i].hash != record.parts[i].hash)
            ChangedMarks(_record, _record.parts[i], record, record.parts[i], boxes);
    // The changed boxes as tiles of the window; the area drawn again is theirs.
    QtDC::Tiles tiles;
    tiles.columns = (width + tiles.size - 1) / tiles.size;
    tiles.rows = (height + tiles.size - 1) / tiles.size;
    tiles.shown.assign(static_cast<size_t>(tiles.columns * tiles.rows), 0);
    size_t shown = 0;
    CRect area;
    for (const CRect& box : boxes) {
        const CRect cut = AreaWithin(box, window);
        if (AreaEmpty(cut))
            continue;
        // The area drawn again is that of the whole tiles, which are copied whole.
        const int size = tiles.size;
        area = AreaJoined(area, AreaWithin(CRect(cut.left / size * size, cut.top / size * size,
                                                 ((cut.right - 1) / size + 1) * size, ((cut.bottom - 1) / size + 1) * size),
                                           window));
        for (int row = cut.top / tiles.size; row <= (cut.bottom - 1) / tiles.size; ++row)
            for (int column = cut.left / tiles.size; column <= (cut.right - 1) / tiles.size; ++column) {
                unsigned char& tile = tiles.shown[static_cast<size_t>(row * tiles.columns + column)];
                shown += tile == 0;
                tile = 1;
            }
    }
    if (shown == 0) {
        _record = std::move(record);
        Show(paint);
        return CRect();
    }
    // Beyond about half the window a whole paint costs no more.
    if (shown * 2 > tiles.shown.size())
        return PaintWhole(paint, width, height, comparable, draw);
    std::unique_ptr<MemoryDC> changes = MemoryDC::MemoryDCOnImage(paint, std::move(_scratch), width, height);
    if (!changes->IsValid())
        return PaintWhole(paint, width, height, comparable, draw);
    changes->SetVisibleBox(area);
    changes->SetVisibleTiles(&tiles);
    changes->DrawOnlyNear(&tiles, &record.spans);
    draw(*changes, Pass::kChanges);
    _scratch = changes->TakeImage();
    changes.reset();
    {
        // Row by row of tiles, each run of shown tiles.
        QPainter copy(_kept.get());
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        for (int row = 0; row < tiles.rows; ++row)
            for (int column = 0; column < tiles.columns;) {
                if (!tiles.Shown(column, row)) {
                    ++column;
                    continue;
                }
                int end = column;
                while (end < tiles.columns && tiles.Shown(end, row))
                    ++end;
                const QRect r = QRect(column * tiles.size, row * tiles.size, (end - column) * tiles.size, tiles.size)
                                    .intersected(QRect(0, 0, width, height));
                copy.drawImage(r, *_scratch, r);
                column = end;
            }
    }
    _record = std::move(record);
    Show(paint);
    return area;
}

CRect WindowPicture::PaintWhole(PaintDC& paint, int width, int height, bool comparable, const Drawing& draw)
{
    std::unique_ptr<MemoryDC> whole = MemoryDC::MemoryDCOnImage(paint, std::move(_kept), width, height);
    _comparable = false;
    if (!whole->IsValid())
        return CRect();
    whole->SetVisibleBox(CRect(0, 0, width, height));
    if (comparable)
        whole->StartPartRecord(true);
    draw(*whole, Pass::kWhole);
    QtDC::PartRecord record = whole->EndPartRecord();
    _kept = whole->TakeImage();
    _record = std::move(record);
    _comparable = comparable && _record.reliable;
    Show(paint);
    return CRect(0, 0, width, height);
}

void WindowPicture::Show(PaintDC& paint) const
{
    QPainter* painter = paint.Painter();
    if (!painter || !_kept)
        return;
    // Qt keeps the rest of the window as it was: only what the paint asks for is copied.
    const CRect box = paint.ClipBox();
    QRect r(box.left, box.top, box.Width(), box.Height());
    r = r.intersected(_kept->rect());
    if (r.isEmpty())
        return;
    painter->drawImage(r, *_kept, r);
}
