// DocPageClicks.cpp: the document answers a click on its current page by asking the page's items
// in their page order (the first answer wins), or the active piece while it shows its roll view;
// and forgets an action area everywhere.
#include "document/Doc.h"

#include "document/DocPage.h"
#include "document/FrameClickAnswers.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "platform/UiServices.h"

namespace {

Piece* PieceInView(const Doc& doc)
{
    if (doc.GetActivePieceIndex() < 0)
        return nullptr;
    Piece* piece = doc.GetActivePiece();
    return piece && piece->_rollView ? piece : nullptr;
}

using frame_clicks::AskPageFrames;

} // namespace

int Doc::GetHitItemIndex(const PageClick& click) const
{
    if (PieceInView(*this))
        return -1;
    const DocPage& page = *GetPage(_currentPage);
    for (const DocPage::Entry& entry : page.GetEntries())
        if (auto* frame = dynamic_cast<PieceFrame*>(entry.frame)) {
            const int index = frame->HitTest(click);
            if (index != -1)
                return index;
        }
    return -1;
}

int Doc::GetItemAction(const PageClick& click) const
{
    if (Piece* piece = PieceInView(*this)) {
        PageClick asked = click;
        return piece->ItemActionOnPage(asked, -1);
    }
    return AskPageFrames(*GetPage(_currentPage), [&click](PieceFrame& frame) { return frame.ItemAction(click); });
}

std::unique_ptr<PieceRef> Doc::GetItemHolder(const PageClick& click) const
{
    if (Piece* piece = PieceInView(*this)) {
        auto holder = std::make_unique<PieceRef>();
        holder->piece = piece;
        return holder;
    }
    if (_currentPage == -1)
        return nullptr;
    return AskPageFrames(*GetPage(_currentPage), [&click](PieceFrame& frame) { return frame.CreatePieceRef(click); });
}

SystemToolRequest Doc::CreateShiftTool(PageClick& click)
{
    if (Piece* piece = PieceInView(*this))
        return piece->CreateToolOnPage(click, -1);
    const DocPage& page = *GetPage(_currentPage);
    if (!TheUi().IsShiftDown())
        return {};
    for (const DocPage::Entry& entry : page.GetEntries())
        if (auto* frame = dynamic_cast<PieceFrame*>(entry.frame)) {
            if (frame->HitTest(click) == -1)
                continue;
            SystemToolRequest request = frame->CreateMoveTool(click);
            if (request.kind != SystemToolRequest::kNone)
                return request;
        }
    return {};
}

void Doc::RemoveAction(const void* key)
{
    for (int i = 0; i < NumPages(); ++i)
        GetPage(i)->GetDrawnObjects().erase(key);
    _pieceViewActions.erase(key);
}
