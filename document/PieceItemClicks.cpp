// PieceItemClicks.cpp: the click answers of a page frame of a piece, or of its roll view,
// forwarded to the answers installed from above, which ask the frame's systems; and the
// frame's own forwards of them.
#include "document/Piece.h"

#include "document/FrameClicks.h"
#include "document/PieceFrame.h"
#include "layout/pages/LayoutFrameClicks.h"

namespace {

const FrameClicks* g_clicks = nullptr;

} // namespace

const FrameClicks& TheFrameClicks()
{
    return g_clicks ? *g_clicks : TheLayoutFrameClicks();
}

void SetFrameClicks(const FrameClicks* clicks)
{
    g_clicks = clicks;
}

SystemToolRequest Piece::CreateToolOnPage(PageClick& click, int frame) const
{
    return TheFrameClicks().CreateTool(*this, click, frame);
}

bool Piece::IsOverOnPage(PageClick& click, int frame) const
{
    return TheFrameClicks().IsOver(*this, click, frame);
}

SystemToolRequest Piece::CreateItemToolOnPage(PageClick& click, int frame) const
{
    return TheFrameClicks().CreateItemTool(*this, click, frame);
}

SystemHit Piece::HitTestOnPage(PageClick& click, int frame) const
{
    return TheFrameClicks().HitTest(*this, click, frame);
}

int Piece::ItemActionOnPage(PageClick& click, int frame) const
{
    return TheFrameClicks().ItemAction(*this, click, frame);
}

// -- the frame's forwards

SystemToolRequest PieceFrame::CreateItemTool(PageClick& click) const
{
    if (Unclickable())
        return {};
    return _piece->CreateItemToolOnPage(click, _frameIndex);
}

bool PieceFrame::IsOver(PageClick& click) const
{
    return !Unclickable() && _piece->IsOverOnPage(click, _frameIndex);
}

SystemHit PieceFrame::HitTestItems(PageClick& click) const
{
    return AskActivating<SystemHit>(click, [&] { return _piece->HitTestOnPage(click, _frameIndex); });
}
