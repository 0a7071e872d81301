// PopupMenus.h: numbered popup menus for the layers above the window library,
// which know windows only by their handles.
#pragma once

#include "Lib/WinTypes.h"

class PopupMenuBuilder;

// Shows the builder's menu at the mouse cursor over `window` and answers the
// number of the chosen item, or 0 when the menu was dismissed.
int ShowPopupMenu(HWND window, const PopupMenuBuilder& builder, int flags);
