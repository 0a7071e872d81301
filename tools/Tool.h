// Tool.h: the mouse tools' protocol with the score window: the click record a
// tool reads, the result it answers with, and the tool base class whose slots
// the score window calls for every mouse and key event.
//
// The tools themselves (note entry, selectors, text setters) stand on this;
// the score window keeps them on a stack (DocController) and applies each
// result in one fixed order: tool change, reformat, scroll, repaint, cursor.
#pragma once

#include "Lib/WinTypes.h"
#include "commands/undo/StepMark.h"
#include "core/stream/CPoint.h"

#include <cstdint>
#include <memory>
#include <string>

class CommandHolder;
class Doc;
class EventData;
class Event;
class Piece;
class SystemLine;
class Tool;
class Voice;
class ToolHost;

// Something a tool can run later without knowing what it is: the remover a
// popup offers as its delete entry.
class IExecutor
{
public:
    virtual ~IExecutor() = default;
    virtual void Execute() = 0;
};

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
    // The bars of the active piece the edit changed, when the tool knows them: the reformat
    // then prepares only those and lays out only their systems. An empty range (last < first)
    // says the edit changed no bar; untold, every bar is laid out again.
    bool editedBarsKnown = false;
    int editedFirstBar = 0;
    int editedLastBar = -1;
    // The edit kept every event and syllable of those bars and changed only how heads are
    // spelled (a new key): the syllables stay linked as they were.
    bool editedSpellingsOnly = false;
    // The undo history as it stood when the result was made, just before the tool answered its
    // event: untold, the bars of a step the tool made from start to end within the event are
    // found from the step's own record (BarsOfTheStepSince).
    StepMark steps = StepMark::Now();
    // Deletes the object of a delete result; without it the object is a Tool.
    void (*deleteObject)(void* object) = nullptr;

    // Sets the mouse cursor of the result on the window.
    void ApplyCursor(HWND window) const;

    // The empty result, or with `pop` one that pops the top tool.
    static ToolResult Empty(bool pop = false)
    {
        ToolResult r;
        if (pop)
            r.action = kPop;
        return r;
    }
    static ToolResult WithCursor(int cursor)
    {
        ToolResult r;
        r.cursorId = cursor;
        return r;
    }
    // Pushes `tool`, handled, no repaint.
    static ToolResult MakePush(Tool* tool)
    {
        ToolResult r;
        r.SetPush(tool);
        return r;
    }
    // These set the action and its object and mark the result handled; the
    // update level and the repaint stay as they are.
    ToolResult& SetPush(Tool* tool) { return SetAction(kPush, tool); }
    ToolResult& SetReplace(Tool* tool) { return SetAction(kReplace, tool); }
    ToolResult& SetDelete(Tool* tool) { return SetAction(kDelete, tool); }
    ToolResult& SetPop() { return SetAction(kPop, nullptr); }
    ToolResult& TellEditedBars(int first, int last, bool spellingsOnly = false)
    {
        editedBarsKnown = true;
        editedFirstBar = first;
        editedLastBar = last;
        editedSpellingsOnly = spellingsOnly;
        return *this;
    }
    // The object of a push, replace or delete (null for other actions).
    Tool* ActionTool() const;

private:
    ToolResult& SetAction(int a, Tool* tool);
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
    bool _alt = false;            // Alt held at the click (inserts without asking the neighbours)
    // Written by the anchor search before the hit test: 1 or 2 ask for a staff.
    int _anchorKind = 0;
    // Set by the move-mode tool: the voices only offer their events' moving
    // tools and never insert.
    bool _moveMode = false;
    // The voice choice of the hit tests: the voices that are not active are
    // tried first (and the hit one made active); any voice by position; only
    // this voice.
    bool _tryInactiveVoices = true;
    bool _anyVoice = false;
    Voice* _restrictVoice = nullptr;

    // Filled by the hit tests (ClickSearch.h).
    Event* _hitEvent = nullptr;
    int _hitOffsetX = 0;          // the click's x minus the event's (negative: left of it)
    const SystemLine* _hitSystem = nullptr;
    int _hitRow = -1;             // the system's row of the staff hit, -1 none
    int _hitStaff = -1;           // the piece's staff index of that row
    int _hitBar = -1;
    int _offsetFromTop = 0;       // the click's y below the staff's top line
    // The staff's bottom line on the page (y, page units) and the height of
    // its eight steps: a later y on the page maps to a line (StaffLineAt).
    int _staffBottomY = 0;
    int _staffHeight = 0;
    // Half staff spaces above the bottom line, as the model counts its lines
    // (the top line of five is 8, ledger lines below are negative).
    int _line = 0;
    int _lineRemainder = 0;       // the click's y below its line
    int _xInSystem = 0;
    int _xInBar = 0;
    bool _insideStaff = false;

private:
    CPoint Snapped(CPoint p) const;
};

// The staff line (half spaces above the bottom line) of a page y, for a
// staff whose bottom line lies at `bottomY` and whose eight steps are
// `height` high; rounded to the nearest line.
int StaffLineAt(int y, int bottomY, int height);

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
    explicit Tool(Doc* doc);
    // Records the pending undo step of a drag, unless it was discarded.
    virtual ~Tool();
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
    // Whether the tool lives only while the key `key` (a modifier) is held: its
    // release ends it. A release another window took is given it again.
    virtual bool HeldByKey(WPARAM) const { return false; }
    // Whether the tool takes a remover as its delete entry (the line and
    // shape popups); the shape searches ask it.
    virtual bool WantsDeleteExecutor() const { return false; }

    // The undo step of an edit spread over several events: begun when the
    // edit starts, recorded when the tool goes, forgotten by DiscardCommand.
    CommandHolder& PendingCommand();
    bool HasPendingCommand() const;
    void TakeCommand(std::unique_ptr<CommandHolder>& command);
    void DiscardCommand();
    // A drag's step, begun at its press and pushed when the tool goes with its release: the
    // release's result takes the undo history's mark from just before that step began, so that
    // the window asks that step for the bars it changed. Nothing without a pending step, or where
    // a layout ran while it was pending (that layout shows a state between the step's two, which
    // the step's bars need not cover): the window then lays out the whole piece. True when the
    // mark was handed.
    bool HandStepMark(ToolResult& result) const;
    // A drag whose step is still held when it asks for a layout (a move's, or the release's made
    // before the step goes): the result is told the bars the step's edit reaches so far, where the
    // step can tell them for every state the drag passes through (CommandHolder::
    // BarsOfTheEditSoFar); false, the result untold, otherwise.
    bool TellPendingStepBars(ToolResult& result) const;
    // The window laid the score out after one of this tool's events.
    void NoteLayoutRan();
    // The step the tool holds for its edit, null without one: the pending one, unless the tool
    // keeps its step elsewhere.
    virtual const CommandHolder* HeldStep() const;
    void SetDoc(Doc* doc) { _pDoc = doc; }
    Piece* GetActivePiece() const;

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
    // The remover a popup runs for its delete entries (not owned).
    IExecutor* _pDeleteExecutor = nullptr;
    // The tool clock when the tool was made (ToolClock.h).
    uint32_t _creationTick = 0;
    // Above 0: the tool answers a direct hit on its object; an event's tool
    // with 0 only comes from the insert search.
    int _directHit = 0;
    // The window the tool works in; set by the window when it takes the tool.
    ToolHost* _pHost = nullptr;

private:
    Tool* _pPrev = nullptr;
    std::unique_ptr<CommandHolder> _pending;
    // The pending step (its CommandHolder::PendingBegunAs) while which the window last laid out.
    long long _laidOutDuringStep = 0;
};

// The run-time type name of a tool's class, without "class " (and for null, "null").
std::string ToolClassName(const Tool* tool);
