// Folders.h: where the program and the user's files live (XDG folders).
#pragma once

#include <filesystem>

namespace Folders {

std::filesystem::path ProgramFile();    // the running executable
std::filesystem::path ProgramFolder();  // the folder holding it
std::filesystem::path Home();
std::filesystem::path Config();         // $XDG_CONFIG_HOME/tavrin (~/.config/tavrin)
std::filesystem::path State();          // $XDG_STATE_HOME/tavrin (~/.local/state/tavrin)
std::filesystem::path Documents();      // XDG documents folder (or ~/Documents) + "/Tavrin"
std::filesystem::path Runtime();        // $XDG_RUNTIME_DIR/tavrin, else a private folder in /tmp
std::filesystem::path Temp();           // $TMPDIR or /tmp

// Creates the folder and its parents; false when that fails.
bool Ensure(const std::filesystem::path& folder);

} // namespace Folders
