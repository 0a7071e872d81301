// ScoreWindow.cpp: desk layout, page painting, scrolling and zoom of the
// score window.
#include "mainwindow/ScoreWindow.h"

#include "Lib/Cursors.h"
#include "Lib/MemoryDC.h"
#include "Lib/PaintDC.h"
#include "Lib/WindowPicture.h"
#include "Lib/WinHandles.h"
#include "Lib/WindowScrollBars.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "mainwindow/SmoothScroll.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "layout/pages/PageBarPrints.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <map>
#include <tuple>

namespace {

// The reference system height of the zoom steps until a piece announces its
// own: 7 mm.
constexpr int kReferenceSystemHeight = 700;
constexpr double kMinStepRatio = 1.1;
// The strip of the book that stays visible at any edge of the window.
constexpr int kDeskMargin = 20;

// The stock dark-grey brush that stands for a passive document.
constexpr COLORREF kPassiveGrey = RGB(64, 64, 64);
// The black square in the corner of a frozen picture.
constexpr int kFrozenMark = 20;

COLORREF ToColor(int value) { return static_cast<COLORREF>(value); }

// The frozen picture of page view, one for the program: a developer's aid to
// compare drawing before and after a change. 0 off, 1 take it at the next
// paint, 2 show it, 3 draw live but keep it, 4 drop it at the next paint.
struct FrozenPicture
{
    int state = 0;
    std::unique_ptr<MemoryDC> picture;
};

FrozenPicture& Frozen()
{
    static FrozenPicture frozen;
    return frozen;
}

} // namespace

// Band by band between the rectangles' top and bottom edges.
void FillDeskAround(XDC& dc, const CRect& area, const std::vector<CRect>& covered, COLORREF color)
{
    std::vector<int> edges{area.top, area.bottom};
    for (const CRect& r : covered) {
        edges.push_back(std::clamp(static_cast<int>(r.top), static_cast<int>(area.top), static_cast<int>(area.bottom)));
        edges.push_back(std::clamp(static_cast<int>(r.bottom), static_cast<int>(area.top), static_cast<int>(area.bottom)));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int top = edges[k], bottom = edges[k + 1];
        spans.clear();
        for (const CRect& r : covered)
            if (r.top <= top && r.bottom >= bottom && r.left < r.right)
                spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        int x = area.left;
        for (const auto& [left, right] : spans) {
            if (left > x)
                dc.FillSolidRect(CRect(x, top, std::min(left, static_cast<int>(area.right)), bottom), color);
            x = std::max(x, right);
        }
        if (x < area.right)
            dc.FillSolidRect(CRect(x, top, area.right, bottom), color);
    }
}

ChildController::ChildController()
{
    const int dpi = ScreenDpi();
    _pixelsPerUnit = (dpi > 0 ? dpi : 96) / 2540.0;
}

ChildController::~ChildController() = default;

void ChildController::Init()
{
    _lineStep = CPoint(25, 25);
    _pageStep = CPoint(200, 200);
    _marginMode = 1;
    _zoomManager.BuildStepsForSystemHeight(kReferenceSystemHeight, _pixelsPerUnit, kMinStepRatio);
    _zoomManager.SelectDefaultStep();
    SetZoomFactor(_zoomManager.CurrentFactor());
    _deskInitialised = false;
}

void ChildController::InitDoc()
{
    if (!_pDoc)
        return;
    if (_pDoc->NumPages() < 1)
        _pDoc->Reformat();
    const bool pieceView = IsPieceView();
    if (pieceView && _pageViewSaved) {
        // Still the piece shown in piece view (a rebinding without a new
        // document): the view keeps its place along the system.
        SetUpPieceViewBook();
        if (!_h.IsNull())
            LayoutDesk();
        return;
    }
    _pageViewSaved = false;
    _marginMode = 1;
    _bookView.SetStyle(AppSettings::_bookViewStyle);
    _bookView.Init(_pDoc->_pageLayout.width, _pDoc->_pageLayout.height, _pDoc->NumPages());
    const double factor = _zoomManager.CurrentFactor();
    if (_zoomManager.BuildStepsForSystemHeight(kReferenceSystemHeight, _pixelsPerUnit, kMinStepRatio))
        _zoomManager.FindNearestStep(factor, false);
    SetZoomFactor(_zoomManager.CurrentFactor());
    UpdateBookSize();
    _deskInitialised = false;
    if (!_h.IsNull())
        Relayout();
    if (pieceView) {
        // The document came back in piece view (a rebinding after a change of
        // its content): the book set up above is page view's to come back to.
        _savedBookView = _bookView;
        _savedScroll = _scroll;
        _pageViewSaved = true;
        SetUpPieceViewBook();
        if (!_h.IsNull())
            LayoutDesk();
    }
}

void ChildController::OnLayoutChanged()
{
    // New pages or a new page size after formatting: the book follows the
    // document, the view keeps its place.
    if (!_pDoc)
        return;
    if (IsPieceView() && _pageViewSaved) {
        // The one system changed its size: the book is that system.
        SetUpPieceViewBook();
        if (!_h.IsNull()) {
            LayoutDesk();
            // The new width may have moved the view back into the desk.
            UpdateScrollBars();
            InvalidateRect(_h, nullptr, false);
        }
        return;
    }
    if (_pageViewSaved) {
        // Piece view ended under the view (undo, a deleted piece): page view's book comes back.
        _bookView = _savedBookView;
        _scroll = _savedScroll;
        _pageViewSaved = false;
        _marginMode = 1;
    }
    _bookView.SetPageSize(_pDoc->_pageLayout.width, _pDoc->_pageLayout.height);
    _bookView.SetPageCount(_pDoc->NumPages());
    if (!_h.IsNull()) {
        Relayout();
        InvalidateRect(_h, nullptr, false);
    }
}

void ChildController::UpdateBookSize()
{
    if (_scale > 0)
        _bookSize = _bookView.GetTotalSize(_scale);
}

void ChildController::ComputeBookPosition(int clientWidth, int clientHeight, CPoint& position) const
{
    if (_marginMode == 1) {
        position = CPoint(clientWidth - kDeskMargin, clientHeight - kDeskMargin);
        return;
    }
    int y = (clientHeight - _bookSize.y) / 2 - 1;
    position = CPoint(0, y < kDeskMargin ? 19 : y);
}

void ChildController::LayoutDesk()
{
    const RECT client = GetClientRect(_h);
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    ComputeBookPosition(cw, ch, _bookPos);
    _deskSize = CPoint(_bookSize.x + 2 * _bookPos.x, _bookSize.y + 2 * _bookPos.y);
    if (!_deskInitialised && cw > 0) {
        _deskInitialised = true;
        _client = CPoint(cw, ch);
        PlaceInitialView();
    }
    _scroll.x = std::clamp(_scroll.x, 0, std::max(0, _deskSize.x - cw));
    _scroll.y = std::clamp(_scroll.y, 0, std::max(0, _deskSize.y - ch));
    _docOffset = CPoint(_bookPos.x - _scroll.x, _bookPos.y - _scroll.y);
}

void ChildController::PlaceInitialView()
{
    const int d = (_bookSize.y - _client.y) / 2;
    _scroll.y = d < 1 ? _bookPos.y + d : _bookPos.y;
    const double h = (_bookView._pageWidth * _scale - _client.x) * 0.5;
    if (_bookView.GetStyle() == BookView::kRow)
        _scroll.x = h > 0 ? _bookPos.x : static_cast<int>(_bookPos.x + h);
    else
        _scroll.x = static_cast<int>(_bookPos.x + h);
}

void ChildController::UpdateScrollBars()
{
    if (_noScrollBars || _h.IsNull())
        return;
    // The window's own size: a resize tells the bars before it stores it.
    const RECT client = GetClientRect(_h);
    const auto set = [&](int bar, int maximum, int page, int position) {
        // Every layout after an edit tells the bars again: a bar that shows these values
        // already is not drawn again.
        SCROLLINFO now;
        now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (GetScrollInfo(_h.Handle(), bar, now) && now.nMin == 0 && now.nMax == maximum
            && now.nPage == static_cast<UINT>(page) && now.nPos == position)
            return;
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = maximum;
        info.nPage = static_cast<UINT>(page);
        info.nPos = position;
        SetScrollInfo(_h.Handle(), bar, info, true);
    };
    set(SB_HORZ, _deskSize.x, std::max(0, client.right), _scroll.x);
    set(SB_VERT, _deskSize.y, std::max(0, client.bottom), _scroll.y);
}

void ChildController::SetNoScrollBars(bool off)
{
    if (_noScrollBars == off)
        return;
    _noScrollBars = off;
    if (_h.IsNull())
        return;
    // Taking the bars away or back resizes the client area (OnSize).
    ShowScrollBar(_h.Handle(), SB_BOTH, !off);
    if (!off)
        UpdateScrollBars();
    InvalidateRect(_h, nullptr, false);
}

void ChildController::Relayout()
{
    UpdateBookSize();
    LayoutDesk();
    UpdateScrollBars();
}

bool ChildController::OnSize(int width, int height, int)
{
    if (_scale < 0 || width <= 0)
        return true;
    if (_pDoc && IsPieceView()) {
        // The one system is as wide as the window.
        _pDoc->_pieceViewWidth = static_cast<int>(width / _scale);
        _pDoc->SetPieceLineWidth(_pDoc->_pieceViewWidth, -1);
        if (_pageViewSaved)
            SetUpPieceViewBook();
    }
    if (_deskInitialised) {
        // The view keeps its place relative to the book.
        const CPoint oldScroll = _scroll, oldBook = _bookPos;
        LayoutDesk();
        _scroll = CPoint(_bookPos.x + (oldScroll.x - oldBook.x), _bookPos.y + (oldScroll.y - oldBook.y));
    }
    LayoutDesk();
    UpdateScrollBars();
    _client = CPoint(width, height);
    return true;
}

bool ChildController::OnEraseBkgnd(HDC)
{
    // Painting covers the whole client area.
    return true;
}

bool ChildController::OnPaint()
{
    if (_pDoc && _pDoc->_busy) {
        // A passive document (being rebuilt or waiting to be formatted) has
        // nothing that could be drawn safely.
        PaintDC paint(WidgetOf(_h));
        const RECT client = GetClientRect(_h);
        paint.FillSolidRect(CRect(0, 0, client.right, client.bottom), kPassiveGrey);
        if (DebugSwitches::_paint)
            Trace("Paint gray (passive)\n");
        return true;
    }
    if (DebugSwitches::_paint)
        Trace("Paint document\n");
    const auto start = std::chrono::steady_clock::now();
    if (IsPieceView())
        PaintScrollView();
    else if (_pageViewSaved && _pDoc && !_pDoc->GetActivePiece())
        PaintNoPiece();
    else {
        // The document hears which pages the window shows: an edit's layout lays them out
        // first. A page that waits for the layout of the last edit gets it before it is drawn.
        int first = -1, last = -1;
        if (_pDoc && !VisiblePages(first, last))
            first = last = -1;
        if (_pDoc) {
            _pDoc->SetShownPages(first, last);
            if (first >= 0 && _pDoc->LayoutWaitsForPage(last))
                _pDoc->FinishLayout();
        }
        PaintPages();
        if (_pDoc && _pDoc->LayoutWaits() && !_h.IsNull())
            PostMessage(_h.Handle(), kFinishLayoutMessage, 0, 0);
    }
    if (DebugSwitches::_painttime) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        Trace("Zeit f\xFCr Paint: %d ms\n", static_cast<int>(elapsed.count()));
    }
    return true;
}

int ChildController::FrozenPictureState()
{
    return Frozen().state;
}

void ChildController::SwitchFrozenPicture(bool showKey)
{
    int& state = Frozen().state;
    if (!showKey)
        state = state == 0 ? 1 : 4;
    else if (state == 2 || state == 3)
        state = state == 2 ? 3 : 2;
}

std::vector<ChildController::ShownPage> ChildController::ShownPages() const
{
    std::vector<ShownPage> shown;
    if (!_pDoc || _scale <= 0 || _h.IsNull())
        return shown;
    const RECT client = GetClientRect(_h);
    const int width = client.right, height = client.bottom;
    const int pageWidth = static_cast<int>(_bookView._pageWidth * _scale);
    const int pageHeight = static_cast<int>(_bookView._pageHeight * _scale);
    for (int k = 0; k < _bookView.NumCells(); ++k) {
        const int page = _bookView.GetPageIndex(k);
        if (page == -2)
            continue;
        if (page < 0 || page >= _pDoc->NumPages())
            break;
        const CPoint origin = _bookView.GetPageOrigin(page);
        const int x = _docOffset.x + origin.x, y = _docOffset.y + origin.y;
        // A page that begins at the window's right or bottom edge, or ends at its left or
        // top edge, has no pixel in it (a window one page wide shows the next page's edge).
        if (x + pageWidth <= 0 || x >= width || y + pageHeight <= 0 || y >= height)
            continue;
        shown.push_back({page, x, y});
    }
    return shown;
}

bool ChildController::VisiblePages(int& first, int& last) const
{
    first = last = -1;
    for (const ShownPage& p : ShownPages()) {
        first = first < 0 ? p.page : std::min(first, p.page);
        last = std::max(last, p.page);
    }
    return first >= 0;
}

void ChildController::PaintPages()
{
    PaintDC paint(WidgetOf(_h));
    const RECT client = GetClientRect(_h);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    FrozenPicture& frozen = Frozen();
    if (frozen.state == 4) {
        frozen.picture.reset();
        frozen.state = 0;
    }
    const bool showFrozen = frozen.state == 2 && frozen.picture;
    // The pages the window shows, with their places in the bitmap (the window's own: the
    // bitmap covers it from its top left corner).
    const std::vector<ShownPage> shown = showFrozen ? std::vector<ShownPage>() : ShownPages();
    // The whole window is drawn, whatever part the paint asks for: Qt cuts one-pixel sloped
    // and dotted lines at the bitmap's edge, and a line cut at another place comes out a pixel
    // apart, so a part painted alone would not join the pixels around it. The picture of the
    // last paint is kept: where no mark changed since (the same view, and an edit that changed
    // a bar or two), only the area of the changes is drawn again. The Qt device leaves out
    // what lies wholly outside the area drawn.
    PaintView view{_docOffset, _zoom, _scale, width, height};
    const bool comparable = !showFrozen && frozen.state == 0 && !AppSettings::_simulatePrint && _pDoc != nullptr
                            && view == _paintView;
    _paintView = view;
    if (!_picture)
        _picture = std::make_unique<WindowPicture>();
    // The bars shown, by their layout: after an edit that laid out most of what the window
    // shows anew (a key or a meter through many systems), nearly every mark changed, and
    // comparing them first would only add to the whole paint that follows.
    std::vector<ShownBar> bars;
    if (!showFrozen && _pDoc && _scale > 0)
        for (const ShownPage& p : shown)
            for (const BarPrint& b : BarPrintsOfPage(*_pDoc, p.page)) {
                const auto px = [&](int v) { return static_cast<int>(std::lround(v * _scale)); };
                bars.push_back({b.frame, b.print,
                                CRect(p.x + px(b.box.left), p.y + px(b.box.top), p.x + px(b.box.right),
                                      p.y + px(b.box.bottom))});
            }
    if (comparable && MostlyLaidOutAnew(bars, static_cast<int64_t>(width) * height))
        _picture->Forget();
    _shownBars = std::move(bars);
    const auto draw = [&](MemoryDC& memory, WindowPicture::Pass pass) {
        if (AppSettings::_simulatePrint) {
            memory._printing = true;
            memory.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
        }
        if (!AppSettings::_simulatePrint && !memory._printing) {
            // The desk around the pages; each page's paper fills its own rectangle (less a
            // pixel at each edge, which the desk's colour takes first) when the page is drawn.
            std::vector<CRect> papers;
            memory.SetScaleFromDevice(static_cast<float>(_zoom));
            const int paperWidth = memory.Scale(_pDoc ? _pDoc->_pageLayout.width : 0);
            const int paperHeight = memory.Scale(_pDoc ? _pDoc->_pageLayout.height : 0);
            for (const ShownPage& p : shown)
                if (paperWidth > 2 && paperHeight > 2)
                    papers.emplace_back(p.x + 1, p.y + 1, p.x + paperWidth - 1, p.y + paperHeight - 1);
            FillDeskAround(memory, CRect(0, 0, width, height), papers, ToColor(AppSettings::_clientColor));
        }
        if (showFrozen) {
            // The picture taken earlier stands in for the pages, in its own size, at the
            // window's top left corner.
            const int w = std::min(frozen.picture->Width(), width);
            const int h = std::min(frozen.picture->Height(), height);
            if (w > 0 && h > 0)
                memory.BitBlt(0, 0, w, h, *frozen.picture, 0, 0, SRCCOPY);
        } else if (_pDoc && _scale > 0) {
            // Drawing only the changes leaves the systems out of sight of them: the areas the
            // pages' objects were drawn in stay as the comparing pass found them.
            std::vector<DrawnObjectMap> areas;
            if (pass == WindowPicture::Pass::kChanges)
                for (const ShownPage& p : shown)
                    if (p.page < _pDoc->NumPages())
                        areas.push_back(_pDoc->GetPage(p.page)->GetDrawnObjects());
            for (const auto& [page, x, y] : shown) {
                if (page >= _pDoc->NumPages())
                    break;   // a layout finished for an earlier page took it away
                memory.SetOrigin(CPoint(x, y));
                memory.SetScaleFromDevice(static_cast<float>(_zoom));
                if (_bookView.IsLeftOfPair(page))
                    _pDoc->DrawPaperSpineRight(memory);
                else if (_bookView.IsRightOfPair(page))
                    _pDoc->DrawPaperSpineLeft(memory);
                else
                    _pDoc->DrawPaper(memory);
                _pDoc->PaintPage(memory, page);
            }
            memory.SetOrigin(CPoint(0, 0));
            for (size_t i = 0; i < areas.size() && i < shown.size(); ++i)
                if (shown[i].page < _pDoc->NumPages())
                    _pDoc->GetPage(shown[i].page)->GetDrawnObjects() = std::move(areas[i]);
        }
        if (frozen.state == 1 && pass == WindowPicture::Pass::kWhole) {
            // The black corner marks the picture as the frozen one.
            memory.FillSolidRect(CRect(0, 0, kFrozenMark, kFrozenMark), RGB(0, 0, 0));
            frozen.picture = std::make_unique<MemoryDC>(width, height, 32);
            frozen.picture->BitBlt(0, 0, width, height, memory, 0, 0, SRCCOPY);
            frozen.state = 2;
        }
    };
    _lastPaintArea = _picture->Paint(paint, width, height, comparable, draw);
}

bool ChildController::MostlyLaidOutAnew(const std::vector<ShownBar>& now, int64_t area) const
{
    const RECT client = GetClientRect(_h);
    const CRect window(0, 0, client.right, client.bottom);
    const auto pixels = [&](const CRect& box) -> int64_t {
        const int w = std::min(box.right, window.right) - std::max(box.left, window.left);
        const int h = std::min(box.bottom, window.bottom) - std::max(box.top, window.top);
        return w > 0 && h > 0 ? static_cast<int64_t>(w) * h : 0;
    };
    // A bar is matched with the one the last paint showed in the same place: one laid out as it
    // was there draws as it did, whatever its number (a bar put in before it numbers it anew).
    using Place = std::tuple<int, int, int, int, int>;
    const auto placeOf = [](const ShownBar& b) { return Place(b.frame, b.box.left, b.box.top, b.box.right, b.box.bottom); };
    std::map<Place, uint64_t> before;
    for (const ShownBar& b : _shownBars)
        before.emplace(placeOf(b), b.print);
    int64_t anew = 0;
    for (const ShownBar& b : now) {
        const auto was = before.find(placeOf(b));
        if (was == before.end()) {
            anew += pixels(b.box);
            continue;
        }
        if (was->second != b.print)
            anew += pixels(b.box);
        before.erase(was);
    }
    // The places no bar takes now show whatever comes there.
    for (const auto& [place, print] : before)
        anew += pixels(CRect(std::get<1>(place), std::get<2>(place), std::get<3>(place), std::get<4>(place)));
    return anew * 2 > area;
}

void ChildController::PaintWholeNext()
{
    if (_picture)
        _picture->Forget();
}

void ChildController::ScrollBy(int dx, int dy)
{
    _scroll.x += dx;
    _scroll.y += dy;
    InvalidateRect(_h, nullptr, false);
    LayoutDesk();
    UpdateScrollBars();
    SyncScrollViewRange();
}

void ChildController::ScrollToAndRepaint(int x, int y)
{
    ScrollBy(x - _scroll.x, y - _scroll.y);
}

void ChildController::SetScrollPosition(int x, int y)
{
    _scroll = CPoint(x, y);
    _docOffset = CPoint(_bookPos.x - _scroll.x, _bookPos.y - _scroll.y);
    UpdateScrollBars();
    SyncScrollViewRange();
}

void ChildController::DumpGeometry(int number)
{
    static int counter = 0;
    Trace("*********************** %d **\n", number == -1 ? counter++ : number);
    const RECT client = _h.IsNull() ? RECT{} : GetClientRect(_h);
    Trace("Clientrect: x=%d y=%d w=%d h=%d\n", static_cast<int>(client.left), static_cast<int>(client.top),
          static_cast<int>(client.right - client.left), static_cast<int>(client.bottom - client.top));
    Trace("Client-Pos: x=%d y=%d\n", _scroll.x, _scroll.y);
    Trace("PageSize:   w=%d h=%d\n", static_cast<int>(_bookView._pageWidth * std::max(0.0, _scale)),
          static_cast<int>(_bookView._pageHeight * std::max(0.0, _scale)));
    Trace("BookSize:   w=%d h=%d (Pixel)\n", _bookSize.x, _bookSize.y);
    Trace("DeskSize:   w=%d h=%d (Pixel)\n", _deskSize.x, _deskSize.y);
    Trace("Book-Position: x=%d y=%d \n", _bookPos.x, _bookPos.y);
    Trace("Doc-Offset:   x=%d y=%d \n", _docOffset.x, _docOffset.y);
}

void ChildController::OnScrollBar(bool vertical, int request)
{
    const int scroll = vertical ? _scroll.y : _scroll.x;
    const int book = vertical ? _bookPos.y : _bookPos.x;
    const int bookSize = vertical ? _bookSize.y : _bookSize.x;
    const int client = vertical ? _client.y : _client.x;
    const int line = vertical ? _lineStep.y : _lineStep.x;
    const int pageStep = vertical ? _pageStep.y : _pageStep.x;
    int distance = 0;
    switch (request) {
    case 0: distance = -line; break;
    case 1: distance = line; break;
    case 2: distance = -pageStep; break;
    case 3: distance = pageStep; break;
    case 4:
    case 5: {
        // The track position of a dragged thumb; the message's own 16 bits
        // would not reach across a long piece.
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        if (!_h.IsNull() && GetScrollInfo(_h.Handle(), vertical ? SB_VERT : SB_HORZ, info))
            distance = info.nTrackPos - scroll;
        break;
    }
    case 6: distance = book - scroll - 4; break;
    case 7: distance = book + bookSize - client - scroll; break;
    case 1111: distance = (bookSize - client) / 2 + book - scroll; break;
    default: break;   // 8 ends a scroll
    }
    if (distance == 0)
        return;
    if (vertical)
        ScrollBy(0, distance);
    else
        ScrollBy(distance, 0);
}

bool ChildController::OnVScroll(int code)
{
    OnScrollBar(true, code);
    return true;
}

bool ChildController::OnHScroll(int code)
{
    // Piece view steps by bars and half windows.
    if (IsPieceView() && code >= 0 && code <= 3) {
        if (code == 0)
            ScrollBarLeft();
        else if (code == 1)
            ScrollBarRight();
        else if (code == 2)
            ScrollHalfWindowLeft();
        else
            ScrollHalfWindowRight();
        return true;
    }
    OnScrollBar(false, code);
    return true;
}

// Piece view: one bar per wheel message, half a window with Shift.
static void PieceViewWheel(ChildController& view, int delta)
{
    if (TheUi().IsShiftDown()) {
        if (delta <= 0)
            view.ScrollHalfWindowRight();
        else
            view.ScrollHalfWindowLeft();
    } else if (delta <= 0) {
        view.ScrollBarRight();
    } else {
        view.ScrollBarLeft();
    }
}

bool ChildController::OnMouseWheel(int delta, int, int, WPARAM)
{
    if (IsPieceView()) {
        PieceViewWheel(*this, delta);
        return true;
    }
    // One line per message, whatever the delta.
    OnScrollBar(true, delta <= 0 ? 1 : 0);
    return true;
}

bool ChildController::OnMouseHWheel(int delta, int, int, WPARAM)
{
    if (IsPieceView()) {
        PieceViewWheel(*this, delta);
        return true;
    }
    OnScrollBar(false, delta <= 0 ? 3 : 2);
    return true;
}

void ChildController::SetZoomFactor(double zoom)
{
    _zoom = zoom;
    _scale = zoom * _pixelsPerUnit;
}

void ChildController::ApplyZoom(double zoom)
{
    const double oldScale = _scale;
    CPoint centre(_client.x / 2, _client.y / 2);
    if (_zoomDrag) {
        centre = CPoint(_lastMouse.x, _zoomFirstY - 20);
    } else if (!_h.IsNull()) {
        const POINT cursor = ScreenToClient(_h, GetCursorPos());
        if (cursor.x >= 0 && cursor.y >= 0 && cursor.x < _client.x && cursor.y < _client.y)
            centre = CPoint(cursor.x, cursor.y);
    }
    // Piece view keeps its left edge: the bar shown first stays first.
    if (IsPieceView() && !_zoomDrag && !_handScroll)
        centre.x = 0;
    if (oldScale > 0) {
        const int dx = static_cast<int>((centre.x - _docOffset.x) / oldScale);
        const int dy = static_cast<int>((centre.y - _docOffset.y) / oldScale);
        const double newScale = zoom * _pixelsPerUnit;
        _scroll.x = static_cast<int>((newScale - oldScale) * dx + 0.5 + _scroll.x);
        _scroll.y = static_cast<int>((newScale - oldScale) * dy + 0.5 + _scroll.y);
    }
    SetZoomFactor(zoom);
    UpdateBookSize();
    LayoutDesk();
    UpdateScrollBars();
    SyncScrollViewRange();
}

void ChildController::SetZoom(double zoom)
{
    ApplyZoom(_zoomManager.FindNearestStep(zoom, false));
}

void ChildController::ZoomIn()
{
    ApplyZoom(_zoomManager.NextStep());
}

void ChildController::ZoomOut()
{
    ApplyZoom(_zoomManager.PreviousStep());
}

void ChildController::BeginHandScroll(int x, int y)
{
    _handScroll = true;
    _lastMouse = CPoint(x, y);
    SetWindowCursor(_h.Handle(), kCursorSizeAll);
    _h.CaptureMouse();
}

void ChildController::EndDrag()
{
    if (_handScroll) {
        _handScroll = false;
        SetWindowCursor(_h.Handle(), kCursorArrow);
        _h.ReleaseMouse();
    }
    _zoomDrag = false;
}

void ChildController::TrackDrag(int x, int y)
{
    if (_handScroll && (x != _lastMouse.x || y != _lastMouse.y)) {
        ScrollBy(_lastMouse.x - x, _lastMouse.y - y);
    } else if (_zoomDrag) {
        if (y - _zoomLastY > 4) {
            ZoomIn();
            InvalidateRect(_h, nullptr, false);
            _zoomLastY = y;
        } else if (y - _zoomLastY < -4) {
            ZoomOut();
            InvalidateRect(_h, nullptr, false);
            _zoomLastY = y;
        }
        ScrollBy(_lastMouse.x - x, 0);
    }
    _lastMouse = CPoint(x, y);
}

bool ChildController::OnRButtonDown(int x, int y, unsigned)
{
    BeginHandScroll(x, y);
    return true;
}

bool ChildController::OnRButtonUp(int, int, unsigned)
{
    EndDrag();
    return true;
}

bool ChildController::OnLButtonDown(int, int y, unsigned)
{
    if (_handScroll && AppSettings::_useMove3D)
        BeginZoomDrag(y);
    return true;
}

bool ChildController::OnLButtonUp(int, int, unsigned)
{
    return true;
}

bool ChildController::OnMouseMove(int x, int y, unsigned)
{
    TrackDrag(x, y);
    return true;
}

bool ChildController::OnCaptureChanged(ovWindow)
{
    if (AppSettings::_useMove3D && AppSettings::_use3DTool && GetCapture() == _h.Handle())
        return true;
    EndDrag();
    return true;
}

bool ChildController::OnKeyDown(WPARAM vkey, LPARAM keyData)
{
    return _pParent ? _pParent->OnKeyDown(vkey, keyData) : false;
}

bool ChildController::OnKeyUp(WPARAM vkey, LPARAM keyData)
{
    return _pParent ? _pParent->OnKeyUp(vkey, keyData) : false;
}

bool ChildController::OnChar(WPARAM ch, LPARAM keyData)
{
    return _pParent ? _pParent->OnChar(ch, keyData) : false;
}
