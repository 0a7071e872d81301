// ZokImport.cpp: running the ZOK converter with an argument list and a time limit.
#include "files/oxel/ZokImport.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "platform/Process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

std::string PrivateImportFolder()
{
    // Ten instances may import at once: each converts into a folder of its own.
    static const std::string folder = [] {
        std::string pattern = GetTempFolder() + "tavrin-import-XXXXXX";
        const std::string disk = ToDiskPath(pattern).string();
        std::vector<char> buffer(disk.begin(), disk.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data()))
            return GetTempFolder();
        std::string made(buffer.data());
        std::string spelled;
        if (!FromDiskName(made, spelled))
            return GetTempFolder();
        return spelled + "/";
    }();
    return folder;
}

std::vector<std::string> ZokConverterArguments(const std::string& source, const std::string& output,
                                               const ZokImportOptions& options)
{
    std::vector<std::string> args{ToDiskPath(source).string()};
    if (options.split)
        args.push_back("-S");
    args.push_back("-N");
    if (options.separateLyrics)
        args.push_back("-L");
    if (options.append) {
        args.push_back("-P");
        args.push_back("-F");
    }
    args.push_back("-O" + ToDiskPath(output).string());
    return args;
}

bool ImportZokFile(const std::string& source, std::string& tempPath, bool append)
{
    ZokImportOptions options;
    options.split = AppSettings::_zokSplit;
    options.separateLyrics = AppSettings::_zokSeparateLyrics;
    options.append = append;
    return ImportZokFile(source, tempPath, options);
}

bool ImportZokFile(const std::string& source, std::string& tempPath, const ZokImportOptions& options)
{
    tempPath.clear();
    {
        std::ifstream in(ToDiskPath(source), std::ios::binary);
        char head[2] = {0, 0};
        if (!in.read(head, 2)) {
            ShowMessageF("%s %s", _7_("Error while opening file", "", "", "", "", "", ""), source.c_str());
            return false;
        }
        if (static_cast<unsigned char>(head[0]) == 0xF0 && static_cast<unsigned char>(head[1]) == 0xF0) {
            ShowMessage(_7_("Tavrin imports ZOK-files from QMB version 1.0 to 4.0.\nThis file has another, unknown "
                            "format.",
                            "Tavrin importiert ZOK-Dateien aus QMB 1.0 bis 4.0.\nDiese ZOK-Datei besitzt ein "
                            "anderes, nicht unterst\xFCtztes Format.",
                            "", "", "", "", ""));
            return false;
        }
    }
    std::filesystem::path converter = options.converter;
    if (converter.empty()) {
        App* app = ovGetApp();
        converter = ToDiskPath((app ? app->_executableFolder : std::string()) + "zok2oxel");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(converter, ec)) {
        ErrorBox(_7_("Converter not found!", "Converter not found!", "", "", "", "", ""));
        return false;
    }
    const std::string folder = options.tempFolder.empty() ? PrivateImportFolder() : options.tempFolder;
    const std::string output = folder + "tmp-" + GetFileTitleFromPath(source) + ".oxel";
    // An output of an earlier conversion must never pass for this one's.
    std::filesystem::remove(ToDiskPath(output), ec);
    if (ec) {
        ShowMessage("Fehler bei Konvertierung!");
        return false;
    }
    const ProcessResult run = RunProcess(converter, ZokConverterArguments(source, output, options), options.timeout);
    if (run.notFound)
        return false;
    if (run.timedOut || run.exitCode != 0) {
        ShowMessage("Fehler bei Konvertierung!");
        std::filesystem::remove(ToDiskPath(output), ec);
        return false;
    }
    if (!FileExist(output)) {
        ShowMessage("Konvertierte Datei nicht gefunden");
        return false;
    }
    tempPath = output;
    return true;
}
