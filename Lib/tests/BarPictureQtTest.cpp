// BarPictureQtTest.cpp: a system of three bars read from Oxel, formatted and drawn
// into a memory bitmap of the window library: notes, rests, accidentals, dots,
// stems, flags, beams and ledger lines in real pixels. Set TAVRIN_TEST_IMAGE_DIR
// to keep the picture ("bars.png") for looking at it.
#include "Lib/MemoryDC.h"
#include "Lib/tests/QtTestApp.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Three bars: a beamed pair with a sharp, a dotted quarter, four sixteenths
// under a double beam ("[[") high over the staff, an eighth rest; a beamed pair from the ledger
// line below with a flat, a quarter rest, a half two ledger lines up; a triplet,
// a slur and a tie. Each pitch lies nearest the one before, moved by its octave marks.
const char* kBars = R"(Music
Voice
 Time{4/4} 8[c #f] 4.a [[/c e g h] 8p | 8[\\c bh] 4p 2//c | 8Tuplet{3:2} \c d e EndTuplet 4(f g) 8a~ 8a |
End
End
)";

bool IsInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Rows whose ink runs over at least half the width, grouped where they touch:
// one group per staff line.
int LongLineGroups(const QImage& image)
{
    int groups = 0;
    bool inGroup = false;
    for (int y = 0; y < image.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < image.width(); ++x)
            ink += IsInk(image, x, y);
        const bool line = ink * 2 >= image.width();
        groups += line && !inGroup;
        inGroup = line;
    }
    return groups;
}

int InkIn(const QImage& image, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            ink += IsInk(image, x, y);
    return ink;
}

} // namespace

TEST(BarPictureQt, ThreeBarsDrawnIntoAMemoryBitmap)
{
    EnsureQtApp();
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    ViewSettings view;
    AppSettings::_displayAsPrinted = true;
    FormattedPiece f(kBars);
    ASSERT_GE(f.P().GetLayout().NumSystems(), 1);

    const int width = 900, height = 400;
    MemoryDC dc(width, height, 32);
    ASSERT_NE(dc.Image(), nullptr);
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
    dc.SetScaleFromDevice(1.25f);
    dc._printing = true;
    f.System(0).Draw(dc, CPoint(300, 4000), false, false);

    TempFolder temp;
    const char* imageDir = std::getenv("TAVRIN_TEST_IMAGE_DIR");
    const std::filesystem::path file = (imageDir ? std::filesystem::path(imageDir) : temp.Path()) / "bars.png";
    ASSERT_TRUE(dc.SaveBitmap(file.string()));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(file.string())));
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);

    // The five staff lines run across the picture; the ground is white.
    EXPECT_EQ(LongLineGroups(image), 5);
    EXPECT_FALSE(IsInk(image, width - 1, height - 1));
    // The notes, stems, beams, rests and the meter put ink between the lines, and the
    // high notes, their ledger lines and the slur stand above the staff.
    int top = -1, bottom = -1, between = 0;
    for (int y = 0; y < height; ++y) {
        int ink = 0;
        for (int x = 0; x < width; ++x)
            ink += IsInk(image, x, y);
        if (ink * 2 >= width) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            between += ink;
        }
    }
    ASSERT_GT(bottom, top);
    EXPECT_GT(between - InkIn(image, 0, bottom + 1, width, height), 1500);
    EXPECT_GT(InkIn(image, 0, 0, width, top - 2), 1000);
    // Nothing runs far below the staff: the beams and the tuplet number stay near it.
    EXPECT_EQ(InkIn(image, 0, bottom + (bottom - top), width, height), 0);
}
