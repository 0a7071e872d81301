// WinHandles.cpp: the window registry and the handle calls over Qt widgets.
#include "Lib/WinHandles.h"

#include "Lib/MessageLoop.h"
#include "Lib/WinControls.h"
#include "Lib/WinHost.h"
#include "Lib/QtValues.h"
#include "core/text/CodePage.h"

#include <QCursor>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>

#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kHandleProperty = "tavrinHwnd";
constexpr const char* kTimerProxyName = "tavrinTimers";

struct WindowRecord
{
    QPointer<QWidget> widget;
    WNDPROC proc = &NativeWindowProc;
    LPARAM userData = 0;
    LPARAM id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string className;
    bool alive = true;
};

std::unordered_map<std::uintptr_t, WindowRecord>& Registry()
{
    static std::unordered_map<std::uintptr_t, WindowRecord> registry;
    return registry;
}

// The handle of each widget that has one: asked at every event a window gets, where reading
// the widget's property would search its class's properties by name first.
std::unordered_map<const QObject*, std::uintptr_t>& HandleKeys()
{
    static std::unordered_map<const QObject*, std::uintptr_t> keys;
    return keys;
}

std::uintptr_t KnownKey(const QObject* object)
{
    const auto it = HandleKeys().find(object);
    return it == HandleKeys().end() ? 0 : it->second;
}

std::uintptr_t g_nextHandle = 0x100;
HWND g_capture = nullptr;
int g_instance = 0;   // the program's instance handle points here

std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

WindowRecord* Find(HWND h)
{
    if (!h)
        return nullptr;
    auto it = Registry().find(Key(h));
    if (it == Registry().end() || !it->second.alive || !it->second.widget)
        return nullptr;
    return &it->second;
}

// Delivers WM_TIMER for the window timers of one widget.
class TimerProxy : public QObject
{
public:
    explicit TimerProxy(QWidget* owner) : QObject(owner) { setObjectName(kTimerProxyName); }

    void Start(HWND h, WPARAM id, unsigned ms)
    {
        Stop(id);
        int qtId = startTimer(static_cast<int>(ms), Qt::PreciseTimer);
        if (qtId != 0)
            _timers[id] = {qtId, h};
    }
    bool Stop(WPARAM id)
    {
        auto it = _timers.find(id);
        if (it == _timers.end())
            return false;
        killTimer(it->second.first);
        _timers.erase(it);
        return true;
    }
    void StopAll()
    {
        for (auto& [id, t] : _timers)
            killTimer(t.first);
        _timers.clear();
    }

protected:
    void timerEvent(QTimerEvent* e) override
    {
        for (auto& [id, t] : _timers)
            if (t.first == e->timerId())
            {
                HWND h = t.second;
                WPARAM windowId = id;
                CallGuarded([&] { SendMessage(h, WM_TIMER, windowId, 0); });
                return;
            }
    }

private:
    std::map<WPARAM, std::pair<int, HWND>> _timers;
};

TimerProxy* TimersOf(QWidget* w, bool create)
{
    auto* proxy = w->findChild<TimerProxy*>(kTimerProxyName, Qt::FindDirectChildrenOnly);
    if (!proxy && create)
        proxy = new TimerProxy(w);
    return proxy;
}

void KillDescendants(QWidget* w)
{
    if (auto* timers = TimersOf(w, false))
        timers->StopAll();
    if (const std::uintptr_t key = KnownKey(w))
    {
        HWND h = reinterpret_cast<HWND>(key);
        if (h == g_capture)
            ReleaseCapture();
        auto it = Registry().find(Key(h));
        if (it != Registry().end())
            it->second.alive = false;
    }
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        KillDescendants(child);
}

// Blocks the event-frame default while a message is sent directly.
class DirectCall
{
public:
    DirectCall() : _saved(SwapEventFrame(nullptr)) {}
    ~DirectCall() { SwapEventFrame(_saved); }

private:
    void* _saved;
};

}  // namespace

QWidget* WidgetOf(HWND h)
{
    WindowRecord* r = Find(h);
    return r ? r->widget.data() : nullptr;
}

HWND HandleOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (const std::uintptr_t known = KnownKey(widget))
        return reinterpret_cast<HWND>(known);
    // A widget asked after it said it is going (an event on the way out of its destructor)
    // keeps the handle it had, and is not given a new one that would outlive it.
    const QVariant had = widget->property(kHandleProperty);
    if (had.isValid())
        return reinterpret_cast<HWND>(had.value<quintptr>());
    auto* w = const_cast<QWidget*>(widget);
    std::uintptr_t key = g_nextHandle;
    g_nextHandle += 4;
    WindowRecord& r = Registry()[key];
    r.widget = w;
    HandleKeys()[w] = key;
    w->setProperty(kHandleProperty, QVariant::fromValue<quintptr>(key));
    QObject::connect(w, &QObject::destroyed, [key, w] {
        Registry().erase(key);
        HandleKeys().erase(w);
    });
    return reinterpret_cast<HWND>(key);
}

bool IsWindow(HWND h) { return Find(h) != nullptr; }

LPARAM GetWindowLongPtr(HWND h, int index)
{
    WindowRecord* r = Find(h);
    if (!r)
        return 0;
    switch (index)
    {
    case GWLP_WNDPROC: return reinterpret_cast<LPARAM>(r->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LPARAM>(&g_instance);
    case GWL_ID: return r->id;
    case GWL_STYLE:
    {
        DWORD style = r->style & ~(WS_VISIBLE | WS_DISABLED);
        if (r->widget->isVisible() || (!r->widget->isWindow() && !r->widget->isHidden()))
            style |= WS_VISIBLE;
        if (!r->widget->isEnabled())
            style |= WS_DISABLED;
        return static_cast<LPARAM>(style);
    }
    case GWL_EXSTYLE: return static_cast<LPARAM>(r->exStyle);
    case GWLP_USERDATA: return r->userData;
    default: return 0;
    }
}

LPARAM SetWindowLongPtr(HWND h, int index, LPARAM value)
{
    WindowRecord* r = Find(h);
    if (!r)
        return 0;
    LPARAM old = GetWindowLongPtr(h, index);
    switch (index)
    {
    case GWLP_WNDPROC:
        r->proc = reinterpret_cast<WNDPROC>(value);
        if (!r->proc)
            r->proc = &NativeWindowProc;
        BridgeControl(r->widget);
        break;
    case GWL_ID: r->id = value; break;
    case GWL_STYLE: r->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE:
        r->exStyle = static_cast<DWORD>(value);
        r->widget->setAcceptDrops((r->exStyle & WS_EX_ACCEPTFILES) != 0);
        break;
    case GWLP_USERDATA: r->userData = value; break;
    default: break;
    }
    return old;
}

std::string GetClassName(HWND h)
{
    WindowRecord* r = Find(h);
    return r ? r->className : std::string();
}

void SetClassName(HWND h, const std::string& className)
{
    if (WindowRecord* r = Find(h))
        r->className = className;
}

LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = Find(h);
    if (!r)
        return 0;
    DirectCall direct;
    return r->proc(h, msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(h, msg, wParam, lParam) : DefWindowProc(h, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return NativeWindowProc(h, msg, wParam, lParam);
}

LRESULT NativeWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (RequestQtDefault(h, msg))
        return 0;
    switch (msg)
    {
    case WM_SETTEXT:
        SetWindowText(h, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(GetWindowText(h).size());
    case WM_GETTEXT:
    {
        if (wParam == 0 || !lParam)
            return 0;
        std::string text = GetWindowText(h);
        size_t n = std::min<size_t>(text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    default:
        return ControlDefault(h, msg, wParam, lParam);
    }
}

namespace {
struct PostedText
{
    std::string text;
};
}  // namespace

void PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [h, msg, wParam, lParam] {
            if (IsWindow(h))
                CallGuarded([&] { SendMessage(h, msg, wParam, lParam); });
        },
        Qt::QueuedConnection);
}

void PostMessageText(HWND h, UINT msg, WPARAM wParam, std::string text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto owned = std::make_shared<PostedText>(PostedText{std::move(text)});
    QMetaObject::invokeMethod(
        app,
        [h, msg, wParam, owned] {
            if (IsWindow(h))
                CallGuarded([&] {
                    SendMessage(h, msg, wParam, reinterpret_cast<LPARAM>(owned->text.c_str()));
                });
        },
        Qt::QueuedConnection);
}

void PostQuitMessage(int code)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

bool DestroyWindow(HWND h)
{
    WindowRecord* r = Find(h);
    if (!r)
        return false;
    QWidget* w = r->widget;
    KillDescendants(w);
    w->hide();
    w->deleteLater();
    return true;
}

void DeleteDestroyedWindows()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

HWND GetParent(HWND h)
{
    QWidget* w = WidgetOf(h);
    return w ? HandleOf(w->parentWidget()) : nullptr;
}

namespace {

// The first child window of `parent`, in order, for which `take` is true; null when none is.
template <typename Take>
HWND FindChild(HWND parent, Take take)
{
    QWidget* w = WidgetOf(parent);
    if (!w)
        return nullptr;
    for (QObject* object : w->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !KnownKey(child))
            continue;
        const HWND h = HandleOf(child);
        if (IsWindow(h) && take(h))
            return h;
    }
    return nullptr;
}

} // namespace

std::vector<HWND> GetChildren(HWND parent)
{
    std::vector<HWND> out;
    FindChild(parent, [&out](HWND h) {
        out.push_back(h);
        return false;
    });
    return out;
}

HWND GetDlgItem(HWND parent, int id)
{
    // Asked for every label a panel refreshes after each edit: no list is built.
    return FindChild(parent, [id](HWND h) { return GetWindowLongPtr(h, GWL_ID) == id; });
}

std::string GetWindowText(HWND h)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return {};
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return FromQ(b->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return FromQ(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return FromQ(e->text());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    {
        QString t = e->toPlainText();
        t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return FromQ(t);
    }
    if (auto* c = qobject_cast<QComboBox*>(w))
        return FromQ(c->currentText());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return FromQ(g->title());
    return FromQ(w->windowTitle());
}

void SetWindowText(HWND h, const std::string& text)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return;
    QString t = ToQ(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    {
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        e->setPlainText(t);
    }
    else if (auto* c = qobject_cast<QComboBox*>(w))
    {
        if (c->isEditable())
            c->setEditText(t);
        else
            c->setCurrentIndex(c->findText(t));
    }
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else
        w->setWindowTitle(t);
}

void ShowWindow(HWND h, bool show)
{
    if (QWidget* w = WidgetOf(h))
        w->setVisible(show);
}

bool IsWindowVisible(HWND h)
{
    QWidget* w = WidgetOf(h);
    return w && w->isVisible();
}

void EnableWindow(HWND h, bool enable)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return;
    // Qt disables the windows a widget owns along with it; an owned window (a
    // progress window over a busy main window, a floating tool window) is a
    // window of its own and keeps its state, as the program expects of owners.
    std::vector<QWidget*> owned;
    if (!enable) {
        for (QObject* child : w->children()) {
            auto* window = qobject_cast<QWidget*>(child);
            if (window && window->isWindow() && window->isEnabled())
                owned.push_back(window);
        }
    }
    w->setEnabled(enable);
    for (QWidget* window : owned)
        window->setEnabled(true);
}

bool IsWindowEnabled(HWND h)
{
    QWidget* w = WidgetOf(h);
    return w && w->isEnabled();
}

namespace {
// The frame the window manager adds around a top-level window (0 until shown).
QMargins FrameOf(QWidget* w)
{
    if (!w->isWindow())
        return {};
    QRect f = w->frameGeometry();
    QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
}
}  // namespace

void MoveWindow(HWND h, int x, int y, int width, int height, bool repaint)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(w))
    {
        // A combo box's window height is the height of its dropped list: the
        // box itself keeps its own height, the list shows as many rows.
        int box = combo->sizeHint().height();
        int row = std::max(1, combo->fontMetrics().height() + 2);
        if (height > box)
            combo->setMaxVisibleItems(std::max(1, (height - box) / row));
        height = std::min(height, std::max(box, 24));
    }
    QMargins m = FrameOf(w);
    if (w->isWindow())
    {
        w->move(x, y);
        w->resize(std::max(0, width - m.left() - m.right()), std::max(0, height - m.top() - m.bottom()));
    }
    else
        w->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (repaint)
        w->update();
}

void SetWindowPos(HWND h, int x, int y)
{
    if (QWidget* w = WidgetOf(h))
        w->move(x, y);
}

void SetWindowSize(HWND h, int width, int height)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return;
    QMargins m = FrameOf(w);
    w->resize(std::max(0, width - m.left() - m.right()), std::max(0, height - m.top() - m.bottom()));
}

RECT GetWindowRect(HWND h)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return {};
    QRect r;
    if (w->isWindow())
        r = w->frameGeometry();
    else
        r = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

RECT GetClientRect(HWND h)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return {};
    const QSize client = ClientAreaSize(w);
    return RECT{0, 0, client.width(), client.height()};
}

POINT ClientToScreen(HWND h, POINT p)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return p;
    QPoint g = w->mapToGlobal(QPoint(p.x, p.y));
    return POINT{g.x(), g.y()};
}

POINT ScreenToClient(HWND h, POINT p)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return p;
    QPoint c = w->mapFromGlobal(QPoint(p.x, p.y));
    return POINT{c.x(), c.y()};
}

POINT GetCursorPos()
{
    const QPoint g = QCursor::pos();
    return POINT{g.x(), g.y()};
}

void InvalidateRect(HWND h, const RECT* rect, bool)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return;
    // Without a rectangle the client area: the scroll bars beside it, child widgets of their
    // own, are not drawn again with it.
    if (rect)
        w->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        w->update(QRect(QPoint(0, 0), ClientAreaSize(w)));
}

void UpdateWindow(HWND h)
{
    // The client area drawn now, with whatever else of the window waits to be drawn: the
    // scroll bars beside it, child widgets of their own, are drawn again only when they
    // changed, not at every paint of a score.
    if (QWidget* w = WidgetOf(h))
        w->repaint(QRect(QPoint(0, 0), ClientAreaSize(w)));
}

void SetPaintsWholeWindow(HWND h)
{
    if (QWidget* w = WidgetOf(h))
        w->setAttribute(Qt::WA_OpaquePaintEvent);
}

HWND SetFocus(HWND h)
{
    HWND old = GetFocus();
    if (QWidget* w = WidgetOf(h))
        w->setFocus(Qt::OtherFocusReason);
    return old;
}

HWND GetFocus()
{
    return HandleOf(QApplication::focusWidget());
}

RECT GetDesktopRect(HWND h)
{
    QScreen* screen = nullptr;
    if (QWidget* w = WidgetOf(h))
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return RECT{0, 0, 1024, 768};
    QRect r = screen->availableGeometry();
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

HWND SetCapture(HWND h)
{
    HWND old = g_capture;
    QWidget* w = WidgetOf(h);
    if (!w)
        return old;
    g_capture = h;
    if (old && old != h)
    {
        if (QWidget* ow = WidgetOf(old))
            ow->releaseMouse();
        SendMessage(old, WM_CAPTURECHANGED, 0, HandleToLParam(h));
    }
    // The offscreen platform of the tests cannot grab; the capture is ours.
    if (w->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->grabMouse();
    return old;
}

bool ReleaseCapture()
{
    HWND old = g_capture;
    if (!old)
        return true;
    g_capture = nullptr;
    if (QWidget* ow = WidgetOf(old))
        ow->releaseMouse();
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture()
{
    if (g_capture && !IsWindow(g_capture))
        g_capture = nullptr;
    return g_capture;
}

bool SetTimer(HWND h, WPARAM id, unsigned milliseconds)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return false;
    TimersOf(w, true)->Start(h, id, milliseconds);
    return true;
}

bool KillTimer(HWND h, WPARAM id)
{
    QWidget* w = WidgetOf(h);
    if (!w)
        return false;
    TimerProxy* t = TimersOf(w, false);
    return t && t->Stop(id);
}
