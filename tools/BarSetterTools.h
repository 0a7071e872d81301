// BarSetterTools.h: palette base tools that put a bar-level object into
// empty bars with one click: repeat signs and a two-bar multibar rest.
#pragma once

#include "tools/BaseTool.h"

// Mode 0 chooses by the click's place in the bar (the first tenth joins the
// bar before, the last tenth the bar after, else one bar); 1 one bar; 2 two.
class TRepeatSetter : public BaseTool
{
public:
    explicit TRepeatSetter(Doc* doc, int mode = 0) : BaseTool(doc), _mode(mode) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        ForwardRButtonDown(result, click, keys);
    }
    void SetMode(int mode) { _mode = mode; }

private:
    int _mode;
};

class TMultibarRestSetter : public BaseTool
{
public:
    explicit TMultibarRestSetter(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        ForwardRButtonDown(result, click, keys);
    }
};
