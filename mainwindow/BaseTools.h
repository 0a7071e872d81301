// BaseTools.h: the view-moving tool of the right button, which the score
// window starts itself; the click tools come from tools/.
#pragma once

#include "tools/ClickTools.h"
#include "tools/Tool.h"

class ChildController;

// Moves the view: the right button drags the desk, the left button held with
// it zooms by moving the mouse up and down.
class Move3DTool : public Tool
{
public:
    Move3DTool(Doc* doc, ChildController* view) : Tool(doc), _view(view) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    ChildController* _view;
    bool _pushed = false;
};
