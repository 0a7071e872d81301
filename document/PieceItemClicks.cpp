// PieceItemClicks.cpp: the click answers of a page frame of a piece, or of its roll view,
// forwarded to the answers installed from above, which ask the frame's systems; and the
// frame's own forwards of them.
#include "document/Piece.h"

#include "document/FrameClicks.h"
#include "document/PieceFrame.h"
#include "core/diag/Trace.h"

namespace {

const FrameClicks* g_clicks = nullptr;

// Without systems to ask, a click on a frame takes nothing.
class NoFrameClicks final : public FrameClicks
{
public:
    SystemToolRequest CreateTool(const Piece&, PageClick&, int) const override { return Refuse<SystemToolRequest>(); }
    bool IsOver(const Piece&, PageClick&, int) const override { return Refuse<bool>(); }
    SystemToolRequest CreateItemTool(const Piece&, PageClick&, int) const override
    {
        return Refuse<SystemToolRequest>();
    }
    SystemHit HitTest(const Piece&, PageClick&, int) const override { return Refuse<SystemHit>(); }
    int ItemAction(const Piece&, PageClick&, int) const override { return Refuse<int>(); }

private:
    template <typename Answer>
    static Answer Refuse()
    {
        Trace("No frame clicks installed: the click is not answered\n");
        return Answer{};
    }
};

} // namespace

const FrameClicks& TheFrameClicks()
{
    static const NoFrameClicks none;
    return g_clicks ? *g_clicks : none;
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
