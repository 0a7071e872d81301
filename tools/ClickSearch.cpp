// ClickSearch.cpp: what lies under a click: the document's tool answers, the
// system and row of the current page, and the events of a row's voices.
#include "tools/ClickSearch.h"

#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/FrameClickAnswers.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "notation/SymbolTools.h"
#include "notation/VSymbol.h"
#include "platform/UiServices.h"
#include "text/VText.h"
#include "tools/BarTextClicks.h"
#include "tools/BaseTool.h"
#include "tools/BracketTools.h"
#include "tools/ClefChangeTools.h"
#include "tools/ClickTools.h"
#include "tools/ShapeClicks.h"
#include "tools/SystemHeadTools.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "tools/VoltaTools.h"
#include "voices/Event.h"
#include "voices/EventTools.h"
#include "voices/Voice.h"

#include <climits>
#include <cstdlib>

PageClick ToPageClick(const ClickInfo& click, unsigned keys)
{
    PageClick page;
    page.point = click._docPoint;
    page.docPoint = click._deskPoint;
    page.tolerance = click._tolerance4;
    page.activate = true;
    page.rightButton = click._rightButton;
    page.shift = (keys & MK_SHIFT) != 0 || TheUi().IsShiftDown();
    page.alt = click._alt;
    return page;
}

SystemSpot LocateSystem(Doc& doc, const ClickInfo& click, unsigned keys)
{
    SystemSpot spot;
    if (doc.IsPieceView() || doc._currentPage < 0 || doc._currentPage >= doc.NumPages())
        return spot;
    const PageClick page = ToPageClick(click, keys);
    for (const DocPage::Entry& entry : doc.GetPage(doc._currentPage)->GetEntries()) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        if (!frame || frame->HitTest(page) == -1)
            continue;
        Piece* piece = frame->GetPiece();
        PageFrameRect record;
        const PieceLayout* layout = piece ? piece->FindLayout() : nullptr;
        if (!layout || !piece->GetFrameRecord(frame->GetFrameIndex(), record))
            continue;
        const CPoint inFrame(page.point.x - record.x, page.point.y - record.y);
        const int last = std::min(record.lastSystem, layout->NumSystems() - 1);
        for (int i = record.firstSystem; i <= last; ++i) {
            SystemClick s = frame_clicks::ToSystemClick(page, inFrame);
            s.drag = click._moveMode;
            const SystemLine* system = layout->GetSystem(i);
            const SystemToolRequest request = system->ToolForClick(s);
            if (request.kind == SystemToolRequest::kNone && request.row < 0)
                continue;
            spot.piece = piece;
            spot.system = system;
            spot.click = s;
            spot.request = request;
            if (request.kind != SystemToolRequest::kNone)
                return spot;
        }
    }
    return spot;
}

bool FillStaffHit(ClickInfo& click, const SystemSpot& spot)
{
    if (!spot || spot.request.row < 0 || spot.request.bar < 0)
        return false;
    const SystemRow& row = spot.system->GetRow(spot.request.row);
    click._hitSystem = spot.system;
    click._hitRow = spot.request.row;
    click._hitStaff = spot.request.staff;
    click._hitBar = spot.request.bar;
    click._line = spot.click.staffStep;
    click._insideStaff = spot.click.insideStaff;
    click._xInSystem = spot.click.relative.x;
    const MasterBar* bar = spot.system->GetBar(spot.request.bar);
    click._xInBar = spot.click.relative.x - (bar ? bar->_xPos : 0);
    // The row's offset is its bottom line; the staff reaches its height above it.
    const int yInStaff = spot.click.relative.y - row.offset;
    const int height = std::max(-row.upperStaff, 1);
    click._staffBottomY = click._docPoint.y - yInStaff;
    click._staffHeight = height;
    click._offsetFromTop = yInStaff + height;
    click.SetStaffGrid(click._offsetFromTop, height);
    click._lineRemainder = yInStaff + click._line * height / 8;
    return true;
}

Event* FindEventNear(const SystemSpot& spot, const ClickInfo& click)
{
    if (!spot || spot.request.row < 0 || !spot.piece)
        return nullptr;
    Piece& piece = *spot.piece;
    MasterStaff* staff = piece.GetStaff(spot.request.staff);
    Voice* active = staff ? staff->GetActiveVoice() : nullptr;
    const int bar = spot.request.bar;
    Event* best = nullptr;
    int bestDistance = INT_MAX;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (voice->GetStaffIndex() != spot.request.staff || bar < 0 || bar >= voice->GetBarCount())
            continue;
        if (click._restrictVoice && voice != click._restrictVoice)
            continue;
        const BarRecord& record = voice->GetBarRecord(bar);
        Event* e = record._first;
        for (int n = 0; e && n < record._count; ++n, e = e->_next) {
            const int x = e->_xPos + e->_xShift + e->_dxUser;
            const int dx = click._xInBar - x;
            if (dx < -e->GetFullLeftWidth() - click._tolerance4 || dx > e->GetFullRightWidth() + click._tolerance4)
                continue;
            // The active voice wins a tie unless the other voices are asked first.
            int distance = std::abs(dx) * 2 + ((voice == active) == click._tryInactiveVoices ? 1 : 0);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = e;
            }
        }
    }
    return best;
}

EventClick ToEventClick(const ClickInfo& click, unsigned keys)
{
    EventClick e;
    e.p = CPoint(click._xInBar, click._docPoint.y - click._staffBottomY);
    e.line = click._line;
    e.tolerance = click._tolerance4;
    e.pressed = click._pressed;
    e.right = click._rightButton;
    e.dbl = click._doubleClick;
    e.drag = click._moveMode;
    e.shift = (keys & MK_SHIFT) != 0 || TheUi().IsShiftDown();
    return e;
}

Tool* CreateEventTool(Event& event, ToolContext& context)
{
    const EventClick e = ToEventClick(*context.click, context.keys);
    const EventToolRequest request = CreateTool(event, e);
    if (!request)
        return nullptr;
    // In move mode only the moving tools count.
    using K = EventToolRequest::Kind;
    if (context.click->_moveMode && request.kind != K::kEventShifter && request.kind != K::kHeadShifter &&
        request.kind != K::kRestShifter && request.kind != K::kArpeggioShifter && request.kind != K::kAccidentalShifter)
        return nullptr;
    const ToolFactory& factory = TheToolFactory();
    if (Tool* tool = factory.Create(request, context))
        return tool;
    // The event took the click for a tool no group builds yet: the click is
    // swallowed rather than handed to the insert search.
    if (!factory.Has(request.kind))
        return new TNullTool(false, false);
    return nullptr;
}

bool HitEvent(Doc& doc, ClickInfo& click)
{
    const SystemSpot spot = LocateSystem(doc, click, 0);
    if (!FillStaffHit(click, spot))
        return false;
    if (click._anchorKind == 1 || click._anchorKind == 2)
        return true;
    Event* event = FindEventNear(spot, click);
    if (!event)
        return false;
    click._hitEvent = event;
    click._hitOffsetX = click._xInBar - (event->_xPos + event->_xShift + event->_dxUser);
    return true;
}

Tool* CreateAttachmentToolForClick(ToolContext& context)
{
    Doc* doc = context.doc;
    ClickInfo* click = context.click;
    if (!doc || !click || click->_moveMode || doc->IsPieceView() || doc->_currentPage < 0 ||
        doc->_currentPage >= doc->NumPages())
        return nullptr;
    const PageClick page = ToPageClick(*click, context.keys);
    const ToolFactory& factory = TheToolFactory();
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
            const CPoint inSystem(page.point.x - record.x - system->_x, page.point.y - record.y - system->GetY());
            for (int r = 0; r < system->NumRows(); ++r) {
                const SystemRow& row = system->GetRow(r);
                for (int b = system->GetFirstBar(); b <= system->GetLastBar(); ++b) {
                    const MasterBar* bar = system->GetBar(b);
                    if (!bar)
                        continue;
                    EventClick e;
                    e.p = CPoint(inSystem.x - bar->_xPos, inSystem.y - row.offset);
                    e.tolerance = click->_tolerance4;
                    e.pressed = click->_pressed;
                    e.right = click->_rightButton;
                    e.dbl = click->_doubleClick;
                    e.shift = page.shift;
                    for (int v = 0; v < piece->NumVoices(); ++v) {
                        Voice* voice = piece->GetVoice(v);
                        if (voice->GetStaffIndex() != row.staff || b >= voice->GetBarCount())
                            continue;
                        const BarRecord& bars = voice->GetBarRecord(b);
                        Event* event = bars._first;
                        for (int n = 0; event && n < bars._count; ++n, event = event->_next) {
                            const CPoint rel(e.p.x - event->_xPos - event->_xShift - event->_dxUser, e.p.y);
                            const EventToolRequest request = CreateAdditionTool(*event, e, rel);
                            if (!request)
                                continue;
                            click->_hitEvent = event;
                            // A shape dragged from here snaps to this staff's grid.
                            const int height = std::max(-row.upperStaff, 1);
                            click->SetStaffGrid(e.p.y + height, height);
                            if (Tool* tool = factory.Create(request, context))
                                return tool;
                        }
                    }
                }
            }
        }
    }
    return nullptr;
}

namespace {
int g_interactionMode = 0;
}

int ProgramInteractionMode() { return g_interactionMode; }
void SetProgramInteractionMode(int mode) { g_interactionMode = mode; }

Tool* CreateToolForClick(ToolContext& context)
{
    Doc* doc = context.doc;
    ClickInfo* click = context.click;
    if (!doc || !click || click->_page < 0)
        return nullptr;
    PageClick page = ToPageClick(*click, context.keys);
    const ToolFactory& factory = TheToolFactory();
    FrameToolRequest request = doc->CreatePageTool(page);
    // The voltas over the staves answer before their systems.
    if (!request)
        if (Tool* tool = CreateVoltaToolForClick(context))
            return tool;
    // So do the rehearsal marks over the first staff.
    if (!request)
        if (Tool* tool = CreateRehearsalMarkToolForClick(context))
            return tool;
    // And the clef changes inside the staves, which the bars and barlines would take.
    if (!request)
        if (Tool* tool = CreateClefChangeToolForClick(context))
            return tool;
    // And the ends of the systems' brackets and braces before the staves.
    if (!request)
        if (Tool* tool = CreateBracketEndToolForClick(context))
            return tool;
    // What hangs on the events (chord symbols, grids, their texts and lyrics)
    // before the systems: their boxes reach above and below the staves, out
    // of the systems' and often out of the frames' bounds.
    if (!request)
        if (Tool* tool = CreateAttachmentToolForClick(context))
            return tool;
    // The staff and system texts: a right click opens their menus, a left
    // press drags them (or runs their action).
    if (!request)
        if (Tool* tool = CreateBarTextToolForClick(context))
            return tool;
    // The shapes the staff bars hold, then those placed on the page, before
    // the systems they are drawn over.
    if (!request)
        if (Tool* tool = CreateBarShapeToolForClick(context))
            return tool;
    if (!request)
        if (Tool* tool = CreatePageShapeToolForClick(context))
            return tool;
    // The symbols placed on the page: a right click opens their menus.
    if (!request && page.rightButton && !doc->IsPieceView() && doc->_currentPage >= 0
        && doc->_currentPage < doc->NumPages()) {
        const DocPage& shown = *doc->GetPage(doc->_currentPage);
        for (int i = shown.NumEntries() - 1; i >= shown.NumRunningTexts(); --i)
            if (auto* symbol = dynamic_cast<VSymbol*>(shown.GetEntry(i).frame); symbol && symbol->GetSymbol()) {
                const SymbolToolRequest asked =
                    ChooseSymbolTool(*symbol, page.point, page.tolerance, page.rightButton, page.shift);
                if (asked.kind == SymbolToolRequest::kNone)
                    continue;
                if (Tool* tool = factory.Create(asked, context))
                    return tool;
                break;
            }
    }
    // The paragraphs placed on the page: what is drawn last is asked first.
    if (!request && !doc->IsPieceView() && doc->_currentPage >= 0 && doc->_currentPage < doc->NumPages()) {
        const DocPage& shown = *doc->GetPage(doc->_currentPage);
        for (int i = shown.NumEntries() - 1; i >= shown.NumRunningTexts(); --i)
            if (auto* paragraph = dynamic_cast<VText*>(shown.GetEntry(i).frame)) {
                FrameToolRequest asked;
                asked.text = paragraph->CreateTool(page.point, page.rightButton, page.shift, doc->_shiftMode,
                                                   page.tolerance, page.tolerance, g_interactionMode);
                if (asked.text.kind == TextToolRequest::kNone)
                    continue;
                if (Tool* tool = factory.Create(asked, context))
                    return tool;
                break;
            }
    }
    // Then the systems of the frames under the click.
    if (!request && !doc->IsPieceView() && doc->_currentPage >= 0 && doc->_currentPage < doc->NumPages()) {
        for (const DocPage::Entry& entry : doc->GetPage(doc->_currentPage)->GetEntries()) {
            auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
            if (!frame || frame->HitTest(page) == -1)
                continue;
            PageClick asked = page;
            request.system = frame->CreateTool(asked);
            if (request)
                break;
        }
    }
    if (request)
        if (Tool* tool = factory.Create(request, context))
            return tool;
    // With Shift held, what the systems leave goes to the moving tool of the
    // page element under the click.
    if (page.shift) {
        FrameToolRequest shifted;
        shifted.system = doc->CreateShiftTool(page);
        if (shifted) {
            request = shifted;
            if (Tool* tool = factory.Create(request, context))
                return tool;
        }
    }
    if (!request)
        return nullptr;
    // A kind some group builds declined the click; only kinds nobody builds
    // yet get the stand-in.
    const bool built = request.system.kind != SystemToolRequest::kNone ? factory.Has(request.system.kind)
                                                                       : factory.Has(request.text.kind);
    if (built)
        return nullptr;
    auto* standIn = new TRequestedTool(doc, request, click->_page);
    standIn->_pHost = context.host;
    return standIn;
}

void DisposeIfNotTaken(Tool* tool, const ToolResult& result)
{
    if (tool && result.ActionTool() != tool)
        delete tool;
}
