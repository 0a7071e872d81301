// EventSymbol.h: a music symbol attached to an event (articulations, ornaments, dynamics, fingerings).
#pragma once

#include "notation/EventAddition.h"

#include <memory>
#include <string>

class EventSymbol : public EventAddition
{
public:
    explicit EventSymbol(std::unique_ptr<SymbolBase> symbol);
    EventSymbol(int symbolId, int variant = 0);
    EventSymbol(const EventSymbol& other);

    // The Oxel text with the owner staff's unit: offsets are given for a staff 400 high.
    void WriteText(std::string& out) const override;
    // The text with the offsets divided by `staffUnit`.
    void WriteTextWithUnit(std::string& out, double staffUnit) const;
    int GetAdditionType() const override { return 0; }
    std::unique_ptr<EventAddition> Clone() const override { return std::make_unique<EventSymbol>(*this); }
    int GetSymbolInfo() const override { return _pSymbol ? _pSymbol->GetSymbolInfo() : 0; }
    void Serialize(BinaryStream& s) override;
    bool IsMovable() const override;
    void ResetPosition() override;

    // Ctrl+D puts a copy on the event; Y resets the position (the key record
    // reports the change); every key then goes to the symbol.
    void OnKey(int key, MoverSettings& settings) override;
    // Marks the symbol as picked (bit 1 of its state); the drop clears it.
    void Select() override;
    void OnDrop(MoverSettings& settings) override;

    void SetPos(CPoint p) override { _pSymbol->SetPosition(p); }
    // The symbol measured in the owner's staff.
    void UpdateBounds() override;
    CRect GetBounds() const override { return _pSymbol->GetBoxRef(); }
    CRect GetHitBounds() const override { return _pSymbol->GetBoxRef(); }
    SymbolToolRequest CreateTool(const ToolClick& click) override;
    void Draw(XDC& dc, CPoint ref) override;

    // The keyword for a symbol id, with "Symbol{" for the rows that have no
    // word of their own, so that every event symbol reads back.
    static std::string Keyword(int id);
};
