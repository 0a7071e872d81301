// MusicFontMeasurerTest.cpp: the measuring device with the music font.
#include "text/MusicFontMeasurer.h"

#include "layout/xdc/MeasuringDC.h"
#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <cmath>
#include <filesystem>
#include <vector>

TEST(MusicFontMeasurer, MeasuringDeviceGetsTheInkOfMusicGlyphs)
{
    const MusicFontMeasurer measurer;
    ScopedFontMeasurer scoped(&measurer);
    MeasuringDC dc;
    const Font clef(LogFont{-700, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "Tavrin"});
    dc.SelectFont(&clef);
    dc.SetTextAlign(TA_BASELINE);
    dc.DrawGlyph(1000, 3000, U'\uE050');
    GlyphBox box;
    ASSERT_TRUE(MeasureMusicGlyph(U'\uE050', 700, box));
    EXPECT_EQ(dc.Bounds(), CRect(1000 + box.left, 3000 + box.top, 1000 + box.right, 3000 + box.bottom));
    EXPECT_LT(box.top, -700);  // the clef rises above the staff's top line

    // A code point the font lacks has no ink.
    dc.Reset();
    dc.DrawGlyph(0, 0, U'\u0001');
    EXPECT_TRUE(dc.IsEmpty());
    dc.RestoreFont();
}

TEST(MusicFontMeasurer, TextFacesGoToTheWrappedMeasurer)
{
    const FontMeasurer plain;
    const MusicFontMeasurer measurer(&plain);
    const LogFont arial{-400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"};
    EXPECT_EQ(measurer.TextExtent(arial, "abc"), plain.TextExtent(arial, "abc"));
    EXPECT_EQ(measurer.GlyphInk(arial, U'a'), plain.GlyphInk(arial, U'a'));
}

// The music font's outlines are loaded once and scaled for each height asked
// for: every glyph's box and advance are those of the glyph loaded by FreeType
// at that height itself, the heights in any order, the first and the later
// ones, from a few units to the height the large sizes are scaled from.
TEST(MusicFontMeasurer, GlyphBoxesAtEveryHeightAreThoseOfTheGlyphLoadedAtThatHeight)
{
    const std::filesystem::path file = MusicFontFile();
    if (file.empty() || !std::filesystem::exists(file))
        GTEST_SKIP() << "no music font";
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    const auto loaded = [&](char32_t code, int em, GlyphBox& box) {
        box = GlyphBox();
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0
            || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return false;
        box.advance = static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
        if (face->glyph->outline.n_points == 0)
            return true;
        FT_BBox b;
        FT_Outline_Get_BBox(&face->glyph->outline, &b);
        box.left = static_cast<int32_t>(std::floor(b.xMin / 64.0));
        box.right = static_cast<int32_t>(std::ceil(b.xMax / 64.0));
        box.top = -static_cast<int32_t>(std::ceil(b.yMax / 64.0));
        box.bottom = -static_cast<int32_t>(std::floor(b.yMin / 64.0));
        return true;
    };
    const std::vector<int> heights{700, 3, 17, 64, 99, 123, 250, 299, 4000, 701, 1, 333};
    int compared = 0;
    for (int em : heights) {
        for (char32_t code = 0xE000; code < 0xE500; ++code) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code) << std::dec
                                            << " at " << em);
            GlyphBox expected, measured;
            const bool found = loaded(code, em, expected);
            ASSERT_EQ(MeasureMusicGlyph(code, em, measured), found);
            if (!found)
                continue;
            ++compared;
            EXPECT_EQ(measured.left, expected.left);
            EXPECT_EQ(measured.top, expected.top);
            EXPECT_EQ(measured.right, expected.right);
            EXPECT_EQ(measured.bottom, expected.bottom);
            EXPECT_EQ(measured.advance, expected.advance);
        }
    }
    EXPECT_GT(compared, 2000);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
