// MusicFontRegistry.h: font files registered for this process under the face
// names that documents ask for.
//
// Documents and settings name the music faces "Tavrin" and "TavrinA"; both
// are served by the music font file bravura.otf. The file is added to Qt's
// font database for this process, and each face name becomes a substitute
// for the file's family, so QFont("Tavrin") draws with it. Needs a
// QGuiApplication.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The faces RegisterMusicFonts provides and the file it takes them from.
inline constexpr char kMusicFontFile[] = "bravura.otf";
std::vector<std::string> MusicFontFaces();  // "Tavrin", "TavrinA"

// Registers the font file (once, however many faces use it) and makes `face`
// resolve to its family. False with the reason in `error`.
bool RegisterFontFileAs(const std::filesystem::path& fontFile, const std::string& face,
                        std::string* error = nullptr);

// The family of a font file, which is registered first when it is not yet
// (once per application object, whoever asks); "" with the reason in `error`.
std::string RegisteredFontFamily(const std::filesystem::path& fontFile, std::string* error = nullptr);

// Registers bravura.otf from `fontFolder` under both music faces.
bool RegisterMusicFonts(const std::filesystem::path& fontFolder, std::string* error = nullptr);

// Whether `face` currently resolves to the font this process registered for it.
bool IsRegisteredFace(const std::string& face);

// Drops the face's substitution; the file is removed from the font database
// when no registered face uses it any more.
void UnregisterFace(const std::string& face);
// Unregisters every face and file registered here.
void RemoveRegisteredFonts();

// Runs `registration`, which registers fonts through the functions here, on a
// thread of its own while the calling thread goes on; every function here
// (but FillFontDatabaseAhead and AwaitFontDatabaseFill), and the making of a
// Qt font from a font description, waits for it to end first, the
// registration's own calls excepted. For a run that looks up no font in Qt
// meanwhile by other ways: Qt's font substitutions, which a registration
// changes, are read by every font lookup without a lock. Without a thread to
// be had, the registration runs in the calling thread before this returns.
void RegisterFontsAhead(std::function<void()> registration);
// Waits for a registration begun by RegisterFontsAhead; at once when none runs
// or when called by the registration itself.
void AwaitFontRegistration();

// Fills Qt's font database (the system's font list) on a thread of its own
// once the program's fonts are registered; the program's first font waits
// for it there instead of filling the database itself. Qt's font database
// locks itself, so any font used meanwhile is found as ever.
void FillFontDatabaseAhead();
// Waits for a fill begun by FillFontDatabaseAhead; at once when none runs.
void AwaitFontDatabaseFill();
