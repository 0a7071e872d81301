// ScoreViewOps.cpp: the view operations of the score window that its
// commands and tools share: window points to page points, scrolling a
// rectangle or a page into view, half windows and bars, the zoom commands.
#include "mainwindow/ScoreWindow.h"

#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "mainwindow/SmoothScroll.h"
#include "tools/Tool.h"

#include <algorithm>

namespace {

constexpr int kHalfWindowStep = 10;
constexpr int kBarStep = 4;

std::shared_ptr<StepClock>& SmoothScrollClock()
{
    static std::shared_ptr<StepClock> clock;
    return clock;
}

} // namespace

bool ChildController::IsPieceView() const
{
    return _pDoc && _pDoc->IsPieceView();
}

void ChildController::ClientToDoc(ClickInfo& click, int forcePage)
{
    click._page = -1;
    click.SetTolerances(_scale);
    if (!_pDoc || _scale <= 0)
        return;
    const CPoint book(click._window.x - _docOffset.x, click._window.y - _docOffset.y);
    click._deskPoint = CPoint(static_cast<int>(book.x / _scale), static_cast<int>(book.y / _scale));
    if (IsPieceView()) {
        // The one system of the piece lies on the desk as if on page 0.
        click._page = std::max(0, _pDoc->_currentPage);
        click._docPoint = click._pagePoint = click._firstPoint = click._deskPoint;
        return;
    }
    const int pageWidth = static_cast<int>(_bookView._pageWidth * _scale);
    const int pageHeight = static_cast<int>(_bookView._pageHeight * _scale);
    int page = -1;
    if (forcePage >= 0 && forcePage < _pDoc->NumPages()) {
        page = forcePage;
    } else {
        for (int k = 0; k < _bookView.NumCells(); ++k) {
            const int p = _bookView.GetPageIndex(k);
            if (p < 0 || p >= _pDoc->NumPages())
                continue;
            const CPoint o = _bookView.GetPageOrigin(p);
            if (book.x >= o.x && book.y >= o.y && book.x < o.x + pageWidth && book.y < o.y + pageHeight) {
                page = p;
                break;
            }
        }
    }
    if (page < 0)
        return;
    const CPoint origin = _bookView.GetPageOrigin(page);
    click._page = page;
    click._pagePoint = CPoint(static_cast<int>((book.x - origin.x) / _scale),
                              static_cast<int>((book.y - origin.y) / _scale));
    click._docPoint = click._firstPoint = click._pagePoint;
    if (_pDoc->_pageGrid.active) {
        CPoint snapped = click._docPoint;
        _pDoc->_pageGrid.Snap(snapped, CPoint(_pDoc->GetLeftMargin(page), _pDoc->_pageLayout.topMargin));
        click._gridOffset = CPoint(snapped.x - click._docPoint.x, snapped.y - click._docPoint.y);
    }
}

void ChildController::ScrollToRect(int page, const CRect& area, const CRect& target)
{
    if (!_pDoc)
        return;
    // The document remembers what was asked for, whether or not the view
    // moves: the "focusrect" debug frames show it on the page.
    _pDoc->_viewFocus.Store(page, area, target);
    if (_scale <= 0 || page < 0)
        return;
    auto px = [this](int v) { return static_cast<int>(v * _scale); };
    const CRect a(px(area.left), px(area.top), px(area.right), px(area.bottom));
    CRect b(px(target.left), px(target.top), px(target.right), px(target.bottom));
    b.left = std::max(b.left, a.left);
    b.right = std::max(b.right, a.right);
    const RECT client = GetClientRect(_h);
    const int cw = client.right, ch = client.bottom;
    if (!_bookView.IsShown(page)) {
        _bookView.ShowPage(page);
        UpdateBookSize();
        LayoutDesk();
    } else {
        const CPoint o = _bookView.GetPageOrigin(page);
        const int left = b.left + o.x + _bookPos.x, right = b.right + o.x + _bookPos.x;
        const int top = b.top + o.y + _bookPos.y, bottom = b.bottom + o.y + _bookPos.y;
        if (left > _scroll.x && right < _scroll.x + cw && top > _scroll.y && bottom < _scroll.y + ch)
            return;
    }
    auto place = [](int aLow, int aHigh, int bLow, int bHigh, int size) {
        const int extent = aHigh - aLow;
        if (extent <= size)
            return aLow - (size - extent) / 2;
        int v = aHigh - size;
        if (v >= bLow) {
            v = aLow;
            if (bHigh >= size + aLow)
                v = bLow;
        }
        return v;
    };
    const int x = place(a.left, a.right, b.left, b.right, cw);
    const int y = place(a.top, a.bottom, b.top, b.bottom, ch);
    const CPoint o = _bookView.GetPageOrigin(page);
    _scroll = CPoint(x + o.x + _bookPos.x, y + o.y + _bookPos.y);
    _pDoc->SetCurrentPage(page);
    LayoutDesk();
    UpdateScrollBars();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::ShowPage(int slot, int horizontal, int vertical, bool fitWidth)
{
    if (!_pDoc || _scale <= 0)
        return;
    const RECT client = GetClientRect(_h);
    const int cw = client.right, ch = client.bottom;
    if (fitWidth && _bookView._pageWidth > 0) {
        SetZoomFactor(static_cast<double>(cw) / _bookView._pageWidth / _pixelsPerUnit);
        UpdateBookSize();
    }
    const int page = std::clamp(_bookView._firstPage + slot, 0, std::max(0, _pDoc->NumPages() - 1));
    const CPoint o = _bookView.GetPageOrigin(page);
    const int pw = static_cast<int>(_bookView._pageWidth * _scale), ph = static_cast<int>(_bookView._pageHeight * _scale);
    _scroll = CPoint(o.x + _bookPos.x + horizontal * (pw - cw) / 2, o.y + _bookPos.y + vertical * (ph - ch) / 2);
    _pDoc->SetCurrentPage(page);
    LayoutDesk();
    UpdateScrollBars();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::StepScrollLeft(int distance, int step)
{
    while (step > 0 && distance > step) {
        ScrollBy(-step, 0);
        distance -= step;
    }
    if (distance != 0)
        ScrollBy(-distance, 0);
}

void ChildController::StepScrollRight(int distance, int step)
{
    while (step > 0 && distance > step) {
        ScrollBy(step, 0);
        distance -= step;
    }
    if (distance != 0)
        ScrollBy(distance, 0);
}

void ChildController::ScrollHalfWindowLeft()
{
    StepScrollLeft(std::min(_scroll.x, _client.x / 2), kHalfWindowStep);
}

void ChildController::ScrollHalfWindowRight()
{
    StepScrollRight(std::min(_deskSize.x - _client.x, _scroll.x + _client.x / 2) - _scroll.x, kHalfWindowStep);
}

void ChildController::SetSmoothScrollClock(std::shared_ptr<StepClock> clock)
{
    SmoothScrollClock() = std::move(clock);
}

void ChildController::StartSmoothScroll(int distance)
{
    if (!_smoothScroll) {
        const HWND window = _h.Handle();
        // The threads reach the view only through the queue: a step posted
        // after the window has gone is dropped there.
        _smoothScroll = std::make_unique<SmoothScroller>(
            [window](int dx) {
                PostMessage(window, kSmoothScrollStepMessage, static_cast<WPARAM>(static_cast<LPARAM>(dx)), 0);
            },
            SmoothScrollClock());
    }
    _smoothScroll->Start(distance);
}

void ChildController::WaitForSmoothScrolls()
{
    if (_smoothScroll)
        _smoothScroll->WaitForAll();
}

bool ChildController::OnUserMessage(UINT msg, WPARAM wParam, LPARAM, int* handled)
{
    if (msg == kFinishLayoutMessage) {
        // The systems the last edit's layout left for after the paint.
        if (_pDoc)
            _pDoc->FinishLayout();
        if (handled)
            *handled = 1;
        return true;
    }
    if (msg != kSmoothScrollStepMessage)
        return false;
    ScrollBy(static_cast<int>(static_cast<LPARAM>(wParam)), 0);
    // Each step is seen: the movement is the point of it.
    if (!_h.IsNull())
        UpdateWindow(_h.Handle());
    if (handled)
        *handled = 1;
    return true;
}

void ChildController::ScrollBarLeft()
{
    // In page view (where no caller sends it) a bar step is a line step.
    if (!IsPieceView()) {
        OnScrollBar(false, 0);
        return;
    }
    const int distance = PieceViewBarStep(false);
    if (AppSettings::_threadScroll && !_h.IsNull())
        StartSmoothScroll(-distance);
    else
        StepScrollLeft(distance, kBarStep);
}

void ChildController::ScrollBarRight()
{
    if (!IsPieceView()) {
        OnScrollBar(false, 1);
        return;
    }
    const int distance = PieceViewBarStep(true);
    if (AppSettings::_threadScroll && !_h.IsNull())
        StartSmoothScroll(distance);
    else
        StepScrollRight(distance, kBarStep);
}

void ChildController::ScrollBarStart()
{
    ScrollBy(-_scroll.x, 0);
}

void ChildController::ScrollBarEnd()
{
    ScrollBy(_deskSize.x - _client.x - _scroll.x, 0);
}

void ChildController::KeyLeft()
{
    if (IsPieceView())
        ScrollBarLeft();
    else
        OnScrollBar(false, 0);
}

void ChildController::KeyRight()
{
    if (IsPieceView())
        ScrollBarRight();
    else
        OnScrollBar(false, 1);
}

void ChildController::CmdCtrlRight()
{
    if (IsPieceView())
        ScrollHalfWindowRight();
    else
        OnScrollBar(false, 1);
}

void ChildController::CmdCtrlLeft()
{
    if (IsPieceView())
        ScrollHalfWindowLeft();
    else
        OnScrollBar(false, 0);
}

void ChildController::SwitchToNextPart()
{
    if (_bookView.NextPart() != 0)
        ShowPage(0, 1, 0, false);
}

void ChildController::SwitchToPrevPart()
{
    if (_bookView.PreviousPart() != 0)
        ShowPage(0, 1, 0, false);
}

// One page step: in piece view and with pages in a column downwards (upwards),
// with pages in a row to the right (left), else the next (previous) group of pages.
static void PageStep(ChildController& view, bool forward)
{
    const int request = forward ? 3 : 2;
    if (!view.IsPieceView() && view.Book().GetStyle() == BookView::kRow)
        view.OnScrollBar(false, request);
    else if (view.IsPieceView() || view.Book().GetStyle() == BookView::kColumn)
        view.OnScrollBar(true, request);
    else if (forward)
        view.SwitchToNextPart();
    else
        view.SwitchToPrevPart();
}

void ChildController::CmdNext()
{
    PageStep(*this, true);
}

void ChildController::CmdPrev()
{
    PageStep(*this, false);
}

void ChildController::CmdHome()
{
    if (IsPieceView())
        ScrollBarStart();
    else
        OnScrollBar(true, 6);
}

void ChildController::CmdEnd()
{
    if (IsPieceView())
        ScrollBarEnd();
    else
        OnScrollBar(true, 7);
}

void ChildController::SetZoomPageWidth()
{
    if (_bookView._pageWidth <= 0)
        return;
    SetZoom(static_cast<double>(_client.x) / _bookView._pageWidth / _pixelsPerUnit);
    if (_bookView._columns == 1) {
        _scroll.x = (_deskSize.x - _client.x) / 2;
        LayoutDesk();
        UpdateScrollBars();
        SyncScrollViewRange();
    }
}

void ChildController::SetZoomPageHeight()
{
    if (_bookView._pageHeight <= 0)
        return;
    SetZoom(static_cast<double>(_client.y) / _bookView._pageHeight / _pixelsPerUnit);
    if (_bookView._rows == 1) {
        _scroll.y = (_deskSize.y - _client.y) / 2;
        LayoutDesk();
        UpdateScrollBars();
    }
}

void ChildController::GoToWholePage()
{
    if (IsPieceView() || !_pDoc || _pDoc->_currentPage < 0 || _bookView._pageWidth <= 0 || _bookView._pageHeight <= 0)
        return;
    const double factor = std::min(static_cast<double>(_client.y) / _bookView._pageHeight,
                                   static_cast<double>(_client.x) / _bookView._pageWidth) /
                          _pixelsPerUnit;
    SetZoomFactor(factor);
    UpdateBookSize();
    LayoutDesk();
    const CPoint o = _bookView.GetPageOrigin(_pDoc->_currentPage);
    _scroll.x = static_cast<int>((_bookView._pageWidth * _scale - _client.x) * 0.5 + _bookPos.x) + o.x;
    _scroll.y = _bookPos.y - 4 + o.y;
    LayoutDesk();
    UpdateScrollBars();
    if (!_h.IsNull())
        InvalidateRect(_h, nullptr, false);
}

void ChildController::BeginZoomDrag(int y)
{
    _zoomDrag = true;
    _handScroll = false;
    _zoomFirstY = _zoomLastY = y;
}

void ChildController::EndZoomDrag()
{
    _zoomDrag = false;
    _handScroll = true;
}
