// LayoutFrameClicks.cpp: a click on a page frame of a piece, or on its roll view, routed to the
// frame's handles and to the systems of the frame, the first answer winning.
#include "layout/pages/LayoutFrameClicks.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/FrameClickAnswers.h"
#include "document/FrameClicks.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"

#include <algorithm>
#include <climits>
#include <cmath>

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

bool SystemsForClick(const Piece& piece, PageClick& click, int frame, FrameSystems& out)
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
Answer AskSystems(const Piece& piece, PageClick& click, int frame, Ask ask)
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

class LayoutFrameClicks : public FrameClicks
{
public:
    SystemToolRequest CreateTool(const Piece& piece, PageClick& click, int frame) const override;
    bool IsOver(const Piece& piece, PageClick& click, int frame) const override
    {
        return AskSystems<bool>(piece, click, frame, [](const SystemLine& s, SystemClick& c) { return s.IsOver(c); });
    }
    SystemToolRequest CreateItemTool(const Piece& piece, PageClick& click, int frame) const override
    {
        return AskSystems<ToolAnswer>(piece, click, frame, [](const SystemLine& s, SystemClick& c) {
                   return ToolAnswer{s.CreateItemTool(c)};
               }).request;
    }
    SystemHit HitTest(const Piece& piece, PageClick& click, int frame) const override
    {
        return AskSystems<SystemHit>(piece, click, frame,
                                     [](const SystemLine& s, SystemClick& c) { return s.HitTest(c); });
    }
    int ItemAction(const Piece& piece, PageClick& click, int frame) const override;
};

SystemToolRequest LayoutFrameClicks::CreateTool(const Piece& piece, PageClick& click, int frame) const
{
    SystemToolRequest request;
    const PieceLayout* layout = piece.FindLayout();
    if (!layout || layout->NumSystems() == 0)
        return request;
    if (frame == -1) {
        // The roll view: its single system answers alone.
        click.point = click.docPoint;
        const SystemLine& system = *piece.GetRollViewSystem();
        if (click.point.x < piece.RollViewBar0X() * click.viewFactor && system.GetFirstBar() != 0) {
            ReportProblem("%s", _7_("Click in system-header only works in first bar",
                                    "Klick im Kopfbereich nur im ersten Takt wirksam", nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
            return request;
        }
        if (click.viewFactor > 0) {
            click.point.x = static_cast<int>(std::lround(click.point.x / click.viewFactor));
            click.docPoint.x = static_cast<int>(std::lround(click.docPoint.x / click.viewFactor));
        }
        SystemClick s = ToSystemClick(click, click.point);
        return system.ToolForClick(s);
    }
    PageFrameRect record;
    if (!piece.GetFrameRecord(frame, record))
        return request;
    if (piece._pDoc && piece._pDoc->_shiftMode) {
        request = piece.PageHandleTool(click, frame);
        if (request.kind != SystemToolRequest::kNone)
            return request;
    }
    const CPoint inFrame(click.point.x - record.x, click.point.y - record.y);
    // When no system asks for a tool, the last one's answer is handed back as it is.
    const int last = std::min(record.lastSystem, layout->NumSystems() - 1);
    for (int i : frame_clicks::SystemRange(record.firstSystem, last)) {
        SystemClick s = ToSystemClick(click, inFrame);
        request = layout->GetSystem(i)->ToolForClick(s);
        if (request.kind != SystemToolRequest::kNone)
            return request;
    }
    return request;
}

int LayoutFrameClicks::ItemAction(const Piece& piece, PageClick& click, int frame) const
{
    FrameSystems systems;
    if (!SystemsForClick(piece, click, frame, systems))
        return 0;
    const PieceLayout& layout = *piece.FindLayout();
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

} // namespace

const FrameClicks& TheLayoutFrameClicks()
{
    static const LayoutFrameClicks clicks;
    return clicks;
}
