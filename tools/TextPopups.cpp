// TextPopups.cpp: the menus of staff, system and note texts and of the
// note-name texts, and the text removers a right click asks for.
#include "tools/TextPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/App.h"
#include "core/app/ComesLater.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "notation/ChordBase.h"
#include "notation/EventChord.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "tools/ClickTools.h"
#include "tools/ShapeRemovers.h"
#include "tools/ToolHost.h"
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

// The style entries of a "Change textstyle" submenu: every style in display
// order, the text's own marked.
void AddStyleEntries(PopupMenuBuilder& menu, const TextStyleManager& styles, const TextStyleRef& current,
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

bool ExtendedFunctionsOn()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

} // namespace

// -- TextChangerBase

void TextChangerBase::AddActionItem(PopupMenuBuilder& menu)
{
    _actionItem = -1;
    if (ExtendedFunctionsOn())
        _actionItem = menu.Add("Action");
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
    if (_piece) {
        auto step = std::make_unique<CommandHolder>();
        step->BeginPieceWrap(_piece, DeleteTextCaption());
        TakeCommand(step);
    }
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
        AddStyleEntries(menu, *_text->GetManager(), _text->GetStyle(), _styles);
    _setupStyle = menu.Add(EntryText(8));
    const bool onEvent = dynamic_cast<EventText*>(_text) != nullptr;
    _toBarText = _toChord = -1;
    if (onEvent) {
        _toBarText = menu.Add("Mache zu Takttext");
        _toChord = menu.Add("Mache zu Akkord");
    }
    _properties = -1;
    if (!onEvent)
        _properties = menu.Add(EntryText(50));
    AddActionItem(menu);
}

bool TTextChanger::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_text || !_piece)
        return false;
    if (choice == _delete) {
        RenameCommand(DeleteTextCaption());
        RunDeleteExecutor();
        result.updateLevel = 2;
        result.handled = true;
        return true;
    }
    if (choice >= _firstType && choice < _firstType + PieceHeader::kCount)
        return ChangeType(choice - _firstType, result);
    for (const auto& [item, style] : _styles)
        if (item == choice) {
            DiscardCommand();
            CommandHolder step;
            step.BeginPieceWrap(_piece, _7_("Change textstyle", "Textstil \xE4ndern", "", "", "", "", ""));
            _text->SetStyle(TextStyleRef(style.slot, _text->GetStyle().scale), false);
            _text->Format();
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
    if (choice == _toBarText) {
        SayComesLater(_7_("Turning a note text into a bar text", "Die Umwandlung eines Notentextes in einen Takttext",
                          "", "", "", "", ""));
        return false;
    }
    if (choice == _properties) {
        SayComesLater(_7_("The text properties dialog", "Der Texteigenschaften-Dialog", "", "", "", "", ""));
        return false;
    }
    if (choice == _actionItem) {
        SayComesLater(_7_("The command list", "Die Befehlsliste", "", "", "", "", ""));
        return false;
    }
    return false;
}

bool TTextChanger::ChangeType(int kind, ToolResult& result)
{
    DiscardCommand();
    auto step = std::make_unique<CommandHolder>();
    step->BeginPieceWrap(_piece, ChangeTypeCaption());
    TakeCommand(step);
    const std::string markup = MarkupOf(*_text);
    TextObject* existing = _piece->_header.text[kind];
    if (existing && existing->Length() > 0) {
        if (!AskYesNo(_7_("Text of this type already exists. Append it?",
                          "Text dieses Typs existiert bereits. Anh\xE4ngen?", "", "", "", "", ""))) {
            DiscardCommand();
            return false;
        }
        _piece->SetHeaderText(kind, MarkupOf(*existing) + "\\\\" + markup);
    } else {
        _piece->SetHeaderText(kind, markup);
    }
    _piece->ArrangeHeaderTexts();
    _piece->SetHeaderTextWidth();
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
    step.BeginPieceWrap(_piece, _7_("Change text to chordsymbol", "Text in Akkordsymbol \xE4ndern", "", "", "", "", ""));
    event->RemoveAddition(onEvent);
    delete onEvent;
    _text = nullptr;
    EventChord* added = chord.release();
    event->AddAddition(added);
    // Laid out inside the step, so that redo gives the same chord.
    added->Symbol().UpdateFormat();
    added->UpdateBounds();
    event->CalcAdditionPositions();
    if (Voice* voice = event->GetVoice())
        voice->SetUpdateFlags(4);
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
        auto step = std::make_unique<CommandHolder>();
        step->BeginPieceWrap(_piece, DeleteTextCaption());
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
        RenameCommand(DeleteTextCaption());
        RunDeleteExecutor();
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
        SayComesLater(_7_("The note-name settings", "Die Notennamen-Einstellungen", "", "", "", "", ""));
        return false;
    }
    return false;
}

// -- registration

void RegisterTextPopupTools(ToolFactory& factory)
{
    factory.Register(TextToolRequest::kChanger, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        const bool scoreText = dynamic_cast<EventText*>(r.text) || dynamic_cast<BarText*>(r.text) ||
                               dynamic_cast<MBarText*>(r.text);
        if (!scoreText) {
            // Heading texts and paragraphs have menus of their own, not built here.
            FrameToolRequest request;
            request.text = r;
            return new TRequestedTool(c.doc, request, c.click ? c.click->_page : -1);
        }
        return new TTextChanger(c.doc, PieceOfScoreText(r.text, c.doc), r.text, ScoreTextRemover(c.doc, r.text));
    });
    factory.Register(TextToolRequest::kNoteNamePopup, [](const TextToolRequest& r, ToolContext& c) -> Tool* {
        if (!dynamic_cast<EventText*>(r.text))
            return nullptr;
        return new TNoteNamePopup(c.doc, PieceOfScoreText(r.text, c.doc), r.text, ScoreTextRemover(c.doc, r.text));
    });
}
