// WindowScrollBars.cpp: a window's own scroll bars as Qt scroll bars that
// report to the window instead of moving themselves.
#include "Lib/WindowScrollBars.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHost.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr const char* kHorzName = "tavrinWindowHScroll";
constexpr const char* kVertName = "tavrinWindowVScroll";
constexpr const char* kCornerName = "tavrinWindowScrollCorner";

// A bar that tells its window what the user asks and leaves the moving to it.
class WindowScrollBar : public QScrollBar
{
public:
    WindowScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
    {
        setObjectName(orientation == Qt::Horizontal ? kHorzName : kVertName);
        // The keys stay with the window.
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            Send(SB_THUMBPOSITION, _track);
            Send(SB_ENDSCROLL, 0);
        });
    }

    int TrackPosition() const { return _track; }

    // Sets the state without reporting it back to the window.
    void SetState(int minimum, int maximum, int page, int position, bool disableNoScroll)
    {
        const QSignalBlocker quiet(this);
        const int top = std::max(minimum, maximum - std::max(page - 1, 0));
        setRange(minimum, top);
        setPageStep(std::max(page, 1));
        setValue(std::clamp(position, minimum, top));
        _minimum = minimum;
        _maximum = maximum;
        _page = page;
        setEnabled(!disableNoScroll || top > minimum);
    }
    int Minimum() const { return _minimum; }
    int Maximum() const { return _maximum; }
    int Page() const { return _page; }

protected:
    // The wheel over a bar belongs to the window it scrolls.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }

private:
    void OnAction(int action)
    {
        int request = -1;
        switch (action) {
        case SliderSingleStepSub: request = SB_LINEUP; break;
        case SliderSingleStepAdd: request = SB_LINEDOWN; break;
        case SliderPageStepSub: request = SB_PAGEUP; break;
        case SliderPageStepAdd: request = SB_PAGEDOWN; break;
        case SliderToMinimum: request = SB_TOP; break;
        case SliderToMaximum: request = SB_BOTTOM; break;
        case SliderMove: request = SB_THUMBTRACK; break;
        default: return;
        }
        _track = sliderPosition();
        {
            // Qt has moved the thumb already: it goes back until the window
            // sets the position it chose.
            const QSignalBlocker quiet(this);
            setSliderPosition(value());
        }
        Send(request, request == SB_THUMBTRACK ? _track : 0);
        if (request != SB_THUMBTRACK)
            Send(SB_ENDSCROLL, 0);
    }

    void Send(int request, int position)
    {
        const HWND window = HandleOf(parentWidget());
        if (!IsWindow(window))
            return;
        const UINT msg = orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        SendMessage(window, msg, MAKEWPARAM(static_cast<unsigned>(request), static_cast<unsigned>(position)), 0);
    }

    int _track = 0;
    int _minimum = 0, _maximum = 0, _page = 0;
};

WindowScrollBar* BarOf(const QWidget* w, int bar)
{
    if (!w)
        return nullptr;
    return w->findChild<WindowScrollBar*>(bar == SB_VERT ? kVertName : kHorzName, Qt::FindDirectChildrenOnly);
}

bool Shown(const QWidget* w, int bar)
{
    const WindowScrollBar* b = BarOf(w, bar);
    return b && !b->isHidden();
}

int Thickness() { return GetSystemMetrics(SM_CXVSCROLL); }

void SendClientSize(HWND h)
{
    const RECT r = GetClientRect(h);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
}

} // namespace

QSize ClientAreaSize(const QWidget* w)
{
    if (!w)
        return {};
    const int t = Thickness();
    return QSize(std::max(0, w->width() - (Shown(w, SB_VERT) ? t : 0)),
                 std::max(0, w->height() - (Shown(w, SB_HORZ) ? t : 0)));
}

void LayOutScrollBars(QWidget* w)
{
    WindowScrollBar* horz = BarOf(w, SB_HORZ);
    WindowScrollBar* vert = BarOf(w, SB_VERT);
    if (!horz && !vert)
        return;
    const QSize client = ClientAreaSize(w);
    const int t = Thickness();
    if (horz)
        horz->setGeometry(0, client.height(), client.width(), t);
    if (vert)
        vert->setGeometry(client.width(), 0, t, client.height());
    if (auto* corner = w->findChild<QWidget*>(kCornerName, Qt::FindDirectChildrenOnly)) {
        corner->setGeometry(client.width(), client.height(), t, t);
        corner->setVisible(Shown(w, SB_HORZ) && Shown(w, SB_VERT));
    }
}

void SyncScrollBarsWithStyle(HWND h)
{
    QWidget* w = WidgetOf(h);
    if (!w || !dynamic_cast<WinHost*>(w))
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    bool any = false;
    for (int bar : {SB_HORZ, SB_VERT}) {
        const bool wanted = (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        WindowScrollBar* b = BarOf(w, bar);
        if (!b && wanted)
            b = new WindowScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, w);
        if (b) {
            b->setVisible(wanted);
            any = true;
        }
    }
    if (any && !w->findChild<QWidget*>(kCornerName, Qt::FindDirectChildrenOnly)) {
        // The square between the two bars.
        auto* corner = new QWidget(w);
        corner->setObjectName(kCornerName);
        corner->setAutoFillBackground(true);
        corner->setBackgroundRole(QPalette::Window);
    }
    LayOutScrollBars(w);
}

int SetScrollInfo(HWND h, int bar, const SCROLLINFO& info, bool redraw)
{
    WindowScrollBar* b = BarOf(WidgetOf(h), bar);
    if (!b)
        return 0;
    const int minimum = (info.fMask & SIF_RANGE) ? info.nMin : b->Minimum();
    const int maximum = (info.fMask & SIF_RANGE) ? info.nMax : b->Maximum();
    const int page = (info.fMask & SIF_PAGE) ? static_cast<int>(info.nPage) : b->Page();
    const int position = (info.fMask & SIF_POS) ? info.nPos : b->value();
    b->SetState(minimum, maximum, page, position, (info.fMask & SIF_DISABLENOSCROLL) != 0);
    if (redraw)
        b->update();
    return b->value();
}

bool GetScrollInfo(HWND h, int bar, SCROLLINFO& info)
{
    const WindowScrollBar* b = BarOf(WidgetOf(h), bar);
    if (!b)
        return false;
    if (info.fMask & SIF_RANGE) {
        info.nMin = b->Minimum();
        info.nMax = b->Maximum();
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = static_cast<UINT>(b->Page());
    if (info.fMask & SIF_POS)
        info.nPos = b->value();
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = b->TrackPosition();
    return true;
}

bool ShowScrollBar(HWND h, int bar, bool show)
{
    if (!IsWindow(h))
        return false;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    const DWORD changed = show ? (style | bits) : (style & ~bits);
    if (changed == style)
        return true;
    SetWindowLongPtr(h, GWL_STYLE, static_cast<LPARAM>(changed));
    SyncScrollBarsWithStyle(h);
    SendClientSize(h);
    return true;
}
