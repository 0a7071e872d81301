// BitmapSupportTest.cpp: finding bitmap files, numbered names and tiling pieces.
#include "core/files/BitmapSupport.h"

#include "core/app/App.h"
#include "testing/FileTestSupport.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class BitmapSupportTest : public FileTest
{
protected:
    void TearDown() override
    {
        ovGetApp()->_bitmapsFolder.clear();
        FileTest::TearDown();
    }
};

} // namespace

TEST(BitmapTiling, WholeColumnsAndRowsThenTheRests)
{
    // A 10 x 10 bitmap over 25 x 15 at (100, 200).
    const std::vector<CRect> expected = {
        {100, 200, 110, 210}, {100, 210, 110, 215},
        {110, 200, 120, 210}, {110, 210, 120, 215},
        {120, 200, 125, 210}, {120, 210, 125, 215},
    };
    EXPECT_EQ(TilePieces(10, 10, CRect(100, 200, 125, 215)), expected);

    // Exact fits have no rest pieces.
    EXPECT_EQ(TilePieces(5, 5, CRect(0, 0, 10, 5)),
              (std::vector<CRect>{{0, 0, 5, 5}, {5, 0, 10, 5}}));
    // A bitmap larger than the area gives one cut piece.
    EXPECT_EQ(TilePieces(50, 50, CRect(0, 0, 20, 10)), (std::vector<CRect>{{0, 0, 20, 10}}));
    // Nothing for empty bitmaps or areas, never a division by zero.
    EXPECT_TRUE(TilePieces(0, 10, CRect(0, 0, 20, 10)).empty());
    EXPECT_TRUE(TilePieces(10, -1, CRect(0, 0, 20, 10)).empty());
    EXPECT_TRUE(TilePieces(10, 10, CRect(20, 0, 10, 10)).empty());
}

TEST(BitmapNames, NumberedNamesAreCut)
{
    EXPECT_EQ(FormatBitmapName("Note%d.bmp", 3), "Note3.bmp");
    const std::string longFormat = std::string(150, 'n') + "%d";
    EXPECT_EQ(FormatBitmapName(longFormat.c_str(), 1), std::string(99, 'n'));
}

TEST_F(BitmapSupportTest, TheBitmapFolderComesFirst)
{
    fs::create_directory(_folder / "Bitmaps");
    Write("Bitmaps/SpinUp.bmp", "in folder");
    ovGetApp()->_bitmapsFolder = P("Bitmaps") + "/";
    // Another file of that name in the current folder does not win.
    fs::create_directory(_folder / "cwd");
    Write("cwd/SpinUp.bmp", "in current folder");
    {
        CurrentFolderGuard inCwd(_folder / "cwd");
        EXPECT_EQ(FindBitmapFile("SpinUp.bmp"), P("Bitmaps/SpinUp.bmp"));
        Write("cwd/Only.bmp", "x");
        EXPECT_EQ(FindBitmapFile("Only.bmp"), "Only.bmp");
    }
    // A path with a folder is taken as it stands.
    EXPECT_EQ(FindBitmapFile(P("cwd/SpinUp.bmp")), P("cwd/SpinUp.bmp"));
}

TEST_F(BitmapSupportTest, AMissingBitmapIsAClearError)
{
    ovGetApp()->_bitmapsFolder = P("Bitmaps") + "/";
    for (int language : {kEnglish, kGerman, kDutch}) {
        SetLanguage(language);
        try {
            FindBitmapFile("paper.bmp");
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), language == kGerman ? "Bitmap-Datei paper.bmp existiert nicht.\n"
                                                       : "File paper.bmp is missing.\n");
        }
    }
    EXPECT_THROW(FindBitmapFile(""), std::runtime_error);
}
