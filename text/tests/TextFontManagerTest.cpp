// TextFontManagerTest.cpp: measuring fonts and the process-wide font list.
#include "text/TextFontManager.h"

#include "core/diag/ProblemList.h"
#include "core/stream/BinaryStream.h"
#include "text/FreeTypeFontMeasurer.h"
#include "text/tests/TextTestSupport.h"

#include <cstring>
#include <sstream>

namespace {

class TextFontManagerTest : public TextTest
{
protected:
    TextFontManager& fonts = TheTextFontManager();
};

TextFont Desc(int height, const char* face = "Arial")
{
    TextFont f;
    f.height = height;
    f.face = face;
    return f;
}

} // namespace

TEST_F(TextFontManagerTest, EqualDescriptionsShareOneFontID)
{
    const int a = fonts.AddFont(Desc(351));
    EXPECT_EQ(fonts.AddFont(Desc(351)), a);
    TextFont other = Desc(351);
    other.charset = 238;
    EXPECT_NE(fonts.AddFont(other), a);
    EXPECT_NE(fonts.AddFont(Desc(352)), a);
    EXPECT_EQ(fonts.Count(), 3);
}

TEST_F(TextFontManagerTest, WidthsAreScaledToTheFontHeight)
{
    const TextFontEntry& e = fonts.GetEntry(fonts.AddFont(Desc(1000)));
    EXPECT_FLOAT_EQ(e._widths['a'], 500);
    EXPECT_FLOAT_EQ(e._widths[' '], 250);
    EXPECT_FLOAT_EQ(e._height, 1150);
    EXPECT_FLOAT_EQ(e._ascent, 900);
    EXPECT_FLOAT_EQ(e._externalLeading, 50);
    EXPECT_FLOAT_EQ(e._lineSpacing, 1200);
}

TEST_F(TextFontManagerTest, EveryDescriptionIsMeasuredOncePerProcess)
{
    fonts.AddFont(Desc(500));
    fonts.Clear();
    fonts.AddFont(Desc(500));
    EXPECT_EQ(_metrics._calls, 1);
}

// A description below height 40 used to be stored with height 40 and never
// found again, so every request added an entry until the list was full.
TEST_F(TextFontManagerTest, TinyHeightsFindTheirEntryAgain)
{
    const int a = fonts.AddFont(Desc(20));
    EXPECT_EQ(fonts.GetFontHeight(a), 40);
    EXPECT_EQ(fonts.AddFont(Desc(20)), a);
    EXPECT_EQ(fonts.AddFont(Desc(40)), a);
    EXPECT_EQ(fonts.Count(), 1);
}

TEST_F(TextFontManagerTest, ReplacedFacesFindTheirEntryAgain)
{
    const int a = fonts.AddFont(Desc(351, "Nowhere Sans"));
    EXPECT_EQ(fonts.GetTextFont(a).face, "Arial");
    EXPECT_EQ(fonts.AddFont(Desc(351, "Nowhere Sans")), a);
    EXPECT_EQ(fonts.AddFont(Desc(351, "Arial")), a);
    EXPECT_EQ(fonts.Count(), 1);
}

TEST_F(TextFontManagerTest, TheFullListAnswers254AndReports)
{
    for (int h = 100; h < 100 + 255; ++h)
        fonts.AddFont(Desc(h));
    ASSERT_EQ(fonts.Count(), 255);
    const size_t before = TheProblemList().Count();
    EXPECT_EQ(fonts.AddFont(Desc(5000)), 254);
    EXPECT_EQ(fonts.Count(), 255);
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_EQ(TheProblemList().Newest(), "Dokument enth\xE4lt zu viele Fonts");

    // A damaged file asks for thousands more: the list says so once, not once per font,
    // until it is emptied for the next document.
    for (int h = 6000; h < 6100; ++h)
        EXPECT_EQ(fonts.AddFont(Desc(h)), 254);
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    fonts.Clear();
    for (int h = 100; h < 100 + 256; ++h)
        fonts.AddFont(Desc(h));
    EXPECT_EQ(TheProblemList().Count(), before + 2);
}

TEST_F(TextFontManagerTest, AFontThatCannotBeMeasuredThrows)
{
    _metrics._fail = true;
    EXPECT_THROW(fonts.AddFont(Desc(351, "Broken")), std::runtime_error);
    EXPECT_EQ(fonts.Count(), 0);
}

TEST_F(TextFontManagerTest, BadFontIDGivesEntryZeroOrOutOfRange)
{
    EXPECT_THROW(fonts.GetTextFont(0), std::out_of_range);
    fonts.AddFont(Desc(351));
    EXPECT_EQ(fonts.GetTextFont(7).height, 351);
}

namespace {

std::string WriteList(TextFontManager& m)
{
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    m.Serialize(w);
    w.Close();
    return out.str();
}

void ReadList(TextFontManager& m, const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream r(&in);
    m.Serialize(r);
}

} // namespace

TEST_F(TextFontManagerTest, ListRoundTripKeepsDuplicatesAndOrder)
{
    fonts.AddFont(Desc(351));
    fonts.AddFont(Desc(422, "Times New Roman"));
    const std::string bytes = WriteList(fonts);
    // A list as older documents hold it: the same description twice.
    TextFontManager dup;
    ReadList(dup, bytes);
    ASSERT_EQ(dup.Count(), 2);
    EXPECT_EQ(dup.GetTextFont(1).face, "Times New Roman");
    EXPECT_EQ(WriteList(dup), bytes);

    std::string twice = bytes;
    twice[0] = 3;
    twice += bytes.substr(4, (bytes.size() - 4) / 2);
    ReadList(dup, twice);
    EXPECT_EQ(dup.Count(), 3);
    EXPECT_EQ(dup.GetTextFont(2), dup.GetTextFont(0));
}

TEST_F(TextFontManagerTest, ReadingACountOfZeroLeavesTheListEmpty)
{
    fonts.AddFont(Desc(351));
    ReadList(fonts, std::string(4, '\0'));
    EXPECT_EQ(fonts.Count(), 0);
}

// Font-IDs are one byte: a stored list longer than 255 keeps 255 entries and
// the stream stays in step behind it.
TEST_F(TextFontManagerTest, ReadingMoreThan255FontsKeeps255)
{
    TextFontManager big;
    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    int32_t n = 300;
    w.Serialize(n);
    for (int i = 0; i < n; ++i) {
        TextFont f = Desc(100 + i);
        f.Serialize(w);
    }
    int32_t marker = 0x1234;
    w.Serialize(marker);
    w.Close();
    std::istringstream in(out.str());
    BinaryStream r(&in);
    const size_t before = TheProblemList().Count();
    big.Read(r);
    EXPECT_EQ(big.Count(), 255);
    EXPECT_EQ(big.GetFontHeight(254), 354);
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    int32_t after = 0;
    r.Serialize(after);
    EXPECT_EQ(after, 0x1234);
}

TEST_F(TextFontManagerTest, DisplayFontsAndTheirScale)
{
    TextFontEntry& e = fonts.GetEntry(fonts.AddFont(Desc(351)));
    EXPECT_FALSE(e.CreateGdiFont(0.005f));   // under 3 pixels
    EXPECT_FALSE(e.HasGdiFont());
    EXPECT_TRUE(e.CreateGdiFont(0.0378f));
    ASSERT_TRUE(e.HasGdiFont());
    EXPECT_FLOAT_EQ(e._scaledWidths['a'], e._widths['a'] * 0.0378f);
    EXPECT_TRUE(e.CreateGdiFont(1.0f));    // kept whatever the scale
    EXPECT_FLOAT_EQ(e._displayScale, 0.0378f);
    fonts.DeleteGdiFonts();
    EXPECT_FALSE(e.HasGdiFont());
    EXPECT_EQ(e._displayScale, 0);
}

// The real measurer: Arial, Times New Roman and Courier New are the
// metric-compatible Liberation faces and keep their names.
TEST(FreeTypeFontMeasurerTest, StandardFacesCountAsInstalled)
{
    FreeTypeFontMeasurer m;
    std::string used;
    if (m.FindFile("Arial", false, false, used).empty())
        GTEST_SKIP() << "Liberation fonts are not installed";
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Lucida Console"}) {
        TextFont f;
        f.face = face;
        TextFontMeasurement out;
        int error = 0;
        ASSERT_TRUE(m.Measure(f, out, error)) << face;
        EXPECT_EQ(out.face, face);
        EXPECT_EQ(out.emSquare, 2048);
        EXPECT_GT(out.widths['W'], 0) << face;
        EXPECT_EQ(out.widths[9], out.widths[32]);
    }
    TextFont arial;
    arial.face = "Arial";
    TextFontMeasurement out;
    int error = 0;
    ASSERT_TRUE(m.Measure(arial, out, error));
    // Arial's advance of "a" is 1139 units of 2048, its Windows ascent 1854.
    EXPECT_FLOAT_EQ(out.widths['a'], 1139);
    EXPECT_FLOAT_EQ(out.ascent, 1854);
    TextFont courier;
    courier.face = "Courier New";
    ASSERT_TRUE(m.Measure(courier, out, error));
    EXPECT_FLOAT_EQ(out.widths['i'], out.widths['W']);
    TextFont unknown;
    unknown.face = "No Such Face 123";
    ASSERT_TRUE(m.Measure(unknown, out, error));
    EXPECT_EQ(out.face, "Arial");
}

// A family with condensed and light members gives its plain faces for the four
// styles, whatever order the files lie in on disk.
TEST(FreeTypeFontMeasurerTest, FamilyGivesItsPlainFaceForEachStyle)
{
    std::string used;
    if (FreeTypeFontMeasurer::FindFile("DejaVu Sans", false, false, used).find("DejaVuSans") == std::string::npos)
        GTEST_SKIP() << "DejaVu fonts are not installed";
    struct Case
    {
        bool bold, italic;
        const char* file;
    };
    const Case cases[] = {
        {false, false, "/DejaVuSans.ttf"},
        {true, false, "/DejaVuSans-Bold.ttf"},
        {false, true, "/DejaVuSans-Oblique.ttf"},
        {true, true, "/DejaVuSans-BoldOblique.ttf"},
    };
    for (const Case& c : cases) {
        const std::string file = FreeTypeFontMeasurer::FindFile("dejavu sans", c.bold, c.italic, used);
        EXPECT_TRUE(file.size() > std::strlen(c.file) && file.ends_with(c.file)) << file;
        EXPECT_EQ(used, "dejavu sans");
    }
    // A name that differs in its blanks is another face, not installed.
    EXPECT_NE(FreeTypeFontMeasurer::FindFile("DejaVuSans", false, false, used).find("Liberation"), std::string::npos);
    EXPECT_EQ(used, "Arial");
}
