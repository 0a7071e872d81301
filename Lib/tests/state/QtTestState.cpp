// QtTestState.cpp: the mouse buttons held down by the synthetic events of
// QTest, let go before every test of a program that drives widgets through
// QTest (compiled into those programs by tavrin_add_test; it lives beside the
// window library because only Lib and platform include Qt).
#include "testing/ProgramState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Takes the release that lets the held buttons go, so QTest has nothing to
// warn about.
class ReleaseSink : public QWidget
{
protected:
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// A synthetic double click is a press without its release: both QTest and the
// application then hold the button down until a release comes. A test after
// it would see every mouse move as a drag (QTest delivers it straight to the
// widget with the button down instead of moving the cursor), so no hover,
// enter or tooltip wait would follow. Whatever is held is released.
ProgramStateRestore CaptureHeldMouseButtons()
{
    return [] {
        Qt::MouseButtons held = QTestPrivate::qtestMouseButtons;
        if (QApplication::instance())
            held |= QGuiApplication::mouseButtons();
        if (held == Qt::NoButton)
            return;
        if (QApplication::instance()) {
            ReleaseSink sink;
            for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (held & button) {
                    QTestPrivate::qtestMouseButtons |= button;
                    QTest::mouseRelease(&sink, button);
                }
        }
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
    };
}

[[maybe_unused]] const bool registeredQTestState[] = {
    AddProgramState("held mouse buttons", CaptureHeldMouseButtons),
};

} // namespace
