// BracketTools.h: the palette tool that puts a system bracket or brace on a
// staff, and the mover that drags one end of a staff group (a bracket, a
// brace or a barline group) to another staff.
#pragma once

#include "tools/BaseTool.h"
#include "voices/StaffGrouping.h"

class Piece;

class TBracketTool : public BaseTool
{
public:
    // 0 a bracket, 1 a brace.
    explicit TBracketTool(Doc* doc, int kind = 0) : BaseTool(doc), _kind(kind) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        ForwardRButtonDown(result, click, keys);
    }
    void SetKind(int kind) { _kind = kind; }
    int GetKind() const { return _kind; }

private:
    int _kind;
};

// Drags an end of group `group` of `grouping`: `firstEnd` true moves its
// first staff, false its last. With `bar` at 0 or more the grouping is a
// working copy that the bar is given on the release; else it is the piece's
// own grouping, edited in place. The drag is one undo step "Move Bracket".
class TBracketMover : public Tool
{
public:
    TBracketMover(Doc* doc, Piece* piece, StaffGrouping* grouping, int group, bool firstEnd, int bar);
    ~TBracketMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    // Moves the dragged end to `staff`; a first end moved past the last
    // staff (or a last end before the first) swaps the ends, so the group
    // never becomes empty.
    void MoveEndTo(int staff);
    const StaffGroup& Group() const;
    // The group is one of the bar line groupings, which change no width, line or page: the step
    // keeps the groupings alone and nothing is laid out again, as after the bar line tool's clicks.
    void DragsBarlineGroup() { _barlineGroups = true; }

private:
    void Finish();
    // Lets the systems draw the group as it is dragged, marked.
    void ShowEdit();

    Piece* _piece;
    StaffGrouping* _grouping;
    StaffGrouping _working;   // the copy of a one-bar edit
    int _group;
    bool _firstEnd;
    int _bar;
    bool _finished = false;
    bool _barlineGroups = false;
    bool _wholeLayoutWaits = false;   // the piece did not stand laid out: the window lays it out
};

// The staff of the system row under the click, and where in the row the click
// lies (StaffLocation::Region); -1 when the click is on no row.
struct StaffRowHit
{
    Piece* piece = nullptr;
    int staff = -1;
    int bar = -1;
    int region = 0;
    int lastStaff = -1;
    explicit operator bool() const { return piece != nullptr && staff >= 0; }
};
StaffRowHit HitStaffRow(Doc& doc, const ClickInfo& click, unsigned keys);

const char* MoveBracketCaption();

struct ToolContext;
// The tool of a press on a system bracket or brace at the system's start: for
// the left button on an end of one, the mover of that end; for the right
// button on one, the system head's popup. Null elsewhere; null with a problem
// message when the system hides staves.
Tool* CreateBracketEndToolForClick(ToolContext& context);
