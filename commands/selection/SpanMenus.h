// SpanMenus.h: the context menus of wedges and slurs, as items and as the changes
// a chosen item makes. Showing the menu belongs to the window library.
#pragma once

#include <vector>

class Crescendo;
class Slur;

// One menu line: `id` is the result the menu gives for it (0 for a separator or a
// submenu's title); `submenu` 0 is the main menu, other numbers group the items
// under the title with the same number; `checked` marks the current choice.
struct MenuItemEntry
{
    int id = 0;
    int submenu = 0;
    const char* text = nullptr;
    bool checked = false;
};

enum class MenuChoiceResult { kNothing, kChanged, kDeleted, kNeedsDialog };

// "Delete", "Flip", a separator and "Properties...".
std::vector<MenuItemEntry> WedgeMenuEntries();
// 1 deletes the wedge with all its parts ("Delete wedge"), 2 flips it ("Change
// wedge"), 3 asks for its dialog, -1 writes its dump. After kDeleted the wedge is gone.
MenuChoiceResult RunWedgeMenuChoice(Crescendo& wedge, int item);

// "Delete slur", the line styles (2 to 4) and the positions (5 to 7).
std::vector<MenuItemEntry> SlurMenuEntries(const Slur& slur);
// 1 deletes the slur ("Delete slur"); 2 to 4 set its line style, 5 to 7 (one
// segment only) its direction, each in a step "Change slur".
MenuChoiceResult RunSlurMenuChoice(Slur& slur, int item);
