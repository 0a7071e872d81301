// RestPopups.h: the property popups of a rest and of a bar repeat sign.
#pragma once

#include "tools/PropertyPopups.h"

class BarRepeat;
class EventData;

class TRestPopup : public TPopup
{
public:
    TRestPopup(Doc* doc, Event* rest, const EventData* templ);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    bool ChangeNoteValue(int mode);   // 0 half, 1 double, 2 dot, 3 the template's value

    Event* _rest;
    const EventData* _template;
};

class TRepeatPopup : public TPopup
{
public:
    TRepeatPopup(Doc* doc, BarRepeat* repeat);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

    // The numbering of item `choice` (2 and up): start and step.
    struct Numbering
    {
        const char* english;
        const char* german;
        int start;
        int step;
    };

private:
    const Numbering* Numberings() const;

    BarRepeat* _repeat;
};
