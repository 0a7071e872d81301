// KeyboardLayout.h: the letter rows of the computer keyboard that the
// note-entry tools map keys to positions with: QWERTZ, QWERTY and AZERTY.
#pragma once

#include <string>

class KeyboardLayout
{
public:
    enum Layout : int { kAutomatic = -1, kQwertz = 0, kQwerty = 1, kAzerty = 2 };

    // The setting "keyboardLayout": automatic (-1) takes QWERTZ with German as
    // the language, else QWERTY; a value outside 0 to 2 counts as automatic.
    int GetCurrentLayout() const;
    // The character at a place of the current layout; 0 outside the rows.
    char GetKeyAt(int row, int position) const;
    // The first row (top to bottom) of the current layout holding the
    // character, and its place in the row. The comparison is case-blind for
    // the letters.
    bool FindKey(char c, int* row, int* position) const;
    // The rows (Windows-1252), three per layout.
    static const std::string& Row(int layout, int row);
};

// The program's instance.
const KeyboardLayout& TheKeyboardLayout();
