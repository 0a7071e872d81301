// PieceClickRouting.cpp: a click on a page frame of a piece routed to the frame's handles and
// its heading rows; the frame's own move answers; the piece's bounds as a shape of its page.
#include "document/Piece.h"

#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/FrameClickAnswers.h"
#include "document/PieceFrame.h"
#include "document/PieceLayoutOperations.h"
#include "document/PieceLayoutRecord.h"
#include "platform/UiServices.h"

#include <algorithm>

namespace {

using frame_clicks::ToolAnswer;

bool Inside(const CRect& r, CPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int SystemBottom(const SystemLine& s)
{
    return ThePieceLayoutOperations().PlaceOfSystem(s).y + ThePieceLayoutOperations().BottomOffset(s);
}

} // namespace

SystemToolRequest Piece::PageHandleTool(const PageClick& click, int frame) const
{
    SystemToolRequest request;
    if (frame < 0 || frame >= NumPieceFrames())
        return request;
    const PieceFrame& shape = *GetPieceFrame(frame);
    PageFrameRect record;
    if (!GetFrameRecord(frame, record))
        return request;
    const PieceLayoutRecord* layout = FindLayoutRecord();
    const int lastOfPiece = layout ? layout->NumSystems() - 1 : -1;
    const CPoint p = click.point;
    for (size_t j = 0; j < shape._systemHandles.size(); ++j) {
        const SystemHandles& h = shape._systemHandles[j];
        const int system = record.firstSystem + static_cast<int>(j);
        int kind = -1;
        if (Inside(h.upper, p))
            kind = h.upperVisible;
        else if (Inside(h.lower, p))
            kind = h.lowerVisible;
        else if (Inside(h.label, p) && click.rightButton)
            kind = 2;
        if (kind <= 0)
            continue;
        // The last system has no following one to give bars to or take them from.
        if (system == lastOfPiece && kind == 1)
            continue;
        request.kind = SystemToolRequest::kLineBarsTool;
        request.system = system;
        request.mode = click.rightButton ? 2 : kind;
        return request;
    }
    const FrameHandle* handles[2] = {&shape._upperHandle, &shape._lowerHandle};
    for (int k = 0; k < 2; ++k) {
        const FrameHandle& h = *handles[k];
        if (!Inside(h.rect, p))
            continue;
        if (h.visible == 1) {
            request.kind = SystemToolRequest::kFrameSystemsTool;
            request.page = frame;
            request.handle = k;
            return request;
        }
        if (h.visible == 2) {
            request.kind = SystemToolRequest::kNumSystemsTool;
            request.value = h.look;
            return request;
        }
    }
    return request;
}

FrameToolRequest Piece::CreatePageToolOnPage(PageClick& click, int frame)
{
    FrameToolRequest answer;
    const PieceLayoutRecord* layout = FindLayoutRecord();
    PageFrameRect record;
    if (frame < 0 || !layout || !GetFrameRecord(frame, record))
        return answer;
    if (_pDoc && _pDoc->_shiftMode) {
        answer.system = PageHandleTool(click, frame);
        if (answer)
            return answer;
    }
    // The heading rows above the first frame, the bottom row below the last frame's last system.
    const CPoint p(click.point.x - record.x, click.point.y - record.y);
    if (frame == 0)
        for (int row : {TitleLayout::kTop, TitleLayout::kRight, TitleLayout::kLeft}) {
            answer.text = HeaderTextToolForClick(CPoint(p.x, p.y + _header.height), click.rightButton, click.shift, row);
            if (answer)
                return answer;
        }
    if (frame == NumPieceFrames() - 1 && record.lastSystem >= record.firstSystem &&
        record.lastSystem < layout->NumSystems()) {
        const int bottom = SystemBottom(*layout->GetSystem(record.lastSystem));
        answer.text = HeaderTextToolForClick(CPoint(p.x, p.y - bottom), click.rightButton, click.shift,
                                             TitleLayout::kBottom);
    }
    return answer;
}

void Piece::UpdateBounds()
{
    _bounds = CRect(0, 0, std::max(_w, 0), GetPrintableHeight());
    _hitBounds = _bounds;
}

// -- the frame's answers

SystemToolRequest PieceFrame::CreateTool(PageClick& click) const
{
    return AskActivating<ToolAnswer>(click, [&] {
               return ToolAnswer{_piece->CreateToolOnPage(click, _frameIndex)};
           }).request;
}

FrameToolRequest PieceFrame::CreatePageTool(PageClick& click) const
{
    return AskActivating<FrameToolRequest>(click, [&] { return _piece->CreatePageToolOnPage(click, _frameIndex); });
}

SystemToolRequest PieceFrame::CreateMoveTool(const PageClick& click) const
{
    SystemToolRequest request;
    PageFrameRect r;
    const int kind = MoveKindForClick(click);
    if (kind == 0 || !_piece->GetFrameRecord(_frameIndex, r))
        return request;
    switch (kind) {
    case 1:
    case 2: {
        // The right edge stands the systems' width right of the left skip. A piece that
        // flows with the page has no width of its own (-1): its layout keeps the width
        // its lines are broken to.
        int width = _piece->_w;
        if (width < 0) {
            const PieceLayoutRecord* layout = _piece->FindLayoutRecord();
            width = layout ? layout->_systemWidth : r.width;
        }
        request.kind = SystemToolRequest::kSkipMover;
        request.systemEnd = kind == 2;
        request.from = CPoint(click.point.x - (kind == 1 ? _piece->lskip : width + _piece->lskip), click.point.y);
        break;
    }
    case 3:
        request.kind = SystemToolRequest::kPieceFrameMover;
        request.page = _frameIndex;
        request.from = click.point;
        break;
    default:
        request.kind = SystemToolRequest::kPieceMover;
        request.mode = kind == 5 ? 2 : 1;
        request.from = CPoint(r.x, r.y);
        request.undoCaption = _7_("change piece-position", "St\xfc" "ck-Position \xe4ndern", nullptr, nullptr,
                                  nullptr, nullptr, nullptr);
        break;
    }
    return request;
}
