#include "Lib/widgets/PopupChoice.h"

#include "Lib/WinHelpers.h"
#include "Lib/widgets/ovMenu.h"

#include <QWidget>

int ShowPopupMenuBelow(HWND control, const PopupMenuBuilder& builder)
{
    QWidget* widget = WidgetOf(control);
    ovMenu menu(nullptr, nullptr);
    menu.SetFromText(builder.Text());
    return ShowPopupMenuAt(menu, widget, 0, widget ? widget->height() : 0, 0);
}
