// QtKeyMap.h: Qt's key events turned into the Windows virtual-key codes that
// the tools, the key dispatcher and the shortcut files speak.
#pragma once

#include <cstdint>

class QKeyEvent;

// The keys that sit in different places on the keyboards we map: the codes of
// the punctuation keys follow the layout the user types on.
enum class KeyLayout : int { German = 0, English = 1 };

// German when the input method's language is German, else English.
KeyLayout CurrentKeyLayout();

// The virtual-key code of a Qt key. The scan code (the X/Wayland keycode,
// evdev + 8; 0 when unknown) decides the punctuation keys by their place;
// without it the Qt key's character does. Keypad keys (keypad flag) give the
// numeric-pad codes. 0 for a key without a code.
int VirtualKeyFromQt(int qtKey, bool keypad, uint32_t nativeScanCode, KeyLayout layout);
int VirtualKeyFromEvent(const QKeyEvent& event, KeyLayout layout);
int VirtualKeyFromEvent(const QKeyEvent& event);

// The Qt key of a virtual-key code (for synthetic events and the reverse
// direction of the table); keypad tells whether the key lies on the number
// pad. Qt::Key_unknown (0x01ffffff) when there is none.
int QtKeyFromVirtualKey(int virtualKey, bool* keypad, KeyLayout layout);
