// FileUtilsTest.cpp: wildcards, files, folders, moves, copies and temporary files on a real disk.
#include "core/files/FileUtils.h"

#include "core/files/PathUtils.h"
#include "core/text/CodePage.h"
#include "core/text/NativePath.h"
#include "testing/FileTestSupport.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

using FileUtils = FileTest;

TEST(Wildcards, MatchLikeTheDocumentsHomeSystem)
{
    struct Case { const char* name; const char* pattern; bool match; };
    const Case cases[] = {
        {"song.tvn", "*.tvn", true},
        {"SONG.TVN", "*.tvn", true},
        {"x.tvnx", "*.tvn", false},
        {"song.tvn", "*.*", true},
        {"README", "*.*", true},    // no extension still matches "*.*"
        {".hidden", "*.*", true},
        {"README", "*", true},
        {"README", "*.", true},
        {"a.txt", "*.", false},
        {"abc.mid", "a?c.mid", true},
        {"ac.mid", "a?c.mid", false},
        {"AutoRestore_3.txt", "AutoRestore_*.txt", true},
        {"AutoRestore_3.txt.bak", "AutoRestore_*.txt", false},
        {"a.b.c", "*.c", true},
        {"x.tiff", "*.tif?", true},
        {"", "*", true},
        {"", "?", false},
        {"abc", "", false},
        {"mm.tvn", "m*m*.tvn", true},
        {"song", "song.*", true},
        {"songs", "song.*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(DiskPaths, BackslashesSeparateFoldersAndTheBytesStay)
{
    EXPECT_EQ(ToDiskPath("a\\b/c.tvn"), fs::path("a/b/c.tvn"));
    EXPECT_EQ(ToDiskPath("/tmp/M\xC3\xA4rz.tvn"), fs::path("/tmp/M\xC3\xA4rz.tvn"));
    EXPECT_EQ(ToDiskPath("/tmp/\xD0\x94\\x"), fs::path("/tmp/\xD0\x94/x"));
    // Only where a path goes into a document is it turned into Windows-1252.
    EXPECT_EQ(FromNativePath("/tmp/M\xC3\xA4rz.tvn"), "/tmp/M\xE4rz.tvn");
    EXPECT_EQ(ToNativePath("/tmp/M\xE4rz.tvn"), fs::path("/tmp/M\xC3\xA4rz.tvn"));
}

TEST_F(FileUtils, PathsTheCodePageCannotSpellOpenSaveAndCopy)
{
    const std::string folder = P("\xD0\x94\xD0\xBE\xD0\xBA");  // Cyrillic
    ASSERT_TRUE(CreateFolderPath(folder + "/sub"));
    EXPECT_TRUE(ExistDirectory(folder + "/sub"));
    const std::string file = folder + "/\xE6\x97\xA5.tvn";
    Write("\xD0\x94\xD0\xBE\xD0\xBA/\xE6\x97\xA5.tvn", "abc");
    EXPECT_TRUE(FileExist(file));
    EXPECT_EQ(LenFile(file), 3);
    EXPECT_EQ(ReadFileToString(file), "abc");
    ASSERT_TRUE(CopyFileChecked(file, folder + "/sub/copy.tvn"));
    EXPECT_EQ(ReadFileToString(folder + "/sub/copy.tvn"), "abc");
    EXPECT_EQ(GetLongPathForm(folder + "/\xE6\x97\xA5.TVN"), file);
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(FileExist(file));
}

TEST_F(FileUtils, ExistenceAndLength)
{
    Write("a.txt", "12345");
    EXPECT_TRUE(FileExist(P("a.txt")));
    EXPECT_TRUE(FileExist(_folder.Path().string()));  // folders count too
    EXPECT_FALSE(FileExist(P("b.txt")));
    EXPECT_FALSE(FileExist(""));
    EXPECT_TRUE(ExistDirectory(_folder.Path().string()));
    EXPECT_FALSE(ExistDirectory(P("a.txt")));
    EXPECT_FALSE(ExistDirectory(""));
    EXPECT_EQ(LenFile(P("a.txt")), 5);
    EXPECT_EQ(LenFile(P("b.txt")), -1);
    // Backslashes from documents work on disk as well.
    fs::create_directory(_folder / "sub");
    Write("sub/c.txt", "x");
    EXPECT_TRUE(FileExist(_folder.Path().string() + "\\sub\\c.txt"));
}

TEST_F(FileUtils, CreateFolderReportsAMissingParentAndReturnsOtherErrors)
{
    EXPECT_EQ(CreateFolder(P("new")), 1);
    EXPECT_TRUE(fs::is_directory(_folder / "new"));
    EXPECT_TRUE(_ui.boxes.empty());

    EXPECT_EQ(CreateFolder(P("new")), EEXIST);  // no message for this refusal
    EXPECT_TRUE(_ui.boxes.empty());

    EXPECT_EQ(CreateFolder(P("missing/child")), 0);
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].text, "Couldn't create folder '" + P("missing/child") + "'");

    SetLanguage(kGerman);
    CreateFolder(P("missing/child"));
    EXPECT_EQ(_ui.boxes.back().text, "Ordner '" + P("missing/child") + "' konnte nicht erzeugt werden");
    SetLanguage(kCzech);
    CreateFolder(P("missing/child"));
    EXPECT_EQ(_ui.boxes.back().text, "Nemohu vytvo\xF8it adres\xE1\xF8 '" + P("missing/child") + "'");
    SetLanguage(kFrench);  // no French text: English
    CreateFolder(P("missing/child"));
    EXPECT_EQ(_ui.boxes.back().text, "Couldn't create folder '" + P("missing/child") + "'");
    EXPECT_FALSE(Exists("missing"));
}

TEST_F(FileUtils, CreateFolderPathMakesEveryMissingLevel)
{
    EXPECT_TRUE(CreateFolderPath(P("a/b\\c/")));
    EXPECT_TRUE(fs::is_directory(_folder / "a" / "b" / "c"));
    EXPECT_TRUE(CreateFolderPath(P("a/b/c")));  // existing: nothing to do

    // A file in the way: nothing below it is attempted.
    Write("file", "x");
    EXPECT_FALSE(CreateFolderPath(P("file/d/e")));
    EXPECT_FALSE(fs::exists(_folder / "file" / "d"));
}

TEST_F(FileUtils, RemoveFolderRemovesOnlyEmptyFolders)
{
    fs::create_directories(_folder / "full" / "x");
    fs::create_directory(_folder / "empty");
    Write("f", "x");
    EXPECT_FALSE(RemoveFolder(P("full")));
    EXPECT_TRUE(RemoveFolder(P("empty")));
    EXPECT_FALSE(RemoveFolder(P("f")));  // never a file
    EXPECT_TRUE(Exists("f"));
    EXPECT_TRUE(Exists("full"));
    EXPECT_FALSE(Exists("empty"));
}

TEST_F(FileUtils, RemoveFileDeletesFilesAndReportsWhatStays)
{
    Write("a.txt", "x");
    EXPECT_TRUE(RemoveFile(P("a.txt")));
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_TRUE(RemoveFile(P("a.txt")));  // nothing there: nothing to say
    EXPECT_TRUE(_ui.boxes.empty());

    fs::create_directory(_folder / "dir");
    EXPECT_FALSE(RemoveFile(P("dir")));
    EXPECT_TRUE(Exists("dir"));
    ASSERT_EQ(_ui.boxes.size(), 2u);
    EXPECT_EQ(_ui.boxes[0].text, "DeleteFile => Error " + std::to_string(EISDIR));
    EXPECT_EQ(_ui.boxes[1].text, "DeleteFile not successful for " + P("dir") + ".");
}

TEST_F(FileUtils, DeleteMatchingFilesUsesTheFullPathAndLeavesTheCurrentFolder)
{
    // Created in an order that differs from the name order, so the trace shows
    // that the deletion order does not follow the folder's listing.
    for (const char* name : {"c.txt", "z.tmp", "d", "a.tmp", "B.TMP"})
        Write(name, "x");
    fs::create_directory(_folder / "e.tmp");  // a folder is never deleted
    // A file of the same name in the current folder must survive.
    TempFolder elsewhere;
    TempFolder::Write(elsewhere / "a.tmp", "keep");
    {
        CurrentFolderGuard inElsewhere(elsewhere.Path());
        EXPECT_EQ(DeleteMatchingFiles(P("*.tmp")), 3);
        EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.Path()));
    }
    EXPECT_TRUE(fs::exists(elsewhere / "a.tmp"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.txt", "d", "e.tmp"}));
    // Byte order of the names: upper case before lower case.
    EXPECT_EQ(_trace, "B.TMP\r\na.tmp\r\nz.tmp\r\n");

    _trace.clear();
    EXPECT_EQ(DeleteMatchingFiles(P("*.*")), 2);  // "d" has no extension and goes too
    EXPECT_EQ(_trace, "c.txt\r\nd\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"e.tmp"}));
    EXPECT_EQ(DeleteMatchingFiles(P("missing/*.*")), 0);
    EXPECT_EQ(DeleteMatchingFiles(_folder.Path().string() + "\\e.*"), 0);  // only the folder matches
    EXPECT_TRUE(Exists("e.tmp"));
}

TEST_F(FileUtils, MoveFileRetryingNeverReplacesAndReportsAfterFiveAttempts)
{
    std::vector<std::chrono::milliseconds> pauses;   // taken, not slept
    ScopedRetryPause pause([&](std::chrono::milliseconds ms) { pauses.push_back(ms); });
    Write("old.txt", "old");
    EXPECT_TRUE(MoveFileRetrying(P("old.txt"), P("new.txt"), true));
    EXPECT_EQ(Read("new.txt"), "old");
    EXPECT_FALSE(Exists("old.txt"));

    Write("other.txt", "other");
    try {
        MoveFileRetrying(P("other.txt"), P("new.txt"), true);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string start = "Rename " + P("other.txt") + "\n -> " + P("new.txt") +
                                  "\n5 times not successful.";
        EXPECT_EQ(std::string(e.what()).substr(0, start.size()), start);
    }
    EXPECT_EQ(Read("new.txt"), "old");
    EXPECT_EQ(Read("other.txt"), "other");
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(5, std::chrono::milliseconds(100)));

    SetLanguage(kGerman);
    EXPECT_FALSE(MoveFileRetrying(P("other.txt"), P("new.txt"), false));
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_EQ(_ui.boxes[0].icon, MessageIcon::Error);
    const std::string start = "Umbenennen " + P("other.txt") + "\n -> " + P("new.txt") +
                              "\n5 mal fehlgeschlagen.";
    EXPECT_EQ(_ui.boxes[0].text.substr(0, start.size()), start);
}

TEST_F(FileUtils, CopyFileCheckedNeverOverwrites)
{
    Write("a.txt", "aaa");
    Write("b.txt", "bbb");
    EXPECT_TRUE(CopyFileChecked(P("a.txt"), P("c.txt")));
    EXPECT_EQ(Read("c.txt"), "aaa");
    EXPECT_TRUE(_ui.boxes.empty());

    EXPECT_FALSE(CopyFileChecked(P("a.txt"), P("b.txt")));
    EXPECT_EQ(Read("b.txt"), "bbb");
    ASSERT_EQ(_ui.boxes.size(), 1u);
    const std::string start = "Failed to copy file\nfrom: " + P("a.txt") + "\nto: " + P("b.txt") + "\nError: ";
    EXPECT_EQ(_ui.boxes[0].text.substr(0, start.size()), start);
    EXPECT_GT(_ui.boxes[0].text.size(), start.size());
}

TEST_F(FileUtils, ReportFileNotFoundShowsAnError)
{
    ReportFileNotFound("/x/y.tvn");
    SetLanguage(kDanish);
    ReportFileNotFound("/x/y.tvn");
    ASSERT_EQ(_ui.boxes.size(), 2u);
    EXPECT_EQ(_ui.boxes[0].text, "File /x/y.tvn not found!");
    EXPECT_EQ(_ui.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(_ui.boxes[1].text, "Fil /x/y.tvn ikke fundet");
}

TEST_F(FileUtils, ReadsWholeFilesAndStreams)
{
    const std::string bytes("a\0b\r\nc\xFF", 7);
    Write("bin", bytes);
    EXPECT_EQ(ReadFileToString(P("bin")), bytes);
    std::string out = "old";
    EXPECT_TRUE(ReadFileToString(P("bin"), out));
    EXPECT_EQ(out, bytes);
    EXPECT_FALSE(ReadFileToString(P("missing"), out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReadFileToString(_folder.Path().string()), "");  // a folder reads as nothing

    std::istringstream in("stream text");
    in.get();
    ReadStreamToString(in, out);
    EXPECT_EQ(out, "stream text");  // always from the start
}

TEST_F(FileUtils, TemporaryFilesAreReservedUnderUniqueNames)
{
    const std::string folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');

    const std::string a = MakeTempFilePath("mid");
    const std::string b = MakeTempFilePath("mid");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, folder.size()), folder);
    EXPECT_EQ(GetFileNameFromPath(a).substr(0, 3), "mid");
    EXPECT_EQ(GetExtensionFromPath(a), ".mid");
    EXPECT_TRUE(fs::is_regular_file(a));  // the name stays reserved
    EXPECT_EQ(fs::file_size(a), 0u);
    EXPECT_EQ(fs::status(a).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // An "extension" cannot lead the file out of the temporary folder.
    const std::string c = MakeTempFilePath("x/../../etc");
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(GetPathOnly(c), folder);

    // An extension outside ASCII keeps its bytes.
    const std::string e = MakeTempFilePath("m\xC3\xA4x");
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(GetExtensionFromPath(e), ".m\xC3\xA4x");
    EXPECT_TRUE(fs::is_regular_file(ToDiskPath(e)));
    fs::remove(ToDiskPath(e));

    const std::string d = MakeTempFileName();
    EXPECT_EQ(GetFileNameFromPath(d).substr(0, 3), "bmp");
    EXPECT_EQ(GetExtensionFromPath(d), ".tmp");
    for (const std::string& f : {a, b, c, d})
        fs::remove(f);
}

TEST_F(FileUtils, LongPathFormTakesTheSpellingOnDisk)
{
    fs::create_directories(_folder / "Scores" / "Bach");
    Write("Scores/Bach/Air.TVN", "x");
    const std::string root = _folder.Path().string();

    EXPECT_EQ(GetLongPathForm(root + "/scores/BACH/air.tvn"), root + "/Scores/Bach/Air.TVN");
    EXPECT_EQ(GetLongPathForm(root + "\\scores\\bach\\"), root + "/Scores/Bach/");
    EXPECT_EQ(GetLongPathForm(root + "/Scores/Bach/Air.TVN"), root + "/Scores/Bach/Air.TVN");
    EXPECT_EQ(GetLongPathForm(root + "/scores/missing.tvn"), "");
    EXPECT_EQ(GetLongPathForm(""), "");

    // Names outside ASCII: found by their bytes, ASCII letters in any case.
    fs::create_directory(_folder / "M\xC3\xA4rz");
    fs::create_directory(_folder / "\xE6\x97\xA5");
    EXPECT_EQ(GetLongPathForm(root + "/m\xC3\xA4rz"), root + "/M\xC3\xA4rz");
    EXPECT_EQ(GetLongPathForm(root + "/\xE6\x97\xA5/"), root + "/\xE6\x97\xA5/");
    EXPECT_EQ(GetLongPathForm(root + "/?"), "");

    char buffer[512];
    const std::string path = root + "/SCORES/bach/AIR.tvn";
    const std::string expected = root + "/Scores/Bach/Air.TVN";
    EXPECT_EQ(GetLongPathForm(path.c_str(), buffer, sizeof buffer), expected.size());
    EXPECT_STREQ(buffer, expected.c_str());

    // Too small: nothing written, the size needed returned.
    char small[8] = "keep";
    EXPECT_EQ(GetLongPathForm(path.c_str(), small, sizeof small), expected.size() + 1);
    EXPECT_STREQ(small, "keep");
    EXPECT_EQ(GetLongPathForm(path.c_str(), small, expected.size()), expected.size() + 1);

    errno = 0;
    EXPECT_EQ(GetLongPathForm(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(GetLongPathForm(path.c_str(), nullptr, 10), 0u);
    EXPECT_EQ(GetLongPathForm((root + "/nothing").c_str(), buffer, sizeof buffer), 0u);
}

TEST_F(FileUtils, DriveKinds)
{
    EXPECT_EQ(GetDriveKind(""), -1);
    EXPECT_EQ(GetDriveKind("/"), -1);
    EXPECT_EQ(GetDriveKind("\\\\server\\share"), 4);
    EXPECT_EQ(GetDriveKind("//server/share"), 4);
    const int kind = GetDriveKind(_folder.Path().string());
    EXPECT_TRUE(kind == 3 || kind == 4 || kind == 6) << kind;
    EXPECT_TRUE(IsUsableDrive(_folder.Path().string()));
    EXPECT_TRUE(IsKnownDrive(P("not/yet/made")));  // judged by the nearest existing folder
    EXPECT_FALSE(IsKnownDrive("x"));
}

TEST_F(FileUtils, CurrentFolder)
{
    CurrentFolderGuard restore(fs::current_path());
    EXPECT_TRUE(SetCurrentFolder(_folder.Path().string()));
    EXPECT_TRUE(fs::equivalent(GetCurrentFolder(), _folder.Path()));
    EXPECT_FALSE(SetCurrentFolder(P("missing")));
    EXPECT_TRUE(fs::equivalent(GetCurrentFolder(), _folder.Path()));
}
