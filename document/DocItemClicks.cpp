// DocItemClicks.cpp: the item queries of a click on the current page (the page's frames asked
// in page order, the first answer winning) or, in piece view, of the active piece's roll view;
// and the hover tracking over the action areas drawn there.
#include "document/Doc.h"

#include "document/DocPage.h"
#include "document/FrameClickAnswers.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "document/SystemClick.h"
#include "text/TextObject.h"

namespace {

using frame_clicks::ToolAnswer;

// The page's frames that answer clicks, in page order, each given its own copy of the click
// (a frame moves its point into the frame); the first answer that converts to true wins.
template <class Ask>
auto AskFramesWithOwnClicks(const DocPage& page, const PageClick& click, Ask ask)
{
    return frame_clicks::AskPageFrames(page, [&](PieceFrame& frame) {
        PageClick c = click;
        return ask(frame, c);
    });
}

} // namespace

SystemHit Doc::HitTest(const PageClick& click) const
{
    PageClick asked = click;
    if (IsPieceView())
        return GetActivePiece()->HitTestOnPage(asked, -1);
    if (_currentPage == -1)
        return {};
    return AskFramesWithOwnClicks(*GetPage(_currentPage), asked,
                                  [](PieceFrame& frame, PageClick& c) { return frame.HitTestItems(c); });
}

SystemToolRequest Doc::CreateItemTool(const PageClick& click) const
{
    PageClick asked = click;
    if (IsPieceView())
        return GetActivePiece()->CreateItemToolOnPage(asked, -1);
    // A click with no page shown (a document being read or reset) makes no tool.
    if (_currentPage < 0 || _currentPage >= NumPages())
        return {};
    return AskFramesWithOwnClicks(*GetPage(_currentPage), asked, [](PieceFrame& frame, PageClick& c) {
               return ToolAnswer{frame.CreateItemTool(c)};
           }).request;
}

bool Doc::IsOverItem(const PageClick& click) const
{
    PageClick asked = click;
    if (IsPieceView())
        return GetActivePiece()->IsOverOnPage(asked, -1);
    const DocPage& page = *GetPage(_currentPage);
    for (const DocPage::Entry& entry : page.GetEntries())
        if (auto* frame = dynamic_cast<PieceFrame*>(entry.frame))
            if (frame->HitTest(asked) != -1) {
                PageClick c = asked;
                return frame->IsOver(c);
            }
    return false;
}

FrameToolRequest Doc::CreatePageTool(const PageClick& click) const
{
    PageClick asked = click;
    if (IsPieceView())
        return GetActivePiece()->CreatePageToolOnPage(asked, -1);
    if (_currentPage < 0 || _currentPage >= NumPages())
        return {};
    return AskFramesWithOwnClicks(*GetPage(_currentPage), asked,
                                  [](PieceFrame& frame, PageClick& c) { return frame.CreatePageTool(c); });
}

ActionHover Doc::TrackActionHover(const PageClick& click)
{
    ActionHover answer;
    DrawnObjectMap* areas = nullptr;
    if (IsPieceView())
        areas = &_pieceViewActions;
    else if (_currentPage >= 0 && _currentPage < NumPages())
        areas = &GetPage(_currentPage)->GetDrawnObjects();
    if (!areas)
        return answer;
    const CPoint p = click.point;
    bool changed = false;
    for (const auto& [key, rect] : *areas) {
        // Every area is keyed by its action (texts and rectangles alike),
        // noted as it was drawn.
        auto* action = const_cast<Action*>(static_cast<const Action*>(key));
        const bool under = answer.area == nullptr && p.x >= rect.left && p.x < rect.right && p.y >= rect.top &&
                           p.y < rect.bottom;
        if (under)
            answer.area = key;
        if (action && action->_hovered != under) {
            action->_hovered = under;
            changed = true;
        }
    }
    answer.handCursor = answer.area != nullptr;
    if (changed)
        answer.tool.kind = SystemToolRequest::kRedrawTool;
    return answer;
}
