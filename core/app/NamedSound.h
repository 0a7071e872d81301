// NamedSound.h: short sounds named by a file of the program's system folder
// ("Beep", "BeepPure", "st-thud", "Blip.wav", ...).
//
// A name is looked up once per run: the system folder's file of that name
// with the extension "wav" (added, or put in place of the name's own). A
// missing file is remembered and the name stays silent for the whole run.
// The sound is played by the installed player; the default player plays the
// WAV file through the sound card (platform/SoundPlayer.h) on its own thread,
// and where there is no sound device it plays nothing and says so once in
// the dated log.
#pragma once

#include "platform/ScopedHook.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class PcmDevice;

// Plays the named sound without waiting; false when the name has no file.
bool PlayNamedSound(const char* name);

// The program's system folder (App::Init sets it); setting it forgets the
// names looked up so far.
void SetSoundFolder(const std::filesystem::path& folder);
// The function that plays a sound file; an empty function restores the beep.
void SetSoundPlayer(std::function<void(const std::filesystem::path& file)> player);
// Where the default player's sounds go (for tests); an empty function
// restores the sound card. Setting it ends the default player of the run so far.
void SetSoundDevice(std::function<std::unique_ptr<PcmDevice>()> device);
// Returns when the default player has played every sound asked for (for tests).
void WaitForNamedSounds();
using ScopedSoundFolder = ScopedHook<&SetSoundFolder>;   // tests
using ScopedSoundPlayer = ScopedHook<&SetSoundPlayer>;
using ScopedSoundDevice = ScopedHook<&SetSoundDevice>;

// The file the name stands for in the system folder (no check that it exists).
std::filesystem::path SoundFilePath(const std::string& name);
