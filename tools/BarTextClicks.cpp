// BarTextClicks.cpp: finding the staff and system texts under a right click.
#include "tools/BarTextClicks.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/DocPage.h"
#include "text/BarText.h"
#include "text/MBarText.h"
#include "tools/ClickSearch.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "document/MasterStaff.h"
#include "voices/StaffBar.h"

#include <algorithm>

namespace {

// The text's answer to the click at `rel` (relative to its bar's anchor), made a tool.
Tool* BarTextAnswer(TextObject& text, const TextToolRequest& answer, ToolContext& context)
{
    if (answer.kind == TextToolRequest::kNone)
        return nullptr;
    (void)text;
    return TheToolFactory().Create(answer, context);
}

} // namespace

Tool* CreateBarTextToolForClick(ToolContext& context)
{
    Doc* doc = context.doc;
    ClickInfo* click = context.click;
    if (!doc || !click || !click->_rightButton || click->_moveMode || doc->IsPieceView() || doc->_currentPage < 0 ||
        doc->_currentPage >= doc->NumPages())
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
                // The system's texts hang from its first row, the staff texts from their own.
                const CPoint overTop(inSystem.x - bar->_xPos, inSystem.y - system->GetRow(0).offset);
                for (int i = 0; i < bar->NumAdditions(); ++i)
                    if (auto* text = dynamic_cast<MBarText*>(bar->GetAddition(i)))
                        if (Tool* tool = BarTextAnswer(*text, text->CreateTool(overTop, true, page.shift), context))
                            return tool;
                for (int r = 0; r < system->NumRows(); ++r) {
                    const SystemRow& row = system->GetRow(r);
                    if (row.staff < 0 || row.staff >= piece->NumStaves())
                        continue;
                    StaffBar* staffBar = piece->GetStaff(row.staff)->GetStaffBar(b);
                    if (!staffBar)
                        continue;
                    const CPoint inRow(inSystem.x - bar->_xPos, inSystem.y - row.offset);
                    for (StaffbarAddition* a : staffBar->_additions)
                        if (auto* text = dynamic_cast<BarText*>(a))
                            if (Tool* tool = BarTextAnswer(*text, text->CreateTool(inRow, true, page.shift), context))
                                return tool;
                }
            }
        }
    }
    return nullptr;
}
