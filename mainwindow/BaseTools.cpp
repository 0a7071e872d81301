// BaseTools.cpp: the click-answer base tool, the requested-tool stand-in and
// the view-moving tool.
#include "mainwindow/BaseTools.h"

#include "document/Doc.h"
#include "layout/pages/DocPage.h"
#include "mainwindow/ScoreWindow.h"
#include "platform/UiServices.h"

#include <iterator>

namespace {

const char* const kSystemKinds[] = {
    "None", "NullTool", "SystemIndentMover", "SysHeadPopup", "BarlineSetter", "BarlineDeleter", "BarnumPopup",
    "BarnumMover", "ClefSetter", "KeySetter", "MeterSetter", "StaffObjects", "StaffMover", "SystemMover",
    "SysNamePopup", "NameMover", "LineBarsTool", "FrameSystemsTool", "NumSystemsTool", "SkipMover",
    "PieceFrameMover", "PieceMover", "ClefChangeSetter", "RedrawTool"};
const char* const kTextKinds[] = {"None", "TextMover", "TextRemover", "TextAction", "TextChanger",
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
        return k >= 0 && k < static_cast<int>(std::size(kSystemKinds)) ? kSystemKinds[k] : "System";
    }
    const int k = _request.text.kind;
    return k >= 0 && k < static_cast<int>(std::size(kTextKinds)) ? kTextKinds[k] : "Text";
}

void TRequestedTool::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
}

void TRequestedTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
    result.action = ToolResult::kPop;
    result.redraw = true;
}

void TRequestedTool::OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys)
{
    OnLButtonUp(result, click, keys);
}

PageClick TPageClickTool::ToPageClick(const ClickInfo& click, unsigned keys)
{
    PageClick page;
    page.point = click._docPoint;
    page.docPoint = click._deskPoint;
    page.tolerance = click._tolerance4;
    page.activate = true;
    page.rightButton = click._rightButton;
    page.shift = (keys & MK_SHIFT) != 0 || TheUi().IsShiftDown();
    page.alt = false;
    return page;
}

void TPageClickTool::Ask(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc || click._page < 0)
        return;
    PageClick page = ToPageClick(click, keys);
    FrameToolRequest request;
    if (page.shift)
        request.system = _pDoc->CreateShiftTool(page);
    if (!request)
        request = _pDoc->CreatePageTool(page);
    if (!request)
        request.system = _pDoc->CreateItemTool(page);
    // Then the systems of the frame under the click.
    if (!request && !_pDoc->IsPieceView() && _pDoc->_currentPage >= 0 && _pDoc->_currentPage < _pDoc->NumPages()) {
        for (const DocPage::Entry& entry : _pDoc->GetPage(_pDoc->_currentPage)->GetEntries()) {
            auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
            if (!frame || frame->HitTest(page) == -1)
                continue;
            PageClick asked = page;
            request.system = frame->CreateTool(asked);
            if (request)
                break;
        }
    }
    if (!request)
        return;
    result.handled = true;
    result.redraw = true;
    result.action = ToolResult::kPush;
    result.object = new TRequestedTool(_pDoc, request, click._page);
}

void TPageClickTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Ask(result, click, keys);
}

void TPageClickTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Ask(result, click, keys);
}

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
