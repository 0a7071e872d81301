// MusicFontMeasurerTest.cpp: the measuring device with the music font.
#include "text/MusicFontMeasurer.h"

#include "layout/xdc/MeasuringDC.h"
#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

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
