// Cursors.cpp: cursor ids mapped to Qt's cursor shapes.
#include "Lib/Cursors.h"

#include "Lib/WinHandles.h"

#include <QCursor>
#include <QWidget>

namespace {

constexpr const char* kCursorProperty = "tavrinCursorId";

Qt::CursorShape ShapeFor(int id)
{
    if (id == 0)
        return Qt::ArrowCursor;
    if (id <= 32000)
        return Qt::CrossCursor;
    switch (id) {
    case kCursorIBeam: return Qt::IBeamCursor;
    case kCursorWait: return Qt::WaitCursor;
    case kCursorCross: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case kCursorSizeAll: return Qt::SizeAllCursor;
    case kCursorNo: return Qt::ForbiddenCursor;
    case kCursorHand: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

void SetWindowCursor(HWND window, int id)
{
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return;
    widget->setCursor(QCursor(ShapeFor(id)));
    widget->setProperty(kCursorProperty, id);
}

int GetWindowCursorId(HWND window)
{
    QWidget* widget = WidgetOf(window);
    return widget ? widget->property(kCursorProperty).toInt() : 0;
}
