#include "Lib/QtImageReader.h"

#include "testing/TempFolder.h"

#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(QtImageReader, ReadsPixelsAndResolution)
{
    TempFolder folder;
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 255));
    image.setPixelColor(1, 0, QColor(10, 20, 30));
    image.setDotsPerMeterX(11811);   // 300 dpi
    image.setDotsPerMeterY(11811);
    const std::string path = (folder / "small.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));

    QtImageReader reader;
    LoadedImage loaded;
    ASSERT_TRUE(reader.Read(path, ImageTypeFromPath(path), loaded));
    EXPECT_EQ(loaded.pixels.Width(), 4);
    EXPECT_EQ(loaded.pixels.Height(), 2);
    EXPECT_EQ(loaded.dpi, 300);
    EXPECT_EQ(loaded.pixels.Pixel(1, 0), 0xFF0A141Eu);
    EXPECT_EQ(loaded.pixels.CountInkPixels(), 1);
}

TEST(QtImageReader, RefusesWhatIsNoPictureOfItsType)
{
    TempFolder folder;
    TempFolder::Write(folder / "text.png", "this is no picture");
    QtImageReader reader;
    LoadedImage loaded;
    EXPECT_FALSE(reader.Read((folder / "text.png").string(), kImagePng, loaded));
    EXPECT_FALSE(reader.Read((folder / "absent.png").string(), kImagePng, loaded));
    EXPECT_FALSE(reader.Read((folder / "text.png").string(), -1, loaded));
}

TEST(QtImageWriter, WritesWhatTheReaderReadsBack)
{
    TempFolder folder;
    Bitmap32 pixels(6, 3);
    pixels.Bits()[0] = 0;   // one dark pixel: blue 0
    pixels.Bits()[1] = 0;
    pixels.Bits()[2] = 0;
    QtImageWriter writer;
    QtImageReader reader;
    struct Case {
        const char* name;
        int type;
        bool colour;
    } cases[] = {{"c.png", kImagePng, true}, {"m.png", kImagePng, false}, {"c.bmp", kImageBmp, true},
                 {"m.bmp", kImageBmp, false}};
    for (const Case& c : cases) {
        const std::string path = (folder / c.name).string();
        ASSERT_TRUE(writer.Write(pixels, path, c.type, c.colour, 0)) << c.name;
        LoadedImage back;
        ASSERT_TRUE(reader.Read(path, c.type, back)) << c.name;
        EXPECT_EQ(back.pixels.Width(), 6);
        EXPECT_EQ(back.pixels.Height(), 3);
        EXPECT_EQ(back.pixels.CountInkPixels(), 1) << c.name;
    }
    EXPECT_FALSE(writer.Write(pixels, (folder / "x.xyz").string(), -1, true, 0));
    // Qt has no GIF encoder; GIF pictures are written through giflib.
    EXPECT_TRUE(writer.Write(pixels, (folder / "g.gif").string(), kImageGif, false, 0));
    EXPECT_GT(std::filesystem::file_size(folder / "g.gif"), 0u);
    // TIFF pictures through libtiff, which is loaded for the first one: a TIFF
    // file, in colour and in one bit.
    for (const bool colour : {true, false}) {
        const std::filesystem::path path = folder / (colour ? "c.tif" : "m.tif");
        ASSERT_TRUE(writer.Write(pixels, path.string(), kImageTif, colour, 0)) << path;
        std::ifstream in(path, std::ios::binary);
        char head[4] = {};
        in.read(head, 4);
        const std::string signature(head, 4);
        EXPECT_TRUE(signature == std::string("II*\0", 4) || signature == std::string("MM\0*", 4)) << path;
        EXPECT_GT(std::filesystem::file_size(path), 8u) << path;
    }
    EXPECT_FALSE(writer.Write(Bitmap32(), (folder / "e.png").string(), kImagePng, true, 0));
}

namespace {

// The GIF file's palette: 8 bits, black first and white second.
void ExpectEightBitsBlackAndWhiteFirst(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SColorMap->BitsPerPixel, 8);
    const GifColorType* map = gif->SColorMap->Colors;
    EXPECT_EQ((map[0].Red | map[0].Green | map[0].Blue), 0);
    EXPECT_EQ((map[1].Red & map[1].Green & map[1].Blue), 255);
    DGifCloseFile(gif, &error);
}

} // namespace

TEST(QtImageWriter, GifPicturesHaveEightBitsWithBlackAndWhiteFirst)
{
    TempFolder folder;
    Bitmap32 pixels(5, 2);   // white
    const auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = pixels.Bits() + y * pixels.Stride() + x * 4;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    };
    set(0, 0, 0, 0, 0);
    set(1, 0, 255, 0, 0);
    set(2, 1, 0, 0, 255);
    QtImageWriter writer;
    const std::string path = (folder / "colours.gif").string();
    ASSERT_TRUE(writer.Write(pixels, path, kImageGif, true, 0));

    ExpectEightBitsBlackAndWhiteFirst(path);

    const QImage back(QString::fromStdString(path));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(back.pixelColor(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(2, 1), QColor(0, 0, 255));
    EXPECT_EQ(back.pixelColor(4, 1), QColor(255, 255, 255));
}

TEST(QtImageWriter, AGifOfManyColoursKeepsWhiteWhite)
{
    TempFolder folder;
    Bitmap32 pixels(40, 20);   // white, then 600 shades in the left 30 columns
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint8_t* p = pixels.Bits() + y * pixels.Stride() + x * 4;
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(y * 12);
            p[2] = static_cast<uint8_t>(100 + x);
        }
    QtImageWriter writer;
    const std::string path = (folder / "shades.gif").string();
    ASSERT_TRUE(writer.Write(pixels, path, kImageGif, true, 0));
    ExpectEightBitsBlackAndWhiteFirst(path);
    const QImage back(QString::fromStdString(path));
    EXPECT_EQ(back.pixelColor(39, 19), QColor(255, 255, 255));
}
