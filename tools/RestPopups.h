// RestPopups.h: the property popups of a rest, a bar rest, a multi-bar rest
// and a bar repeat sign.
#pragma once

#include "tools/PropertyPopups.h"

class BarRepeat;
class BarRest;
class EventData;
class MultibarRest;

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
    XmlSourceEntries _xml;
};

class TBarRestPopup : public TPopup
{
public:
    TBarRestPopup(Doc* doc, BarRest* rest, const EventData* templ);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    // A rest of `value` in place of the bar rest, as one step.
    void ReplaceByRest(const NoteValue& value);
    void ChangeToNote();

    BarRest* _rest;
    const EventData* _template;
};

class TMultibarRestPopup : public TPopup
{
public:
    TMultibarRestPopup(Doc* doc, MultibarRest* rest);

    void BuildMenu(PopupMenuBuilder& menu) override;
    bool Act(int choice, ToolResult& result, ClickInfo& click) override;

private:
    MultibarRest* _rest;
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
