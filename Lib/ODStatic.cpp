// ODStatic.cpp: the owner-drawn static and its widget.
#include "Lib/ODStatic.h"

#include "Lib/PaintDC.h"
#include "Lib/WinMaker.h"

#include <QFrame>

namespace {

// Paints by asking its parent, which reflects the request to the static's
// controller.
class OwnerDrawnStatic : public QFrame
{
public:
    explicit OwnerDrawnStatic(QWidget* parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const HWND h = HandleOf(this);
        PaintDC dc(this);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(GetWindowLongPtr(h, GWL_ID));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = isEnabled() ? 0u : UINT(ODS_DISABLED);
        item.hwndItem = h;
        item.dc = &dc;
        item.rcItem = RECT{0, 0, width(), height()};
        SendMessage(GetParent(h), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
};

} // namespace

QWidget* MakeOwnerDrawnStatic(QWidget* parent) { return new OwnerDrawnStatic(parent); }

ODStatic::ODStatic(HWND h, int id, std::unique_ptr<WinSubController> controller)
    : ovSimpleControl(h, id), _controller(std::move(controller))
{
    if (_controller)
        Subclass(_controller.get());
}

ODStatic::~ODStatic()
{
    if (_controller)
        Unsubclass();
}
