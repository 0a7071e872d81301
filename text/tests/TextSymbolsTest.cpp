// TextSymbolsTest.cpp: symbol names of the music font in the markup.
#include "text/TextSymbols.h"

#include "text/TextBase.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/tests/TextTestSupport.h"

TEST(TextSymbolsTest, MarkupNamesAreTheMusicFontsSymbolNames)
{
    TextSymbolSource& s = TheTextSymbolSource();
    EXPECT_EQ(s.SymbolName(38), "accsharp");
    EXPECT_EQ(s.SymbolName(310), "noteheadflageolettbold");
    EXPECT_EQ(s.SymbolNumber("AccSharp"), 38);
    EXPECT_EQ(s.SymbolNumber("fermataUp"), 177);
    EXPECT_EQ(s.SymbolNumber("nonsense"), 0);
}

TEST(TextSymbolsTest, SymbolsRoundTripByName)
{
    FixedTestMetrics metrics;
    ScopedTextFontMeasurer scoped(&metrics);
    TheTextFontManager().Clear();
    TextStyleManager styles;
    TextParams p = TextParams::TextParamsForStyle(&styles, TextStyleRef(14, 0));
    p._text = "\\symbol{dynmf} \\symbol{177}\\symbol{fingerz}";
    PlainText t(&styles, p);
    EXPECT_EQ(t.GetMarkupText(), "\\symbol{dynmf} \\symbol{fermataUp}\\symbol{fingerz}");
    EXPECT_EQ(static_cast<unsigned char>(t.GetChars()[3]), 1);   // 256 - 255
    TheTextFontManager().Clear();
}
