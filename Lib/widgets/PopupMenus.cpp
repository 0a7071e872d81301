// PopupMenus.cpp: the handle-based popup menu over the Qt one.
#include "Lib/widgets/PopupMenus.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/ovMenu.h"

int ShowPopupMenu(HWND window, const PopupMenuBuilder& builder, int flags)
{
    return ShowPopupMenu(WidgetOf(window), builder, flags);
}
