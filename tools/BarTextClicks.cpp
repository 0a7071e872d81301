// BarTextClicks.cpp: the walk over the bars under a click, and the staff and
// system texts found there.
#include "tools/BarTextClicks.h"

#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "text/BarText.h"
#include "text/MBarText.h"
#include "tools/ClickSearch.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "voices/StaffBar.h"

#include <algorithm>

namespace {

// The text's answer to the click, made a tool.
Tool* BarTextAnswer(const TextToolRequest& answer, ToolContext& context)
{
    if (answer.kind == TextToolRequest::kNone)
        return nullptr;
    return TheToolFactory().Create(answer, context);
}

} // namespace

Tool* FindInPageBars(ToolContext& context, const std::function<Tool*(const BarClickSpot&)>& ask)
{
    Doc* doc = context.doc;
    ClickInfo* click = context.click;
    if (!doc || !click || doc->IsPieceView() || doc->_currentPage < 0 || doc->_currentPage >= doc->NumPages())
        return nullptr;
    const PageClick page = ToPageClick(*click, context.keys);
    for (const DocPage::Entry& entry : doc->GetPage(doc->_currentPage)->GetEntries()) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        Piece* piece = frame ? frame->GetPiece() : nullptr;
        PageFrameRect record;
        const PieceLayout* layout = piece ? piece->FindLayout() : nullptr;
        if (!layout || !piece->GetFrameRecord(frame->GetFrameIndex(), record))
            continue;
        const int last = std::min(record.lastSystem, layout->NumSystems() - 1);
        for (int s = std::max(record.firstSystem, 0); s <= last; ++s) {
            const SystemLine* system = layout->GetSystem(s);
            if (system->NumRows() == 0)
                continue;
            const CPoint inSystem(page.point.x - record.x - system->_x, page.point.y - record.y - system->GetY());
            for (int b = system->GetFirstBar(); b <= system->GetLastBar(); ++b) {
                MasterBar* bar = system->GetBar(b);
                if (!bar)
                    continue;
                // The system's objects hang from its first row, the staff bars' from their own.
                BarClickSpot spot;
                spot.piece = piece;
                spot.masterBar = bar;
                spot.bar = b;
                spot.system = system;
                spot.at = CPoint(inSystem.x - bar->_xPos, inSystem.y - system->GetRow(0).offset);
                if (Tool* tool = ask(spot))
                    return tool;
                for (int r = 0; r < system->NumRows(); ++r) {
                    const SystemRow& row = system->GetRow(r);
                    if (row.staff < 0 || row.staff >= piece->NumStaves())
                        continue;
                    spot.staffBar = piece->GetStaff(row.staff)->GetStaffBar(b);
                    if (!spot.staffBar)
                        continue;
                    spot.at = CPoint(inSystem.x - bar->_xPos, inSystem.y - row.offset);
                    spot.staffHeight = std::max(-row.upperStaff, 1);
                    if (Tool* tool = ask(spot))
                        return tool;
                }
            }
        }
    }
    return nullptr;
}

Tool* CreateBarTextToolForClick(ToolContext& context)
{
    ClickInfo* click = context.click;
    if (!click || click->_moveMode)
        return nullptr;
    const bool right = click->_rightButton;
    const bool shift = ToPageClick(*click, context.keys).shift;
    return FindInPageBars(context, [&](const BarClickSpot& spot) -> Tool* {
        // A text the automatic placement moved is found where it is drawn.
        const auto at = [&](const void* addition) {
            return CPoint(spot.at.x, spot.at.y - (spot.system ? spot.system->GetBarTextLift(addition) : 0));
        };
        if (!spot.staffBar) {
            for (int i = 0; i < spot.masterBar->NumAdditions(); ++i) {
                MasterbarAddition* a = spot.masterBar->GetAddition(i);
                if (auto* text = dynamic_cast<MBarText*>(a))
                    if (Tool* tool = BarTextAnswer(text->CreateTool(at(a), right, shift), context))
                        return tool;
            }
            return nullptr;
        }
        for (StaffbarAddition* a : spot.staffBar->_additions)
            if (auto* text = dynamic_cast<BarText*>(a))
                if (Tool* tool = BarTextAnswer(text->CreateTool(at(a), right, shift), context))
                    return tool;
        return nullptr;
    });
}
