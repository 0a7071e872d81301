// ShortcutFile.h: the shortcut files "shortcuts.dat" and "myshortcuts.dat"
// read into a key dispatcher, and the built-in bindings.
#pragma once

#include <string>

class KeyDispatcher;

// Reads one shortcut file into the dispatcher: sections ":NONE", ":SELECTION",
// ":BLOCK", ":PLAY", ":VERSION", ":END"; binding lines "key -> command" (or
// the key and the command separated by a blank); "%" comments. A file that
// cannot be opened shows a message and reads nothing. With `crossOver`, F11
// is bound as F10. Returns the number of bindings made.
int LoadShortcutFile(KeyDispatcher& dispatcher, const std::string& path, bool crossOver = false);

// Clears the dispatcher, reads the system file (when it exists), then the
// user's file (when it exists), and installs the built-in bindings when both
// gave nothing. Empty paths are skipped.
void ReloadShortcuts(KeyDispatcher& dispatcher, const std::string& systemPath,
                     const std::string& userPath, bool crossOver = false);

// ReloadShortcuts with "shortcuts.dat" of the program's configuration folder
// and "myshortcuts.dat" of the user's folder (copied there first when the user
// has none). The compatibility layer never runs under Linux.
void ReloadProgramShortcuts(KeyDispatcher& dispatcher);

// The 96 built-in bindings in their fixed order.
void DefineDefaultShortcuts(KeyDispatcher& dispatcher);
