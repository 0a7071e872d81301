// MBarSymbol.cpp: bar symbols across all staves and the maker that rebuilds stored bar additions.
#include "notation/MBarSymbol.h"

#include "core/app/ProcessServices.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "text/MusicSymbolTable.h"

#include <stdexcept>

MBarSymbol::MBarSymbol(MasterBar* bar, int symbolId, int variant)
    : _pSymbol(std::make_unique<MusicSymbol>(symbolId, variant))
{
    _pOwner = bar;
}

MBarSymbol::MBarSymbol(const MBarSymbol& other) : MasterbarAddition(other), _pSymbol(other._pSymbol->Clone()) {}

void MBarSymbol::Serialize(BinaryStream& s)
{
    SerializeHeldMusicSymbol(s, _pSymbol);
    SpannedPosition::Serialize(s);
}

void MBarSymbol::WriteText(std::string& out) const
{
    WriteTextWithUnit(out, 50);
}

void WriteSymbolTextHead(std::string& out, const char* keyword, const SymbolBase& symbol, bool xInUnits, int x,
                         int staffUnit)
{
    const auto* music = dynamic_cast<const MusicSymbol*>(&symbol);
    const int id = music ? music->GetId() : kFreeGlyphSymbol;
    const std::string& abbreviation = GetMusicSymbolInfo(id).name;
    out += keyword;
    if (id == kFreeGlyphSymbol || abbreviation.empty()) {
        const int glyph = music ? music->GetGlyph() : 0;
        out += "#";
        out += glyph > 0 && glyph < kSymbolCount ? SymbolNames()[static_cast<size_t>(glyph)] : SymbolNames()[0];
    } else {
        out += abbreviation;
    }
    const double unit = staffUnit > 0 ? staffUnit : 1;
    const int xValue = xInUnits ? Round(x / unit) : x;
    out += " " + std::to_string(xValue);
    out += " " + std::to_string(-Round(symbol.GetPos().y / unit));
    if (symbol.SizeIndex() != 0) {
        out += " size=";
        out += SymbolSize::SizeNames().GetName(symbol.SizeIndex());
    }
}

void MBarSymbol::WriteTextWithUnit(std::string& out, int staffUnit) const
{
    WriteSymbolTextHead(out, "SymbolMB{", *_pSymbol, xmode <= LINKED, x, staffUnit);
    MasterbarAddition::WriteText(out);
    out += "}";
}

void MBarSymbol::Draw(XDC& dc, CPoint ref)
{
    _pSymbol->Draw(dc, ref, nullptr);
}

namespace {

class NotationBarAdditionMaker : public BarAdditionMaker
{
public:
    std::unique_ptr<MasterbarAddition> Create(int kind) override
    {
        if (kind == 0)
            return std::make_unique<MBarSymbol>();
        return nullptr;   // system texts belong to the text library
    }
    bool IsEmptyText(const MasterbarAddition&) const override { return false; }
};

}  // namespace

void RegisterNotationMakers()
{
    static NotationBarAdditionMaker maker;
    SetBarAdditionMaker(&maker);
}
