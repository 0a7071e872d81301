// NoteEntryTools.cpp: note and rest entry, the insert search of a click into
// a staff, and the head shifter, adder and remover.
#include "tools/NoteEntryTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "platform/UiServices.h"
#include "commands/selection/EventCommands.h"
#include "layout/shapes/RectBase.h"
#include "tools/ClickSearch.h"
#include "tools/HintWindow.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kLowestHeadLine = -16;
constexpr int kHighestHeadLine = 24;

bool PieceNotesFixed(const Event* event)
{
    const Voice* voice = event ? event->GetVoice() : nullptr;
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    return piece && (piece->_locks & 1) != 0;
}

int EventXInBar(const Event* e)
{
    return e->_xPos + e->_xShift + e->_dxUser;
}

void PlayPreviewOf(const TNotePlayer& player)
{
    if (!AppSettings::_playMouseInput)
        return;
    NotePreview preview;
    player.GetSound(preview);
    TheNotePreviewPlayer().Play(preview);
}

// Keeps a dragging tool measuring on the page the press was on.
void HoldPage(Tool& tool, const ClickInfo* click)
{
    tool._capturePage = true;
    if (click)
        tool._pageIndex = click->_page;
}

// The single tool of a one-tool result that another tool made and did not
// hand on: a shifter's own replacement after a key, for one.
void DropOwnResult(const ToolResult& result, const Tool* keep)
{
    Tool* made = result.ActionTool();
    if (made && made != keep && (result.action == ToolResult::kPush || result.action == ToolResult::kReplace))
        delete made;
}

// An inserter or adder gives way to the shifter of its new head, which takes
// the key first; the shifter's own answer to the key is not used.
void HandKeyToShifter(ToolResult& result, Tool* shifter, WPARAM key, LPARAM data)
{
    ToolResult ignored;
    shifter->OnKeyDown(ignored, key, data);
    DropOwnResult(ignored, shifter);
    result.SetReplace(shifter);
    result.updateLevel = 1;
    result.redraw = true;
}

// The flageolet head of the L key.
constexpr int kFlageoletGlyph = 309;

const char* ChangePitchCaption()
{
    return EnglishCaption("Change pitch");
}

// -- the insert search of a click into a staff

bool BarTakesNoInsert(const Voice& voice, int bar)
{
    const BarRecord& record = voice.GetBarRecord(bar);
    if (record._count != 1 || !record._first)
        return false;
    if (dynamic_cast<const BarRest*>(record._first))
        return true;
    const auto* repeat = dynamic_cast<const BarRepeat*>(record._first);
    return repeat && (repeat->_type == BarRepeat::DOUBLEBAR1 || repeat->_type == BarRepeat::DOUBLEBAR2);
}

Tool* CreateInsertTool(Voice& voice, int bar, Event* next, ToolContext& c)
{
    ClickInfo& click = *c.click;
    if (BarTakesNoInsert(voice, bar))
        return nullptr;
    if (const auto* chord = dynamic_cast<const SONote*>(next); chord && chord->_tieEnds > 0)
        return nullptr;
    EventData* templ = const_cast<EventData*>(click._pEventData);
    if (!templ)
        templ = &TheNoteTemplate();
    bool note = !click._rightButton;
    if (AppSettings::_classicInput) {
        if (click._rightButton)
            return nullptr;
        note = templ->kind != 1;
    }
    Tool* tool = nullptr;
    if (note) {
        const EventAddress at = next ? voice.GetEventAddress(next) : voice.GetBarAddress(bar);
        tool = new TNoteInserter(c.doc, at, templ, click._line, StaffGrip::OfClick(click, click._line));
    } else {
        if (!click._insideStaff)
            return nullptr;
        const bool empty = voice.GetBarRecord(bar)._count == 0;
        const bool wholeBar = empty && (templ->noteValue._nominalValue == NVWhole ||
                                        templ->noteValue.GetTicks() == voice.GetBarLength(bar));
        tool = new TRestInserter(c.doc, &voice, bar, next, templ, wholeBar);
    }
    HoldPage(*tool, &click);
    return tool;
}

// What a voice offers for a click into its staff: an event's own tool, else
// a note or rest inserted at the place.
Tool* VoiceToolForClick(const SystemSpot& spot, ToolContext& c)
{
    ClickInfo& click = *c.click;
    Piece& piece = *spot.piece;
    const int bar = spot.request.bar;
    MasterStaff* staff = piece.GetStaff(spot.request.staff);
    Event* hit = FindEventNear(spot, click);
    if (hit) {
        if (Tool* tool = CreateEventTool(*hit, c)) {
            hit->GetVoice()->MakeActiveVoice();
            return tool;
        }
    }
    if (click._moveMode)
        return nullptr;
    Voice* voice = click._restrictVoice ? click._restrictVoice : hit ? hit->GetVoice() : staff->GetActiveVoice();
    if (!voice || bar < 0 || bar >= voice->GetBarCount())
        return nullptr;
    const BarRecord& record = voice->GetBarRecord(bar);
    Event* left = nullptr;
    Event* right = nullptr;
    Event* last = nullptr;
    Event* e = record._first;
    for (int n = 0; e && n < record._count; ++n, e = e->_next) {
        last = e;
        if (EventXInBar(e) <= click._xInBar)
            left = e;
        else if (!right)
            right = e;
    }
    Event* next = nullptr;
    if (last && click._alt) {
        if (EventXInBar(last) == click._xInBar)
            return nullptr;
        next = right;
    } else if (last) {
        for (Event* neighbour : {left, right}) {
            if (!neighbour || neighbour == hit)
                continue;
            if (Tool* tool = CreateEventTool(*neighbour, c))
                return tool;
        }
        if (right) {
            if (AppSettings::_restrictedInsert)
                return nullptr;
            next = right;
        }
    }
    if (voice != staff->GetActiveVoice())
        voice->MakeActiveVoice();
    return CreateInsertTool(*voice, bar, next, c);
}

Tool* StaffObjectsTool(const SystemToolRequest& request, ToolContext& c)
{
    const ToolFactory& factory = TheToolFactory();
    if (!c.doc || !c.click)
        return nullptr;
    const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
    // In move mode the system names the mover of the staff or the system.
    const SystemToolRequest::Kind fallbackKind =
        request.fallback != SystemToolRequest::kNone ? request.fallback
        : spot                                       ? spot.request.fallback
                                                     : SystemToolRequest::kNone;
    auto fallback = [&]() -> Tool* {
        if (fallbackKind == SystemToolRequest::kNone)
            return nullptr;
        SystemToolRequest other = request;
        other.kind = fallbackKind;
        other.fallback = SystemToolRequest::kNone;
        return factory.Create(other, c);
    };
    if (!spot || spot.request.kind != SystemToolRequest::kStaffObjects || !FillStaffHit(*c.click, spot))
        return fallback();
    const SymbolToolRequest objects =
        spot.system->VoiceObjectToolForClick(spot.click, spot.request.row, spot.request.bar);
    if (objects)
        if (Tool* tool = factory.Create(objects, c))
            return tool;
    if (Tool* tool = VoiceToolForClick(spot, c))
        return tool;
    return fallback();
}

EventData* TemplateOf(const ToolContext& c)
{
    EventData* templ = c.click ? const_cast<EventData*>(c.click->_pEventData) : nullptr;
    return templ ? templ : &TheNoteTemplate();
}

} // namespace

StaffGrip StaffGrip::OfClick(const ClickInfo& click, int line)
{
    StaffGrip grip;
    grip.bottomY = click._staffBottomY;
    grip.height = click._staffHeight;
    grip.grab = click._docPoint.y - (click._staffBottomY - line * click._staffHeight / 8);
    return grip;
}

void StaffGrip::Follow(Doc& doc, const ClickInfo& click, int staff)
{
    ClickInfo probe = click;
    const SystemSpot spot = LocateSystem(doc, probe, 0);
    if (!FillStaffHit(probe, spot) || probe._hitStaff != staff)
        return;
    bottomY = probe._staffBottomY;
    height = probe._staffHeight;
}

// -- TNoteTool

TNoteTool::TNoteTool(Doc* doc) : BaseTool(doc), _template(&TheNoteTemplate())
{
    // The template is always a chord of one head.
    if (_template->notes.empty()) {
        _template->notes.emplace_back();
        _template->noteCount = 1;
    }
}

void TNoteTool::Ask(ToolResult& result, ClickInfo& click, unsigned keys, bool right)
{
    click._pEventData = _template;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    if (right) {
        tool->OnRButtonDown(result, click, keys);
        if (result.ActionTool() != tool)
            Trace("\nTool '%s' m\xfc\xdf" "te auf den Stack geschoben werden, wird aber nicht. ",
                  tool->ClassName().c_str());
    } else {
        tool->OnLButtonDown(result, click, keys);
    }
    DisposeIfNotTaken(tool, result);
}

void TNoteTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Ask(result, click, keys, false);
}

void TNoteTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    Ask(result, click, keys, true);
}

// -- TNoteInserter

TNoteInserter::TNoteInserter(Doc* doc, const EventAddress& at, EventData* templ, int line, const StaffGrip& grip)
    : Tool(doc), _at(at), _template(templ), _line(line), _grip(grip)
{
}

TNoteInserter::~TNoteInserter()
{
    StoreStep();
}

void TNoteInserter::StoreStep()
{
    if (_step)
        TheUndoManager().Push(std::move(_step));
}

void TNoteInserter::GetSound(NotePreview& out) const
{
    if (_event)
        _event->GetHeadPreview(out, 0);
}

void TNoteInserter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_event)
        return;
    auto command = std::make_unique<CmdAddNote>(_pDoc, _at, *_template, _line);
    if (!command->Execute()) {
        result.SetDelete(this);
        return;
    }
    _event = dynamic_cast<SONote*>(command->GetEvent());
    _step = std::move(command);
    PlayPreviewOf(*this);
    result.SetPush(this);
    result.updateLevel = 1;
    result.redraw = true;
    // A note changes its own bar: its accidentals, beams and ties reach no further than the
    // bars on either side, which the reformat takes along.
    if (_event)
        result.TellEditedBars(_event->_ibar, _event->_ibar);
}

void TNoteInserter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    StopNote();
    StoreStep();
    result.SetPop();
    result.updateLevel = 2;
    result.redraw = true;
    // The press entered the note; the release only lets the lines move.
    if (_event)
        result.TellEditedBars(0, -1);
}

Tool* TNoteInserter::MakeShifter()
{
    // The shifter's own step follows the insertion's.
    StoreStep();
    return THeadShifter::Following(*this, _event, 0, _line, _grip, _template);
}

void TNoteInserter::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_event || _event->IsOnPercussionStaff())
        return;
    result.SetReplace(MakeShifter());
    result.updateLevel = 1;
    result.redraw = true;
}

void TNoteInserter::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    result.handled = true;
    if (!_event || _event->IsOnPercussionStaff())
        return;
    HandKeyToShifter(result, MakeShifter(), key, data);
}

void TNoteInserter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_event)
        return;
    // Part of the insertion: undoing the note takes this along, redoing it gives it again.
    if (_step)
        _step->CycleHead();
    if (_event->IsOnAnyPercussionStaff())
        PlayNote(_pDoc, _event);
    result.handled = true;
    result.updateLevel = 1;
    result.redraw = true;
}

// -- TRestInserter

TRestInserter::TRestInserter(Doc* doc, Voice* voice, int bar, Event* next, EventData* templ, bool wholeBar)
    : Tool(doc), _voice(voice), _bar(bar), _next(next), _template(templ), _wholeBar(wholeBar),
      _classicInput(AppSettings::_classicInput)
{
}

void TRestInserter::Insert(ToolResult& result)
{
    Piece* piece = _voice->GetPiece();
    if (piece && (piece->_locks & 1) == 0) {
        CommandHolder holder;
        holder.BeginVoiceWrap(_voice, EnglishCaption("Add rest"), _bar, _bar);
        if (_wholeBar)
            _voice->InsertBarRest(_bar);
        else
            _voice->InsertRest(_bar, _next, *_template);
        result.updateLevel = 2;
        result.redraw = true;
    }
    result.SetPush(this);
}

void TRestInserter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_classicInput)
        Insert(result);
    else
        result.handled = true;
}

void TRestInserter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_classicInput)
        result.SetPop();
    else
        result.handled = true;
}

void TRestInserter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_classicInput)
        Insert(result);
    else
        result.handled = true;
}

void TRestInserter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (!_classicInput)
        result.SetPop();
    else
        result.handled = true;
}

// -- THeadShifter

THeadShifter::THeadShifter(Doc* doc, SONote* event, int head, int line, const StaffGrip& grip, EventData* templ)
    : Tool(doc), _event(event), _head(head), _line(line), _startLine(line), _grip(grip), _template(templ),
      _pieceFixed(PieceNotesFixed(event)), _lastLineChange(ToolTicks())
{
    _capturePage = true;
    PendingCommand().BeginVoiceWrap(event->GetVoice(), ChangePitchCaption());
}

THeadShifter* THeadShifter::Following(const Tool& before, SONote* event, int head, int line, const StaffGrip& grip,
                                       EventData* templ)
{
    auto* shifter = new THeadShifter(before._pDoc, event, head, line, grip, templ);
    shifter->_pageIndex = before._pageIndex;
    shifter->_pHost = before._pHost;
    return shifter;
}

THeadShifter::~THeadShifter()
{
    if (!_changed && !_rightClick)
        DiscardCommand();
}

void THeadShifter::GetSound(NotePreview& out) const
{
    _event->GetHeadPreview(out, _head);
}

void THeadShifter::Relayout()
{
    _event->_fmtflags |= kFmtHorizontal | kFmtVertical;
    _event->Layout();
}

void THeadShifter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    PlayNote(_pDoc, _event);
    result.SetPush(this);
    result.redraw = true;
}

void THeadShifter::ChangeLine(ToolResult& result, int line)
{
    if (line < kLowestHeadLine || line > kHighestHeadLine)
        return;
    int index = _head;
    if (!_event->SetHeadLine(index, line))
        return;
    _head = index;
    _line = line;
    _changed = true;
    if (MasterStaff* staff = _event->GetMasterStaff())
        staff->SetAlterationsByContext(_event->_ibar);
    PlayNote(_pDoc, _event);
    result.handled = true;
    result.updateLevel = 1;
    result.redraw = true;
    result.TellEditedBars(_event->_ibar, _event->_ibar);
}

void THeadShifter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (_keysUsed || _pieceFixed || _event->IsOnPercussionStaff())
        return;
    if (_pDoc)
        _grip.Follow(*_pDoc, click, _event->GetMasterStaffIndex());
    const int line = _grip.LineAt(click._docPoint.y);
    if (line == _line)
        return;
    _lastLineChange = ToolTicks();
    try {
        ChangeLine(result, line);
    } catch (...) {
        // The head stays where it was.
        TheUi().Beep();
    }
}

void THeadShifter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // A quick click does not change the pitch.
    const MasterStaff* staff = _event->GetMasterStaff();
    if (ToolTicks() - _lastLineChange < kQuickReleaseMs && staff && staff->_type == 0 && _line != _startLine) {
        ToolResult back;
        ChangeLine(back, _startLine);
    }
    StopNote();
    result.SetPop();
    result.updateLevel = 2;
    result.redraw = true;
    // A quick release may have put the head back.
    result.TellEditedBars(_event->_ibar, _event->_ibar);
}

void THeadShifter::StepAccidental()
{
    _event->CycleAccidental(_head);
}

void THeadShifter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_event->IsOnDrumMapStaff()) {
        _event->CycleDrumHead(_head);
        Relayout();
        PlayNote(_pDoc, _event);
        _rightClick = true;
    } else if (!_event->IsOnPercussionStaff()) {
        StepAccidental();
        _rightClick = true;
        if (MasterStaff* staff = _event->GetMasterStaff())
            staff->ProcessUpdates();
        PlayNote(_pDoc, _event);
    }
    result.handled = true;
    result.updateLevel = 1;
    result.redraw = true;
}

bool ChangeEventNoteValue(Event& event, int mode, const NoteValue* given)
{
    NoteValue value = event._noteValue;
    const NoteValue before = value;
    if (mode == 0 && value._nominalValue > 1)
        --value._nominalValue;
    else if (mode == 1 && value._nominalValue < 10)
        ++value._nominalValue;
    else if (mode == 2)
        value._augmentation = value._augmentation ? 0 : 1;
    else if (mode == 3 && given)
        value = *given;
    if (value == before && value._augmentation == before._augmentation)
        return false;
    event.SetNoteValue(value);
    event._fmtflags |= kFmtHorizontal;
    event.GetVoice()->CalcEventtimesForBar(event._ibar);
    if (Piece* piece = event.GetVoice()->GetPiece())
        piece->SetUpdateFlags(60);
    return true;
}

NoteValue SplitValueOf(const Event& event)
{
    NoteValue value = event._noteValue;
    if (value._nominalValue < 1 || value._nominalValue >= NV128th)
        return NoteValue();
    if (value._augmentation) {
        value._augmentation = 0;
        const int ticks = value.GetTicks();
        if (ticks > 0 && event._time % ticks == 0)
            return value;
    }
    ++value._nominalValue;
    return value;
}

bool SplitEventStep(Event*& event, bool rests)
{
    const NoteValue value = SplitValueOf(*event);
    Piece* piece = event->GetVoice() ? event->GetVoice()->GetPiece() : nullptr;
    if (value._nominalValue == NVUndefined || !piece)
        return false;
    // The parts stay in the note's bar, tied to each other and, where the note was tied on, the
    // last of them to the note it was tied to: the step keeps the bar, widened over what reaches
    // out of it, and tells it.
    Voice& voice = *event->GetVoice();
    int first = event->_ibar, last = event->_ibar;
    const bool bars = voice.WidenOverReaches(first, last);
    CommandHolder holder;
    if (bars)
        holder.BeginVoiceWrap(&voice, EnglishCaption("split note"), std::max(first, 0),
                              std::min(last, voice.GetBarCount() - 1));
    else
        holder.BeginVoiceWrap(&voice, EnglishCaption("split note"));
    SplitEvent(*piece, value, event, rests);
    holder.Finish();
    return true;
}

bool THeadShifter::ChangeNoteValue(int mode)
{
    return ChangeEventNoteValue(*_event, mode);
}

void THeadShifter::SetVelocity(int delta, bool absolute)
{
    Note& head = _event->GetNote(_head);
    const int value = absolute ? delta : head._vel + delta;
    head._vel = static_cast<uint8_t>(std::clamp(value, 0, 127));
    if (!_hint) {
        _hint = std::make_unique<HelpWinHolder>();
        _hint->Create();
    }
    _hint->SetText(std::string(_7_("Velocity: ", "Dynamik: ", nullptr, nullptr, nullptr, nullptr, nullptr)) +
                   std::to_string(head._vel));
    _hint->MoveToCursor();
    _hint->Show();
}

void THeadShifter::SetHeadFamily(int family)
{
    _event->SetHead(family, _head);
    Relayout();
}

void THeadShifter::SetFret(int digit, bool quick)
{
    Note& head = _event->GetNote(_head);
    const int before = head._fret;
    int fret = digit;
    if (quick && before >= 0) {
        if (before * 10 + digit <= 24)
            fret = before * 10 + digit;
        else if (digit == before)
            fret = digit + 10;
    }
    head._fret = static_cast<int8_t>(fret);
    try {
        _event->KeysFromTab();
    } catch (const std::exception&) {
        // A string beyond the staff's tuning: the head keeps its fret.
        head._fret = static_cast<int8_t>(before);
        return;
    }
    _event->SetStateBits(kFmtPitch);
    Relayout();
    PlayNote(_pDoc, _event);
}

void THeadShifter::AddInterval(int steps)
{
    if (!_event->AddHeadAtInterval(steps))
        return;
    // The new head is the one edited from now on: the highest, or with Shift the lowest.
    _head = steps < 0 ? _event->FirstSoundingHead() : _event->GetNoteCount() - 1;
    _line = _event->GetNote(_head)._line;
    Relayout();
    PlayNote(_pDoc, _event);
}

void THeadShifter::AddGraceNote(ToolResult& result)
{
    EventData data;
    data.kind = 0;
    data.grace = static_cast<uint8_t>(_template && _template->grace ? _template->grace : 1);
    const int nominal = std::clamp(_event->_noteValue._nominalValue + (_event->IsGrace() ? 0 : 1), 5, 7);
    data.noteValue = NoteValue(nominal, 0, 1, 1);
    const int line = _event->GetNote(_head)._line - 1;
    auto command = std::make_unique<CmdAddNote>(_pDoc, _event->GetEventAddress(), data, line);
    if (!command->Execute()) {
        result.SetPop();
        return;
    }
    auto* grace = dynamic_cast<SONote*>(command->GetEvent());
    TheUndoManager().Push(std::move(command));
    StaffGrip grip = _grip;
    grip.grab -= grip.height / 8;
    result.SetReplace(Following(*this, grace, 0, line, grip, _template));
    result.updateLevel = 1;
    result.redraw = true;
}

void THeadShifter::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    static uint32_t lastKeyTick = 0;
    const uint32_t now = ToolTicks();
    const bool quick = now - lastKeyTick < kQuickKeyMs;
    lastKeyTick = now;
    if (key == kVkTab) {
        const bool whole = AppSettings::_playCompleteChord;
        AppSettings::_playCompleteChord = true;
        PlayNote(_pDoc, _event);
        AppSettings::_playCompleteChord = whole;
        _keysUsed = true;
        result.handled = true;
        return;
    }
    if (_pieceFixed)
        return;
    const bool keysBefore = _keysUsed;
    const bool rightBefore = _rightClick;
    _keysUsed = true;
    _rightClick = true;
    result.handled = true;
    result.redraw = true;
    auto nothing = [&] {
        _keysUsed = keysBefore;
        _rightClick = rightBefore;
    };
    if (_event->IsOnTabStaff()) {
        int digit = -1;
        if (key >= '0' && key <= '9')
            digit = static_cast<int>(key) - '0';
        else if (key >= static_cast<WPARAM>(kVkNumpad0) && key <= static_cast<WPARAM>(kVkNumpad0 + 9))
            digit = static_cast<int>(key) - kVkNumpad0;
        else if (key == 220)
            digit = 0;
        if (digit >= 0) {
            SetFret(digit, quick);
            // Dragging still works after a fret typed.
            _keysUsed = keysBefore;
            result.updateLevel = 1;
            return;
        }
    }
    if (_event->IsOnDrumMapStaff() && key == kVkSpace) {
        _event->CycleDrumHead(_head);
        Relayout();
        PlayNote(_pDoc, _event);
        result.updateLevel = 1;
        return;
    }
    Note& head = _event->GetNote(_head);
    switch (key) {
    case 'T': {
        nothing();
        Event* event = _event;
        if (SplitEventStep(event, TheUi().IsShiftDown()))
            _event = dynamic_cast<SONote*>(event) ? static_cast<SONote*>(event) : _event;
        result.updateLevel = 2;
        break;
    }
    case 'D':
        if (_event->IsGrace())
            _event->SetGrace(_event->GetGraceKind(), !_event->IsGraceSlashed());
        else
            _event->ToggleSmallHead(_head);
        Relayout();
        break;
    // The first key of the bottom letter row (Z or Y by the keyboard's layout) and N.
    case 'N':
    case 'Y':
    case 'Z': SetHeadFamily(0); break;
    case 'X': SetHeadFamily(1); break;
    case 'C': {
        const std::vector<uint32_t> colors = QuickColorList();
        if (colors.empty()) {
            SetHeadFamily(2);
            break;
        }
        // Colour 0 first, then the listed colours, round again.
        const auto at = std::find(colors.begin(), colors.end(), static_cast<uint32_t>(_event->_color));
        _event->_color = _event->_color == 0 ? colors.front()
                         : at == colors.end() || at + 1 == colors.end() ? 0u
                                                                         : *(at + 1);
        break;
    }
    case 'V': SetHeadFamily(3); break;
    case 'B': SetHeadFamily(8); break;
    case 'L':
        if (head.IsGlyphHead() && (head._head & 0xfff) == kFlageoletGlyph)
            SetHeadFamily(0);
        else
            SetHeadFamily(Note::MakeGlyphHead(kFlageoletGlyph));
        break;
    case 'K':
        _event->CycleHeadFamily(_head);
        Relayout();
        break;
    case 'F':
        head._flags ^= Note::kParenthesis;
        _event->SetStateBits(kFmtPitch);
        Relayout();
        break;
    case kVkOem102:
        // The user's side wins over the automatic one from now on.
        head._flags = static_cast<uint8_t>((head._flags ^ Note::kShifted) | Note::kUserSide);
        _event->SetStateBits(kFmtPitch);
        Relayout();
        break;
    case 'I':
    case 'O':
        if (_event->IsOnAnyPercussionStaff() || _event->GetNoteCount() < 2) {
            nothing();
            break;
        }
        _event->InvertChord(key == 'I' ? 1 : -1);
        Relayout();
        break;
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8': {
        const int steps = static_cast<int>(key) - '1';
        const int before = _event->GetNoteCount();
        AddInterval(TheUi().IsShiftDown() ? -steps : steps);
        if (_event->GetNoteCount() == before)
            nothing();
        break;
    }
    case 'Q':
    case 'W':
    case 'E':
    case kVkOemPeriod:
        if (!ChangeNoteValue(key == 'Q' ? 0 : key == 'W' ? 1 : 2))
            nothing();
        result.updateLevel = 2;
        break;
    case 'R': {
        CommandHolder holder;
        holder.BeginVoiceWrap(_event->GetVoice(), EnglishCaption("join with right note/rest"));
        if (!_event->CanJoinWithNext() || _event->JoinWithNext() == 0)
            holder.Discard();
        result.updateLevel = 2;
        break;
    }
    case 'A':
    case 'H':
        _event->SetStemDirection(3);
        Relayout();
        break;
    case 'S':
    case 'U':
        _event->_display ^= kInvisible;
        break;
    case '0':
        // The chord's dots shown or hidden (bit 2 of its display flags).
        _event->_flag ^= 4;
        Relayout();
        break;
    case kVkOem2:
        _event->ToggleAccidental(_head, 2);
        result.updateLevel = 1;
        break;
    case kVkSpace:
        _event->RespellEnharmonic(_head, -1);
        Relayout();
        break;
    case kVkF1: SetVelocity(-10, false); break;
    case kVkF1 + 1: SetVelocity(-1, false); break;
    case kVkF1 + 2: SetVelocity(1, false); break;
    case kVkF1 + 3: SetVelocity(10, false); break;
    case kVkF1 + 4: SetVelocity(0, true); break;
    case 'G':
        nothing();
        AddGraceNote(result);
        break;
    default: nothing(); break;
    }
}

// -- THeadAdder

THeadAdder::THeadAdder(Doc* doc, SONote* event, int line, const StaffGrip& grip, EventData* templ)
    : Tool(doc), _event(event), _line(line), _grip(grip), _template(templ)
{
}

void THeadAdder::GetSound(NotePreview& out) const
{
    if (_head >= 0)
        _event->GetHeadPreview(out, _head);
}

void THeadAdder::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    auto command = std::make_unique<CmdAddHead>(_event, *_template, _line);
    if (!command->Execute())
        return;   // the window's base tool deletes an adder it does not push
    _head = command->GetHead();
    TheUndoManager().Push(std::move(command));
    PlayNote(_pDoc, _event);
    result.SetPush(this);
    result.updateLevel = 1;
    result.redraw = true;
}

void THeadAdder::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    StopNote();
    result.SetPop();
    result.updateLevel = 2;
    result.redraw = true;
}

Tool* THeadAdder::MakeShifter()
{
    return THeadShifter::Following(*this, _event, _head, _line, _grip, _template);
}

void THeadAdder::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    if (_head < 0)
        return;
    result.SetReplace(MakeShifter());
    result.updateLevel = 1;
    result.redraw = true;
}

void THeadAdder::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    result.handled = true;
    if (_head < 0 || _event->IsOnPercussionStaff())
        return;
    HandKeyToShifter(result, MakeShifter(), key, data);
}

void THeadAdder::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_head < 0)
        return;
    if (_event->IsOnAnyPercussionStaff()) {
        _event->CycleDrumHead(_head);
        _event->Layout();
    } else {
        _event->CycleAccidental(_head);
        PlayNote(_pDoc, _event);
    }
    result.handled = true;
    result.updateLevel = 1;
    result.redraw = true;
}

// -- THeadRemover

void THeadRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    auto command = std::make_unique<CmdDeleteHead>(_event, _head);
    if (!command->Execute())
        return;   // not pushed: the base tool deletes it
    TheUndoManager().Push(std::move(command));
    result.SetPush(this);
    result.updateLevel = 2;
    result.redraw = true;
}

// -- registration

void RegisterNoteTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kStaffObjects, StaffObjectsTool);
    factory.RegisterNamed("NoteTool", [](ToolContext& c) -> Tool* { return new TNoteTool(c.doc); });
    factory.Register(EventToolRequest::kHeadShifter, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        if (!chord || r.head < 0)
            return nullptr;
        auto* tool = new THeadShifter(c.doc, chord, r.head, r.line, StaffGrip::OfClick(*c.click, r.line),
                                      TemplateOf(c));
        HoldPage(*tool, c.click);
        return tool;
    });
    factory.Register(EventToolRequest::kHeadAdder, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        if (!chord)
            return nullptr;
        auto* tool =
            new THeadAdder(c.doc, chord, r.line, StaffGrip::OfClick(*c.click, r.line), TemplateOf(c));
        HoldPage(*tool, c.click);
        return tool;
    });
    factory.Register(EventToolRequest::kHeadRemover, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        return chord && r.head >= 0 ? new THeadRemover(c.doc, chord, r.head) : nullptr;
    });
}
