// NamedSound.h: short sounds named by a file of the program's system folder
// ("Beep", "BeepPure", "st-thud", "Blip.wav", ...).
//
// A name is looked up once per run: the system folder's file of that name
// with the extension "wav" (added, or put in place of the name's own). A
// missing file is remembered and the name stays silent for the whole run.
// The sound is played by the installed player; the default player sounds the
// UI services' beep, which the headless services leave silent.
#pragma once

#include "platform/ScopedHook.h"

#include <filesystem>
#include <functional>
#include <string>

// Plays the named sound without waiting; false when the name has no file.
bool PlayNamedSound(const char* name);

// The program's system folder (App::Init sets it); setting it forgets the
// names looked up so far.
void SetSoundFolder(const std::filesystem::path& folder);
// The function that plays a sound file; an empty function restores the beep.
void SetSoundPlayer(std::function<void(const std::filesystem::path& file)> player);
using ScopedSoundFolder = ScopedHook<&SetSoundFolder>;   // tests
using ScopedSoundPlayer = ScopedHook<&SetSoundPlayer>;

// The file the name stands for in the system folder (no check that it exists).
std::filesystem::path SoundFilePath(const std::string& name);
