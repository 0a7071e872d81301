// BracketTools.cpp: the bracket tool and the mover of staff-group ends.
#include "tools/BracketTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/PieceDataCommands.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/FrameClickAnswers.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "tools/BaseTool.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolFactory.h"

#include <algorithm>

namespace {

// The system's north-south sizing cursor.
constexpr int kSizeNorthSouthCursor = 32645;

// A system whose head (the room of its brackets before its start) may hold
// the click, with the click relative to the system.
struct BracketHeadSpot
{
    Piece* piece = nullptr;
    const SystemLine* system = nullptr;
    CPoint relative{0, 0};
    int tolerance = 0;
};

// Calls `visit(piece, system, inFrame, page)` for each system of the pieces on the current
// page, with the click in its frame's coordinates, until it answers true.
template <typename Visit>
void VisitPageSystems(Doc& doc, const ClickInfo& click, unsigned keys, Visit visit)
{
    if (doc.IsPieceView() || doc._currentPage < 0 || doc._currentPage >= doc.NumPages())
        return;
    const PageClick page = ToPageClick(click, keys);
    for (const DocPage::Entry& entry : doc.GetPage(doc._currentPage)->GetEntries()) {
        auto* frame = dynamic_cast<PieceFrame*>(entry.frame);
        Piece* piece = frame ? frame->GetPiece() : nullptr;
        PageFrameRect record;
        const PieceLayout* layout = piece ? piece->FindLayout() : nullptr;
        if (!layout || !piece->GetFrameRecord(frame->GetFrameIndex(), record))
            continue;
        const CPoint inFrame(page.point.x - record.x, page.point.y - record.y);
        const int last = std::min(record.lastSystem, layout->NumSystems() - 1);
        for (int i = std::max(record.firstSystem, 0); i <= last; ++i)
            if (const SystemLine* system = layout->GetSystem(i); system && visit(piece, *system, inFrame, page))
                return;
    }
}

BracketHeadSpot FindBracketHead(Doc& doc, const ClickInfo& click, unsigned keys)
{
    BracketHeadSpot spot;
    VisitPageSystems(doc, click, keys,
                     [&](Piece* piece, const SystemLine& system, CPoint inFrame, const PageClick& page) {
                         if (system.NumRows() == 0)
                             return false;
                         const CPoint relative(inFrame.x - system._x, inFrame.y - system.GetY());
                         const int t = page.tolerance;
                         const SystemRow& top = system.GetRow(0);
                         const SystemRow& bottom = system.GetRow(system.NumRows() - 1);
                         if (relative.y < top.offset + top.upperStaff - 400 - 2 * t ||
                             relative.y > bottom.offset + 400 + 2 * t)
                             return false;
                         spot.piece = piece;
                         spot.system = &system;
                         spot.relative = relative;
                         spot.tolerance = t;
                         return true;
                     });
    return spot;
}

// The answer of the systems' heads on the current page to the click, and the piece of the
// system that answered.
SystemToolRequest AskBracketHeads(Doc& doc, const ClickInfo& click, unsigned keys, Piece** answered)
{
    SystemToolRequest request;
    VisitPageSystems(doc, click, keys,
                     [&](Piece* piece, const SystemLine& system, CPoint inFrame, const PageClick& page) {
                         SystemClick asked = frame_clicks::ToSystemClick(page, inFrame);
                         asked.drag = click._moveMode;
                         request = system.EditBrackets(asked);
                         if (request.kind == SystemToolRequest::kNone)
                             return false;
                         *answered = piece;
                         return true;
                     });
    return request;
}

} // namespace

const char* MoveBracketCaption()
{
    return _7_("Move Bracket", "Klammer verschieben", "", "", "", "", "");
}

StaffRowHit HitStaffRow(Doc& doc, const ClickInfo& click, unsigned keys)
{
    StaffRowHit hit;
    const SystemSpot spot = LocateSystem(doc, click, keys);
    if (!spot || !spot.piece || spot.system->NumRows() == 0)
        return hit;
    const SystemLine& system = *spot.system;
    const CPoint p = spot.click.relative;
    const auto location = system.LocateY(p.y);
    if (!location)
        return hit;
    hit.piece = spot.piece;
    hit.staff = system.GetRow(location->row).staff;
    hit.region = location->region;
    hit.lastStaff = system.GetRow(system.NumRows() - 1).staff;
    hit.bar = system.GetFirstBar();
    for (int k = system.GetFirstBar() + 1; k <= system.GetLastBar(); ++k)
        if (p.x >= system.GetBar(k)->_xPos)
            hit.bar = k;
    return hit;
}

// ---------------------------------------------------------------- TBracketTool

void TBracketTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateBracketEndToolForClick(context);
    if (!tool)
        tool = CreateObjectToolForClick(context);
    if (tool) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    result.redraw = true;
    result.handled = true;
    click._anchorKind = 1;
    const StaffRowHit hit = _pDoc ? HitStaffRow(*_pDoc, click, keys) : StaffRowHit();
    if (!hit || hit.staff >= hit.piece->NumStaves() || hit.piece->IsStaffInGroup(hit.staff, _kind))
        return;
    CommandHolder holder;
    holder.BeginBracketGroupsChange(hit.piece, _7_("Set systembracket", "Systemklammer setzen", "", "", "", "", ""));
    hit.piece->AddStaffGroupSingle(hit.staff, _kind);
    if (LayOutChangedBrackets(*_pDoc, *hit.piece))
        result.updateLevel = 2;
}

// ---------------------------------------------------------------- TBracketMover

TBracketMover::TBracketMover(Doc* doc, Piece* piece, StaffGrouping* grouping, int group, bool firstEnd, int bar)
    : Tool(doc), _piece(piece), _grouping(grouping), _group(group), _firstEnd(firstEnd), _bar(bar)
{
    _directHit = 1;
    if (_bar >= 0 && grouping) {
        _working = *grouping;
        _grouping = &_working;
    }
    if (_grouping)
        _grouping->_marked = _group;
}

TBracketMover::~TBracketMover()
{
    if (_grouping && !_finished) {
        _grouping->_marked = -1;
        // Unfinished, the drag leaves the groups as they were: the systems
        // show the piece's own again.
        _bar = -1;
        ShowEdit();
    }
}

void TBracketMover::ShowEdit()
{
    // The systems draw copies of the piece's groupings in their rows; they
    // take the dragged end and the mark at once, not at the next layout. A
    // one-bar edit is a copy of the mover's own: the systems draw it at its
    // bar line until the release gives the bar its new grouping.
    if (!_piece || !_pDoc || _pDoc->GetPieceIndex(_piece) < 0)
        return;
    if (PieceLayout* layout = _piece->FindLayout())
        for (auto& system : layout->_systems) {
            system->BuildStaffGroups();
            if (_bar >= 0)
                system->ShowBarGrouping(_bar, _working);
        }
}

const StaffGroup& TBracketMover::Group() const
{
    return _grouping->_groups[static_cast<size_t>(_group)];
}

void TBracketMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_piece || !_grouping || _group < 0 || _group >= _grouping->Size())
        return;
    if (!HasPendingCommand() && _barlineGroups)
        PendingCommand().BeginBarlineGroupsChange(_piece, MoveBracketCaption());
    else if (!HasPendingCommand())
        PendingCommand().BeginBracketGroupsChange(_piece, MoveBracketCaption());
    ShowEdit();
    result.SetPush(this);
    result.cursorId = kSizeNorthSouthCursor;
    result.redraw = true;
}

void TBracketMover::MoveEndTo(int staff)
{
    StaffGroup& group = _grouping->_groups[static_cast<size_t>(_group)];
    if (_firstEnd) {
        if (staff > group.last) {
            group.first = group.last;
            group.last = staff;
            _firstEnd = false;
        } else {
            group.first = staff;
        }
    } else {
        if (staff < group.first) {
            group.last = group.first;
            group.first = staff;
            _firstEnd = true;
        } else {
            group.last = staff;
        }
    }
}

void TBracketMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    result.handled = true;
    result.cursorId = kSizeNorthSouthCursor;
    if (!_pDoc || !_grouping)
        return;
    StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit) {
        // Left of the staves, where a bracket's end is dragged: the row at the mouse's height.
        const BracketHeadSpot head = FindBracketHead(*_pDoc, click, keys);
        if (head.system)
            if (const auto location = head.system->LocateY(head.relative.y)) {
                hit.piece = head.piece;
                hit.staff = head.system->GetRow(location->row).staff;
            }
    }
    if (!hit || hit.piece != _piece)
        return;
    MoveEndTo(hit.staff);
    ShowEdit();
    result.redraw = true;
}

void TBracketMover::Finish()
{
    if (_finished || !_piece || !_grouping)
        return;
    _finished = true;
    _grouping->_marked = -1;
    // Groups dragged over each other merge; staves left without a group stay so.
    _grouping->Normalize(_piece->NumStaves() - 1, false);
    if (_bar >= 0)
        _piece->SetBarGrouping(_working, _bar);
    _piece->UpdateStaffGroupings();
    if (_barlineGroups)
        _piece->RefreshSystemGroups();
    else if (_pDoc)
        _wholeLayoutWaits = LayOutChangedBrackets(*_pDoc, *_piece);
}

void TBracketMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    Finish();
    if (_wholeLayoutWaits)
        result.updateLevel = 2;
    result.redraw = true;
    result.SetPop();
}

Tool* CreateBracketEndToolForClick(ToolContext& c)
{
    if (!c.doc || !c.click || c.click->_page < 0)
        return nullptr;
    Piece* piece = nullptr;
    const SystemToolRequest request = AskBracketHeads(*c.doc, *c.click, c.keys, &piece);
    return request.kind == SystemToolRequest::kNone ? nullptr : TheToolFactory().Create(request, c);
}

void RegisterBracketTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kBracketMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        Piece* answered = nullptr;
        if (AskBracketHeads(*c.doc, *c.click, c.keys, &answered).kind != SystemToolRequest::kBracketMover)
            return nullptr;
        Piece& piece = *answered;
        StaffGrouping* own = r.mode == 1 ? piece._braceGroup.get() : piece._bracketGroup.get();
        const int index = own ? own->FindGroupOf(r.staff) : -1;
        if (index < 0)
            return nullptr;
        return new TBracketMover(c.doc, &piece, own, index, !r.systemEnd, -1);
    });
    // What a system refuses is said once the tool is asked for, not while the mouse passes;
    // the click is swallowed, so that no later answer takes it and says it again.
    factory.Register(SystemToolRequest::kRefused, [](const SystemToolRequest& r, ToolContext&) -> Tool* {
        if (r.problem)
            ReportProblem("%s", r.problem);
        return new TNullTool(false, false);
    });
    factory.RegisterNamed("BracketTool", [](ToolContext& c) -> Tool* { return new TBracketTool(c.doc, 0); });
    factory.RegisterNamed("BraceTool", [](ToolContext& c) -> Tool* { return new TBracketTool(c.doc, 1); });
}
