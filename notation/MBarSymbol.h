// MBarSymbol.h: a music symbol attached to a bar across all staves, and the maker of stored bar additions.
#pragma once

#include "notation/MasterbarAddition.h"
#include "notation/SymbolBase.h"

#include <memory>
#include <string>

class MBarSymbol : public MasterbarAddition
{
public:
    explicit MBarSymbol(MasterBar* bar = nullptr, int symbolId = 0, int variant = 0);
    MBarSymbol(const MBarSymbol& other);

    int GetAdditionType() const override { return 0; }
    std::unique_ptr<MasterbarAddition> Clone() const override { return std::make_unique<MBarSymbol>(*this); }
    void Serialize(BinaryStream& s) override;   // symbol kind, the symbol, then the position
    void WriteText(std::string& out) const override;
    // "SymbolMB{" name, x, y in staff units, size, position keys, "}".
    void WriteTextWithUnit(std::string& out, int staffUnit) const;

    void SetPos(CPoint p) override { _pSymbol->SetPosition(p); }
    CPoint GetPos() const override { return _pSymbol->GetPos(); }
    void SetX(int px) override { _pSymbol->SetPosition(CPoint(px, _pSymbol->GetPos().y)); }
    void SetY(int py) override { _pSymbol->SetPosition(CPoint(_pSymbol->GetPos().x, py)); }
    void UpdateBounds() override {}
    CRect GetBounds() const override { return _pSymbol->GetBoxRef(); }
    CRect GetHitBounds() const override { return _pSymbol->GetBoxRef(); }
    void Draw(XDC& dc, CPoint ref) override;

    SymbolBase* GetSymbol() const { return _pSymbol.get(); }

private:
    std::unique_ptr<SymbolBase> _pSymbol;
};

// The Oxel text of an attached symbol up to its position keys: `keyword`, the
// symbol's name (or "#" and its glyph name), x (in staff units when `xInUnits`),
// y in staff units and the size; the caller adds its keys and "}".
void WriteSymbolTextHead(std::string& out, const char* keyword, const SymbolBase& symbol, bool xInUnits, int x,
                         int staffUnit);

// Installs the makers of the notation library's stored objects (called once at start-up).
void RegisterNotationMakers();
