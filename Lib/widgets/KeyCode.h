// KeyCode.h: a key with its modifiers as the shortcuts name it: a Windows
// virtual-key code (the codes the tools and the shortcut files speak) and the
// Ctrl, Shift and Alt states; its names in the shortcut files and its texts in
// menus and traces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct KeyCode
{
    static constexpr uint16_t kCtrl = 1;
    static constexpr uint16_t kShift = 2;
    static constexpr uint16_t kAlt = 4;

    int16_t code = -1;        // -1: no key
    uint16_t modifiers = 0;

    KeyCode() = default;
    KeyCode(int keyCode, bool ctrl, bool shift, bool alt);

    bool IsCtrl() const { return (modifiers & kCtrl) != 0; }
    bool IsShift() const { return (modifiers & kShift) != 0; }
    bool IsAlt() const { return (modifiers & kAlt) != 0; }

    // The order of the binding maps: key code, then the modifiers.
    int32_t Order() const { return code + static_cast<int32_t>(modifiers) * 65536; }
    friend bool operator<(const KeyCode& a, const KeyCode& b) { return a.Order() < b.Order(); }
    friend bool operator==(const KeyCode& a, const KeyCode& b)
    {
        return a.code == b.code && a.modifiers == b.modifiers;
    }

    // A key text of a shortcut file: modifier letters (C, S, A in any order and
    // case), a hyphen and a key name ("CS-F5"), or a key name alone ("Num5").
    // False, and the key left without code, when the name is not in the table.
    bool Parse(std::string_view text);

    // "CSA-" letters and the display name: the traces' form.
    std::string GetShortText() const;
    // "Ctrl+Shift+Alt+" (German "Strg+Umsch+Alt+") and the display name in
    // the program language: the text a menu shows beside a command.
    std::string GetMenuText() const;
};

// One row of the key-name table: the name in shortcut files, the code, and
// the display names (English, German, Dutch, Danish; empty: the English one).
struct KeyNameRow
{
    const char* name;
    int code;
    const char* display[4];
};

// The 91 rows in table order, followed by a row with code 0 and a null name.
const KeyNameRow* KeyNameTable();
// The row of a name (compared without regard to case, also for the umlauts),
// or null.
const KeyNameRow* FindKeyName(std::string_view name);
// The display name of a code in the program language; "#" and the code in
// decimal when the table lacks it.
std::string KeyDisplayName(int code);
