// Tests of the window helpers: dialog template bytes, placement rules,
// status-bar parts, bitmaps written as BMP files, the exception record.
#include "Lib/Dib.h"
#include "Lib/StatusBar.h"
#include "Lib/TemplateDialog.h"
#include "Lib/WinHelpers.h"

#include "platform/FileOps.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Utf16(const std::string& ascii)
{
    std::vector<std::uint8_t> out;
    for (char c : ascii)
    {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& v, size_t from, size_t n)
{
    return std::vector<std::uint8_t>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n));
}

TEST(TemplateDialogTest, EmptyCaptionHoldsOneZeroThenTheFont)
{
    TemplateDialog t;
    t.Create("", false);
    const auto& b = t.Bytes();
    ASSERT_EQ(b.size(), 4096u);
    // style 0x90C00080 plus DS_SETFONT, little-endian
    EXPECT_EQ(Slice(b, 0, 4), (std::vector<std::uint8_t>{0xC0, 0x00, 0xC0, 0x90}));
    // extended style, item count, x, y, width, height, menu, class: all 0
    for (size_t i = 4; i < 22; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(Slice(b, 22, 2), (std::vector<std::uint8_t>{0, 0}));   // the title
    EXPECT_EQ(Slice(b, 24, 2), (std::vector<std::uint8_t>{8, 0}));   // point size
    EXPECT_EQ(Slice(b, 26, 28), Utf16("MS Sans Serif"));
    EXPECT_EQ(t.End(), 56u);   // 54 rounded up to a multiple of 4
    for (size_t i = 54; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0) << i;
}

TEST(TemplateDialogTest, ResizableStyleAndACaptionFromTheAnsiCodePage)
{
    TemplateDialog t;
    t.Create("Gr\xF6\xDF" "e \x80", true);   // "Größe €" in Windows-1252
    const auto& b = t.Bytes();
    EXPECT_EQ(t.Style(), 0x90C40040u);
    EXPECT_EQ(Slice(b, 22, 16),
              (std::vector<std::uint8_t>{'G', 0, 'r', 0, 0xF6, 0, 0xDF, 0, 'e', 0, ' ', 0, 0xAC, 0x20, 0, 0}));
    EXPECT_EQ(Slice(b, 38, 2), (std::vector<std::uint8_t>{8, 0}));
    EXPECT_EQ(t.Caption(), "Gr\xF6\xDF" "e \x80");
    t.Free();
    EXPECT_FALSE(t.IsBuilt());
}

TEST(TemplateDialogTest, OrdinalAndNamedMenusAndATitleTooLong)
{
    TemplateDialog t;
    t.Build(4096, 1, 2, 3, 4, 0x80000000, 0, TemplateName{7, ""}, TemplateName{-1, "Cls"}, "T", "", 0);
    const auto& b = t.Bytes();
    EXPECT_EQ(Slice(b, 10, 8), (std::vector<std::uint8_t>{1, 0, 2, 0, 3, 0, 4, 0}));
    EXPECT_EQ(Slice(b, 18, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 7, 0}));
    EXPECT_EQ(Slice(b, 22, 8), Utf16("Cls"));
    EXPECT_EQ(Slice(b, 30, 4), Utf16("T"));
    EXPECT_EQ(t.Style(), 0x80000000u);   // no face name: no DS_SETFONT
    EXPECT_EQ(t.Caption(), "T");
    EXPECT_THROW(t.Create(std::string(3000, 'x'), false), std::length_error);
}

TEST(PlacementTest, CentringAndClamping)
{
    RECT parent{0, 0, 400, 300};
    // larger than its parent: centred gives negative, clamped gives 0
    RECT big{0, 0, 600, 500};
    POINT free = CenteredPosition(big, parent, false);
    EXPECT_EQ(free.x, -100);
    EXPECT_EQ(free.y, -100);
    POINT held = CenteredPosition(big, parent, true);
    EXPECT_EQ(held.x, 0);
    EXPECT_EQ(held.y, 0);
    RECT small{0, 0, 100, 50};
    POINT c = CenteredPosition(small, RECT{100, 100, 500, 400}, true);
    EXPECT_EQ(c.x, 250);
    EXPECT_EQ(c.y, 225);

    struct Row
    {
        RECT window;
        int x, y;
    } rows[] = {
        {{994, 100, 1294, 300}, 724, 100},   // 30 px left on the right edge: fully back inside
        {{964, 100, 1264, 300}, 964, 100},   // 60 px visible: stays
        {{-280, -180, 20, 20}, 0, 0},        // almost gone up and left
        {{-200, 10, 100, 210}, -200, 10},    // 100 px visible: stays
        {{10, 740, 310, 940}, 10, 568},      // almost gone at the bottom
    };
    for (auto r : rows)
    {
        POINT p = ClampedToDesktop(r.window, 1024, 768);
        EXPECT_EQ(p.x, r.x) << r.window.left;
        EXPECT_EQ(p.y, r.y) << r.window.top;
    }
    RECT bar;
    MakeVerticalBarRect(bar, 10, 50, 90, 3);
    EXPECT_EQ(bar, (RECT{47, 10, 53, 90}));
}

TEST(StatusBarTest, PartsOfFixedWidthsAndShares)
{
    EXPECT_EQ(ovStatusBar::PartEdges({200, -50, -50}, 800, 20), (std::vector<int>{200, 490, 780}));
    ovStatusBar bar;
    EXPECT_EQ(bar.PartFromX(10), -1);
    bar.SetPartWidths({200, -50, -50});
    bar.Resize(0, 0, 800, 20);   // no window: only the edges
    EXPECT_EQ(bar.PartFromX(0), 0);
    EXPECT_EQ(bar.PartFromX(200), 1);
    EXPECT_EQ(bar.PartFromX(779), 2);
    EXPECT_EQ(bar.PartFromX(5000), 2);
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(DibTest, ColourTablesBySize)
{
    auto palette = CreateSystemPalette();
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[1].red, 32);
    EXPECT_EQ(palette[8].green, 32);
    EXPECT_EQ(palette[64].blue, 64);
    EXPECT_EQ(palette[255].red, 224);
    EXPECT_EQ(palette[255].blue, 192);

    struct Row
    {
        int bits;
        std::uint32_t table;
        std::uint32_t compression;
    } rows[] = {{1, 8, BI_RGB}, {4, 64, BI_RGB}, {8, 1024, BI_RGB}, {16, 12, BI_BITFIELDS},
                {24, 0, BI_RGB}, {32, 12, BI_BITFIELDS}};
    for (auto r : rows)
    {
        auto dib = CreateDibSection(10, 3, r.bits);
        ASSERT_TRUE(dib) << r.bits;
        EXPECT_EQ(dib->header.biCompression, r.compression);
        EXPECT_EQ(DibColorTableSize(dib->header), r.table) << r.bits;
        EXPECT_EQ(GetDibInfo(*dib).size(), 40 + r.table) << r.bits;
    }
    auto four = CreateDibSection(3, 1, 4);
    EXPECT_EQ(four->colours[12].red, 255);
    EXPECT_EQ(four->colours[7].green, 192);
    EXPECT_EQ(DibImageSize(four->header), 4u);   // rows padded to 4 bytes
}

TEST(DibTest, A24BitBitmapIsWrittenWithTheSystemPalette)
{
    auto dib = CreateDibSection(3, 2, 24);
    ASSERT_TRUE(dib);
    GetDibBits(*dib)[0] = 0x11;   // blue of the first pixel of the bottom row
    TempFolder dir;
    auto path = dir / "out.bmp";
    ASSERT_TRUE(SaveDibToFile(path, *dib));
    auto text = ReadWholeFile(path);
    ASSERT_TRUE(text);
    std::vector<std::uint8_t> b(text->begin(), text->end());
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32At(b, 10), 14u + 40 + 1024);     // pixel offset
    EXPECT_EQ(U32At(b, 2), b.size());              // file size
    EXPECT_EQ(b.size(), 14u + 40 + 1024 + 2 * 12);
    EXPECT_EQ(U32At(b, 14 + 32), 256u);            // used colours
    EXPECT_EQ(b[14 + 40 + 1024], 0x11);
    EXPECT_FALSE(SaveDibToFile(dir.Path() / "missing" / "x.bmp", *dib));
}

TEST(DibTest, ImpossibleBitmapsGiveNothingAndSaySo)
{
    RecordingUi ui;
    ScopedUi scoped(&ui);
    EXPECT_EQ(CreateDibSection(0, 10, 24), nullptr);
    EXPECT_EQ(CreateDibSection(10, 10, 7), nullptr);
    EXPECT_EQ(CreateDibSection(100000, 100000, 32), nullptr);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].rfind("Error: Error: Bitmap could not be created (size=", 0), 0u);
}

TEST(WinExceptionTest, CodeOrTheLastSystemError)
{
    WinException given("Cannot open", "file.txt", 5);
    EXPECT_EQ(given.GetError(), 5);
    EXPECT_STREQ(given.what(), "Cannot open");
    EXPECT_EQ(given.GetDetail(), "file.txt");
    errno = ENOENT;
    WinException last("Failed");
    EXPECT_EQ(last.GetError(), ENOENT);
    EXPECT_EQ(errno, 0);
}

}  // namespace
