// LayoutMovers.h: the tools that change the page layout by dragging: a staff
// row inside its system, a system on its page, a system's indentation or
// right end, the piece's left and right margins and its place on the page;
// and the layout base tool, whose clicks add or remove a system.
//
// Each mover lives for one drag and records the whole drag as one undo step
// on its piece; a drag that changed nothing leaves no step.
#pragma once

#include "tools/BaseTool.h"
#include "tools/ShapeRemovers.h"

#include <vector>

class Piece;
class ToolFactory;

// The drag modes the movers start in: the mode of the last drag, for the run.
struct LayoutMoveModes
{
    static inline int _staff = 0;
    static inline int _system = 0;
    static inline int _margin = 0;
};

// The modes a drag of row `row` of a system of `rows` rows offers (the same
// list serves system `row` of the `rows` systems of a page frame; the
// frame's first system only moves with the systems below it).
std::vector<int> StaffDragModes(int row, int rows);
std::vector<int> SystemDragModes(int system, int systems);
// The cursor of mode `index` of a list of `count` modes.
int DragModeCursor(size_t count, size_t index);

// Row `row` of system `system` to the offset `offset` in its system, in
// drag mode 0 (alone), 1 (with the rows below) or 2 (the rows above it
// stretched from the first row); false when refused or too small a change.
bool MoveStaffRows(Piece& piece, int system, int row, int offset, int mode);
// The rows between the first row and row `row` at equal steps.
bool SpreadStaffRows(Piece& piece, int system, int row);
// After a staff drag in `system`: on the first system, when the user wants
// it (or the piece has one system), the rows' distances become the staves'
// own and the stored positions go; true then (the piece is broken anew).
bool AskStaffSpacingForAll(Piece& piece, int system);
// After a system drag: the distance of the piece's second system may become
// the piece's system distance (at once when the piece has two systems), and
// the place of the first system of a later page the top distance of every
// page; otherwise the page keeps its systems' places. `frameTopBefore` is the
// y of the first system of the dragged system's page before the drag.
// True when the layout changed.
bool FinishSystemMove(Piece& piece, int system, bool moved, int frameTopBefore);

// Drags a staff row (not the first) of a system up and down.
class TStaffMover : public Tool
{
public:
    TStaffMover(Doc* doc, Piece* piece, int system, int row, int pressY);
    ~TStaffMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;
    void OnChar(ToolResult& result, WPARAM key, LPARAM data) override;

    int Mode() const { return _modes[_index]; }
    const std::vector<int>& Modes() const { return _modes; }
    int Cursor() const { return DragModeCursor(_modes.size(), _index); }

private:
    void NextMode(ToolResult& result);

    Piece* _piece;
    int _system, _row;
    int _pressY, _startOffset;
    std::vector<int> _modes;
    size_t _index = 0;
    bool _moved = false;
};

// Drags a system (with the systems below it, by the mode) on its page.
class TSystemMover : public Tool
{
public:
    TSystemMover(Doc* doc, Piece* piece, int system, int pressY);
    ~TSystemMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM data) override;

    int Mode() const { return _modes[_index]; }
    int Cursor() const { return DragModeCursor(_modes.size(), _index); }

private:
    void NextMode(ToolResult& result);
    void ShowMode();

    Piece* _piece;
    int _system;
    int _pressY, _startY;
    int _frameTopY = 0;   // the y of the page's first system before the drag
    std::vector<int> _modes;
    size_t _index = 0;
    bool _moved = false;
};

// Drags a system's indentation (side 0) or its right end (side 1).
class TSystemIndentMover : public Tool
{
public:
    TSystemIndentMover(Doc* doc, Piece* piece, int system, int side, int pressX);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }

private:
    Piece* _piece;
    int _system, _side;
    int _pressX, _start;
    bool _moved = false;
};

// Drags the piece's left (edge 0) or right (edge 1) margin; mode 1 moves the
// whole frame, keeping its width.
class TLRskipMover : public Tool
{
public:
    TLRskipMover(Doc* doc, Piece* piece, int edge, int fromX);
    ~TLRskipMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

    int Mode() const { return _mode; }

private:
    int Cursor() const { return _mode == 0 ? 157 : 158; }

    Piece* _piece;
    int _edge;
    int _fromX;
    int _mode;
    bool _moved = false;
};

class PieceFrame;

// Drags an added or free piece by its frame with Shift held: mode 1 moves it
// on its page, mode 2 drags its right edge (its width). The whole drag is one
// step on the piece's data, named `caption`; a drag that changed neither the
// place nor the width leaves no step.
class TPieceMover : public TSymbolMover
{
public:
    TPieceMover(Doc* doc, Piece* piece, PieceFrame* frame, CPoint press, CPoint frameStart, int mode,
                const char* caption);

    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }

private:
    Piece* _piece;
    CPoint _startPos;
    int _startWidth;
};

// Drags a piece in the flow up and down on its page; below the page's end it
// goes to the next page, above its top back to the page before.
class TPieceFrameMover : public Tool
{
public:
    TPieceFrameMover(Doc* doc, Piece* piece, int frame, CPoint from);
    ~TPieceFrameMover() override;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.handled = true; }

private:
    void Jumped(ToolResult& result);

    Piece* _piece;
    int _frame;
    CPoint _from;
    int _startTop = 0;
    int _lastY;
    bool _done = false;
};

// The layout base tool: a click on an object hands the click to its tool;
// elsewhere a left click asks for one system more, a right click for one fewer.
class TFormatTool : public BaseTool
{
public:
    explicit TFormatTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        OnLButtonDown(result, click, keys);
    }
    void OnRButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        OnRButtonDown(result, click, keys);
    }
};

void RegisterLayoutMoverTools(ToolFactory& factory);
