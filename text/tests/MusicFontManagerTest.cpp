// MusicFontManagerTest.cpp: choosing the font, entries per size and scale,
// display scales, measured ink boxes, the metrics cache and engraving lengths.
#include "text/MusicFontManager.h"

#include "core/diag/Trace.h"
#include "core/text/StringUtils.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

// Each test gets its own metrics cache.
class MusicFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_CACHE_HOME");
        _oldCache = old ? old : "";
        ::setenv("XDG_CACHE_HOME", _cache.Path().c_str(), 1);
        ForgetMusicFontMessagesShown();
    }
    void TearDown() override { ::setenv("XDG_CACHE_HOME", _oldCache.c_str(), 1); }

    std::filesystem::path CacheFolder() const { return _cache.Path(); }

private:
    TempFolder _cache;
    std::string _oldCache;
};

const std::set<int> kNoGlyph = {61, 62, 63, 64, 71, 72, 73, 76, 77, 78, 91, 149, 171, 172, 173, 174, 175, 176, 308};

} // namespace

TEST_F(MusicFontTest, ChoosesKnownFontsInAnyLetterCase)
{
    MusicFontManager m("Tavrin");
    for (const char* name : {"tavrinjazz", "TAVRINSCHOTT", "TavrinGL", "tavrin"}) {
        m.SetMusicFont(name, true);
        EXPECT_EQ(Upper(m.GetName()), Upper(name));
        EXPECT_EQ(m.GetRow().auxFace, "TavrinA");
        EXPECT_EQ(m.GetCodeTableVersion(), "s01");
    }
    m.SetMusicFont("TavrinJazz", false);
    try {
        m.SetMusicFont("Petrucci", false);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Font 'Petrucci' nicht bekannt");
    }
    EXPECT_EQ(m.GetName(), "TavrinJazz");
}

TEST_F(MusicFontTest, FontIndexPerSizeAndScale)
{
    MusicFontManager m("Tavrin");
    const int a = m.GetFontIndex(700, 1.0f);
    EXPECT_EQ(m.GetFontIndex(700, 1.0f), a);
    const int b = m.GetFontIndex(700, 0.75f);
    EXPECT_NE(a, b);
    EXPECT_EQ(m.GetFontIndexForPercent(700, 75), b);
    EXPECT_EQ(m.GetEntry(a).height, -700);
    EXPECT_EQ(m.GetEntry(b).height, -525);
    EXPECT_EQ(m.GetEntry(b).baseMetrics->_staffSize.doc, 525);
    EXPECT_THROW(m.GetBaseMetrics(7), std::out_of_range);
}

// The size asked for last is answered without the search: sizes asked for in
// turn, each again at once or after another, keep their own entries.
TEST_F(MusicFontTest, FontIndexOfSizesAskedForInTurn)
{
    MusicFontManager m("Tavrin");
    const int small = m.GetFontIndex(500, 1.0f);
    const int normal = m.GetFontIndex(700, 1.0f);
    const struct { int size; float scale; int index; int height; } asks[] = {
        {700, 1.0f, normal, -700}, {700, 1.0f, normal, -700}, {500, 1.0f, small, -500},
        {700, 1.0f, normal, -700}, {500, 1.0f, small, -500}, {500, 1.0f, small, -500},
    };
    for (const auto& ask : asks) {
        const int index = m.GetFontIndex(ask.size, ask.scale);
        EXPECT_EQ(index, ask.index) << ask.size;
        EXPECT_EQ(m.GetEntry(index).height, ask.height) << ask.size;
    }
    const int third = m.GetFontIndex(700, 0.5f);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(m.GetEntry(third).height, -350);
    EXPECT_EQ(m.GetFontIndex(700, 1.0f), normal);
}

TEST_F(MusicFontTest, SetScaleSnapsDisplaySizesToMultiplesOfFour)
{
    MusicFontManager m("Tavrin");
    const int a = m.GetFontIndex(700, 1.0f);
    m.SetScale(0.0378f);  // 26.46 -> 28 pixels for the staff
    EXPECT_EQ(m.GetEntry(a).displayHeight, -28);
    ASSERT_NE(m.GetEntry(a).fonts[0], nullptr);
    EXPECT_EQ(m.GetEntry(a).fonts[0]->Description().faceName, "Tavrin");
    EXPECT_EQ(m.GetEntry(a).fonts[1]->Description().faceName, "TavrinA");
    EXPECT_EQ(m.GetEntry(a).displayMetrics->_staffSize.display, 28);
    const Font* before = m.GetEntry(a).fonts[0].get();
    m.SetScale(0.0378f);  // same scale: nothing rebuilt
    EXPECT_EQ(m.GetEntry(a).fonts[0].get(), before);
    const int b = m.GetFontIndex(500, 1.0f);
    EXPECT_EQ(m.GetScale(), 0.0f);
    m.SetScale(0.0378f);  // a new entry: every entry is rebuilt
    EXPECT_NE(m.GetEntry(b).fonts[0], nullptr);
    EXPECT_EQ(m.GetEntry(b).displayHeight, -21);  // 18.9 x 20 / 18
}

// A staff twice as large drawn at half the zoom has the height of a normal staff, but its
// engraving values are scaled for the zoom: a normal staff made after it keeps its own.
TEST_F(MusicFontTest, AFontOfTheHeightOfAnotherDrawnAtAZoomKeepsItsOwnEngravingValues)
{
    MusicFontManager fresh("Tavrin");
    const GlyphMetrics& own = *fresh.GetBaseMetrics(fresh.GetFontIndex(700, 1.0f));
    MusicFontManager m("Tavrin");
    const int large = m.GetFontIndex(1400, 1.0f);
    m.SetScale(0.5f);
    ASSERT_EQ(m.GetEntry(large).displayHeight, -700);
    const GlyphMetrics& normal = *m.GetBaseMetrics(m.GetFontIndex(700, 1.0f));
    EXPECT_NE(&normal, m.GetEntry(large).displayMetrics);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(normal._pens[i].doc, own._pens[i].doc) << i;
    EXPECT_EQ(normal._flagStep.doc, own._flagStep.doc);
}

TEST_F(MusicFontTest, TinyScaleNeverDividesByZero)
{
    MusicFontManager m("Tavrin");
    const int a = m.GetFontIndex(700, 1.0f);
    m.SetScale(0.0001f);  // 700 x s truncates to 0
    EXPECT_EQ(m.GetEntry(a).displayHeight, -1);
    EXPECT_NE(m.GetEntry(a).fonts[0], nullptr);
}

TEST_F(MusicFontTest, EverySymbolWithAGlyphHasInkAndTheOthersNone)
{
    MusicFontManager m("Tavrin");
    for (int size : {700, 250}) {
        SCOPED_TRACE(size);
        const GlyphMetrics& metrics = *m.GetBaseMetrics(m.GetFontIndex(size, 1.0f));
        EXPECT_EQ(metrics._boxes[0], GlyphBox());
        for (int n = 1; n < kSymbolCount; ++n) {
            const GlyphBox& box = metrics._boxes[n];
            if (kNoGlyph.count(n)) {
                EXPECT_EQ(box, GlyphBox()) << n << " " << SymbolNames()[n];
            } else {
                EXPECT_FALSE(box.IsEmpty()) << n << " " << SymbolNames()[n];
            }
        }
    }
}

TEST_F(MusicFontTest, InkBoxesFollowTheOutlines)
{
    MusicFontManager m("Tavrin");
    const GlyphMetrics& metrics = *m.GetBaseMetrics(m.GetFontIndex(700, 1.0f));
    // The whole note sits on the baseline: half a staff space above and below.
    const GlyphBox& whole = metrics._boxes[5];
    EXPECT_NEAR(whole.top, -88, 3);
    EXPECT_NEAR(whole.bottom, 88, 3);
    EXPECT_NEAR(whole.right - whole.left, 296, 4);
    // The G clef reaches far above and below its baseline.
    const GlyphBox& clef = metrics._boxes[56];
    EXPECT_LT(clef.top, -700);
    EXPECT_GT(clef.bottom, 400);
}

TEST_F(MusicFontTest, SymbolsWithoutAGlyphDrawNothing)
{
    MusicFontManager m("Tavrin");
    const int index = m.GetFontIndex(700, 1.0f);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    m.SetScale(dc.GetScale());
    for (int n : kNoGlyph)
        EXPECT_EQ(m.DrawSymbol(dc, index, n, 100, 100), 0) << n;
    EXPECT_EQ(dc.Text(), "");
    dc.SetTextAlign(TA_BASELINE);
    m.DrawSymbol(dc, index, 56, 2450, 3120);
    m.DrawSymbol(dc, index, 287, 3000, 3120);  // three repeat dots
    m.DrawSymbol(dc, index, 247, 4000, 3120);  // roman X from a text font
    EXPECT_EQ(dc.Text(),
              "glyph U+E050 at 2450,3120 size=700 align=baseline opaque bk=#FFFFFF\n"
              "glyph U+E044 at 3000,2862 size=700 align=baseline opaque bk=#FFFFFF\n"
              "glyph U+E044 at 3000,2687 size=700 align=baseline opaque bk=#FFFFFF\n"
              "glyph U+E044 at 3000,2512 size=700 align=baseline opaque bk=#FFFFFF\n"
              "text \"X\" at 4000,3120 font=\"Times New Roman\" h=-420 align=baseline opaque bk=#FFFFFF\n");
    EXPECT_EQ(dc.CurrentFont(), StockFont());  // the device's own font is back
}

TEST_F(MusicFontTest, MetricsFilesAreCachedAndReadBack)
{
    {
        MusicFontManager m("Tavrin");
        m.GetFontIndex(250, 1.0f);  // measured directly
        m.GetFontIndex(700, 1.0f);  // scaled from the master
        const std::filesystem::path folder = m.GetMetricsFolder();
        EXPECT_EQ(folder, CacheFolder() / "tavrin" / "Metrics"
                              / ("Tavrins01-" + std::to_string(std::filesystem::file_size(MusicFontFile()))));
        EXPECT_TRUE(std::filesystem::exists(folder / "BWM-250.mfm"));
        EXPECT_TRUE(std::filesystem::exists(folder / "BWM-700.mfm"));
        EXPECT_TRUE(std::filesystem::exists(folder / "BWM-4000.mfm"));
        EXPECT_EQ(std::filesystem::file_size(folder / "BWM-700.mfm"), 6224u);

        GlyphMetrics master(&m, 700, 1.0f);
        ASSERT_EQ(m.ReadMetricsFile(folder / "BWM-4000.mfm", 1, 1, master), 0);
        const GlyphMetrics& scaled = *m.GetBaseMetrics(m.GetFontIndex(700, 1.0f));
        for (int n : {5, 56, 206}) {
            EXPECT_EQ(scaled._boxes[n].left, (master._boxes[n].left * 700 + 2000) / 4000) << n;
            EXPECT_EQ(scaled._boxes[n].bottom, (master._boxes[n].bottom * 700 + 2000) / 4000) << n;
        }
    }
    // A second manager reads the files instead of measuring.
    MusicFontManager again("Tavrin");
    GlyphMetrics fromFile(&again, 700, 1.0f);
    ASSERT_EQ(again.ReadMetricsFile(again.GetMetricsFolder() / "BWM-700.mfm", 1, 1, fromFile), 0);
    EXPECT_EQ(fromFile._boxes, again.GetBaseMetrics(again.GetFontIndex(700, 1.0f))->_boxes);
}

// A first run reads the symbols' outlines ahead on a thread of their own; the
// boxes measured from them are those of the glyphs FreeType loads at that
// height itself.
TEST_F(MusicFontTest, OutlinesReadAheadOnAFirstRunMeasureAsTheGlyphsLoadedAtTheHeight)
{
    const std::filesystem::path file = MusicFontFile();
    if (file.empty() || !std::filesystem::exists(file))
        GTEST_SKIP() << "no music font";
    ReadMusicOutlinesAheadOnFirstRun();  // the cache folder is empty: a first run
    MusicFontManager m("Tavrin");
    const GlyphMetrics& measured = *m.GetBaseMetrics(m.GetFontIndex(250, 1.0f));  // measured at 250

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 250), 0);
    int compared = 0;
    for (int n = 1; n < kSymbolCount; ++n) {
        const SymbolGlyph& glyph = GetSymbolGlyph(n);
        if (glyph.kind != SymbolGlyph::Kind::Music || glyph.partCount != 1 || glyph.parts[0].dx != 0
            || glyph.parts[0].dy != 0)
            continue;
        const FT_UInt index = FT_Get_Char_Index(face, glyph.parts[0].code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            continue;
        SCOPED_TRACE(testing::Message() << "symbol " << n);
        const GlyphBox& box = measured._boxes[n];
        EXPECT_EQ(box.advance, static_cast<int32_t>((face->glyph->advance.x + 32) >> 6));
        if (face->glyph->outline.n_points > 0) {
            FT_BBox b;
            FT_Outline_Get_BBox(&face->glyph->outline, &b);
            EXPECT_EQ(box.left, static_cast<int32_t>(std::floor(b.xMin / 64.0)));
            EXPECT_EQ(box.right, static_cast<int32_t>(std::ceil(b.xMax / 64.0)));
            EXPECT_EQ(box.top, -static_cast<int32_t>(std::ceil(b.yMax / 64.0)));
            EXPECT_EQ(box.bottom, -static_cast<int32_t>(std::floor(b.yMin / 64.0)));
        }
        ++compared;
    }
    EXPECT_GT(compared, 150);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(MusicFontTest, BadMetricsFileIsReportedAndRewritten)
{
    RecordingUi ui;
    ScopedUi scoped(&ui);
    MusicFontManager m("Tavrin");
    const std::filesystem::path file = m.GetMetricsFolder() / "BWM-200.mfm";
    TempFolder::Write(file, std::string("\x10\x00\x00\x00", 4) + std::string(16, '\0'));
    GlyphMetrics probe(&m, 200, 1.0f);
    EXPECT_EQ(m.ReadMetricsFile(CacheFolder() / "missing.mfm", 1, 1, probe), 1);
    EXPECT_EQ(m.ReadMetricsFile(file, 1, 1, probe), 2);
    ASSERT_FALSE(ui.boxes.empty());
    // The message names the length found and the length expected.
    EXPECT_NE(ui.boxes.back().find(" 16 "), std::string::npos) << ui.boxes.back();
    EXPECT_NE(ui.boxes.back().find(" 6220 "), std::string::npos) << ui.boxes.back();
    m.GetFontIndex(200, 1.0f);  // measures and writes the file anew
    EXPECT_EQ(std::filesystem::file_size(file), 6224u);
    EXPECT_EQ(m.ReadMetricsFile(file, 1, 1, probe), 0);
}

TEST_F(MusicFontTest, EmptyMetricsFileIsMeasuredAgainSilently)
{
    // The cache is written without waiting for the disk: after a power failure
    // a file may be there, but empty.
    RecordingUi ui;
    ScopedUi scoped(&ui);
    MusicFontManager m("Tavrin");
    const std::filesystem::path file = m.GetMetricsFolder() / "BWM-200.mfm";
    TempFolder::Write(file, "");
    GlyphMetrics probe(&m, 200, 1.0f);
    EXPECT_EQ(m.ReadMetricsFile(file, 1, 1, probe), 1);
    m.GetFontIndex(200, 1.0f);
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front();
    EXPECT_EQ(std::filesystem::file_size(file), 6224u);
}

TEST_F(MusicFontTest, EngravingValuesOfTheStaffSize)
{
    MusicFontManager m("Tavrin");
    const GlyphMetrics& v = *m.GetBaseMetrics(m.GetFontIndex(700, 1.0f));
    EXPECT_EQ(v._staffSize.doc, 700);
    EXPECT_EQ(v._eighth.doc, 87);
    EXPECT_FLOAT_EQ(v._sizeRatio, 1.75f);
    const int pens[5] = {24, 20, 87, 57, 41};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v._pens[i].doc, pens[i]) << i;
    EXPECT_EQ(v._halfUnitA.doc, 9);
    EXPECT_EQ(v._gap.doc, 54);
    EXPECT_EQ(v._size30.doc, 210);
    EXPECT_EQ(v._size78.doc, 612);
    EXPECT_EQ(v._size16th.doc, 43);
    EXPECT_EQ(v._size12.doc, 84);
    EXPECT_EQ(v._size4.doc, 28);
    EXPECT_EQ(v._flagStep.doc, 148);
    EXPECT_EQ(v._eighth60.doc, 52);
    EXPECT_EQ(v._eighth130.doc, 113);
    const int rows[5][6] = {
        {612, 612, 612, 753, 894, 1035},
        {612, 418, 559, 639, 750, 860},
        {612, 612, 686, 735, 858, 982},
        {367, 428, 550, 696, 870, 1044},
        {367, 428, 550, 783, 957, 1131},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(v._lengthTable[r][c].doc, rows[r][c]) << r << "," << c;
    EXPECT_EQ(v._valid, 1);

    GlyphMetrics scaled(&m, 700, 1.0f);
    scaled.ScaleEngravingValues(0.04f);
    EXPECT_EQ(scaled._staffSize.display, 28);
    EXPECT_EQ(scaled._pens[1].display, 1);  // never thinner than a pixel
}

TEST_F(MusicFontTest, MissingMusicFontIsReportedAndTheProgramGoesOn)
{
    TempFolder empty;
    const char* old = std::getenv("TAVRIN_FONT_DIR");
    const std::string saved = old ? old : "";
    ::setenv("TAVRIN_FONT_DIR", empty.Path().c_str(), 1);
    RecordingUi ui;
    {
        ScopedUi scoped(&ui);
        MusicFontManager m("TavrinGL");  // not tolerant: still no exit
        EXPECT_EQ(m.GetName(), "TavrinGL");
    }
    ::setenv("TAVRIN_FONT_DIR", saved.c_str(), 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].find("'TavrinGL'"), std::string::npos) << ui.boxes[0];
    EXPECT_NE(ui.boxes[0].find(empty.Path().string()), std::string::npos) << ui.boxes[0];
}

// Metrics measured while the music font cannot be found are empty boxes; kept
// in the cache they would squeeze every later run's music into one spot.
TEST_F(MusicFontTest, MetricsMeasuredWithoutTheMusicFontAreNotCached)
{
    TempFolder empty;
    const char* old = std::getenv("TAVRIN_FONT_DIR");
    const std::string saved = old ? old : "";
    RecordingUi ui;
    ScopedUi scoped(&ui);
    std::filesystem::path blindFolder;
    {
        ::setenv("TAVRIN_FONT_DIR", empty.Path().c_str(), 1);
        MusicFontManager blind("Tavrin");
        const GlyphMetrics& none = *blind.GetBaseMetrics(blind.GetFontIndex(250, 1.0f));
        blind.GetFontIndex(700, 1.0f);
        EXPECT_EQ(none._boxes[5].right - none._boxes[5].left, 0);
        blindFolder = blind.GetMetricsFolder();
        ::setenv("TAVRIN_FONT_DIR", saved.c_str(), 1);
    }
    EXPECT_TRUE(std::filesystem::is_empty(blindFolder)) << "metrics without the font were written";

    MusicFontManager seeing("Tavrin");
    const GlyphMetrics& real = *seeing.GetBaseMetrics(seeing.GetFontIndex(250, 1.0f));
    EXPECT_GT(real._boxes[5].right - real._boxes[5].left, 0) << "a note head has width once the font is there";
    EXPECT_NE(seeing.GetMetricsFolder(), blindFolder);
    EXPECT_TRUE(std::filesystem::exists(seeing.GetMetricsFolder() / "BWM-250.mfm"));
}

TEST_F(MusicFontTest, CharacterChartOfATextFace)
{
    MusicFontManager m("Tavrin");
    RecordingDC dc;
    m.DrawCharChart(dc, 0, 0, 12000, 19000, "Arial");
    const std::string& text = dc.Text();
    // "A" has a glyph, the undefined byte 0x81 has none.
    EXPECT_NE(text.find("text \"A\" at "), std::string::npos);
    EXPECT_EQ(text.find("text \"\\x81\" at "), std::string::npos);
    EXPECT_NE(text.find("fill 1000,8000 2000,9000 color=#F0F0F0"), std::string::npos) << "cell of 0x81";
    EXPECT_EQ(text.find("fill 9000,2000 10000,3000 color=#F0F0F0"), std::string::npos) << "cell of 'A'";
}

TEST_F(MusicFontTest, DumpListsSizesMetricsAndBoxes)
{
    std::string out;
    ScopedDebugOutput capture([&](const char* text) { out += text; });
    MusicFontManager m("Tavrin");
    m.GetFontIndex(700, 1.0f);
    m.GetFontIndex(700, 0.75f);
    m.Dump();
    EXPECT_NE(out.find("\nAusgabe des MusicFontManagers:\n"), std::string::npos);
    EXPECT_NE(out.find("Anzahl Fonts in _font: 2\n"), std::string::npos);
    EXPECT_NE(out.find(" H\xF6he 700 (ratio 0.750000) -> Nr. 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Zeichenabmessungen (Tavrin):\n"), std::string::npos);
    EXPECT_NE(out.find("                   clefg' "), std::string::npos);
}

// What is kept of an entry's metrics elsewhere is kept while the stamp stays: asking for
// sizes leaves it, rebuilding the entries for another font changes it, and two managers
// never share one.
TEST_F(MusicFontTest, EntriesStampChangesWhenTheEntriesMayChange)
{
    MusicFontManager manager("Tavrin");
    const uint64_t first = manager.EntriesStamp();
    manager.GetFontIndex(700, 1.0f);
    manager.GetFontIndex(500, 0.65f);
    EXPECT_EQ(manager.EntriesStamp(), first);
    manager.SetMusicFont("TavrinJazz", true);
    const uint64_t rebuilt = manager.EntriesStamp();
    EXPECT_NE(rebuilt, first);
    MusicFontManager other("Tavrin");
    EXPECT_NE(other.EntriesStamp(), rebuilt);
    EXPECT_NE(other.EntriesStamp(), first);
}
