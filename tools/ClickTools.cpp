// ClickTools.cpp: the click-answer base tool and the requested-tool stand-in.
#include "tools/ClickTools.h"

#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"

#include <iterator>

namespace {

const char* const kRequestedSystemKinds[] = {
    "None", "NullTool", "SystemIndentMover", "SysHeadPopup", "BarlineSetter", "BarlineDeleter", "BarnumPopup",
    "BarnumMover", "ClefSetter", "KeySetter", "MeterSetter", "StaffObjects", "StaffMover", "SystemMover",
    "SysNamePopup", "NameMover", "LineBarsTool", "FrameSystemsTool", "NumSystemsTool", "SkipMover",
    "PieceFrameMover", "PieceMover", "ClefChangeSetter", "RedrawTool", "BracketMover", "Refused"};
const char* const kRequestedTextKinds[] = {"None", "TextMover", "TextRemover", "TextAction", "TextChanger",
                                           "NoteNamePopup", "AdditionRemover", "HandleMover"};

} // namespace

TRequestedTool::TRequestedTool(Doc* doc, const FrameToolRequest& request, int page)
    : Tool(doc), _request(request)
{
    _pageIndex = page;
    // A drag measures on the page where it started.
    _capturePage = true;
}

std::string TRequestedTool::RequestName() const
{
    if (_request.system.kind != SystemToolRequest::kNone) {
        const int k = _request.system.kind;
        return k >= 0 && k < static_cast<int>(std::size(kRequestedSystemKinds)) ? kRequestedSystemKinds[k] : "System";
    }
    const int k = _request.text.kind;
    return k >= 0 && k < static_cast<int>(std::size(kRequestedTextKinds)) ? kRequestedTextKinds[k] : "Text";
}

void TRequestedTool::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPush(this);
    result.redraw = true;
}

void TRequestedTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    OnLButtonDown(result, click, keys);
}

void TRequestedTool::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
}

void TRequestedTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
    result.redraw = true;
}

void TRequestedTool::OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys)
{
    OnLButtonUp(result, click, keys);
}

void TPageClickTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    tool->OnLButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void TPageClickTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}
