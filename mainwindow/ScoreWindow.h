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
#include "document/Doc.h"
#include "layout/pages/BookView.h"
#include "layout/xdc/ZoomManager.h"

class ChildController : public WinController, public DocObserver
{
public:
    ChildController();
    ~ChildController() override;

    void SetParent(WinController* parent) { _pParent = parent; }
    void SetDoc(Doc* doc) { _pDoc = doc; }
    // Scroll steps, page view and the zoom steps; the desk is placed again.
    void Init();
    // After every load: the book for the document's pages and the zoom.
    void InitDoc();

    // View geometry.
    void UpdateBookSize();
    void ComputeBookPosition(int clientWidth, int clientHeight, CPoint& position) const;
    void LayoutDesk();
    void Relayout();
    void UpdateScrollBars() {}

    // Scrolling and zoom.
    void ScrollBy(int dx, int dy);
    void OnScrollBar(bool vertical, int request);
    void SetZoomFactor(double zoom);
    void ApplyZoom(double zoom);
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();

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
    ZoomManager& Zooms() { return _zoomManager; }
    bool IsDeskInitialised() const { return _deskInitialised; }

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

    void OnLayoutChanged() override;

private:
    void PaintPages();
    void PlaceInitialView();
    void BeginHandScroll(int x, int y);
    void EndDrag();
    void TrackDrag(int x, int y);

    WinController* _pParent = nullptr;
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
};
