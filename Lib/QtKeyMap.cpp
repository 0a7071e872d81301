// QtKeyMap.cpp: virtual-key codes from Qt key events.
#include "Lib/QtKeyMap.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// X11 key codes (evdev + 8) of the keys whose symbol depends on the layout.
int VirtualKeyFromX11Code(unsigned code)
{
    switch (code)
    {
    case 10: return '1';
    case 11: return '2';
    case 12: return '3';
    case 13: return '4';
    case 14: return '5';
    case 15: return '6';
    case 16: return '7';
    case 17: return '8';
    case 18: return '9';
    case 19: return '0';
    case 20: return 219;   // ß
    case 21: return 221;   // ´
    case 34: return 186;   // Ü
    case 35: return 187;   // +
    case 47: return 192;   // Ö
    case 48: return 222;   // Ä
    case 49: return 220;   // ^
    case 51: return 191;   // #
    case 59: return 188;   // ,
    case 60: return 190;   // .
    case 61: return 189;   // -
    case 94: return 226;   // <
    default: return 0;
    }
}

}  // namespace

int VirtualKeyFromQtKey(int key, bool keypad)
{
    if (keypad)
    {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 0x60 + (key - Qt::Key_0);
        switch (key)
        {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        case Qt::Key_Enter: return 0x0D;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key)
    {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Help: return 0x2F;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return 0x5B;
    case Qt::Key_Super_R: return 0x5C;
    case Qt::Key_Menu: return 0x5D;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    // symbols, by where they sit on a German keyboard
    case Qt::Key_Udiaeresis: return 186;
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
    case Qt::Key_AsciiTilde: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Semicolon: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Colon: return 190;
    case Qt::Key_NumberSign:
    case Qt::Key_Apostrophe: return 191;
    case Qt::Key_Odiaeresis: return 192;
    case Qt::Key_ssharp:
    case Qt::Key_Question:
    case Qt::Key_Backslash: return 219;
    case Qt::Key_AsciiCircum:
    case Qt::Key_Dead_Circumflex:
    case Qt::Key_degree: return 220;
    case Qt::Key_acute:
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Grave:
    case Qt::Key_QuoteLeft: return 221;
    case Qt::Key_Adiaeresis: return 222;
    case Qt::Key_Less:
    case Qt::Key_Greater:
    case Qt::Key_Bar: return 226;
    // shifted digits of a German keyboard
    case Qt::Key_Exclam: return '1';
    case Qt::Key_QuoteDbl: return '2';
    case Qt::Key_section: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_Ampersand: return '6';
    case Qt::Key_Slash: return '7';
    case Qt::Key_ParenLeft: return '8';
    case Qt::Key_ParenRight: return '9';
    case Qt::Key_Equal: return '0';
    default: return 0;
    }
}

int VirtualKeyOf(const QKeyEvent& e)
{
    bool keypad = (e.modifiers() & Qt::KeypadModifier) != 0;
    int key = e.key();
    bool letterOrControl = (key >= Qt::Key_A && key <= Qt::Key_Z) || key >= Qt::Key_Escape || keypad;
    if (!letterOrControl && e.nativeScanCode() != 0 &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        if (int vk = VirtualKeyFromX11Code(e.nativeScanCode()))
            return vk;
    }
    return VirtualKeyFromQtKey(key, keypad);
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
