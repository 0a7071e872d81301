// VShape.h: a graphic shape as an element of the document's vertical list: in
// the flow, attached at the flow position, or fixed on a page.
#pragma once

#include "layout/shapes/ShapeBase.h"
#include "document/VListElement.h"

#include <iosfwd>
#include <memory>

class Piece;

// The piece a document makes for its free objects; shapes placed on pages take
// its current staff. One program-wide pointer, null while no document is open.
void SetDefaultPiece(Piece* piece);
Piece* GetDefaultPiece();
bool IsDocumentOpen();

class VShape : public virtual IShapeBase, public VListElement
{
public:
    explicit VShape(Doc* doc = nullptr);
    VShape(const VShape& other);

    // Takes the shape (null allowed) and gives it the default piece's current staff.
    void SetShape(std::unique_ptr<ShapeBase> shape);
    ShapeBase* GetShape() const { return _pShape.get(); }

    // -- the element
    std::unique_ptr<VListElement> Clone() const override;
    int GetY() const override;
    // The shape's place relative to the corner it is placed from.
    void SetOrigin(CPoint p) override;
    int GetHeight(bool atPageTop) const override;
    IShapeBase* GetPlacedObject() override { return this; }
    int32_t GetKind() const override { return kShape; }
    int GetBottom() const override;
    // The common lines, then "V", "Add" or "Page", the type name and the block.
    void WriteText(std::ostream& out) const override;
    // The type id, then the shape and the element.
    void Read(BinaryStream& s, Doc* doc) override;
    void Write(BinaryStream& s) override;
    void Serialize(BinaryStream& s) override;
    void Dump() const override;
    void SetRect(CPoint position, CPoint size) override;
    void PlaceAt(CPoint pageCorner, CPoint marginCorner, int y) override;

    // Hands the shape to the visitor.
    void Accept(ShapeVisitor& visitor);
    // Both corners and the place at p.
    void StartAt(CPoint p);
    void SetWidth(int w);
    // The tool a click asks for, with the undo caption it runs in; kNone when
    // the element is unclickable or the shape is missed. A right click deletes
    // at once when "quickDelete" is on and Shift is not held, or when it is off
    // and Shift is held; otherwise it opens the shape's popup.
    ShapeTool CreateTool(const ShapeClick& click, CPoint p);
    static const char* MoveCaption();
    static const char* SetupCaption();
    static const char* DeleteCaption();

    // -- drawing and moving (the move tool passes the dragged handle as the mode)
    void Draw(XDC& dc, CPoint origin) override;
    void Select() override;
    void MoveTo(int x, int y, MoverSettings& settings) override;
    void OnDrop(MoverSettings& settings) override;
    void OnKey(int key, MoverSettings& settings) override;
    void SetPos(CPoint p) override;
    CPoint GetPos() const override;
    // The IMoveable moves of the shape; the vertical formatting's SetY is the element's.
    void SetX(int x) override;
    void SetY(int y) override;
    void UpdateBounds() override;
    CRect GetBounds() const override;
    CRect GetHitBounds() const override { return GetBounds(); }

protected:
    void SetElementY(int y) override;

private:
    std::unique_ptr<ShapeBase> _pShape;
};
