// SelectionTools.cpp: the Ctrl selector, the range extender and the Shift
// move mode.
#include "tools/SelectionTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "platform/UiServices.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/Event.h"
#include "voices/EventRange.h"
#include "voices/Voice.h"

namespace {

bool CtrlHeld(unsigned keys)
{
    return (keys & MK_CONTROL) != 0 || TheUi().IsCtrlDown();
}

} // namespace

// -- TCombiSelector

TCombiSelector::TCombiSelector(Doc* doc, int mode) : Tool(doc), _mode(mode) {}

const char* TCombiSelector::HintText(int mode)
{
    if (mode == 1)
        return _7_("Leftclick: set selection to bar\nRichtclick: discard selection\nSpace: change mode",
                   "Linksklick: Taktauswahl setzen\nRechtsklick: Auswahl verwerfen\nLeertaste: Modus wechseln",
                   nullptr, nullptr, nullptr, nullptr, nullptr);
    return _7_("Leftclick on note/rest to start selection\nRightclick to discard selection\nSpace to change mode",
               "Linksklick auf Note/Pause beginnt die Auswahl\nRechtsklick verwirft die Auswahl\nLeertaste wechselt "
               "den Modus",
               nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool TCombiSelector::HitEventAnyVoice(ClickInfo& click)
{
    click._anyVoice = true;
    click._tryInactiveVoices = false;
    return _pDoc && HitEvent(*_pDoc, click);
}

bool TCombiSelector::HitStaff(ClickInfo& click, int& bar, int& staff)
{
    click._anchorKind = 1;
    if (!_pDoc || !HitEvent(*_pDoc, click))
        return false;
    bar = click._hitBar;
    staff = click._hitStaff;
    return bar >= 0 && staff >= 0;
}

void TCombiSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!CtrlHeld(keys)) {
        result.SetPop();
        result.redraw = true;
        return;
    }
    if (_mode == 1) {
        int bar = -1, staff = -1;
        if (!HitStaff(click, bar, staff))
            return;
        Piece* piece = GetActivePiece();
        if (!piece)
            return;
        CommandHolder holder;
        holder.BeginPieceDataCommand(piece, EnglishCaption("Select bars"), false);
        piece->StartBlockAt(bar, staff);
        result.handled = true;
        result.redraw = true;
        return;
    }
    if (!HitEventAnyVoice(click))
        return;
    Piece* piece = GetActivePiece();
    if (!piece)
        return;
    auto* extender = new TSelectionExtender(_pDoc, piece, click._hitEvent);
    extender->SetPrev(GetPrev());
    extender->_pHost = _pHost;
    result.SetReplace(extender);
    result.redraw = true;
}

void TCombiSelector::OnLButtonDblclk(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!CtrlHeld(keys)) {
        result.SetPop();
        return;
    }
    Piece* piece = GetActivePiece();
    if (!piece)
        return;
    if (_mode == 1) {
        int bar = -1, staff = -1;
        if (!HitStaff(click, bar, staff))
            return;
        CommandHolder holder;
        holder.BeginPieceDataCommand(piece, EnglishCaption("Select bars"), false);
        piece->AddBlockSelection(staff, 0, 1, piece->NumBars());
    } else {
        if (!HitEventAnyVoice(click))
            return;
        Voice* voice = click._hitEvent->GetVoice();
        CommandHolder holder;
        holder.BeginPieceDataCommand(piece, EnglishCaption("Select bars"), false);
        if (voice->GetFirstEvent()) {
            piece->_selectedBlocks.clear();
            piece->AddEventRange(EventRange{voice->GetFirstEvent(), voice->GetLastEvent()});
            piece->MergeRangeAt(-1);
        }
    }
    result.handled = true;
    result.redraw = true;
}

void TCombiSelector::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!CtrlHeld(keys)) {
        result.SetPop();
        result.redraw = true;
        return;
    }
    Piece* piece = GetActivePiece();
    if (!piece)
        return;
    CommandHolder holder;
    if (_mode == 1) {
        holder.BeginPieceDataCommand(piece, EnglishCaption("Discard bar-selection"), false);
        piece->ClearSelection();
    } else {
        // Beside every event the whole selection goes, in an undo step like
        // every other change of the selection.
        const bool onEvent = HitEventAnyVoice(click);
        if (!onEvent && !piece->HasSelection())
            return;
        holder.BeginPieceDataCommand(piece, EnglishCaption("Delete selection"), false);
        const size_t before = piece->_selectedRanges.size();
        if (onEvent)
            piece->RemoveRangeContaining(click._hitEvent);
        if (!onEvent || piece->_selectedRanges.size() == before)
            piece->ClearSelection();
    }
    result.handled = true;
    result.redraw = true;
}

void TCombiSelector::OnMouseMove(ToolResult& result, ClickInfo&, unsigned keys)
{
    if (_mode == 0 && !CtrlHeld(keys)) {
        result.SetPop();
        result.redraw = true;
    }
}

void TCombiSelector::ToggleMode()
{
    Piece* piece = GetActivePiece();
    if (_mode == 1) {
        _mode = 0;
        if (piece && piece->HasBlockSelection())
            piece->ClearSelection();
    } else {
        _mode = 1;
        if (piece && piece->HasObjectSelection())
            piece->ClearSelection();
    }
    SelectionMode::_mode = _mode;
}

void TCombiSelector::ForgetCtrlTapBelow()
{
    if (auto* below = dynamic_cast<BaseTool*>(GetPrev()))
        below->ForgetCtrlTap();
}

void TCombiSelector::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    if (key != kVkControl)
        ForgetCtrlTapBelow();
    if (key == kVkSpace) {
        ToggleMode();
        result.handled = true;
        result.redraw = true;
        return;
    }
    if (key == kVkShift || key == kVkControl)
        return;
    if (Tool* below = GetPrev())
        below->OnKeyDown(result, key, data);
}

bool TCombiSelector::HeldByKey(WPARAM key) const
{
    return key == kVkControl;
}

void TCombiSelector::OnKeyUp(ToolResult& result, WPARAM key, LPARAM)
{
    // A shortcut (Ctrl+Z) takes its letter's press from the window; its release still comes.
    if (key != kVkControl) {
        ForgetCtrlTapBelow();
        return;
    }
    result.SetPop();
    result.redraw = _mode == 0;
}

// -- TSelectionExtender

TSelectionExtender::TSelectionExtender(Doc* doc, Piece* piece, Event* anchor)
    : Tool(doc), _piece(piece), _voice(anchor->GetVoice()), _last(anchor)
{
    _capturePage = true;
    PendingCommand().BeginPieceDataCommand(piece, EnglishCaption("Select events"), false);
    piece->_selectedBlocks.clear();
    piece->AddEventRange(EventRange{anchor, anchor});
}

void TSelectionExtender::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    click._restrictVoice = _voice;
    if (!_pDoc || !HitEvent(*_pDoc, click) || _piece->_selectedRanges.empty())
        return;
    Event* hit = click._hitEvent;
    EventRange& range = _piece->_selectedRanges.back();
    if (hit == range.last || hit->GetVoice() != range.last->GetVoice())
        return;
    const Event* first = range.first;
    const bool notBefore = hit->_ibar > first->_ibar || (hit->_ibar == first->_ibar && hit->_time >= first->_time);
    if (!notBefore)
        return;
    range.last = hit;
    _last = hit;
    result.handled = true;
    result.redraw = true;
}

void TSelectionExtender::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned keys)
{
    _piece->MergeRangeAt(-1);
    if (CtrlHeld(keys)) {
        auto* selector = new TCombiSelector(_pDoc, 0);
        selector->SetPrev(GetPrev());
        selector->_pHost = _pHost;
        result.SetReplace(selector);
    } else {
        result.SetPop();
    }
    result.redraw = true;
}

// -- TShifter

TShifter::TShifter(Doc* doc) : Tool(doc)
{
    if (_pDoc)
        _pDoc->_shiftMode = true;
}

TShifter::~TShifter()
{
    if (_pDoc)
        _pDoc->_shiftMode = false;
}

bool TShifter::ShiftHeld(unsigned keys) const
{
    return (keys & MK_SHIFT) != 0 || TheUi().IsShiftDown();
}

void TShifter::Leave(ToolResult& result)
{
    if (_pDoc)
        _pDoc->_shiftMode = false;
    result.SetPop();
    result.redraw = true;
}

void TShifter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!ShiftHeld(keys)) {
        Trace("TShifter ung\xfcltig geworden\n");
        Leave(result);
        return;
    }
    click._moveMode = true;
    ToolContext context{_pDoc, &click, keys | MK_SHIFT, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    tool->OnLButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void TShifter::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!ShiftHeld(keys)) {
        Trace("TShifter ung\xfcltig geworden\n");
        Leave(result);
        return;
    }
    // The right button deletes with Shift (unless "quickDelete" turns that
    // round): the objects answer with their removers, not their movers.
    ToolContext context{_pDoc, &click, keys | MK_SHIFT, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    tool->OnRButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void TShifter::OnMouseMove(ToolResult& result, ClickInfo&, unsigned keys)
{
    if (!ShiftHeld(keys))
        Leave(result);
}

bool TShifter::HeldByKey(WPARAM key) const
{
    return key == kVkShift;
}

void TShifter::OnKeyUp(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == kVkShift)
        Leave(result);
}

void RegisterSelectionTools(ToolFactory& factory)
{
    factory.RegisterNamed("CombiSelector",
                          [](ToolContext& c) -> Tool* { return new TCombiSelector(c.doc, SelectionMode::_mode); });
    factory.RegisterNamed("Shifter", [](ToolContext& c) -> Tool* { return new TShifter(c.doc); });
}
