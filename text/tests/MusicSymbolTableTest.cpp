// MusicSymbolTableTest.cpp: symbol names and the symbol-to-glyph table.
#include "text/MusicSymbolTable.h"

#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <set>

TEST(MusicSymbolTable, NamesByNumber)
{
    const auto& names = SymbolNames();
    EXPECT_EQ(names[0], "UNNAMED");
    EXPECT_EQ(names[1], "noteheadlunga");
    EXPECT_EQ(names[38], "accsharp");
    EXPECT_EQ(names[206], "trillwave");
    EXPECT_EQ(names[310], "noteheadflageolettbold");
}

TEST(MusicSymbolTable, SymbolNumberOfANameInAnyCase)
{
    EXPECT_EQ(MusicFontManager::GetSymbolNumber("accsharp"), 38);
    EXPECT_EQ(MusicFontManager::GetSymbolNumber("ACCSHARP"), 38);
    EXPECT_EQ(MusicFontManager::GetSymbolNumber("FermataUp"), 177);
    EXPECT_EQ(MusicFontManager::GetSymbolNumber("UNNAMED"), 0);
    EXPECT_EQ(MusicFontManager::GetSymbolNumber("nosuchsymbol"), 0);
    EXPECT_EQ(MusicFontManager::GetSymbolNumber(""), 0);
}

TEST(MusicSymbolTable, SymbolsWithoutAGlyphAreThoseOfTheDefaultTable)
{
    const std::set<int> none = {61, 62, 63, 64, 71, 72, 73, 76, 77, 78, 91, 149, 171, 172, 173, 174, 175, 176, 308};
    for (int n = 0; n < kSymbolCount; ++n) {
        const SymbolGlyph& g = GetSymbolGlyph(n);
        const bool hasGlyph = g.kind != SymbolGlyph::Kind::None;
        EXPECT_EQ(hasGlyph, n != 0 && !none.count(n)) << n;
        if (hasGlyph) {
            EXPECT_GE(g.partCount, 1) << n;
            EXPECT_LE(g.partCount, 8) << n;
        }
    }
}

TEST(MusicSymbolTable, KnownGlyphs)
{
    struct Case { int number; char32_t code; };
    const Case cases[] = {
        {5, 0xE0A2}, {6, 0xE0A3}, {7, 0xE0A4}, {38, 0xE262}, {39, 0xE260}, {40, 0xE261},
        {56, 0xE050}, {57, 0xE062}, {58, 0xE05C}, {79, 0xE080}, {88, 0xE089}, {89, 0xE08A},
        {93, 0xE880}, {126, 0xE650}, {132, 0xE52D}, {152, 0xE1E7}, {177, 0xE4C0}, {185, 0xE048},
        {186, 0xE047}, {206, 0xEAA4}, {217, 0xE511}, {220, 0xE515},
    };
    for (const Case& c : cases) {
        const SymbolGlyph& g = GetSymbolGlyph(c.number);
        ASSERT_EQ(g.kind, SymbolGlyph::Kind::Music) << c.number;
        EXPECT_EQ(g.parts[0].code, c.code) << c.number;
    }
    EXPECT_EQ(GetSymbolGlyph(247).kind, SymbolGlyph::Kind::Text);  // roman X
    EXPECT_EQ(GetSymbolGlyph(288).partCount, 4);                   // four repeat dots
    EXPECT_EQ(GetSymbolGlyph(-1).kind, SymbolGlyph::Kind::None);
    EXPECT_EQ(GetSymbolGlyph(311).kind, SymbolGlyph::Kind::None);
}
