// QtTestApp.h: the Qt application object the device tests need, made once
// per test program (widgets need a QApplication).
#pragma once

#include <QApplication>

#include <clocale>

inline void EnsureQtApp()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "lib_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    std::setlocale(LC_NUMERIC, "C");
}
