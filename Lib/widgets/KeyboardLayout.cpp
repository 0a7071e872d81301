// KeyboardLayout.cpp: the keyboard rows of the three layouts.
#include "Lib/widgets/KeyboardLayout.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"

namespace {

const std::string kRows[9] = {
    "QWERTZUIOP", "ASDFGHJKL\xD6", "YXCVBNM,.",
    "QWERTYUIOP", "ASDFGHJKL ",    "ZXCVBNM,.",
    "AZERTYUIOP", "QSDFGHJKLM",    "WXCVBN,;.",
};

char UpperKey(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 'a' + 'A');
    if (u == 0xF6)   // ö
        return static_cast<char>(0xD6);
    return c;
}

} // namespace

const std::string& KeyboardLayout::Row(int layout, int row)
{
    return kRows[layout * 3 + row];
}

int KeyboardLayout::GetCurrentLayout() const
{
    const int setting = AppSettings::_keyboardLayout;
    if (setting >= kQwertz && setting <= kAzerty)
        return setting;
    return GetLanguage() == kGerman ? kQwertz : kQwerty;
}

char KeyboardLayout::GetKeyAt(int row, int position) const
{
    if (row < 0 || row > 2 || position < 0)
        return 0;
    const std::string& text = Row(GetCurrentLayout(), row);
    return static_cast<size_t>(position) < text.size() ? text[static_cast<size_t>(position)] : 0;
}

bool KeyboardLayout::FindKey(char c, int* row, int* position) const
{
    const char wanted = UpperKey(c);
    for (int r = 0; r < 3; ++r) {
        const size_t at = Row(GetCurrentLayout(), r).find(wanted);
        if (at != std::string::npos) {
            *row = r;
            *position = static_cast<int>(at);
            return true;
        }
    }
    return false;
}

const KeyboardLayout& TheKeyboardLayout()
{
    static const KeyboardLayout layout;
    return layout;
}
