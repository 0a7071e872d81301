// FileUtils.cpp: files, folders and temporary files, addressed by the 8-bit
// paths of the model.
#include "core/files/FileUtils.h"

#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "platform/FileOps.h"
#include "platform/FileSystemInfo.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMoveAttempts = 5;
constexpr auto kMoveRetryDelay = std::chrono::milliseconds(100);

RetryPause& InstalledRetryPause()
{
    static RetryPause pause;
    return pause;
}

// The length of the UTF-8 character at `pos`: a lead byte and the
// continuation bytes after it, so '?' takes "Ã¤" as one character.
size_t CharLength(std::string_view text, size_t pos)
{
    size_t end = pos + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - pos;
}

// '*' and '?' matching with backtracking to the last '*': linear in practice,
// at worst name length times pattern length.
bool MatchPlain(std::string_view name, std::string_view pattern)
{
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && LowerAscii(pattern[p]) == LowerAscii(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

const char* CannotCreateFolderText()
{
    return _7_("Couldn't create folder '%s'", "Ordner '%s' konnte nicht erzeugt werden",
               "Ordner '%s' kon niet gemaakt worden", "Mappen '%s' kunne ikke oprettes",
               "Mappen '%s' kunde inte skapas", "", "Nemohu vytvo\xF8it adres\xE1\xF8 '%s'");
}

} // namespace

fs::path ToDiskPath(std::string_view path)
{
    std::string p(path);
    // No byte of a UTF-8 sequence but '\\' itself is 0x5C, so this never
    // splits a character.
    std::replace(p.begin(), p.end(), '\\', '/');
    return fs::path(p);
}

std::string PathForMessage(std::string_view path)
{
    return FromUtf8(path, CurrentCodePage());
}

bool FromDiskName(const fs::path& name, std::string& spelled)
{
    spelled = name.string();
    return true;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    if (MatchPlain(name, pattern))
        return true;
    const bool noDot = name.find('.') == std::string_view::npos;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return noDot && MatchPlain(name, pattern.substr(0, pattern.size() - 2));
    if (!pattern.empty() && pattern.back() == '.')
        return noDot && MatchPlain(name, pattern.substr(0, pattern.size() - 1));
    return false;
}

bool FileExist(std::string_view path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::exists(ToDiskPath(path), ec);
}

bool ExistDirectory(std::string_view path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::is_directory(ToDiskPath(path), ec);
}

int32_t LenFile(std::string_view path)
{
    std::error_code ec;
    const fs::path p = ToDiskPath(path);
    if (fs::is_directory(p, ec))
        return 0;
    const uintmax_t size = fs::file_size(p, ec);
    if (ec)
        return -1;
    return static_cast<int32_t>(static_cast<uint32_t>(size & 0xFFFFFFFFu));
}

int CreateFolder(std::string_view path)
{
    const fs::path p = ToDiskPath(path);
    std::error_code ec;
    if (fs::exists(p, ec))
        return EEXIST;
    if (path.empty())
        return ENOENT;
    if (fs::create_directory(p, ec))
        return 1;
    if (ec == std::errc::no_such_file_or_directory) {
        ShowMessageF(CannotCreateFolderText(), PathForMessage(path).c_str());
        return 0;
    }
    return ec ? ec.value() : EEXIST;
}

bool CreateFolderPath(std::string_view path)
{
    if (ExistDirectory(path))
        return true;
    const std::string parent = GetParentFolder(path);
    if (!parent.empty() && !ExistDirectory(parent) && !CreateFolderPath(parent))
        return false;
    CreateFolder(path);
    return ExistDirectory(path);
}

bool RemoveFolder(std::string_view path)
{
    const fs::path p = ToDiskPath(path);
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(p, ec)))
        return false;
    return fs::remove(p, ec);  // refuses a folder that is not empty
}

std::string GetCurrentFolder()
{
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool SetCurrentFolder(std::string_view path)
{
    std::error_code ec;
    fs::current_path(ToDiskPath(path), ec);
    return !ec;
}

int GetDriveKind(std::string_view path)
{
    if (path.size() < 2)
        return -1;
    if (IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
        return 4;  // a share named by its server
    switch (GetStorageKind(ToDiskPath(path))) {
    case StorageKind::Missing:
        return 1;
    case StorageKind::Local:
        return 3;
    case StorageKind::Network:
        return 4;
    case StorageKind::Optical:
        return 5;
    case StorageKind::Memory:
        return 6;
    }
    return 0;
}

bool IsUsableDrive(std::string_view path)
{
    const int kind = GetDriveKind(path);
    return kind >= 2 && kind != 5;
}

bool IsKnownDrive(std::string_view path)
{
    return GetDriveKind(path) >= 2;
}

bool RemoveFile(std::string_view path)
{
    const fs::path p = ToDiskPath(path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(p, ec);
    if (!fs::exists(status))
        return true;
    if (fs::is_directory(status))
        ec = std::make_error_code(std::errc::is_a_directory);  // never remove a folder here
    else
        fs::remove(p, ec);
    if (ec)
        ShowMessageF("DeleteFile => Error %d", ec.value());
    if (fs::exists(fs::symlink_status(p, ec))) {
        ShowMessageF("DeleteFile not successful for %s.", PathForMessage(path).c_str());
        return false;
    }
    return true;
}

int DeleteMatchingFiles(std::string_view pattern)
{
    std::string folder = GetPathOnly(pattern);
    const std::string namePattern = GetFileNameFromPath(pattern);
    if (namePattern.empty())
        return 0;
    const fs::path diskFolder = folder.empty() ? fs::path(".") : ToDiskPath(folder);

    std::vector<fs::path> victims;
    std::error_code ec;
    for (fs::directory_iterator it(diskFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc))
            continue;
        const std::string name = it->path().filename().string();
        if (MatchesWildcard(name, namePattern))
            victims.push_back(it->path());
    }
    std::sort(victims.begin(), victims.end());  // a reproducible trace
    int deleted = 0;
    for (const fs::path& victim : victims) {
        Trace("%s\r\n", victim.filename().c_str());
        std::error_code removeEc;
        if (fs::remove(victim, removeEc))
            ++deleted;
    }
    return deleted;
}

std::string MoveFailureText(std::string_view oldPath, std::string_view newPath, int attempts,
                            std::string_view systemText)
{
    std::string text = _7_("Rename ", "Umbenennen ", "", "", "", "", "");
    text += oldPath;
    text += "\n -> ";
    text += newPath;
    text += "\n";
    text += std::to_string(attempts);
    text += _7_(" times not successful.", " mal fehlgeschlagen.", "", "", "", "", "");
    text += systemText;
    return text;
}

void SetRetryPause(RetryPause pause)
{
    InstalledRetryPause() = std::move(pause);
}

bool MoveFileRetrying(std::string_view oldPath, std::string_view newPath, bool throwOnFailure)
{
    const fs::path from = ToDiskPath(oldPath);
    const fs::path to = ToDiskPath(newPath);
    std::string error;
    for (int attempt = 1; attempt <= kMoveAttempts; ++attempt) {
        if (MoveNoReplace(from, to, &error))
            return true;
        if (InstalledRetryPause())
            InstalledRetryPause()(kMoveRetryDelay);
        else
            std::this_thread::sleep_for(kMoveRetryDelay);
    }
    const std::string text = MoveFailureText(oldPath, newPath, kMoveAttempts, "\n" + error);
    if (throwOnFailure)
        throw std::runtime_error(text);
    ErrorBox(text.c_str());
    return false;
}

bool CopyFileChecked(std::string_view source, std::string_view target)
{
    std::string error;
    if (CopyNoReplace(ToDiskPath(source), ToDiskPath(target), &error))
        return true;
    std::string text = "Failed to copy file";
    text += "\nfrom: ";
    text += PathForMessage(source);
    text += "\nto: ";
    text += PathForMessage(target);
    text += "\nError: ";
    text += error;
    ErrorBox(text.c_str());
    return false;
}

void ReportFileNotFound(std::string_view path)
{
    ShowErrorF(_7_("File %s not found!", "Datei %s nicht gefunden!", "Bestand %s niet gevonden!",
                   "Fil %s ikke fundet", "", "", "Data %s nenalezena!"),
               std::string(path).c_str());
}

void ReadStreamToString(std::istream& in, std::string& out)
{
    out.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length <= 0)
        return;
    out.resize(static_cast<size_t>(length));
    in.read(out.data(), length);
    out.resize(static_cast<size_t>(in.gcount()));
}

std::string ReadFileToString(std::string_view path)
{
    std::string out;
    ReadFileToString(path, out);
    return out;
}

bool ReadFileToString(std::string_view path, std::string& out)
{
    out.clear();
    std::error_code ec;
    const fs::path p = ToDiskPath(path);
    if (fs::is_directory(p, ec))
        return false;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    ReadStreamToString(in, out);
    return true;
}

std::string GetTempFolder()
{
    std::string folder = Folders::Temp().string();
    AddTrailingSeparator(folder);
    return folder;
}

std::string MakeTempFilePath(std::string_view extension)
{
    std::string prefix(extension.substr(0, 3));
    MakeValidFileName(prefix);
    std::string suffix;
    if (!extension.empty()) {
        suffix = "." + std::string(extension);
        MakeValidFileName(suffix);  // an extension never smuggles in a folder
    }
    const auto file = MakePrivateTempFile(Folders::Temp(), prefix, suffix);
    return file ? file->string() : std::string();
}

std::string MakeTempFileName()
{
    const auto file = MakePrivateTempFile(Folders::Temp(), "bmp", ".tmp");
    return file ? file->string() : std::string();
}

std::string GetLongPathForm(std::string_view path)
{
    // Each name, left to right: kept when it exists as spelled, else replaced
    // by the first name of its folder (in byte order) that equals it ignoring
    // ASCII case. The leading '/' of an absolute path is kept as it is.
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string result;
    size_t pos = 0;
    while (pos < p.size() && p[pos] == '/')
        result += p[pos++];
    std::error_code ec;
    if (p.empty() || !fs::exists(fs::symlink_status(ToDiskPath(result.empty() ? "." : result), ec)))
        return {};

    while (pos < p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos)
            end = p.size();
        const std::string name = p.substr(pos, end - pos);
        const std::string folder = result.empty() ? "." : result;
        if (!name.empty()) {
            std::string spelled = name;
            if (!fs::exists(fs::symlink_status(ToDiskPath(result + name), ec)) &&
                name != "." && name != "..") {
                std::vector<std::string> candidates;
                for (fs::directory_iterator it(ToDiskPath(folder), ec), last; !ec && it != last;
                     it.increment(ec)) {
                    std::string entry;
                    if (FromDiskName(it->path().filename(), entry) && NCEqual(entry, name))
                        candidates.push_back(entry);
                }
                if (candidates.empty())
                    return {};
                spelled = *std::min_element(candidates.begin(), candidates.end());
            }
            result += spelled;
        }
        if (end < p.size())
            result += '/';
        pos = end + 1;
    }
    return result;
}

size_t GetLongPathForm(const char* path, char* buffer, size_t bufferSize)
{
    if (!path || !buffer) {
        errno = EINVAL;
        return 0;
    }
    const std::string longForm = GetLongPathForm(std::string_view(path));
    if (longForm.empty()) {
        errno = ENOENT;
        return 0;
    }
    if (longForm.size() >= bufferSize)
        return longForm.size() + 1;
    std::memcpy(buffer, longForm.c_str(), longForm.size() + 1);
    return longForm.size();
}
