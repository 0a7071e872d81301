// TextBaseLayoutTest.cpp: line breaking by the stored widths, alignment,
// indents, the box and its anchor, column and line geometry.
#include "text/TextBase.h"

#include "testing/Golden.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

#include <cmath>
#include <sstream>

namespace {

// Style 14 is Times New Roman 10 (height 351): with the test metrics "a" is
// 175.5 wide, a blank 87.75, "-" 105.3; a line is 421 high.
class TextBaseLayoutTest : public TextTest
{
protected:
    std::unique_ptr<PlainText> Make(const std::string& markup, int fixedWidth = 0, uint8_t align = kAlignLeft)
    {
        TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
        p._text = markup;
        p._paragraph.align = align;
        p.SetFixedWidth(fixedWidth, fixedWidth);
        auto t = std::make_unique<PlainText>(&styles, p);
        t->Format();
        return t;
    }
    // "first+count w=width x=x free=free b=blanks" per line.
    static std::string Lines(const TextBase& t)
    {
        std::ostringstream out;
        for (const TextLineDescriptor& l : t.GetLines())
            out << l.first << "+" << l.count << " w=" << l.width << " x=" << l.x << " free=" << l.free
                << " b=" << l.blanks << " y=" << l.y << "\n";
        return out.str();
    }

    TextStyleManager styles;
};

} // namespace

TEST_F(TextBaseLayoutTest, AutomaticWidthIsTheWidestLine)
{
    auto t = Make("ab cd");
    EXPECT_EQ(Lines(*t), "0+5 w=787 x=0 free=0 b=1 y=0\n");
    EXPECT_EQ(t->GetWidth(), 787);
    EXPECT_EQ(t->GetLineHeight(), 421);
    // Style 14 hangs below its anchor's bottom edge: hrefpos LEFT, vrefpos BOTTOM.
    EXPECT_EQ(t->GetBox(), CRect(0, -421, 787, 0));
}

TEST_F(TextBaseLayoutTest, FixedWidthBreaksAtBlanks)
{
    auto t = Make("aaaa aaaa aaaa", 1000);
    EXPECT_EQ(Lines(*t), "0+5 w=700 x=0 free=300 b=0 y=0\n"
                         "5+5 w=700 x=0 free=300 b=0 y=421\n"
                         "10+4 w=700 x=0 free=300 b=0 y=842\n");
    EXPECT_EQ(t->GetWidth(), 1000);
    EXPECT_EQ(t->GetBox().Height(), 3 * 421);
}

TEST_F(TextBaseLayoutTest, AWordLongerThanTheLineIsCut)
{
    auto t = Make("aaaaa", 300);
    EXPECT_EQ(Lines(*t), "0+2 w=350 x=0 free=-50 b=0 y=0\n"
                         "2+2 w=350 x=0 free=-50 b=0 y=421\n"
                         "4+1 w=175 x=0 free=125 b=0 y=842\n");
    EXPECT_EQ(t->GetWidth(), 350);   // grown to the widest line
}

TEST_F(TextBaseLayoutTest, SoftBreakCountsItsHyphen)
{
    auto t = Make("aaa\\-aaa", 800);
    EXPECT_EQ(Lines(*t), "0+3 w=630 x=0 free=170 b=0 y=0\n"
                         "3+3 w=525 x=0 free=275 b=0 y=421\n");
    auto wide = Make("aaa\\-aaa", 1200);
    EXPECT_EQ(wide->GetLineCount(), 1);
}

TEST_F(TextBaseLayoutTest, HardReturnsEndLines)
{
    auto t = Make("ab\\\\cd\\\\");
    EXPECT_EQ(Lines(*t), "0+3 w=350 x=0 free=0 b=0 y=0\n"
                         "3+3 w=350 x=0 free=0 b=0 y=421\n");
    // While edited, an empty last line gives the caret its place.
    t->CreateCursor();
    t->Format();
    EXPECT_EQ(t->GetLineCount(), 3);
    EXPECT_EQ(t->GetLines()[2].first, 6);
    EXPECT_EQ(t->GetLines()[2].count, 0);
    t->RemoveCursor();
    EXPECT_EQ(t->GetLineCount(), 2);
}

TEST_F(TextBaseLayoutTest, EmptyTexts)
{
    auto fixed = Make("", 100);
    EXPECT_EQ(fixed->GetLineCount(), 1);
    EXPECT_EQ(fixed->GetWidth(), 200);
    auto automatic = Make("");
    automatic->Frame().hmargin = 50;
    automatic->Format();
    EXPECT_EQ(automatic->GetWidth(), 100);
    auto circle = Make("");
    circle->Frame().frame = kFrameCircle;
    circle->Format();
    EXPECT_EQ(circle->GetBox().Width(), circle->GetBox().Height());
}

TEST_F(TextBaseLayoutTest, CircleFramesAreSquare)
{
    auto t = Make("aaaaaa");
    t->Frame().frame = kFrameCircle;
    t->Format();
    EXPECT_EQ(t->GetBox().Width(), 1050);
    EXPECT_EQ(t->GetBox().Height(), 1050);
    EXPECT_EQ(t->GetLines()[0].y, (1050 - 421) / 2);
}

TEST_F(TextBaseLayoutTest, AlignmentAndJustifiedLines)
{
    auto center = Make("aa", 1000, kAlignCenter);
    EXPECT_EQ(center->GetLines()[0].x, (1000 - 350) / 2);
    auto right = Make("aa", 1000, kAlignRight);
    EXPECT_EQ(right->GetLines()[0].x, 650);
    auto fill = Make("a a a a a a a a", 1000, kAlignFill);
    ASSERT_EQ(fill->GetLineCount(), 2);
    const TextLineDescriptor& first = fill->GetLines()[0];
    EXPECT_GT(first.blanks, 0);
    EXPECT_FLOAT_EQ(first.stretch, static_cast<float>(first.free) / first.blanks);
    EXPECT_EQ(fill->GetLines()[1].stretch, 0);   // the last line is never widened
    // Widened blanks move the columns.
    EXPECT_EQ(fill->GetXOfColumn(0, 2), static_cast<int>(std::lround(175.5 + 87.75 + first.stretch)));
}

TEST_F(TextBaseLayoutTest, IndentsAndEnumeration)
{
    auto t = Make("aaaa aaaa aaaa", 1000);
    t->Paragraph().parindent = 200;
    t->Paragraph().numindent = -1;   // every line but the first
    t->Format();
    EXPECT_EQ(t->GetLines()[0].x, 0);
    EXPECT_EQ(t->GetLines()[1].x, 200);
    EXPECT_EQ(t->GetLines()[2].x, 200);
    t->Paragraph().numindent = 2;
    t->Format();
    EXPECT_EQ(t->GetLines()[1].x, 200);
    EXPECT_EQ(t->GetLines()[2].x, 0);
    t->Paragraph().align = kAlignCenter;   // no indent when centred
    t->Format();
    EXPECT_EQ(t->GetLines()[0].x, 150);

    auto e = Make("1.\\t{}a\\t{}a", 0, kAlignEnum);
    e->Paragraph().parindent = 400;
    e->Paragraph().numindent = 0;
    e->Format();
    // "1." then the first tab jumps to 400; the second tab is a blank.
    EXPECT_EQ(e->GetLines()[0].width, static_cast<int>(static_cast<int>(400 + 175.5) + 87.75) + 175);
    EXPECT_EQ(e->GetXOfColumn(0, 3), 400);
}

TEST_F(TextBaseLayoutTest, BaselineAnchors)
{
    auto t = Make("ab");
    t->RefPos().vrefpos = kVRefBase;
    t->Format();
    // ascent 315.9 + external leading 17.55
    EXPECT_EQ(t->GetBox().top, -333);
    EXPECT_EQ(t->GetFirstBaselineOffset(), 333);
    t->Frame().vmargin = 100;
    t->Format();
    EXPECT_EQ(t->GetBox().top, -333);
    EXPECT_EQ(t->GetBox().top + t->GetFirstBaselineOffset(), 100);   // 1 mm below the anchor
    EXPECT_EQ(t->GetVRefOffset(kVRefBase), 433);
    t->RefPos().vrefpos = kVRefCenter;
    t->RefPos().hrefpos = kHRefRight;
    t->Format();
    EXPECT_EQ(t->GetBox(), CRect(-350, -(421 + 200) / 2, 0, (421 + 200) - (421 + 200) / 2));
}

TEST_F(TextBaseLayoutTest, LinesAtHeights)
{
    auto t = Make("aaaa aaaa aaaa", 1000);
    EXPECT_EQ(t->GetLineAtY(0), 0);
    EXPECT_EQ(t->GetLineAtY(420), 0);
    EXPECT_EQ(t->GetLineAtY(421), 1);
    EXPECT_EQ(t->GetLineAtY(3 * 421 - 1), 2);
    EXPECT_EQ(t->GetLineAtY(3 * 421), -1);
    EXPECT_EQ(t->GetLineAtY(-5), -1);
}

TEST_F(TextBaseLayoutTest, SymbolsAndNotesTakeTheirWidths)
{
    auto t = Make("a\\symbol{5}\\note{4}");
    // 175 + 100 (symbol) + left and right extent of a note of size 482
    // (the cell height 403.65 of this font / 351.4598 x 420)
    EXPECT_EQ(t->GetLines()[0].width, 175 + 100 + 68 + 137);
}

TEST_F(TextBaseLayoutTest, ParagraphGolden)
{
    auto t = Make("\\lorem \\b{}\\Lorem\\nb{} Ende\\\\Zweiter Absatz mit Trenn\\-stelle und langem Wort "
                  "Donaudampfschifffahrtsgesellschaftskapit\\-\\\"an.", 9000, kAlignFill);
    ExpectMatchesGolden(Lines(*t), "text/tests/data/paragraph-lines-ref.txt");
}
