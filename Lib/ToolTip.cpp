// ToolTip.cpp: tooltips with their own waits: Qt's tooltip event comes after
// a delay of the style's choosing, so the tools' widgets are watched for the
// mouse instead and the tip is shown and hidden by the tooltip's timer.
#include "Lib/ToolTip.h"

#include "Lib/QtValues.h"
#include "core/text/CodePage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

class QtToolTipTimer : public ToolTipTimer
{
public:
    QtToolTipTimer()
    {
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            auto fire = std::move(_fire);
            _fire = nullptr;
            if (fire)
                fire();
        });
    }
    void Start(int milliseconds, std::function<void()> fire) override
    {
        _fire = std::move(fire);
        _timer.start(milliseconds);
    }
    void Stop() override
    {
        _timer.stop();
        _fire = nullptr;
    }

private:
    QTimer _timer;
    std::function<void()> _fire;
};

class QtToolTipTimers : public ToolTipTimers
{
public:
    std::unique_ptr<ToolTipTimer> Make() override { return std::make_unique<QtToolTipTimer>(); }
};

ToolTipTimers* g_timers = nullptr;

} // namespace

ToolTipTimers& TheToolTipTimers()
{
    static QtToolTipTimers qtTimers;
    return g_timers ? *g_timers : qtTimers;
}

void SetToolTipTimers(ToolTipTimers* timers) { g_timers = timers; }

// Watches the tools' widgets: a rest on a tool starts the initial wait, the
// tip then shows for the display time; leaving the tool or pressing a
// button ends both. A tip that timed out shows again only after the mouse
// left its tool.
class ToolTipFilter : public QObject
{
public:
    explicit ToolTipFilter(const ovToolTip* tip) : _tip(tip), _timer(TheToolTipTimers().Make()) {}
    ~ToolTipFilter() override { End(); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        switch (e->type())
        {
        case QEvent::ToolTip: return true;   // the watched widgets' tips keep our own times
        case QEvent::MouseMove:
        {
            auto* m = static_cast<QMouseEvent*>(e);
            if (w && m->buttons() == Qt::NoButton)
                Hover(w, m->position().toPoint(), m->globalPosition().toPoint());
            return false;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::WindowDeactivate: End(); return false;
        default: return false;
        }
    }

    std::string Shown() const { return _shown; }

private:
    void Hover(QWidget* w, QPoint at, QPoint global)
    {
        if (!_tip->IsActive())
        {
            End();
            return;
        }
        const std::string text = _tip->TextAt(HandleOf(w), at.x(), at.y());
        if (w == _widget && text == _pending)
            return;   // still on the same tool: the wait or the tip goes on
        End();
        if (text.empty())
            return;
        _pending = text;
        _widget = w;
        _timer->Start(_tip->InitialDelay(), [this, global] { Show(global); });
    }
    void Show(QPoint global)
    {
        if (!_widget)
            return;
        _shown = _pending;
        QToolTip::showText(global, ToQ(_shown), _widget, QRect(), _tip->DisplayTime());
        _timer->Start(_tip->DisplayTime(), [this] { Hide(); });
    }
    void Hide()
    {
        if (!_shown.empty())
            QToolTip::hideText();
        _shown.clear();
    }
    void End()
    {
        _timer->Stop();
        Hide();
        _pending.clear();
        _widget = nullptr;
    }

    const ovToolTip* _tip;
    std::unique_ptr<ToolTipTimer> _timer;
    QPointer<QWidget> _widget;
    std::string _pending;
    std::string _shown;
};

ovToolTip::ovToolTip() = default;
ovToolTip::~ovToolTip() = default;

bool ovToolTip::Create(void*, HWND parent, bool)
{
    _h = parent;
    return IsWindow(parent);
}

bool ovToolTip::Watch(HWND window)
{
    QWidget* w = WidgetOf(window);
    if (!w)
        return false;
    if (!_filter)
        _filter = std::make_unique<ToolTipFilter>(this);
    w->removeEventFilter(_filter.get());
    w->installEventFilter(_filter.get());
    w->setMouseTracking(true);
    return true;
}

bool ovToolTip::AddTool(HWND window, const std::string& text)
{
    if (!Watch(window))
        return false;
    _tools.push_back(Tool{window, GetClientRect(window), true, text, 0});
    return true;
}

bool ovToolTip::AddToolRect(HWND window, const RECT& rect, const std::string& text, int id)
{
    if (!Watch(window))
        return false;
    _tools.push_back(Tool{window, rect, false, text, id});
    return true;
}

void ovToolTip::Activate(bool on)
{
    _active = on;
    if (on)
    {
        _initialDelay = kInitialDelay;
        _displayTime = kDisplayTime;
    }
}

std::string ovToolTip::TextAt(HWND window, int x, int y) const
{
    for (const Tool& t : _tools)
        if (t.window == window && (t.whole || (x >= t.rect.left && x < t.rect.right && y >= t.rect.top && y < t.rect.bottom)))
            return t.text;
    return {};
}

std::string ovToolTip::ShownText() const { return _filter ? _filter->Shown() : std::string(); }
