// SystemClick.h: what a point in a system lies on (row, part of the staff, bar)
// and which tool a click there asks for. The tools themselves belong to the
// editing layer; a system only names the one it wants and what it is made with.
#pragma once

#include "core/stream/CPoint.h"

class SystemLine;
class StaffBar;

// The row and part of a staff a point lies in, and (from LocateSelection) the bar.
struct StaffLocation
{
    // Where in the row's room the point lies.
    enum Region : int { kUpperHalf = 0, kLowerHalf = 1, kAboveStaff = 2, kBelowRow = 3 };

    const SystemLine* system = nullptr;
    int row = 0;
    int voiceBand = 0;          // which voice's part of the staff, by the staff's voice count
    int region = kUpperHalf;
    int nearestBarLine = -1;
    int bar = -1;
    int xInBar = 0;
    int yInRow = 0;
    StaffBar* staffBar = nullptr;
};

// A click as a system sees it. The point is on the page (1/100 mm); the system writes
// the point relative to itself, the click's staff step and whether it lies in the staff.
struct SystemClick
{
    CPoint point{0, 0};
    int tolerance = 0;          // four pixels in document units at the current zoom
    bool rightButton = false;
    bool shift = false;
    bool alt = false;
    bool drag = false;          // the calling tool drags what it takes
    int hitMode = 0;            // what the calling tool wants of a hit test (SystemHit)
    int clef = -1;              // the clef the clef-change tool sets; -1 asks

    CPoint relative{0, 0};
    int staffStep = 0;          // half line spaces upwards from the row's bottom line
    bool insideStaff = false;
};

// The tool a click in a system asks for.
struct SystemToolRequest
{
    enum Kind : int {
        kNone = 0,
        kNullTool,              // the click is taken, nothing happens
        kSystemIndentMover,     // `systemEnd`: the right end instead of the left indent
        kSysHeadPopup,          // for `staff`
        kBarlineSetter,         // `bar`, `staff`
        kBarlineDeleter,        // `bar`, `staff`
        kBarnumPopup,           // `bar`
        kBarnumMover,           // `bar`
        kClefSetter,            // `bar`, `staff`
        kKeySetter,
        kMeterSetter,
        // Inside the staff area: the row, its clef changes and the staff's voices answer
        // for `bar`; when none of them takes the click, `fallback` is the result.
        kStaffObjects,
        kStaffMover,            // `row`
        kSystemMover,
        kSysNamePopup,          // `staff`, `row`: the name's pop-up
        kNameMover,             // `staff`, `row`: drags the name text (`mode` 2 the full name, 1 the
                                // abbreviation; `from` the click from its anchor), in the step `undoCaption`
        // Answers of a piece's page frame and its handles in shift mode:
        kLineBarsTool,          // `system`, `mode`: the bars of a system, by a handle
        kFrameSystemsTool,      // `page`, `handle`: the systems of a page frame
        kNumSystemsTool,        // `value`: the number of systems
        kSkipMover,             // the left skip of the piece (`systemEnd`: the right one), `from` the x relative to it
        kPieceFrameMover,       // `page` the frame, dragged from `from`
        kPieceMover,            // `mode` 1 moves the added or free piece, 2 changes its width, from `from`, in the step `undoCaption`
        kClefChangeSetter,      // `bar`, `staff`: a clef change before the time `value` of the bar, clef `mode` (-1 asks)
        kRedrawTool,            // the hovered state of an action area changed: the view repaints
        // A brace's or bracket's end before the system: `mode` 1 a brace, 0 a bracket; `staff` the
        // end's staff; `systemEnd` the group's lower end, else its upper end.
        kBracketMover,
        // The click asks for something the system refuses: no tool, `problem` goes to the
        // problem messages once the tool is asked for.
        kRefused,
    };
    Kind kind = kNone;
    int bar = -1;
    int staff = -1;
    int row = -1;
    bool systemEnd = false;
    Kind fallback = kNone;
    const char* trace = nullptr;   // written to the trace before the tool is made
    const char* undoCaption = nullptr;
    const char* problem = nullptr;
    int system = -1;
    int page = -1;
    int handle = -1;
    int mode = 0;
    int value = 0;
    CPoint from{0, 0};
};

class MasterStaff;
class Voice;

// What lies under a click in a system for the tools that insert or select by position
// (bar lines, copies, repeats, multi-bar rests, voltas). By the click's hit mode: 1 and 2
// the bar and the staff only; 3 the event position of the staff's active voice; other
// modes the voice of the staff with the smallest event position, else its first voice.
struct SystemHit
{
    bool hit = false;
    int bar = -1;
    int row = -1;
    int eventPosition = 0;      // 1 + the index in the bar of the event at or left of the click; 0 none
    int percent = 0;            // the click's x in the bar, per cent of the bar's room after its lead
    MasterStaff* staff = nullptr;
    Voice* voice = nullptr;
    explicit operator bool() const { return hit; }
};
