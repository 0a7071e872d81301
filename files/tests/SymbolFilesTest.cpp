// SymbolFilesTest.cpp: music symbols of the vertical list in Oxel and in native documents.
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "files/native/NativeDocument.h"
#include "files/tests/OxelDocumentFixture.h"
#include "files/tests/native/NativeTestSupport.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/VSymbol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<VSymbol*> Symbols(Doc& doc)
{
    std::vector<VSymbol*> symbols;
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* element = dynamic_cast<VSymbol*>(doc.GetVListElement(i)))
            symbols.push_back(element);
    return symbols;
}

std::string SymbolLines(Doc& doc)
{
    std::ostringstream out;
    for (VSymbol* s : Symbols(doc))
        s->WriteText(out);
    return out.str();
}

}  // namespace

TEST(SymbolOxel, SymbolCommandsReadIntoElements)
{
    OxelDocument read(
        "VSep 700\n"
        "VSymbol{fer x=120 y=-40}\n"
        "AddSymbol{fer 300 50 origin=PAGE size=SMALL}\n"
        "PageSymbol{#fermataAbove x=10 y=20 origin=PAGE page=3}\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    std::vector<VSymbol*> symbols = Symbols(read.doc);
    ASSERT_EQ(symbols.size(), 3u);

    EXPECT_EQ(symbols[0]->_placement, VListElement::kFlow);
    EXPECT_EQ(symbols[0]->preSpace, 700);
    EXPECT_EQ(symbols[0]->GetSymbol()->GetPos1(), CPoint(120, -40));
    EXPECT_EQ(static_cast<MusicSymbol*>(symbols[0]->GetSymbol())->GetId(), MusicSymbol::FindByName("fer"));

    EXPECT_EQ(symbols[1]->_placement, VListElement::kAttached);
    EXPECT_EQ(symbols[1]->origin, 1);
    EXPECT_EQ(symbols[1]->GetSymbol()->GetPos1(), CPoint(300, 50));
    EXPECT_EQ(symbols[1]->GetSymbol()->SizeIndex(), 1);

    EXPECT_EQ(symbols[2]->_placement, VListElement::kFixed);
    EXPECT_EQ(symbols[2]->_pageFrom, 3);
    EXPECT_EQ(static_cast<MusicSymbol*>(symbols[2]->GetSymbol())->GetId(), kFreeGlyphSymbol);
}

TEST(SymbolOxel, WrittenSymbolsReadBackToTheSameText)
{
    const std::string text =
        "Symbol{fer x=120 y=-40 origin=TYPEAREA}\n"
        "AddSymbol{fer x=0 y=0 origin=TYPEAREA size=SMALL}\n"
        "PageSymbol{fer x=120 y=-40 origin=PAGE page=3}\n";
    OxelDocument read(text);
    ASSERT_EQ(read.result, 0) << read.Problems();
    EXPECT_EQ(SymbolLines(read.doc), text);

    // A glyph symbol: written by the element, read back, written again the same.
    Doc doc;
    auto glyph = std::make_unique<VSymbol>(&doc, std::make_unique<MusicSymbol>(kFreeGlyphSymbol, 206));
    glyph->SetPlacementMode(VListElement::kFixed);
    glyph->_pageFrom = glyph->_pageTo = 2;
    doc.InsertVListElement(std::move(glyph));
    const std::string glyphText = SymbolLines(doc);
    ASSERT_EQ(glyphText.rfind("PageSymbol{#", 0), 0u) << glyphText;
    OxelDocument again(glyphText);
    ASSERT_EQ(again.result, 0) << again.Problems();
    EXPECT_EQ(SymbolLines(again.doc), glyphText);
}

TEST(SymbolOxel, WrongSymbolNamesWarnAndReadingGoesOn)
{
    // A name that is no symbol drops its element; an unknown glyph name takes glyph 1.
    ProblemList problems;
    ScopedProblemList hook(&problems);
    OxelDocument read("VSymbol{nosuchsymbol x=1 y=2}\nVSymbol{#nosuchglyph x=1 y=2}\nAddSymbol{fer x=5 y=5}\n");
    EXPECT_EQ(read.result, 0) << read.Problems();
    std::vector<VSymbol*> symbols = Symbols(read.doc);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(static_cast<MusicSymbol*>(symbols[0]->GetSymbol())->GetGlyph(), 1);
    EXPECT_EQ(symbols[1]->_placement, VListElement::kAttached);
    std::string all = read.Problems();
    for (const std::string& m : problems.Messages())
        all += m + "\n";
    EXPECT_NE(all.find("wrong musicsymbol nosuchsymbol"), std::string::npos) << all;
    EXPECT_NE(all.find("wrong musicsymbol #nosuchglyph"), std::string::npos) << all;
}

TEST(SymbolOxel, OxelThenNativeSaveLoadKeepsTheSymbol)
{
    OxelDocument read("PageSymbol{fer x=120 y=-40 origin=PAGE size=SMALL page=3}\n");
    ASSERT_EQ(read.result, 0) << read.Problems();
    BuildSampleDocument(read.doc);
    const std::string text = SymbolLines(read.doc);
    const std::string bytes = WriteNativeBytes(read.doc);
    Doc loaded;
    ASSERT_EQ(ReadNativeBytes(loaded, bytes, {}).code, 0);
    EXPECT_EQ(SymbolLines(loaded), text);
    EXPECT_EQ(WriteNativeBytes(loaded), bytes);
}
