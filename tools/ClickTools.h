// ClickTools.h: the base tool of a window without a palette tool, and the
// stand-in for a tool kind that no group of tools builds yet.
#pragma once

#include "document/PieceFrame.h"
#include "tools/BaseTool.h"

#include <string>

// The tool a click asked for, as the document named it, where no group of
// tools builds that kind: it takes the press, consumes the drag and pops
// itself when the button is released, changing nothing.
class TRequestedTool : public Tool
{
public:
    TRequestedTool(Doc* doc, const FrameToolRequest& request, int page);

    const FrameToolRequest& Request() const { return _request; }
    // The kind asked for, as a word ("BarlineSetter", "TextMover", ...).
    std::string RequestName() const;

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys) override;

private:
    FrameToolRequest _request;
};

// A base tool that inserts nothing: a press asks the document which tool the
// object under it offers and hands the press to that tool.
class TPageClickTool : public BaseTool
{
public:
    explicit TPageClickTool(Doc* doc) : BaseTool(doc) {}

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
    void OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override;
};
