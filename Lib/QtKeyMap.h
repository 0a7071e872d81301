// QtKeyMap.h: the virtual-key code of a Qt key event. The program's keys,
// tools and shortcut files use virtual-key codes; the punctuation keys carry
// the codes of their place on the keyboard the user types on (a German one:
// 186 Ü, 187 +, 188 ",", 189 -, 190 ".", 191 #, 192 Ö, 219 ß, 220 ^, 221 ´,
// 222 Ä, 226 <; an English one: 186 ;, 187 =, 191 /, 192 `, 219 [, 220 \,
// 221 ], 222 '), so punctuation is read by place where the platform gives the
// key's place, and by symbol otherwise.
#pragma once

#include <cstdint>

class QKeyEvent;

enum class KeyLayout : int { German = 0, English = 1 };

// German when the input method's language is German, else English.
KeyLayout CurrentKeyLayout();

// The code of a Qt key. The scan code (the X/Wayland keycode, evdev + 8; 0
// when unknown) decides the punctuation and digit keys by their place;
// without it the Qt key's symbol does. Keypad keys (keypad flag) give the
// number-pad codes. 0 for a key without a code.
int VirtualKeyFromQt(int qtKey, bool keypad, uint32_t nativeScanCode, KeyLayout layout);
// The event's code; its scan code counts only where the platform gives X or
// Wayland keycodes.
int VirtualKeyFromEvent(const QKeyEvent& event, KeyLayout layout);
int VirtualKeyOf(const QKeyEvent& e);   // in the current layout
// From a Qt key and its keypad flag alone, on a German keyboard.
int VirtualKeyFromQtKey(int qtKey, bool keypad);
// The Qt key of a code (for synthetic events): keypad tells whether the key
// lies on the number pad. Qt::Key_unknown when there is none.
int QtKeyFromVirtualKey(int virtualKey, bool* keypad, KeyLayout layout);
// The hardware scan code of a virtual key, for the key-data bits.
int ScanCodeOfVirtualKey(int vkey);
