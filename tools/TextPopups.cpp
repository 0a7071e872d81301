// TextPopups.cpp: the menus of staff, system and note texts and of the
// note-name texts, and the text removers a right click asks for.
#include "tools/TextPopups.h"
#include "tools/TextTools.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/PairCommand.h"
#include "commands/undo/PieceHeaderCommand.h"
#include "commands/undo/RecordCommands.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/FrameStyleDialogs.h"
#include "dialogs/ListDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/NoteDisplayDialogs.h"
#include "dialogs/TextPropertiesDialog.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/ChordBase.h"
#include "notation/EventChord.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/VText.h"
#include "tools/ClickTools.h"
#include "tools/ScoreTextConversions.h"
#include "tools/ShapeRemovers.h"
#include "tools/TitleTextPopups.h"
#include "tools/ToolHost.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <sstream>

namespace {

const char* ChangeTypeCaption()
{
    return _7_("Change text to other type", "Text in anderen Typ \xE4ndern", "", "", "", "", "");
}

const char* DeleteTextCaption()
{
    return _7_("Delete text", "Text l\xF6schen", "", "", "", "", "");
}

// The entry's quotation marks belong to its text.
const char* MetronomeEntryText()
{
    return _7_("\"Dont print metronome-marks\"", "Metronomtexte nicht drucken", "", "", "", "", "");
}

const char* MetronomeCaption()
{
    return _7_("Change metronomeprint setting", "Metronomdruck-Einstellung \xE4ndern", "", "", "", "", "");
}

const char* ToBarTextCaption()
{
    return _7_("Change text to bartext", "Text in Takttext \xE4ndern", "", "", "", "", "");
}

const char* PropertiesCaption()
{
    return _7_("Change textproperties", "Texteigenschaften \xE4ndern", "", "", "", "", "");
}

const char* ActionCaption()
{
    return _7_("Change action", "Aktion \xE4ndern", "", "", "", "", "");
}

// Takes a system text out of its master bar and deletes it.
class MBarTextRemover : public IExecutor
{
public:
    explicit MBarTextRemover(MBarText* text) : _text(text) {}
    void Execute() override
    {
        if (!_text)
            return;
        if (MasterBar* bar = _text->GetOwner())
            if (bar->RemoveAddition(_text)) {
                delete _text;
            }
        _text = nullptr;
    }

private:
    MBarText* _text;
};

// The piece a score text belongs to.
Piece* PieceOfScoreText(TextObject* text, Doc* doc)
{
    if (auto* onEvent = dynamic_cast<EventText*>(text))
        if (Event* event = onEvent->GetOwner())
            if (Piece* piece = event->GetPiece())
                return piece;
    if (auto* onStaff = dynamic_cast<BarText*>(text))
        if (StaffBar* bar = onStaff->StaffbarAddition::GetOwner())
            if (Piece* piece = bar->GetPiece())
                return piece;
    return doc ? doc->GetActivePiece() : nullptr;
}

// The step of an edit of one score text: over its event, its staff bar or its bar's system texts,
// which tell the layout their bars; over the piece for a text outside them.
std::unique_ptr<CommandHolder> ScoreTextStep(Piece* piece, TextObject* text, const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    if (auto* onEvent = dynamic_cast<EventText*>(text); onEvent && onEvent->GetOwner())
        step->BeginEventCommand(onEvent->GetOwner(), caption);
    else if (auto* onStaff = dynamic_cast<BarText*>(text); onStaff && onStaff->StaffbarAddition::GetOwner())
        step->BeginStaffBarCommand(onStaff->StaffbarAddition::GetOwner(), caption);
    else if (auto* system = dynamic_cast<MBarText*>(text); system && system->GetOwner())
        BeginSystemTextsStep(*step, system->GetOwner(), caption);
    else if (piece)
        step->BeginPieceWrap(piece, caption);
    return step;
}

// The step over a score text's owner in `piece`, alone: its event, its staff bar or its bar's system
// texts (beside a mark kept); null for a text outside them.
std::unique_ptr<WrapCommand> OwnerStepOf(Piece& piece, TextObject* text, const char* caption)
{
    if (auto* onEvent = dynamic_cast<EventText*>(text); onEvent && onEvent->GetOwner()
                                                         && onEvent->GetOwner()->GetPiece() == &piece)
        return std::make_unique<EventCommand>(onEvent->GetOwner(), caption);
    if (auto* onStaff = dynamic_cast<BarText*>(text))
        if (StaffBar* bar = onStaff->StaffbarAddition::GetOwner(); bar && bar->GetPiece() == &piece)
            return std::make_unique<StaffBarCommand>(bar, caption);
    if (auto* system = dynamic_cast<MBarText*>(text))
        if (MasterBar* bar = system->GetOwner(); bar && bar->_piece == &piece)
            return std::make_unique<MasterBarCommand>(
                bar, caption, bar->_rehearsalText ? MasterBarCommand::kMarkPlaceOnly : MasterBarCommand::kTextsOnly);
    return nullptr;
}

// The step of a staff or system text's properties, whose dialog may make a staff text of the
// system's top staff a system text of its bar and back: one step over the staff bar and the bar's
// system texts, which tells their bars. Null for another text.
std::unique_ptr<CommandHolder> StaffAndSystemTextsStep(Piece& piece, TextObject* text, const char* caption)
{
    StaffBar* staffBar = nullptr;
    MasterBar* bar = nullptr;
    if (auto* onStaff = dynamic_cast<BarText*>(text)) {
        staffBar = onStaff->StaffbarAddition::GetOwner();
        bar = staffBar ? staffBar->_pMB : nullptr;
    } else if (auto* system = dynamic_cast<MBarText*>(text)) {
        bar = system->GetOwner();
        const int index = bar ? bar->GetIndex() : -1;
        MasterStaff* staff = bar && piece.NumStaves() > 0 ? piece.GetStaff(TopShownStaffOfBar(piece, index)) : nullptr;
        staffBar = staff ? staff->GetStaffBar(index) : nullptr;
    }
    if (!staffBar || !bar || bar->_piece != &piece || staffBar->GetPiece() != &piece)
        return nullptr;
    auto texts = std::make_unique<MasterBarCommand>(
        bar, caption, bar->_rehearsalText ? MasterBarCommand::kMarkPlaceOnly : MasterBarCommand::kTextsOnly);
    auto step = std::make_unique<CommandHolder>();
    step->Begin(std::make_unique<PairCommand>(std::make_unique<StaffBarCommand>(staffBar, caption), std::move(texts),
                                              caption));
    return step;
}

// A score text laid out anew after an edit of it: its event's voice, or its staff's bars, are
// measured again, so that a layout told the text's bars takes in its new extent.
void MarkScoreTextChanged(TextObject* text)
{
    if (auto* onEvent = dynamic_cast<EventText*>(text)) {
        if (Event* event = onEvent->GetOwner()) {
            event->SetStateBits(kFmtLayoutMask);
            if (Voice* voice = event->GetVoice())
                voice->SetUpdateFlags(12);
        }
    } else if (auto* onStaff = dynamic_cast<BarText*>(text)) {
        if (StaffBar* bar = onStaff->StaffbarAddition::GetOwner())
            if (bar->_pMS)
                bar->_pMS->SetUpdateFlags(MasterStaff::kExtents);
    }
}

// The remover of a score text: from its event, its staff bar or its master bar.
std::unique_ptr<IExecutor> ScoreTextRemover(Doc* doc, TextObject* text)
{
    if (auto* onEvent = dynamic_cast<EventText*>(text))
        return std::make_unique<TShapeRemover>(doc, onEvent, onEvent->GetOwner());
    if (auto* onStaff = dynamic_cast<BarText*>(text))
        return std::make_unique<TShapeRemover>(doc, onStaff, onStaff->StaffbarAddition::GetOwner());
    if (auto* system = dynamic_cast<MBarText*>(text))
        return std::make_unique<MBarTextRemover>(system);
    return nullptr;
}

std::string MarkupOf(const TextObject& text)
{
    std::ostringstream out;
    text.WriteMarkupAll(out);
    return out.str();
}

// Deletes a score text or a page paragraph at once (the quick-delete rule),
// in the step its pending command records.
class QuickScoreTextRemover : public Tool
{
public:
    // `text` is a score text, or null for a page paragraph.
    QuickScoreTextRemover(Doc* doc, std::unique_ptr<IExecutor> remover, TextObject* text)
        : Tool(doc), _remover(std::move(remover)), _text(text)
    {
        _directHit = 1;
    }
    void OnRButtonDown(ToolResult& result, ClickInfo&, unsigned) override
    {
        if (_text && _remover)
            MarkScoreTextChanged(_text);
        if (_remover)
            _remover->Execute();
        _remover.reset();
        result.SetPush(this);
        result.redraw = true;
        if (!_text) {
            result.updateLevel = 3;
            return;
        }
        _text = nullptr;
        // A score text's step, over its owner, is recorded now, before the window lays out, so
        // that the window asks it for its bars.
        HandStepMark(result);
        if (HasPendingCommand())
            PendingCommand().Finish();
        result.updateLevel = 2;
    }
    void OnRButtonUp(ToolResult& result, ClickInfo&, unsigned) override { result.SetPop(); }

private:
    std::unique_ptr<IExecutor> _remover;
    TextObject* _text;   // until the remover deletes it
};

bool ExtendedFunctionsOn()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

} // namespace

// -- heading texts

void AddTextStyleEntries(PopupMenuBuilder& menu, const TextStyleManager& styles, const TextStyleRef& current,
                     std::vector<std::pair<int, TextStyleRef>>& entries)
{
    entries.clear();
    menu.BeginSubmenu(_7_("Change textstyle", "Textstil \xE4ndern", "", "", "", "", ""));
    for (const TextStyleRef& ref : styles.BuildChooserList()) {
        if (ref.slot < 0)
            continue;
        const std::string name = styles.GetSlot(ref.slot)->GetDisplayName();
        const int item = menu.Add((ref.slot == current.slot ? "[*]" : "") + name);
        entries.emplace_back(item, ref);
    }
    menu.EndSubmenu();
}


bool PutTextIntoHeader(Piece& piece, int kind, const std::string& markup)
{
    TextObject* existing = piece._header.text[kind];
    if (existing && existing->Length() > 0) {
        if (!AskYesNo(_7_("Text of this type already exists. Append it?",
                          "Text dieses Typs existiert bereits. Anh\xE4ngen?", "", "", "", "", "")))
            return false;
        // A forced line break between the two.
        piece.SetHeaderText(kind, MarkupOf(*existing) + "\\\\" + markup);
    } else {
        piece.SetHeaderText(kind, markup);
    }
    piece.ArrangeHeaderTexts();
    piece.SetHeaderTextWidth();
    return true;
}

std::string TextMarkupOf(const TextObject& text)
{
    return MarkupOf(text);
}

// -- TextChangerBase

void TextChangerBase::AddActionItem(PopupMenuBuilder& menu)
{
    _actionItem = -1;
    if (ExtendedFunctionsOn())
        _actionItem = menu.Add("Action");
}

bool TextChangerBase::EditAction(ovWindow owner, TextObject& text)
{
    std::string name = text.GetAction();
    std::string help;
    DlgCommandList dialog(name, help);
    if (dialog.DoModal(owner) != 1)
        return false;
    if (name == text.GetAction() && text.HasAction() == !name.empty())
        return false;
    if (name.empty())
        text.DeleteAction();
    else
        text.SetAction(name);
    return true;
}

const char* TextChangerBase::EntryText(int code)
{
    switch (code) {
    case 1: return DeleteTextCaption();
    case 8: return _7_("Setup textstyle...", "Textstil einstellen...", "", "", "", "", "");
    case 50: return _7_("Properties...", "Eigenschaften...", "", "", "", "", "");
    case 74: return _7_("Align vertical", "Vertikal ausrichten", "", "", "", "", "");
    default: return "??";
    }
}

// -- TTextChanger

TTextChanger::TTextChanger(Doc* doc, Piece* piece, TextObject* text, std::unique_ptr<IExecutor> remover)
    : TPopup(doc, std::move(remover)), _piece(piece), _text(text)
{
    _directHit = 1;
    // The entries that edit the text alone (delete, frame, action) record this step over its
    // owner; those that reach further begin their own.
    if (_piece) {
        std::unique_ptr<CommandHolder> step = ScoreTextStep(_piece, _text, DeleteTextCaption());
        TakeCommand(step);
    }
}

void TTextChanger::HoldPieceStep(const char* caption)
{
    auto step = std::make_unique<CommandHolder>();
    step->BeginPieceWrap(_piece, caption);
    TakeCommand(step);
}

void TTextChanger::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(EntryText(1));
    menu.AddSeparator();
    menu.BeginSubmenu(_7_("Change type", "Typ \xE4ndern", "", "", "", "", ""));
    _firstType = menu.Add(_7_("Title", "Titel", "", "", "", "", ""));
    menu.Add(_7_("Subtitle", "Untertitel", "", "", "", "", ""));
    menu.Add(_7_("Composer", "Komponist", "", "", "", "", ""));
    menu.Add(_7_("Lyricist", "Texter", "", "", "", "", ""));
    menu.Add(_7_("Copyright", "Copyright", "", "", "", "", ""));
    menu.EndSubmenu();
    if (_text && _text->GetManager())
        AddTextStyleEntries(menu, *_text->GetManager(), _text->GetStyle(), _styles);
    _setupStyle = menu.Add(EntryText(8));
    AddFrameEntries(menu);
    const bool onEvent = dynamic_cast<EventText*>(_text) != nullptr;
    const bool onSystem = dynamic_cast<MBarText*>(_text) != nullptr;
    _metronome = -1;
    if (onSystem && _text->GetTempoFromText() != -1) {
        if (_piece && _piece->_hideMetronome)
            menu.SetChecked(true);
        _metronome = menu.Add(MetronomeEntryText());
    }
    _toBarText = _toChord = -1;
    if (onEvent) {
        _toBarText = menu.Add("Mache zu Takttext");
        _toChord = menu.Add("Mache zu Akkord");
    }
    _properties = -1;
    if (!onEvent)
        _properties = menu.Add(EntryText(50));
    _align = -1;
    if (AppSettings::_version20)
        _align = menu.Add(EntryText(74));
    AddActionItem(menu);
}

void TTextChanger::AddFrameEntries(PopupMenuBuilder& menu)
{
    _frameEdit = _frameStyles = _frameNone = _firstFrameSlot = -1;
    _frameSlotCount = 0;
    menu.BeginSubmenu(_7_("Frame", "Rahmen", "", "", "", "", ""));
    _frameEdit = menu.Add(_7_("Edit frame...", "Rahmen bearbeiten...", "", "", "", "", ""));
    _frameStyles = menu.Add(_7_("Frame styles...", "Rahmenstile...", "", "", "", "", ""));
    menu.AddSeparator();
    _frameNone = menu.Add(_7_("No frame", "Kein Rahmen", "", "", "", "", ""));
    if (const TextStyleManager* styles = _text ? _text->GetManager() : nullptr) {
        const auto& slots = styles->_subStyles._frameSlots;
        // Slot 0 stands for "no frame style"; the named styles follow.
        for (size_t i = 1; i < slots.size(); ++i) {
            if (_text->Frame().frameSlot == static_cast<int>(i))
                menu.SetChecked(true);
            const int item = menu.Add(slots[i].name.empty() ? std::to_string(i) : slots[i].name);
            if (_firstFrameSlot < 0)
                _firstFrameSlot = item;
            ++_frameSlotCount;
        }
    }
    menu.EndSubmenu();
}

bool TTextChanger::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_text || !_piece)
        return false;
    if (choice == _delete) {
        MarkScoreTextChanged(_text);
        RenameCommand(DeleteTextCaption());
        RunDeleteExecutor();
        _text = nullptr;
        result.updateLevel = 2;
        result.handled = true;
        return true;
    }
    if (choice >= _firstType && choice < _firstType + PieceHeader::kCount)
        return ChangeType(choice - _firstType, result);
    for (const auto& [item, style] : _styles)
        if (item == choice) {
            DiscardCommand();
            std::unique_ptr<CommandHolder> step =
                ScoreTextStep(_piece, _text, _7_("Change textstyle", "Textstil \xE4ndern", "", "", "", "", ""));
            _text->SetStyle(TextStyleRef(style.slot, _text->GetStyle().scale), false);
            _text->Format();
            MarkScoreTextChanged(_text);
            result.updateLevel = 2;
            result.handled = true;
            return true;
        }
    if (choice == _setupStyle) {
        DiscardCommand();
        const TextStyleRef style = _text->GetStyle();
        if (_pDoc && EditTextStyles(*_pDoc, ovWindow(_pHost ? _pHost->ToolWindow() : nullptr), &style)) {
            result.updateLevel = 2;
        }
        result.handled = true;
        return true;
    }
    if (choice == _toChord)
        return ToChord(result);
    if (choice == _toBarText)
        return ToBarText(result);
    if (choice == _metronome) {
        DiscardCommand();
        CommandHolder step;
        step.BeginPieceDataCommand(_piece, MetronomeCaption(), false);
        _piece->_hideMetronome = !_piece->_hideMetronome;
        result.redraw = true;
        result.handled = true;
        return true;
    }
    if (choice == _properties)
        return EditProperties(result);
    if (choice == _align)
        return AlignVertical(result);
    if (choice == _actionItem) {
        if (EditAction(HostWindow(), *_text))
            RenameCommand(ActionCaption());
        else
            DiscardCommand();
        result.redraw = true;
        result.handled = true;
        return true;
    }
    if (choice >= _frameEdit && choice <= _frameNone && choice > 0)
        return FrameAction(choice, result);
    if (_firstFrameSlot > 0 && choice >= _firstFrameSlot && choice < _firstFrameSlot + _frameSlotCount)
        return FrameAction(choice, result);
    return false;
}

ovWindow TTextChanger::HostWindow() const
{
    return ovWindow(_pHost ? _pHost->ToolWindow() : nullptr);
}

bool TTextChanger::ToBarText(ToolResult& result)
{
    auto* onEvent = dynamic_cast<EventText*>(_text);
    if (!onEvent || !onEvent->GetOwner())
        return false;
    DiscardCommand();
    // The text leaves its note for its staff bar, or for the system texts of its bar over the
    // system's top staff, as AddBarTextForNoteText chooses: one step over the note and that record.
    Event* event = onEvent->GetOwner();
    const int staffIndex = event->GetMasterStaffIndex();
    MasterStaff* staff = staffIndex >= 0 && staffIndex < _piece->NumStaves() ? _piece->GetStaff(staffIndex) : nullptr;
    StaffBar* staffBar = staff ? staff->GetStaffBar(event->_ibar) : nullptr;
    CommandHolder step;
    if (staffBar && staffBar->_pMB) {
        const bool system = staffIndex == TopShownStaffOfBar(*_piece, event->_ibar);
        step.BeginNoteTextToBarText(event, system ? nullptr : staffBar, system ? staffBar->_pMB : nullptr,
                                    ToBarTextCaption());
    } else {
        step.BeginPieceWrap(_piece, ToBarTextCaption());
    }
    if (!AddBarTextForNoteText(*_piece, *onEvent)) {
        step.Discard();
        return false;
    }
    RunDeleteExecutor();
    _text = nullptr;
    result.updateLevel = 2;
    result.handled = true;
    return true;
}

bool TTextChanger::EditProperties(ToolResult& result)
{
    // The dialog may move the text between its staff bar and the system texts of its bar.
    if (std::unique_ptr<CommandHolder> step = StaffAndSystemTextsStep(*_piece, _text, PropertiesCaption()))
        TakeCommand(step);
    else
        HoldPieceStep(PropertiesCaption());
    const ovWindow owner = HostWindow();
    bool confirmed = false;
    bool convert = false;
    if (auto* onStaff = dynamic_cast<BarText*>(_text)) {
        DlgGBarText<BarText> dialog(onStaff, onStaff->GetManager());
        // Only the top staff's texts may belong to the whole system.
        dialog.OfferStaffChoice(IsStaffTextInTopStaff(*_piece, *onStaff));
        confirmed = dialog.DoModal(owner) == 1;
        convert = confirmed && dialog.StaffChoiceChanged();
        if (convert && !AddSystemTextFor(*onStaff))
            convert = false;
    } else if (auto* system = dynamic_cast<MBarText*>(_text)) {
        DlgGBarText<MBarText> dialog(system, system->GetManager());
        dialog.OfferStaffChoice(true);
        confirmed = dialog.DoModal(owner) == 1;
        convert = confirmed && dialog.StaffChoiceChanged();
        if (convert && !AddStaffTextFor(*_piece, *system))
            convert = false;
    }
    if (!confirmed) {
        DiscardCommand();
        return false;
    }
    // The dialog's changes and a change of owner are one step under the popup's command.
    if (convert) {
        RunDeleteExecutor();
        _text = nullptr;
    }
    _piece->SetUpdateFlags(Piece::kLineBreaks);
    RenameCommand(PropertiesCaption());
    result.redraw = true;
    result.updateLevel = 2;
    result.handled = true;
    return true;
}

bool TTextChanger::AlignVertical(ToolResult& result)
{
    // Every text of the style across the piece lines up.
    HoldPieceStep(_7_("Align vertical", "Vertikal ausrichten", "", "", "", "", ""));
    AlignTextsOfStyle(*_piece, *_text, _text->GetPos().y, false);
    RenameCommand(_7_("Align vertical", "Vertikal ausrichten", "", "", "", "", ""));
    result.redraw = true;
    result.handled = true;
    return true;
}

bool TTextChanger::FrameAction(int choice, ToolResult& result)
{
    const ovWindow owner = HostWindow();
    if (choice == _frameStyles) {
        // The frame-style list records its own step.
        DiscardCommand();
        if (_pDoc && EditFrameStyles(*_pDoc, owner))
            result.updateLevel = 2;
        result.handled = true;
        return true;
    }
    if (choice == _frameEdit) {
        if (!EditTextFrame(_text->Frame(), owner)) {
            DiscardCommand();
            return false;
        }
    } else if (choice == _frameNone) {
        _text->Frame().framed = false;
        _text->Frame().filled = false;
        _text->Frame().frame = kFrameNone;
        _text->Frame().frameSlot = -1;
    } else {
        const auto& slots = _text->GetManager()->_subStyles._frameSlots;
        const size_t index = static_cast<size_t>(choice - _firstFrameSlot + 1);
        if (index >= slots.size())
            return false;
        _text->Frame() = slots[index].frame;
        _text->Frame().frameSlot = static_cast<int8_t>(index);
    }
    _text->Format();
    MarkScoreTextChanged(_text);
    RenameCommand(_7_("Change textframe", "Textrahmen \xE4ndern", "", "", "", "", ""));
    result.updateLevel = 2;
    result.handled = true;
    return true;
}

bool TTextChanger::ChangeType(int kind, ToolResult& result)
{
    DiscardCommand();
    // The text leaves its owner for the piece's heading: one step over the owner and the heading
    // texts, which lays out the owner's bars and the pages.
    auto step = std::make_unique<CommandHolder>();
    if (std::unique_ptr<WrapCommand> owner = OwnerStepOf(*_piece, _text, ChangeTypeCaption()))
        step->Begin(std::make_unique<PairCommand>(std::make_unique<PieceHeaderCommand>(_piece, ChangeTypeCaption()),
                                                  std::move(owner), ChangeTypeCaption()));
    else
        step->BeginPieceWrap(_piece, ChangeTypeCaption());
    TakeCommand(step);
    if (!PutTextIntoHeader(*_piece, kind, MarkupOf(*_text))) {
        DiscardCommand();
        return false;
    }
    RunDeleteExecutor();
    result.updateLevel = 2;
    result.handled = true;
    return true;
}

bool TTextChanger::ToChord(ToolResult& result)
{
    auto* onEvent = dynamic_cast<EventText*>(_text);
    Event* event = onEvent ? onEvent->GetOwner() : nullptr;
    if (!event)
        return false;
    auto chord = std::make_unique<EventChord>(_text->GetChars());
    if (chord->Symbol()._chord.IsUnknown()) {
        ShowMessage("Akkordtyp unbekannt!");
        return false;
    }
    DiscardCommand();
    CommandHolder step;
    step.BeginEventCommand(event, _7_("Change text to chordsymbol", "Text in Akkordsymbol \xE4ndern", "", "", "", "", ""));
    event->RemoveAddition(onEvent);
    delete onEvent;
    _text = nullptr;
    EventChord* added = chord.release();
    event->AddAddition(added);
    // Laid out inside the step, so that redo gives the same chord.
    added->Symbol().UpdateFormat();
    added->UpdateBounds();
    event->CalcAdditionPositions();
    event->SetStateBits(kFmtLayoutMask);
    if (Voice* voice = event->GetVoice())
        voice->SetUpdateFlags(12);
    _piece->SetUpdateFlags(Piece::kLineBreaks);
    result.updateLevel = 2;
    result.handled = true;
    return true;
}

// -- TNoteNamePopup

TNoteNamePopup::TNoteNamePopup(Doc* doc, Piece* piece, TextObject* text, std::unique_ptr<IExecutor> remover)
    : TPopup(doc, std::move(remover)), _piece(piece), _text(text)
{
    _directHit = 1;
    if (_piece) {
        std::unique_ptr<CommandHolder> step = ScoreTextStep(_piece, _text, DeleteTextCaption());
        TakeCommand(step);
    }
}

void TNoteNamePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(EntryText(1));
    menu.AddSeparator();
    _align = menu.Add(EntryText(74));
    _setupStyle = menu.Add(EntryText(8));
    _properties = menu.Add(EntryText(50));
}

bool TNoteNamePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_text || !_piece)
        return false;
    if (choice == _delete) {
        MarkScoreTextChanged(_text);
        RenameCommand(DeleteTextCaption());
        RunDeleteExecutor();
        _text = nullptr;
        result.updateLevel = 2;
        result.handled = true;
        return true;
    }
    if (choice == _align) {
        // The note names of the staff line up with this one; no undo step.
        DiscardCommand();
        auto* own = dynamic_cast<EventText*>(_text);
        Event* ownEvent = own ? own->GetOwner() : nullptr;
        Voice* ownVoice = ownEvent ? ownEvent->GetVoice() : nullptr;
        if (!ownVoice)
            return false;
        const int staff = ownVoice->GetStaffIndex();
        for (int v = 0; v < _piece->NumVoices(); ++v) {
            Voice* voice = _piece->GetVoice(v);
            if (voice->GetStaffIndex() != staff)
                continue;
            for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
                for (EventAddition* a : e->_additions)
                    if (auto* t = dynamic_cast<EventText*>(a); t && t != own && t->GetStyle().slot == _text->GetStyle().slot)
                        t->SetY(_text->GetPos().y);
        }
        result.redraw = true;
        result.handled = true;
        return true;
    }
    if (choice == _setupStyle) {
        DiscardCommand();
        const TextStyleRef style = _text->GetStyle();
        if (_pDoc && EditTextStyles(*_pDoc, ovWindow(_pHost ? _pHost->ToolWindow() : nullptr), &style)) {
            result.updateLevel = 2;
        }
        result.handled = true;
        return true;
    }
    if (choice == _properties) {
        // The settings dialog records its own step "Change Settings".
        DiscardCommand();
        auto* own = dynamic_cast<EventText*>(_text);
        Event* ownEvent = own ? own->GetOwner() : nullptr;
        const int staff = ownEvent ? ownEvent->GetMasterStaffIndex() : -1;
        if (staff < 0 || staff >= _piece->NumStaves())
            return false;
        if (RunNoteNameSettings(*_piece, staff) == 1)
            result.updateLevel = 2;
        result.handled = true;
        return true;
    }
    return false;
}

// -- registration

void RegisterTextPopupTools(ToolFactory& factory)
{
    factory.Register(TextToolRequest::kChanger, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        const bool scoreText = dynamic_cast<EventText*>(r.text) || dynamic_cast<BarText*>(r.text) ||
                               dynamic_cast<MBarText*>(r.text);
        if (!scoreText)
            return CreateTitleTextPopup(r, c);
        return new TTextChanger(c.doc, PieceOfScoreText(r.text, c.doc), r.text, ScoreTextRemover(c.doc, r.text));
    });
    factory.Register(TextToolRequest::kRemover, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        std::unique_ptr<CommandHolder> step;
        std::unique_ptr<IExecutor> remover;
        auto* paragraph = dynamic_cast<VText*>(r.text);
        if (paragraph) {
            if (!c.doc)
                return nullptr;
            remover = std::make_unique<TVBoxRemover>(c.doc, paragraph);
            step = std::make_unique<CommandHolder>();
            step->BeginDocWrap(c.doc, r.undoCaption ? r.undoCaption : DeleteTextCaption());
        } else {
            Piece* piece = PieceOfScoreText(r.text, c.doc);
            remover = ScoreTextRemover(c.doc, r.text);
            if (!piece || !remover)
                return nullptr;
            step = ScoreTextStep(piece, r.text, DeleteTextCaption());
        }
        auto* tool = new QuickScoreTextRemover(c.doc, std::move(remover), paragraph ? nullptr : r.text);
        tool->TakeCommand(step);
        return tool;
    });
    factory.Register(TextToolRequest::kNoteNamePopup, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        if (!dynamic_cast<EventText*>(r.text))
            return nullptr;
        return new TNoteNamePopup(c.doc, PieceOfScoreText(r.text, c.doc), r.text, ScoreTextRemover(c.doc, r.text));
    });
}
