// OneClickTools.cpp: insert barline, divide piece, delete barline, and the action tool.
#include "tools/OneClickTools.h"

#include "Lib/Cursors.h"
#include "commands/undo/BarlineMoveCommand.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "platform/UiServices.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "voices/ActionHolder.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr WPARAM kEscapeKey = 27;

// The bars changed: the whole document is laid out again (pages may come or go).
void OneClickChanged(ToolResult& result)
{
    result.handled = true;
    result.redraw = true;
    result.updateLevel = 3;
}

// Bars put in or taken out across every staff of the active piece, which stood laid out with
// nothing waiting: the layout moves what it keeps of the later bars with them and is told only
// bars first .. last beside the place; the systems before and after it whose lines stand as they
// stood are kept.
void BarsMovedChanged(ToolResult& result, int first, int last)
{
    result.handled = true;
    result.redraw = true;
    result.updateLevel = 2;
    result.TellEditedBars(first, last);
}

// After the edit of the active piece, which stood laid out with nothing waiting: the layout the
// bars put in asked for is the one the result's told bars make. Bars at the piece's end wait for
// the whole document's layout.
bool StandsToldBarsApart(Doc& doc, const Piece& piece, int at)
{
    if (doc.GetActivePiece() != &piece || at >= piece.NumBars() - 1)
        return false;
    doc._reformatPending = false;
    return true;
}

// The edit as one step that knows it: its Undo and Redo do the reverse or the edit again on the
// piece that stands and lay out only the bars beside the place, as the edit does.
void EditBarlines(Doc& doc, Piece& piece, BarlineMoveCommand::Kind kind, int bar, int length, const char* caption,
                  ToolResult& result, int staff = -1)
{
    // Fixed systems take the new bar in by a layout of their own.
    const bool tell = StandsLaidOutAndSettled(doc, piece) && !piece.HasFixedLines();
    const int bars = piece.NumBars();
    CommandHolder holder;
    auto command = std::make_unique<BarlineMoveCommand>(&piece, kind, bar, length, caption, staff);
    // The step may have joined spans cut at the systems' ends beside the place to keep the
    // voices' bars: the layout is told the bars they reach, where it cuts them anew.
    int first = 0, last = -1;
    const BarlineMoveCommand& step = *command;
    holder.Begin(std::move(command));
    BarlineMoveCommand::Apply(piece, kind, bar, length, staff);
    step.ToldBarsOf(true, first, last);
    holder.Finish();
    const int place = kind == BarlineMoveCommand::Kind::kJoin ? bar - 1 : bar;
    const int count = kind == BarlineMoveCommand::Kind::kJoin       ? -1
                      : kind == BarlineMoveCommand::Kind::kEmptyBar  ? std::max(length, 1)
                      : kind == BarlineMoveCommand::Kind::kStaffBars ? std::max(length, 1)
                      : kind == BarlineMoveCommand::Kind::kTakeOut  ? -length
                                                                    : 1;
    // Empty bars appended after the last bar, or bars taken out up to the end, are told with the
    // last bar.
    const bool atEnd = (kind == BarlineMoveCommand::Kind::kEmptyBar && bar >= bars)
                       || (kind == BarlineMoveCommand::Kind::kTakeOut && bar >= 1 && bar + length == bars);
    if (tell && piece.NumBars() == bars + count && StandsToldBarsApart(doc, piece, atEnd ? 0 : place)) {
        BarsMovedChanged(result, first, last);
        return;
    }
    piece.Rebuild();
    OneClickChanged(result);
}

} // namespace

// ---------------------------------------------------------------- OneClickTool

void OneClickTool::ShowHint()
{
    SetTextC(HintText());
    MoveToCursor();
}

void OneClickTool::FollowMouse(const ClickInfo& click)
{
    MoveBeside(_pHost, click._window);
}

void OneClickTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
    result.redraw = true;
    if (!_stay)
        result.SetPop();
}

void OneClickTool::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
    result.redraw = true;
}

void OneClickTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == kEscapeKey) {
        result.SetPop();
        result.redraw = true;
        return;
    }
    // The other keys are refused: the tool waits for its click.
    TheUi().Beep();
    result = ToolResult();
}

// ---------------------------------------------------------------- TInsertBarlineTool

const char* TInsertBarlineTool::HintText() const
{
    return _7_("Leftclick: insert barline\nrightclick or [Esc]: cancel",
               "Linksklick: Taktstrich einf\xFCgen\nRechtsklick oder [Esc]: abbrechen", "", "", "", "", "");
}

void TInsertBarlineTool::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    FollowMouse(click);
    result.handled = true;
}

void TInsertBarlineTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    const SystemSpot spot = LocateSystem(*_pDoc, click, keys);
    if (!spot || !spot.piece || !FillStaffHit(click, spot))
        return;
    Piece& piece = *spot.piece;
    const int bar = click._hitBar;
    if (bar < 0 || bar >= piece.NumBars() || click._hitStaff < 0 || click._hitStaff >= piece.NumStaves())
        return;
    // The time under the click: that of the event under it (or the first
    // one right of it) in the staff's first voice.
    const MasterStaff& staff = *piece.GetStaff(click._hitStaff);
    int time = 0;
    if (!staff._voices.empty()) {
        const Voice& voice = *staff._voices.front();
        time = voice.FindTimeAtX(bar, click._xInBar);
        if (time < 0)
            time = voice.GetTimeAtX(bar, click._xInBar);
    }
    const MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    if (time > 0 && master && time >= master->GetLength())
        return;
    _pDoc->SetActivePiece(&piece);
    PutInBarline(*_pDoc, piece, bar, time, result);
}

void PutInBarline(Doc& doc, Piece& piece, int bar, int time, ToolResult& result)
{
    // The bar split in two (or the empty bar put in) is told, the bars after it moved on by one.
    EditBarlines(doc, piece, time > 0 ? BarlineMoveCommand::Kind::kSplit : BarlineMoveCommand::Kind::kEmptyBar, bar,
                 time > 0 ? time : 1, _7_("Insert barline", "Taktstrich einf\xFCgen", "", "", "", "", ""), result);
}

void TakeOutBarline(Doc& doc, Piece& piece, int barline, ToolResult& result, const char* caption)
{
    // The two bars joined are told, the bars after them moved back by one.
    EditBarlines(doc, piece, BarlineMoveCommand::Kind::kJoin, barline, 0,
                 caption ? caption : _7_("Delete barline", "Taktstrich l\xF6schen", "", "", "", "", ""), result);
}

void PutInStaffBars(Doc& doc, Piece& piece, int bar, int count, int staff, const char* caption, ToolResult& result)
{
    // From the first bar the staff's moved events reach to the piece's end, where it took as
    // many bars.
    EditBarlines(doc, piece, BarlineMoveCommand::Kind::kStaffBars, bar, std::max(count, 1), caption, result, staff);
}

void TakeOutBars(Doc& doc, Piece& piece, int bar, int count, const char* caption, ToolResult& result)
{
    // The bars beside the place are told, the bars after it moved back by as many.
    EditBarlines(doc, piece, BarlineMoveCommand::Kind::kTakeOut, bar, count, caption, result);
}

void PutInEmptyBars(Doc& doc, Piece& piece, int bar, int count, const char* caption, ToolResult& result)
{
    // The new bars are told, the bars after them moved on by as many.
    EditBarlines(doc, piece, BarlineMoveCommand::Kind::kEmptyBar, bar, std::max(count, 1), caption, result);
}

// ---------------------------------------------------------------- TBarlineSelector

TBarlineSelector::TBarlineSelector(Doc* doc, int mode, bool stay)
    : OneClickTool(doc, stay), _mode(mode), _hover(doc, HoverPair::kBarline)
{
    ShowHint();
}

TBarlineSelector::Target TBarlineSelector::Hovered() const
{
    Target target;
    if (_hover) {
        target.piece = _hover.GetPiece();
        target.barline = _hover.Index();
    }
    return target;
}

const char* TBarlineSelector::HintText() const
{
    if (_mode == 0)
        return _7_("Leftclick on barline: divide piece, rightclick or [Esc]: cancel",
                   "Linksklick auf Taktstrich: St\xFC" "ck teilen, Rechtsklick oder [Esc]: abbrechen", "", "", "", "",
                   "");
    return _7_("Leftclick on barline: delete barline, rightclick or [Esc]: cancel",
               "Linksklick auf Taktstrich: Taktstrich l\xF6schen, Rechtsklick oder [Esc]: abbrechen", "", "", "", "",
               "");
}

TBarlineSelector::Target TBarlineSelector::FindTarget(ClickInfo& click, unsigned keys) const
{
    Target target;
    if (!_pDoc)
        return target;
    const SystemSpot spot = LocateSystem(*_pDoc, click, keys);
    if (!spot || !spot.piece)
        return target;
    const SystemLine& system = *spot.system;
    const CPoint p = spot.click.relative;
    const auto location = system.LocateY(p.y);
    if (!location || system.NumRows() == 0)
        return target;
    if (location->row == 0 && location->region == StaffLocation::kAboveStaff)
        return target;
    if (location->row == system.NumRows() - 1 && location->region == StaffLocation::kBelowRow) {
        const int staff = system.GetRow(location->row).staff;
        if (staff < 0 || staff >= spot.piece->NumStaves() || spot.piece->GetStaff(staff)->_type != 1)
            return target;
    }
    // The barline of the system nearest to the pointer: the system's start,
    // the starts of its bars, its end.
    int best = system.GetFirstBar();
    int bestDistance = std::abs(p.x);
    for (int k = system.GetFirstBar() + 1; k <= system.GetLastBar() + 1; ++k) {
        const int x = k <= system.GetLastBar() ? system.GetBar(k)->_xPos : system._width;
        if (std::abs(p.x - x) < bestDistance) {
            bestDistance = std::abs(p.x - x);
            best = k;
        }
    }
    target.piece = spot.piece;
    target.barline = best;
    return target;
}

void TBarlineSelector::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    const Target target = FindTarget(click, keys);
    if (_hover.Update(target.piece, target.barline))
        result.redraw = true;
    // Dividing follows the pointer; deleting keeps its hint where it came up.
    if (_mode == 0)
        FollowMouse(click);
    result.handled = true;
}

void TBarlineSelector::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    _hover.Clear();
    OneClickTool::OnRButtonDown(result, click, keys);
}

void TBarlineSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    const Target target = FindTarget(click, keys);
    if (_hover.Clear())
        result.redraw = true;
    if (!target || !_pDoc)
        return;
    Piece& piece = *target.piece;
    _pDoc->SetActivePiece(&piece);
    if (_mode == 0) {
        CommandHolder holder;
        holder.BeginDocWrap(_pDoc, _7_("Divide piece", "St\xFC" "ck teilen", "", "", "", "", ""));
        // The piece's first and final barlines divide nothing.
        if (target.barline >= 1 && target.barline < piece.NumBars())
            _pDoc->SplitPiece(target.barline);
        else
            holder.Discard();
    } else {
        if (target.barline < 1 || target.barline >= piece.NumBars())
            return;
        TakeOutBarline(*_pDoc, piece, target.barline, result);
        return;
    }
    OneClickChanged(result);
}

// ---------------------------------------------------------------- TActionTool

TActionTool::TActionTool(ActionHolder* holder) : Tool(nullptr), _action(holder ? holder->_pAction.get() : nullptr)
{
    if (_action)
        _action->_pressed = true;
}

TActionTool::~TActionTool()
{
    if (_action)
        _action->_pressed = false;
}

void TActionTool::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPush(this);
    result.redraw = true;
    // The hand the pointer shows over the action stays while it is pressed.
    result.cursorId = kCursorHand;
}

void TActionTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_action && _action->_pressed) {
        _action->_pressed = false;
        _action->Execute();
        result.redraw = true;
    }
    result.SetPop();
    // Still over the action; the next move away gives the arrow back.
    result.cursorId = kCursorHand;
}

// ---------------------------------------------------------------- registration

void RegisterOneClickTools(ToolFactory& factory)
{
    const auto stay = [] { return TheUi().IsShiftDown(); };
    factory.RegisterNamed("PushInsertBarlineTool",
                          [stay](ToolContext& c) -> Tool* { return new TInsertBarlineTool(c.doc, stay()); });
    factory.RegisterNamed("PushDividePieceTool",
                          [stay](ToolContext& c) -> Tool* { return new TBarlineSelector(c.doc, 0, stay()); });
    factory.RegisterNamed("PushDeleteBarlineTool",
                          [](ToolContext& c) -> Tool* { return new TBarlineSelector(c.doc, 1, false); });
    factory.Register(TextToolRequest::kAction, [](const TextToolRequest& r, ToolContext&) -> Tool* {
        return r.text && r.text->HasAction() ? new TActionTool(r.text) : nullptr;
    });
}
