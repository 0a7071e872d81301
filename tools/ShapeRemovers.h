// ShapeRemovers.h: the removers of placed objects. A right click deletes the
// object at once, or a property popup keeps the remover as the action of its
// delete entry; either way the object leaves its owner and is deleted.
#pragma once

#include "tools/Tool.h"

class Event;
class EventAddition;
class StaffBar;
class StaffbarAddition;

// Deletes an attachment of an event or of a staff bar. As a tool it removes on
// the right press and pops itself on the release; the pending command the
// click search gave it becomes the undo step.
class TShapeRemover : public Tool, public IExecutor
{
public:
    TShapeRemover(Doc* doc, EventAddition* object, Event* owner);
    TShapeRemover(Doc* doc, StaffbarAddition* object, StaffBar* owner);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // Removes the object from its owner and deletes it; a second call does nothing.
    void Execute() override;

private:
    EventAddition* _eventObject = nullptr;
    Event* _event = nullptr;
    StaffbarAddition* _barObject = nullptr;
    StaffBar* _staffBar = nullptr;
    bool _done = false;
};

class VListElement;

// Takes an element out of the document's vertical list (a symbol or shape
// placed on a page). As a tool it removes on the right press; a popup may
// keep it as the action of its delete entry instead.
class TVBoxRemover : public Tool, public IExecutor
{
public:
    TVBoxRemover(Doc* doc, VListElement* element);

    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // Deletes the element; a second call, or an element no longer listed, does nothing.
    void Execute() override;

private:
    VListElement* _element;
};

class IMoveable;
class CommandHolder;

// Drags a placed object that offers the moveable interface: the object keeps
// its distance from the mouse, and the drop is one step (the pending one). A
// short click (less than 4 units moved within 500 ms) selects or deselects
// the object instead and records nothing.
class TSymbolMover : public Tool
{
public:
    TSymbolMover(Doc* doc, IMoveable* object, CPoint start, CPoint objectStart, int mode = 0, int index = 0);

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    // Off: a short click keeps what it placed (the tools that place a new
    // object push the mover with the press that placed it).
    void SetClickAction(bool on) { _clickAction = on; }
    // On: the drag follows the page grid's points while the grid snaps.
    void SetSnapToGrid(bool on) { _snapToGrid = on; }

private:
    IMoveable* _object;
    bool _clickAction = true;
    bool _snapToGrid = false;
    CPoint _start, _offset, _last;
    int _mode, _index;
    long _movedX = 0, _movedY = 0;
};

// The staff grid a drag snaps to: the page y of the staff's top line, the
// distance of the grid's lines (a staff space or half of it) and the switch.
struct StaffSnapGrid
{
    int origin = 0;
    int step = 0;
    bool enabled = false;

    // What takes page y `y` to the nearest grid line (0 while the grid is off).
    int Correction(int y) const;
};

// A symbol mover whose drag lands on the lines of the staff grid while the
// grid snaps: the shapes placed at a note or in a staff bar.
class TSymbolMoverEx : public TSymbolMover
{
public:
    using TSymbolMover::TSymbolMover;

    // The staff grid the click found under it (ClickInfo::SetStaffGrid).
    void TakeSnapSettings(const ClickInfo& click);
    void SetSnapGrid(const StaffSnapGrid& grid) { _grid = grid; }
    const StaffSnapGrid& SnapGrid() const { return _grid; }

    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    StaffSnapGrid _grid;
};

// A symbol mover for a mover answer, with the owner event's step for an
// attachment of an event; null for answers without an object.
Tool* CreateSymbolMover(Doc* doc, IMoveable* holder, CPoint position, int handle, int index, CPoint press,
                        const char* caption);
