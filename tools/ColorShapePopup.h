// ColorShapePopup.h: the context menu of a colour mark behind a note: delete
// it, hide or show the staff's notes and lines, give every staff of the
// document with colour marks this staff's twelve colours, and the colour-mark
// settings of the staff. Each change is one undo step of its own.
#pragma once

#include "tools/PropertyPopups.h"

class Event;
class EventShape;
class MasterStaff;

class TColorShapePopup : public TPopup
{
public:
    TColorShapePopup(Doc* doc, Event* event, EventShape* shape, std::unique_ptr<IExecutor> deleteExecutor);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // Whether `shape` is the colour mark the staff of `event` draws behind it.
    static bool IsColorShape(const Event& event, const EventShape& shape);
    // The staff's notes and lines are hidden (drawn white).
    static bool NotesHidden(const MasterStaff& staff);

private:
    Event* _event;
    EventShape* _shape;
    int _delete = -1, _hide = -1, _transfer = -1, _properties = -1;
};
