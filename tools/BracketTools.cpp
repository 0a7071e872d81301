// BracketTools.cpp: the bracket tool and the mover of staff-group ends.
#include "tools/BracketTools.h"

#include "commands/undo/CommandHolder.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolFactory.h"

namespace {

// The system's north-south sizing cursor.
constexpr int kSizeNorthSouthCursor = 32645;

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
    if (Tool* tool = CreateObjectToolForClick(context)) {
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
    holder.BeginPieceWrap(hit.piece, _7_("Set systembracket", "Systemklammer setzen", "", "", "", "", ""));
    hit.piece->AddStaffGroupSingle(hit.staff, _kind);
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
    if (_grouping && _grouping != &_working && !_finished)
        _grouping->_marked = -1;
}

const StaffGroup& TBracketMover::Group() const
{
    return _grouping->_groups[static_cast<size_t>(_group)];
}

void TBracketMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_piece || !_grouping || _group < 0 || _group >= _grouping->Size())
        return;
    if (!HasPendingCommand())
        PendingCommand().BeginPieceWrap(_piece, MoveBracketCaption());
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
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit || hit.piece != _piece)
        return;
    MoveEndTo(hit.staff);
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
    _piece->SetUpdateFlags(Piece::kAllFormatting);
}

void TBracketMover::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    Finish();
    result.updateLevel = 2;
    result.redraw = true;
    result.SetPop();
}

void RegisterBracketTools(ToolFactory& factory)
{
    factory.RegisterNamed("BracketTool", [](ToolContext& c) -> Tool* { return new TBracketTool(c.doc, 0); });
    factory.RegisterNamed("BraceTool", [](ToolContext& c) -> Tool* { return new TBracketTool(c.doc, 1); });
}
