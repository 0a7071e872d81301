// GuiSession.cpp: creates the QGuiApplication and undoes its change of the
// number format; the font configuration is read meanwhile.
#include "platform/gui/GuiSession.h"

#include "platform/BusyCursor.h"
#include "platform/FontFiles.h"
#include "platform/gui/MusicFontRegistry.h"

#include <QCursor>
#include <QApplication>
#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

namespace {

// The wait cursor over every window of the application; nothing while no GUI
// application exists.
void ShowWaitCursor(bool busy)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

struct GuiSession::Impl
{
    // Windows with widgets need the widget application; drawing alone does not.
    // A process has one application: a run inside a process that made its own
    // (a host of several runs, the tests) uses that one and leaves it alone.
    Impl(int& argc, char** argv, bool widgets)
    {
        if (QCoreApplication::instance())
            return;
        app.reset(widgets ? static_cast<QGuiApplication*>(new QApplication(argc, argv))
                          : new QGuiApplication(argc, argv));
    }
    std::unique_ptr<QGuiApplication> app;
};

GuiSession::GuiSession(int& argc, char** argv, bool offscreen, bool widgets)
{
    if (offscreen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A new application's first font reads the system's font configuration; it
    // is read beside the making of the application and the rest of the start
    // (a tenth of a one-note print's time), once the environment it reads is
    // set. A session inside a process that has its application uses the
    // configuration there is.
    if (!QCoreApplication::instance())
        _fontConfiguration = std::make_unique<FontConfigurationLoad>();
    _impl = std::make_unique<Impl>(argc, argv, widgets);
    // Qt adopts the user's locale for the whole process. Numbers in files,
    // settings and Lua must always be written and read with a decimal point,
    // so the numeric category goes back to "C"; texts keep the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    SetBusyCursorHook(&ShowWaitCursor);
}

GuiSession::~GuiSession()
{
    SetBusyCursorHook(nullptr);
    AwaitFontRegistration();  // both use the application's font database
    AwaitFontDatabaseFill();
    // Qt frees the configuration with the application: the load has ended first.
    _fontConfiguration.reset();
}
