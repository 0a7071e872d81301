// ClickSearch.h: from a click to what lies under it and the tool it asks for:
// the document's answers (Shift move tools, page texts and items, the page's
// piece frames and their systems), the system and staff row under the click,
// and the events of the row's voices in the clicked bar.
#pragma once

#include "document/PieceFrame.h"
#include "document/SystemClick.h"

class ClickInfo;
class Doc;
class Event;
class Piece;
class SystemLine;
class Tool;
struct ToolContext;
struct ToolResult;
class Voice;

// The click as the page frames see it.
PageClick ToPageClick(const ClickInfo& click, unsigned keys);

// The system of the current page under the click, the click as the system
// saw it, and the system's answer.
struct SystemSpot
{
    Piece* piece = nullptr;
    const SystemLine* system = nullptr;
    SystemClick click;
    SystemToolRequest request;
    explicit operator bool() const { return system != nullptr; }
};
SystemSpot LocateSystem(Doc& doc, const ClickInfo& click, unsigned keys);

// Writes the staff fields of the click (system, row, staff, bar, line,
// inside-staff, offsets) from a located system; false when the spot has no row.
bool FillStaffHit(ClickInfo& click, const SystemSpot& spot);

// The event of the staff's voices nearest the click in its bar, within the
// event's width and a tolerance; the active voice first unless the click asks
// for the other voices first. Null when none.
Event* FindEventNear(const SystemSpot& spot, const ClickInfo& click);

// The click as an event's tool search reads it (the click must have its
// staff fields filled): x in the bar, y below the staff's bottom line.
struct EventClick;
EventClick ToEventClick(const ClickInfo& click, unsigned keys);

// The tool an event offers for the click (its moving tool in move mode), as
// the factory makes it; null when the event offers none or no group builds it.
Tool* CreateEventTool(Event& event, ToolContext& context);

// The hit test of the anchor search: an event (or, with anchor kind 1 or 2,
// a staff) under the click; fills the click's hit fields.
bool HitEvent(Doc& doc, ClickInfo& click);

// The tool the document's answer to the click asks for: the page's frames
// and texts, the systems of the frames under the click, and with Shift held
// then the moving tool of the page element under the click. (The page items' own answers belong to the tools that ask
// for them, such as the clef-change tool.) A kind no group builds yet gets the stand-in tool
// that holds the request. Null when the click asks for nothing.
Tool* CreateToolForClick(ToolContext& context);

// The program's interaction mode, read by every click on a page paragraph: in
// `VText::kActionsOnlyMode` only a paragraph with an action answers. 0 by default.
int ProgramInteractionMode();
void SetProgramInteractionMode(int mode);

// The tool of an event's attachment (chord symbol, grid, note text, lyrics)
// under the click, searched over the events of the current page's systems;
// null when none answers (and in move mode).
Tool* CreateAttachmentToolForClick(ToolContext& context);

// Deletes a tool made for one event when its result neither pushes,
// replaces with nor deletes it.
void DisposeIfNotTaken(Tool* tool, const ToolResult& result);
