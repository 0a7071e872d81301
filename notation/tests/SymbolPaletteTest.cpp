// SymbolPaletteTest.cpp: palette rows, hit tests, shortcuts in their file, and row drawing.
#include "notation/SymbolPalette.h"

#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ReadPaletteFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SymbolPalette, RowsAsTheDialogShowsThem)
{
    const auto& rows = SymbolPaletteRows();
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_STREQ(rows[0].captions[0], "Clefs");
    EXPECT_EQ(rows[0].height, 60);
    EXPECT_EQ(rows[1].cellWidth, 45);
    EXPECT_STREQ(rows[2].captions[0], "");
    EXPECT_EQ(rows[6].symbols, (std::vector<int>{29, 30, 31, 32, 33, 34, 35, 36, 37}));
    EXPECT_EQ(rows[15].symbols.size(), 11u);
    EXPECT_EQ(rows.back().symbols.front(), 216);
}

TEST(SymbolPalette, HitTestFollowsTheRowHeights)
{
    SymbolPalette p("");
    // The clef row is 60 high: y 50 is still row 0, y 70 row 1.
    EXPECT_EQ(p.HitTest(85, 50, 0), SymbolPalette::Cell(0, 0));
    EXPECT_EQ(p.HitTest(85, 70, 0), SymbolPalette::Cell(1, 0));
    // Row 1 has 45-pixel cells; the caption column gives cell 0.
    EXPECT_EQ(p.HitTest(80 + 95, 70, 0), SymbolPalette::Cell(1, 2));
    EXPECT_EQ(p.HitTest(10, 70, 0), SymbolPalette::Cell(1, 0));
    // From a scrolled list the first row shown is the top index.
    EXPECT_EQ(p.HitTest(85, 10, 3), SymbolPalette::Cell(3, 0));
    EXPECT_TRUE(p.Select(85 + 30, 10, 3));
    EXPECT_FALSE(p.Select(85 + 30, 10, 3));
    EXPECT_EQ(p.GetSelectedSymbol(), 6);
    p.Select(80 + 30 * 20, 10, 3);   // beyond the row's cells
    EXPECT_EQ(p.GetSelectedSymbol(), -1);
}

TEST(SymbolPalette, SelectingAGlyphScrollsItIntoView)
{
    SymbolPalette p("");
    int top = 0;
    p.SelectSymbol(216, top, 300);
    EXPECT_EQ(p.GetSelection().first, 28);
    EXPECT_GT(top, 0);
    int h = 0;
    for (int r = top; r <= 28; ++r)
        h += p.RowHeight(r);
    EXPECT_LE(h, 300);
    p.SelectSymbol(56, top, 300);
    EXPECT_EQ(top, 0);
}

TEST(SymbolPalette, ShortcutsMoveAndAreKeptInTheirFile)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "SymbolShortcuts.lua").string();
    {
        SymbolPalette p(file);
        int top = 0;
        p.SelectSymbol(38, top, 1000);
        p.OnDigitKey(5, true);
        p.OnDigitKey(3, true);   // the same cell: 5 is unset
        EXPECT_EQ(p.Shortcuts()[4], SymbolPalette::Cell(-1, -1));
        const std::string text = ReadPaletteFile(file);
        EXPECT_EQ(text, "-- SymbolShortcuts.lua\n"
                        "-- Contains the Ctrl+<numberkey>-shortcuts for selecting music-symbols from the list\n"
                        "Symbolkeys = {\n"
                        "{-1,-1,-1},\n{-1,-1,-1},\n{7,0,38},\n{-1,-1,-1},\n{-1,-1,-1},\n"
                        "{-1,-1,-1},\n{-1,-1,-1},\n{-1,-1,-1},\n{-1,-1,-1},\n"
                        "}\n");
    }
    SymbolPalette again(file);
    EXPECT_EQ(again.Shortcuts()[2], SymbolPalette::Cell(7, 0));
    EXPECT_FALSE(again.OnDigitKey(4, false));   // unset: nothing
    EXPECT_TRUE(again.OnDigitKey(3, false));
    EXPECT_EQ(again.GetSelectedSymbol(), 38);
}

TEST(SymbolPalette, ShortFilesAndBrokenFiles)
{
    TempFolder folder;
    const std::string file = (folder.Path() / "SymbolShortcuts.lua").string();
    std::ofstream(file) << "Symbolkeys = { {1,2,0}, 7, {3} }\n";
    SymbolPalette p(file);
    EXPECT_EQ(p.Shortcuts()[0], SymbolPalette::Cell(1, 2));
    EXPECT_EQ(p.Shortcuts()[1], SymbolPalette::Cell(-1, -1));
    EXPECT_EQ(p.Shortcuts()[2], SymbolPalette::Cell(3, -1));
    EXPECT_EQ(p.Shortcuts()[3], SymbolPalette::Cell(-1, -1));
    std::ofstream(file) << "Symbolkeys = {{1,2,0},,,\n";
    SymbolPalette broken(file);
    for (const auto& c : broken.Shortcuts())
        EXPECT_EQ(c, SymbolPalette::Cell(-1, -1));
    // A configuration file gets no access to the system.
    std::ofstream(file) << "os.execute('true') Symbolkeys = {{1,1,0}}\n";
    SymbolPalette sandboxed(file);
    EXPECT_EQ(sandboxed.Shortcuts()[0], SymbolPalette::Cell(-1, -1));
}

TEST(SymbolPalette, RowsThroughTheRecordingDevice)
{
    TempFolder cache;
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string oldCache = old ? old : "";
    ::setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    TempFolder folder;
    const std::string file = (folder.Path() / "SymbolShortcuts.lua").string();
    std::ofstream(file) << "Symbolkeys = { {19,1,260} }\n";
    SymbolPalette p(file);
    p.Select(80 + 35, 5, 19);
    RecordingDC dc;
    dc.SetScale(1.0f);
    MusicFontManager fonts("Tavrin");
    p.DrawItem(dc, 19, CRect(0, 0, 400, 30), fonts);
    ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/symbol-palette-ref.draw");
}
