// Tool.h: the mouse tools' protocol with the score window: the click record a
// tool reads, the result it answers with, and the tool base class whose slots
// the score window calls for every mouse and key event.
//
// The tools themselves (note entry, selectors, text setters) stand on this;
// the score window keeps them on a stack (DocController) and applies each
// result in one fixed order: tool change, reformat, scroll, repaint, cursor.
#pragma once

#include "Lib/WinTypes.h"
#include "core/stream/CPoint.h"

#include <string>

class Doc;
class EventData;

// What a tool asks of the score window after an event.
struct ToolResult
{
    enum Action : int { kNone = 0, kPush = 1, kReplace = 2, kPop = 3, kDelete = 4 };

    int action = kNone;
    int updateLevel = 0;          // 1 keep line breaks, 2 allow them (active piece), 3 the whole document
    void* object = nullptr;       // the tool of push and replace (a Tool*), the object of delete
    bool redraw = false;
    int cursorId = 0;             // 0 the arrow, 1..32000 our own cursors, above: system cursor ids
    bool handled = false;         // the tool took the event; only then is the result applied
    bool keepCapture = false;     // a release that keeps the mouse captured
    bool scrollRequest = false;   // move the view to `scrollBar` (staff `scrollStaff`, -1 the system)
    int scrollBar = -1;
    int scrollStaff = -1;
    // Deletes the object of a delete result; without it the object is a Tool.
    void (*deleteObject)(void* object) = nullptr;

    // Sets the mouse cursor of the result on the window.
    void ApplyCursor(HWND window) const;
};

// One mouse event as the tools see it. Built with page -1 and empty points;
// the score window's point conversion (ChildController::ClientToDoc) fills them.
class ClickInfo
{
public:
    ClickInfo(Doc* doc, int x, int y);

    // A stored point plus the grid offset while the grid is on, else the point.
    CPoint GetSnappedPoint() const { return Snapped(_docPoint); }
    CPoint GetSnappedDeskPoint() const { return Snapped(_deskPoint); }
    CPoint GetSnappedPagePoint() const { return Snapped(_pagePoint); }
    CPoint GetSnappedFirstPoint() const { return Snapped(_firstPoint); }
    CPoint GetSnappedStaffPoint() const;

    // The staff grid at the click: the distance from the staff's top and a
    // step of a quarter (fine grid: an eighth) of the staff space.
    void SetStaffGrid(int offsetFromTop, int staffSpace);
    // The hit tolerances of 2, 4, 5, 6 and 7 pixels in document units at
    // `scale` pixels per unit, and twice the 5-pixel one.
    void SetTolerances(double scale);

    int _page = -1;
    CPoint _window{0, 0};         // pixels
    CPoint _deskPoint{0, 0};      // 1/100 mm on the desk
    CPoint _docPoint{0, 0};       // 1/100 mm, the page's own coordinates
    CPoint _pagePoint{0, 0};      // 1/100 mm relative to the page's corner
    CPoint _firstPoint{0, 0};
    int _marker = -999;
    bool _pressed = false;
    bool _rightButton = false;
    bool _doubleClick = false;
    const EventData* _pEventData = nullptr;
    Doc* _pDoc = nullptr;
    bool _snapToGrid = false;
    bool _snapToStaffGrid = false;
    int _staffGridOffset = 0;
    int _staffGridStep = 0;
    CPoint _gridOffset{0, 0};
    double _scale = 0.0;
    int _tolerance2 = 0, _tolerance4 = 0, _tolerance5 = 0, _tolerance6 = 0, _tolerance7 = 0, _tolerance10 = 0;

private:
    CPoint Snapped(CPoint p) const;
};

// The program-wide staff-grid switches ("ToggleStaffGridDisplay" and the grid dialog).
struct StaffGridSwitches
{
    static inline bool _display = false;
    static inline bool _snap = false;
    static inline bool _fine = false;
};

// A mouse tool. Every slot answers in `result`; a slot that does not take the
// event leaves `handled` false and the score window passes the event on.
class Tool
{
public:
    explicit Tool(Doc* doc) : _pDoc(doc) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual void OnLButtonDown(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnLButtonUp(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnLButtonDblclk(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnRButtonDown(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnRButtonUp(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnRButtonDblclk(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnMouseMove(ToolResult&, ClickInfo&, unsigned) {}
    virtual void OnMouseWheel(ToolResult&, ClickInfo&, unsigned, int) {}
    virtual void OnMouseHWheel(ToolResult&, ClickInfo&, unsigned, int) {}
    virtual void OnKeyDown(ToolResult&, WPARAM, LPARAM) {}
    virtual void OnKeyUp(ToolResult&, WPARAM, LPARAM) {}
    virtual void OnChar(ToolResult&, WPARAM, LPARAM) {}
    virtual void OnSysChar(ToolResult&, WPARAM, LPARAM) {}
    // Current again after the tool above it was popped.
    virtual void Resume() {}
    // A base tool given up, or installed.
    virtual void Deactivate() {}
    virtual void Activate() {}

    void SetPrev(Tool* prev) { _pPrev = prev; }
    Tool* GetPrev() const { return _pPrev; }
    // The run-time class name, without any "class " prefix.
    std::string ClassName() const;

    Doc* _pDoc = nullptr;
    bool _capturePage = false;    // a drag keeps the coordinates of the page it started on
    int _pageIndex = -1;
    int _state = 0;               // 0 while no operation is under way (undo and redo allowed)
    bool _editing = false;        // an in-place text edit runs: the file commands wait
    bool _busy = false;

private:
    Tool* _pPrev = nullptr;
};

// The run-time type name of a tool's class, without "class " (and for null, "null").
std::string ToolClassName(const Tool* tool);
