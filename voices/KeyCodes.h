// KeyCodes.h: the key codes that objects of the score answer in OnKey.
//
// They are the Windows virtual-key numbers (letters and digits are their
// upper-case ASCII codes); the window library maps its own keys onto them.
#pragma once

inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkOem5 = 220;   // "\" on US keyboards, "^" on German ones
