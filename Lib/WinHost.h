// WinHost.h: the Qt side of the window core: the host widget of the program's
// own window classes, and the bridge that turns Qt's events into messages for
// a window's procedure. Included only inside Lib.
#pragma once

#include "Lib/WinTypes.h"

#include <QWidget>

class QEvent;

// The widget of a window of the program's own classes: every event becomes
// the message the controller expects; when the procedure asks for the
// default (DefWindowProc), Qt's own handling runs.
class WinHost : public QWidget
{
public:
    explicit WinHost(QWidget* parent, Qt::WindowFlags flags = {});

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// Turns `e` into messages for the procedure of `widget`'s handle and runs
// them; true when the event was consumed (no procedure asked for the
// default). Exceptions from the procedure are kept (MessageLoop.h).
bool DeliverEvent(QWidget* widget, QEvent* e);

// The property of widgets that turn their own events into messages (hosts
// and dialogs); they get no bridge.
constexpr const char* kSelfDelivering = "tavrinSelfDelivering";

// Installs the bridge on a control whose procedure is not Qt's own any more
// (subclassing); harmless when installed already.
void BridgeControl(QWidget* widget);

// DefWindowProc asks here whether the message is the one a Qt event is being
// delivered as; if so it marks the default wanted and the event goes on to Qt.
bool RequestQtDefault(HWND h, UINT msg);
// Replaces the current event frame (a direct SendMessage runs without one);
// returns the previous one.
void* SwapEventFrame(void* frame);

// Key-data bits of WM_KEYDOWN/WM_CHAR for a key event.
LPARAM KeyDataOf(const class QKeyEvent& e, bool keyUp);
// The client area of a window: the widget less the scroll bars it shows
// (WindowScrollBars.h); the bars are placed again for the widget's size.
QSize ClientAreaSize(const QWidget* w);
void LayOutScrollBars(QWidget* w);

// The area the paint event now running for `widget` asks to be painted, in
// the widget's coordinates; the whole widget outside its paint event.
QRect PaintEventRect(const QWidget* widget);

// Mouse key flags (MK_*) for the current buttons and modifiers.
WPARAM MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
