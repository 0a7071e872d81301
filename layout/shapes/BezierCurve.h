// BezierCurve.h: the free curved line: a cubic Bezier from the start point to
// the end point through two control points the user drags, drawn with the
// thickness, colour and end marks of a line.
#pragma once

#include "layout/shapes/LineBase.h"

#include <vector>

class BezierCurve : public LineBase
{
public:
    // The handle of a control point (its index in the drag's index).
    static constexpr int kControlHandle = 4;

    explicit BezierCurve(MasterStaff* staff = nullptr);
    BezierCurve(const BezierCurve&) = default;

    int GetType() const override { return kShapeBezierCurve; }
    std::string GetTypeName() const override { return "Curve"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<BezierCurve>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    // Handle 4 moves the control point the last click picked.
    void DragHandle(int x, int y, int handle) override { DragHandle(x, y, handle, _pickedControl, false); }
    void Normalize() override;
    void SetStartPoint(CPoint p) override;
    void Serialize(BinaryStream& s) override;

    // Handle 4 moves control `index`; `creating` (a curve being drawn) places
    // the controls again after the end moved.
    void DragHandle(int x, int y, int handle, int index, bool creating);
    // A symmetric arc to the left of the chord from start to end.
    void PlaceControls();
    // The four points of the drawn curve.
    std::vector<CPoint> CurvePoints() const;

    // The control point within z of p (both coordinates), or -1.
    int HitControl(CPoint p, int z) const;

    std::vector<CPoint> _controls{CPoint(0, 0), CPoint(0, 0)};
    int _pickedControl = 0;   // set by the click that picks a control point
};
