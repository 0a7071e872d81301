// EventEditTools.cpp: event removers and the event and rest shifters.
#include "tools/EventEditTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/AnchoredShapes.h"
#include "tools/ClickSearch.h"
#include "tools/LinePopups.h"
#include "tools/ShapePopups.h"
#include "tools/ShapeRemovers.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "notation/EventAddition.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <variant>

namespace {

int EventBaseX(const Event* e)
{
    return e->_xPos + e->_xShift;
}

// Removes an event from its voice, and from the piece's selection first.
void DeleteEventOf(Event* event)
{
    Voice* voice = event->GetVoice();
    if (Piece* piece = voice->GetPiece())
        piece->RemoveEventFromRanges(event);
    voice->DeleteEvent(event, 0);
}

void PushedWithReformat(ToolResult& result, Tool* self)
{
    result.SetPush(self);
    result.updateLevel = 2;
    result.redraw = true;
}

// A bar rest or a bar repeat reaches the bars beside it and what the master bars keep: its
// deletion is laid out whole.
bool DeletionKeepsToItsBars(const Event& event)
{
    return !dynamic_cast<const BarRest*>(&event) && !dynamic_cast<const BarRepeat*>(&event);
}

} // namespace

void TEventRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    const bool tell = DeletionKeepsToItsBars(*_event);
    const VoiceStepBars bars(_pDoc, _event->GetVoice());
    CommandHolder holder;
    holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption("Delete note/rest"));
    DeleteEventOf(_event);
    _event = nullptr;
    holder.Finish();
    PushedWithReformat(result, this);
    if (tell)
        bars.Tell(result);
}

void TEventPairRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Event* second = _first->_next;
    CommandHolder holder;
    holder.BeginVoiceWrap(_first->GetVoice(), EnglishCaption("Delete events"));
    if (dynamic_cast<BarRepeat*>(second))
        DeleteEventOf(second);
    DeleteEventOf(_first);
    _first = nullptr;
    holder.Finish();
    PushedWithReformat(result, this);
}

TAdditionRemover::TAdditionRemover(Doc* doc, Event* event, EventAddition* addition)
    : Tool(doc), _event(event), _addition(addition)
{
    _directHit = 1;
}

void TAdditionRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    DiscardCommand();
    CommandHolder holder;
    holder.BeginEventCommand(_event, EnglishCaption("Delete symbol at note"));
    _event->RemoveAddition(_addition);
    delete _addition;
    _addition = nullptr;
    holder.Finish();
    // The addition's room goes with it: the window lays out the bars the note's step tells.
    PushedWithReformat(result, this);
}

void TArpeggioDeleter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    CommandHolder holder;
    holder.BeginEventCommand(_chord, EnglishCaption("Delete arpeggio"));
    _chord->RemoveArpeggio();
    holder.Finish();
    PushedWithReformat(result, this);
}

// -- TArpeggioShifter

TArpeggioShifter::TArpeggioShifter(Doc* doc, SONote* chord, int grip, CPoint press)
    : Tool(doc), _chord(chord), _grip(grip), _press(press), _startX(chord->_arp.arpPos),
      _startTop(chord->_arp.arpYTop), _startBottom(chord->_arp.arpYBot)
{
    _capturePage = true;
}

void TArpeggioShifter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    if (HasPendingCommand())
        PendingCommand().Finish();
    PendingCommand().BeginEventCommand(_chord, EnglishCaption("Move arpeggio"));
    _press = click._docPoint;
    _startX = _chord->_arp.arpPos;
    _startTop = _chord->_arp.arpYTop;
    _startBottom = _chord->_arp.arpYBot;
    result.SetPush(this);
}

void TArpeggioShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    const CPoint d(click._docPoint.x - _press.x, click._docPoint.y - _press.y);
    if (_grip == 0) {
        _chord->SetArpeggioX(_startX + d.x);
        result.updateLevel = 1;
        // The arpeggio's room changes its bar's spacing: only the bars of the chord's step.
        TellPendingStepBars(result);
    } else if (_grip == 1) {
        _chord->SetArpeggioTop(_startTop + d.y);
    } else {
        _chord->SetArpeggioBottom(_startBottom + d.y);
    }
    _chord->Layout();
    result.handled = true;
    result.redraw = true;
}

void TArpeggioShifter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // A dragged end keeps a whole number of waves.
    if (_grip != 0) {
        _chord->SnapArpeggioTop();
        _chord->Layout();
    }
    // Told before the step goes with the tool: the bars of the chord's step.
    TellPendingStepBars(result);
    result.SetPop();
    result.updateLevel = 1;
    result.redraw = true;
}

void TArpeggioShifter::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == kVkSpace || key == 'Q') {
        if (!HasPendingCommand())
            PendingCommand().BeginEventCommand(_chord, EnglishCaption("Move arpeggio"));
        // none, up, down, none
        const int next = _chord->_arp.arrow == 0 ? 1 : _chord->_arp.arrow == 1 ? -1 : 0;
        _chord->SetArrow(next);
        _chord->SetStateBits(kFmtPitch);
        _chord->Layout();
    }
    result.handled = true;
    result.redraw = true;
}

// -- TEventShifter

TEventShifter::TEventShifter(Doc* doc, Event* event, int pressX)
    : Tool(doc), _event(event), _bar(event->GetMasterBar()), _grace(event->IsGrace())
{
    _capturePage = true;
    if (!_grace && _bar) {
        _columnIsNew = std::none_of(_bar->_nodeShifts.begin(), _bar->_nodeShifts.end(),
                                    [&](const NodeShift& n) { return n.time == event->_time; });
        _column = _bar->GetDistIndex(event->_time);
    }
    Rebase(pressX);
}

TEventShifter::~TEventShifter()
{
    const bool column = _column >= 0 && _bar;
    if (_command) {
        _command->SetAfter(_event->_dxUser, column ? ColumnShift() : 0);
        TheUndoManager().Push(std::move(_command));
    }
    // A column entry made for the drag and left at 0 goes again.
    if (column && _columnIsNew && ColumnShift() == 0)
        _bar->_nodeShifts.erase(_bar->_nodeShifts.begin() + _column);
}

int& TEventShifter::ColumnShift() const
{
    return _bar->_nodeShifts[static_cast<size_t>(_column)].shift;
}

void TEventShifter::Rebase(int pressX)
{
    _xRef = (ColumnMode() ? ColumnShift() : _event->_dxUser) - pressX;
}

void TEventShifter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_command)
        _command = std::make_unique<CmdEventShift>(_event);
    result.cursorId = Cursor();
    result.SetPush(this);
}

void TEventShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    const int x = _xRef + click._docPoint.x;
    result.handled = true;
    result.redraw = true;
    result.cursorId = Cursor();
    if (ColumnMode()) {
        ColumnShift() = x;
        result.updateLevel = 1;
        // The column moves the bar's events in every staff: only the bars of the drag's step.
        TellStepBars(result);
        return;
    }
    if (!_freeMove) {
        const int base = EventBaseX(_event);
        const Event* prev = _event->_prev && _event->_prev->_ibar == _event->_ibar ? _event->_prev : nullptr;
        const Event* next = _event->IsLastInBar() ? nullptr : _event->_next;
        const int lower = prev ? EventBaseX(prev) + prev->_dxUser + prev->GetRightExtent() - base : -base;
        const int barEnd = _bar ? _bar->_endX - _bar->_xPos : 0;
        const int upper = (next ? EventBaseX(next) + next->_dxUser - next->GetLeftExtent() : barEnd) - base -
                          _event->GetRightExtent();
        if (x < lower || x > upper)
            return;
    }
    _event->_dxUser = static_cast<int16_t>(x);
}

void TEventShifter::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    result.handled = true;
    result.redraw = true;
    if (!_grace) {
        _shiftMode = _shiftMode ? 0 : 1;
        Rebase(click._docPoint.x);
    }
    result.cursorId = Cursor();
}

void TEventShifter::OnKeyDown(ToolResult&, WPARAM key, LPARAM)
{
    if (key == 'Q')
        _freeMove = !_freeMove;
}

void TEventShifter::TellStepBars(ToolResult& result) const
{
    int first = 0, last = -1;
    if (_command && TheUndoManager().PushCount() == _command->MarkBefore().pushed
        && _command->BarsOfTheEditSoFar(first, last))
        result.TellEditedBars(first, last);
}

void TEventShifter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // Told before the step goes with the tool: the bars of the event's step.
    TellStepBars(result);
    result.cursorId = Cursor();
    result.SetPop();
    result.updateLevel = 2;
    result.redraw = true;
}

// -- TRestShifter

TRestShifter::TRestShifter(Doc* doc, Event* event, const StaffGrip& grip, int line)
    : Tool(doc), _event(event), _grip(grip), _startLine(line), _startUser(event->GetYUser())
{
    _capturePage = true;
    // The drag moves the rest within its bar: the step keeps that bar's own record, from which the
    // window's bars and the step's Undo and Redo are read (a key that reaches further is found by
    // comparing the voices).
    PendingCommand().BeginVoiceWrap(event->GetVoice(), EnglishCaption("Shift rest"), event->_ibar, event->_ibar);
}

TRestShifter::~TRestShifter()
{
    if (!_changed)
        DiscardCommand();
}

void TRestShifter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // The release pushes the step begun with the press: the window lays out the bars it changed.
    HandStepMark(result);
    result.SetPop();
    result.updateLevel = 2;
    result.redraw = true;
}

void TRestShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_event->GetVoice()->GetPiece() || (_event->GetVoice()->GetPiece()->_locks & 1))
        return;
    if (_pDoc)
        _grip.Follow(*_pDoc, click, _event->GetMasterStaffIndex());
    // A rest moves by whole spaces.
    const int delta = _grip.LineAt(click._docPoint.y) - _startLine;
    const int user = std::clamp(_startUser + (delta >= 0 ? delta / 2 : -((-delta) / 2)) * 2, -20, 20);
    if (user == _event->GetYUser())
        return;
    _event->SetYUser(user);
    _event->Layout();
    _changed = true;
    result.handled = true;
    result.redraw = true;
}

bool TRestShifter::ChangeValue(int mode)
{
    return ChangeEventNoteValue(*_event, mode);
}

void TRestShifter::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    Piece* piece = _event->GetVoice()->GetPiece();
    if (!piece || (piece->_locks & 1))
        return;
    // Key edits belong to the gesture's undo step, moved or not.
    switch (key) {
    case '0':
        _event->SetYUser(0);
        _event->Layout();
        _changed = true;
        break;
    case 'Q':
    case 'W':
    case 'E':
    case kVkOemPeriod:
        if (ChangeValue(key == 'Q' ? 0 : key == 'W' ? 1 : 2)) {
            _changed = true;
            result.updateLevel = 2;
        }
        break;
    case 'R': {
        CommandHolder holder;
        holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption("join with right note/rest"));
        if (!_event->CanJoinWithNext() || _event->JoinWithNext() == 0)
            holder.Discard();
        result.updateLevel = 1;
        break;
    }
    case 'S':
    case 'U':
        _event->_display ^= kInvisible;
        _changed = true;
        break;
    case 'D':
        // Small (the cue size) and back to normal.
        _event->_noteSize = static_cast<uint8_t>(_event->_noteSize == 0 ? 2 : 0);
        _event->SetStateBits(kFmtSize | kFmtPitch);
        _event->Layout();
        _changed = true;
        break;
    case 'T': {
        if (_event->_noteValue._nominalValue > 9 || dynamic_cast<BarRepeat*>(_event))
            return;
        Event* event = _event;
        if (SplitEventStep(event, true))
            _event = event;
        result.updateLevel = 1;
        break;
    }
    case kVkF1:
        WriteLog("%s", _event->Dump().c_str());
        result.handled = true;
        return;
    default: return;
    }
    result.handled = true;
    result.redraw = true;
}

// -- registration

void RegisterEventEditTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kEventRemover, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        return r.event ? new TEventRemover(c.doc, r.event) : nullptr;
    });
    factory.Register(EventToolRequest::kEventPairRemover, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        return r.event ? new TEventPairRemover(c.doc, r.event) : nullptr;
    });
    factory.Register(EventToolRequest::kArpeggioDeleter, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        return chord ? new TArpeggioDeleter(c.doc, chord) : nullptr;
    });
    factory.Register(EventToolRequest::kArpeggioShifter, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        if (!chord || !chord->_arp.HasArpeggio() || !c.click)
            return nullptr;
        auto* tool = new TArpeggioShifter(c.doc, chord, r.grip, c.click->_docPoint);
        tool->_pageIndex = c.click->_page;
        return tool;
    });
    factory.Register(EventToolRequest::kEventShifter, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        if (!r.event || !c.click)
            return nullptr;
        auto* tool = new TEventShifter(c.doc, r.event, c.click->_docPoint.x);
        tool->_pageIndex = c.click->_page;
        return tool;
    });
    factory.Register(EventToolRequest::kRestShifter, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        if (!r.event || !c.click)
            return nullptr;
        // The move mode asks for the sideways shifter of a rest.
        if (c.click->_moveMode && !dynamic_cast<BarRepeat*>(r.event)) {
            auto* tool = new TEventShifter(c.doc, r.event, c.click->_docPoint.x);
            tool->_pageIndex = c.click->_page;
            return tool;
        }
        auto* tool = new TRestShifter(c.doc, r.event, StaffGrip::OfClick(*c.click, c.click->_line), c.click->_line);
        tool->_pageIndex = c.click->_page;
        return tool;
    });
    // An attached object's answer: its remover here, any other kind from the
    // group that builds it.
    factory.Register(EventToolRequest::kAddition, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        if (const auto* symbol = std::get_if<SymbolToolRequest>(&r.additionTool)) {
            if (symbol->kind == SymbolToolRequest::kAdditionRemover && r.event && r.addition)
                return new TAdditionRemover(c.doc, r.event, r.addition);
            return TheToolFactory().Create(*symbol, c);
        }
        if (const auto* text = std::get_if<TextToolRequest>(&r.additionTool)) {
            // A note's text deleted at once (the quick-delete choice) goes like any attached object.
            if (text->kind == TextToolRequest::kAdditionRemover && r.event && r.addition)
                return new TAdditionRemover(c.doc, r.event, r.addition);
            return TheToolFactory().Create(*text, c);
        }
        if (const auto* shape = std::get_if<ShapeTool>(&r.additionTool)) {
            if (Tool* action = CreateShapeActionTool(*shape))
                return action;
            if (shape->kind == ShapeTool::kMove && shape->holder && r.event && c.click) {
                // The shape at the note follows the mouse on the staff's grid; the drag is one step.
                auto* mover = new TSymbolMoverEx(c.doc, shape->holder, c.click->_docPoint, shape->from, shape->handle);
                mover->_pageIndex = c.click->_page;
                mover->_capturePage = true;
                mover->TakeSnapSettings(*c.click);
                auto step = std::make_unique<CommandHolder>();
                step->BeginEventCommand(r.event, shape->undoCaption ? shape->undoCaption : r.undoCaption);
                mover->TakeCommand(step);
                return mover;
            }
            if (Tool* popup = CreateEventShapeRectPopup(*shape, c.doc, r.event, dynamic_cast<EventShape*>(r.addition)))
                return popup;
            return CreateEventShapePopup(*shape, c.doc, r.event, dynamic_cast<EventShape*>(r.addition));
        }
        return nullptr;
    });
}
