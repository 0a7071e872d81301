// VSymbol.h: a music symbol as an element of the document's vertical list: in the
// flow between pieces, attached at the flow position, or fixed on a page.
#pragma once

#include "document/VListElement.h"
#include "notation/IShapeBase.h"
#include "notation/SymbolBase.h"

#include <iosfwd>
#include <memory>

class Doc;

class VSymbol : public IShapeBase, public VListElement
{
public:
    // A staccato dot until a symbol is given.
    explicit VSymbol(Doc* doc = nullptr);
    VSymbol(Doc* doc, std::unique_ptr<SymbolBase> symbol);
    VSymbol(const VSymbol& other);

    SymbolBase* GetSymbol() const { return _pSymbol.get(); }

    // -- the element
    std::unique_ptr<VListElement> Clone() const override;
    int GetY() const override { return _pSymbol->GetPos().y; }
    // The symbol's reference place: relative to the origin it is placed from.
    void SetOrigin(CPoint p) override { _pSymbol->SetAnchor(p); }
    int GetHeight(bool atPageTop) const override;
    IShapeBase* GetPlacedObject() override { return this; }
    int32_t GetKind() const override { return kSymbol; }
    int GetBottom() const override;
    // "Symbol{", "AddSymbol{" or "PageSymbol{", the name, x, y, origin, size, page, "}".
    void WriteText(std::ostream& out) const override;
    void Read(BinaryStream& s, Doc* doc) override;
    void Write(BinaryStream& s) override;
    // The element's fields, then the symbol kind and the symbol.
    void Serialize(BinaryStream& s) override;
    // Flowing and attached symbols stand at the type area's left edge plus their
    // place, at the flow's y; a fixed one at the page or type-area corner.
    void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y) override;

    // -- drawing and moving
    void Draw(XDC& dc, CPoint ref) override;
    void OnKey(int key, MoverSettings& settings) override;
    // Marks the symbol as picked; the drop clears the mark.
    void Select() override { _pSymbol->_state |= Selectable::kPicked; }
    // Moves the symbol and its reference place by the drop offset (value1, value2).
    void OnDrop(MoverSettings& settings) override;
    void SetPos(CPoint p) override { _pSymbol->SetPosition(p); }
    CPoint GetPos() const override { return _pSymbol->GetPos(); }
    void SetX(int x) override { _pSymbol->SetPosition(CPoint(x, _pSymbol->GetPos().y)); }
    void SetY(int y) override { _pSymbol->SetPosition(CPoint(_pSymbol->GetPos().x, y)); }
    // The ink box of the symbol's glyph at the normal staff size, relative to its position.
    void UpdateBounds() override;
    CRect GetBounds() const override { return _box; }
    CRect GetHitBounds() const override { return _box; }

protected:
    void SetElementY(int y) override;

private:
    std::unique_ptr<SymbolBase> _pSymbol;
    CRect _box;
};
