// DefaultTextStylesTest.cpp: the built-in styles and the styles made on demand.
#include "text/TextStyleManager.h"

#include "text/tests/TextTestSupport.h"

namespace {

class DefaultTextStylesTest : public TextTest
{
protected:
    TextStyleManager styles;
};

} // namespace

TEST_F(DefaultTextStylesTest, ThirtySevenBuiltInSlots)
{
    ASSERT_EQ(styles.SlotCount(), 37);
    EXPECT_EQ(styles.FindStyleRef("CHORD"), TextStyleRef(25, 0));
    for (int n = 0; n < 37; ++n) {
        EXPECT_EQ(styles.GetStyleRefAt(n), TextStyleRef(n, 0));
        EXPECT_TRUE(styles.GetSlot(n)->_builtIn);
        EXPECT_EQ(styles.FindSlotByKey(styles.GetSlot(n)->_key), n);
    }
    EXPECT_EQ(styles.GetSlot(2)->_nameDe, "\xDC" "berschrift 1");
    EXPECT_EQ(styles.GetSlot(36)->_key, "DEBUG");
}

TEST_F(DefaultTextStylesTest, FontsAndAttributes)
{
    struct Case { int slot; const char* face; int height; bool bold, italic; };
    const Case cases[] = {
        {0, "Times New Roman", 351, false, false}, {2, "Arial", 633, true, false},
        {6, "Times New Roman", 351, true, true},   {7, "Arial", 281, false, true},
        {8, "Times New Roman", 773, false, false}, {18, "Arial", 492, true, false},
        {19, "Times New Roman", 351, false, false}, {30, "Arial", 176, false, true},
        {33, "Times New Roman", 492, true, true},
    };
    for (const Case& c : cases) {
        const TextFont& f = styles.GetSlot(c.slot)->_font;
        EXPECT_EQ(f.face, c.face) << c.slot;
        EXPECT_EQ(f.height, c.height) << c.slot;
        EXPECT_EQ(f.bold, c.bold) << c.slot;
        EXPECT_EQ(f.italic, c.italic) << c.slot;
        EXPECT_EQ(TheTextFontManager().GetTextFont(styles.GetSlot(c.slot)->_fontIDs[0]).height, c.height);
    }
    const TextStyleSlot& verse = *styles.GetSlot(1);
    EXPECT_EQ(verse._widthMode, -1);
    EXPECT_EQ(verse._paragraph.align, kAlignEnum);
    EXPECT_EQ(verse._paragraph.numindent, -1);
    EXPECT_EQ(verse._paragraph.parindent, 400);
    const TextStyleSlot& part = *styles.GetSlot(18);
    EXPECT_EQ(part._frame.frame, kFrameBox);
    EXPECT_TRUE(part._frame.framed);
    EXPECT_EQ(part._frame.hmargin, 300);
    EXPECT_EQ(part._anchor, 3);
    const TextStyleSlot& barnumber = *styles.GetSlot(26);
    EXPECT_FALSE(barnumber._frame.framed);
    EXPECT_EQ(barnumber._refPos.hrefpos, kHRefCenter);
    const TextStyleSlot& label = *styles.GetSlot(35);
    EXPECT_EQ(label._frame.framecolor, 0xC80000u);
    EXPECT_EQ(label._frame.fillcolor, 0xC8FAFAu);
    EXPECT_EQ(label._frame.frameline, 0);
    EXPECT_EQ(styles.GetSlot(36)->_textColor, 0x646464u);
    for (int n : {19, 21, 24, 31})
        EXPECT_EQ(styles.GetSlot(n)->_font, TextFont()) << n;
}

TEST_F(DefaultTextStylesTest, StylesMadeOnDemand)
{
    const TextStyleRef listing = styles.GetListingStyle();
    EXPECT_EQ(listing, TextStyleRef(37, 0));
    const TextStyleSlot& s = *styles.GetSlot(37);
    EXPECT_EQ(s._key, "OXEL-LISTING");
    EXPECT_EQ(s._font.face, "Lucida Console");
    EXPECT_EQ(s._frame.framecolor, 0xFFA578u);
    EXPECT_EQ(s._group, 1);
    EXPECT_EQ(styles.GetListingStyle(), listing);
    EXPECT_EQ(styles.SlotCount(), 38);

    const TextStyleRef bars = styles.GetLinebarsStyle();
    EXPECT_EQ(styles.GetSlot(bars.slot)->_refPos.vrefpos, kVRefCenter);
    const TextStyleRef report = styles.GetErrorReportStyle();
    EXPECT_EQ(styles.GetSlot(report.slot)->_font.face, "Courier New");
    EXPECT_EQ(styles.GetSlot(report.slot)->_textColor, 0xB4u);
}

TEST_F(DefaultTextStylesTest, AnExistingStyleOfThatNameIsKept)
{
    std::string name = "Oxel-Listing";
    const TextStyleRef own = styles.AddStyle(name, "mine", 3, true);
    styles.GetSlot(own.slot)->_textColor = 0x123456;
    EXPECT_EQ(styles.GetListingStyle(), own);
    EXPECT_EQ(styles.GetSlot(own.slot)->_textColor, 0x123456u);
}
