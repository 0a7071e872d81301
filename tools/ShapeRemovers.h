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
