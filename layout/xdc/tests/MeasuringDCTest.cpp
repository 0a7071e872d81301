// MeasuringDCTest.cpp: bounding boxes of drawn primitives.
#include "layout/xdc/MeasuringDC.h"

#include "layout/xdc/FontMeasurer.h"

#include <gtest/gtest.h>

TEST(MeasuringDC, EmptyUntilSomethingIsDrawn)
{
    MeasuringDC dc;
    EXPECT_TRUE(dc.IsEmpty());
    EXPECT_EQ(dc.Bounds(), CRect());
    dc.FillSolidRect(CRect(10, 10, 10, 20), 0);  // no area
    EXPECT_TRUE(dc.IsEmpty());
}

TEST(MeasuringDC, UnionOfShapesWithPenWidths)
{
    MeasuringDC dc;
    dc.SetOrigin(CPoint(100, 0));
    dc.FillSolidRect(CRect(0, 0, 10, 10), 0);
    const Pen thick(0, 6);
    dc.SelectPen(&thick);
    dc.DrawLine(20, 50, 40, 50);
    EXPECT_EQ(dc.Bounds(), CRect(100, 0, 144, 54));
    dc.Reset();
    dc.RestorePen();
    dc.DrawRectangle(CRect(5, 5, 8, 9));
    EXPECT_EQ(dc.Bounds(), CRect(105, 5, 108, 9));
}

TEST(MeasuringDC, TextBoxFollowsTheAlignment)
{
    MeasuringDC dc;
    const Font font(LogFont{-1000, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"});
    dc.SelectFont(&font);
    const FontMeasurer& m = TheFontMeasurer();
    const CSize size = m.TextExtent(font.Description(), "abcd");
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.DrawString(1000, 2000, "abcd");
    EXPECT_EQ(dc.Bounds(), CRect(1000 - size.cx / 2, 2000 - m.Ascent(font.Description()),
                                 1000 - size.cx / 2 + size.cx,
                                 2000 - m.Ascent(font.Description()) + size.cy));
}

class NoInkMeasurer : public FontMeasurer
{
public:
    CRect GlyphInk(const LogFont&, char32_t) const override { return CRect(); }
};

TEST(MeasuringDC, GlyphWithoutInkAddsNothing)
{
    NoInkMeasurer noInk;
    ScopedFontMeasurer scoped(&noInk);
    MeasuringDC dc;
    dc.DrawGlyph(10, 10, U'\uE0A4');
    EXPECT_TRUE(dc.IsEmpty());
    EXPECT_EQ(dc.PrimitiveCount(), 1);
}
