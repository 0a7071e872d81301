// LuaUserFilesTest.cpp: the user's Lua list files: dialog positions, recent
// files and favourites; odd characters, damaged files, limits.
#include "core/app/DialogPositionStore.h"
#include "core/files/FileUtils.h"
#include "core/lua/LuaUserFile.h"
#include "core/files/RecentFiles.h"

#include "testing/AppTestSupport.h"
#include "testing/LuaTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace {

// Paths a user may well have: every one must survive a write and a read.
const std::vector<std::string> kOddPaths = {
    "/home/u/Scores/plain.tvn",
    "/home/u/Scores/a]]b.tvn",
    "/home/u/Scores/]].tvn",
    "/home/u/Scores/say \"hi\".tvn",
    "/home/u/Scores/it's.tvn",
    "C:\\Noten\\Menuett \xE0 la fran\xE7" "aise.tvn",
    "/home/u/Scores/new\nline.tvn",
    "/home/u/Scores/back\\slash\\.tvn",
    "/home/u/Scores/[=[level]=].tvn",
};

class LuaUserFilesTest : public LuaTest
{
protected:
    std::string Read(const std::string& name) const { return TempFolder::Read(_folder / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(_folder / name); }
};

// ---- dialog positions ----

TEST_F(LuaUserFilesTest, DialogPositionsRoundTrip)
{
    DialogPositionStore store(Folder());
    EXPECT_EQ(store.Path(), Folder() + "dialogs.lua");
    store.Load();  // no file: no records, no problem
    EXPECT_TRUE(store.Records().empty());
    EXPECT_EQ(store.Problem(), "");

    const std::vector<DialogPosition> records = {
        {"ClefDialog", 100, 200, 340, 220},
        {"KeyDialog", -5, -1200, 0, 0},
        {"Odd \"name\" ]] \\ end", 1, 2, 3, 4},
        {"end", 7, 8, 9, 10},
        {"2ndDialog", 0, 0, 0, 0},
    };
    for (const DialogPosition& r : records)
        store.FindOrAdd(r.name) = r;
    ASSERT_TRUE(store.Save());

    DialogPositionStore again(Folder());
    again.Load();
    ASSERT_EQ(again.Records().size(), records.size());
    for (const DialogPosition& r : records) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(again.Contains(r.name));
        const DialogPosition& back = again.FindOrAdd(r.name);
        EXPECT_EQ(std::tie(back.x, back.y, back.width, back.height),
                  std::tie(r.x, r.y, r.width, r.height));
    }
    EXPECT_EQ(again.Records().size(), records.size());
    EXPECT_FALSE(again.Contains("keydialog"));  // names compare exactly
}

TEST_F(LuaUserFilesTest, WithoutAUserFolderDialogPositionsAreNeitherReadNorWritten)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(_folder.Path());
    DialogPositionStore store("");
    store.FindOrAdd("ClefDialog") = {"ClefDialog", 1, 2, 3, 4};
    EXPECT_TRUE(store.Save());
    store.Load();
    std::filesystem::current_path(before);
    EXPECT_FALSE(Exists("dialogs.lua"));
}

TEST_F(LuaUserFilesTest, DialogPositionsFileForm)
{
    DialogPositionStore store(Folder());
    store.FindOrAdd("ClefDialog") = {"ClefDialog", 10, -20, 300, 200};
    store.FindOrAdd("Odd name") = {"Odd name", 1, 2, 0, 0};
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read("dialogs.lua"), "-- dialogs.lua \n"
                                   "dialogpositions = { \n"
                                   " ClefDialog={10,-20,300,200},\n"
                                   " [\"Odd name\"]={1,2,0,0},\n"
                                   "} \n");
}

// Entries under number keys (a file written by hand, or by another program)
// are records too, named by the number, and are kept on the next save.
TEST_F(LuaUserFilesTest, DialogPositionsWithNumberKeysAreKept)
{
    File("dialogs.lua", "dialogpositions = { [12] = {1, 2, 3, 4}, B = {5, 6, 7, 8}, [3] = {9, 9, 9, 9}, "
                        "[4] = 'no table' }\n");
    DialogPositionStore store(Folder());
    store.Load();
    EXPECT_EQ(store.Problem(), "");
    ASSERT_EQ(store.Records().size(), 3u);
    ASSERT_TRUE(store.Contains("12"));
    ASSERT_TRUE(store.Contains("3"));
    EXPECT_EQ(store.FindOrAdd("12").height, 4);
    EXPECT_EQ(store.FindOrAdd("B").x, 5);
    ASSERT_TRUE(store.Save());
    DialogPositionStore again(Folder());
    again.Load();
    EXPECT_EQ(again.Records().size(), 3u);
    EXPECT_EQ(again.FindOrAdd("3").y, 9);
}

TEST_F(LuaUserFilesTest, FindOrAddAddsExactlyOneRecord)
{
    File("dialogs.lua", "dialogpositions = { A = {1, 2, 3, 4}, B = {5, 'x'} }");
    DialogPositionStore store(Folder());
    store.Load();
    ASSERT_EQ(store.Records().size(), 2u);
    EXPECT_EQ(store.FindOrAdd("A").width, 3);
    EXPECT_EQ(store.FindOrAdd("B").y, 0);  // not a number: 0
    EXPECT_EQ(store.Records().size(), 2u);
    DialogPosition& added = store.FindOrAdd("C");
    EXPECT_EQ(added.name, "C");
    EXPECT_EQ(std::tie(added.x, added.y, added.width, added.height), std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(store.Records().size(), 3u);
}

TEST_F(LuaUserFilesTest, DamagedDialogFileIsReportedAndKept)
{
    const std::string damaged = "dialogpositions = { A = {1, 2, 3, 4},\n";  // cut off
    File("dialogs.lua", damaged);
    DialogPositionStore store(Folder());
    store.Load();
    EXPECT_TRUE(store.Records().empty());
    EXPECT_NE(store.Problem().find("dialogs.lua could not be read"), std::string::npos)
        << store.Problem();
    ASSERT_EQ(_problems.Count(), 1u);
    EXPECT_EQ(_problems.Newest(), store.Problem());
    EXPECT_EQ(Read("dialogs.lua"), damaged);  // loading changes nothing

    store.FindOrAdd("ClefDialog").x = 5;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read("dialogs.lua.damaged"), damaged);
    DialogPositionStore again(Folder());
    again.Load();
    EXPECT_EQ(again.Records().size(), 1u);

    // A second damaged file is kept beside the first, which stays as it was.
    const std::string damagedAgain = "dialogpositions = nil error('again')";
    File("dialogs.lua", damagedAgain);
    DialogPositionStore third(Folder());
    third.Load();
    EXPECT_NE(third.Problem().find("dialogs.lua.2.damaged"), std::string::npos) << third.Problem();
    third.FindOrAdd("KeyDialog").x = 1;
    ASSERT_TRUE(third.Save());
    EXPECT_EQ(Read("dialogs.lua.damaged"), damaged);
    EXPECT_EQ(Read("dialogs.lua.2.damaged"), damagedAgain);
}

TEST_F(LuaUserFilesTest, FileWithoutItsTableIsDamaged)
{
    File("dialogs.lua", "dialogpositions = 5");
    DialogPositionStore store(Folder());
    store.Load();
    EXPECT_TRUE(store.Records().empty());
    EXPECT_NE(store.Problem().find("holds no table \"dialogpositions\""), std::string::npos);
}

// A new list file is not flushed to the disk, so a crash may leave it empty:
// that reads as no list, without a message and without a damaged copy.
TEST_F(LuaUserFilesTest, EmptyFileIsNoListAndNotDamaged)
{
    File("dialogs.lua", "");
    DialogPositionStore store(Folder());
    store.Load();
    EXPECT_TRUE(store.Records().empty());
    EXPECT_EQ(store.Problem(), "");
    File("mru.lua", "");
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Problem(), "");
    list.AddRecent("/d/c.tvn");
    EXPECT_FALSE(std::filesystem::exists(_folder / "mru.lua.damaged"));
    RecentFiles again(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/d/c.tvn"}));
}

// ---- recent files and favourites ----

TEST_F(LuaUserFilesTest, RecentListOrderDuplicatesAndMenuCount)
{
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(list.Count(), 0);
    for (const char* path : {"/d/a.tvn", "/d/b.tvn", "/d/c.tvn", "/d/d.tvn"})
        list.AddRecent(path);
    EXPECT_EQ(list.Get(0), "/d/d.tvn");
    EXPECT_EQ(list.Get(2), "/d/b.tvn");
    list.AddRecent("/d/b.tvn");  // the third entry moves to the front
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(0), "/d/b.tvn");
    EXPECT_EQ(list.Get(1), "/d/d.tvn");
    list.AddRecent("/d/B.tvn");  // another letter case is another entry
    EXPECT_EQ(list.Count(), 5);
    list.AddRecent("/d/NewDoc.TVN");  // never-saved documents are not recorded
    EXPECT_EQ(list.Count(), 5);
    // Indexes come from our own menus: outside the list is a fault of ours.
    EXPECT_DEATH(list.Get(5), "internal error: assertion");
    EXPECT_DEATH(list.Get(-1), "internal error: assertion");

    for (int i = 0; i < 10; ++i)
        list.AddRecent("/d/more" + std::to_string(i) + ".tvn");
    EXPECT_EQ(list.MenuCount(), 9);

    RecentFiles again(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(again.Entries(), list.Entries());
}

TEST_F(LuaUserFilesTest, RecentListKeepsFiveHundred)
{
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    for (int i = 1; i <= 501; ++i)
        list.Entries().push_back("/d/" + std::to_string(i) + ".tvn");
    list.Entries().resize(500);
    list.AddRecent("/d/new.tvn");
    ASSERT_EQ(list.Count(), 500);
    EXPECT_EQ(list.Get(0), "/d/new.tvn");
    EXPECT_EQ(list.Get(499), "/d/499.tvn");  // the oldest, 500, is gone
    RecentFiles again(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(again.Count(), 500);
}

TEST_F(LuaUserFilesTest, OpeningTheNewestEntryAgainLeavesTheFileAlone)
{
    File("mru.lua", "mru = { '/d/a.tvn', '/d/b.tvn' }");
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    list.AddRecent("/d/a.tvn");
    EXPECT_EQ(Read("mru.lua"), "mru = { '/d/a.tvn', '/d/b.tvn' }");
    list.AddRecent("/d/b.tvn");
    RecentFiles again(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/d/b.tvn", "/d/a.tvn"}));
    // A list without its file is written on the first entry, even an unchanged one.
    std::filesystem::remove(_folder / "mru.lua");
    again.AddRecent("/d/b.tvn");
    EXPECT_TRUE(Exists("mru.lua"));
}

TEST_F(LuaUserFilesTest, NomruLeavesTheFileAlone)
{
    const std::string before = File("mru.lua", "mru = { '/d/a.tvn' }");
    RecentFiles::SetRecordingEnabled(false);
    RecentFiles::SetPendingEntry(true);
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    list.AddRecent("/d/b.tvn");
    RecentFiles::SetRecordingEnabled(true);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Read("mru.lua"), "mru = { '/d/a.tvn' }");
    EXPECT_TRUE(RecentFiles::IsPendingEntry());
    list.AddRecent("/d/b.tvn");
    EXPECT_FALSE(RecentFiles::IsPendingEntry());
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(LuaUserFilesTest, OddPathsRoundTrip)
{
    for (RecentFiles::Kind kind : {RecentFiles::Kind::Recent, RecentFiles::Kind::Favorites}) {
        std::vector<std::string> paths;
        if (kind == RecentFiles::Kind::Favorites) {
            // Favourites must exist to load: make the odd names real files.
            for (const std::string& odd : kOddPaths) {
                paths.push_back(Folder() + "fav-" + odd.substr(odd.find_last_of("/\\") + 1));
                TempFolder::Write(ToDiskPath(paths.back()), "x");
            }
        } else {
            paths = kOddPaths;
        }
        RecentFiles list(kind, Folder());
        for (auto it = paths.rbegin(); it != paths.rend(); ++it)
            kind == RecentFiles::Kind::Recent ? list.AddRecent(*it) : list.AddFavorite(*it);
        RecentFiles again(kind, Folder());
        EXPECT_EQ(again.Entries(), paths);
        EXPECT_EQ(again.Problem(), "");
    }
}

TEST_F(LuaUserFilesTest, RecentFileForm)
{
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    list.AddRecent("/d/b.tvn");
    list.AddRecent("/d/a]].tvn");
    // Long brackets, and an escaped literal for the path they cannot hold.
    EXPECT_EQ(Read("mru.lua"), "-- mru.lua \nmru = { \n\"/d/a]].tvn\",\n[[/d/b.tvn]],\n} \n");

    const std::string favorite = File("fav.tvn", "x");
    RecentFiles favorites(RecentFiles::Kind::Favorites, Folder());
    favorites.AddFavorite(favorite);
    EXPECT_EQ(Read("Favorites.lua"), "-- favorites.lua \nfavorites = { \n[[" + favorite + "]],\n} \n");
}

TEST_F(LuaUserFilesTest, OlderLongBracketFilesStillLoad)
{
    File("mru.lua", "-- mru.lua \nmru = { \n[[/d/one.tvn]],\n[[C:\\x\\two.tvn]],\n} \n");
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/d/one.tvn", "C:\\x\\two.tvn"}));
}

TEST_F(LuaUserFilesTest, ElementsOfOtherTypes)
{
    File("mru.lua", "mru = { '/d/a.tvn', '', true, 42, {}, '/d/b.tvn' }");
    RecentFiles list(RecentFiles::Kind::Recent, Folder());
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/d/a.tvn", "42", "/d/b.tvn"}));
}

TEST_F(LuaUserFilesTest, FavouritesSkipDeletedDocumentsUntilWritten)
{
    const std::string kept = File("kept.tvn", "x");
    const std::string gone = Folder() + "gone.tvn";
    const std::string text = "favorites = { \"" + kept + "\", \"" + gone + "\" }";
    File("Favorites.lua", text);
    RecentFiles list(RecentFiles::Kind::Favorites, Folder());
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{kept}));
    EXPECT_EQ(Read("Favorites.lua"), text);
    list.Entries().clear();
    list.Entries().push_back(kept);
    ASSERT_TRUE(list.SaveFavorites());
    EXPECT_EQ(Read("Favorites.lua").find("gone"), std::string::npos);
}

TEST_F(LuaUserFilesTest, DamagedRecentFileIsReportedAndKept)
{
    for (const char* damaged : {"mru = { [[/d/a.tvn]], [[/d/b", "mru = nil", "while true do end x"}) {
        SCOPED_TRACE(damaged);
        std::filesystem::remove(_folder / "mru.lua.damaged");
        File("mru.lua", damaged);
        RecentFiles list(RecentFiles::Kind::Recent, Folder());
        EXPECT_EQ(list.Count(), 0);
        EXPECT_NE(list.Problem().find("mru.lua"), std::string::npos);
        EXPECT_NE(list.Problem().find("mru.lua.damaged"), std::string::npos);
        EXPECT_EQ(Read("mru.lua"), damaged);  // not overwritten until the list changes
        list.AddRecent("/d/c.tvn");
        EXPECT_EQ(Read("mru.lua.damaged"), damaged);
        RecentFiles again(RecentFiles::Kind::Recent, Folder());
        EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/d/c.tvn"}));
    }
}

TEST_F(LuaUserFilesTest, UnwritableFileKeepsTheListInMemory)
{
    RecentFiles list(RecentFiles::Kind::Recent, Folder() + "no/such/folder");
    list.AddRecent("/d/a.tvn");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.SaveRecent());
}

TEST_F(LuaUserFilesTest, LuaKeysAreBareOnlyForPlainNames)
{
    EXPECT_EQ(LuaUserFile::Key("ClefDialog_2"), "ClefDialog_2");
    EXPECT_EQ(LuaUserFile::Key("end"), "[\"end\"]");
    EXPECT_EQ(LuaUserFile::Key("2nd"), "[\"2nd\"]");
    EXPECT_EQ(LuaUserFile::Key(""), "[\"\"]");
    EXPECT_EQ(LuaUserFile::Key("a b"), "[\"a b\"]");
    EXPECT_EQ(LuaUserFile::Key("Gr\xF6\xDF" "e"), "[\"Gr\xF6\xDF" "e\"]");
}

} // namespace

// ---- the lists of the running program ----

TEST_F(AppFixture, ListsOfTheRunningProgramLieInItsFolders)
{
    App& app = Start();
    // A recent list the program ships is copied to the user once.
    WriteFile(DataFolder() / "Config" / "mru.lua", "mru = { [[/d/shipped.tvn]], }");
    RecentFiles recent(RecentFiles::Kind::Recent);
    EXPECT_EQ(recent.Path(), app.GetUserConfigFolder() + "mru.lua");
    EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/d/shipped.tvn"}));
    recent.AddRecent("/d/mine.tvn");
    EXPECT_EQ(RecentFiles(RecentFiles::Kind::Recent).Count(), 2);

    RecentFiles favorites(RecentFiles::Kind::Favorites);
    EXPECT_EQ(favorites.Path(), app.GetUserConfigFolder() + "Favorites.lua");
    EXPECT_EQ(favorites.Count(), 0);

    DialogPositionStore positions;
    EXPECT_EQ(positions.Path(), app.GetUserFolder() + "dialogs.lua");
}
