// MusicSymbolChartTest.cpp: the chart of all music symbols, drawn through a
// memory bitmap at two sizes and written as PNG files (set
// TAVRIN_TEST_IMAGE_DIR to keep copies for looking at them).
#include "Lib/MemoryDC.h"
#include "Lib/tests/QtTestApp.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>

namespace {

// How many pixels of the cell at (column, row) are dark.
int DarkPixels(const QImage& image, int left, int top, int width, int height)
{
    int dark = 0;
    for (int y = top + height / 4; y < top + height * 3 / 4; ++y)
        for (int x = left + width / 8; x < left + width * 7 / 8; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

TEST(MusicSymbolChart, AllSymbolsAtTwoSizes)
{
    EnsureQtApp();
    TempFolder folder;
    MusicFontManager manager("Tavrin");
    constexpr int kWidth = 32000;   // 1/100 mm: 16 cells of 20 mm
    constexpr int kHeight = 40000;  // 20 rows
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        const int pixelsW = static_cast<int>(kWidth * 96 / 2540.0 * zoom) + 1;
        const int pixelsH = static_cast<int>(kHeight * 96 / 2540.0 * zoom) + 1;
        MemoryDC dc(pixelsW, pixelsH, 32);
        ASSERT_TRUE(dc.IsValid());
        dc.SetScale(static_cast<float>(96 * zoom / 2540.0));
        dc.FillSolidRect(CRect(0, 0, pixelsW, pixelsH), RGB(255, 255, 255));
        manager.DrawSymbolChart(dc, 0, 0, kWidth, kHeight);

        const std::string name = "symbol-chart-" + std::to_string(static_cast<int>(zoom * 100)) + ".png";
        ASSERT_TRUE(dc.SaveBitmap((folder / name).string()));
        if (const char* keep = std::getenv("TAVRIN_TEST_IMAGE_DIR"))
            dc.SaveBitmap((std::filesystem::path(keep) / name).string());

        // Cells with a glyph show ink in their middle; the G clef more than a dot.
        const QImage& image = *dc.Image();
        const int cellW = dc.Scale(2000);
        const int cellH = dc.Scale(2000);
        const auto cellInk = [&](int number) {
            const int col = (number - 1) % 16;
            const int row = (number - 1) / 16;
            return DarkPixels(image, col * cellW, row * cellH, cellW, cellH);
        };
        EXPECT_GT(cellInk(56), cellInk(152));
        EXPECT_GT(cellInk(152), 0);
        EXPECT_GT(cellInk(7), 0);
        EXPECT_GT(cellInk(247), 0);  // a text-font symbol
        EXPECT_EQ(cellInk(61), 0);   // no glyph: grey and crossed only
    }
}
