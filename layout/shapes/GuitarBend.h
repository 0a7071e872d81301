// GuitarBend.h: the curved arrow of a bent (and possibly released) string with
// its bend amount ("1/2", "full").
#pragma once

#include "layout/shapes/LineBase.h"

#include <vector>

class GuitarBend : public LineBase
{
public:
    enum BendType : uint8_t { BEND = 0, BEND_RELEASE = 1, PREBEND = 2, PREBEND_RELEASE = 3 };
    // Handle of the peak.
    static constexpr int kPeakHandle = 4;

    explicit GuitarBend(MasterStaff* staff = nullptr);
    GuitarBend(const GuitarBend&) = default;

    int GetType() const override { return kShapeGuitarBend; }
    std::string GetTypeName() const override { return "Bend"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<GuitarBend>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    void DragHandle(int x, int y, int handle) override { DragHandle(x, y, handle, false); }
    void OnKey(int key) override;
    using LineBase::OnKey;
    void Normalize() override;
    void SetStartPoint(CPoint p) override;
    // The peak follows the start's anchor.
    void SetReference(CPoint a1, CPoint e1) override;
    // The peak travels relative to the start's anchor, like the corners.
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;
    void Dump() const override;

    // `creating`: the end of a bend being drawn, which places the peak by type.
    void DragHandle(int x, int y, int handle, bool creating);
    void PlacePeak();
    // The grade's text ("" for none).
    static const char* GradeText(int grade);
    // The curves as drawn, in the units of the shape, each four Bezier points
    // (a straight prebend has its two ends twice).
    std::vector<std::vector<CPoint>> Curves(CPoint s, CPoint e, CPoint k, int u) const;

    uint8_t _bendType = PREBEND_RELEASE;
    uint8_t _grade = 2;
    bool showtext = true;
    bool showarrows = true;   // read and written as a parameter; the arrows are always drawn
    CPoint _peak;
};
