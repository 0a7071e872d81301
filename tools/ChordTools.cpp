// ChordTools.cpp: the chord tool, the chord editor and the chord mover.
#include "tools/ChordTools.h"

#include "commands/selection/AnchorCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/PositionCommands.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "notation/ChordBase.h"
#include "notation/EventChord.h"
#include "notation/MoverSettings.h"
#include "platform/UiServices.h"
#include "text/TextObject.h"
#include "tools/ClickSearch.h"
#include "tools/ToolClock.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "voices/Event.h"
#include "voices/EventAddress.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <cmath>
#include <functional>

namespace {

// The system's text-beam cursor of the chord tool.
constexpr int kChordBeamCursor = 32513;
// The cursors of the three move modes.
constexpr int kChordModeCursors[3] = {151, 152, 153};
// A plain click on a chord: released this soon and this near the press.
constexpr uint32_t kChordClickMs = 500;
constexpr long kChordClickDistanceSquared = 3;
// The preview of a chord: MIDI channel 16 (15 counted from 0), program 4, its notes
// one after another, 150 ms apart, as a player strums them.
constexpr int kChordPreviewChannel = 15;
constexpr int kChordPreviewProgram = 4;
constexpr int kChordPreviewDelay = 150;

ToolResult ChordRedrawn()
{
    ToolResult r;
    r.redraw = true;
    r.handled = true;
    return r;
}

ToolResult ChordPopped(int update)
{
    ToolResult r = ChordRedrawn();
    r.SetPop();
    r.updateLevel = update;
    return r;
}

const char* ChangeChordCaption()
{
    return _7_("Change chordsymbol", "Akkordsymbol \xE4ndern", "", "", "", "", "");
}

std::unique_ptr<CommandHolder> ChordEventStep(Event* event, const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    step->BeginEventCommand(event, caption);
    return step;
}

bool ChordTextIsValid(const std::string& text)
{
    if (text.empty())
        return true;
    ChordBase probe;
    std::string suffix;
    return probe.Parse(text, suffix) == ChordBase::kParseOk;
}

} // namespace

void SpreadAttachmentHeight(Event& event, const EventAddition* moved, int mode, int y,
                            const std::function<bool(const EventAddition*)>& sameKind,
                            int32_t MasterStaff::*staffHeight, void (Event::*reset)())
{
    Piece* piece = event.GetPiece();
    const int staff = event.GetVoice() ? event.GetVoice()->GetStaffIndex() : -1;
    if (!piece || staff < 0)
        return;
    if (mode == 1) {
        if (const SystemLine* system = ChordSystemOfBar(*piece, event.GetEventAddress().bar))
            ForEachStaffEvent(*piece, staff, system->GetFirstBar(), system->GetLastBar(), [&](Event& e) {
                for (EventAddition* a : e._additions)
                    if (a != moved && sameKind(a))
                        a->SetY(y);
            });
    } else if (mode == 2) {
        if (MasterStaff* master = piece->GetStaff(staff)) {
            const double scale = event.GetScaleFactor();
            master->*staffHeight = static_cast<int32_t>(std::lround(scale > 0 ? y / scale : y));
            ForEachStaffEvent(*piece, staff, -1, -1, [reset](Event& e) { (e.*reset)(); });
        }
    }
}

const SystemLine* ChordSystemOfBar(Piece& piece, int bar)
{
    const PieceLayout* layout = piece.FindLayout();
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->NumSystems(); ++i) {
        const SystemLine* system = layout->GetSystem(i);
        if (bar >= system->GetFirstBar() && bar <= system->GetLastBar())
            return system;
    }
    return nullptr;
}

void ForEachStaffEvent(Piece& piece, int staff, int first, int last, const std::function<void(Event&)>& visit)
{
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        if (voice->GetStaffIndex() != staff)
            continue;
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next) {
            const int bar = e->GetEventAddress().bar;
            if (first >= 0 && (bar < first || bar > last))
                continue;
            visit(*e);
        }
    }
}

Event* NextChordPosition(const Event* event)
{
    for (Event* e = event ? event->_next : nullptr; e; e = e->_next)
        if (e->IsStaffShownInSystem())
            return e;
    return nullptr;
}

Event* PreviousChordPosition(const Event* event)
{
    for (Event* e = event ? event->_prev : nullptr; e; e = e->_prev)
        if (e->IsStaffShownInSystem())
            return e;
    return nullptr;
}

bool CursorAtTextStart(const TextObject& text)
{
    const TextCursor* cursor = text.GetCursor();
    return !cursor || cursor->_position <= 0;
}

bool CursorAtTextEnd(const TextObject& text)
{
    const TextCursor* cursor = text.GetCursor();
    return !cursor || cursor->_position >= text.Length();
}

std::string InvalidChordText(const std::string& text)
{
    // The same German text in every language.
    return "Akkordsymbol ung\xFCltig: \"" + text + "\"";
}

// -- TChordTool

TChordTool::TChordTool(Doc* doc, bool oneShot) : BaseTool(doc), _oneShot(oneShot)
{
}

TChordTool::~TChordTool()
{
    delete _waiting;
}

void TChordTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateToolForClick(context)) {
        if (dynamic_cast<TChordMover*>(tool)) {
            tool->OnLButtonDown(result, click, keys);
            DisposeIfNotTaken(tool, result);
            return;
        }
        delete tool;
    }
    ClickInfo probe = click;
    if (!HitEvent(*_pDoc, probe) || !probe._hitEvent)
        return;
    Event* event = probe._hitEvent;
    EventChord* chord = nullptr;
    const bool existing = event->FindChordSymbol(chord);
    auto step = ChordEventStep(event, existing ? _7_("Edit chord", "Akkord bearbeiten", "", "", "", "", "")
                                               : _7_("Add chord", "Akkord zuf\xFCgen", "", "", "", "", ""));
    delete _waiting;
    _waiting = TChordEditor::Open(_pDoc, event, std::move(step));
    if (_waiting)
        _waiting->_pHost = _pHost;
    result = ChordRedrawn();
}

void TChordTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_waiting) {
        result = ChordRedrawn();
        result.SetPush(_waiting);
        _waiting = nullptr;
        return;
    }
    if (_oneShot)
        result = ChordPopped(0);
}

void TChordTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TChordTool::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    result.cursorId = kChordBeamCursor;
    result.handled = true;
}

void TChordTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == kVkEscape) {
        if (_oneShot)
            result = ChordPopped(0);
        return;
    }
    if ((key == kVkAdd || key == kVkSubtract) && TheUi().IsCtrlDown()) {
        Piece* piece = GetActivePiece();
        if (!piece)
            return;
        CommandHolder step;
        step.BeginDocWrap(_pDoc, _7_("Change chordsize", "Akkordgr\xF6\xDF" "e \xE4ndern", "", "", "", "", ""));
        ScaleChordSymbols(*piece, key == kVkAdd ? 1.1 : 1 / 1.1);
        result = ChordRedrawn();
        result.updateLevel = 2;
    }
}

// -- TChordEditor

TChordEditor::TChordEditor(Doc* doc, std::unique_ptr<TextObject> text, EventChord* chord,
                           std::unique_ptr<CommandHolder> command)
    : TTextEditor(text.get(), 0, 0, doc), _ownedText(std::move(text)), _chord(chord),
      _event(chord ? chord->GetOwner() : nullptr)
{
    if (!command && _event)
        command = ChordEventStep(_event, ChangeChordCaption());
    if (command)
        TakeCommand(command);
    ChordBase& base = _chord->Symbol()._chord;
    _openingText = _ownedText->GetChars();
    if (!_openingText.empty())
        _rootRestore = (base._chordFlags & ChordBase::kHideRoot) ? 1 : -1;
    base._chordFlags |= ChordBase::kEditing;
    CurrentChordEditObject() = _ownedText.get();
    ShowValidity();
}

TChordEditor* TChordEditor::Open(Doc* doc, Event* event, std::unique_ptr<CommandHolder> command)
{
    if (!event)
        return nullptr;
    Piece* piece = event->GetPiece();
    if (!piece || !piece->_pStyles)
        return nullptr;
    EventChord* chord = nullptr;
    if (!event->FindChordSymbol(chord)) {
        // The step is open before the chord is attached, so that undo takes it away.
        if (!command)
            command = ChordEventStep(event, ChangeChordCaption());
        chord = new EventChord(std::string());
        event->AddAddition(chord);
    }
    std::unique_ptr<TextObject> text = chord->Symbol()._chord.CreateTextObject(*piece->_pStyles);
    text->CreateCursor();
    text->SetCursorToEnd(false);
    return new TChordEditor(doc, std::move(text), chord, std::move(command));
}

TChordEditor::~TChordEditor()
{
    if (CurrentChordEditObject() == _ownedText.get())
        CurrentChordEditObject() = nullptr;
    CurrentChordEditFlags() = kTextDrawHighlight;
    const std::string text = _ownedText ? _ownedText->GetChars() : std::string();
    // Left as it was opened (a new chord left empty included): no step.
    if (text == _openingText)
        DiscardCommand();
    if (_chord && _event) {
        ChordBase& base = _chord->Symbol()._chord;
        if (!text.empty() && ChordTextIsValid(text)) {
            base.SetFromText(text);
            base._chordFlags &= static_cast<uint8_t>(~ChordBase::kEditing);
            if (text == _openingText) {
                if (_rootRestore == 1)
                    base._chordFlags |= ChordBase::kHideRoot;
                else if (_rootRestore == -1)
                    base._chordFlags &= static_cast<uint8_t>(~ChordBase::kHideRoot);
            }
            _chord->Symbol().UpdateFormat();
            _chord->UpdateBounds();
            if (Voice* voice = _event->GetVoice())
                voice->SetUpdateFlags(4);
            _event->CalcAdditionPositions();
        } else if (text.empty()) {
            _event->RemoveAddition(_chord);
            delete _chord;
            _chord = nullptr;
        } else {
            // Left while not valid (the window closed): the chord stays as it was.
            base._chordFlags &= static_cast<uint8_t>(~ChordBase::kEditing);
        }
    }
    ForgetText();
    _ownedText.reset();
    // The Tool part records the step as it goes.
}

bool TChordEditor::IsValid() const
{
    return ChordTextIsValid(_ownedText ? _ownedText->GetChars() : std::string());
}

void TChordEditor::ShowValidity()
{
    CurrentChordEditFlags() = kTextDrawHighlight | (IsValid() ? 0 : kTextDrawRed);
}

void TChordEditor::ShowInvalidChord() const
{
    ShowErrorF("%s", InvalidChordText(_ownedText->GetChars()).c_str());
}


bool TChordEditor::MoveTo(ToolResult& result, Event* target)
{
    if (!target)
        return false;
    if (!IsValid()) {
        ShowInvalidChord();
        result = ChordRedrawn();
        return true;
    }
    TChordEditor* next = Open(_pDoc, target, nullptr);
    if (!next)
        return false;
    next->_pHost = _pHost;
    result = ChordRedrawn();
    result.SetReplace(next);
    result.updateLevel = 2;
    const EventAddress at = target->GetEventAddress();
    result.scrollRequest = true;
    result.scrollBar = at.bar;
    result.scrollStaff = at.staff;
    return true;
}

void TChordEditor::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ChordRedrawn();
}

void TChordEditor::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (!IsValid()) {
        ShowInvalidChord();
        result = ChordRedrawn();
        return;
    }
    result = ChordPopped(2);
}

void TChordEditor::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (IsValid() && _ownedText->HasCursor())
        _ownedText->RemoveCursor();
    result = ChordRedrawn();
}

void TChordEditor::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result = ChordRedrawn();
    if (!_ownedText->HasCursor()) {
        result.SetPop();
        result.updateLevel = 2;
    }
}

void TChordEditor::OnMouseMove(ToolResult&, ClickInfo&, unsigned)
{
    // The mouse selects nothing in a chord name.
}

void TChordEditor::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    const bool ctrl = TheUi().IsCtrlDown();
    switch (key) {
    case kVkReturn:
    case kVkEscape:
        if (IsValid()) {
            result = ChordPopped(2);
        } else {
            ShowInvalidChord();
            result = ChordRedrawn();
        }
        return;
    case kVkLeft:
    case kVkBack:
        if (((key == kVkLeft && ctrl) || CursorAtTextStart(*_ownedText)) && MoveTo(result, PreviousChordPosition(_event)))
            return;
        break;
    case kVkRight:
        if ((ctrl || CursorAtTextEnd(*_ownedText)) && MoveTo(result, NextChordPosition(_event)))
            return;
        break;
    default: break;
    }
    TTextEditor::OnKeyDown(result, key, data);
    if (result.handled) {
        ShowValidity();
        result.updateLevel = 2;
    }
}

void TChordEditor::OnChar(ToolResult& result, WPARAM ch, LPARAM)
{
    const bool ctrl = TheUi().IsCtrlDown();
    if (ch == '\t') {
        if (MoveTo(result, TheUi().IsShiftDown() ? PreviousChordPosition(_event) : NextChordPosition(_event)))
            return;
        ShowValidity();
        result = ChordRedrawn();
        return;
    }
    if (ch < 32 || ch > 255)
        return;
    const bool atEnd = CursorAtTextEnd(*_ownedText);
    if (ch != ' ' || ctrl || !atEnd)
        _ownedText->InsertChar(static_cast<char>(ch));
    ShowValidity();
    result = ChordRedrawn();
    if (ch == ' ' && !ctrl && atEnd)
        MoveTo(result, NextChordPosition(_event));
}

// -- TChordMover

TChordMover::TChordMover(Doc* doc, EventChord* chord, CPoint press)
    : Tool(doc), _chord(chord), _event(chord ? chord->GetOwner() : nullptr), _press(press),
      _start(chord ? chord->GetPos() : CPoint())
{
    _directHit = 1;
    _mode = 0;
    if (_event) {
        auto step = std::make_unique<CommandHolder>();
        step->Begin(std::make_unique<ChordPosCommand>(_event));
        TakeCommand(step);
    }
}

int TChordMover::ModeCursor() const
{
    return kChordModeCursors[_mode < 0 || _mode > 2 ? 0 : _mode];
}

void TChordMover::NextMode()
{
    _mode = (_mode + 1) % 3;
}

void TChordMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ChordRedrawn();
    result.SetPush(this);
    result.cursorId = ModeCursor();
}

void TChordMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_chord || !_event || !(keys & MK_LBUTTON))
        return;
    MoverSettings settings;
    _chord->MoveTo(_start.x + click._docPoint.x - _press.x, _start.y + click._docPoint.y - _press.y, settings);
    _changed = true;
    SpreadAttachmentHeight(
        *_event, _chord, _mode, _chord->GetPos().y,
        [](const EventAddition* a) { return dynamic_cast<const EventChord*>(a) != nullptr; }, &MasterStaff::_yChord,
        &Event::ResetChordSymbolsY);
    result = ChordRedrawn();
    result.cursorId = ModeCursor();
}

void TChordMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    TNotePlayer::StopNote();
    const long dx = click._docPoint.x - _press.x;
    const long dy = click._docPoint.y - _press.y;
    const bool quick = ToolTicks() - _creationTick < kChordClickMs;
    if (!_keyUsed && quick && dx * dx + dy * dy < kChordClickDistanceSquared && _event) {
        DiscardCommand();
        if (TChordEditor* editor = TChordEditor::Open(_pDoc, _event, nullptr)) {
            editor->_pHost = _pHost;
            result = ChordRedrawn();
            result.SetReplace(editor);
            return;
        }
    }
    // A press held without moving changes nothing and leaves no step.
    if (!_changed)
        DiscardCommand();
    result = ChordPopped(2);
}

void TChordMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    NextMode();
    result = ChordRedrawn();
    result.cursorId = ModeCursor();
}

void TChordMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (!_chord || !_event)
        return;
    ChordBase& base = _chord->Symbol()._chord;
    const char* caption = nullptr;
    switch (key) {
    case ' ': {
        NotePreview preview;
        preview.channel = kChordPreviewChannel;
        preview.program = kChordPreviewProgram;
        preview.delay = kChordPreviewDelay;
        const MasterStaff* staff = _event->GetMasterStaff();
        base.GetMidiKeys(preview.notes, staff ? staff->_transposition.GetChromaticStep() : 0);
        TheNotePreviewPlayer().Play(preview);
        _keyUsed = true;
        result.handled = true;
        return;
    }
    case '0':
        if (Piece* piece = _event->GetPiece())
            if (_event->GetVoice())
                ForEachStaffEvent(*piece, _event->GetVoice()->GetStaffIndex(), -1, -1,
                                  [](Event& e) { e.ResetChordSymbolX(); });
        break;
    case 'E':
        base._chordFlags ^= ChordBase::kBrackets;
        caption = _7_("Change bracket-type", "Klammertyp \xE4ndern", "", "", "", "", "");
        break;
    case 'Q':
        base._chordFlags ^= ChordBase::kHideRoot;
        caption = _7_("Change chord-properties", "Akkordeigenschaften \xE4ndern", "", "", "", "", "");
        break;
    case 'W':
        base._chordFlags ^= ChordBase::kParentheses;
        caption = _7_("Change chord-bracket", "Akkordklammer \xE4ndern", "", "", "", "", "");
        break;
    case 'R':
        NextMode();
        result.cursorId = ModeCursor();
        return;
    default: return;
    }
    _changed = true;
    if (caption && HasPendingCommand())
        PendingCommand().SetCaption(caption);
    _chord->UpdateBounds();
    if (_pDoc)
        _pDoc->SetModified();
    result = ChordRedrawn();
}

// -- registration

void RegisterChordTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kChordMover, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<EventChord*>(r.holder);
        if (!chord || !chord->GetOwner() || !c.click)
            return nullptr;
        auto* mover = new TChordMover(c.doc, chord, c.click->_docPoint);
        mover->_pageIndex = c.click->_page;
        mover->_capturePage = true;
        return mover;
    });
    factory.RegisterNamed("ChordTool", [](ToolContext& c) -> Tool* { return new TChordTool(c.doc, false); });
    factory.RegisterNamed("PushChordTool", [](ToolContext& c) -> Tool* { return new TChordTool(c.doc, true); });
}
