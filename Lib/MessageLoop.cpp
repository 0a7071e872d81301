// MessageLoop.cpp: the loops and the keeping of handlers' exceptions.
#include "Lib/MessageLoop.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

#include <stdexcept>
#include <vector>

namespace {

std::exception_ptr g_pending;
// How to end each running loop, innermost last.
std::vector<std::function<void()>>& Loops()
{
    static std::vector<std::function<void()>> loops;
    return loops;
}
int g_waitCursors = 0;

void EndEveryLoop()
{
    auto loops = Loops();   // a quit may pop while we walk
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        (*it)();
}

class LoopEntry
{
public:
    explicit LoopEntry(std::function<void()> quit) { Loops().push_back(std::move(quit)); }
    ~LoopEntry() { Loops().pop_back(); }
};

}  // namespace

bool CallGuarded(const std::function<void()>& fn)
{
    try
    {
        fn();
        return true;
    }
    catch (...)
    {
        if (!g_pending)
            g_pending = std::current_exception();
        EndEveryLoop();
        return false;
    }
}

std::exception_ptr TakePendingException()
{
    std::exception_ptr e = g_pending;
    g_pending = nullptr;
    return e;
}

void RethrowPendingException()
{
    if (std::exception_ptr e = TakePendingException())
        std::rethrow_exception(e);
}

int LoopDepth() { return static_cast<int>(Loops().size()); }

int MessageLoop::Pump()
{
    if (!QApplication::instance())
        throw kLoopError;
    RethrowPendingException();
    int code = 0;
    {
        LoopEntry entry([] { QCoreApplication::exit(-1); });
        code = QApplication::exec();
    }
    RethrowPendingException();
    return code;
}

NestedLoopScope::NestedLoopScope(std::function<void()> quit)
{
    Loops().push_back(std::move(quit));
}

NestedLoopScope::~NestedLoopScope() noexcept(false)
{
    Loops().pop_back();
    if (std::uncaught_exceptions() == 0)
        RethrowPendingException();
}

struct NestedLoop::Impl
{
    QEventLoop loop;
    bool running = false;
};

NestedLoop::NestedLoop() : _impl(new Impl) {}
NestedLoop::~NestedLoop() { delete _impl; }

int NestedLoop::Exec()
{
    RethrowPendingException();
    int code = 0;
    {
        _impl->running = true;
        LoopEntry entry([this] { _impl->loop.exit(-1); });
        code = _impl->loop.exec();
        _impl->running = false;
    }
    RethrowPendingException();
    return code;
}

void NestedLoop::Quit(int code) { _impl->loop.exit(code); }

bool NestedLoop::IsRunning() const { return _impl->running; }

WaitCursor::WaitCursor()
{
    if (!QGuiApplication::instance())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++g_waitCursors;
}

void RefreshCursor()
{
    while (g_waitCursors > 0)
    {
        QGuiApplication::restoreOverrideCursor();
        --g_waitCursors;
    }
}

void ProcessPendingMessages()
{
    QApplication::processEvents();
}
