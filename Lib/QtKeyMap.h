// QtKeyMap.h: the virtual-key code of a Qt key event. The program's keys,
// tools and shortcut files use virtual-key codes with the punctuation keys of
// a German keyboard (186 Ü, 187 +, 188 ",", 189 -, 190 ".", 191 #, 192 Ö,
// 219 ß, 220 ^, 221 ´, 222 Ä, 226 <), so punctuation is read by position
// where the platform gives the key's position, and by symbol otherwise.
#pragma once

class QKeyEvent;

// 0 when the key has no virtual-key code.
int VirtualKeyOf(const QKeyEvent& e);
// From a Qt key and its modifiers alone (keypad keys with the keypad flag).
int VirtualKeyFromQtKey(int qtKey, bool keypad);
// The hardware scan code of a virtual key, for the key-data bits.
int ScanCodeOfVirtualKey(int vkey);
