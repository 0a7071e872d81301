// TextTools.cpp: dragging a text, clicking it into the in-place editor, the
// text palette's base tool and the text joiner.
#include "tools/TextTools.h"

#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/RecordCommands.h"
#include "commands/undo/SystemTextTempoStep.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "text/AttachedText.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/VText.h"
#include "tools/ShapeRemovers.h"
#include "voices/StaffBar.h"
#include "notation/EventAddition.h"
#include "notation/MasterbarAddition.h"
#include "notation/MoverSettings.h"
#include "notation/StaffbarAddition.h"
#include "text/TextEditSession.h"
#include "text/TextObject.h"
#include "tools/ClickSearch.h"
#include "tools/TextEditor.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/KeyCodes.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Takes a note's text that editing left empty out of its event: the edit
// session runs it when the editor ends on an empty text.
class EventTextRemoval : public CommandBase
{
public:
    EventTextRemoval(Event* event, EventAddition* text) : _event(event), _text(text) {}
    bool Execute() override
    {
        if (!_event || !_text)
            return false;
        _event->RemoveAddition(_text);
        delete _text;
        _text = nullptr;
        return true;
    }
    bool Undo() override { return false; }
    bool Redo() override { return false; }
    const char* GetName() const override { return ""; }
    int GetSize() const override { return 0; }

private:
    Event* _event;
    EventAddition* _text;
};

// A release this near the press (squared, in 1/100 mm) is a click, not a drag.
constexpr long kClickDistanceSquared = 3;

// The piece a score text belongs to: through its note, its staff bar or its
// bar; null for texts outside the pieces (page texts, headings).
Piece* PieceOwningText(const TextObject* text)
{
    if (auto* onEvent = dynamic_cast<const EventText*>(text))
        if (Event* event = onEvent->GetOwner())
            if (Voice* voice = event->GetVoice())
                if (Piece* piece = voice->GetPiece())
                    return piece;
    if (auto* onStaff = dynamic_cast<const BarText*>(text))
        if (StaffBar* bar = onStaff->StaffbarAddition::GetOwner())
            if (Piece* piece = bar->GetPiece())
                return piece;
    if (auto* onSystem = dynamic_cast<const MBarText*>(text))
        if (MasterBar* bar = onSystem->MasterbarAddition::GetOwner(); bar && bar->_piece)
            return bar->_piece;
    return nullptr;
}

// Where a bar's system texts are measured from: the bar's x in its system
// and the top staff line of that system.
CPoint SystemTextOrigin(Piece& piece, int bar)
{
    const MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    const int x = master ? master->_xPos : 0;
    const PieceLayout* layout = piece.FindLayout();
    const int system = layout ? layout->FindSystemOfBar(bar) : -1;
    if (system < 0)
        return CPoint(x, 0);
    return CPoint(x, layout->GetSystem(system)->GetStaffY(0));
}

MasterStaff* StaffOfNoteText(const TextObject& text)
{
    auto* onEvent = dynamic_cast<const EventText*>(&text);
    Event* event = onEvent ? onEvent->GetOwner() : nullptr;
    return event ? event->GetMasterStaff() : nullptr;
}

// The step of a staff's name typed into: it keeps the staff's record, names included, and changes
// no bar. The name's width may set every system's indent, which the layout measures anew each
// time and lays out again every system that takes another place: so the typing, its Undo and its
// Redo tell the layout no bar, where the piece stood laid out with nothing waiting at its begin.
class StaffNameStep : public MasterStaffCommand
{
public:
    StaffNameStep(MasterStaff* staff, const char* caption)
        : MasterStaffCommand(staff, caption), _pieceIndex(_doc ? _doc->GetPieceIndex(staff->_pPiece) : -1)
    {
        _settledAtBegin = _doc && StandsLaidOutAndSettled(*_doc, *staff->_pPiece);
    }

    bool Undo() override { return LaidOutAfter(MasterStaffCommand::Undo()); }
    bool Redo() override { return LaidOutAfter(MasterStaffCommand::Redo()); }
    bool BarsOfTheEdit(int& first, int& last) const override
    {
        first = 0;
        last = -1;
        return _settledAtBegin;
    }
    // The typing changes nothing but the name, whatever it held in between; the piece must stand
    // laid out, with nothing waiting, before this event's end of it.
    bool GoesOnInThisEvent() override
    {
        Piece* piece = _doc && _doc->IsValidPieceIndex(_pieceIndex) ? _doc->GetPiece(_pieceIndex) : nullptr;
        _settledAtBegin = piece && StandsLaidOutAndSettled(*_doc, *piece);
        if (!_settledAtBegin)
            return false;
        CountAsBegunNow();
        return true;
    }

private:
    bool LaidOutAfter(bool restored)
    {
        Piece* piece = restored && _doc->IsValidPieceIndex(_pieceIndex) ? _doc->GetPiece(_pieceIndex) : nullptr;
        if (!piece)
            return restored;
        if (StandsLaidOutAndSettled(*_doc, *piece))
            LayOutToldBars(*_doc, *piece, 0, -1);
        else
            piece->SetUpdateFlags(Piece::kAllFormatting);
        return true;
    }

    int _pieceIndex;
    bool _settledAtBegin = false;
};

// The editor of a staff's name: closed without a change, it leaves the layout as it stands.
class TStaffNameEditor : public TTextEditor
{
public:
    TStaffNameEditor(TextObject* text, int originX, int originY, Doc* doc)
        : TTextEditor(text, originX, originY, doc), _start(text ? TextSignature(*text) : std::string())
    {
    }

    void OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys) override
    {
        const bool unchanged = Unchanged();
        TTextEditor::OnLButtonDown(result, click, keys);
        LayOutNothingIfUnchanged(result, unchanged);
    }
    void OnKeyDown(ToolResult& result, WPARAM key, LPARAM keyData) override
    {
        const bool unchanged = Unchanged();
        TTextEditor::OnKeyDown(result, key, keyData);
        LayOutNothingIfUnchanged(result, unchanged);
    }

private:
    bool Unchanged()
    {
        const TextObject* text = EditedText();
        return text && text->Length() > 0 && TextSignature(*text) == _start;
    }
    // The editor pops with the name as it stood: nothing to lay out.
    void LayOutNothingIfUnchanged(ToolResult& result, bool unchanged) const
    {
        if (unchanged && result.action == ToolResult::kPop)
            result.updateLevel = 0;
    }

    std::string _start;
};

} // namespace

void AlignTextsOfStyle(Piece& piece, const TextObject& text, int y, bool noteTexts)
{
    const int slot = text.GetStyle().slot;
    const auto follows = [&](TextObject* other) { return other && other != &text && other->GetStyle().slot == slot; };
    MasterBarList& bars = piece.GetBarList();
    for (int b = 0; b < bars.NumBars(); ++b) {
        MasterBar* bar = bars.GetBar(static_cast<unsigned>(b));
        for (int i = 0; i < bar->NumAdditions(); ++i)
            if (auto* t = dynamic_cast<MBarText*>(bar->GetAddition(i)); follows(t))
                t->SetY(y);
    }
    MasterStaff* noteStaff = noteTexts ? StaffOfNoteText(text) : nullptr;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff* staff = piece.GetStaff(s);
        for (int b = 0; b < bars.NumBars(); ++b)
            if (StaffBar* bar = staff->GetStaffBar(b))
                for (StaffbarAddition* a : bar->_additions)
                    if (auto* t = dynamic_cast<BarText*>(a); follows(t))
                        t->SetY(y);
    }
    // A note's text takes the texts of its style on the notes of its staff along.
    if (!noteStaff)
        return;
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (Event* e = piece.GetVoice(v)->GetFirstEvent(); e; e = e->_next) {
            if (e->GetMasterStaff() != noteStaff)
                continue;
            for (EventAddition* a : e->_additions)
                if (auto* t = dynamic_cast<EventText*>(a); follows(t))
                    t->SetY(y);
        }
}

TTextMover::TTextMover(Doc* doc, TextObject* text, CPoint press, CPoint start, CPoint editorOrigin,
                       std::unique_ptr<CommandHolder> command, bool noEdit, bool styleLocked)
    : Tool(doc), _text(text), _press(press), _start(start), _editorOrigin(editorOrigin), _noEdit(noEdit),
      _styleLocked(styleLocked), _command(std::move(command)), _barUnderMouse(doc, HoverPair::kStaffBar)
{
    _directHit = 1;
    if (_text)
        _text->_state |= Selectable::kPicked;
    // Choosing a quick text by key starts afresh after a text was taken.
    TheLastQuickText().clear();
    _piece = PieceOwningText(_text);
}

TTextMover::~TTextMover()
{
    _barUnderMouse.Clear();
    if (_text)
        _text->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    // The held step is recorded as the mover goes (the holder's own end).
}

void TTextMover::DiscardStep()
{
    if (_command)
        _command->Discard();
}

void TTextMover::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
}

void TTextMover::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_text || !(keys & MK_LBUTTON))
        return;
    if (_reanchor)
        ReanchorUnder(click);
    else
        _barUnderMouse.Clear();
    const CPoint p = click._docPoint;
    const int x = _start.x + p.x - _press.x;
    const int y = _start.y + p.y - _press.y;
    MoverSettings settings;
    if (_verticalOnly)
        _text->SetY(y);
    else
        _text->MoveTo(x, y, settings);
    _text->NotifyListenerCode1(p.x - _press.x, p.y - _press.y);
    if (_applyToAll && _piece)
        AlignTextsOfStyle(*_piece, *_text, _text->GetPos().y, true);
    result.redraw = true;
    result.handled = true;
}

void TTextMover::ReanchorUnder(const ClickInfo& click)
{
    if (!_pDoc || !_piece)
        return;
    ClickInfo probe = click;
    probe._anchorKind = 1;
    if (!HitEvent(*_pDoc, probe) || probe._hitSystem == nullptr || probe._hitSystem->_pPiece != _piece ||
        probe._hitBar < 0 || probe._hitBar >= _piece->NumBars()) {
        _barUnderMouse.Clear();
        return;
    }
    // The bar under the mouse is outlined, also over a staff the text does not go to.
    _barUnderMouse.Update(_piece, probe._hitBar, probe._hitStaff);
    CPoint moved;
    if (auto* onStaff = dynamic_cast<BarText*>(_text)) {
        // A staff text stays on its staff: another staff under the mouse leaves it in its bar.
        StaffBar* own = onStaff->StaffbarAddition::GetOwner();
        MasterStaff* staff = own ? own->_pMS : nullptr;
        if (!staff || probe._hitStaff != staff->GetIndex())
            return;
        StaffBar* target = staff->GetStaffBar(probe._hitBar);
        if (!target || target == own || probe._hitBar >= _piece->NumBars())
            return;
        if (!StepOverThePiece(*own))
            return;
        const CPoint from = own->GetOrigin();
        const CPoint to = target->GetOrigin();
        own->RemoveShape(onStaff);
        own->CalcAdditionsYRange();
        target->AddAddition(onStaff);
        staff->UpdateBarExtents();
        moved = CPoint(to.x - from.x, to.y - from.y);
    } else if (auto* onSystem = dynamic_cast<MBarText*>(_text)) {
        MasterBar* own = onSystem->MasterbarAddition::GetOwner();
        // A rehearsal mark belongs to its bar.
        if (!own || own->_rehearsalText == onSystem || probe._hitBar >= _piece->NumBars())
            return;
        MasterBar* target = _piece->GetBarList().GetBar(static_cast<unsigned>(probe._hitBar));
        if (!target || target == own)
            return;
        StepOverThePiece(*own);
        const CPoint from = SystemTextOrigin(*_piece, own->GetIndex());
        const CPoint to = SystemTextOrigin(*_piece, probe._hitBar);
        own->RemoveAddition(onSystem);
        target->AddAddition(onSystem);
        moved = CPoint(to.x - from.x, to.y - from.y);
        const MasterStaff* reference = onSystem->Staff();
        TextStyleManager* styles = onSystem->GetManager();
        Trace("iNew1=%d\n", reference ? static_cast<int>(reference->_size) : 0);
        Trace("iNew2=%d\n", AttachedText::StaffScaleIndex(reference, styles));
    } else {
        return;
    }
    // The stored position now counts from the new bar: the drag's start moves
    // with it, so that the text stays under the mouse.
    _text->SetPos(CPoint(_text->GetPos().x - moved.x, _text->GetPos().y - moved.y));
    _start.x -= moved.x;
    _start.y -= moved.y;
    _reanchored = true;
    FollowNewStaffSize();
}

bool TTextMover::StepOverThePiece(StaffBar& own)
{
    if (!_command || !_command->HoldsStaffBarStep())
        return true;
    const auto& additions = own._additions;
    if (std::find(additions.begin(), additions.end(), dynamic_cast<StaffbarAddition*>(_text)) == additions.end()
        || !_piece)
        return false;
    // The bar is put back as the step found it and the step begins again over the whole piece as
    // it stood then. The bar's objects as the drag left them are kept out of it meanwhile and then
    // put back, so that the text dragged stays the very object the window and the mover point at.
    StaffBarSnapshot soFar;
    own.CloneAdditions(soFar);
    std::vector<StaffbarAddition*> dragged;
    dragged.swap(own._additions);
    const std::string caption = _command->PendingCaption();
    _command->Cancel();
    _command->BeginPieceWrap(_piece, caption.c_str());
    own.RestoreAdditions(soFar);
    own.DeleteAllAdditions();
    own._additions.swap(dragged);
    if (MasterStaff* staff = own._pMS)
        staff->UpdateBarExtents();
    return true;
}

void TTextMover::StepOverThePiece(MasterBar& own)
{
    if (!_command || !(_command->HoldsMasterBarStep() || _tempoStep) || !_piece)
        return;
    // As for a staff text: the bar's own objects, the dragged one among them, are taken out while
    // the bar is put back and the step begins again over the piece, and then take the place of the
    // copies put back; the bar's rehearsal mark stays the one of the objects it was.
    std::vector<MasterbarAddition*> dragged;
    int mark = -1;
    for (int i = 0; i < own.NumAdditions(); ++i)
        if (own.GetAddition(i) == own._rehearsalText)
            mark = i;
    while (own.NumAdditions() > 0) {
        MasterbarAddition* addition = own.GetAddition(0);
        own.RemoveAddition(addition);
        dragged.push_back(addition);
    }
    const std::string caption = _command->PendingCaption();
    _command->Cancel();
    _command->BeginPieceWrap(_piece, caption.c_str());
    while (own.NumAdditions() > 0) {
        MasterbarAddition* copy = own.GetAddition(0);
        own.RemoveAddition(copy);
        delete copy;
    }
    for (MasterbarAddition* addition : dragged)
        own.AddAddition(addition);
    if (mark >= 0)
        own._rehearsalText = dragged[static_cast<size_t>(mark)];
}

void TTextMover::FollowNewStaffSize()
{
    if (auto* onStaff = dynamic_cast<BarText*>(_text))
        onStaff->UpdateScale();
    else if (auto* onSystem = dynamic_cast<MBarText*>(_text))
        onSystem->UpdateScale();
}

void TTextMover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (dynamic_cast<BarText*>(_text) || dynamic_cast<MBarText*>(_text))
        _reanchor = !_reanchor;
    if (!_reanchor)
        _barUnderMouse.Clear();
    result.redraw = true;
    result.handled = true;
}

void TTextMover::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_text)
        return;
    _text->_state &= static_cast<uint8_t>(~Selectable::kPicked);
    _barUnderMouse.Clear();
    const CPoint p = click._docPoint;
    const long dx = p.x - _press.x;
    const long dy = p.y - _press.y;
    if (!_noEdit && dx * dx + dy * dy < kClickDistanceSquared) {
        // A click without dragging edits the text in place. A staff's name typed into may take
        // other room beside every system: the step over the staff's names tells the layout no
        // bar, which then measures the systems' indents anew.
        if (_namesPiece && _command) {
            const std::string caption = _command->PendingCaption();
            // Putting the staff's record back makes its name texts anew: the text to edit is
            // the one standing now.
            _command->Cancel();
            _text = _nameStaff ? (_fullName ? _nameStaff->GetNameText() : _nameStaff->GetAbbrevText()) : nullptr;
            if (!_text) {
                result.SetPop();
                result.redraw = true;
                return;
            }
            _command->Begin(std::make_unique<StaffNameStep>(_nameStaff, caption.c_str()));
        }
        _text->CreateCursor();
        TTextEditor* editor = _namesPiece ? new TStaffNameEditor(_text, _editorOrigin.x, _editorOrigin.y, _pDoc)
                                          : new TTextEditor(_text, _editorOrigin.x, _editorOrigin.y, _pDoc);
        editor->_pHost = _pHost;
        if (_command) {
            _command->SetCaption(_7_("Edit text", "Text bearbeiten", "", "", "", "", ""));
            editor->TakeCommand(_command);
        }
        editor->SetStyleLocked(_styleLocked);
        if (_tempoStep || _namesPiece)
            editor->TellOwnerAtEnd();
        TheTextEditSession().Start(editor);
        // A note's text emptied by the editing leaves its note.
        if (auto* attached = dynamic_cast<EventAddition*>(_text))
            if (Event* event = attached->GetOwner())
                TheTextEditSession().SetPendingCommand(std::make_unique<EventTextRemoval>(event, attached));
        result.SetReplace(editor);
        result.redraw = true;
        return;
    }
    MoverSettings settings;
    settings.value1 = static_cast<int32_t>(dx);
    settings.value2 = static_cast<int32_t>(dy);
    _text->OnDrop(settings);
    // A staff or system text keeps its x as a share of its bar, which the layout turns
    // back into an x: the dragged x becomes that share, and the text takes
    // the x the layout gives back from it now, so that the step's redo gives
    // back what the layout shows.
    if (auto* onBar = dynamic_cast<StaffbarAddition*>(_text)) {
        onBar->StoreXPos();
        onBar->ApplyXPos();
    } else if (auto* onSystem = dynamic_cast<MasterbarAddition*>(_text)) {
        onSystem->StoreXPos();
        onSystem->ApplyXPos();
        // A system text's place is taken into its system's box: the system is laid out again.
        settings.changed |= MoverSettings::kChanged;
    }
    if (settings.changed & MoverSettings::kChanged)
        result.updateLevel = 2;
    if (_namesPiece) {
        // The name's place is only drawn: the systems keep their rows and their indents.
        result.updateLevel = 0;
    } else if (_reanchored || _applyToAll) {
        // Other bars' texts changed: the piece is laid out again.
        if (_piece)
            _piece->SetUpdateFlags(Piece::kAllFormatting);
        result.updateLevel = 2;
    } else {
        // The text stayed with its note: the window lays out the bars of the step begun at the press.
        HandStepMark(result);
    }
    _text->NotifyListenerCode2();
    result.SetPop();
    result.redraw = true;
}

void TTextMover::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (!_text)
        return;
    if (static_cast<int>(key) == kVkSpace && AppSettings::_upd18 && _piece) {
        _applyToAll = !_applyToAll;
        if (_applyToAll)
            AlignTextsOfStyle(*_piece, *_text, _text->GetPos().y, true);
    }
    MoverSettings settings;
    _text->OnKey(static_cast<int>(key), settings);
    result.redraw = true;
    result.handled = true;
}

void TTextTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool) {
        result.redraw = true;
        result.handled = true;
        return;
    }
    tool->OnLButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
}

void TTextTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TTextTool::Resume()
{
    TheTextEditSession().Stop();
}

void TTextJoiner::Join(TextObject& first, const TextObject& second)
{
    first.SetText(first.GetMarkupText() + "\\\\" + second.GetMarkupText());
}

void TTextJoiner::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return;
    auto* mover = dynamic_cast<TTextMover*>(tool);
    if (!mover) {
        // Other objects are handled as usual, and the join waits.
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    if (_state == 0 || !_first) {
        _first = mover->Text();
        _state = 1;
    } else {
        {
            // The first text changes: one step over the document.
            CommandHolder step;
            step.BeginDocWrap(_pDoc, _7_("Join texts", "Texte verbinden", "", "", "", "", ""));
            Join(*_first, *mover->Text());
        }
        _first = nullptr;
        _state = 0;
        result.redraw = true;
        result.handled = true;
    }
    // The mover moved nothing: its step would be an empty one.
    mover->DiscardStep();
    delete mover;
}

void TTextJoiner::Deactivate()
{
    _first = nullptr;
    _state = 0;
}

// -- registration

namespace {

// The piece a score text belongs to, else the active piece.
Piece* PieceOfText(TextObject* text, Doc* doc)
{
    if (Piece* piece = PieceOwningText(text))
        return piece;
    return doc ? doc->GetActivePiece() : nullptr;
}

// A metronome mark among the system texts of a bar without a rehearsal mark: the bar, else null.
MasterBar* TempoTextBar(const TextToolRequest& request)
{
    auto* onSystem = dynamic_cast<MBarText*>(request.text);
    if (!onSystem || request.command == TextToolRequest::kDocWrapCommand || onSystem->GetTempoFromText() == -1)
        return nullptr;
    MasterBar* bar = onSystem->MasterbarAddition::GetOwner();
    return bar && bar->_piece && !bar->_rehearsalText && PieceOwningText(request.text) == bar->_piece ? bar : nullptr;
}

// The undo step a text's mover runs in, as the text's answer names it.
std::unique_ptr<CommandHolder> TextMoveStep(const TextToolRequest& request, Doc* doc)
{
    const char* caption =
        request.undoCaption ? request.undoCaption : _7_("Move Text", "Text verschieben", "", "", "", "", "");
    auto step = std::make_unique<CommandHolder>();
    // With the coupled drag switched on, Space makes the other texts of the
    // style follow a note's text: its step then holds the whole piece.
    const bool coupled = AppSettings::_upd18 && PieceOwningText(request.text);
    switch (request.command) {
    case TextToolRequest::kEventCommand:
        if (coupled)
            break;
        if (auto* onEvent = dynamic_cast<EventText*>(request.text))
            if (Event* event = onEvent->GetOwner()) {
                step->BeginEventCommand(event, caption);
                return step;
            }
        break;
    case TextToolRequest::kDocWrapCommand:
        if (doc) {
            step->BeginDocWrap(doc, caption);
            return step;
        }
        break;
    case TextToolRequest::kVTextCommand:
        if (auto* paragraph = dynamic_cast<VText*>(request.text)) {
            step->BeginVTextCommand(paragraph, caption);
            return step;
        }
        break;
    default: break;
    }
    // A staff text moved in its bar changes that bar alone: a step over the staff bar, whose bars
    // the window lays out (a move to another bar widens it to the piece, TTextMover::ReanchorUnder).
    if (!coupled && request.command != TextToolRequest::kDocWrapCommand)
        if (auto* onStaff = dynamic_cast<BarText*>(request.text))
            if (StaffBar* bar = onStaff->StaffbarAddition::GetOwner(); bar && bar->GetPiece()) {
                step->BeginStaffBarCommand(bar, caption);
                return step;
            }
    // A metronome mark gives the piece its tempo too: a step over the bar's system texts and the
    // tempo, which tells the same bars.
    if (!coupled)
        if (MasterBar* bar = TempoTextBar(request)) {
            BeginSystemTextTempoStep(*step, bar, caption);
            return step;
        }
    // A system text moved in its bar changes the bar's texts alone, a rehearsal mark beside it kept:
    // a step over the master bar, whose bars the window lays out (a move to another bar widens it to
    // the piece, TTextMover::ReanchorUnder).
    if (!coupled && request.command != TextToolRequest::kDocWrapCommand)
        if (auto* onSystem = dynamic_cast<MBarText*>(request.text))
            if (MasterBar* bar = onSystem->MasterbarAddition::GetOwner();
                bar && bar->_piece && PieceOwningText(request.text) == bar->_piece) {
                BeginSystemTextsStep(*step, bar, caption);
                return step;
            }
    // Heading texts: a step over their piece.
    if (Piece* piece = PieceOfText(request.text, doc)) {
        step->BeginPieceWrap(piece, caption);
        return step;
    }
    return nullptr;
}

} // namespace

void RegisterTextTools(ToolFactory& factory)
{
    factory.Register(TextToolRequest::kMover, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        if (!r.text || !c.click)
            return nullptr;
        const CPoint press = c.click->_docPoint;
        // The editor's origin: the press less the press inside the text's frame.
        const CPoint origin(press.x - r.click.x, press.y - r.click.y);
        auto* mover = new TTextMover(c.doc, r.text, press, r.position, origin, TextMoveStep(r, c.doc));
        if (!(AppSettings::_upd18 && PieceOwningText(r.text)) && TempoTextBar(r))
            mover->MarkTempoStep();
        mover->SetVerticalOnly(r.verticalOnly);
        mover->_pageIndex = c.click->_page;
        mover->_capturePage = true;
        return mover;
    });
    // A paragraph's handle in the layout view: the text itself, its left or
    // right edge (its margins and width) or its height in the flow.
    factory.Register(TextToolRequest::kHandleMover, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        auto* paragraph = dynamic_cast<VText*>(r.text);
        if (!paragraph || !c.click)
            return nullptr;
        CPoint start = r.position;
        if (r.handle == 2)
            start.x += paragraph->GetWidth();
        auto* mover = new TSymbolMover(c.doc, paragraph, c.click->_docPoint, start, r.handle, r.side);
        if (std::unique_ptr<CommandHolder> step = TextMoveStep(r, c.doc))
            mover->TakeCommand(step);
        return mover;
    });
    // A staff's name beside its system: dragged as a text, in one step over its piece.
    factory.Register(SystemToolRequest::kNameMover, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        MasterStaff* staff = spot.piece ? spot.piece->GetStaff(r.staff) : nullptr;
        TextObject* name = staff ? (r.mode == 2 ? staff->GetNameText() : staff->GetAbbrevText()) : nullptr;
        if (!name)
            return nullptr;
        const CPoint press = c.click->_docPoint;
        const CPoint position = name->GetPos();
        // The press inside the text's frame, from its own position.
        const CPoint inside(r.from.x - position.x, r.from.y - position.y);
        auto step = std::make_unique<CommandHolder>();
        step->BeginMasterStaffCommand(staff, r.undoCaption ? r.undoCaption : "");
        auto* mover = new TTextMover(c.doc, name, press, position, CPoint(press.x - inside.x, press.y - inside.y),
                                     std::move(step));
        mover->MarkStaffName(spot.piece, staff, r.mode == 2);
        mover->_pageIndex = c.click->_page;
        mover->_capturePage = true;
        return mover;
    });
    factory.RegisterNamed("TextTool", [](ToolContext& c) -> Tool* { return new TTextTool(c.doc); });
    factory.RegisterNamed("TextJoiner", [](ToolContext& c) -> Tool* { return new TTextJoiner(c.doc); });
}
