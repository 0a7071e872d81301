// BaseTools.h: the tools the score window itself provides: the base tool
// that asks the document which tool a click wants, the stand-in for the tool
// it names, and the view-moving tool of the right button.
#pragma once

#include "document/PieceFrame.h"
#include "tools/Tool.h"

#include <string>

class ChildController;

// The tool a click asked for, as the document named it. The editing tools
// take its place once they exist; until then it holds the request, consumes
// the drag and pops itself when the button is released.
class TRequestedTool : public Tool
{
public:
    TRequestedTool(Doc* doc, const FrameToolRequest& request, int page);

    const FrameToolRequest& Request() const { return _request; }
    // The kind asked for, as a word ("BarlineSetter", "TextMover", ...).
    std::string RequestName() const;

    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    FrameToolRequest _request;
};

// The base tool of a window without a palette tool: a press on a page asks the
// document's click answers (the move tools with Shift held, then the page's
// frames and texts) and pushes the tool they name.
class TPageClickTool : public Tool
{
public:
    explicit TPageClickTool(Doc* doc) : Tool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;

    // The click as the page's frames see it.
    static PageClick ToPageClick(const ClickInfo& click, unsigned keys);

private:
    void Ask(ToolResult& result, ClickInfo& click, unsigned keys);
};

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
