// PathUtilsTest.cpp: taking paths apart and putting them together, with either separator.
#include "core/files/PathUtils.h"

#include <gtest/gtest.h>

TEST(PathUtils, TakesPathsApartWithEitherSeparator)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* title;
        const char* extension;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"K:/Sandbox/len120.txt", "K:/Sandbox/", "len120.txt", "len120", ".txt", "K:/Sandbox/len120"},
        {"K:\\Sandbox\\len120.txt", "K:\\Sandbox\\", "len120.txt", "len120", ".txt", "K:\\Sandbox\\len120"},
        {"/home/u/a\\b.c.tvn", "/home/u/a\\", "b.c.tvn", "b.c", ".tvn", "/home/u/a\\b.c"},
        {"K:/a.b/c", "K:/a.b/", "c", "c", "", "K:/a.b/c"},
        {"K:\\a.b\\c", "K:\\a.b\\", "c", "c", "", "K:\\a.b\\c"},
        {"K:/a", "K:/", "a", "a", "", "K:/a"},
        {"K:/a/", "K:/a/", "", "", "", "K:/a/"},
        {"K:/", "K:/", "", "", "", "K:/"},
        {"/", "/", "", "", "", "/"},
        {"aaa", "", "aaa", "aaa", "", "aaa"},
        {"C:x.tvn", "C:", "x.tvn", "x", ".tvn", "C:x"},
        {"", "", "", "", "", ""},
        {".hidden", "", ".hidden", "", ".hidden", ""},
        {"name.", "", "name.", "name", ".", "name"},
        // Colons are ordinary characters in Linux names, away from a drive head.
        {"/scores/take 12:30.tvn", "/scores/", "take 12:30.tvn", "take 12:30", ".tvn", "/scores/take 12:30"},
        {"ab:c.txt", "", "ab:c.txt", "ab:c", ".txt", "ab:c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPathOnly(c.path), c.folder);
        EXPECT_EQ(GetFileNameFromPath(c.path), c.name);
        EXPECT_EQ(GetFileTitleFromPath(c.path), c.title);
        EXPECT_EQ(GetExtensionFromPath(c.path), c.extension);
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension);
        // The pieces always put the path back together.
        EXPECT_EQ(GetPathOnly(c.path) + GetFileNameFromPath(c.path), c.path);
        EXPECT_EQ(RemoveExtension(c.path) + GetExtensionFromPath(c.path), c.path);
    }
}

TEST(PathUtils, ChangeAndReplaceExtension)
{
    struct Case { const char* path; const char* extension; const char* result; };
    const Case cases[] = {
        {"K:/Sandbox/len120", "mnop", "K:/Sandbox/len120.mnop"},
        {"K:/Sandbox/len120", "", "K:/Sandbox/len120"},
        {"K:/Sandbox/len120.txt", "mid", "K:/Sandbox/len120.mid"},
        {"K:/Sandbox/len120.txt", ".mid", "K:/Sandbox/len120.mid"},
        {"K:/Sandbox/len120.txt", "", "K:/Sandbox/len120"},
        {"K:/a.b/c", ".tvk", "K:/a.b/c.tvk"},
        {"song.tvn", ".~~~", "song.~~~"},
        {"", "x", ".x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.extension);
        EXPECT_EQ(ChangeExtension(c.path, c.extension), c.result);
        std::string p = c.path;
        ReplaceExtension(p, c.extension);
        EXPECT_EQ(p, c.result);
    }
}

TEST(PathUtils, AddExtensionIfDifferentComparesWithTheDotAndIgnoresCase)
{
    struct Case { const char* path; const char* extension; const char* result; };
    const Case cases[] = {
        {"a/song.tvn", ".tvn", "a/song.tvn"},
        {"a/song.TVN", ".tvn", "a/song.TVN"},
        {"a/song", ".tvn", "a/song.tvn"},
        {"a/song.txt", ".tvn", "a/song.txt.tvn"},
        {"a/x.txt", "txt", "a/x.txt.txt"},  // the extension found carries its dot
        {"a/x", "txt", "a/x.txt"},
        {"a/x", "", "a/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.extension);
        EXPECT_EQ(AddExtensionIfDifferent(c.path, c.extension), c.result);
        std::string p = c.path;
        EnsureExtension(p, c.extension);
        EXPECT_EQ(p, c.result);
    }
}

TEST(PathUtils, InsertsBeforeTheExtensionOrTheName)
{
    std::string p = "K:/Sandbox/len120.txt";
    AppendToFileTitle(p, "x");
    EXPECT_EQ(p, "K:/Sandbox/len120x.txt");
    PrependToFileName(p, "y");
    EXPECT_EQ(p, "K:/Sandbox/ylen120x.txt");

    EXPECT_EQ(WithTextBeforeExtension("a.b\\song", "-backup"), "a.b\\song-backup");
    EXPECT_EQ(WithTextBeforeExtension("song.tvn", "-backup-2"), "song-backup-2.tvn");
    EXPECT_EQ(WithTextBeforeFileName("song.tvn", "~"), "~song.tvn");
    EXPECT_EQ(WithTextBeforeFileName("a\\b\\", "c"), "a\\b\\c");
}

TEST(PathUtils, GetParentFolderIgnoresATrailingSeparator)
{
    struct Case { const char* folder; const char* parent; };
    const Case cases[] = {
        {"K:/a/b/", "K:/a/"}, {"K:/a/b", "K:/a/"}, {"K:\\a\\b\\", "K:\\a\\"},
        {"K:/a", "K:/"}, {"K:/", ""}, {"abc", ""}, {"", ""},
        {"/home/u/", "/home/"}, {"/home", "/"}, {"/", ""}, {"a/b", "a/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(GetParentFolder(c.folder), c.parent);
    }
}

TEST(PathUtils, TrailingSeparatorAndAbsolutePaths)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"", "/"}, {"a", "a/"}, {"a/", "a/"}, {"a\\", "a\\"}, {"/x/y", "/x/y/"}};
    for (const Case& c : cases) {
        std::string p = c.in;
        AddTrailingSeparator(p);
        EXPECT_EQ(p, c.out) << c.in;
    }
    EXPECT_TRUE(IsAbsolutePath("/home"));
    EXPECT_TRUE(IsAbsolutePath("\\share"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath("a"));
    EXPECT_FALSE(IsAbsolutePath("home/u"));
    EXPECT_FALSE(IsAbsolutePath("C:\\x"));  // no drive letters here
}

TEST(PathUtils, ShortenInMiddleGivesExactlyTheMaximum)
{
    struct Case { const char* text; int max; const char* result; };
    const Case cases[] = {
        {"abcdefghijkl", 10, "abcd..ijkl"},
        {"abc", 10, "abc"},
        {"abcdefghij", 10, "abcd..ghij"},  // exactly n characters is shortened too
        {"abcdefghi", 10, "abcdefghi"},
        {"abcdefgh", 7, "ab..fgh"},
        {"abcdef", 2, ".."},
        {"abcdef", 1, "a"},
        {"abcdef", 0, ""},
        {"abcdef", -5, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.max));
        EXPECT_EQ(ShortenInMiddle(c.text, c.max), c.result);
    }
}

TEST(PathUtils, ValidFileNamesAndPaths)
{
    EXPECT_TRUE(IsValidFileName(""));
    EXPECT_TRUE(IsValidFileName("song 1.tvn"));
    for (const char* bad : {"a<b", "a>b", "a:b", "a\"b", "a/b", "a\\b", "a|b", "a\nb", "a\rb", "a\tb", "a*", "a?"})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;

    std::string name = "a<b>";
    MakeValidFileName(name);
    EXPECT_EQ(name, "a_b_");
    name = "x:/\\y?";
    RemoveInvalidFileNameChars(name);
    EXPECT_EQ(name, "xy");

    EXPECT_TRUE(IsValidPath(""));
    EXPECT_TRUE(IsValidPath("E:\\a\\bc"));
    EXPECT_TRUE(IsValidPath("/home/u/a b.tvn"));
    EXPECT_FALSE(IsValidPath("E:\\a:bc"));
    EXPECT_FALSE(IsValidPath("/a|b"));
    EXPECT_FALSE(IsValidPath("a*"));

    std::string path = "E:\\a:bc";
    MakeValidPath(path);
    EXPECT_EQ(path, "E:\\a_bc");
    path = "/x/a:b<c>\"d|e?f*g\th";
    MakeValidPath(path);
    EXPECT_EQ(path, "/x/a_b_c__d_e_f_g_h");
    EXPECT_TRUE(IsValidPath(path));
}
