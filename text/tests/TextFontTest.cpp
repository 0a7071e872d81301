// TextFontTest.cpp: text font descriptions, their binary form and the
// font-chooser record.
#include "text/TextFont.h"

#include "core/stream/BinaryStream.h"
#include "layout/xdc/FontFamilies.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(TextFontTest, DefaultIsTenPointTimes)
{
    const TextFont f;
    EXPECT_EQ(f.height, 351);
    EXPECT_EQ(f.face, "Times New Roman");
    EXPECT_FALSE(f.bold || f.italic || f.underline);
    EXPECT_EQ(f.charset, 0);
}

TEST(TextFontTest, FromDescAndCode)
{
    const TextFont f = TextFont::TextFontFromDesc(10, "Arial", "bi");
    EXPECT_EQ(f.height, 351);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    EXPECT_FALSE(f.underline);
    EXPECT_EQ(TextFont::TextFontFromDesc(12, "Arial", "").height, 422);
    struct Case { char code; const char* face; };
    for (const Case& c : {Case{'a', "Arial"}, Case{'c', "Courier New"}, Case{'g', "Letter Gothic MT"},
                          Case{'l', "Lucida Sans Typewriter"}, Case{'t', "Times New Roman"},
                          Case{'x', "Times New Roman"}})
        EXPECT_EQ(TextFont::TextFontFromCode(10, c.code, "u").face, c.face) << c.code;
}

TEST(TextFontTest, SetHeightRoundsHalfUpTowardZero)
{
    struct Case { double value; int height; };
    for (const Case& c : {Case{351.46, 351}, Case{351.5, 352}, Case{-1.7, -1}, Case{-0.2, 0}}) {
        TextFont f;
        f.SetHeight(c.value);
        EXPECT_EQ(f.height, c.height) << c.value;
    }
}

TEST(TextFontTest, SetFaceTurnsVerticalArialIntoArial)
{
    TextFont f;
    f.face = "@Arial Unicode MS";
    f.SetFace("Liberation Sans");
    EXPECT_EQ(f.face, "Arial");
    f.SetFace("Courier New");
    EXPECT_EQ(f.face, "Courier New");
}

TEST(TextFontTest, EqualityLooksAtEveryField)
{
    const TextFont a = TextFont::TextFontFromDesc(10, "Arial", "b");
    TextFont b = a;
    EXPECT_EQ(a, b);
    b.charset = 238;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.SameFace(b));
    b = a;
    b.height += 1;
    EXPECT_NE(a, b);
    b = a;
    b.underline = true;
    EXPECT_FALSE(a.SameFace(b));
}

TEST(TextFontTest, BinaryRoundTripAndLayout)
{
    TextFont f = TextFont::TextFontFromDesc(14, "Arial", "iu");
    f.charset = 161;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    f.Serialize(w);
    w.Close();
    const std::string bytes = out.str();
    // face (4 + 5), height 4, bold 4, italic 4, charset 1, underline 4
    ASSERT_EQ(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(4, 5), "Arial");
    EXPECT_EQ(static_cast<unsigned char>(bytes[21]), 161);

    std::istringstream in(bytes);
    BinaryStream r(&in);
    TextFont back;
    back.Serialize(r);
    EXPECT_EQ(back, f);
}

TEST(TextFontTest, LogFontRoundTrip)
{
    const TextFont f = TextFont::TextFontFromDesc(12, "Arial", "b");
    LogFont lf;
    LogFontFromTextFont(lf, f);
    EXPECT_EQ(lf.height, -12);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_EQ(lf.faceName, "Arial");
    const TextFont back = TextFont::TextFontFromLogFont(lf);
    EXPECT_EQ(back, f);
}

TEST(TextFontTest, DisplayNamesAndCodePages)
{
    EXPECT_EQ(FontDisplayName("Arial", 204), "Arial CYR");
    EXPECT_EQ(FontDisplayName("Arial", 238), "Arial EE");
    EXPECT_EQ(FontDisplayName("Arial", 0), "Arial");
    EXPECT_EQ(FontDisplayName("Symbol", 2), "Symbol");
    EXPECT_EQ(CodePageOfCharset(0), 1252);
    EXPECT_EQ(CodePageOfCharset(2), 2000);
    EXPECT_EQ(CodePageOfCharset(77), 0);
    const std::vector<FontListEntry> list = {{0, "Arial", "Arial"}, {204, "Arial", "Arial CYR"}};
    EXPECT_EQ(FindFontByDisplayName(list, "Arial CYR").charset, 204);
    EXPECT_EQ(FindFontByDisplayName(list, "Nothing").displayName, "Arial");
}

TEST(TextFontTest, ChooserListKeepsEuropeanAndSymbolSetsSortedOnce)
{
    class Installed : public FontFamilySource
    {
    public:
        std::vector<FontFamilyRecord> Families() override
        {
            return {{"Times New Roman", 0, false}, {"Arial", 204, false}, {"Arial", 0, false},
                    {"MS Gothic", 128, false},     {"Fixedsys", 0, true},  {"Arial", 0, false},
                    {"Symbol", 2, false},          {"Odd", 77, false},     {"Arial", 238, false}};
        }
    } families;
    EXPECT_TRUE(InstalledFontChooserList().empty());   // no families without a window library
    ScopedFontFamilySource scoped(&families);
    const std::vector<FontListEntry> list = InstalledFontChooserList();
    std::string names;
    for (const FontListEntry& e : list)
        names += e.displayName + "|";
    EXPECT_EQ(names, "Arial|Arial CYR|Arial EE|Symbol|Times New Roman|");
    EXPECT_EQ(list[2].face, "Arial");
    EXPECT_EQ(list[2].charset, 238);
}
