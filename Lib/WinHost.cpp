// WinHost.cpp: Qt events as messages.
#include "Lib/WinHost.h"

#include "Lib/MessageLoop.h"
#include "Lib/QtKeyMap.h"
#include "Lib/WinController.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "core/text/CodePage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <vector>

namespace {

// The message a Qt event is being delivered as; DefWindowProc marks it.
struct EventFrame
{
    HWND h;
    UINT msg;
    bool wantDefault;
};
thread_local EventFrame* t_frame = nullptr;

// Runs the window procedure on a message that stands for a Qt event; true
// when the procedure asked for the default (Qt's own handling).
bool RunAsEvent(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    EventFrame frame{h, msg, false};
    EventFrame* outer = t_frame;
    t_frame = &frame;
    bool ok = CallGuarded([&] {
        auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
        if (proc)
            proc(h, msg, wParam, lParam);
        else
            frame.wantDefault = true;
    });
    t_frame = outer;
    return ok && frame.wantDefault;
}

struct DropRecord
{
    std::vector<std::string> files;
    POINT point;
};

UINT ButtonMessage(Qt::MouseButton button, QEvent::Type type, HWND h)
{
    bool left = button == Qt::LeftButton;
    bool right = button == Qt::RightButton;
    if (!left && !right)
        return 0;
    switch (type)
    {
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : WM_RBUTTONUP;
    case QEvent::MouseButtonDblClick:
    {
        // Windows of our own classes get double clicks only with CS_DBLCLKS.
        const WindowClassInfo* cls = FindWindowClass(GetClassName(h));
        if (cls && !(cls->style & CS_DBLCLKS))
            return left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        return left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    }
    default: return 0;
    }
}

std::vector<WPARAM> CharsOf(const QKeyEvent& e)
{
    std::vector<WPARAM> out;
    for (char32_t c : e.text().toUcs4())
    {
        int byte = UnicodeToByte(c);
        out.push_back(static_cast<WPARAM>(byte < 0 ? '?' : byte));
    }
    return out;
}

bool DeliverKey(HWND h, QKeyEvent* e, bool down)
{
    bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    int vk = VirtualKeyOf(*e);
    LPARAM data = KeyDataOf(*e, !down);
    bool wantDefault = true;
    if (vk != 0)
    {
        UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        wantDefault = RunAsEvent(h, msg, static_cast<WPARAM>(vk), data);
    }
    if (down)
    {
        for (WPARAM ch : CharsOf(*e))
        {
            if (!IsWindow(h))
                break;
            bool charDefault = RunAsEvent(h, alt ? WM_SYSCHAR : WM_CHAR, ch, data);
            wantDefault = wantDefault && charDefault;
        }
    }
    return !wantDefault;
}

}  // namespace

bool RequestQtDefault(HWND h, UINT msg)
{
    if (t_frame && t_frame->h == h && t_frame->msg == msg)
    {
        t_frame->wantDefault = true;
        return true;
    }
    return false;
}

void* SwapEventFrame(void* frame)
{
    EventFrame* old = t_frame;
    t_frame = static_cast<EventFrame*>(frame);
    return old;
}

LPARAM KeyDataOf(const QKeyEvent& e, bool keyUp)
{
    int vk = VirtualKeyOf(e);
    std::uint32_t data = 1;   // repeat count
    data |= static_cast<std::uint32_t>(ScanCodeOfVirtualKey(vk) & 0xFF) << 16;
    if ((vk >= 0x21 && vk <= 0x2E) || (e.modifiers() & Qt::KeypadModifier && vk == 0x0D))
        data |= 1u << 24;   // extended key
    if (e.modifiers() & Qt::AltModifier)
        data |= 1u << 29;   // context code
    if (keyUp || e.isAutoRepeat())
        data |= 1u << 30;   // previous state
    if (keyUp)
        data |= 1u << 31;   // transition
    return static_cast<LPARAM>(data);
}

WPARAM MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= MK_ALT;
    return keys;
}

std::vector<std::string> DragQueryFiles(HDROP drop)
{
    return drop ? reinterpret_cast<DropRecord*>(drop)->files : std::vector<std::string>{};
}

POINT DragQueryPoint(HDROP drop)
{
    return drop ? reinterpret_cast<DropRecord*>(drop)->point : POINT{};
}

void DragAcceptFiles(HWND h, bool accept)
{
    DWORD ex = static_cast<DWORD>(GetWindowLongPtr(h, GWL_EXSTYLE));
    ex = accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES);
    SetWindowLongPtr(h, GWL_EXSTYLE, static_cast<LPARAM>(ex));
}

bool DeliverEvent(QWidget* widget, QEvent* e)
{
    HWND h = HandleOf(widget);
    if (!IsWindow(h))
        return false;
    switch (e->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    {
        auto* me = static_cast<QMouseEvent*>(e);
        UINT msg = ButtonMessage(me->button(), e->type(), h);
        if (!msg)
            return false;
        QPoint p = me->position().toPoint();
        return !RunAsEvent(h, msg, MouseKeysOf(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()));
    }
    case QEvent::MouseMove:
    {
        auto* me = static_cast<QMouseEvent*>(e);
        QPoint p = me->position().toPoint();
        return !RunAsEvent(h, WM_MOUSEMOVE, MouseKeysOf(me->buttons(), me->modifiers()),
                           MAKELPARAM(p.x(), p.y()));
    }
    case QEvent::Wheel:
    {
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint g = we->globalPosition().toPoint();
        WPARAM keys = MouseKeysOf(we->buttons(), we->modifiers());
        QPoint delta = we->angleDelta();
        bool consumed = false;
        if (delta.y() != 0)
            consumed = !RunAsEvent(h, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<unsigned>(keys),
                                                                static_cast<unsigned>(delta.y())),
                                   MAKELPARAM(g.x(), g.y()));
        if (delta.x() != 0)
        {
            // The horizontal wheel goes to its handler directly (it has no
            // route through Dispatch).
            auto* controller = reinterpret_cast<WinController*>(GetWindowLongPtr(h, GWLP_USERDATA));
            if (controller && dynamic_cast<WinHost*>(widget))
            {
                WPARAM wp = MAKEWPARAM(static_cast<unsigned>(keys), static_cast<unsigned>(-delta.x()));
                bool handled = false;
                CallGuarded([&] { handled = controller->OnMouseHWheel(-delta.x(), g.x(), g.y(), wp); });
                consumed = consumed || handled;
            }
        }
        return consumed;
    }
    case QEvent::KeyPress:
        return DeliverKey(h, static_cast<QKeyEvent*>(e), true);
    case QEvent::KeyRelease:
        return DeliverKey(h, static_cast<QKeyEvent*>(e), false);
    case QEvent::FocusIn:
        RunAsEvent(h, WM_SETFOCUS, 0, 0);
        return false;
    case QEvent::FocusOut:
        RunAsEvent(h, WM_KILLFOCUS, 0, 0);
        return false;
    case QEvent::Resize:
    {
        LayOutScrollBars(widget);
        QSize s = ClientAreaSize(widget);
        WPARAM type = widget->isMinimized() ? SIZE_MINIMIZED
                      : widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        RunAsEvent(h, WM_SIZE, type, MAKELPARAM(s.width(), s.height()));
        return false;
    }
    case QEvent::Close:
    {
        if (RunAsEvent(h, WM_CLOSE, 0, 0))
            return false;
        e->ignore();
        return true;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    {
        bool active = e->type() == QEvent::WindowActivate;
        RunAsEvent(h, WM_NCACTIVATE, active ? 1 : 0, 0);
        if (IsWindow(h))
            RunAsEvent(h, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
        return false;
    }
    case QEvent::EnabledChange:
        RunAsEvent(h, WM_ENABLE, widget->isEnabled() ? 1 : 0, 0);
        return false;
    case QEvent::Leave:
        RunAsEvent(h, WM_MOUSELEAVE, 0, 0);
        return false;
    case QEvent::DragEnter:
    {
        auto* de = static_cast<QDragEnterEvent*>(e);
        if ((GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) && de->mimeData()->hasUrls())
        {
            de->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop:
    {
        auto* de = static_cast<QDropEvent*>(e);
        if (!(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
            return false;
        DropRecord record;
        for (const QUrl& url : de->mimeData()->urls())
            if (url.isLocalFile())
                record.files.push_back(FromUtf8(url.toLocalFile().toStdString()));
        QPoint p = de->position().toPoint();
        record.point = POINT{p.x(), p.y()};
        de->acceptProposedAction();
        RunAsEvent(h, WM_DROPFILES, reinterpret_cast<WPARAM>(&record), 0);
        return true;
    }
    case QEvent::Paint:
    {
        // Controls only: hosts paint in their paintEvent.
        if (dynamic_cast<WinHost*>(widget))
            return false;
        return !RunAsEvent(h, WM_PAINT, 0, 0);
    }
    default:
        return false;
    }
}

// -- the bridge on controls

namespace {

class ControlBridge : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWidgetType())
            return false;
        HWND h = HandleOf(w);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC)) == &NativeWindowProc)
            return false;
        return DeliverEvent(w, e);
    }
};

ControlBridge& Bridge()
{
    static ControlBridge* bridge = new ControlBridge;
    return *bridge;
}

}  // namespace

void BridgeControl(QWidget* widget)
{
    if (!widget || widget->property("tavrinBridged").toBool() || widget->property(kSelfDelivering).toBool())
        return;
    widget->setProperty("tavrinBridged", true);
    widget->installEventFilter(&Bridge());
}

// -- the host widget

WinHost::WinHost(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setProperty(kSelfDelivering, true);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_NoSystemBackground, false);
}

bool WinHost::event(QEvent* e)
{
    if (DeliverEvent(this, e))
        return true;
    return QWidget::event(e);
}

namespace {

// The paint event being delivered: its widget and area. Paints nest only when a
// handler paints another window at once.
struct PaintFrame
{
    const QWidget* widget = nullptr;
    QRect rect;
};
thread_local PaintFrame t_paint;

} // namespace

QRect PaintEventRect(const QWidget* widget)
{
    if (widget && t_paint.widget == widget)
        return t_paint.rect;
    return widget ? widget->rect() : QRect();
}

void WinHost::paintEvent(QPaintEvent* e)
{
    HWND h = HandleOf(this);
    const PaintFrame outer = t_paint;
    t_paint = PaintFrame{this, e->rect()};
    struct Restore
    {
        PaintFrame frame;
        ~Restore() { t_paint = frame; }
    } restore{outer};
    if (RunAsEvent(h, WM_ERASEBKGND, 0, 0))
    {
        QPainter painter(this);
        const WindowClassInfo* cls = FindWindowClass(GetClassName(h));
        COLORREF c = cls ? cls->background : GetSysColor(COLOR_WINDOW);
        painter.fillRect(e->rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    if (IsWindow(h))
        RunAsEvent(h, WM_PAINT, 0, 0);
}
