// PiecePages.cpp: the vertical spacing of a piece's systems and their distribution on pages.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/MasterStaff.h"
#include "layout/format/PageTextRoom.h"
#include "layout/format/PieceLayout.h"
#include "voices/KeySignature.h"
#include "voices/StaffBar.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// How high the key signatures of a row's bars reach (a y above its bottom line, negative
// upwards), the naturals that cancel an earlier key among them; 0 without any. Their
// accidentals are not events, so the row's measured content leaves them out, though a sharp
// above the top line reaches further than the margin kept above every staff.
int KeySignatureReach(const SystemRow& row, const MasterStaff& staff, int firstBar, int lastBar)
{
    const int height = -row.upperStaff;   // the staff's 8 steps from bottom to top line
    int reach = 0;
    for (int bar = std::max(firstBar, 0); bar <= lastBar && bar < staff.NumBars(); ++bar) {
        const StaffBar* staffBar = staff.GetStaffBar(bar);
        if (!staffBar)
            continue;
        const Clef clef(staffBar->GetClef());
        for (const Key& key : {staffBar->GetKey(), staffBar->GetOldKey()}) {
            const std::array<int, 7> steps = KeySignatureSteps(key, clef);
            for (int i = 0; i < key.GetCount() && i < 7; ++i) {
                // A flat's stem rises about a space and three quarters above its step.
                const int top = -(height * steps[static_cast<size_t>(i)]) / 8 - height * 7 / 16;
                reach = std::min(reach, top);
            }
        }
    }
    return reach;
}

}  // namespace

void PieceLayouter::ComputeSystemDistances()
{
    PieceLayout& layout = _piece.GetLayout();
    for (int i = 0; i < layout.NumSystems(); ++i) {
        SystemLine& s = *layout.GetSystem(i);
        if (i > 0) {
            s._topSpace = s.GetHeightAbove() + _piece._topDist;
            // At the top of a page, what stands over the first staff (its content, the
            // rehearsal marks and tempo words over the system) stays on the page.
            if (_piece._topCollision && !s._rows.empty())
                s._topSpace =
                    std::max(s._topSpace, _piece._topMinGap - std::min(s._rows.front().upperExtent, s._barTextsTop));
        } else {
            s._topSpace = _piece._topSkip - s.GetStaffBoxTop();
            // What reaches far above the first staff (high notes, chords,
            // texts) stays below the piece's title; a staff whose clef and
            // notes keep near it keeps its place.
            if (_piece._topCollision && !s._rows.empty()) {
                const SystemRow& top = s._rows.front();
                if (top.upperContent < top.upperStaff - SystemLine::kExtentMargin)
                    s._topSpace = std::max(s._topSpace, _piece._topMinGap - (top.offset + top.upperContent));
                // So do the rehearsal marks and tempo words over the system, as over the first
                // system of every later page.
                if (s._barTextsTop < top.offset + top.upperStaff - SystemLine::kExtentMargin)
                    s._topSpace = std::max(s._topSpace, _piece._topMinGap - s._barTextsTop);
                // Below the piece's own heading the staff keeps the room above it that its clef,
                // key signatures and the signs near it take, as every later system does.
                if (_piece._header.height > 0) {
                    int reach = top.upperExtent;
                    if (const MasterStaff* staff = _piece.GetStaff(top.staff))
                        reach = std::min(reach, KeySignatureReach(top, *staff, s.GetFirstBar(), s.GetLastBar()));
                    s._topSpace = std::max(s._topSpace, _piece._topMinGap - (top.offset + reach));
                }
            }
        }
        if (i > 0) {
            const SystemLine& p = *layout.GetSystem(i - 1);
            int distance = _piece._systemDist + p.GetLastStaffOffset() - s.GetFirstStaffTop();
            // What hangs below one system never reaches into what stands above the next,
            // whether or not the piece asks for more room between them.
            const int minSep = _piece._detectSystemCollision ? _piece._systemMinSep : 0;
            distance = std::max(distance, minSep + p._boundsBottom - s._boundsTop);
            layout.GetSystem(i - 1)->_distanceToNext = distance;
        }
        if (!_piece._botCollision || s._rows.empty())
            s._bottomSpace = s.GetLastStaffOffset() + _piece._botDist;
        else
            s._bottomSpace =
                s.GetLastStaffOffset() + std::max(_piece._botDist, _piece._botMinGap + s._rows.back().lowerExtent);
    }
}

namespace {

// The piece's systems and page records as the fixed page frames see them.
class PiecePageFrameHost : public PageFrameHost
{
public:
    explicit PiecePageFrameHost(PieceLayout& layout) : _layout(layout) {}

    int NumSystems() const override { return _layout.NumSystems(); }
    void GetSystem(int i, int& firstBar, int& lastBar, int& rows) const override
    {
        const SystemLine& s = *_layout.GetSystem(i);
        firstBar = s.GetFirstBar();
        lastBar = s.GetLastBar();
        rows = s.NumRows();
    }
    int NumPageRecords() const override { return static_cast<int>(_layout._pages.size()); }
    void GetPageRecord(int i, int& firstSystem, int& lastSystem) const override
    {
        const PageRecord& r = _layout._pages.at(static_cast<size_t>(i));
        firstSystem = r.firstSystem;
        lastSystem = r.lastSystem;
    }
    // A page with exactly these systems, stacked from its top (an empty frame gives an empty page).
    void AddPageRecord(int firstSystem, int lastSystem) override
    {
        PageRecord record;
        record.firstSystem = firstSystem;
        record.lastSystem = lastSystem;
        record.x = _layout._xOffset;
        record.width = _layout._systemWidth;
        record.top = _layout._pages.empty() ? _layout._headerHeight : 0;
        record.availableHeight = _layout._pageHeight - record.top;
        record.bottom = 0;
        for (int i = firstSystem; i <= lastSystem; ++i) {
            SystemLine& s = *_layout.GetSystem(i);
            s._y = i == firstSystem ? s._topSpace : _layout.GetSystem(i - 1)->_y + _layout.GetSystem(i - 1)->_distanceToNext;
            record.bottom = s._y + s._bottomSpace;
        }
        _layout._pages.push_back(record);
    }

private:
    PieceLayout& _layout;
};

} // namespace

int PieceLayouter::DistributeSystemsOnPages()
{
    PieceLayout& layout = _piece.GetLayout();
    layout._pages.clear();
    if (_piece._pDoc)
        layout._pageHeight = _piece._pDoc->_printableHeight;
    layout._headerHeight = _piece._header.height;
    layout._pageTextRooms = _piece._pDoc ? MeasurePageTextRoom(*_piece._pDoc) : std::vector<PageTextRoom>();
    layout._firstPage = std::max(_piece._pageFrom, 0);
    if (layout.NumSystems() == 0)
        return 0;
    // The pages the user fixed first; the distribution goes on after their systems.
    PiecePageFrameHost host(layout);
    _piece._fixedPageFrames.ApplyAll(host);
    for (int p = 0; p < _piece._fixedPageFrames.NumFrames(); ++p) {
        if (!_piece._fixedPageFrames.IsYFixed(p))
            continue;
        PageRecord& record = layout._pages[static_cast<size_t>(p)];
        for (int i = record.firstSystem; i <= record.lastSystem; ++i)
            if (static_cast<size_t>(i) < _piece._systemPositions.size()) {
                SystemLine& s = *layout.GetSystem(i);
                s._y = _piece._systemPositions[static_cast<size_t>(i)];
                record.bottom = s._y + s._bottomSpace;
            }
    }
    const int start = _piece._fixedPageFrames.GetSystemsCovered();
    if (start < layout.NumSystems())
        DistributeSystemsFrom(start);
    SetPageIndexes();
    layout._pagesValid = true;
    _piece.ClearUpdateFlags(Piece::kPages);
    return static_cast<int>(layout._pages.size());
}

void PieceLayouter::FixAllPageBreaks()
{
    PieceLayout* layout = _piece.FindLayout();
    if (!layout || !layout->_pagesValid)
        return;
    const PiecePageFrameHost host(*layout);
    _piece._fixedPageFrames.FixPagesUpTo(host, host.NumPageRecords() - 1);
}

void PieceLayouter::DistributeSystemsFrom(int start)
{
    PieceLayout& layout = _piece.GetLayout();
    const int pageHeight = layout._pageHeight;
    PageRecord record;
    int h = 0;      // the height the page leaves for systems below its top
    int lift = 0;   // how far the page's first system moves down below the page's own texts
    auto open = [&](int system) {
        record = PageRecord();
        record.firstSystem = record.lastSystem = system;
        record.x = layout._xOffset;
        record.width = layout._systemWidth;
        record.top = layout._pages.empty() ? layout._headerHeight : 0;
        const PageTextRoom room =
            PageTextRoomOf(layout._pageTextRooms, layout._firstPage + static_cast<int>(layout._pages.size()));
        h = pageHeight - record.top - room.bottom;
        lift = std::max(0, room.top - record.top);
    };
    auto close = [&](int bottom) {
        record.bottom = bottom;
        record.availableHeight = h;
        layout._pages.push_back(record);
    };
    open(start);
    SystemLine* first = layout.GetSystem(start);
    // A first system that does not fit below the piece's header starts the next page: the
    // header keeps its page, and no system runs off the paper's edge.
    if (record.top > 0 && lift + first->_topSpace + first->_bottomSpace > h) {
        record.lastSystem = start - 1;
        close(0);
        open(start);
    }
    first->_y = first->_topSpace + lift;
    for (int i = start + 1; i < layout.NumSystems(); ++i) {
        SystemLine& p = *layout.GetSystem(i - 1);
        SystemLine& s = *layout.GetSystem(i);
        const int candidate = p._y + p._distanceToNext;
        if (h < candidate + s._bottomSpace) {
            close(p._y + p._bottomSpace);
            open(i);
            s._y = s._topSpace + lift;
        } else {
            s._y = candidate;
            record.lastSystem = i;
        }
    }
    const SystemLine& last = *layout.GetSystem(record.lastSystem);
    close(last._y + last._bottomSpace);
}

namespace {

// The room the texts fixed on the document's pages take at the top and at the foot of the
// type area, the most of any page: the texts of any page may meet any system.
void TightestPageTextRoom(const Doc& doc, int& top, int& bottom)
{
    top = bottom = 0;
    for (const PageTextRoom& r : MeasurePageTextRoom(doc)) {
        top = std::max(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
}

}  // namespace

int PieceLayouter::PageRoomForSystem() const
{
    if (!_piece._pDoc || _piece._placement != VListElement::kFlow)
        return 0;
    int top = 0, bottom = 0;
    TightestPageTextRoom(*_piece._pDoc, top, bottom);
    return _piece._pDoc->_printableHeight - top - bottom;
}

int PieceLayouter::TallestSystemHeight() const
{
    const PieceLayout* layout = _piece.FindLayout();
    int tallest = 0;
    for (int i = 0; layout && i < layout->NumSystems(); ++i)
        if (!_piece._staffPositions.Contains(i)) {
            const SystemLine& s = *layout->GetSystem(i);
            tallest = std::max(tallest, s._topSpace + s._bottomSpace);
        }
    return tallest;
}

bool PieceLayouter::FitSystemsToPage(int first, int last)
{
    PieceLayout& layout = _piece.GetLayout();
    if (!_piece._pDoc || _piece._placement != VListElement::kFlow || layout.NumSystems() == 0)
        return false;
    int top = 0, bottom = 0;
    TightestPageTextRoom(*_piece._pDoc, top, bottom);
    const int room = _piece._pDoc->_printableHeight - top - bottom;
    ComputeSystemDistances();
    bool moved = false;
    for (int i = 0; i < layout.NumSystems(); ++i) {
        SystemLine& s = *layout.GetSystem(i);
        if (!s.Holds(first, last) || _piece._staffPositions.Contains(i))
            continue;
        const int height = s._topSpace + s._bottomSpace;
        int fit = room;
        // A first system too tall for the room below the piece's header comes closer there
        // rather than leaving the header alone on its page, whether or not a page of its own
        // would hold it, as long as its staves' contents stay clear of each other.
        if (i == 0 && _piece._header.height > 0 && _piece._fixedPageFrames.GetSystemsCovered() == 0) {
            const int underHeader = _piece._pDoc->_printableHeight - std::max(top, _piece._header.height) - bottom;
            if (underHeader > 0 && height > underHeader && height - underHeader <= s.StaffGapRoomClearOfContents())
                fit = underHeader;
        }
        const int excess = height - fit;
        if (excess > 0 && s.ShrinkStaffGaps(excess) > 0) {
            s._staffMoved = true;
            moved = true;
        }
    }
    return moved;
}

void PieceLayouter::ScaleStaves(int normal)
{
    if (normal <= 0 || _piece._normalStaff <= 0 || normal == _piece._normalStaff)
        return;
    const double ratio = static_cast<double>(normal) / _piece._normalStaff;
    _piece._normalStaff = normal;
    _piece._smallStaff = static_cast<int32_t>(std::lround(_piece._smallStaff * ratio));
    for (MasterStaff* staff : _piece._staves)
        staff->Resize(static_cast<int>(std::lround(staff->_size * ratio)), staff->_sizeKind, false);
    // The bars' own marks once for the piece, not once per staff.
    _piece.GetBarList().ScaleAllAdditions(static_cast<float>(ratio));
    _piece.ScaleStaffDistances(ratio);
}

namespace {

// The system that overflows its room the most, as tall as it would be with no staff's content
// meeting the next's: its height and its room. The first system's room is what the piece's
// heading leaves of its page, the others' a whole page's.
struct Overflow
{
    int height = 0, room = 1;
    int By() const { return height - room; }
};

}  // namespace

void PieceLayouter::FitStaffSizeToPage()
{
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout || layout->NumSystems() == 0 || layout->_layoutLock)
        return;
    const int room = PageRoomForSystem();
    if (room <= 0)
        return;
    int top = 0, bottom = 0;
    TightestPageTextRoom(*_piece._pDoc, top, bottom);
    const int underHeading = _piece._header.height > 0 && _piece._fixedPageFrames.GetSystemsCovered() == 0
                                 ? _piece._pDoc->_printableHeight - std::max(top, _piece._header.height) - bottom
                                 : room;
    // The least height a system takes with its staves' contents just clear of each other.
    auto leastHeight = [](const SystemLine& s) {
        const SystemLine::StaffGapBalance gaps = s.StaffGapsAgainstContents();
        return s._topSpace + s._bottomSpace + gaps.shortfall - gaps.room;
    };
    // A first system that a page of its own would hold but the room below the heading would
    // not, even with its staves closer, leaves the heading alone on its page unless the staves
    // get smaller too.
    // For the heading's sake alone the staves give up at most a quarter of their size: a
    // heading that would take more than that keeps its page, as a title page does. The page's
    // distances and the texts do not get smaller with the staves, so a system smaller in
    // proportion than that still too tall is sure not to fit.
    constexpr int kStep = 10;
    const int original = _piece._normalStaff;
    const int headingSmallest = std::max(kSmallestFittedStaff, (original * 3 / 4 + kStep - 1) / kStep * kStep);
    // A system that the page holds only with its staves closer than their contents allow is
    // too tall as well: squeezed to the staff boxes' floor, the staves stand two spaces apart
    // whatever they hold. Its staves get smaller instead, until their contents clear each other.
    // (Its squeeze went past that floor only for a whole page's room, never for the room below
    // the heading.)
    bool tooTall = TallestSystemHeight() > room;
    for (int i = 0; !tooTall && i < layout->NumSystems(); ++i)
        if (!_piece._staffPositions.Contains(i))
            tooTall = layout->GetSystem(i)->_squeezedPastContents;
    bool underHeadingOnly = false;
    if (!tooTall) {
        const SystemLine& first = *layout->GetSystem(0);
        const int least = leastHeight(first);
        underHeadingOnly = underHeading > 0 && underHeading < room && original > headingSmallest
                           && !_piece._staffPositions.Contains(0) && first._topSpace + first._bottomSpace > underHeading
                           && least > underHeading
                           && static_cast<long long>(least) * headingSmallest <= static_cast<long long>(underHeading) * original;
        if (!underHeadingOnly)
            return;
    }
    auto worst = [&]() {
        Overflow most;
        most.height = INT_MIN / 2;
        for (int i = 0; i < layout->NumSystems(); ++i) {
            if (_piece._staffPositions.Contains(i))
                continue;
            const SystemLine& s = *layout->GetSystem(i);
            Overflow o;
            o.height = leastHeight(s);
            o.room = i == 0 && underHeading > 0 ? underHeading : room;
            if (o.By() > most.By())
                most = o;
        }
        return most;
    };
    // Once the staves have to get smaller, they get small enough for the staves' contents to
    // keep clear of each other again, not only for the staff boxes to fit, and for the first
    // system to keep the page of the piece's heading. The staves' sizes and the room between
    // them shrink together, the page's distances and the texts' own sizes do not: the height
    // is nearly a straight line of the staff size, so after a first guess by proportion each
    // pass follows the line through the last two sizes tried. A size in whole tenths of a
    // millimetre, never below the smallest staff.
    constexpr int kPasses = 6;
    // Laid out whole again after a new size: every bar's spacing follows it. The text styles'
    // variants for the sizes no staff has any more go, as after any change of the staff size:
    // every size tried would otherwise keep its fonts in the program's font list, which holds
    // only so many.
    auto layOutAgain = [&]() {
        if (_piece._rebuildForFit) {
            _piece.Rebuild();
            ++_piece._rebuiltForFit;
        }
        DocWalks::PurgeScaledStyles(*_piece._pDoc);
        _piece._editedBarsKnown = false;
        _piece.SetUpdateFlags(Piece::kAllFormatting);
        PrepareFormatting();
        _piece.ClearUpdateFlags(Piece::kPrepareBars);
        FormatLinesOnce();
    };
    Overflow over = worst();
    const int originalSmall = _piece._smallStaff;
    struct StaffDistance
    {
        int size, dy;
        unsigned char mode;
    };
    std::vector<StaffDistance> distances;
    if (underHeadingOnly)
        for (const MasterStaff* staff : _piece._staves)
            distances.push_back({staff->_size, staff->_dy, staff->_distMode});
    const int smallest = underHeadingOnly ? headingSmallest : kSmallestFittedStaff;
    int size = _piece._normalStaff, lastSize = 0, lastBy = 0;
    for (int pass = 0; pass < kPasses && over.By() > 0 && size > smallest; ++pass) {
        double next = static_cast<double>(size) * over.room / over.height;
        if (lastSize > size && lastBy > over.By())
            next = size - static_cast<double>(over.By()) * (lastSize - size) / (lastBy - over.By());
        const int fitted = std::max(std::min(static_cast<int>(next) / kStep * kStep, size - kStep), smallest);
        lastSize = size;
        lastBy = over.By();
        ScaleStaves(fitted);
        layOutAgain();
        size = _piece._normalStaff;
        over = worst();
    }
    // Where even that leaves the first system too tall for the room below the heading, it
    // starts the next page after all, and the staves are as they were: their size, the small
    // staves' size and the distances between them, which the new sizes set anew.
    if (underHeadingOnly && over.By() > 0 && _piece._normalStaff != original) {
        ScaleStaves(original);
        _piece._smallStaff = originalSmall;
        for (size_t k = 0; k < distances.size() && k < _piece._staves.size(); ++k) {
            MasterStaff& staff = *_piece._staves[k];
            if (staff._size != distances[k].size)
                staff.Resize(distances[k].size, staff._sizeKind, false);
            staff._dy = distances[k].dy;
            staff._distMode = distances[k].mode;
        }
        _piece.UpdateStaffPositions();
        layOutAgain();
    }
}

int PieceLayouter::PlaceSystemsOnOnePage()
{
    // As the distribution over pages, with one page record that never closes.
    PieceLayout& layout = _piece.GetLayout();
    layout._pages.clear();
    if (_piece._pDoc)
        layout._pageHeight = _piece._pDoc->_printableHeight;
    layout._headerHeight = _piece._header.height;
    PageRecord record;
    record.x = layout._xOffset;
    record.width = layout._systemWidth;
    record.top = layout._headerHeight;
    record.availableHeight = layout._pageHeight - record.top;
    record.lastSystem = layout.NumSystems() - 1;
    for (int i = 0; i < layout.NumSystems(); ++i) {
        SystemLine& s = *layout.GetSystem(i);
        s._y = i == 0 ? s._topSpace : layout.GetSystem(i - 1)->_y + layout.GetSystem(i - 1)->_distanceToNext;
        record.bottom = s._y + s._bottomSpace;
    }
    if (layout.NumSystems() == 0)
        record.bottom = 0;
    layout._pages.push_back(record);
    SetPageIndexes();
    layout._pagesValid = true;
    _piece.ClearUpdateFlags(Piece::kPages);
    return 1;
}

PieceFrame* PieceLayouter::BreakIntoSinglePage()
{
    PlaceSystemsOnOnePage();
    _piece.RebuildPieceFrames();
    return _piece.NumPieceFrames() > 0 ? _piece.GetPieceFrame(0) : nullptr;
}

bool SystemLine::GetPageSlot(int& index, int& count) const
{
    index = count = -1;
    const PieceLayout* layout = _pPiece ? _pPiece->FindLayout() : nullptr;
    if (!layout || _pageIndex < 0 || _pageIndex >= static_cast<int>(layout->_pages.size()))
        return false;
    const PageRecord& page = layout->_pages[static_cast<size_t>(_pageIndex)];
    index = _lineIndex - page.firstSystem;
    count = page.lastSystem - page.firstSystem + 1;
    return index >= 0 && index < count;
}

void SystemLine::PlaceOnPage(int y, int page, int remember)
{
    if (!_pPiece || _pPiece->InSingleSystemView())
        return;
    PieceLayout& layout = _pPiece->GetLayout();
    if (page >= 0)
        _pageIndex = page;
    if (_pageIndex < 0 || _pageIndex >= static_cast<int>(layout._pages.size()))
        return;
    // The system goes where it was placed; the systems after it on its page keep their
    // distances, and the page's bottom follows the last of them.
    _y = std::max(y, GetHeightAbove());
    _userSpacing = true;
    PageRecord& record = layout._pages[static_cast<size_t>(_pageIndex)];
    for (int i = _lineIndex + 1; i <= record.lastSystem && i < layout.NumSystems(); ++i) {
        const SystemLine& p = *layout.GetSystem(i - 1);
        layout.GetSystem(i)->_y = p._y + p._distanceToNext;
    }
    const SystemLine& last = *layout.GetSystem(std::min(record.lastSystem, layout.NumSystems() - 1));
    record.bottom = last._y + last._bottomSpace;
    // Remembered, the place survives the next page breaking: the page keeps its systems' y.
    if (remember) {
        std::vector<int32_t>& ys = _pPiece->_systemPositions;
        if (ys.size() < static_cast<size_t>(layout.NumSystems()))
            ys.resize(static_cast<size_t>(layout.NumSystems()), 0);
        for (int i = 0; i < layout.NumSystems(); ++i)
            ys[static_cast<size_t>(i)] = layout.GetSystem(i)->_y;
        PiecePageFrameHost host(layout);
        _pPiece->_fixedPageFrames.FixY(host, _pageIndex);
    }
}

void PieceLayouter::StackSystems()
{
    PieceLayout& layout = _piece.GetLayout();
    layout._pages.clear();
    if (layout.NumSystems() == 0)
        return;
    PageRecord record;
    record.x = layout._xOffset;
    record.width = layout._systemWidth;
    record.lastSystem = layout.NumSystems() - 1;
    for (int i = 0; i < layout.NumSystems(); ++i) {
        SystemLine& s = *layout.GetSystem(i);
        s._y = i == 0 ? s._topSpace : layout.GetSystem(i - 1)->_y + layout.GetSystem(i - 1)->_distanceToNext;
    }
    const SystemLine& last = *layout.GetSystem(record.lastSystem);
    record.bottom = last._y + last._bottomSpace;
    layout._pages.push_back(record);
    SetPageIndexes();
}

void PieceLayouter::SetPageIndexes()
{
    PieceLayout& layout = _piece.GetLayout();
    for (size_t p = 0; p < layout._pages.size(); ++p)
        for (int i = layout._pages[p].firstSystem; i <= layout._pages[p].lastSystem && i < layout.NumSystems(); ++i)
            layout.GetSystem(i)->_pageIndex = static_cast<int>(p);
}

void PieceLayouter::JustifyPageVertically(int page, int percent, int tolerance)
{
    PieceLayout& layout = _piece.GetLayout();
    if (page < 0 || page >= static_cast<int>(layout._pages.size()))
        return;
    PageRecord& record = layout._pages[static_cast<size_t>(page)];
    // A page that holds only the piece's header has nothing to spread.
    if (record.lastSystem < record.firstSystem)
        return;
    const int d = record.availableHeight;
    const SystemLine& last = *layout.GetSystem(record.lastSystem);
    const int delta = d - (last._y + last._bottomSpace);
    const int n = record.lastSystem - record.firstSystem + 1;
    if (delta == 0 || n < 2 || d <= 0)
        return;
    if (delta > 0 && !(delta * 100 / d < 100 - percent))
        return;
    if (delta < 0 && !(tolerance >= 0 && -delta > tolerance))
        return;
    const float step = static_cast<float>(delta) / static_cast<float>(n - 1);
    for (int k = 1; k < n; ++k)
        layout.GetSystem(record.firstSystem + k)->_y += static_cast<int>(static_cast<float>(k) * step);
    record.bottom = last._y + last._bottomSpace;
}

void PieceLayouter::JustifyPagesVertically(int percent, int lastPercent, int tolerance)
{
    PieceLayout& layout = _piece.GetLayout();
    const int pages = static_cast<int>(layout._pages.size());
    for (int p = 0; p + 1 < pages; ++p)
        JustifyPageVertically(p, percent, tolerance);
    if (pages > 0 && lastPercent > 0)
        JustifyPageVertically(pages - 1, lastPercent, tolerance);
}
