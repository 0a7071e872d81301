// QtDCTest.cpp: the pixel rules, text placement, raster operations and
// anti-aliased wedges of the Qt devices, checked on memory bitmaps.
#include "Lib/QtDC.h"

#include "Lib/MemoryDC.h"
#include "Lib/PaintDC.h"
#include "Lib/QtFonts.h"
#include "Lib/tests/QtTestApp.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// A white 32-bit memory device of the size.
std::unique_ptr<MemoryDC> WhiteBitmap(int width, int height)
{
    EnsureQtApp();
    auto dc = std::make_unique<MemoryDC>(width, height, 32);
    dc->FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
    return dc;
}

QRgb At(const MemoryDC& dc, int x, int y)
{
    return dc.Image()->pixel(x, y) | 0xFF000000u;
}

bool IsInk(const MemoryDC& dc, int x, int y)
{
    return At(dc, x, y) != kWhite;
}

// Rows (or columns) that hold ink in a column (row).
int InkRowsInColumn(const MemoryDC& dc, int x)
{
    int rows = 0;
    for (int y = 0; y < dc.Height(); ++y)
        rows += IsInk(dc, x, y);
    return rows;
}

} // namespace

TEST(QtDC, LineEndLeavesOutTheLastPixel)
{
    struct Case { CPoint a, b, end; };
    const Case cases[] = {
        {{0, 5}, {10, 5}, {9, 5}},
        {{10, 5}, {0, 5}, {1, 5}},
        {{3, 0}, {3, 8}, {3, 7}},
        {{0, 0}, {10, 10}, {9, 9}},
        {{0, 0}, {10, 4}, {9, 4}},
        {{2, 2}, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineEndWithoutLastPixel(c.a, c.b), c.end) << c.b.x << "," << c.b.y;
}

TEST(QtDC, OnePixelLinesAndRectanglesLeaveOutTheirLastPixel)
{
    auto dc = WhiteBitmap(20, 20);
    dc->DrawLine(0, 5, 10, 5);
    dc->DrawLine(15, 10, 15, 2);  // upwards
    dc->DrawLine(0, 0, 6, 3);     // slanted
    EXPECT_TRUE(IsInk(*dc, 15, 10));
    EXPECT_TRUE(IsInk(*dc, 15, 3));
    EXPECT_FALSE(IsInk(*dc, 15, 2));
    EXPECT_TRUE(IsInk(*dc, 0, 0));
    EXPECT_FALSE(IsInk(*dc, 6, 3));
    EXPECT_TRUE(IsInk(*dc, 0, 5));
    EXPECT_TRUE(IsInk(*dc, 9, 5));
    EXPECT_FALSE(IsInk(*dc, 10, 5));
    EXPECT_FALSE(IsInk(*dc, 5, 4));
    EXPECT_FALSE(IsInk(*dc, 5, 6));

    const Brush grey(RGB(128, 128, 128));
    dc->SelectBrush(&grey);
    dc->DrawRectangle(CRect(2, 8, 6, 12));  // outline 2..5 x 8..11
    EXPECT_EQ(At(*dc, 2, 8), 0xFF000000u);
    EXPECT_EQ(At(*dc, 5, 11), 0xFF000000u);
    EXPECT_FALSE(IsInk(*dc, 6, 10));
    EXPECT_FALSE(IsInk(*dc, 4, 12));
    EXPECT_EQ(At(*dc, 3, 9), 0xFF808080u);

    dc->SelectPen(StockPen(NULL_PEN));
    dc->DrawRectangle(CRect(10, 10, 14, 14));  // no pen: one pixel smaller
    EXPECT_TRUE(IsInk(*dc, 12, 12));
    EXPECT_FALSE(IsInk(*dc, 13, 12));
    EXPECT_FALSE(IsInk(*dc, 12, 13));
}

TEST(QtDC, ThickPenCoversItsWidth)
{
    auto dc = WhiteBitmap(40, 40);
    const Pen thick(0, 5);
    dc->SelectPen(&thick);
    dc->DrawHLine(5, 20, 35);
    EXPECT_EQ(InkRowsInColumn(*dc, 20), 5);
}

TEST(QtDC, TextAlignsToTheBaselineTopOrBottom)
{
    const Font font(LogFont{-40, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans"});
    struct Case { int align; bool inkAbove; bool inkBelow; };
    const Case cases[] = {
        {TA_BASELINE | TA_LEFT, true, false},
        {TA_TOP | TA_LEFT, false, true},
        {TA_BOTTOM | TA_LEFT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto dc = WhiteBitmap(100, 120);
        dc->SelectFont(&font);
        dc->SetTextAlign(c.align);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawString(10, 60, "H");
        bool above = false;
        bool below = false;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 100; ++x)
                if (IsInk(*dc, x, y))
                    (y < 60 ? above : below) = true;
        EXPECT_EQ(above, c.inkAbove);
        EXPECT_EQ(below, c.inkBelow);
    }
}

TEST(QtDC, TextUsesOurColoursAndLeavesTheDevicesAsFound)
{
    auto dc = WhiteBitmap(100, 60);
    const Font font(LogFont{-40, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, "Liberation Sans"});
    dc->SelectFont(&font);
    dc->SetTextColor(RGB(255, 0, 0));
    dc->SetBkColor(RGB(0, 0, 255));
    dc->SetBkMode(OPAQUE);
    dc->SetTextAlign(TA_TOP);
    dc->DrawString(0, 0, "I");
    EXPECT_EQ(dc->GetDcTextColor(), 0u);
    EXPECT_EQ(dc->GetDcBkColor(), 0xFFFFFFu);
    EXPECT_EQ(At(*dc, 0, 1), 0xFF0000FFu);  // opaque background in our colour
    bool red = false;
    for (int x = 0; x < 30; ++x)
        red = red || At(*dc, x, 20) == 0xFFFF0000u;
    EXPECT_TRUE(red);
}

TEST(QtDC, MusicFacesDrawBravuraGlyphs)
{
    auto dc = WhiteBitmap(100, 100);
    const Font music(LogFont{-80, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
    dc->SelectFont(&music);
    dc->SetTextAlign(TA_BASELINE);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawGlyph(20, 70, U'\uE050');  // G clef
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ink += IsInk(*dc, x, y);
    EXPECT_GT(ink, 200);
}

TEST(QtDC, AGlyphDrawnAloneLooksAsTheSameCharacterLaidOutInAText)
{
    // A single character is drawn from the face without laying out a text;
    // its pixels are those of the same character at the start of a text
    // (the space after it adds no ink), at each vertical alignment.
    const Font font(LogFont{-37, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans"});
    for (int align : {TA_BASELINE | TA_LEFT, TA_TOP | TA_LEFT, TA_BOTTOM | TA_LEFT}) {
        SCOPED_TRACE(align);
        auto text = WhiteBitmap(90, 90);
        auto glyph = WhiteBitmap(90, 90);
        for (MemoryDC* dc : {text.get(), glyph.get()}) {
            dc->SelectFont(&font);
            dc->SetTextAlign(align);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(RGB(20, 40, 160));
        }
        text->DrawString(30, 45, "g ");
        glyph->DrawString(30, 45, "g");
        EXPECT_TRUE(*text->Image() == *glyph->Image());
        int ink = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x)
                ink += IsInk(*glyph, x, y);
        EXPECT_GT(ink, 50);
    }
}

TEST(QtDC, WhatLiesOutsideTheVisibleBoxIsLeftOutAndTheBoxLooksAsWithoutIt)
{
    // The same drawing with and without a visible box: inside the box the
    // pixels agree, whatever crosses its edges; a glyph far outside it is
    // not drawn at all.
    const Font music(LogFont{-60, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
    const Font text(LogFont{-24, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif"});
    const Font turned(LogFont{-24, 0, 900, 900, 0, 0, 0, 0, 0, "Liberation Serif"});
    const Pen thick(RGB(0, 0, 0), 3);
    const Brush grey(RGB(120, 120, 120));
    const CRect box(60, 50, 180, 150);
    auto draw = [&](MemoryDC& dc) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        dc.SelectFont(&music);
        for (int x = 20; x < 240; x += 23)
            for (int y = 20; y < 200; y += 29)
                dc.DrawGlyph(x, y, U'\uE0A4');   // black note head
        dc.DrawGlyph(30, 120, U'\uE050');         // G clef reaching into the box from the left
        dc.SelectFont(&text);
        dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
        dc.DrawString(64, 100, "Allegro");
        dc.SetTextAlign(TA_TOP | TA_CENTER);
        dc.DrawString(120, 146, "assai");
        dc.SetBkMode(OPAQUE);
        dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
        dc.DrawString(176, 60, "ff");
        dc.SelectFont(&turned);
        dc.DrawString(50, 180, "rit.");
        dc.SetBkMode(TRANSPARENT);
        dc.SelectPen(&thick);
        dc.SelectBrush(&grey);
        dc.DrawLine(0, 48, 240, 152);
        const CPoint wedge[] = {{40, 60}, {190, 40}, {200, 70}, {50, 90}};
        dc.DrawPolygon(wedge, 4);
        const CPoint curve[] = {{10, 190}, {60, 40}, {140, 260}, {230, 140}};
        dc.DrawPolyBezier(curve, 4);
        dc.DrawEllipse(170, 140, 200, 170);
        dc.DrawRectangle(CRect(55, 145, 65, 155));
        dc.RestoreBrush();
        dc.RestorePen();
        dc.DrawWedge(20, 150, 220, 120, 6, 1, RGB(0, 0, 0));
    };
    auto whole = WhiteBitmap(240, 200);
    auto part = WhiteBitmap(240, 200);
    part->SetVisibleBox(box);
    draw(*whole);
    draw(*part);
    int differing = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            differing += At(*whole, x, y) != At(*part, x, y);
    EXPECT_EQ(differing, 0);
    // The note heads in the corner far from the box are ink on the whole device only.
    int wholeInk = 0, partInk = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            wholeInk += IsInk(*whole, x, y);
            partInk += IsInk(*part, x, y);
        }
    EXPECT_GT(wholeInk, 20);
    EXPECT_EQ(partInk, 0);
}

TEST(QtDC, InvertAndFocusRectangleUndoThemselves)
{
    auto dc = WhiteBitmap(20, 20);
    dc->DrawLine(0, 10, 20, 10);
    const QImage before = dc->Image()->copy();
    dc->InvertRect(CRect(2, 2, 12, 12));
    EXPECT_EQ(At(*dc, 5, 5), 0xFF000000u);
    EXPECT_EQ(At(*dc, 5, 10), kWhite);
    dc->InvertRect(CRect(2, 2, 12, 12));
    dc->DrawFocusRect(CRect(1, 1, 15, 15));
    EXPECT_NE(*dc->Image(), before);
    dc->DrawFocusRect(CRect(1, 1, 15, 15));
    EXPECT_EQ(*dc->Image(), before);
    const Brush blue(RGB(0, 0, 255));
    dc->SelectBrush(&blue);
    dc->PatBltRect(CRect(0, 0, 4, 4), PATINVERT);
    EXPECT_EQ(At(*dc, 1, 1), 0xFFFFFF00u);  // white XOR blue
}

TEST(QtDC, BitBltAndKeepsTheDestinationUnderWhite)
{
    auto target = WhiteBitmap(10, 10);
    target->DrawLine(0, 5, 10, 5);
    auto source = WhiteBitmap(10, 10);
    source->FillSolidRect(CRect(0, 0, 3, 10), RGB(0, 0, 255));
    target->BitBlt(0, 0, 10, 10, *source, 0, 0, SRCAND);
    EXPECT_EQ(At(*target, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(At(*target, 6, 5), 0xFF000000u);  // line kept
    EXPECT_EQ(At(*target, 6, 1), kWhite);
}

class QtWedgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _soft = AppSettings::_softBeams;
        AppSettings::_softBeams = true;
        DebugSwitches::_hollowbeam = 0;
    }
    void TearDown() override { AppSettings::_softBeams = _soft; }

private:
    bool _soft = true;
};

TEST_F(QtWedgeTest, HorizontalBarCoversItsRowsOnEitherPath)
{
    for (bool printing : {false, true}) {
        SCOPED_TRACE(printing);
        auto dc = WhiteBitmap(60, 40);
        dc->_printing = printing;
        dc->DrawWedge(10, 20, 50, 20, 5, 1, 0);
        EXPECT_EQ(InkRowsInColumn(*dc, 30), 5);
        EXPECT_TRUE(IsInk(*dc, 30, 20));
        EXPECT_TRUE(IsInk(*dc, 30, 24));
        EXPECT_FALSE(IsInk(*dc, 30, 25));
        EXPECT_FALSE(IsInk(*dc, 30, 19));
    }
}

TEST_F(QtWedgeTest, SlantedBarIsAntiAliasedAndKeepsStaffLinesBesideIt)
{
    auto dc = WhiteBitmap(120, 60);
    const Pen staff(RGB(0, 0, 0), 1);
    dc->SelectPen(&staff);
    for (int y = 10; y <= 50; y += 10)
        dc->DrawHLine(0, y, 120);
    dc->DrawWedge(20, 15, 100, 35, 8, 1, 0);
    // grey edge pixels: neither white nor black
    int grey = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 20; x < 100; ++x) {
            const QRgb p = At(*dc, x, y);
            if (p != kWhite && p != 0xFF000000u)
                ++grey;
        }
    EXPECT_GT(grey, 40);
    // staff lines left and right of the bar are untouched
    EXPECT_EQ(At(*dc, 10, 10), 0xFF000000u);
    EXPECT_EQ(At(*dc, 110, 30), 0xFF000000u);
    // inside the bar at its middle
    EXPECT_EQ(At(*dc, 60, 29), 0xFF000000u);
    // a copy for a person to look at
    TempFolder folder;
    EXPECT_TRUE(dc->SaveBitmap((folder / "wedge.png").string()));
    if (const char* keep = std::getenv("TAVRIN_TEST_IMAGE_DIR"))
        dc->SaveBitmap((std::filesystem::path(keep) / "wedge.png").string());
}

TEST(QtDC, DisplayDeviceMeasuresText)
{
    EnsureQtApp();
    DisplayDC dc;
    ASSERT_TRUE(dc.IsValid());
    EXPECT_GT(dc.GetDpi(), 0);
    const Font font(LogFont{-20, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans"});
    dc.SelectFont(&font);
    const CSize one = dc.GetTextExtent("m");
    const CSize three = dc.GetTextExtent("mmm");
    EXPECT_GT(one.cx, 0);
    EXPECT_NEAR(three.cx, 3 * one.cx, 2);
    EXPECT_GE(one.cy, 20);
}

// One device asked for fonts in turns, more of them than it keeps at hand and some differing in
// one field only, measures each as a device that never saw another font does.
TEST(QtDC, FontsTakenInTurnsMeasureAsEachAlone)
{
    EnsureQtApp();
    const std::vector<LogFont> fonts = {
        {-20, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans"},
        {-40, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans"},
        {-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, "Liberation Sans"},
        {-20, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif"},
        {-20, 0, 0, 0, 0, 1, 0, 0, 0, "Liberation Sans"},
        {-30, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Mono"},
    };
    auto measure = [](DisplayDC& dc, const LogFont& description) {
        const Font font(description);
        dc.SelectFont(&font);
        return dc.GetTextExtent("Wim");
    };
    std::vector<CSize> alone;
    for (const LogFont& f : fonts) {
        DisplayDC dc;
        alone.push_back(measure(dc, f));
    }
    DisplayDC dc;
    for (size_t i : {0, 1, 0, 2, 1, 3, 4, 5, 0, 5, 2, 4, 3, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "font " << i);
        const CSize size = measure(dc, fonts[i]);
        EXPECT_EQ(size.cx, alone[i].cx);
        EXPECT_EQ(size.cy, alone[i].cy);
    }
}

namespace {

// A widget that paints itself through a PaintDC.
class PaintedWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        PaintDC dc(this);
        valid = dc.IsValid();
        dpi = dc.GetDpi();
        dc.FillSolidRect(CRect(0, 0, width(), height()), RGB(255, 255, 255));
        const Pen red(RGB(255, 0, 0), 1);
        dc.SelectPen(&red);
        dc.SetOrigin(CPoint(5, 5));
        dc.DrawLine(0, 10, 20, 10);
    }

public:
    bool valid = false;
    int dpi = 0;
};

} // namespace

TEST(PaintDC, PaintsAWidgetInItsPaintEvent)
{
    EnsureQtApp();
    PaintedWidget widget;
    widget.resize(40, 40);
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(widget.valid);
    EXPECT_GT(widget.dpi, 0);
    EXPECT_EQ(image.pixel(5, 15) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(image.pixel(24, 15) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(image.pixel(25, 15) | 0xFF000000u, 0xFFFFFFFFu);  // last pixel left out
    EXPECT_EQ(image.pixel(4, 15) | 0xFF000000u, 0xFFFFFFFFu);
}

// Curves drawn one after another, each pen differing from the one before only
// in its colour, its width or its style, each come out as when drawn alone on
// a device of their own: the pen the device keeps from one curve to the next
// must never stand in for another.
TEST(QtDC, EachCurveTakesItsOwnPen)
{
    struct PenOf
    {
        COLORREF color;
        int width;
        int style;
    };
    const std::vector<PenOf> pens{
        {RGB(200, 0, 0), 1, PS_SOLID},   {RGB(0, 0, 200), 1, PS_SOLID},  // colour
        {RGB(0, 0, 200), 5, PS_SOLID},   {RGB(0, 0, 200), 5, PS_DASH},   // width, style
        {RGB(0, 0, 200), 5, PS_SOLID},   {RGB(200, 0, 0), 1, PS_SOLID},  // and back
        {RGB(200, 0, 0), 0, PS_NULL},    {RGB(200, 0, 0), 1, PS_SOLID},  // none between
    };
    constexpr int kRow = 40;
    const int height = kRow * static_cast<int>(pens.size());
    auto curveAt = [](int row) {
        const int top = row * kRow + 5;
        return std::vector<CPoint>{{10, top + 25}, {60, top}, {140, top + 30}, {190, top + 5}};
    };
    auto together = WhiteBitmap(200, height);
    for (size_t i = 0; i < pens.size(); ++i) {
        const Pen pen(pens[i].color, pens[i].width, pens[i].style);
        together->SelectPen(&pen);
        const std::vector<CPoint> curve = curveAt(static_cast<int>(i));
        together->DrawPolyBezier(curve.data(), 4);
        together->RestorePen();
    }
    for (size_t i = 0; i < pens.size(); ++i) {
        SCOPED_TRACE(i);
        auto alone = WhiteBitmap(200, height);
        const Pen pen(pens[i].color, pens[i].width, pens[i].style);
        alone->SelectPen(&pen);
        const std::vector<CPoint> curve = curveAt(static_cast<int>(i));
        alone->DrawPolyBezier(curve.data(), 4);
        alone->RestorePen();
        int differing = 0, ink = 0;
        for (int y = static_cast<int>(i) * kRow; y < static_cast<int>(i + 1) * kRow; ++y)
            for (int x = 0; x < 200; ++x) {
                differing += At(*together, x, y) != At(*alone, x, y);
                ink += IsInk(*alone, x, y);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(ink == 0, pens[i].style == PS_NULL);
    }
}

TEST(QtDC, GlyphsKeptForARunOnABitmapLookAsEachDrawnAloneInTheirOrder)
{
    // A bitmap keeps consecutive glyphs of one face and colour for one run. The pixels are
    // those of each glyph drawn alone from its face where it was asked for, with the fills and
    // the other colours between them drawn in the order they came, overlaps included.
    EnsureQtApp();
    const LogFont musicFace{-60, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"};
    const LogFont textFace{-30, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif"};
    const Font music(musicFace);
    const Font text(textFace);
    struct Mark
    {
        enum { kGlyph, kFill } kind;
        bool musicFont;
        COLORREF color;
        int x, y;
        char32_t code;
    };
    const std::vector<Mark> marks = {
        {Mark::kGlyph, true, RGB(0, 0, 0), 20, 60, U'\uE050'},      // G clef
        {Mark::kGlyph, true, RGB(0, 0, 0), 40, 50, U'\uE0A4'},      // note heads over it
        {Mark::kGlyph, true, RGB(0, 0, 0), 44, 53, U'\uE0A4'},
        {Mark::kFill, false, RGB(200, 30, 30), 46, 20, 0},          // a stem through the head
        {Mark::kGlyph, true, RGB(0, 0, 0), 70, 40, U'\uE0A4'},
        {Mark::kGlyph, true, RGB(30, 60, 220), 72, 42, U'\uE262'},  // a sharp of another colour
        {Mark::kGlyph, false, RGB(30, 60, 220), 60, 90, U'f'},      // a letter of another face
        {Mark::kGlyph, false, RGB(30, 60, 220), 70, 92, U'p'},
        {Mark::kFill, false, RGB(0, 0, 0), 98, 30, 0},
        {Mark::kGlyph, true, RGB(0, 0, 0), 100, 48, U'\uE0A4'},
        {Mark::kGlyph, true, RGB(0, 0, 0), 101, 48, U'\uE0A4'},     // ink over ink
        {Mark::kFill, false, RGB(0, 0, 0), 96, 60, 0},              // a stem beside the heads waiting
        {Mark::kGlyph, true, RGB(0, 0, 0), 124, 52, U'\uE0A4'},     // and a head of their run after it
        {Mark::kFill, false, RGB(30, 200, 60), 133, 32, 0},         // a stem through that head
        {Mark::kGlyph, true, RGB(0, 0, 0), 128, 100, U'\uE0A4'},
        {Mark::kGlyph, true, RGB(0, 0, 0), 144, 100, U'\uE264'},     // a double flat, kept where
        {Mark::kGlyph, true, RGB(0, 0, 0), 150, 70, U'\uE0A4'},      // the face keeps the head,
        {Mark::kGlyph, true, RGB(0, 0, 0), 140, 40, U'\uE264'},      // by turns
    };
    auto kept = WhiteBitmap(160, 120);
    kept->SetBkMode(TRANSPARENT);
    kept->SetTextAlign(TA_BASELINE | TA_LEFT);
    for (const Mark& m : marks) {
        if (m.kind == Mark::kFill) {
            kept->FillSolidRect(CRect(m.x, m.y, m.x + 2, m.y + 40), m.color);
        } else {
            kept->SelectFont(m.musicFont ? &music : &text);
            kept->SetTextColor(m.color);
            kept->DrawGlyph(m.x, m.y, m.code);
            kept->RestoreFont();
        }
    }
    // The same marks through Qt, a glyph at a time.
    QImage alone(160, 120, QImage::Format_ARGB32_Premultiplied);
    alone.setDotsPerMeterX(kept->Image()->dotsPerMeterX());
    alone.setDotsPerMeterY(kept->Image()->dotsPerMeterY());
    alone.fill(Qt::white);
    {
        QPainter painter(&alone);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const QFont qMusic = MakeQFont(musicFace, &alone);
        const QFont qText = MakeQFont(textFace, &alone);
        for (const Mark& m : marks) {
            const QColor color(GetRValue(m.color), GetGValue(m.color), GetBValue(m.color));
            if (m.kind == Mark::kFill) {
                painter.fillRect(QRect(m.x, m.y, 2, 40), color);
            } else {
                const QFont& font = m.musicFont ? qMusic : qText;
                const QRawFont face = QRawFont::fromFont(font);
                const QList<quint32> indexes = face.glyphIndexesForString(QString::fromUcs4(&m.code, 1));
                ASSERT_EQ(indexes.size(), 1);
                ASSERT_NE(indexes[0], 0u) << "the face has no glyph for " << static_cast<unsigned>(m.code);
                QGlyphRun run;
                run.setRawFont(face);
                run.setGlyphIndexes({indexes[0]});
                run.setPositions({QPointF(0, 0)});
                painter.setFont(font);
                painter.setPen(color);
                painter.drawGlyphRun(QPointF(m.x, m.y), run);
            }
        }
    }
    int differing = 0, ink = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            differing += At(*kept, x, y) != (alone.pixel(x, y) | 0xFF000000u);
            ink += IsInk(*kept, x, y);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 400);
}

// On the screen a stack of curves keeps the pixel rules of its pen: its pixels are those of
// its curves drawn one by one.
TEST(QtDC, ACurveStackOnABitmapIsItsCurvesOneByOne)
{
    struct Case
    {
        int width;
        int step;
    };
    const Case cases[] = {{1, 1}, {1, 3}, {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10 + c.step);
        const CPoint points[4] = {{10, 40}, {60, 10}, {140, 10}, {190, 40}};
        const CPoint shift[4] = {{0, 0}, {0, c.step}, {0, c.step}, {0, 0}};
        const Pen pen(RGB(0, 0, 0), c.width);
        auto stack = WhiteBitmap(200, 80);
        stack->SelectPen(&pen);
        stack->DrawCurveStack(points, shift, 4, 5);
        stack->RestorePen();
        auto oneByOne = WhiteBitmap(200, 80);
        oneByOne->SelectPen(&pen);
        for (int k = 0; k < 5; ++k) {
            const CPoint curve[4] = {points[0], {points[1].x, points[1].y + k * c.step},
                                     {points[2].x, points[2].y + k * c.step}, points[3]};
            oneByOne->DrawPolyBezier(curve, 4);
        }
        oneByOne->RestorePen();
        int differing = 0, ink = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x) {
                differing += At(*stack, x, y) != At(*oneByOne, x, y);
                ink += IsInk(*stack, x, y);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(ink, 300);
    }
}

// Solid fills on a bitmap come out as Qt's own fills of the colour: inside the image, cut at its
// edges, and under a clip or a blending mode the caller set on the painter.
TEST(QtDC, FillsOnABitmapAreQtsFillsWhateverThePainterHolds)
{
    EnsureQtApp();
    struct Case
    {
        const char* name;
        bool clip;
        QPainter::CompositionMode mode;
    };
    const std::vector<Case> cases = {
        {"plain", false, QPainter::CompositionMode_SourceOver},
        {"clipped", true, QPainter::CompositionMode_SourceOver},
        {"xor", false, QPainter::RasterOp_SourceXorDestination},
    };
    const std::vector<std::pair<CRect, COLORREF>> fills = {
        {CRect(10, 10, 60, 11), RGB(0, 0, 0)},          // a staff line
        {CRect(30, 4, 32, 70), RGB(200, 30, 30)},       // a stem across it
        {CRect(-5, 40, 20, 46), RGB(30, 60, 220)},      // over the left edge
        {CRect(70, 60, 90, 90), RGB(10, 200, 40)},      // over the right and bottom edges
        {CRect(90, 90, 95, 95), RGB(0, 0, 0)},          // wholly outside
        {CRect(0, 0, 25, 25), RGB(255, 255, 255)},      // white over a corner of them
        {CRect(20, 20, 21, 21), RGB(120, 120, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dc = WhiteBitmap(80, 80);
        QImage qt(80, 80, QImage::Format_ARGB32_Premultiplied);
        qt.fill(Qt::white);
        QPainter painter(&qt);
        for (QPainter* p : {dc->Painter(), &painter}) {
            if (c.clip)
                p->setClipRect(QRect(15, 15, 40, 40));
            p->setCompositionMode(c.mode);
        }
        for (const auto& [r, color] : fills) {
            dc->FillSolidRect(r, color);
            painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        }
        painter.end();
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                differing += At(*dc, x, y) != (qt.pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(differing, 0);
    }
}
