// MemoryDCTest.cpp: making memory bitmaps, and writing them to files.
#include "Lib/MemoryDC.h"

#include "Lib/tests/QtTestApp.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

TEST(MemoryDC, BitmapThatCannotBeMadeSaysSoAndDrawsNothing)
{
    EnsureQtApp();
    RecordingUi ui;
    ScopedUi scoped(&ui);
    MemoryDC dc(0, 10, 32);
    EXPECT_FALSE(dc.IsValid());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], "*** Tavrin - ERROR ***: Could not create MemoryDC (0 x 10, 32 bit)");
    dc.DrawLine(0, 0, 5, 5);  // no effect, no crash
    dc.FillSolidRect(CRect(0, 0, 5, 5), 0);
    TempFolder folder;
    EXPECT_FALSE(dc.SaveBitmap((folder / "none.bmp").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.bmp"));
}

TEST(MemoryDC, SaveBitmapReportsAFailedWrite)
{
    EnsureQtApp();
    RecordingUi ui;
    ScopedUi scoped(&ui);
    MemoryDC dc(8, 8, 32);
    TempFolder folder;
    EXPECT_FALSE(dc.SaveBitmap((folder / "missing-folder" / "x.bmp").string()));
}

TEST(MemoryDC, SavedBitmapsReadBackAtTheirDepth)
{
    EnsureQtApp();
    TempFolder folder;
    struct Case { int bits; const char* name; QImage::Format format; };
    const Case cases[] = {
        {32, "a.png", QImage::Format_RGB32},
        {24, "b.bmp", QImage::Format_RGB32},
        {1, "c.bmp", QImage::Format_Mono},
        {8, "d.bmp", QImage::Format_Indexed8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC dc(16, 8, c.bits);
        dc.FillSolidRect(CRect(0, 0, 16, 8), RGB(255, 255, 255));
        dc.FillSolidRect(CRect(0, 0, 4, 4), RGB(0, 0, 0));
        const std::string path = (folder / c.name).string();
        ASSERT_TRUE(dc.SaveBitmap(path));
        QImage back(QString::fromStdString(path));
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), QSize(16, 8));
        EXPECT_EQ(qGray(back.pixel(1, 1)), 0);
        EXPECT_EQ(qGray(back.pixel(10, 6)), 255);
        if (c.bits == 1) {
            EXPECT_EQ(back.depth(), 1);
        }
    }
}

TEST(MemoryDC, SavingReplacesAnOlderFileWhole)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "page.png").string();
    TempFolder::Write(path, "old");
    MemoryDC dc(4, 4, 32);
    ASSERT_TRUE(dc.SaveBitmap(path));
    EXPECT_EQ(TempFolder::Read(path).substr(1, 3), "PNG");
}

TEST(MemoryDC, CompatibleBitmapsTakeTheDevicesResolution)
{
    EnsureQtApp();
    MemoryDC screen(4, 4, 32);
    auto forDc = MemoryDC::MemoryDCForDC(screen, 30, -20);
    EXPECT_EQ(forDc->Width(), 30);
    EXPECT_EQ(forDc->Height(), 20);
    EXPECT_EQ(forDc->GetDpi(), screen.GetDpi());
    EXPECT_NE(forDc->Bits(), nullptr);
    auto mono = MemoryDC::MemoryDCCompatible(screen, 8, 8, true);
    EXPECT_EQ(mono->BitsPerPixel(), 1);
}
