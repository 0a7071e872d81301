// GuiSession.cpp: creates the QGuiApplication and undoes its change of the
// number format.
#include "platform/gui/GuiSession.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

struct GuiSession::Impl
{
    Impl(int& argc, char** argv) : app(argc, argv) {}
    QGuiApplication app;
};

GuiSession::GuiSession(int& argc, char** argv, bool offscreen)
{
    if (offscreen)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    _impl = std::make_unique<Impl>(argc, argv);
    // Qt adopts the user's locale for the whole process. Numbers in files,
    // settings and Lua must always be written and read with a decimal point,
    // so the numeric category goes back to "C"; texts keep the user's locale.
    std::setlocale(LC_NUMERIC, "C");
}

GuiSession::~GuiSession() = default;
