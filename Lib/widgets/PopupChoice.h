// PopupChoice.h: a popup menu under a control, for dialogs that do not see
// the toolkit.
#pragma once

#include "Lib/WinTypes.h"

class PopupMenuBuilder;

// Shows the menu at the control's lower-left corner; the number of the chosen
// item (counted from 1), 0 when the menu was closed without a choice.
int ShowPopupMenuBelow(HWND control, const PopupMenuBuilder& builder);
