// TieTools.h: the tie tool of the notes palette: a left click on a note ties
// it to the equal note after it, Alt and a left click appends a tied copy, a
// right click removes the note's ties.
#pragma once

#include "tools/BaseTool.h"

class Event;
class EventData;

class TTieTool : public BaseTool
{
public:
    TTieTool(Doc* doc, const EventData* templ) : BaseTool(doc), _template(templ) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    // The document's own tool for the click (system and page objects); true when it took the press.
    bool OfferedTool(ToolResult& result, ClickInfo& click, unsigned keys, bool right);
    // The event under the click, or the one before it when the click lies left of it.
    Event* ClickedEvent(ClickInfo& click);
    void AddTie(ToolResult& result, ClickInfo& click);
    void AddTiedNote(ToolResult& result, ClickInfo& click);

    const EventData* _template;
};
