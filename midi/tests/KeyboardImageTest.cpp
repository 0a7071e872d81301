// KeyboardImageTest.cpp: the on-screen keyboard's range per octave count, its
// hit-testing in the upper and lower zones, and the markers of sounding keys.
#include "midi/KeyboardImage.h"

#include <gtest/gtest.h>

TEST(KeyboardImage, TheOctavesSetTheRangeThatEndsWithAC)
{
    KeyboardImage image(100);
    struct Range
    {
        int octaves, first, last;
    };
    for (const Range& r : {Range{7, 24, 108}, Range{6, 24, 96}, Range{2, 48, 72}}) {
        image.SetOctaves(r.octaves);
        EXPECT_EQ(image.FirstKey(), r.first) << r.octaves;
        EXPECT_EQ(image.FirstKey() + image.KeyCount() - 1, r.last) << r.octaves;
    }
    image.SetOctaves(6);
    EXPECT_EQ(image.Width(), 6 * 126 + 18);
    // The closing C, low on its white key.
    EXPECT_EQ(image.KeyAt(6 * 126 + 5, 100), 96);
}

TEST(KeyboardImage, PointsHitTheKeysOfEachZone)
{
    KeyboardImage normal(100);
    normal.SetOctaves(6);
    struct Hit
    {
        int x, y, key;
    };
    const Hit hits[] = {
        {25, 20, 26},         // between two black keys in the upper zone: D
        {10, 20, 25},         // C sharp
        {10, 100, 24},        // below the black keys: C
        {126 + 40, 100, 40},  // E of the second octave
        {0, 50, -1},          // the left edge
        {30, 108, -1},        // below the keyboard
        {6 * 126 + 18 + 5, 100, -1},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(normal.KeyAt(h.x, h.y), h.key) << h.x << "," << h.y;
    KeyboardImage small(50);
    small.SetOctaves(2);
    EXPECT_EQ(small.KeyAt(12, 10), 50);   // upper zone of the small size: D
    EXPECT_EQ(KeyboardImage(77).WhiteWidth(), 18);   // any other size is the normal one
}

TEST(KeyboardImage, MarkersSitInsideTheirKeys)
{
    KeyboardImage image(100);
    image.SetOctaves(6);
    EXPECT_EQ(image.KeyRect(24), (KeyboardRect{0, 0, 18, 108}));
    EXPECT_EQ(image.KeyRect(25), (KeyboardRect{8, 0, 22, 71}));
    // White: inset 3, below the black keys; black: a third of its height above its end.
    EXPECT_EQ(image.MarkerRect(24), (KeyboardRect{3, 77, 15, 77 + 108 - 12 - 71}));
    EXPECT_EQ(image.MarkerRect(25), (KeyboardRect{11, 71 - 12 - 23, 11 + 14 - 6 - 1, 71 - 12 - 23 + 23}));
}
