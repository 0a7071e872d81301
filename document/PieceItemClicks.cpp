// PieceItemClicks.cpp: the item queries of a click on a page frame of a piece, or on its roll
// view, routed to the systems of the frame (the first answer winning), and the frame's own
// forwards of them.
#include "document/Piece.h"

#include "document/FrameClickAnswers.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/SystemClick.h"

#include <algorithm>
#include <climits>

namespace {

using frame_clicks::ToolAnswer;
using frame_clicks::ToSystemClick;

// The systems a frame shows and the click in the frame's coordinates; in the roll view its
// one system and the click's document point.
struct FrameSystems
{
    int first = 0;
    int last = -1;
    CPoint point{0, 0};
};

bool SystemsForClick(Piece& piece, PageClick& click, int frame, FrameSystems& out)
{
    const PieceLayout* layout = piece.FindLayout();
    if (!layout || layout->NumSystems() == 0)
        return false;
    if (frame == -1) {
        click.point = click.docPoint;
        out.first = out.last = 0;
        out.point = click.point;
        return true;
    }
    PageFrameRect record;
    if (!piece.GetFrameRecord(frame, record))
        return false;
    out.first = record.firstSystem;
    out.last = std::min(record.lastSystem, layout->NumSystems() - 1);
    out.point = CPoint(click.point.x - record.x, click.point.y - record.y);
    return true;
}

// Asks the frame's systems in order; the first answer that converts to true wins.
template <class Answer, class Ask>
Answer AskSystems(Piece& piece, PageClick& click, int frame, Ask ask)
{
    FrameSystems systems;
    if (!SystemsForClick(piece, click, frame, systems))
        return Answer{};
    const PieceLayout& layout = *piece.FindLayout();
    return frame_clicks::FirstAnswer<Answer>(frame_clicks::SystemRange(systems.first, systems.last), [&](int i) {
        SystemClick s = ToSystemClick(click, systems.point);
        return ask(*layout.GetSystem(i), s);
    });
}

}  // namespace

bool Piece::IsOverOnPage(PageClick& click, int frame)
{
    return AskSystems<bool>(*this, click, frame, [](const SystemLine& s, SystemClick& c) { return s.IsOver(c); });
}

SystemToolRequest Piece::CreateItemToolOnPage(PageClick& click, int frame)
{
    return AskSystems<ToolAnswer>(*this, click, frame, [](const SystemLine& s, SystemClick& c) {
               return ToolAnswer{s.CreateItemTool(c)};
           }).request;
}

SystemHit Piece::HitTestOnPage(PageClick& click, int frame)
{
    return AskSystems<SystemHit>(*this, click, frame, [](const SystemLine& s, SystemClick& c) { return s.HitTest(c); });
}

int Piece::ItemActionOnPage(PageClick& click, int frame)
{
    FrameSystems systems;
    if (!SystemsForClick(*this, click, frame, systems))
        return 0;
    const PieceLayout& layout = *FindLayout();
    int nearest = -1;
    int best = INT_MAX;
    for (int i = systems.first; i <= systems.last; ++i) {
        const SystemLine& system = *layout.GetSystem(i);
        const int d = system.DistanceToReferenceLines(systems.point.y);
        if (d < best) {
            best = d;
            nearest = i;
        }
        SystemClick s = ToSystemClick(click, systems.point);
        if (const int action = system.ItemAction(s, false))
            return action;
    }
    if (nearest < 0)
        return 0;
    SystemClick s = ToSystemClick(click, systems.point);
    return layout.GetSystem(nearest)->ItemAction(s, true);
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
