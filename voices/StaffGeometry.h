// StaffGeometry.h: the vertical ranges of a staff in one system, the unit sizes of a
// staff size, pens scaled to the output, and the visitors over reference heights.
#pragma once

#include "layout/xdc/XdcTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
class MasterStaff;
class Voice;
class XDC;

// A line width with its colour, and both as drawn at the current scale.
struct ScaledPen
{
    int32_t width = 0;
    COLORREF color = 0;
    int32_t scaledWidth = 0;
    COLORREF scaledColor = 0;

    ScaledPen() = default;
    explicit ScaledPen(int w, COLORREF c = 0) : width(w), color(c), scaledWidth(w), scaledColor(c) {}

    // The scaled width is width x factor (+0.5, truncated), at least 1. A line that
    // rounding made thicker than its exact width, and that stays below 3, is drawn
    // lighter by the part it gained, so that thin lines keep their weight.
    void SetScale(double factor);
    // The width, then the scaled colour.
    void Serialize(BinaryStream& s);
};

// The unit sizes of one staff size: pens of lines and barlines, and the gaps of the
// items at the start of a bar. Every value is kept as given and at the current scale.
struct StaffUnits
{
    struct Values
    {
        int32_t base = 0;
        int32_t thick4 = 0, thick5 = 0;     // computed for the drawing of others
        int32_t quarter = 0;
        int32_t leadGap = 0;                // before the lead items
        int32_t clefGap = 0, keyGap = 0, meterGap = 0;
        int32_t tenthA = 0, tenthB = 0;
        int32_t accidentalGap = 0;          // between key accidentals
        int32_t strokeDistance = 0;         // between the strokes of a double barline
        int32_t gap7 = 0;                   // barline parts of the kind ":|:"
        int32_t dotDistance = 0;            // repeat dots from the barline
    };

    // Base size s (e.g. 700) and the line thickness in per cent of the normal one.
    StaffUnits(int base = 700, int percent = 100);
    // Plain values: given x factor, +0.5, truncated; pens through ScaledPen.
    void SetScale(double factor);

    // pen 1 staff lines, 2 thin barline stroke, 3 thick stroke, 4 and 5, 6 repeat dot.
    ScaledPen pens[6];
    Values given;
    Values scaled;
    double scale = 1.0;
};

// Every staff a document runs over.
class StaffVisitor
{
public:
    virtual ~StaffVisitor() = default;
    virtual void Visit(MasterStaff& staff) = 0;
};

// Counts the staves per reference height.
class RefHeightCollector : public StaffVisitor
{
public:
    void Visit(MasterStaff& staff) override;
    std::map<int, int> _heightMap;
};

// Gives every staff with a scaled style (index not -1) the style its old index maps to.
class RefHeightRemapper : public StaffVisitor
{
public:
    explicit RefHeightRemapper(std::vector<int> remap) : _remap(std::move(remap)) {}
    void Visit(MasterStaff& staff) override;
    std::vector<int> _remap;
};

// The vertical ranges of one staff in one system, each relative to the staff's y in
// the system (y grows downward, 0 the bottom line, -h the top line).
class StaffYRange
{
public:
    struct Range
    {
        int32_t top = 0;
        int32_t bottom = 0;
        bool Contains(int y) const { return y >= top && y <= bottom; }
    };

    StaffYRange(MasterStaff* staff, int firstBar, int lastBar);

    void SetYRel(int y);
    void MoveYRel(int dy) { SetYRel(_yRel + dy); }
    int GetYRel() const { return _yRel; }
    void SetSepTop(int y);
    void SetSepBottom(int y);
    void CalcElements();
    // The same, with the {top, bottom} of each voice's spans in the bars told by `spanExtent`
    // (a lookup that finds them faster than walking every span of the voice).
    void CalcElements(const std::function<std::pair<int, int>(const Voice&)>& spanExtent);
    void CalcAction();
    const Range& Freeze();
    void Update();
    // Every voice of the staff places its lyrics over the bar range.
    void LayoutVoiceLyrics();

    bool IsInAction(int y) const { return _action.Contains(y - _yRel); }
    bool IsInStaffSep(int y) const { return _staffSep.Contains(y - _yRel); }

    // The step under a y relative to the staff and the remainder from that step's y.
    void YToStep(int y, int& residual, int& step) const;

    // The staff's device y (scaled system y + scaled _yRel) and document y while a system is drawn.
    void SetDrawY(const XDC& dc, int systemY);
    int GetDrawY() const { return _drawY; }
    int GetDocY() const { return _docY; }
    // Device y of a staff step; the staff lines' own steps.
    int StepY(int step) const;
    int TopLineY() const;
    int BottomLineY() const;
    int StepsAboveTop(int n) const;
    int StepsBelowBottom(int n) const;

    // The staff's name (full) or abbreviation, and its group's, centred on the staff's
    // middle; returns that document y. A missing text draws nothing.
    // The document y of the staff's middle, where its name stands.
    int NameY() const;
    int DrawName(XDC& dc, int x, bool full) const;
    int DrawGroupName(XDC& dc, int x, bool full) const;

    // Staff lines from x1 to x2 (document units), guide lines on the screen.
    void DrawStaffLines(XDC& dc, int x1, int x2, int row) const;
    void DrawDebugFrames(XDC& dc, int x1, int x2, int y) const;
    std::string Dump() const;

    MasterStaff* GetStaff() const { return _staff; }
    int NoteMargin() const { return _a; }

    Range _lines, _setNotes, _staffSep, _elements, _display, _action;
    int32_t _a = 0;
    int32_t _yRel = 0;
    int32_t _firstBar = 0, _lastBar = 0;

private:
    int RefHeight() const;   // reference height x scale, half away from zero
    int Height() const;

    MasterStaff* _staff;
    int32_t _drawY = 0;
    int32_t _docY = 0;
};
