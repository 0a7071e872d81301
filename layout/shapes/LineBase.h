// LineBase.h: the free line between two points (plain and dashed lines with end
// marks, beams, wavy and trill lines, bar lines, staff-line stretches, bent
// lines, push bars), and the base of the labelled, glissando, bend and curve
// lines.
#pragma once

#include "layout/shapes/ShapeBase.h"

#include <functional>
#include <optional>
#include <vector>

class NameList;

// Where the dashes of a straight line of `length` pixels lie: (offset, length)
// pairs along it, for dash d, gap g and end margin q (a fraction of a gap).
// Empty when the pattern is too fine to show (the line is drawn solid), which
// is when d + g is at most `finest` pixels.
std::vector<std::pair<int, int>> LineDashes(int length, int d, int g, double q, int finest);

// The device-pixel points of an end mark at `tip`, with the unit direction
// (dx, dy) pointing along the line away from the mark.
struct EndMarkShape
{
    enum Kind { kNone, kCircle, kSegment, kPolyline, kPolygon };
    Kind kind = kNone;
    int radius = 0;                 // kCircle
    std::vector<CPoint> points;     // kSegment (2), kPolyline, kPolygon
};
EndMarkShape MakeEndMark(int mark, int size, CPoint tip, double dx, double dy, double scale);

class LineBase : public ShapeBase
{
public:
    enum Kind : uint8_t {
        SIMPLELINE = 0, BEAMLINE = 1, WAVELINE = 2, GLISSANDO = 3, TRILL = 4,
        BARLINE = 5, STAFFLINES = 6, ANGLE = 7, PUSHBAR = 8,
    };
    enum EndMark : uint8_t {
        NORMALEND = 0, CIRCLE = 1, DASH = 2, OPENARROW = 3, CLOSEDARROW = 4, UPHOOK = 5,
        DOWNHOOK = 6, LEFTHOOK = 7, RIGHTHOOK = 8, NOTCHEDARROW = 9,
    };
    enum Constraint : uint8_t { NONE = 0, HORIZONTAL = 1, VERTIKAL = 2 };
    // A dash style of the line's own that no row of the table matches.
    static constexpr int8_t kOwnDashStyle = static_cast<int8_t>(-128);
    // Handles: 0 the whole line, 1 start, 2 end, 3 both y.
    enum Handle : int { kMoveHandle = 0, kStartHandle = 1, kEndHandle = 2, kYHandle = 3 };
    static constexpr int kGlissGlyph = 207;
    static constexpr int kTrillGlyph = 206;
    // The colour chooser that 'C' opens; the editing layer installs it, and
    // without it the key changes nothing.
    static inline std::function<bool(uint32_t&)> s_chooseColor;

    explicit LineBase(MasterStaff* staff = nullptr) : ShapeBase(staff) {}
    LineBase(const LineBase&) = default;

    static const NameList& KindNames();        // SIMPLELINE ... PUSHBAR
    static const NameList& EndMarkNames();     // NORMALEND ... NOTCHEDARROW
    static const NameList& ConstraintNames();  // NONE, HORIZONTAL, VERTIKAL

    int GetType() const override { return kShapeLine; }
    std::string GetTypeName() const override { return "Line"; }
    std::unique_ptr<ShapeBase> Clone() const override { return std::make_unique<LineBase>(*this); }
    void Draw(XDC& dc, CPoint origin) override;
    ShapeTool CreateTool(IMoveable* holder, const ShapeClick& click, CPoint p) override;
    bool HitTest(const ShapeClick& click, CPoint p) const override;
    void DragHandle(int x, int y, int handle) override;
    void OnKey(int key) override;
    using ShapeBase::OnKey;
    void EnsureMinSize() override;
    ShapeTool CreatePopupTool(IMoveable* holder) override;
    void Refresh() override;
    void Dump() const override;
    void Normalize() override;
    void Serialize(BinaryStream& s) override;
    void AddParameters(ParTab& table) override;
    std::unique_ptr<ParTab> GetParameters() override;
    void ToggleSelect() override { Selectable::ToggleSelect(); }
    // End marks at the device points a (start) and e (end); the neighbours give
    // the direction at curved ends. (dx, dy) points from the start to the end.
    virtual void DrawEnds(XDC& dc, CPoint a, CPoint e, double dx, double dy, double length,
                          std::optional<CPoint> startNeighbour = std::nullopt,
                          std::optional<CPoint> endNeighbour = std::nullopt);

    void SetType(int kind);
    void SetDashStyle(int row);
    void SetDashEntry(int dash, int gap, int margin, bool scaled);
    // The line tool's presets 1 to 3; other numbers change nothing.
    void ApplyPreset(int number);

    // The staff's scale factor (1 without a staff) and its staff space.
    double StaffScale() const;
    int StaffSpace() const;

    uint32_t _color = 0;
    int16_t linethickness = 30;
    uint8_t shape = SIMPLELINE;
    int8_t parm = 0;
    uint8_t end = NORMALEND;
    uint8_t endpar = 0;
    uint8_t start = NORMALEND;
    uint8_t startpar = 0;
    int16_t _dash = 50;
    int16_t _gap = 70;
    uint8_t _dashMargin = 0;
    bool _dashScaled = true;
    uint8_t constraint = NONE;
    uint8_t _lineFlag = 0;

protected:
    // Device pixels of a point of the shape drawn at the origin.
    static CPoint Device(XDC& dc, CPoint origin, CPoint p);
    // A dash length in device pixels: with the staff when the style says so.
    int DashPixels(XDC& dc, int length) const;
    void DrawSimple(XDC& dc, CPoint a, CPoint e);
    void DrawGlyphRow(XDC& dc, CPoint a, CPoint e, int glyph, bool trill);
    // How far a row of the glyph drawn along a line reaches above it (or below it), on the device.
    int GlyphRowReach(XDC& dc, int glyph, bool above) const;
    void DrawBarline(XDC& dc, CPoint a, CPoint e);
    void DrawStaffLines(XDC& dc, CPoint a, CPoint e);
    // The apex of an ANGLE line, in the units of a and e.
    CPoint AnglePeak(CPoint a, CPoint e, double scale) const;
    void DrawMarks(XDC& dc, CPoint origin, CPoint a, CPoint e) const;
    // The drag of one end point with the constraint and the Ctrl snap.
    void MoveEnd(CPoint& p, const CPoint& other, int x, int y) const;
    ShapeTool MakeTool(IMoveable* holder, const ShapeClick& click, int handle);
};
