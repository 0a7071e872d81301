// SafeFileWriter.h: replacing a document or export file without ever losing
// the old one, keeping a chain of backups.
//
// Use:
//     SafeFileWriter writer(path, depth);
//     if (!writer.Prepare()) return false;         // message already shown
//     WriteEverything(writer.GetTempPath());       // may throw: nothing changes
//     if (!writer.Commit()) report writer.GetError();
//
// Prepare claims the target for this writer, whether the file exists yet or
// not (a second writer of the same file, in this or another process, stops
// at its Prepare), and reserves
// a temporary file with a unique name beside the target.
// Only Commit changes the target and the backups, and only when the caller
// calls it; a writer that ends without a successful Commit (after an
// exception, a failed write, or simply no call) removes its temporary file
// and leaves the target and the backups as they were.
//
// Commit keeps the target in place until the new content replaces it in one
// atomic rename: the old file is first linked (or copied) to its backup name,
// so at every moment a complete file exists under the target's name.
//
// Backup names for backup k (k = 0: the single backup of depth 1; k = 1 to n:
// the chain of depth n >= 2), by naming:
//   0  "-backup" / "-backup-k" before the extension   song.mid -> song-backup-2.mid
//   1  ".bak" / ".bkk" behind the whole name          x.txt -> x.txt.bak, x.txt.bk2
//   2  as 0, extension then "tvk"                     song.tvn -> song-backup-2.tvk
// With "saveBackupsToPath" on, backups go into App::GetBackupFolder instead of
// the target's folder.
#pragma once

#include "platform/FileSystemInfo.h"
#include "platform/ScopedHook.h"

#include <optional>
#include <string>

// The file operations of a save, in one place so that a test can make any of
// them fail. Paths are the model's 8-bit paths.
class SafeFileOps
{
public:
    virtual ~SafeFileOps() = default;
    // Creates a new empty file with a unique name beside `target` ("song-XXXXXX.~~~");
    // "" when none can be made.
    virtual std::string ReserveTempFile(const std::string& target);
    // Flushes the written file to the disk.
    virtual bool FlushFile(const std::string& file, std::string* error);
    // Moves a backup along the chain; never replaces an existing file.
    virtual bool MoveFile(const std::string& from, const std::string& to, std::string* error);
    // Makes `backup` hold the content of `file` while `file` stays: a hard
    // link, or a copy where links are impossible; never replaces.
    virtual bool KeepCopy(const std::string& file, const std::string& backup, std::string* error);
    // Renames `from` to `to`, replacing `to` in one step.
    virtual bool ReplaceFile(const std::string& from, const std::string& to, std::string* error);
};

// The installed operations; the real ones until SetSafeFileOps is called.
SafeFileOps& TheSafeFileOps();
// Installs `ops` (not owned; nullptr restores the real ones).
void SetSafeFileOps(SafeFileOps* ops);
using ScopedSafeFileOps = ScopedHook<&SetSafeFileOps>;   // tests

// True when the file does not exist or may be written; for a read-only file
// shows "File %s cannot be written.\nReason: the file is write-protected."
// and returns false.
bool CheckWritable(const std::string& path);
// Creates the file anew and empty (an existing one is truncated); shows
// "File %s cannot be written." and returns false when that fails.
bool CreateEmptyFile(const std::string& path);

class SafeFileWriter
{
public:
    // Naming 2 for targets whose name ends with "TVN" in any case, else 0.
    SafeFileWriter(std::string target, int depth);
    SafeFileWriter(std::string target, int depth, int naming);
    // Removes the temporary file unless Commit succeeded; never touches the
    // target or the backups.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The depth the settings ask for: "backupDepth" while "createBackup" is
    // on (never below 0), else 0.
    static int ConfiguredDepth();

    // Claims the target, reserves the temporary file and checks that whatever
    // Commit will delete may be written. On false the save stops (the message
    // was shown) and nothing has changed.
    bool Prepare();

    // Where to write; valid after Prepare returned true.
    std::string GetTempPath() const { return _tempPath; }
    // Points the writer at another complete file the caller produced (in any
    // folder); Commit then puts its content into place and removes it.
    void SetTempPath(const std::string& path) { _tempPath = path; }

    // For a file that can be made again (an export): when the target does not
    // exist yet, Commit puts the new file in place without waiting for the
    // disk, since a crash then loses only the new file itself. A target that
    // is replaced is flushed first as always: its old content is never lost.
    void FlushOnlyWhenReplacing() { _flushNewTarget = false; }

    // Moves the old target into the backups and the new file into its place.
    // True on success; false with the reason in GetError (and the target still
    // holding a complete file, old or new) otherwise. A missing temporary file
    // is a failure that also shows "File %s cannot be written.".
    bool Commit();

    // Rotates the chain from backup `level` (at `path`) upwards: the last
    // backup is deleted and each other moves one up. In check mode only tests
    // that the last backup may be deleted. A missing file ends the chain.
    bool RotateBackups(const std::string& path, int level, bool checkOnly);

    std::string BackupSuffix(int k) const;
    std::string BackupPath(int k) const;

    const std::string& GetTarget() const { return _target; }
    int GetDepth() const { return _depth; }
    int GetNaming() const { return _naming; }
    bool IsCancelled() const { return _cancelled; }
    bool IsCommitted() const { return _committed; }
    const std::string& GetError() const { return _error; }

private:
    bool Fail(const std::string& error);
    bool MakeBackupOfTarget();
    void RemoveReservedTemp();

    std::optional<ExclusiveFileLock> _claim;  // on the target's path, until Commit
    std::string _target;
    std::string _tempPath;
    std::string _reservedTemp;  // the file Prepare made; ours to remove
    std::string _backupFolder;  // with its separator; empty: beside the target
    std::string _error;
    int _depth = 0;
    int _naming = 0;
    bool _prepared = false;
    bool _cancelled = false;
    bool _committed = false;
    bool _flushNewTarget = true;
};
