// FolderBatch.cpp: count, list, convert and export the documents of a folder tree.
#include "mainwindow/FolderBatch.h"

#include "core/app/App.h"
#include "core/files/DirListing.h"
#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/native/DocFileInfo.h"
#include "files/native/NativeHeader.h"
#include "files/native/NativeSave.h"
#include "files/oxel/document/DocWriter.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void Line(std::vector<std::string>& lines, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Line(std::vector<std::string>& lines, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines.push_back(text);
}

const char* Text(const char* english, const char* german)
{
    return GetLanguage() == kGerman ? german : english;
}

// The document of one file, read into a document of its own: a file that
// fails to load can never be written over with another file's content.
std::unique_ptr<Doc> LoadOwn(const std::string& path)
{
    auto doc = std::make_unique<Doc>();
    FileLoadInfo info;
    info._path = path;
    LoadByFileType(*doc, info);
    return doc;
}

std::string CrashText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* text) {
        return text ? text : "";
    } catch (...) {
        return "reason?";
    }
}

} // namespace

bool FolderBatch::IsOldBackup(const std::string& path)
{
    return path.find("backup-") != std::string::npos;
}

size_t FolderBatch::CommonCut(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return 0;
    size_t position = 1;
    const std::string& first = paths.front();
    while (position < first.size()) {
        bool same = true;
        for (const std::string& path : paths)
            same = same && path.size() > position && path[position] == first[position];
        if (!same)
            break;
        ++position;
    }
    return position - 1;
}

CommentedInt FolderBatch::ResaveDocumentFile(const std::string& path, std::vector<std::string>& lines)
{
    try {
        std::unique_ptr<Doc> doc = LoadOwn(path);
        std::string target = path;
        ReplaceExtension(target, ".tvn");
        std::error_code error;
        const auto when = fs::last_write_time(path, error);
        // The old content stays beside the new one.
        std::string backup = WithTextBeforeExtension(path, "-backup");
        ReplaceExtension(backup, ".tvk");
        fs::copy_file(path, backup, fs::copy_options::overwrite_existing);
        SaveNativeDocument(*doc, target, true);
        if (!error)
            fs::last_write_time(target, when, error);
        return CommentedInt(0);
    } catch (...) {
        const std::string reason = CrashText(std::current_exception());
        Line(lines, Text("     Crash '%s' when converting file %s", "     Absturz '%s' beim Konvertieren von %s"),
             reason.c_str(), path.c_str());
        CommentedInt result(-1);
        result.comment = reason;
        return result;
    }
}

CommentedInt FolderBatch::ExportDocumentFileToOxel(const std::string& path, std::vector<std::string>& lines)
{
    try {
        std::unique_ptr<Doc> doc = LoadOwn(path);
        std::string target = path;
        ReplaceExtension(target, ".oxel");
        const std::string temp = target + ".part";
        WriteDocOxelFile(*doc, temp, target, OxelExportOptions());
        fs::rename(temp, target);
        return CommentedInt(0);
    } catch (...) {
        const std::string reason = CrashText(std::current_exception());
        Line(lines, Text("     Crash '%s' when exporting file %s", "     Absturz '%s' beim Exportieren von %s"),
             reason.c_str(), path.c_str());
        CommentedInt result(-1);
        result.comment = reason;
        return result;
    }
}

std::vector<std::string> FolderBatch::Run(FolderBatchSettings settings, const Confirm& confirm,
                                          const std::function<void(const std::string&)>& say)
{
    std::vector<std::string> lines;
    // Never the whole file system by default: the user's own documents.
    if (settings.root.empty())
        settings.root = ovGetApp() ? ovGetApp()->GetDocumentsFolder() : std::string();
    std::error_code error;
    DirListing listing;
    if (settings.root.empty() || !fs::is_directory(settings.root, error)) {
        if (say)
            say("Wurzelverzeichnis existiert nicht.");
    } else {
        listing = DirListing(settings.root, settings.mask, settings.subfolders);
    }
    const int count = static_cast<int>(listing.GetCount());
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back(listing.GetFullPath(static_cast<size_t>(i)));

    if (settings.task == FolderBatchSettings::kCount) {
        Line(lines, Text("%4d files found.", "%4d Dateien gefunden."), count);
        lines.push_back("---------------------");
        int normal = 0;
        for (const std::string& path : paths)
            normal += IsOldBackup(path) ? 0 : 1;
        Line(lines, Text("%4d normal files (*.tvn)", "%4d normale Dateien (*.tvn)"), normal);
        Line(lines, Text("%4d old backup-files (*-backup.tvn)", "%4d alte Backup-Dateien (*-backup.tvn)"),
             count - normal);
        return lines;
    }
    const std::string hyphens(60, '-');
    if (settings.task == FolderBatchSettings::kListVersions) {
        if (settings.mask == "*.tvn") {
            lines.push_back("Nr.  Vers. Dateinamen");
            lines.push_back(hyphens);
            int k = 0;
            for (int i = 0; i < count; ++i) {
                const std::string& p = paths[static_cast<size_t>(i)];
                if (IsOldBackup(p))
                    continue;
                try {
                    DocFileInfo info;
                    const CommentedInt read = info.ReadFromFile(p);
                    if (read.code != 0)
                        Line(lines, Text("%4d: %3d  Error '%s' reading file %s", "%4d: %3d  Fehler '%s' bei Datei %s"),
                             i, info.version, read.comment.c_str(), p.c_str());
                    else
                        Line(lines, "%4d: %3d  %s", ++k, info.version, p.c_str());
                } catch (...) {
                    Line(lines, Text("%4d: Crash '%s' when handling file %s", "%4d: Absturz '%s' bei Datei %s"), i,
                         "***", p.c_str());
                }
            }
        } else if (settings.mask == "*.cap") {
            lines.push_back("Nr.  Vers. Dateinamen");
            lines.push_back(hyphens);
            const size_t cut = CommonCut(paths);
            int k = 0;
            for (int i = 0; i < count; ++i) {
                const std::string& p = paths[static_cast<size_t>(i)];
                try {
                    std::ifstream in(fs::path(p), std::ios::binary);
                    char head[8] = {};
                    in.read(head, sizeof head);
                    if (!in)
                        throw std::runtime_error("short file");
                    const uint32_t mark = static_cast<uint8_t>(head[0]) | (static_cast<uint8_t>(head[1]) << 8) |
                                          (static_cast<uint8_t>(head[2]) << 16) |
                                          (static_cast<uint32_t>(static_cast<uint8_t>(head[3])) << 24);
                    const char* name = std::string(head, 7) == "cap3-v:" ? "v3 "
                                       : mark == 0x74B3E289u        ? "v20"
                                       : mark == 0x74B3E28Au        ? "v21"
                                       : mark == 0x74B3E28Bu        ? "v22"
                                                                    : "???";
                    Line(lines, "%4d: %3s ..%s", ++k, name, p.substr(cut).c_str());
                } catch (...) {
                    Line(lines, Text("%4d: Crash '%s' when handling file %s", "%4d: Absturz '%s' bei Datei %s"), i,
                         "***", p.c_str());
                }
            }
        } else if (settings.mask == "*.xml") {
            lines.push_back("Nr.  Dateinamen");
            lines.push_back(hyphens);
            int k = 0;
            for (const std::string& p : paths)
                Line(lines, "%4d: %s", ++k, p.size() > settings.root.size() ? p.substr(settings.root.size()).c_str() : "");
        }
        return lines;
    }

    const bool foreign = settings.task == FolderBatchSettings::kConvert && (settings.mask == "*.xml" || settings.mask == "*.cap");
    if (!foreign) {
        // One question for the whole run, naming how many files it rewrites;
        // every file keeps its old content as a backup beside it.
        char question[1024];
        std::snprintf(question, sizeof question,
                      Text("The batch-conversion should only be applied to\ndirectories, which have been backuped "
                           "before.\n%d files in %s will be rewritten.\nAre you sure you want to start now!",
                           "Die automatische Konvertierung in das aktuelle tvn-Format sollte\nnur durchgef\xFChrt "
                           "werden, nachdem vom kompletten Verzeichnis\nein Backup angelegt worden ist.\n%d Dateien in "
                           "%s werden neu geschrieben.\nSind Sie sicher, da\xDF Sie die Funktion jetzt ausf\xFChren "
                           "wollen?"),
                      count, settings.root.c_str());
        if (!confirm || !confirm(question))
            return lines;
    }
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& p = paths[static_cast<size_t>(i)];
        try {
            if (foreign) {
                std::string native = p;
                ReplaceExtension(native, ".tvn");
                if (fs::exists(native, error))
                    continue;
                if (ResaveDocumentFile(p, lines).code == 0)
                    Line(lines, "%4d: ok: %s", ++k, p.c_str());
                continue;
            }
            if (IsOldBackup(p))
                continue;
            DocFileInfo info;
            const CommentedInt read = info.ReadFromFile(p);
            if (read.code != 0) {
                Line(lines, Text("%4d: %3d  Error '%s' reading file %s", "%4d: %3d  Fehler '%s' bei Datei %s"), i,
                     info.version, read.comment.c_str(), p.c_str());
            } else if (info.version < kNativeOldestVersion) {
                // The loader refuses these versions: nothing is written for them.
                Line(lines, Text("%4d: %3d  file too old: %s", "%4d: %3d  Datei zu alt: %s"), i, info.version, p.c_str());
            } else if (info.version == kNativeVersion) {
                Line(lines,
                     settings.task == FolderBatchSettings::kConvert
                         ? Text("%4d: %3d  file already up-to-date: %s", "%4d: %3d  Datei ist aktuell: %s")
                         : Text("%4d: %3d  file already up-to-date: %s", "%4d: %3d  Datei ist ok: %s"),
                     i, info.version, p.c_str());
            } else if (settings.task == FolderBatchSettings::kConvert) {
                if (ResaveDocumentFile(p, lines).code == 0)
                    Line(lines, "%4d: %3d  ok: %s", ++k, info.version, p.c_str());
            } else if (ExportDocumentFileToOxel(p, lines).code == 0) {
                Line(lines, "%4d: %3d  exportiert: %s", ++k, info.version, p.c_str());
            }
        } catch (const std::exception& e) {
            Line(lines, Text("%4dCrash '%s' at file %s", "%4d: Absturz '%s' bei Datei %s"), i, e.what(), p.c_str());
        } catch (...) {
            Line(lines, Text("%4d: Crash 'reason?^ at file %s", "%4d: Absturz 'Grund?^ bei Datei %s"), i, p.c_str());
        }
    }
    return lines;
}
