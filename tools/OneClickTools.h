// OneClickTools.h: tools that wait for one click on a target, act and leave
// the stack (insert a barline, divide the piece, delete a barline), and the
// tool of a clickable action.
#pragma once

#include "tools/HintWindow.h"
#include "tools/HoverMarks.h"
#include "tools/Tool.h"

class Action;
class ActionHolder;
class Piece;

// A left click acts, a right click or Esc cancels, any other key beeps. The
// hint says so beside the pointer whatever "showMouseHelp" says: it is the
// only place that tells how to leave the tool.
class OneClickTool : public Tool, public HelpWinHolder
{
public:
    explicit OneClickTool(Doc* doc, bool stay) : Tool(doc), _stay(stay) {}

    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    // The hint the tool gives the user.
    virtual const char* HintText() const = 0;

protected:
    // Shows the hint beside the pointer (called by the kinds once they are made).
    void ShowHint();
    // The hint follows the mouse.
    void FollowMouse(const ClickInfo& click);

    bool _stay;
};

// Inserts a barline at the clicked time of a bar, or an empty bar before the
// bar when the click lies at its start.
class TInsertBarlineTool : public OneClickTool
{
public:
    TInsertBarlineTool(Doc* doc, bool stay) : OneClickTool(doc, stay) { ShowHint(); }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    const char* HintText() const override;
};

// Divides the piece at the clicked barline (mode 0) or deletes it (mode 1).
class TBarlineSelector : public OneClickTool
{
public:
    TBarlineSelector(Doc* doc, int mode, bool stay);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    const char* HintText() const override;

    // The barline under the pointer: the piece and the barline index, or none.
    struct Target
    {
        Piece* piece = nullptr;
        int barline = -1;
        explicit operator bool() const { return piece != nullptr && barline >= 0; }
    };
    Target FindTarget(ClickInfo& click, unsigned keys) const;
    // The barline marked under the pointer.
    Target Hovered() const;

private:
    int _mode;
    // Marks the barline under the pointer in its piece; taken away when the
    // tool goes.
    HoverPair _hover;
};

// The insert-barline tool's edit of bar `bar` of the active piece: the bar split after `time` ticks,
// or with `time` 0 an empty bar put in before it, as one undo step; `result` asks the window for
// the layout of the bars beside the place where the piece stood laid out.
void PutInBarline(Doc& doc, Piece& piece, int bar, int time, ToolResult& result);
// The delete-barline tool's edit: the barline before bar `barline` (1 .. the piece's last bar)
// taken out, the bar joined to the one before, told as PutInBarline tells its bars; the step is
// named `caption`, or "Delete barline" without one.
void TakeOutBarline(Doc& doc, Piece& piece, int barline, ToolResult& result, const char* caption = nullptr);
// `count` empty bars put in before bar `bar` (0 .. the piece's last bar) across every staff, as
// one undo step named `caption`, told as PutInBarline tells its bars.
void PutInEmptyBars(Doc& doc, Piece& piece, int bar, int count, const char* caption, ToolResult& result);
// The same on staff `staff` alone: its events from bar `bar` on move on by `count` bars, and the
// piece takes as many bars at its end.
void PutInStaffBars(Doc& doc, Piece& piece, int bar, int count, int staff, const char* caption, ToolResult& result);
// Bars `bar` .. `bar + count - 1` (1 .. the piece's last bar) taken out across every staff, the
// bar line after them kept, as one undo step named `caption` that puts them back with what stood
// in them, told as PutInBarline tells its bars.
void TakeOutBars(Doc& doc, Piece& piece, int bar, int count, const char* caption, ToolResult& result);

// The tool of an object that carries an action: the press shows it pressed,
// the release runs it.
class TActionTool : public Tool
{
public:
    explicit TActionTool(ActionHolder* holder);
    ~TActionTool() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    Action* _action;
};
