// MusicFontInstall.h: making the program's music faces available for the run.
//
// Documents and the [MusicFont] setting name the faces "Tavrin" and
// "TavrinA". Here both are served by one music font file, registered for
// this process at every start under both names; the window library does the
// registering (FontRegistrar), this file decides which faces, from which
// file, and what a failure says.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FontInstallRecord
{
    const char* face = "";      // the typeface name documents ask for
    const char* fileName = "";  // the font file in the fonts folder
    int charSet = 2;            // the symbol character set
    std::string resourcePath;   // what the registration made (for its removal)
    std::string fontPath;       // fonts folder + fileName
};

// The music font file that provides both faces.
inline constexpr char kMusicFontFileName[] = "bravura.otf";

// The program's two records, "Tavrin" then "TavrinA", strings empty.
std::vector<FontInstallRecord> MusicFontRecords();

// The folders searched for the music font file, in order: the environment
// variable TAVRIN_FONT_DIR, `programFontsFolder` (the data folder's "Fonts/",
// when given), then beside the program file: "fonts" in its own folder, the
// build tree's "../fonts" and the installed data folder
// "../share/tavrin/fonts". `executableFolder` is the program's folder (empty:
// the running program's). Every place is found from the program file, never
// from the current folder, so the program finds its font wherever it is
// started from.
std::vector<std::filesystem::path> MusicFontFolders(
    const std::filesystem::path& programFontsFolder,
    const std::filesystem::path& executableFolder = {});
// The first of them that holds the file.
std::optional<std::filesystem::path> FindMusicFontFolder(
    const std::filesystem::path& programFontsFolder,
    const std::filesystem::path& executableFolder = {});

// The registration service of the window library.
struct FontRegistrar
{
    // Whether the face is already served as it should be.
    std::function<bool(const FontInstallRecord& record, int tries, int charSet)> isFontAvailable;
    // Registers record.fontPath under record.face for this process; may set
    // record.resourcePath. True on success.
    std::function<bool(FontInstallRecord& record)> install;
    std::function<void(const FontInstallRecord& record)> remove;
};

// Sets the record's fontPath to the folder + file name; false when that file
// does not exist, else the registrar's answer.
bool InstallFontRecord(const FontRegistrar& registrar, const std::filesystem::path& fontFolder,
                       FontInstallRecord& record);

// For "Tavrin", then "TavrinA": when the face is not available, registers it
// and appends the record to `installed` whatever the result. Throws
// std::runtime_error with MusicFontFailureText() when a registration failed
// (after both were tried).
void InstallMusicFonts(const FontRegistrar& registrar, const std::filesystem::path& fontFolder,
                       std::vector<FontInstallRecord>& installed);

// At every start: finds the font folder (FindMusicFontFolder) and installs.
// Throws as InstallMusicFonts does, also when no folder holds the font file.
void InstallMusicFontOnStart(const FontRegistrar& registrar,
                             const std::filesystem::path& programFontsFolder,
                             std::vector<FontInstallRecord>& installed,
                             const std::filesystem::path& executableFolder = {});

// Unregisters every record of `installed` in order and empties the list.
void RemoveInstalledFonts(const FontRegistrar& registrar,
                          std::vector<FontInstallRecord>& installed);

// "Tavrin Font Installation failed!" in the current language.
const char* MusicFontFailureText();
