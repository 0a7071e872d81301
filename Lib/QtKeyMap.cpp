// QtKeyMap.cpp: the table from Qt keys and scan codes to virtual-key codes.
#include "Lib/QtKeyMap.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLocale>

namespace {

struct Fixed
{
    int qtKey;
    int vk;
};

// Keys whose code does not depend on the layout.
const Fixed kFixed[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
    {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
    {Qt::Key_Print, 44}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_Help, 47},
    {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145}, {Qt::Key_Clear, 12},
    {Qt::Key_AltGr, 18}, {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92},
};

// The punctuation keys by their place (evdev code) on each layout.
struct Place
{
    uint32_t evdev;
    int german;
    int english;
};
const Place kPlaces[] = {
    {12, 219, 189},   // ß ? | - _
    {13, 221, 187},   // ´ ` | = +
    {26, 186, 219},   // Ü   | [ {
    {27, 187, 221},   // + * | ] }
    {39, 192, 186},   // Ö   | ; :
    {40, 222, 222},   // Ä   | ' "
    {41, 220, 192},   // ^ ° | ` ~
    {43, 191, 220},   // # ' | \ |
    {51, 188, 188},   // , ; | , <
    {52, 190, 190},   // . : | . >
    {53, 189, 191},   // - _ | / ?
    {86, 226, 226},   // < > | the extra key left of Z
};

// The punctuation keys by the character Qt reports, when no scan code is known.
struct ByChar
{
    int qtKey;
    int german;
    int english;
};
const ByChar kByChar[] = {
    {Qt::Key_ssharp, 219, 219},       {Qt::Key_Apostrophe, 191, 222},
    {Qt::Key_Udiaeresis, 186, 186},   {Qt::Key_Plus, 187, 187},
    {Qt::Key_Asterisk, 187, 56},      {Qt::Key_Odiaeresis, 192, 192},
    {Qt::Key_Adiaeresis, 222, 222},   {Qt::Key_AsciiCircum, 220, 54},
    {Qt::Key_Dead_Circumflex, 220, 220}, {Qt::Key_NumberSign, 191, 51},
    {Qt::Key_Comma, 188, 188},        {Qt::Key_Period, 190, 190},
    {Qt::Key_Minus, 189, 189},        {Qt::Key_Underscore, 189, 189},
    {Qt::Key_Less, 226, 188},         {Qt::Key_Greater, 226, 190},
    {Qt::Key_Semicolon, 188, 186},    {Qt::Key_Colon, 190, 186},
    {Qt::Key_Equal, 48, 187},         {Qt::Key_Slash, 55, 191},
    {Qt::Key_Question, 219, 191},     {Qt::Key_BracketLeft, 56, 219},
    {Qt::Key_BracketRight, 57, 221},  {Qt::Key_Backslash, 219, 220},
    {Qt::Key_QuoteLeft, 221, 192},    {Qt::Key_AsciiTilde, 187, 192},
    {Qt::Key_Dead_Acute, 221, 221},   {Qt::Key_Dead_Grave, 221, 192},
    {Qt::Key_Bar, 226, 220},          {Qt::Key_QuoteDbl, 50, 222},
    {Qt::Key_acute, 221, 221},        {Qt::Key_degree, 220, 220},
    // shifted digits
    {Qt::Key_Exclam, '1', '1'},       {Qt::Key_At, 81, '2'},
    {Qt::Key_section, '3', '3'},      {Qt::Key_Dollar, '4', '4'},
    {Qt::Key_Percent, '5', '5'},      {Qt::Key_Ampersand, '6', '7'},
    {Qt::Key_ParenLeft, '8', '9'},    {Qt::Key_ParenRight, '9', '0'},
};

int Pick(KeyLayout layout, int german, int english)
{
    return layout == KeyLayout::German ? german : english;
}

} // namespace

KeyLayout CurrentKeyLayout()
{
    if (QGuiApplication::instance()) {
        if (QInputMethod* im = QGuiApplication::inputMethod())
            if (im->locale().language() == QLocale::German)
                return KeyLayout::German;
    }
    return KeyLayout::English;
}

int VirtualKeyFromQt(int qtKey, bool keypad, uint32_t nativeScanCode, KeyLayout layout)
{
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;   // the keypad's arrows, Home, Enter ... as the main keys
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    for (const Fixed& f : kFixed)
        if (f.qtKey == qtKey)
            return f.vk;
    // Punctuation and digits by place when the place is known: Shift+7 on a
    // German keyboard reports "/" but is the key of "7".
    if (nativeScanCode > 8) {
        const uint32_t evdev = nativeScanCode - 8;
        if (evdev >= 2 && evdev <= 11)   // the digit row 1..9, 0
            return evdev == 11 ? '0' : static_cast<int>('1' + (evdev - 2));
        for (const Place& p : kPlaces)
            if (p.evdev == evdev)
                return Pick(layout, p.german, p.english);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    for (const ByChar& c : kByChar)
        if (c.qtKey == qtKey)
            return Pick(layout, c.german, c.english);
    return 0;
}

int VirtualKeyFromEvent(const QKeyEvent& event, KeyLayout layout)
{
    // Other platforms number their scan codes otherwise; their keys go by symbol.
    // The offscreen platform has no keyboard of its own: a scan code in one of
    // its events was given by whoever made the event, numbered as on X.
    const QString platform = QGuiApplication::platformName();
    const bool placeKnown = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
                            platform == QLatin1String("offscreen");
    return VirtualKeyFromQt(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                            placeKnown ? event.nativeScanCode() : 0, layout);
}

int VirtualKeyOf(const QKeyEvent& e)
{
    return VirtualKeyFromEvent(e, CurrentKeyLayout());
}

int VirtualKeyFromQtKey(int qtKey, bool keypad)
{
    return VirtualKeyFromQt(qtKey, keypad, 0, KeyLayout::German);
}

int QtKeyFromVirtualKey(int vk, bool* keypad, KeyLayout layout)
{
    if (keypad)
        *keypad = false;
    if (vk >= 96 && vk <= 111 && vk != 108) {
        if (keypad)
            *keypad = true;
        if (vk <= 105)
            return Qt::Key_0 + (vk - 96);
        switch (vk) {
        case 106: return Qt::Key_Asterisk;
        case 107: return Qt::Key_Plus;
        case 109: return Qt::Key_Minus;
        case 110: return layout == KeyLayout::German ? Qt::Key_Comma : Qt::Key_Period;
        default: return Qt::Key_Slash;
        }
    }
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    for (const Fixed& f : kFixed)
        if (f.vk == vk)
            return f.qtKey;
    // The character the key gives without Shift on that layout.
    static const ByChar kUnshifted[] = {
        {Qt::Key_Udiaeresis, 186, -1},    {Qt::Key_Plus, 187, -1},    {Qt::Key_Comma, 188, 188},
        {Qt::Key_Minus, 189, 189},        {Qt::Key_Period, 190, 190}, {Qt::Key_NumberSign, 191, -1},
        {Qt::Key_Odiaeresis, 192, -1},    {Qt::Key_ssharp, 219, -1},  {Qt::Key_Dead_Circumflex, 220, -1},
        {Qt::Key_Dead_Acute, 221, -1},    {Qt::Key_Adiaeresis, 222, -1}, {Qt::Key_Less, 226, -1},
        {Qt::Key_Semicolon, -1, 186},     {Qt::Key_Equal, -1, 187},   {Qt::Key_Slash, -1, 191},
        {Qt::Key_QuoteLeft, -1, 192},     {Qt::Key_BracketLeft, -1, 219}, {Qt::Key_Backslash, -1, 220},
        {Qt::Key_BracketRight, -1, 221},  {Qt::Key_Apostrophe, -1, 222},
    };
    for (const ByChar& c : kUnshifted)
        if (Pick(layout, c.german, c.english) == vk)
            return c.qtKey;
    return Qt::Key_unknown;
}

int ScanCodeOfVirtualKey(int vkey)
{
    // The set-1 scan codes of the common keys; others give 0.
    static const struct { int vk; int scan; } kTable[] = {
        {0x1B, 0x01}, {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x11, 0x1D}, {0x10, 0x2A},
        {0x12, 0x38}, {0x20, 0x39}, {0x14, 0x3A}, {0x24, 0x47}, {0x26, 0x48}, {0x21, 0x49},
        {0x25, 0x4B}, {0x27, 0x4D}, {0x23, 0x4F}, {0x28, 0x50}, {0x22, 0x51}, {0x2D, 0x52},
        {0x2E, 0x53},
    };
    for (auto& entry : kTable)
        if (entry.vk == vkey)
            return entry.scan;
    if (vkey >= 0x70 && vkey <= 0x79)
        return 0x3B + (vkey - 0x70);
    static const char kRows[] = "1234567890\0\0\0\0QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    for (int i = 0; i < static_cast<int>(sizeof kRows); ++i)
        if (kRows[i] != 0 && kRows[i] == vkey)
            return 0x02 + i;
    return 0;
}
