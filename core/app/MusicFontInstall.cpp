// MusicFontInstall.cpp: which music faces to register, from where, and the failure text.
#include "core/app/MusicFontInstall.h"

#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "platform/Environment.h"
#include "platform/Folders.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::vector<FontInstallRecord> MusicFontRecords()
{
    std::vector<FontInstallRecord> records(2);
    records[0].face = "Tavrin";
    records[0].fileName = kMusicFontFileName;
    records[1].face = "TavrinA";
    records[1].fileName = kMusicFontFileName;
    return records;
}

std::vector<fs::path> MusicFontFolders(const fs::path& programFontsFolder,
                                       const fs::path& executableFolder)
{
    std::vector<fs::path> folders;
    if (const auto fromEnvironment = GetEnvironmentValue("TAVRIN_FONT_DIR");
        fromEnvironment && !fromEnvironment->empty())
        folders.push_back(*fromEnvironment);
    if (!programFontsFolder.empty())
        folders.push_back(programFontsFolder);
    // Only an absolute program folder: a relative one would be looked up in
    // the current folder.
    const fs::path programFolder =
        executableFolder.empty() ? Folders::ProgramFolder() : executableFolder;
    if (programFolder.is_absolute()) {
        folders.push_back(programFolder / "fonts");
        // The build folder keeps the font in "fonts" beside "bin".
        folders.push_back((programFolder / ".." / "fonts").lexically_normal());
        // Installed: <prefix>/bin/tavrin with <prefix>/share/tavrin/fonts.
        folders.push_back((programFolder / ".." / "share" / "tavrin" / "fonts").lexically_normal());
    }
    return folders;
}

std::optional<fs::path> FindMusicFontFolder(const fs::path& programFontsFolder,
                                            const fs::path& executableFolder)
{
    for (const fs::path& folder : MusicFontFolders(programFontsFolder, executableFolder)) {
        std::error_code ec;
        if (fs::is_regular_file(folder / kMusicFontFileName, ec))
            return folder;
    }
    return std::nullopt;
}

bool InstallFontRecord(const FontRegistrar& registrar, const fs::path& fontFolder,
                       FontInstallRecord& record)
{
    const fs::path file = fontFolder / record.fileName;
    record.fontPath = file.string();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || !registrar.install)
        return false;
    return registrar.install(record);
}

void InstallMusicFonts(const FontRegistrar& registrar, const fs::path& fontFolder,
                       std::vector<FontInstallRecord>& installed)
{
    int attempts = 0;
    int successes = 0;
    for (const FontInstallRecord& record : MusicFontRecords()) {
        if (registrar.isFontAvailable && registrar.isFontAvailable(record, 1, record.charSet))
            continue;
        FontInstallRecord copy = record;
        ++attempts;
        if (InstallFontRecord(registrar, fontFolder, copy))
            ++successes;
        // Kept also after a failure, so the removal at exit covers what did work.
        installed.push_back(copy);
    }
    if (successes < attempts)
        throw std::runtime_error(MusicFontFailureText());
}

void InstallMusicFontOnStart(const FontRegistrar& registrar, const fs::path& programFontsFolder,
                             std::vector<FontInstallRecord>& installed,
                             const fs::path& executableFolder)
{
    // Without any folder holding the file, the records still get their paths
    // from the first candidate so the failure is reported the same way.
    const auto folder = FindMusicFontFolder(programFontsFolder, executableFolder);
    const auto candidates = MusicFontFolders(programFontsFolder, executableFolder);
    InstallMusicFonts(registrar, folder ? *folder : (candidates.empty() ? fs::path() : candidates[0]),
                      installed);
}

void RemoveInstalledFonts(const FontRegistrar& registrar, std::vector<FontInstallRecord>& installed)
{
    if (registrar.remove)
        for (const FontInstallRecord& record : installed)
            registrar.remove(record);
    installed.clear();
}

const char* MusicFontFailureText()
{
    return _7_("Tavrin Font Installation failed!", "Fehler beim Installieren der Zeichens\xE4tze!",
               "", "", "", "", "");
}
