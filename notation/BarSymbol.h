// BarSymbol.h: a music symbol attached to one staff's bar.
#pragma once

#include "notation/StaffbarAddition.h"
#include "notation/SymbolBase.h"

#include <memory>
#include <string>

class BarSymbol : public StaffbarAddition
{
public:
    explicit BarSymbol(StaffBar* bar = nullptr, int symbolId = 0, int variant = 0);
    BarSymbol(StaffBar* bar, std::unique_ptr<SymbolBase> symbol);
    BarSymbol(const BarSymbol& other);

    int GetAdditionType() const override { return kBarSymbol; }
    std::unique_ptr<StaffbarAddition> Clone() const override { return std::make_unique<BarSymbol>(*this); }
    void Serialize(BinaryStream& s) override;   // symbol kind, the symbol, then the position
    void WriteText(std::string& out) const override;
    // "SymbolB{" name, x, y in staff units, size, position keys, "}".
    void WriteTextWithUnit(std::string& out, int staffUnit) const;
    // Another bar symbol of the same music symbol less than 50 units away (|dx| + |dy|).
    bool IsDuplicateOf(const StaffbarAddition& other) const override;
    // x and y in staff units from an Oxel text: y always, x in the modes FIXED and LINKED.
    void SetPosFromText(double xUnits, double yUnits, int staffUnit);

    // Ctrl+D puts a copy on the owner's bar; any other key goes to the symbol.
    void OnKey(int key, MoverSettings& settings) override;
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
    int StaffUnit() const;

    std::unique_ptr<SymbolBase> _pSymbol;
};
