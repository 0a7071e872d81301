// ScoreWindow.h: the score window: the view of the document's pages on a
// scrollable desk, painted double-buffered, moved by scrolling and zoom.
//
// The pages lie as a book (BookView) on a desk that is larger than the book
// by the window's size less a 20-pixel strip on every side, so the book can be
// scrolled until only that strip of it shows. All positions are pixels; the
// document's are 1/100 mm.
#pragma once

#include "Lib/WinController.h"
#include "core/stream/CPoint.h"
#include "core/stream/CRect.h"
#include "document/DocObserver.h"
#include "layout/pages/BookView.h"
#include "layout/xdc/ZoomManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ClickInfo;
class Doc;
class SmoothScroller;
class StepClock;
class WindowPicture;

// One step of a smooth scroll, posted by its thread: wParam the pixels
// (signed) the view moves to the right.
constexpr UINT kSmoothScrollStepMessage = WM_USER + 108;
// Posted by a paint that drew the pages while systems of the last edit's layout wait: the
// next turn of the message loop lays them out.
constexpr UINT kFinishLayoutMessage = WM_USER + 109;
class ProcessWinController;
struct GraphicExportSettings;
struct HtmlSiteResult;
class XDC;

// Fills `area` with the desk's `color` except inside the `covered` rectangles (they may overlap
// and reach past the area): the pages' paper fills those next, so the window's largest part is
// filled once, not twice.
void FillDeskAround(XDC& dc, const CRect& area, const std::vector<CRect>& covered, COLORREF color);

class ChildController : public WinController, public DocObserver
{
public:
    ChildController();
    ~ChildController() override;

    void SetParent(WinController* parent) { _pParent = parent; }
    void SetDoc(Doc* doc) { _pDoc = doc; }
    Doc* GetDoc() const { return _pDoc; }
    // Scroll steps, page view and the zoom steps; the desk is placed again.
    void Init();
    // After every load: the book for the document's pages and the zoom.
    void InitDoc();

    // View geometry.
    void UpdateBookSize();
    void ComputeBookPosition(int clientWidth, int clientHeight, CPoint& position) const;
    void LayoutDesk();
    void Relayout();
    // The bars show the desk: range the desk's size, page the window's,
    // position the scroll position; they stay visible when there is nothing
    // to scroll. Nothing while the bars are switched off (presentation).
    void UpdateScrollBars();
    // Presentation mode: the window loses its bars and stops updating them.
    void SetNoScrollBars(bool off);
    bool HasNoScrollBars() const { return _noScrollBars; }

    // Scrolling and zoom.
    void ScrollBy(int dx, int dy);
    // Scrolls to a desk position (kept inside the desk) and repaints.
    void ScrollToAndRepaint(int x, int y);
    // Puts the view at a desk position as it is (a position a document asked
    // for): no clamping and no repaint.
    void SetScrollPosition(int x, int y);
    // The view's geometry to the trace; -1 numbers it with a running count.
    void DumpGeometry(int number);
    void OnScrollBar(bool vertical, int request);
    void SetZoomFactor(double zoom);
    void ApplyZoom(double zoom);
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();

    // (ScoreViewOps.cpp) The view operations the score window's commands and
    // tools share.
    // Fills the click's page, document points, grid offset and tolerances from
    // its window point; `forcePage` >= 0 measures on that page whatever lies
    // under the point (a drag keeps its page).
    void ClientToDoc(ClickInfo& click, int forcePage = -1);
    // Scrolls so that `target` (page units) is visible, preferring the whole
    // of `area` around it; the page becomes current.
    void ScrollToRect(int page, const CRect& area, const CRect& target);
    // Shows the page in `slot` of the shown part: alignment 0 edge, 1 centred,
    // 2 far edge; `fitWidth` first zooms the page to the window's width.
    void ShowPage(int slot, int horizontal, int vertical, bool fitWidth);
    void StepScrollLeft(int distance, int step);
    void StepScrollRight(int distance, int step);
    void ScrollHalfWindowLeft();
    void ScrollHalfWindowRight();
    void KeyLeft();
    void KeyRight();
    void ScrollBarLeft();
    void ScrollBarRight();
    // The clock of the smooth-scroll threads of every score window made
    // afterwards (none: real time). Tests put in one that does not wait.
    static void SetSmoothScrollClock(std::shared_ptr<StepClock> clock);
    // Waits until the smooth-scroll threads have ended (tests).
    void WaitForSmoothScrolls();
    void ScrollBarStart();
    void ScrollBarEnd();
    void SetZoomPageWidth();
    void SetZoomPageHeight();
    void GoToWholePage();
    void CmdCtrlRight();
    void CmdCtrlLeft();
    void CmdNext();
    void CmdPrev();
    void CmdHome();
    void CmdEnd();
    void SwitchToNextPart();
    void SwitchToPrevPart();
    bool IsPieceView() const;

    // (PieceViewOps.cpp) Piece view: the active piece as one endless system
    // that the window scrolls along; page view's book and scroll position are
    // kept aside meanwhile and come back when it is left.
    void EnterPieceView();
    void LeavePieceView(bool updateScrollBars);
    // Only the view's flag (the active piece's): the loader sets it before
    // leaving piece view to bring the pieces back onto pages.
    void SetPieceView(bool on);
    // Piece view of the piece with that index (from the tool windows).
    void SwitchToPiece(int index);
    // "SwitchToNextPiece"/"SwitchToPrevPiece": the next (previous) piece in piece view.
    void SwitchToNextPiece();
    void SwitchToPrevPiece();
    // "GoToNextPiece"/"GoToPrevPiece": in piece view as above, in page view the
    // next (previous) piece becomes active and its active bar is shown.
    void GoToNextPiece();
    void GoToPrevPiece();
    // "ToggleView": piece view on and off.
    void ToggleView();
    void ScrollToActivePiece();
    void ScrollToActiveBar();
    // Piece view: the bar that begins right after the start column becomes
    // the piece's first shown bar.
    void SyncScrollViewRange();
    // Piece view: the visible bars (-1 before the first bar, -2 past the last).
    int FirstVisibleBar() const;
    int MiddleVisibleBar() const;
    // The scroll position (desk pixels) that puts `bar` right after the start column.
    int PieceViewBarScrollX(int bar) const;
    // Piece view: the pixels one bar step left (right) scrolls by.
    int PieceViewBarStep(bool right) const;
    // "AddPiece" (kind 1), "AddPieceFromTemplate" (2), "AddPieceFromWizard" (3)
    // and "DeletePiece": each one undo step; deleting asks first.
    void AddPieceOfKind(int kind);
    void DeletePiece();
    // The bar under the window's centre in page view, -1 for none.
    int BarAtClientCentre();
    // The drags of the view (also started by the view-moving tool).
    void BeginHandScroll(int x, int y);
    void BeginZoomDrag(int y);
    void EndZoomDrag();
    bool IsHandScrolling() const { return _handScroll; }
    bool IsZoomDragging() const { return _zoomDrag; }
    void EndDrag();

    // (PageImages.cpp) Pages rendered off screen: picture files of pages, the
    // snapshot rectangles, and the recording of those rectangles as frames.
    void ExportPageImages(const GraphicExportSettings& settings, ProcessWinController* progress,
                          std::vector<std::string>* results);
    int SnapPages(bool countOnly);
    // "SnapRects": the snapshot pictures' format, colour and resolution are
    // chosen in the dialog the program installs (none: PNG in colour at the
    // document's resolution), then every snapshot rectangle is written.
    void SnapRects();
    using SnapSaveDialog = std::function<bool(int& format, bool& colour, int& dpi, int areas)>;
    static void SetSnapSaveDialog(SnapSaveDialog dialog);
    // (WebSiteExport.cpp) The document as a small web site with the document's
    // HTML settings and its chosen pages (every page when none is chosen),
    // the pictures drawn through this window.
    HtmlSiteResult ExportWebSite();
    void ToggleSnaps();
    void StartRecording();
    void StopRecording();
    void RecordFrame();
    int RecordingFrame() const { return _recordFrame; }
    bool OnTimer(WPARAM id) override;
    // The folder the snapshots of the document go to (inside its export folder).
    std::string SnapshotFolder() const;
    int _snapFormat = 3;          // the image format of the snapshot files (3 PNG)
    bool _snapColour = true;

    // State for the main window and for tests.
    double Zoom() const { return _zoom; }
    double Scale() const { return _scale; }
    double PixelsPerUnit() const { return _pixelsPerUnit; }
    CPoint ScrollPosition() const { return _scroll; }
    CPoint BookPosition() const { return _bookPos; }
    CPoint BookSize() const { return _bookSize; }
    CPoint DeskSize() const { return _deskSize; }
    CPoint DocOffset() const { return _docOffset; }
    BookView& Book() { return _bookView; }
    // Page view's arrangement: the shown book, or the one kept while piece view is shown.
    BookView& PageViewBook() { return _pageViewSaved ? _savedBookView : _bookView; }
    ZoomManager& Zooms() { return _zoomManager; }
    bool IsDeskInitialised() const { return _deskInitialised; }

    // The frozen picture of page view (Ctrl+F2 takes it or drops it, Ctrl+F3
    // switches between it and live drawing): 0 off, 1 to take, 2 shown,
    // 3 kept, 4 to drop.
    static int FrozenPictureState();
    static void SwitchFrozenPicture(bool showKey);
    // The area of the window the last paint of the pages drew again (the window's rectangle
    // when it drew it whole, empty when nothing had changed), and a next paint drawn whole.
    CRect LastPaintArea() const { return _lastPaintArea; }
    void PaintWholeNext();

    // Window handlers.
    bool OnSize(int width, int height, int sizeType) override;
    bool OnPaint() override;
    bool OnEraseBkgnd(HDC dc) override;
    bool OnKeyDown(WPARAM vkey, LPARAM keyData) override;
    bool OnKeyUp(WPARAM vkey, LPARAM keyData) override;
    bool OnChar(WPARAM ch, LPARAM keyData) override;
    bool OnMouseWheel(int delta, int x, int y, WPARAM wParam) override;
    bool OnMouseHWheel(int delta, int x, int y, WPARAM wParam) override;
    bool OnRButtonDown(int x, int y, unsigned keys) override;
    bool OnRButtonUp(int x, int y, unsigned keys) override;
    bool OnLButtonDown(int x, int y, unsigned keys) override;
    bool OnLButtonUp(int x, int y, unsigned keys) override;
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool OnCaptureChanged(ovWindow gains) override;
    bool OnVScroll(int code) override;
    bool OnHScroll(int code) override;
    bool OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, int* handled) override;

    void OnLayoutChanged() override;

private:
    void PaintPages();
    // The pages that have a pixel in the window, each with its top left corner there.
    struct ShownPage
    {
        int page, x, y;
    };
    std::vector<ShownPage> ShownPages() const;
    // The first and last page with a pixel in the window (false when none has).
    bool VisiblePages(int& first, int& last) const;
    void PaintScrollView();
    void PaintNoPiece();
    // The book as one "page" of the roll-view system's size.
    void SetUpPieceViewBook();
    void PlaceInitialView();
    // The zoom of the step nearest to `target` for pictures at `dpi`; the
    // window's zoom is the caller's to save and restore.
    void ChooseOffscreenZoom(double target, int dpi);
    void TrackDrag(int x, int y);
    void StartSmoothScroll(int distance);

    WinController* _pParent = nullptr;
    bool _noScrollBars = false;
    Doc* _pDoc = nullptr;
    BookView _bookView;
    CPoint _bookSize{0, 0};
    CPoint _deskSize{0, 0};
    CPoint _bookPos{0, 0};
    CPoint _scroll{0, 0};
    CPoint _client{0, 0};
    CPoint _docOffset{0, 0};
    CPoint _lineStep{25, 25};
    CPoint _pageStep{200, 200};
    bool _handScroll = false;
    bool _zoomDrag = false;
    CPoint _lastMouse{0, 0};
    int _zoomFirstY = 0, _zoomLastY = 0;
    bool _deskInitialised = false;
    double _zoom = 1.0;
    double _pixelsPerUnit = 96.0 / 2540.0;
    double _scale = -1;
    ZoomManager _zoomManager;
    int _marginMode = 1;
    int _recordFrame = 0;
    // Page view's book and scroll position while piece view is shown.
    BookView _savedBookView;
    CPoint _savedScroll{0, 0};
    bool _pageViewSaved = false;
    // The threads of "threadScroll"'s bar steps; made at the first one.
    std::unique_ptr<SmoothScroller> _smoothScroll;
    // The pages' picture as the last paint left it, and the view it was painted in: a paint
    // in the same view draws again only where the marks changed.
    struct PaintView
    {
        CPoint offset;
        double zoom = 0, scale = 0;
        int width = 0, height = 0;
        bool operator==(const PaintView& o) const
        {
            return offset.x == o.offset.x && offset.y == o.offset.y && zoom == o.zoom && scale == o.scale
                   && width == o.width && height == o.height;
        }
    };
    PaintView _paintView;
    // The shown pages' bars as the last paint found them laid out, each with its box in the
    // window (pixels): where most of the window holds bars laid out anew, the next paint
    // draws whole without comparing its marks.
    struct ShownBar
    {
        int frame;
        uint64_t print;
        CRect box;
    };
    std::vector<ShownBar> _shownBars;
    // Whether the bars now shown, set against those of the last paint, were laid out anew
    // over more than half of the window's `area` pixels.
    bool MostlyLaidOutAnew(const std::vector<ShownBar>& now, int64_t area) const;
    std::unique_ptr<WindowPicture> _picture;
    CRect _lastPaintArea;

protected:
    WinController* Parent() const { return _pParent; }
    CPoint ClientSize() const { return _client; }
};
