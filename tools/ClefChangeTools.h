// ClefChangeTools.h: clef changes inside a staff: the clef palette's base
// tool and the setter that puts one clef change in or takes it out.
#pragma once

#include "tools/BaseTool.h"
#include "tools/PaletteTools.h"

class MasterStaff;
class Piece;

// The clef palette's base tool: a click puts the chosen clef at the clicked
// time of the staff (-1: takes the clef change there out).
class TClefChangeTool : public BaseTool, public PaletteTarget
{
public:
    explicit TClefChangeTool(Doc* doc, int clef = 1) : BaseTool(doc), _clef(clef) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void SetPaletteParams(int param1, int) override { _clef = param1; }
    void SetClef(int clef) { _clef = clef; }
    int GetClef() const { return _clef; }

private:
    void Click(ToolResult& result, ClickInfo& click, unsigned keys, bool right);
    int _clef;
};

// One insertion (clef 0 or more) or deletion (-1) of a clef change before
// `time` of bar `bar` on piece staff `staff`; only on a normal staff.
class TClefChangeSetter : public Tool
{
public:
    TClefChangeSetter(Doc* doc, Piece* piece, int staff, int bar, int time, int clef);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // Carries out the change; false when it does not apply.
    bool Run();

private:
    Piece* _piece;
    int _staff, _bar, _time, _clef;
};
