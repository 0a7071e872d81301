// BaseTools.cpp: the view-moving tool.
#include "mainwindow/BaseTools.h"

#include "document/Doc.h"
#include "mainwindow/ScoreWindow.h"

void Move3DTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    _view->BeginZoomDrag(click._window.y);
    result.handled = true;
}

void Move3DTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _view->EndZoomDrag();
    result.handled = true;
    result.keepCapture = true;   // the right button still drags the desk
}

void Move3DTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    _view->BeginHandScroll(click._window.x, click._window.y);
    result.handled = true;
    if (!_pushed) {
        _pushed = true;
        result.action = ToolResult::kPush;
        result.object = this;
    }
}

void Move3DTool::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    _view->EndDrag();
    result.handled = true;
    result.action = ToolResult::kPop;
    result.cursorId = 0;
}
