// Clipboard.h: the clipboard as the program uses it: plain text and the two
// own formats of copied music ("TAVRIN_OXEL") and formatted text
// ("TAVRIN_OXELTEXT"), each with a plain-text copy beside it.
//
// Texts are the program's 8-bit texts (Windows-1252). On the desktop
// clipboard the own formats are MIME types "application/x-tavrin-oxel" and
// "application/x-tavrin-oxeltext" holding the bytes as they are; the plain
// copy is text/plain, which other programs read as Unicode.
#pragma once

#include <string>

inline constexpr char kOxelFormat[] = "TAVRIN_OXEL";
inline constexpr char kOxelTextFormat[] = "TAVRIN_OXELTEXT";

// The MIME type of a format name: "text/plain" for "CF_TEXT" (and ""), the
// own MIME type for the two own names, "application/x-tavrin-" + the lower-
// cased name for any other.
std::string ClipboardMimeType(const std::string& formatName);

bool IsClipboardFormatReady(const std::string& formatName);
bool ClearClipboard();
bool CopyTextToClipboard(const char* text);
bool CopyStringToClipboard(const std::string& text);
std::string GetClipboardText();
bool CopyOxelToClipboard(const std::string& oxel);
bool CopyOxelTextToClipboard(const std::string& oxelText, const std::string& plainText);
std::string GetClipboardFormatText(const std::string& formatName);
std::string GetOxelFromClipboard();
std::string GetOxelTextFromClipboard();

// The desktop clipboard as the texts' and music's clipboard (plain text, the
// markup format "TAVRIN_OXELTEXT" and copied music "TAVRIN_OXEL"): installed by the program when its window system
// starts, in place of the in-memory default.
void InstallSystemTextClipboard();
