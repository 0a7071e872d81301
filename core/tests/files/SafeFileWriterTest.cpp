// SafeFileWriterTest.cpp: saving through a temporary file, backup chains, and failures at every step.
#include "core/files/SafeFileWriter.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "testing/FileTestSupport.h"
#include "platform/FileOps.h"

#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

using FileNames = std::vector<std::string>;

// The real operations, with one of them made to fail on request; each call
// also checks that the target is complete at that moment.
class FaultyOps : public SafeFileOps
{
public:
    enum Step { None, Reserve, Flush, Move, Keep, Replace };

    std::string ReserveTempFile(const std::string& target) override
    {
        if (fail == Reserve)
            return {};
        return SafeFileOps::ReserveTempFile(target);
    }
    bool FlushFile(const std::string& file, std::string* error) override
    {
        ++flushes;
        Observe();
        if (fail == Flush)
            return Refuse(error);
        return SafeFileOps::FlushFile(file, error);
    }
    bool MoveFile(const std::string& from, const std::string& to, std::string* error) override
    {
        Observe();
        if (fail == Move)
            return Refuse(error);
        return SafeFileOps::MoveFile(from, to, error);
    }
    bool KeepCopy(const std::string& file, const std::string& backup, std::string* error) override
    {
        Observe();
        if (fail == Keep)
            return Refuse(error);
        return SafeFileOps::KeepCopy(file, backup, error);
    }
    bool ReplaceFile(const std::string& from, const std::string& to, std::string* error) override
    {
        Observe();
        if (fail == Replace)
            return Refuse(error);
        const bool ok = SafeFileOps::ReplaceFile(from, to, error);
        Observe();
        return ok;
    }

    Step fail = None;
    std::string watched;          // the target whose content is checked
    std::string expectedContent;  // what it holds until the replacement
    int observations = 0;
    int flushes = 0;

private:
    bool Refuse(std::string* error)
    {
        *error = "injected failure";
        return false;
    }
    void Observe()
    {
        if (watched.empty())
            return;
        ++observations;
        const std::string content = TempFolder::Read(watched);
        EXPECT_TRUE(fs::exists(watched)) << "the target went missing";
        EXPECT_FALSE(content.empty()) << "the target was seen empty";
    }
};

class SafeFileWriterTest : public FileTest
{
protected:
    void TearDown() override
    {
        AppSettings::_saveBackupsToPath = false;
        ovGetApp()->_documentsFolder.clear();
        ovGetApp()->_extendedFunctions = false;
        FileTest::TearDown();
    }

    // One complete save of `content` to `name`; the result of Commit.
    bool Save(const std::string& name, const std::string& content, int depth)
    {
        SafeFileWriter writer(P(name), depth);
        if (!writer.Prepare())
            return false;
        TempFolder::Write(writer.GetTempPath(), content);
        return writer.Commit();
    }

    FaultyOps _ops;
    ScopedSafeFileOps _opsHook{&_ops};
};

} // namespace

TEST_F(SafeFileWriterTest, BackupNames)
{
    struct Case { const char* target; int naming; const char* b0; const char* b2; };
    const Case cases[] = {
        {"/s/song.mid", 0, "/s/song-backup.mid", "/s/song-backup-2.mid"},
        {"/s/x.txt", 1, "/s/x.txt.bak", "/s/x.txt.bk2"},
        {"/s/song.tvn", 2, "/s/song-backup.tvk", "/s/song-backup-2.tvk"},
        {"/s/song", 2, "/s/song-backup.tvk", "/s/song-backup-2.tvk"},
        {"C:\\a.b\\song", 0, "C:\\a.b\\song-backup", "C:\\a.b\\song-backup-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SafeFileWriter writer(c.target, 3, c.naming);
        EXPECT_EQ(writer.BackupPath(0), c.b0);
        EXPECT_EQ(writer.BackupPath(2), c.b2);
    }
    EXPECT_EQ(SafeFileWriter("/s/a.tvn", 1).GetNaming(), 2);
    EXPECT_EQ(SafeFileWriter("/s/a.TvN", 1).GetNaming(), 2);
    EXPECT_EQ(SafeFileWriter("/s/a.tvn.txt", 1).GetNaming(), 0);
    EXPECT_EQ(SafeFileWriter("/s/a.mid", -4).GetDepth(), 0);
    EXPECT_EQ(SafeFileWriter("/s/a.mid", 1).BackupSuffix(0), "-backup");
    EXPECT_EQ(SafeFileWriter("/s/a.mid", 1).BackupSuffix(12), "-backup-12");
    EXPECT_EQ(SafeFileWriter("/s/a.mid", 1, 1).BackupSuffix(3), ".bk3");
}

TEST_F(SafeFileWriterTest, DepthFromTheSettings)
{
    AppSettings::ResetToDefaults();
    EXPECT_EQ(SafeFileWriter::ConfiguredDepth(), 1);
    AppSettings::_backupDepth = 4;
    EXPECT_EQ(SafeFileWriter::ConfiguredDepth(), 4);
    AppSettings::_backupDepth = -2;
    EXPECT_EQ(SafeFileWriter::ConfiguredDepth(), 0);
    AppSettings::_backupDepth = 4;
    AppSettings::_createBackup = false;
    EXPECT_EQ(SafeFileWriter::ConfiguredDepth(), 0);
    AppSettings::ResetToDefaults();
}

TEST_F(SafeFileWriterTest, DepthZeroKeepsNoBackup)
{
    ASSERT_TRUE(Save("a.tvn", "one", 0));
    ASSERT_TRUE(Save("a.tvn", "two", 0));
    EXPECT_EQ(Names(), (FileNames{"a.tvn"}));
    EXPECT_EQ(Read("a.tvn"), "two");
}

TEST_F(SafeFileWriterTest, DepthOneKeepsThePreviousVersion)
{
    ASSERT_TRUE(Save("a.tvn", "one", 1));
    EXPECT_EQ(Names(), (FileNames{"a.tvn"}));
    ASSERT_TRUE(Save("a.tvn", "two", 1));
    EXPECT_EQ(Names(), (FileNames{"a-backup.tvk", "a.tvn"}));
    EXPECT_EQ(Read("a-backup.tvk"), "one");
    ASSERT_TRUE(Save("a.tvn", "three", 1));
    EXPECT_EQ(Read("a-backup.tvk"), "two");
    EXPECT_EQ(Read("a.tvn"), "three");
}

TEST_F(SafeFileWriterTest, TheChainRotatesNewestFirst)
{
    for (const char* content : {"v1", "v2", "v3", "v4", "v5"})
        ASSERT_TRUE(Save("song.mid", content, 3));
    EXPECT_EQ(Names(), (FileNames{"song-backup-1.mid", "song-backup-2.mid", "song-backup-3.mid", "song.mid"}));
    EXPECT_EQ(Read("song.mid"), "v5");
    EXPECT_EQ(Read("song-backup-1.mid"), "v4");
    EXPECT_EQ(Read("song-backup-2.mid"), "v3");
    EXPECT_EQ(Read("song-backup-3.mid"), "v2");
}

TEST_F(SafeFileWriterTest, AGapEndsTheRotation)
{
    Write("a.tvn", "current");
    Write("a-backup-1.tvk", "first");
    ASSERT_TRUE(Save("a.tvn", "new", 3));
    EXPECT_EQ(Names(), (FileNames{"a-backup-1.tvk", "a-backup-2.tvk", "a.tvn"}));
    EXPECT_EQ(Read("a-backup-1.tvk"), "current");
    EXPECT_EQ(Read("a-backup-2.tvk"), "first");
}

TEST_F(SafeFileWriterTest, TheTargetIsNeverMissingOrPartial)
{
    Write("a.tvn", "old");
    Write("a-backup-1.tvk", "b1");
    Write("a-backup-2.tvk", "b2");
    _ops.watched = P("a.tvn");
    ASSERT_TRUE(Save("a.tvn", "new", 2));
    EXPECT_GE(_ops.observations, 4);  // flush, move, keep, replace (before and after)
    EXPECT_EQ(Read("a.tvn"), "new");
    EXPECT_EQ(Read("a-backup-1.tvk"), "old");
    EXPECT_EQ(Read("a-backup-2.tvk"), "b1");
}

// An export written new is put in place without a flush; one that replaces a
// file is flushed before the rename, as every document is, new or not.
TEST_F(SafeFileWriterTest, AnExportIsFlushedOnlyWhenItReplacesAFile)
{
    struct Case
    {
        const char* name;
        bool exists;
        bool flushOnlyWhenReplacing;
        int flushes;
    };
    for (const Case& c : {Case{"new.pdf", false, true, 0}, Case{"old.pdf", true, true, 1},
                          Case{"new.tvn", false, false, 1}, Case{"old.tvn", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        if (c.exists)
            Write(c.name, "old");
        _ops.flushes = 0;
        SafeFileWriter writer(P(c.name), 0);
        if (c.flushOnlyWhenReplacing)
            writer.FlushOnlyWhenReplacing();
        ASSERT_TRUE(writer.Prepare());
        TempFolder::Write(writer.GetTempPath(), "new");
        ASSERT_TRUE(writer.Commit());
        EXPECT_EQ(_ops.flushes, c.flushes);
        EXPECT_EQ(Read(c.name), "new");
    }
}

TEST_F(SafeFileWriterTest, AnExceptionWhileWritingChangesNothing)
{
    Write("a.tvn", "old");
    Write("a-backup.tvk", "older");
    std::string temp;
    try {
        SafeFileWriter writer(P("a.tvn"), 1);
        ASSERT_TRUE(writer.Prepare());
        temp = writer.GetTempPath();
        TempFolder::Write(temp, "half of the new");
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(Names(), (FileNames{"a-backup.tvk", "a.tvn"}));
    EXPECT_EQ(Read("a.tvn"), "old");
    EXPECT_EQ(Read("a-backup.tvk"), "older");
}

TEST_F(SafeFileWriterTest, WithoutCommitNothingIsReplaced)
{
    Write("a.tvn", "old");
    {
        SafeFileWriter writer(P("a.tvn"), 0);
        ASSERT_TRUE(writer.Prepare());
        TempFolder::Write(writer.GetTempPath(), "new");
    }
    EXPECT_EQ(Names(), (FileNames{"a.tvn"}));
    EXPECT_EQ(Read("a.tvn"), "old");
}

TEST_F(SafeFileWriterTest, AFailingStepIsReportedAndKeepsTheOldFile)
{
    struct Case { FaultyOps::Step step; int depth; FileNames names; const char* target; const char* b1; };
    const Case cases[] = {
        {FaultyOps::Flush, 3, {"a-backup-1.tvk", "a.tvn"}, "old", "b1"},
        {FaultyOps::Move, 3, {"a-backup-1.tvk", "a.tvn"}, "old", "b1"},
        {FaultyOps::Keep, 3, {"a-backup-2.tvk", "a.tvn"}, "old", nullptr},
        // The chain has moved on; its first backup is the unchanged target.
        {FaultyOps::Replace, 3, {"a-backup-1.tvk", "a-backup-2.tvk", "a.tvn"}, "old", "old"},
        {FaultyOps::Replace, 0, {"a-backup-1.tvk", "a.tvn"}, "old", "b1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " depth " + std::to_string(c.depth));
        fs::remove_all(_folder.Path());
        fs::create_directory(_folder.Path());
        Write("a.tvn", "old");
        Write("a-backup-1.tvk", "b1");
        _ops.fail = c.step;
        _ops.watched = P("a.tvn");

        std::string temp;
        {
            SafeFileWriter writer(P("a.tvn"), c.depth);
            ASSERT_TRUE(writer.Prepare());
            temp = writer.GetTempPath();
            TempFolder::Write(temp, "new");
            EXPECT_FALSE(writer.Commit());
            EXPECT_EQ(writer.GetError(), "injected failure");
            EXPECT_FALSE(writer.IsCommitted());
        }
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Read("a.tvn"), c.target);
        if (c.b1) {
            EXPECT_EQ(Read("a-backup-1.tvk"), c.b1);
        }
    }
}

TEST_F(SafeFileWriterTest, AMissingTemporaryFileIsAFailure)
{
    Write("a.tvn", "old");
    SafeFileWriter writer(P("a.tvn"), 1);
    ASSERT_TRUE(writer.Prepare());
    const std::string temp = writer.GetTempPath();
    fs::remove(temp);
    EXPECT_FALSE(writer.Commit());
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, "File " + temp + " cannot be written.");
    EXPECT_EQ(writer.GetError(), "File " + temp + " cannot be written.");
    EXPECT_EQ(Names(), (FileNames{"a.tvn"}));
    EXPECT_EQ(Read("a.tvn"), "old");
}

TEST_F(SafeFileWriterTest, CommitNeedsASuccessfulPrepare)
{
    SafeFileWriter writer(P("a.tvn"), 0);
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.GetError().empty());
    EXPECT_TRUE(Names().empty());
}

TEST_F(SafeFileWriterTest, TemporaryNamesAreUniqueAndBesideTheTarget)
{
    SafeFileWriter first(P("song.tvn"), 0);
    SafeFileWriter second(P("song.mid"), 0);
    ASSERT_TRUE(first.Prepare());
    ASSERT_TRUE(second.Prepare());
    const std::string third = TheSafeFileOps().ReserveTempFile(P("song.tvn"));
    const std::vector<std::string> temps = {first.GetTempPath(), second.GetTempPath(), third};
    EXPECT_EQ(std::set<std::string>(temps.begin(), temps.end()).size(), 3u);
    for (const std::string& temp : temps) {
        EXPECT_EQ(fs::path(temp).parent_path(), _folder.Path());
        EXPECT_EQ(fs::path(temp).extension(), ".~~~");
        EXPECT_EQ(fs::path(temp).filename().string().substr(0, 5), "song-");
        EXPECT_TRUE(fs::is_regular_file(temp));
    }
    fs::remove(third);
}

TEST_F(SafeFileWriterTest, ASecondWriterOfAFileNotYetThereStopsAtPrepare)
{
    SafeFileWriter first(P("new.tvn"), 1);
    ASSERT_TRUE(first.Prepare());
    {
        SafeFileWriter second(P("new.tvn"), 1);
        EXPECT_FALSE(second.Prepare());
        EXPECT_TRUE(second.IsCancelled());
        ASSERT_EQ(_ui.boxes.size(), 1u);
        EXPECT_EQ(_ui.boxes[0].text, "File " + P("new.tvn") + " cannot be written.");
    }
    TempFolder::Write(first.GetTempPath(), "first");
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(Read("new.tvn"), "first");
    ASSERT_TRUE(Save("new.tvn", "next", 1));  // free again once committed
    EXPECT_EQ(Read("new.tvn"), "next");

    // A writer that gives up frees the name too.
    {
        SafeFileWriter abandoned(P("other.tvn"), 0);
        ASSERT_TRUE(abandoned.Prepare());
    }
    ASSERT_TRUE(Save("other.tvn", "x", 0));
}

TEST_F(SafeFileWriterTest, ASecondWriterOfTheSameFileStopsAtPrepare)
{
    Write("a.tvn", "old");
    SafeFileWriter first(P("a.tvn"), 1);
    ASSERT_TRUE(first.Prepare());
    {
        SafeFileWriter second(P("a.tvn"), 1);
        EXPECT_FALSE(second.Prepare());
        EXPECT_TRUE(second.IsCancelled());
        ASSERT_EQ(_ui.boxes.size(), 1u);
        EXPECT_EQ(_ui.boxes[0].text, "File " + P("a.tvn") + " cannot be written.");
    }
    TempFolder::Write(first.GetTempPath(), "new");
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(Read("a.tvn"), "new");
    EXPECT_EQ(Read("a-backup.tvk"), "old");

    // Once the first has finished, the next save goes through.
    ASSERT_TRUE(Save("a.tvn", "newer", 1));
    EXPECT_EQ(Read("a.tvn"), "newer");
    EXPECT_EQ(Read("a-backup.tvk"), "new");
    EXPECT_EQ(Names(), (FileNames{"a-backup.tvk", "a.tvn"}));
}

TEST_F(SafeFileWriterTest, PrepareStopsOnWhatCannotBeWritten)
{
    // No folder for the temporary file.
    SafeFileWriter nowhere(P("missing/a.tvn"), 0);
    EXPECT_FALSE(nowhere.Prepare());
    EXPECT_TRUE(nowhere.IsCancelled());
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, "File " + P("missing/a.~~~") + " cannot be written.");
    EXPECT_EQ(_ui.boxes[0].icon, MessageIcon::Error);
    EXPECT_FALSE(nowhere.Commit());

    // A folder where the file should be.
    fs::create_directory(_folder / "dir.tvn");
    SafeFileWriter folder(P("dir.tvn"), 0);
    EXPECT_FALSE(folder.Prepare());
    EXPECT_EQ(Names(), (FileNames{"dir.tvn"}));
}

TEST_F(SafeFileWriterTest, ReadOnlyFilesThatWouldBeDeletedStopTheSave)
{
    Write("a.tvn", "old");
    SetReadOnly(_folder / "a.tvn", true);

    EXPECT_FALSE(Save("a.tvn", "new", 0));
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text,
              "File " + P("a.tvn") + " cannot be written.\nReason: the file is write-protected.");
    EXPECT_EQ(Names(), (FileNames{"a.tvn"}));  // no temporary file left behind
    EXPECT_EQ(Read("a.tvn"), "old");

    // With a backup the target itself may be read-only ...
    EXPECT_TRUE(Save("a.tvn", "new", 1));
    EXPECT_EQ(Read("a.tvn"), "new");
    EXPECT_EQ(Read("a-backup.tvk"), "old");

    // ... but not the backup that would be deleted.
    SetReadOnly(_folder / "a-backup.tvk", true);
    SetLanguage(kGerman);
    EXPECT_FALSE(Save("a.tvn", "newer", 1));
    EXPECT_EQ(_ui.boxes.back().text, "Datei " + P("a-backup.tvk") +
                                         " kann nicht geschrieben werden.\nGrund: die Datei ist schreibgesch\xFCtzt.");
    EXPECT_EQ(Read("a.tvn"), "new");

    // Nor the last one of a chain.
    Write("b.tvn", "b");
    Write("b-backup-1.tvk", "1");
    Write("b-backup-2.tvk", "2");
    SetReadOnly(_folder / "b-backup-2.tvk", true);
    EXPECT_FALSE(Save("b.tvn", "new", 2));
    EXPECT_EQ(Read("b.tvn"), "b");
    EXPECT_EQ(Read("b-backup-1.tvk"), "1");
    EXPECT_TRUE(Save("b.tvn", "new", 3));  // deeper: the read-only file only moves up
    EXPECT_EQ(Read("b-backup-3.tvk"), "2");
}

TEST_F(SafeFileWriterTest, BackupsCanGoToTheBackupFolder)
{
    ovGetApp()->_documentsFolder = P("docs") + "/";
    AppSettings::_saveBackupsToPath = true;
    fs::create_directory(_folder / "work");
    ASSERT_TRUE(Save("work/a.tvn", "one", 1));
    ASSERT_TRUE(Save("work/a.tvn", "two", 1));
    EXPECT_EQ(Read("docs/Backups/a-backup.tvk"), "one");
    EXPECT_FALSE(Exists("work/a-backup.tvk"));
    EXPECT_EQ(Read("work/a.tvn"), "two");

    // Without a documents folder (before start-up) they stay beside the target.
    ovGetApp()->_documentsFolder.clear();
    ASSERT_TRUE(Save("work/a.tvn", "three", 1));
    EXPECT_EQ(Read("work/a-backup.tvk"), "two");
}

TEST_F(SafeFileWriterTest, AChainInTheBackupFolderAndItsTraceLine)
{
    ovGetApp()->_documentsFolder = P("docs") + "/";
    AppSettings::_saveBackupsToPath = true;
    ovGetApp()->_extendedFunctions = true;
    for (const char* content : {"v1", "v2", "v3", "v4"})
        ASSERT_TRUE(Save("song.tvn", content, 3));
    ovGetApp()->_extendedFunctions = false;
    EXPECT_EQ(Names(), (FileNames{"docs", "song.tvn"}));
    EXPECT_EQ(Read("docs/Backups/song-backup-1.tvk"), "v3");
    EXPECT_EQ(Read("docs/Backups/song-backup-2.tvk"), "v2");
    EXPECT_EQ(Read("docs/Backups/song-backup-3.tvk"), "v1");
    // Each prepare of a chain names its first backup while the extended functions are on.
    const std::string line = "bakfile = " + P("docs/Backups/song-backup-1.tvk") + "\n";
    EXPECT_EQ(_trace, line + line + line + line);

    _trace.clear();
    ASSERT_TRUE(Save("song.tvn", "v5", 3));
    EXPECT_EQ(_trace, "");  // not without them
}

TEST_F(SafeFileWriterTest, BakNamingKeepsACopyBehindTheWholeName)
{
    for (const char* content : {"one", "two", "three"}) {
        SafeFileWriter writer(P("notes.txt"), 1, 1);
        ASSERT_TRUE(writer.Prepare());
        TempFolder::Write(writer.GetTempPath(), content);
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(Names(), (FileNames{"notes.txt", "notes.txt.bak"}));
    EXPECT_EQ(Read("notes.txt"), "three");
    EXPECT_EQ(Read("notes.txt.bak"), "two");
}

TEST_F(SafeFileWriterTest, MessagesInCzech)
{
    Write("a.tvn", "old");
    SetReadOnly(_folder / "a.tvn", true);
    SetLanguage(kCzech);
    EXPECT_FALSE(Save("a.tvn", "new", 0));
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, "Data " + P("a.tvn") +
                                     " nemohou b\xFDt zaps\xE1na.\nD\xF9vod: data jsou chr\xE1n\xECn\xE1 proti z\xE1pisu.");
    SetLanguage(kDanish);
    EXPECT_FALSE(Save("a.tvn", "new", 0));
    EXPECT_EQ(_ui.boxes.back().text,
              "Filen " + P("a.tvn") + " kan ikke gemmes.\n\xC5rsag: filen er skrivebeskyttet.");
    SetLanguage(kFrench);  // no French texts: English
    EXPECT_FALSE(Save("a.tvn", "new", 0));
    EXPECT_EQ(_ui.boxes.back().text,
              "File " + P("a.tvn") + " cannot be written.\nReason: the file is write-protected.");
    EXPECT_EQ(Read("a.tvn"), "old");
}

TEST_F(SafeFileWriterTest, TheCallerMayPointAtAnotherFile)
{
    Write("a.tvn", "old");
    TempFolder elsewhere;
    TempFolder::Write(elsewhere / "packed.bin", "packed");
    SafeFileWriter writer(P("a.tvn"), 1);
    ASSERT_TRUE(writer.Prepare());
    const std::string reserved = writer.GetTempPath();
    writer.SetTempPath((elsewhere / "packed.bin").string());
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Names(), (FileNames{"a-backup.tvk", "a.tvn"}));
    EXPECT_EQ(Read("a.tvn"), "packed");
    EXPECT_FALSE(fs::exists(reserved));
    EXPECT_FALSE(fs::exists(elsewhere / "packed.bin"));

    // A failed commit leaves the caller's file alone.
    TempFolder::Write(elsewhere / "second.bin", "second");
    {
        SafeFileWriter failing(P("a.tvn"), 0);
        ASSERT_TRUE(failing.Prepare());
        failing.SetTempPath((elsewhere / "second.bin").string());
        _ops.fail = FaultyOps::Replace;
        EXPECT_FALSE(failing.Commit());
    }
    EXPECT_EQ(TempFolder::Read(elsewhere / "second.bin"), "second");
    EXPECT_EQ(Names(), (FileNames{"a-backup.tvk", "a.tvn"}));
    EXPECT_EQ(Read("a.tvn"), "packed");
}

TEST_F(SafeFileWriterTest, PermissionsAndLinksAreKept)
{
    Write("shared.tvn", "old");
    fs::permissions(_folder / "shared.tvn",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(Save("shared.tvn", "new", 1));
    EXPECT_EQ(fs::status(_folder / "shared.tvn").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(Save("fresh.tvn", "new", 1));  // not the private mode of the temporary file
    EXPECT_EQ(fs::status(_folder / "fresh.tvn").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);

    fs::create_directory(_folder / "real");
    Write("real/doc.tvn", "old");
    fs::create_symlink(_folder / "real" / "doc.tvn", _folder / "link.tvn");
    ASSERT_TRUE(Save("link.tvn", "new", 1));
    EXPECT_TRUE(fs::is_symlink(_folder / "link.tvn"));
    EXPECT_EQ(Read("real/doc.tvn"), "new");
    EXPECT_EQ(Read("real/doc-backup.tvk"), "old");
}

TEST_F(SafeFileWriterTest, CheckWritableAndCreateEmptyFile)
{
    EXPECT_TRUE(CheckWritable(P("none")));
    Write("ro", "x");
    SetReadOnly(_folder / "ro", true);
    EXPECT_FALSE(CheckWritable(P("ro")));
    SetReadOnly(_folder / "ro", false);
    EXPECT_TRUE(CheckWritable(P("ro")));
    EXPECT_EQ(_ui.boxes.size(), 1u);

    Write("full", "content");
    EXPECT_TRUE(CreateEmptyFile(P("full")));
    EXPECT_EQ(Read("full"), "");
    SetLanguage(kSwedish);
    EXPECT_FALSE(CreateEmptyFile(P("missing/x")));
    EXPECT_EQ(_ui.boxes.back().text, "Filen " + P("missing/x") + " kan inte skrivas. ");
}
