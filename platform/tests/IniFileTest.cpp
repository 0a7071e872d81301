// IniFileTest.cpp: reading and writing ini files, round trips, bad names and concurrent writers.
#include "platform/IniFile.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kSample[] =
    "; settings of the test\n"
    "[General]\n"
    "createBackup=1\n"
    "  backupDepth  =  3  \n"
    "quoted=\"  spaced text  \"\n"
    "single='x'\n"
    "halfQuoted=\"abc\n"
    "empty=\n"
    "bare\n"
    "number=12abc\n"
    "negative= -7\n"
    "plus=+5\n"
    "word=abc\n"
    "huge=4294967297\n"
    "duplicate=first\n"
    "duplicate=second\n"
    "\n"
    "[ Path ]\n"
    "loadmidi=/home/u/midi\n"
    "[general]\n"
    "later=yes\n";

} // namespace

TEST(IniFile, ReadsValuesAsTheProfileFunctionsDo)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", kSample);
    const IniFile ini(folder / "t.ini");

    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"General", "createBackup", "1"},
        {"GENERAL", "CREATEBACKUP", "1"},       // names ignore letter case
        {"General", "backupDepth", "3"},        // blanks around key and value go
        {"General", "quoted", "  spaced text  "},  // one pair of quotes is dropped
        {"General", "single", "x"},
        {"General", "halfQuoted", "\"abc"},     // unmatched quote stays
        {"General", "empty", ""},
        {"General", "bare", ""},
        {"General", "duplicate", "first"},      // the first occurrence wins
        {"Path", "loadmidi", "/home/u/midi"},   // blanks inside the brackets go
        {"general", "later", "yes"},            // a repeated section is searched too
        {"General", "missing", "default"},
        {"Missing", "createBackup", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected);
    }
}

TEST(IniFile, ReadsIntegersAsTheProfileFunctionsDo)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", kSample);
    const IniFile ini(folder / "t.ini");

    struct Case { const char* key; int expected; };
    const Case cases[] = {
        {"createBackup", 1}, {"backupDepth", 3}, {"number", 12},  {"negative", -7},
        {"plus", 5},         {"word", 0},        {"huge", 1},     // wraps as 32 bits
        {"empty", 99},       // an empty value counts as missing
        {"missing", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInt("General", c.key, 99), c.expected);
    }
}

TEST(IniFile, ReadAllGivesEveryKeyAsTheSingleReadsFindIt)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", std::string("orphan=before any section\n") + kSample);
    const IniFile ini(folder / "t.ini");
    const std::vector<IniEntry> all = ini.ReadAll();

    // The first entry whose names match, ignoring letter case, as a read picks it.
    const auto lookUp = [&all](std::string_view section, std::string_view key) {
        const auto same = [](std::string_view a, std::string_view b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) ==
                       std::tolower(static_cast<unsigned char>(y));
            });
        };
        for (const IniEntry& e : all)
            if (same(e.section, section) && same(e.key, key))
                return std::optional<std::string>(e.value);
        return std::optional<std::string>();
    };
    struct Case { const char* section; const char* key; };
    const Case cases[] = {
        {"General", "createBackup"}, {"general", "BACKUPDEPTH"}, {"General", "quoted"},
        {"General", "single"},       {"General", "halfQuoted"},  {"General", "empty"},
        {"General", "bare"},         {"General", "number"},      {"General", "negative"},
        {"General", "plus"},         {"General", "word"},        {"General", "huge"},
        {"General", "duplicate"},    {"General", "later"},       {"Path", "loadmidi"},
        {"General", "missing"},      {"", "orphan"},             {"General", "orphan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const std::optional<std::string> found = lookUp(c.section, c.key);
        EXPECT_EQ(found, ini.Find(c.section, c.key));
        EXPECT_EQ(found ? IniFile::ParseInt(*found, 99) : 99, ini.ReadInt(c.section, c.key, 99));
    }
    EXPECT_EQ(lookUp("General", "duplicate"), "first");
    EXPECT_FALSE(lookUp("", "orphan").has_value());
    EXPECT_EQ(IniFile::ParseInt("4294967297", 0), 1);  // wraps as 32 bits
    EXPECT_EQ(IniFile::ParseInt("", 7), 7);

    EXPECT_TRUE(IniFile(folder / "none.ini").ReadAll().empty());
}

TEST(IniFile, CutsReadValuesAt255CharactersButFindKeepsThemWhole)
{
    TempFolder folder;
    IniFile ini(folder / "t.ini");
    const std::string longValue(300, 'v');
    ASSERT_TRUE(ini.WriteString("S", "k", longValue));
    EXPECT_EQ(ini.ReadString("S", "k"), std::string(255, 'v'));
    EXPECT_EQ(ini.Find("S", "k"), longValue);
    EXPECT_EQ(ini.ReadString("S", "missing", longValue), std::string(255, 'v'));
    EXPECT_FALSE(ini.Find("S", "missing").has_value());
}

TEST(IniFile, MissingFileGivesDefaultsAndFirstWriteCreatesFileAndFolders)
{
    TempFolder folder;
    IniFile ini(folder / "a" / "b" / "Tavrin.ini");
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(ini.ReadString("General", "x", "d"), "d");
    EXPECT_EQ(ini.ReadInt("General", "x", 5), 5);
    EXPECT_TRUE(ini.SectionNames().empty());

    ASSERT_TRUE(ini.WriteInt("General", "backupDepth", 4));
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[General]\nbackupDepth=4\n");
    EXPECT_EQ(ini.ReadInt("general", "BACKUPDEPTH", 0), 4);
}

TEST(IniFile, WritesKeepCommentsBlankLinesAndTheOtherLines)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini",
                      "; top comment\n"
                      "[General]\n"
                      "  a = 1 ; not a comment\n"
                      "\n"
                      "; about b\n"
                      "b=2\n"
                      "\n"
                      "[Other]\n"
                      "c=3\n");
    IniFile ini(folder / "t.ini");
    ASSERT_TRUE(ini.WriteString("general", "B", "20"));   // replaced in place, key spelled as stored
    ASSERT_TRUE(ini.WriteString("General", "new", "n"));  // after the section's last key
    ASSERT_TRUE(ini.WriteString("Added", "d", "4"));      // new section at the end
    EXPECT_EQ(TempFolder::Read(ini.Path()),
              "; top comment\n"
              "[General]\n"
              "  a = 1 ; not a comment\n"
              "\n"
              "; about b\n"
              "b=20\n"
              "new=n\n"
              "\n"
              "[Other]\n"
              "c=3\n"
              "[Added]\n"
              "d=4\n");
    EXPECT_EQ(ini.ReadString("General", "a"), "1 ; not a comment");
}

// The file is replaced by a new one on each write; one whose lines would come
// out the same is not touched (no wait for the disk at each start).
TEST(IniFile, WritingTheValuesAKeyHasLeavesTheFileAlone)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "[General]\nLoadfolder=/home/u\nb = two \n");
    IniFile ini(folder / "t.ini");
    const auto inode = [&] {
        struct stat st {};
        return ::stat(ini.Path().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(ini.WriteString("general", "LOADFOLDER", "/home/u"));
    ASSERT_TRUE(ini.WriteStrings({{"General", "Loadfolder", "/home/u"}}));
    EXPECT_EQ(inode(), first);
    // The same value spelled otherwise in the file is written in the writer's form.
    ASSERT_TRUE(ini.WriteString("General", "b", "two"));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[General]\nLoadfolder=/home/u\nb=two\n");
    const auto second = inode();
    ASSERT_TRUE(ini.WriteString("General", "Loadfolder", "/home/v"));
    EXPECT_NE(inode(), second);
    EXPECT_EQ(ini.ReadString("General", "Loadfolder"), "/home/v");
}

TEST(IniFile, AcceptsCrLfAndKeepsIt)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "[General]\r\na=1\r\nb = two \r\n");
    IniFile ini(folder / "t.ini");
    EXPECT_EQ(ini.ReadString("General", "b"), "two");
    EXPECT_EQ(ini.ReadInt("General", "a", 0), 1);
    ASSERT_TRUE(ini.WriteInt("General", "c", 3));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[General]\r\na=1\r\nb = two \r\nc=3\r\n");
}

TEST(IniFile, FileWithoutFinalLineEndAndWithByteOrderMark)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "\xEF\xBB\xBF[General]\na=1");
    IniFile ini(folder / "t.ini");
    EXPECT_EQ(ini.ReadInt("General", "a", 0), 1);
    ASSERT_TRUE(ini.WriteInt("General", "b", 2));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "\xEF\xBB\xBF[General]\na=1\nb=2\n");
}

TEST(IniFile, ValuesAreBytesWithoutConversion)
{
    TempFolder folder;
    IniFile ini(folder / "t.ini");
    const std::string cp1252 = "Gr\xFC\xDF" "e \x80";
    ASSERT_TRUE(ini.WriteString("Files", "recentFile", cp1252));
    EXPECT_EQ(ini.ReadString("Files", "recentFile"), cp1252);
}

TEST(IniFile, DeletesKeysAndSections)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
    IniFile ini(folder / "t.ini");
    ASSERT_TRUE(ini.DeleteKey("a", "X"));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[A]\ny=2\n[B]\nz=3\n[a]\nw=4\n");
    ASSERT_TRUE(ini.DeleteSection("A"));  // every section of that name
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[B]\nz=3\n");
    EXPECT_TRUE(ini.DeleteKey("B", "missing"));
    EXPECT_TRUE(ini.DeleteSection("Missing"));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[B]\nz=3\n");
}

TEST(IniFile, ListsSectionAndKeyNamesOnce)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "; c\n[A]\nx=1\nX=2\n[B]\n[a]\ny=3\n");
    const IniFile ini(folder / "t.ini");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ini.KeyNames("A"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(ini.KeyNames("B").empty());
}

TEST(IniFile, BatchWriteGivesTheSameFileAsSingleWrites)
{
    TempFolder folder;
    const std::string start = "; kept\n[General]\na=1\n\n[Other]\nc=3\n";
    TempFolder::Write(folder / "one.ini", start);
    TempFolder::Write(folder / "batch.ini", start);
    const std::vector<IniEntry> entries = {
        {"general", "A", "10"}, {"General", "new", "n"}, {"Added", "d", "4"}, {"Other", "c", ""}};
    IniFile one(folder / "one.ini");
    for (const IniEntry& e : entries)
        ASSERT_TRUE(one.WriteString(e.section, e.key, e.value));
    IniFile batch(folder / "batch.ini");
    ASSERT_TRUE(batch.WriteStrings(entries));
    EXPECT_EQ(TempFolder::Read(batch.Path()), TempFolder::Read(one.Path()));

}

TEST(IniFile, BatchWriteKeepsTheGoodEntriesAndHandsBackTheBadOnes)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "[General]\na=1\n");
    IniFile ini(folder / "t.ini");
    std::vector<IniEntry> refused;
    EXPECT_FALSE(ini.WriteStrings({{"General", "x", "1"},
                                   {"Path", "loadmidi", "/home/u/two\nlines"},
                                   {"General", "k=v", "2"},
                                   {"Path", "loadzok", "/home/u/zok\r"},
                                   {"General", "a", "3"}},
                                  &refused));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[General]\na=3\nx=1\n");
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].key, "loadmidi");
    EXPECT_EQ(refused[1].key, "k=v");
    EXPECT_EQ(refused[2].key, "loadzok");

    // Only bad entries: nothing to write, the file stays, the answer is still no.
    refused.clear();
    EXPECT_FALSE(ini.WriteStrings({{"General", "y", "a\nb"}}, &refused));
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[General]\na=3\nx=1\n");
}

TEST(IniFile, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    TempFolder folder;
    TempFolder::Write(folder / "t.ini", "[A]\nx=1\n");
    IniFile ini(folder / "t.ini");
    EXPECT_FALSE(ini.WriteString("A", "k=v", "1"));
    EXPECT_FALSE(ini.WriteString("A", "", "1"));
    EXPECT_FALSE(ini.WriteString("A", "[B]", "1"));
    EXPECT_FALSE(ini.WriteString("A", ";k", "1"));
    EXPECT_FALSE(ini.WriteString("A]", "k", "1"));
    EXPECT_FALSE(ini.WriteString("A", "k", "line\nother=2"));
    EXPECT_EQ(TempFolder::Read(ini.Path()), "[A]\nx=1\n");
}

TEST(IniFile, WriteFailsCleanlyWhenTheFileCannotBeReadOrWritten)
{
    TempFolder folder;
    // A folder where the file should be: cannot be read, so it is not replaced.
    std::filesystem::create_directory(folder / "dir.ini");
    IniFile asFolder(folder / "dir.ini");
    EXPECT_FALSE(asFolder.WriteString("A", "k", "v"));
    EXPECT_EQ(asFolder.ReadString("A", "k", "d"), "d");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));

    // A file where the folder should be.
    TempFolder::Write(folder / "plain", "keep");
    IniFile underFile(folder / "plain" / "t.ini");
    EXPECT_FALSE(underFile.WriteString("A", "k", "v"));
    EXPECT_EQ(TempFolder::Read(folder / "plain"), "keep");
}

TEST(IniFile, TwoObjectsOnOneFileSeeEachOthersWrites)
{
    TempFolder folder;
    IniFile first(folder / "t.ini");
    IniFile second(folder / "t.ini");
    ASSERT_TRUE(first.WriteInt("A", "k", 1));
    EXPECT_EQ(second.ReadInt("A", "k", 0), 1);
    ASSERT_TRUE(second.WriteInt("A", "k", 2));
    EXPECT_EQ(first.ReadInt("A", "k", 0), 2);
    // Only the file remains: the temporary file of each write is gone.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(IniFile, WritersInSeveralProcessesLoseNoKey)
{
    TempFolder folder;
    const fs::path file = folder / "shared.ini";
    constexpr int kWriters = 4;
    constexpr int kKeys = 40;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniFile ini(file);
            bool ok = true;
            for (int key = 0; key < kKeys; ++key)
                ok = ini.WriteInt("W" + std::to_string(writer), "k" + std::to_string(key), key) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniFile ini(file);
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(ini.KeyNames("W" + std::to_string(writer)).size(), static_cast<size_t>(kKeys));
}
