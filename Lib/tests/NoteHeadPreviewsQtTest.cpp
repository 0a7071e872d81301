// NoteHeadPreviewsQtTest.cpp: note-head previews drawn into the window
// library's memory bitmaps: 30 x 12 pixels, white, with ink in both halves
// (set TAVRIN_TEST_IMAGE_DIR to keep the pictures for looking at them).
#include "Lib/MemoryDC.h"
#include "Lib/tests/QtTestApp.h"
#include "layout/xdc/MemoryDevices.h"
#include "text/MusicFontManager.h"
#include "voices/NoteHeadPreviews.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int DarkPixels(const QImage& image, int left, int right)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

TEST(NoteHeadPreviewsQt, BitmapsOfTheDisplayWithBothHeads)
{
    EnsureQtApp();
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    MusicFontManager fonts("Tavrin");
    ScopedMemoryDeviceFactory devices(&MakeDisplayMemoryDC);
    NoteHeadPreviewList list;
    const std::vector<int> families = {0, 1, 3, 10};
    ASSERT_TRUE(MakeNoteHeadPreviews(list, families, fonts));
    ASSERT_EQ(list.size(), families.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE("family " + std::to_string(families[i]));
        auto* dc = dynamic_cast<MemoryDC*>(list[i].get());
        ASSERT_NE(dc, nullptr);
        ASSERT_NE(dc->Image(), nullptr);
        EXPECT_EQ(dc->Width(), 30);
        EXPECT_EQ(dc->Height(), 12);
        const QImage& image = *dc->Image();
        if (const char* keep = std::getenv("TAVRIN_TEST_IMAGE_DIR"))
            dc->SaveBitmap((std::filesystem::path(keep) / ("note-heads-" + std::to_string(families[i]) + ".png"))
                               .string());
        // White ground: the corners carry no ink.
        EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0xffffffu);
        EXPECT_EQ(image.pixel(29, 11) & 0xffffff, 0xffffffu);
        // The half head in the left half, the black head in the right; the
        // black head has more ink than the open one of the same family.
        const int left = DarkPixels(image, 0, 15);
        const int right = DarkPixels(image, 15, 30);
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
        if (families[i] == 0) {
            EXPECT_GT(right, left);
        }
    }
}
