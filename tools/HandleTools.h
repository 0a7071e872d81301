// HandleTools.h: the tools of the layout handles shown while Shift is held:
// a bar moved between a system and the next one, a system more or fewer in a
// fixed page frame or in the piece, and the menus that lock and release the
// line breaks and the page frames. Each press is one undo step on its piece.
#pragma once

#include "tools/Tool.h"

class Piece;
class PopupMenuBuilder;
class ToolFactory;

// What the handles change, on the piece's own data; each answers whether the
// layout changed. A bar moves to or from the next system only when there is
// a next system (and, out of a system, when it keeps a bar).
bool MoveBarToNextSystem(Piece& piece, int system);
bool MoveBarFromNextSystem(Piece& piece, int system);
bool CanIncreaseFrameSystems(const Piece& piece, int frame);
bool CanDecreaseFrameSystems(const Piece& piece, int frame);
// The frames up to `frame` become fixed, this one with a system more or fewer.
bool IncreaseSystemsAt(Piece& piece, int frame);
bool DecreaseSystemsAt(Piece& piece, int frame);

// The bars of a system: kind 1 one bar more (from the next system), -1 one
// bar fewer, 2 the lock menu of the line breaks.
class TChangeLineBarsTool : public Tool
{
public:
    TChangeLineBarsTool(Doc* doc, Piece* piece, int system, int kind);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    // The lock menu, and its entry `choice` carried out (false: none).
    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);
    int Kind() const { return _kind; }
    bool Pressed() const { return _pressed; }

private:
    bool Change();

    Piece* _piece;
    int _system;
    int _kind;
    bool _pressed = false;
};

// The systems of a page frame: handle 0 a system more, handle 1 one fewer;
// a right click opens the frame's lock and release menu.
class TChangeFrameSystemsTool : public Tool
{
public:
    TChangeFrameSystemsTool(Doc* doc, Piece* piece, int frame, int handle);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    void BuildMenu(PopupMenuBuilder& menu);
    bool Act(int choice, ToolResult& result);
    int Direction() const { return _direction; }

private:
    Piece* _piece;
    int _frame;
    int _direction;
    bool _pressed = false;
    int _lock = -1, _unlockFrom = -1, _unlockAll = -1, _colours = -1;
    int _releaseStaff = -1, _releaseStaffAll = -1, _releaseSystem = -1, _releaseSystemAll = -1,
        _releaseBoth = -1, _releaseEverything = -1;
    int _lockPiece = -1, _lockAll = -1;
};

// The number of systems of the piece when no page frame is fixed: direction
// -1 one system fewer, else one more.
class TChangeNumSystemsTool : public Tool
{
public:
    TChangeNumSystemsTool(Doc* doc, Piece* piece, int direction);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    Piece* _piece;
    int _direction;
};

void RegisterHandleTools(ToolFactory& factory);
