// SafeFileWriter.cpp: replacing a document or export file without ever losing
// the old one, keeping a chain of backups.
//
// Commit, for a target that exists:
//   depth 0:  temp --rename--> target
//   depth 1:  delete b0; link target as b0; temp --rename--> target
//   depth n:  delete bn; b(n-1) -> bn; ... b1 -> b2; link target as b1;
//             temp --rename--> target
// The rename replaces the target in one step, so a crash or a failure at any
// point leaves a complete target (old or new). A failure after the chain has
// moved leaves the chain shifted by one, with b1 holding the current target.
#include "core/files/SafeFileWriter.h"

#include "core/diag/Assert.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/text/BoundedFormat.h"
#include "core/files/FileUtils.h"
#include "core/text/Language.h"
#include "core/app/Output.h"
#include "core/files/PathUtils.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "platform/FileOps.h"
#include "platform/FileSystemInfo.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

SafeFileOps gRealOps;
SafeFileOps* gOps = &gRealOps;

const char* CannotWriteText()
{
    return _7_("File %s cannot be written.", "Datei %s kann nicht geschrieben werden.",
               "Bestand %s kan niet geschreven worden.", "Filen %s kan ikke gemmes.",
               "Filen %s kan inte skrivas. ", "", "Data %s nemohou b\xFDt zaps\xE1na.");
}

const char* WriteProtectedText()
{
    return _7_("Reason: the file is write-protected.", "Grund: die Datei ist schreibgesch\xFCtzt.",
               "Reden: het bestand is schrijfbeveiligd.", "\xC5rsag: filen er skrivebeskyttet.",
               "P.g.a. att den \xE4r skrivskyddad.", "",
               "D\xF9vod: data jsou chr\xE1n\xECn\xE1 proti z\xE1pisu.");
}

std::string CannotWriteMessage(const std::string& path)
{
    return FormatBounded(4096, CannotWriteText(), PathForMessage(path).c_str());
}

} // namespace

// ---- the real file operations

std::string SafeFileOps::ReserveTempFile(const std::string& target)
{
    const fs::path folder = ToDiskPath(GetPathOnly(target).empty() ? "." : GetPathOnly(target));
    std::string prefix = GetFileTitleFromPath(target) + "-";
    MakeValidFileName(prefix);
    const auto file = MakePrivateTempFile(folder, prefix, ".~~~");
    if (!file)
        return {};
    return (GetPathOnly(target).empty() ? file->filename() : *file).string();
}

bool SafeFileOps::FlushFile(const std::string& file, std::string* error)
{
    if (SyncFile(ToDiskPath(file)))
        return true;
    if (error)
        *error = "cannot flush '" + file + "' to the disk";
    return false;
}

bool SafeFileOps::MoveFile(const std::string& from, const std::string& to, std::string* error)
{
    try {
        return MoveFileRetrying(from, to, true);
    } catch (const std::runtime_error& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

bool SafeFileOps::KeepCopy(const std::string& file, const std::string& backup, std::string* error)
{
    const fs::path from = ToDiskPath(file);
    const fs::path to = ToDiskPath(backup);
    std::error_code ec;
    fs::create_hard_link(from, to, ec);  // fails on an existing backup by itself
    if (!ec)
        return true;
    if (ec == std::errc::file_exists) {
        if (error)
            *error = "the file '" + backup + "' already exists";
        return false;
    }
    // Another file system, or one without hard links: a copy keeps the content.
    return CopyNoReplace(from, to, error);
}

bool SafeFileOps::ReplaceFile(const std::string& from, const std::string& to, std::string* error)
{
    std::error_code ec;
    fs::rename(ToDiskPath(from), ToDiskPath(to), ec);
    if (!ec)
        return true;
    if (error)
        *error = "cannot move '" + from + "' to '" + to + "': " + ec.message();
    return false;
}

SafeFileOps& TheSafeFileOps()
{
    return *gOps;
}

void SetSafeFileOps(SafeFileOps* ops)
{
    AssertGuiThread();
    gOps = ops ? ops : &gRealOps;
}

// ---- checks

bool CheckWritable(const std::string& path)
{
    if (!FileExist(path) || !IsReadOnly(ToDiskPath(path)))
        return true;
    const std::string format = std::string(CannotWriteText()) + "\n" + WriteProtectedText();
    ShowErrorF(format.c_str(), PathForMessage(path).c_str());
    return false;
}

bool CreateEmptyFile(const std::string& path)
{
    std::ofstream out(ToDiskPath(path), std::ios::binary | std::ios::trunc);
    if (out.is_open()) {
        out.close();
        if (out)
            return true;
    }
    ShowErrorF(CannotWriteText(), PathForMessage(path).c_str());
    return false;
}

// ---- the writer

SafeFileWriter::SafeFileWriter(std::string target, int depth)
    : SafeFileWriter(target, depth, NCCompareRight(target, "TVN") ? 2 : 0)
{
}

SafeFileWriter::SafeFileWriter(std::string target, int depth, int naming)
    : _target(std::move(target)), _depth(depth < 0 ? 0 : depth), _naming(naming)
{
    if (AppSettings::_saveBackupsToPath) {
        // Only a real, absolute folder; before start-up has set the documents
        // folder the backups stay beside the target.
        std::string folder = ovGetApp()->GetBackupFolder();
        if (IsAbsolutePath(folder)) {
            AddTrailingSeparator(folder);
            _backupFolder = folder;
        }
    }
}

int SafeFileWriter::ConfiguredDepth()
{
    if (!AppSettings::_createBackup)
        return 0;
    return AppSettings::_backupDepth < 0 ? 0 : AppSettings::_backupDepth;
}

SafeFileWriter::~SafeFileWriter()
{
    if (!_committed)
        RemoveReservedTemp();
}

void SafeFileWriter::RemoveReservedTemp()
{
    if (_reservedTemp.empty())
        return;
    std::error_code ec;
    fs::remove(ToDiskPath(_reservedTemp), ec);
    _reservedTemp.clear();
}

bool SafeFileWriter::Fail(const std::string& error)
{
    _error = error;
    return false;
}

std::string SafeFileWriter::BackupSuffix(int k) const
{
    if (_naming == 1)
        return k == 0 ? ".bak" : ".bk" + std::to_string(k);
    return k == 0 ? "-backup" : "-backup-" + std::to_string(k);
}

std::string SafeFileWriter::BackupPath(int k) const
{
    std::string path;
    if (_naming == 1) {
        path = _target + BackupSuffix(k);
    } else {
        path = WithTextBeforeExtension(_target, BackupSuffix(k));
        if (_naming == 2)
            ReplaceExtension(path, "tvk");
    }
    if (!_backupFolder.empty())
        path = _backupFolder + GetFileNameFromPath(path);
    return path;
}

bool SafeFileWriter::Prepare()
{
    if (_prepared)
        return !_cancelled;
    _prepared = true;

    // A link as target: the file it names is replaced, and the link stays.
    std::error_code ec;
    const fs::path disk = ToDiskPath(_target);
    if (fs::is_symlink(disk, ec)) {
        const fs::path real = fs::weakly_canonical(disk, ec);
        if (!ec)
            _target = real.string();
    }

    // A folder in the target's place, or a target that another writer is
    // replacing right now.
    const bool isFolder = ExistDirectory(_target);
    if (!isFolder)
        _claim.emplace(ToDiskPath(_target));
    if (isFolder || _claim->IsBusy()) {
        _claim.reset();
        ShowErrorF(CannotWriteText(), PathForMessage(_target).c_str());
        _cancelled = true;
        return Fail(CannotWriteMessage(_target));
    }
    _tempPath = TheSafeFileOps().ReserveTempFile(_target);
    if (_tempPath.empty()) {
        const std::string planned = ChangeExtension(_target, ".~~~");
        ShowErrorF(CannotWriteText(), PathForMessage(planned).c_str());
        _cancelled = true;
        _claim.reset();
        return Fail(CannotWriteMessage(planned));
    }
    _reservedTemp = _tempPath;

    bool ok = true;
    if (_depth > 0 && !_backupFolder.empty() && !CreateFolderPath(_backupFolder)) {
        ShowErrorF(CannotWriteText(), PathForMessage(_backupFolder).c_str());
        ok = false;
    } else if (_depth == 0) {
        ok = CheckWritable(_target);
    } else if (_depth == 1) {
        ok = CheckWritable(BackupPath(0));
    } else {
        const std::string first = BackupPath(1);
        if (ovGetApp()->_extendedFunctions)
            Trace("bakfile = %s\n", first.c_str());
        ok = RotateBackups(first, 1, true);
    }
    if (!ok) {
        _cancelled = true;
        _claim.reset();
        RemoveReservedTemp();
        _tempPath.clear();
        return Fail("the save was stopped before anything was written");
    }
    return true;
}

bool SafeFileWriter::RotateBackups(const std::string& path, int level, bool checkOnly)
{
    if (!FileExist(path))
        return true;  // the chain ends here; files further up stay
    if (level >= _depth) {
        if (checkOnly)
            return CheckWritable(path);
        if (!RemoveFile(path))
            return Fail("cannot delete the backup '" + path + "'");
        return true;
    }
    const std::string next = BackupPath(level + 1);
    if (!RotateBackups(next, level + 1, checkOnly))
        return false;
    if (checkOnly)
        return true;
    std::string error;
    if (!TheSafeFileOps().MoveFile(path, next, &error))
        return Fail(error);
    return true;
}

bool SafeFileWriter::MakeBackupOfTarget()
{
    if (_depth == 0 || !FileExist(_target))
        return true;
    std::string backup;
    if (_depth == 1) {
        backup = BackupPath(0);
        if (!RemoveFile(backup))
            return Fail("cannot delete the backup '" + backup + "'");
    } else {
        backup = BackupPath(1);
        if (!RotateBackups(backup, 1, false))
            return false;
    }
    std::string error;
    if (!TheSafeFileOps().KeepCopy(_target, backup, &error))
        return Fail(error);
    return true;
}

bool SafeFileWriter::Commit()
{
    if (_committed)
        return true;
    if (!_prepared || _cancelled)
        return Fail("the file was not prepared for writing");

    std::error_code ec;
    if (!fs::is_regular_file(ToDiskPath(_tempPath), ec)) {
        ShowMessageF(CannotWriteText(), PathForMessage(_tempPath).c_str());
        return Fail(CannotWriteMessage(_tempPath));
    }
    // A file the caller made elsewhere (perhaps on another file system) is
    // first copied into our reserved file beside the target, so the final
    // rename stays within one folder.
    const std::string callersFile = _tempPath != _reservedTemp ? _tempPath : std::string();
    if (!callersFile.empty()) {
        fs::copy_file(ToDiskPath(callersFile), ToDiskPath(_reservedTemp),
                      fs::copy_options::overwrite_existing, ec);
        if (ec)
            return Fail("cannot copy '" + callersFile + "' to '" + _reservedTemp + "': " + ec.message());
        _tempPath = _reservedTemp;
    }
    std::string error;
    const fs::path diskTemp = ToDiskPath(_tempPath);
    const fs::path diskTarget = ToDiskPath(_target);
    const fs::file_status old = fs::status(diskTarget, ec);
    const bool flush = _flushNewTarget || fs::exists(old);
    if (flush && !TheSafeFileOps().FlushFile(_tempPath, &error))
        return Fail(error);

    // The new file gets the old one's permissions; a new target those of an
    // ordinary document rather than the private temporary file's.
    if (fs::exists(old))
        fs::permissions(diskTemp, old.permissions() | fs::perms::owner_write, ec);
    else
        fs::permissions(diskTemp,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        ec);

    if (!MakeBackupOfTarget())
        return false;
    if (!TheSafeFileOps().ReplaceFile(_tempPath, _target, &error))
        return Fail(error);
    if (flush)
        SyncFolderEntries(ToDiskPath(GetPathOnly(_target).empty() ? "." : GetPathOnly(_target)));

    _reservedTemp.clear();
    _claim.reset();  // the claimed file is a backup now, or gone
    if (!callersFile.empty())
        fs::remove(ToDiskPath(callersFile), ec);  // moved into place, as far as the caller can tell
    _committed = true;
    _error.clear();
    return true;
}
