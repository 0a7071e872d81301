// ClefChangeTools.cpp: the clef-change tool and setter.
#include "tools/ClefChangeTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/pool/ActionCommand.h"
#include "commands/selection/StaffBlockCommands.h"
#include "commands/undo/ClefShiftsCommand.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "tools/ClickSearch.h"
#include "tools/SpanTools.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffBarLeads.h"
#include "voices/Voice.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr int kClefChangeMenuFlags = 0x142;
// A press reaches a clef change from just right of its drawn start to 4 mm on.
constexpr int kClefChangeReach = 400;

const char* DeleteClefChangeCaption()
{
    return _7_("Delete clefchange", "Schl\xFCsselwechsel l\xF6schen", "", "", "", "", "");
}

// The names of the clefs of the clef-change menu, by clef number.
const char* ClefChangeMenuName(int clef)
{
    switch (clef) {
    case 1: return _7_("Treble clef", "Violinschl\xFCssel", "", "", "", "", "");
    case 2: return _7_("Bass clef", "Bassschl\xFCssel", "", "", "", "", "");
    case 3: return _7_("Alto clef", "Altschl\xFCssel", "", "", "", "", "");
    case 9: return _7_("Treble octave clef", "Violinschl\xFCssel 8vb", "", "", "", "", "");
    case 8: return _7_("Treble octave clef", "Violinschl\xFCssel 8va", "", "", "", "", "");
    case 17: return _7_("Treble doubleoctave clef", "Violinschl\xFCssel 15mb", "", "", "", "", "");
    case 4: return _7_("Tenor clef", "Tenorschl\xFCssel", "", "", "", "", "");
    case 5: return _7_("Soprano clef", "Sopranschl\xFCssel", "", "", "", "", "");
    case 6: return _7_("Mezzosoprano clef", "Mezzosopranschl\xFCssel", "", "", "", "", "");
    case 7: return _7_("Baritone clef", "Baritonschl\xFCssel", "", "", "", "", "");
    case 10: return _7_("Bass octave clef +8", "Bassschl\xFCssel +8", "", "", "", "", "");
    case 11: return _7_("Bass octave clef -8", "Bassschl\xFCssel -8", "", "", "", "", "");
    default: return "?";
    }
}

// Where a clef change inside a bar is drawn, from the bar's start: before the
// event it stands at, by the room the layout gave it and the user's shift.
int ClefChangeStartX(const MasterStaff& staff, const ClefChange& change)
{
    for (const Voice* voice : staff._voices) {
        if (change.bar < 0 || change.bar >= voice->GetBarCount())
            continue;
        const BarRecord& record = voice->GetBarRecord(change.bar);
        const Event* e = record._first;
        for (int i = 0; e && i < record._count; ++i, e = e->_next)
            if (e->_time == change.time && e->GetAuxFlag())
                return e->_xPos + e->_xShift + change.relpos + change.userpos;
    }
    const MasterBar* bar = staff._pPiece ? staff._pPiece->GetBarList().GetBar(static_cast<unsigned>(change.bar)) : nullptr;
    return (bar ? bar->GetXForTime(change.time) : 0) + change.relpos + change.userpos;
}

// Takes a deleted clef change's mark off the events it stood at, so that no
// layout looks for it again.
void ForgetClefChangeMark(MasterStaff& staff, const BarTime& at)
{
    for (Voice* voice : staff._voices) {
        if (at.bar < 0 || at.bar >= voice->GetBarCount())
            continue;
        const BarRecord& record = voice->GetBarRecord(at.bar);
        Event* e = record._first;
        for (int i = 0; e && i < record._count; ++i, e = e->_next)
            if (e->_time == at.time && e->GetAuxFlag()) {
                // Laid out again without the clef's room, as the event read anew would be.
                e->SetAuxFlag(false);
                e->SetStateBits(kFmtLayoutMask);
                voice->SetUpdateFlags(4);
            }
    }
}

// The page x of the press, as the drags follow it.
int ClefDragX(const ClickInfo& click)
{
    return click._docPoint.x;
}

} // namespace

// ---------------------------------------------------------------- TClefChangeTool

void TClefChangeTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Click(result, click, keys, false);
}

void TClefChangeTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Click(result, click, keys, true);
}

void TClefChangeTool::Click(ToolResult& result, ClickInfo& click, unsigned keys, bool right)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateClefChangeToolForClick(context);
    if (!tool)
        tool = CreateObjectToolForClick(context);
    if (tool) {
        if (right)
            tool->OnRButtonDown(result, click, keys);
        else
            tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    PageClick page = ToPageClick(click, keys);
    page.clef = _clef;
    const SystemToolRequest request = _pDoc->CreateItemTool(page);
    if (request.kind != SystemToolRequest::kClefChangeSetter)
        return;
    Piece* piece = LocateSystem(*_pDoc, click, keys).piece;
    if (!piece)
        piece = _pDoc->GetActivePiece();
    if (!piece)
        return;
    TClefChangeSetter setter(_pDoc, piece, request.staff, request.bar, request.value, right ? -1 : _clef);
    setter.Run();
    setter.TellBars(result);
    result.handled = true;
    result.updateLevel = 2;
    result.redraw = true;
}

// ---------------------------------------------------------------- TClefChangeSetter

TClefChangeSetter::TClefChangeSetter(Doc* doc, Piece* piece, int staff, int bar, int time, int clef)
    : Tool(doc), _piece(piece), _staff(staff), _bar(bar), _time(time), _clef(clef)
{
}

bool TClefChangeSetter::Run()
{
    if (!_piece || _staff < 0 || _staff >= _piece->NumStaves() || _bar < 0 || _bar >= _piece->NumBars())
        return false;
    MasterStaff& staff = *_piece->GetStaff(_staff);
    if (!staff.IsPitched())
        return false;
    const BarTime at{_bar, _time};
    _told = false;
    const bool settled =
        _pDoc && _pDoc->GetActivePiece() == _piece && StandsLaidOutAndSettled(*_pDoc, *_piece);
    if (_start) {
        if (_clef < 0 || _bar != 0 || staff._startClef == Clef(_clef))
            return false;
    } else if (_clef < 0) {
        if (!staff.HasClefChangeAt(at))
            return false;
    } else {
        // The clef already in force there needs no change, and no undo step.
        const ClefChange* present = staff.GetClefChangeAt(at);
        if (present ? present->clef == Clef(_clef) : staff.GetClefAt(at) == Clef(_clef))
            return false;
    }
    const char* caption = _caption ? _caption
                          : _clef < 0
                              ? DeleteClefChangeCaption()
                              : _7_("Add clefchange", "Schl\xFCsselwechsel setzen", "", "", "", "", "");
    // A change put or taken away is told.
    if (settled && _time >= 0 && !ActionCommand::IsRunning()) {
        // The clef put, or the one before the change taken away, holds until the staff's next
        // change: every bar up to it shows its notes on other lines. The bar before keeps room
        // for a clef at its end, or loses it.
        _toldFirst = std::max(_bar - 1, 0);
        _toldLast = _piece->NumBars() - 1;
        // A start clef takes away a first change to the same clef, which then holds on further.
        const bool skipsFirst = _start && !staff._clefChanges.empty() && staff._clefChanges.front().clef == Clef(_clef);
        for (size_t i = skipsFirst ? 1 : 0; i < staff._clefChanges.size(); ++i)
            if (const ClefChange& c = staff._clefChanges[i]; _start || at < c.Position()) {
                _toldLast = std::min(c.bar, _toldLast);
                break;
            }
        _told = _toldFirst <= _toldLast;
    }
    if (_told) {
        // Its step keeps only the staff's clefs (no event changes), and its Undo and Redo lay out
        // only the told bars.
        auto command =
            std::make_unique<CmdSetClefChangeAt>(_pDoc, caption, _staff, at, _clef, _toldFirst, _toldLast);
        if (_start)
            command->SetStartClef();
        if (!command->Execute())
            return false;
        TheUndoManager().Push(std::move(command));
        return true;
    }
    CommandHolder holder;
    holder.BeginPieceWrap(_piece, caption);
    if (_start) {
        _piece->SetStartClef(_staff, Clef(_clef));
    } else if (_clef < 0) {
        _piece->RemoveClefChange(_staff, at);
        ForgetClefChangeMark(staff, at);
    } else {
        _piece->SetClefChange(_staff, Clef(_clef), at);
    }
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

void TClefChangeSetter::TellBars(ToolResult& result) const
{
    if (_told)
        result.TellEditedBars(_toldFirst, _toldLast);
}

void TClefChangeSetter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Run();
    TellBars(result);
    result.handled = true;
    result.updateLevel = 2;
    result.redraw = true;
}

// ---------------------------------------------------------------- TClefChangePopup

const int TClefChangePopup::kMenuClefs[12] = {1, 2, 3, 9, 8, 17, 4, 5, 6, 7, 10, 11};

TClefChangePopup::TClefChangePopup(Doc* doc, Piece* piece, int staff, const BarTime& at, bool atBarline)
    : Tool(doc), _piece(piece), _staff(staff), _at(at), _atBarline(atBarline)
{
    _directHit = 1;
}

const ClefChange* TClefChangePopup::Change() const
{
    if (!_piece || _staff < 0 || _staff >= _piece->NumStaves())
        return nullptr;
    return _piece->GetStaff(_staff)->GetClefChangeAt(_at);
}

void TClefChangePopup::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPush(this);
}

void TClefChangePopup::BuildMenu(PopupMenuBuilder& menu)
{
    const ClefChange* change = Change();
    const int current = change ? change->clef.Kind() : -1;
    menu.BeginSubmenu(_7_("Change clef", "Schl\xFCssel \xE4ndern", "", "", "", "", ""));
    for (size_t i = 0; i < std::size(kMenuClefs); ++i) {
        menu.SetChecked(kMenuClefs[i] == current);
        const int item = menu.Add(ClefChangeMenuName(kMenuClefs[i]));
        if (i == 0)
            _firstClefItem = item;
    }
    menu.EndSubmenu();
    menu.AddSeparator();
    _delete = menu.Add(DeleteClefChangeCaption());
    _resetShift = menu.Add("Verschiebung zur\xFC" "cksetzen");
}

bool TClefChangePopup::Act(int choice, ToolResult& result)
{
    const ClefChange* change = Change();
    if (choice < 1 || !change)
        return false;
    MasterStaff& staff = *_piece->GetStaff(_staff);
    const int clefIndex = choice - _firstClefItem;
    const bool changed = clefIndex >= 0 && clefIndex < static_cast<int>(std::size(kMenuClefs));
    if (changed || choice == _delete) {
        // Another clef, or none, from the change to the staff's next one: the clef tool's own
        // step, which tells those bars where the piece stands laid out.
        TClefChangeSetter setter(_pDoc, _piece, _staff, _at.bar, _at.time, changed ? kMenuClefs[clefIndex] : -1);
        setter.SetCaption(changed ? _7_("Set Clefchange", "Schl\xFCsselwechsel setzen", "", "", "", "", "")
                                  : DeleteClefChangeCaption());
        if (!setter.Run())
            return false;
        setter.TellBars(result);
        result.updateLevel = 2;
        return true;
    }
    if (choice != _resetShift)
        return false;
    StaffBar* bar = _atBarline ? staff.GetStaffBar(_at.bar) : nullptr;
    const bool blocks = !_piece->_selectedBlocks.empty();
    if (change->userpos == 0 && (!bar || bar->_clefShift == 0) && !blocks)
        return false;
    // A shift moves only the drawn clef and the room kept for it: in the change's bar, and for a
    // change in a bar's lead (at its start or before its barline) in the bar before too, which
    // keeps that room at its end. The selection's changes and bars reach as far over their staves.
    int firstStaff = _staff, lastStaff = _staff;
    int first = _at.time == 0 || _atBarline ? std::max(_at.bar - 1, 0) : _at.bar, last = _at.bar;
    if (blocks) {
        const SelectedBlock& block = _piece->_selectedBlocks.front();
        firstStaff = std::min(firstStaff, static_cast<int>(block.firstStaff));
        lastStaff = std::max(lastStaff, static_cast<int>(block.lastStaff));
        first = std::min(first, std::max(block.firstBar - 1, 0));
        last = std::max(last, std::min(static_cast<int>(block.lastBar), _piece->NumBars() - 1));
    }
    const bool told = _pDoc && StandsLaidOutAndSettled(*_pDoc, *_piece);
    auto step = std::make_unique<ClefShiftsCommand>(_piece, firstStaff, lastStaff, first, last,
                                                    "Schl\xFCsselwechsel: Verschiebung zur\xFC" "cksetzen");
    const int index = staff.FindClefChange(_at);
    if (index >= 0)
        staff._clefChanges[static_cast<size_t>(index)].userpos = 0;
    if (bar)
        bar->_clefShift = 0;
    // The clef changes inside the selection go back to their places too.
    if (blocks)
        SLResetClefChangeShift(*_piece);
    staff.InvalidateClefs();
    step->TakeAfter();
    if (!step->Changed())
        return false;
    TheUndoManager().Push(std::move(step));
    if (told)
        result.TellEditedBars(first, last);
    else
        _piece->SetUpdateFlags(Piece::kAllFormatting);
    result.updateLevel = 2;
    return true;
}

void TClefChangePopup::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(_pHost ? _pHost->ToolWindow() : nullptr, menu, kClefChangeMenuFlags), result);
    result.redraw = true;
    result.SetPop();
}

// ---------------------------------------------------------------- TClefChangeShifter

TClefChangeShifter::TClefChangeShifter(Doc* doc, Piece* piece, int staff, const BarTime& at, const ClickInfo& press)
    : Tool(doc), _piece(piece), _staff(staff), _at(at), _pressX(ClefDragX(press))
{
    _directHit = 1;
    _capturePage = true;
    _pageIndex = press._page;
    if (ClefChange* change = Change()) {
        _startShift = change->userpos;
        _command = std::make_unique<CmdSetClefShift>(_piece->GetStaff(_staff), *change);
        // The shift moves only the drawn clef: the change's bar is all there is to lay out.
        _tellsBars = _pDoc && StandsLaidOutAndSettled(*_pDoc, *_piece);
    }
}

TClefChangeShifter::~TClefChangeShifter()
{
    ClefChange* change = Change();
    // A drag that moved nothing leaves no step.
    if (_command && change && change->userpos != _startShift) {
        _command->SetAfter(change->userpos);
        TheUndoManager().Push(std::move(_command));
    }
}

ClefChange* TClefChangeShifter::Change() const
{
    if (!_piece || _staff < 0 || _staff >= _piece->NumStaves())
        return nullptr;
    MasterStaff& staff = *_piece->GetStaff(_staff);
    const int index = staff.FindClefChange(_at);
    return index < 0 ? nullptr : &staff._clefChanges[static_cast<size_t>(index)];
}

void TClefChangeShifter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPush(this);
}

void TClefChangeShifter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // Told, the change's bar is prepared too: the staff's clefs the drag invalidated are
    // settled there, and nothing is left waiting for the next edit.
    result.updateLevel = _tellsBars ? 2 : 1;
    if (_tellsBars)
        result.TellEditedBars(_at.bar, _at.bar);
    result.redraw = true;
    result.SetPop();
}

void TClefChangeShifter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
}

void TClefChangeShifter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
}

void TClefChangeShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    ClefChange* change = Change();
    if (!change)
        return;
    change->userpos = static_cast<int16_t>(_startShift + ClefDragX(click) - _pressX);
    _piece->GetStaff(_staff)->InvalidateClefs();
    result.handled = true;
    result.redraw = true;
}

// ---------------------------------------------------------------- TBarClefChangeShifter

TBarClefChangeShifter::TBarClefChangeShifter(Doc* doc, Piece* piece, int staff, int bar, const ClickInfo& press)
    : Tool(doc), _piece(piece), _staff(staff), _bar(bar), _pressX(ClefDragX(press))
{
    _directHit = 1;
    _capturePage = true;
    _pageIndex = press._page;
    if (_piece && _staff >= 0 && _staff < _piece->NumStaves() && _bar >= 0 && _bar < _piece->NumBars()) {
        MasterStaff* ms = _piece->GetStaff(_staff);
        _startShift = ms->GetStaffBar(_bar)->_clefShift;
        _command = std::make_unique<CmdSetClefShift2>(ms, _bar);
        _tellsBars = _pDoc && StandsLaidOutAndSettled(*_pDoc, *_piece);
    }
}

TBarClefChangeShifter::~TBarClefChangeShifter()
{
    if (!_command)
        return;
    const int shift = _piece->GetStaff(_staff)->GetStaffBar(_bar)->_clefShift;
    if (shift != _startShift) {
        _command->SetAfter(shift);
        TheUndoManager().Push(std::move(_command));
    }
}

void TBarClefChangeShifter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPush(this);
}

void TBarClefChangeShifter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // The bars around the barline are laid out again with the clef's new place.
    result.updateLevel = 2;
    if (_tellsBars)
        result.TellEditedBars(std::max(_bar - 1, 0), _bar);
    result.redraw = true;
    result.SetPop();
}

void TBarClefChangeShifter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
}

void TBarClefChangeShifter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
}

void TBarClefChangeShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_command)
        return;
    StaffBar* bar = _piece->GetStaff(_staff)->GetStaffBar(_bar);
    bar->_clefShift = static_cast<int16_t>(_startShift + ClefDragX(click) - _pressX);
    result.handled = true;
    result.redraw = true;
}

// ---------------------------------------------------------------- click search

Tool* CreateClefChangeToolForClick(ToolContext& c)
{
    if (!c.doc || !c.click || c.click->_page < 0)
        return nullptr;
    const ClickInfo& click = *c.click;
    const bool right = click._rightButton;
    const bool move = click._moveMode || (c.keys & MK_SHIFT) != 0;
    if (!right && !move)
        return nullptr;
    const SystemSpot spot = LocateSystem(*c.doc, click, c.keys);
    if (!spot || !spot.piece || spot.system->NumRows() == 0)
        return nullptr;
    const SystemLine& system = *spot.system;
    const CPoint p = spot.click.relative;
    const auto location = system.LocateY(p.y);
    if (!location)
        return nullptr;
    Piece* piece = spot.piece;
    const int staffIndex = system.GetRow(location->row).staff;
    if (staffIndex < 0 || staffIndex >= piece->NumStaves())
        return nullptr;
    MasterStaff& staff = *piece->GetStaff(staffIndex);
    // Inside a bar: the clef changes at a note, drawn just before it.
    if (!right || !move) {
        for (int k = system.GetFirstBar(); k <= system.GetLastBar(); ++k) {
            const MasterBar& bar = *system.GetBar(k);
            for (const ClefChange& change : staff._clefChanges) {
                if (change.bar != k || change.time == 0)
                    continue;
                const int start = bar._xPos + ClefChangeStartX(staff, change);
                const int d = p.x - start;
                if (d < 1 || d >= kClefChangeReach)
                    continue;
                if (right)
                    return new TClefChangePopup(c.doc, piece, staffIndex, change.Position(), false);
                return new TClefChangeShifter(c.doc, piece, staffIndex, change.Position(), click);
            }
        }
    }
    // Before a barline: the clef change of the bar after it, drawn left of the
    // barline (for the bar after the system, at the system's end).
    const int last = std::min(system.GetLastBar() + 1, piece->NumBars() - 1);
    for (int k = system.GetFirstBar() + 1; k <= last; ++k) {
        const StaffBar* sb = staff.GetStaffBar(k);
        if (!sb || !sb->HasClefChange() || !sb->IsClefChangeAtStart() || !sb->IsClefChangeAtBarline())
            continue;
        const bool lineEnd = k > system.GetLastBar();
        const int barlineX = lineEnd ? system.GetNextBar()->_systemEndX : system.GetBar(k)->_xPos;
        const LeadRecord& lead = sb->_leads[lineEnd ? kLineEndLead : kBarLead];
        if (!lead.IsOnBarlineClefChange(p.x - barlineX - sb->_clefShift))
            continue;
        if (right)
            return new TClefChangePopup(c.doc, piece, staffIndex, BarTime{k, 0}, true);
        return new TBarClefChangeShifter(c.doc, piece, staffIndex, k, click);
    }
    return nullptr;
}

void RegisterClefChangeTools(ToolFactory& factory)
{
    factory.RegisterNamed("ClefChangeTool", [](ToolContext& c) -> Tool* { return new TClefChangeTool(c.doc, 1); });
    factory.Register(SystemToolRequest::kClefChangeSetter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = c.doc ? c.doc->GetActivePiece() : nullptr;
        if (c.doc && c.click)
            if (Piece* located = LocateSystem(*c.doc, *c.click, c.keys).piece)
                piece = located;
        return piece ? new TClefChangeSetter(c.doc, piece, r.staff, r.bar, r.value, r.mode) : nullptr;
    });
}
