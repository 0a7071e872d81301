// ClefChangeTools.h: clef changes inside a staff: the clef palette's base
// tool and the setter that puts one clef change in or takes it out.
#pragma once

#include "document/BarTime.h"
#include "tools/BaseTool.h"
#include "tools/PaletteTools.h"

#include <memory>

class CmdSetClefShift;
class CmdSetClefShift2;
class MasterStaff;
class Piece;
class PopupMenuBuilder;
struct ClefChange;
struct ToolContext;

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
    // After Run: the result tells the bars a change put or taken away reaches (from the bar
    // before it, whose end may keep room for the clef, to the staff's next clef change or the
    // piece's end), where the active piece stood laid out with nothing waiting. Untold, the
    // whole piece is laid out.
    void TellBars(ToolResult& result) const;
    // The caption of its undo step, in place of "Add clefchange" or "Delete clefchange".
    void SetCaption(const char* caption) { _caption = caption; }
    // Sets the staff's start clef (bar 0) in place of a change: it holds up to the staff's first
    // change of another clef.
    void SetStartClef() { _start = true; }

private:
    Piece* _piece;
    int _staff, _bar, _time, _clef;
    const char* _caption = nullptr;   // static text; not copied
    bool _told = false;
    bool _start = false;
    int _toldFirst = 0, _toldLast = -1;
};

// The context menu of a clef change: another clef, delete it, or put it back
// where the layout places it. `atBarline`: the change stands before the
// barline of bar `at.bar` and keeps its shift in that bar's staff bar.
class TClefChangePopup : public Tool
{
public:
    TClefChangePopup(Doc* doc, Piece* piece, int staff, const BarTime& at, bool atBarline);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void BuildMenu(PopupMenuBuilder& menu);
    // Carries out the menu entry `choice` (counted from 1); false for none.
    bool Act(int choice, ToolResult& result);
    // The clef numbers of the "Change clef" submenu, in its order.
    static const int kMenuClefs[12];

private:
    const ClefChange* Change() const;

    Piece* _piece;
    int _staff;
    BarTime _at;
    bool _atBarline;
    int _firstClefItem = -1, _delete = -1, _resetShift = -1;
};

// Drags a clef change inside a bar sideways: its shift follows the mouse;
// the drag is one undo step. Begun on a piece laid out with nothing waiting, its
// release, Undo and Redo lay out only the change's bar.
class TClefChangeShifter : public Tool
{
public:
    TClefChangeShifter(Doc* doc, Piece* piece, int staff, const BarTime& at, const ClickInfo& press);
    ~TClefChangeShifter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    ClefChange* Change() const;

    Piece* _piece;
    int _staff;
    BarTime _at;
    int _pressX = 0;
    int _startShift = 0;
    bool _tellsBars = false;
    std::unique_ptr<CmdSetClefShift> _command;
};

// Drags a clef change before a barline sideways: the shift kept in the staff
// bar after the barline follows the mouse; one undo step. Begun on a piece laid
// out with nothing waiting, its release lays out only the bars beside the barline.
class TBarClefChangeShifter : public Tool
{
public:
    TBarClefChangeShifter(Doc* doc, Piece* piece, int staff, int bar, const ClickInfo& press);
    ~TBarClefChangeShifter() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    Piece* _piece;
    int _staff, _bar;
    int _pressX = 0;
    int _startShift = 0;
    bool _tellsBars = false;
    std::unique_ptr<CmdSetClefShift2> _command;
};

// The tool of a clef change under a press: its menu for a right press, its
// shifter for a left press in move mode (Shift held); null when the press
// is on no clef change.
Tool* CreateClefChangeToolForClick(ToolContext& context);
