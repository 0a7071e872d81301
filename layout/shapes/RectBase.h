// RectBase.h: the rectangle shape (plain, rounded, oval) and the base of every
// box-like shape (pictures, snapshot frames, character tables, piano rolls,
// special rectangles, buttons).
#pragma once

#include "layout/shapes/ShapeBase.h"

#include <vector>

class NameList;

// The user's quick colours (setting "quickColors": numbers, decimal or 0x hex,
// parted by commas, semicolons or spaces); a word that is not a number is left out.
std::vector<uint32_t> QuickColorList();

class RectBase : public ShapeBase
{
public:
    enum Outline : uint8_t { kNormalRect = 0, kRoundRect = 1, kOval = 2 };
    // The key that steps the line colour through the quick colours.
    static constexpr int kColorKey = 67;

    explicit RectBase(MasterStaff* staff = nullptr) : ShapeBase(staff) {}
    RectBase(const RectBase&) = default;

    // "NORMALRECT", "ROUNDRECT", "OVAL".
    static const NameList& OutlineNames();

    int GetType() const override { return kShapeRect; }
    std::string GetTypeName() const override { return "Rect"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<RectBase>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    bool HitTest(const ShapeClick& click, CPoint p) const override;
    void DragHandle(int x, int y, int handle) override;
    void OnKey(int key) override;
    using ShapeBase::OnKey;
    void Dump() const override;
    void Normalize() override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;
    std::unique_ptr<ParTab> GetParameters() override;
    void Accept(ShapeVisitor& visitor) override { visitor.Visit(*this); }

    // A right click asks for the rectangle popup; any other the move of the handle.
    ShapeTool CreateMoveTool(IMoveable* holder, const ShapeClick& click, CPoint from, int handle);
    ShapeTool CreateRectPopupTool(IMoveable* holder);
    // Selection marks: a focus rectangle and an inverted square at each corner.
    void DrawSelection(XDC& dc, const CRect& deviceRect) const;
    // The line from the holder's origin to the start corner.
    void DrawAnchorLine(XDC& dc, CPoint origin, CPoint start) const;
    // The anchor line shows while the shape is selected or picked, or by the debug switch.
    bool ShowsAnchorLine() const;
    // Moves the start corner to p and keeps the size.
    void MoveTopLeftTo(CPoint p);

    bool shadow = false;
    bool filled = true;
    bool framed = true;
    uint8_t shape = kNormalRect;
    int16_t linethickness = 50;
    int16_t edgeradius = 400;
    uint32_t linecolor = 0;
    uint32_t fillcolor = 0xC8C8C8;

protected:
    // The rectangle's parameters; kinds whose outline byte is fixed by their
    // class (and has no name) leave "shape" out, so the text reads back.
    void AddRectParameters(ParTab& table, bool withOutline);
    // The device rectangle of the shape drawn at the origin, ordered.
    CRect DeviceRect(XDC& dc, CPoint origin) const;
    // Registers the click area of the action on the page being painted.
    void RegisterActionArea(XDC& dc, CPoint origin) const;
    // Whether the aspect ratio is kept while a corner is dragged.
    virtual bool KeepsAspect() const;
    // The outline of `shape` in the device rectangle with the selected pen and brush.
    void DrawOutline(XDC& dc, const CRect& r) const;
    // Selection marks and the anchor line, when they apply.
    void DrawMarks(XDC& dc, CPoint origin, const CRect& r) const;
};
