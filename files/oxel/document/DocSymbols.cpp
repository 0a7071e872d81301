// DocSymbols.cpp: the music symbol commands of the document reader: "VSymbol"
// (also written as plain "Symbol") in the flow, "AddSymbol" attached at the
// flow position and "PageSymbol" fixed on a page. The block holds the symbol's
// name (or "#" and a glyph name of the music font), an optional point, then
// the place, origin, size and page as named values.
#include "files/oxel/document/DocParser.h"

#include "core/lua/ParTab.h"
#include "document/Doc.h"
#include "document/VListElement.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/VSymbol.h"
#include "text/MusicSymbolTable.h"
#include "text/TextNames.h"

#include <memory>

namespace {

bool StartsNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

int FindGlyph(const std::string& name)
{
    const auto& names = SymbolNames();
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

bool DocParser::ReadSymbolCommand(const std::string& word)
{
    if (word == "VSymbol" || word == "Symbol")
        AddSymbolElement(VListElement::kFlow);
    else if (word == "AddSymbol")
        AddSymbolElement(VListElement::kAttached);
    else if (word == "PageSymbol")
        AddSymbolElement(VListElement::kFixed);
    else
        return false;
    return true;
}

void DocParser::AddSymbolElement(unsigned char placement)
{
    Expect('{');
    if (finished != 0)
        return;
    SkipWhitespace();
    std::string name;
    ReadString(name);
    SkipWhitespace();

    std::unique_ptr<MusicSymbol> symbol;
    if (name.size() > 3 && name[0] == '#') {
        int glyph = FindGlyph(name.substr(1));
        if (glyph < 1) {
            Warning("wrong musicsymbol %s", name.c_str());
            glyph = 1;
        }
        symbol = std::make_unique<MusicSymbol>(kFreeGlyphSymbol, glyph);
    } else {
        const int id = MusicSymbol::FindByName(name);
        if (id >= 0)
            symbol = std::make_unique<MusicSymbol>(id);
        else
            // An unknown name drops only this element; the block is still read to its end.
            Warning("wrong musicsymbol %s", name.c_str());
    }

    CPoint at;
    char c = 0;
    if (ReadChar(c)) {
        Unget();
        if (StartsNumber(c))
            ReadPoint(at);
    }
    auto element = std::make_unique<VSymbol>(document, symbol ? std::move(symbol) : nullptr);
    ParTab table;
    table.AddInt("x", &at.x);
    table.AddInt("y", &at.y);
    table.AddNamedUChar("origin", &element->origin, &OriginNames());
    int size = -1;
    table.AddNamedInt("size", &size, &SymbolSize::SizeNames());
    int32_t page = -1;
    if (placement == VListElement::kFixed)
        table.AddInt("page", &page);
    ReadParameters(table);
    if (finished != 0 || name.empty() || (name[0] != '#' && MusicSymbol::FindByName(name) < 0))
        return;

    SymbolBase& s = *element->GetSymbol();
    if (size >= 0)
        s.SetSize(size);
    s.SetAnchor(at);
    s.SetPosition(at);
    element->SetPlacementMode(placement);
    if (placement == VListElement::kFixed)
        element->_pageFrom = element->_pageTo = page;
    element->UpdateBounds();
    VListElement* added = document->InsertVListElement(std::move(element));
    ApplyPendingSpacing(*added);
    ApplyPendingFlags(*added);
}
