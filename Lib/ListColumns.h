// ListColumns.h: list boxes whose items stand in columns side by side.
#pragma once

#include "Lib/WinTypes.h"

// Lays the list's items out in columns side by side, scrolled sideways, each
// `columnWidth` pixels wide or as wide as the widest item; the text after an
// item's tab starts `tabStop` pixels into its column, or past the widest text
// before a tab (0: tabs as the toolkit draws them). Call it after the items
// are in the list and it has its font.
void SetListColumns(HWND list, int columnWidth, int tabStop);
