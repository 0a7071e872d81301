// TextSetter.cpp: placing new page, system, staff and note texts and
// metronome marks with a click.
#include "tools/TextSetter.h"

#include "Lib/widgets/Clipboard.h"
#include "core/app/CommandBase.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/SystemTextTempoStep.h"
#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "platform/UiServices.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/TextEditSession.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/VText.h"
#include "text/VTextRemover.h"
#include "tools/ClickSearch.h"
#include "tools/StepBars.h"
#include "tools/SymbolPlacementTools.h"
#include "tools/TextEditor.h"
#include "tools/TextTools.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Takes a new text out again when the editing leaves it empty: the edit
// session runs it as its cancel action.
class TextSetterRemoval : public CommandBase
{
public:
    explicit TextSetterRemoval(std::function<void()> remove) : _remove(std::move(remove)) {}
    bool Execute() override
    {
        if (!_remove)
            return false;
        auto remove = std::move(_remove);
        _remove = nullptr;
        remove();
        return true;
    }
    bool Undo() override { return false; }
    bool Redo() override { return false; }
    const char* GetName() const override { return ""; }
    int GetSize() const override { return 0; }

private:
    std::function<void()> _remove;
};

// The positions of the document's display order the new texts fall back to.
constexpr int kTextSetterPagePosition = 14;
constexpr int kTextSetterMetronomePosition = 19;

constexpr WPARAM kTextSetterEscape = 27;
constexpr WPARAM kTextSetterSpace = 32;

const char* TextSetterHint()
{
    return _7_("Leftclick: create text, rightclick or [Esc]: cancel",
               "Linksklick: Text erzeugen, Rechtsklick oder [Esc]: Abbrechen", "", "", "", "", "");
}

const char* MetronomeSetterHint()
{
    return _7_("Leftclick: create metronometext\nrightclick or [Esc]: Cancel\n2,4,8: set note value\n3,5,9: set "
               "augmented note value",
               "Linksklick: Tempoangabe erzeugen\nRechtsklick oder [Esc]: Abbrechen\n2,4,8: Notenwert setzen\n3,5,9: "
               "punktierten Notenwert setzen",
               "", "", "", "", "");
}

TextStyleManager* TextSetterStyles(Doc* doc)
{
    return doc ? doc->_pTextStyles.get() : nullptr;
}

} // namespace

int& TTextSetter::MetronomeValue()
{
    static int value = 4;
    return value;
}

std::string TTextSetter::MetronomeText(int value)
{
    const std::string number = value % 2 ? std::to_string(value - 1) + "." : std::to_string(value);
    return "\\note{" + number + "} = ";
}

TTextSetter::TTextSetter(Doc* doc, bool oneShot, bool metronome, bool noLetterKeys)
    : BaseTool(doc), _oneShot(oneShot), _metronome(metronome), _noLetterKeys(noLetterKeys)
{
    if (TextStyleManager* styles = TextSetterStyles(doc))
        _style = styles->FindStyleRef("Standardtext");
    if (_oneShot && (AppSettings::_showMouseHelp || _metronome))
        ShowHint(_metronome ? MetronomeSetterHint() : TextSetterHint());
}

TTextSetter::~TTextSetter()
{
    // A press whose release never came: the text it made goes again, unrecorded.
    if (_newText) {
        if (_newTextCommand)
            _newTextCommand->Discard();
        if (_cancel)
            _cancel->Execute();
    }
}

void TTextSetter::SetPaletteText(const std::string& text, const TextStyleRef& style)
{
    _text = text;
    _style = style;
}

void TTextSetter::ResetHint()
{
    ShowHint(TextSetterHint());
}

void TTextSetter::ShowHint(const std::string& text)
{
    const bool first = !WasShown();
    _hint = text;
    if (_hint.empty()) {
        Hide();
        return;
    }
    SetText(_hint);
    if (first)
        MoveToCursor();
    Show();
}

TTextSetter::NewTextSource TTextSetter::Source(int fallbackPosition) const
{
    NewTextSource source;
    TextStyleManager* styles = TextSetterStyles(_pDoc);
    source.style = _style;
    if (styles && !styles->IsValidSlot(source.style))
        source.style = styles->GetStyleRefAt(fallbackPosition);
    if (_hasQuickText) {
        source.markup = _quickText._text;
        if (styles && _quickText._styleIndex >= 0 && _quickText._styleIndex < styles->SlotCount())
            source.style = TextStyleRef(_quickText._styleIndex, 0);
        source.empty = false;
    } else if (!_text.empty()) {
        source.markup = _text;
        source.empty = false;
    }
    return source;
}

void TTextSetter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    // A click on a placed object (a text, a symbol) takes that object.
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = PlacedObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    ClickInfo probe = click;
    probe._anchorKind = 1;
    const bool staffHit = HitEvent(*_pDoc, probe);
    if (!staffHit || _anchorKind == 4)
        PlaceOnPage(result, click);
    else if (_metronome)
        PlaceMetronomeMark(result, probe);
    else if (_anchorKind == 0 || (AppSettings::_wdxTextAnchor && SelectionMode::_mode == 0))
        PlaceOnNote(result, click);
    else
        PlaceInBar(result, probe);
    result.redraw = true;
    result.handled = true;
}

void TTextSetter::Hand(ToolResult& result, ClickInfo& click, TextObject* text, std::unique_ptr<CommandHolder> command,
                       std::unique_ptr<CommandBase> cancel, bool empty)
{
    const CPoint origin(click._docPoint.x - text->_x, click._docPoint.y - text->_y);
    if (empty) {
        _newText = text;
        _editorOrigin = origin;
        _newTextCommand = std::move(command);
        _cancel = std::move(cancel);
        return;
    }
    if (_oneShot) {
        // The step is recorded as the setter goes at the release.
        TakeCommand(command);
        return;
    }
    auto* mover = new TTextMover(_pDoc, text, click._docPoint, text->GetPos(), origin, std::move(command), true);
    mover->_pHost = _pHost;
    mover->_pageIndex = click._page;
    mover->_capturePage = true;
    result.SetPush(mover);
}

void TTextSetter::PlaceOnPage(ToolResult& result, ClickInfo& click)
{
    if (click._page < 0)
        return;
    const NewTextSource source = Source(kTextSetterPagePosition);
    auto command = std::make_unique<CommandHolder>();
    command->BeginDocWrap(_pDoc, _7_("Add text to page", "Text zu Seite zuf\xFCgen", "", "", "", "", ""));
    TextParams params = TextParams::TextParamsForStyle(TextSetterStyles(_pDoc), source.style);
    params._origin = 1;   // the click's page point counts from the paper's corner
    params._page = click._page;
    params._x = click._pagePoint.x;
    params._y = click._pagePoint.y;
    auto element = std::make_unique<VText>(_pDoc, params, VListElement::kFixed);
    if (!source.markup.empty())
        element->SetText(source.markup);
    auto* text = static_cast<VText*>(_pDoc->InsertIntoVList(std::move(element), click._page));
    _pDoc->Reformat();
    result.updateLevel = 3;
    auto cancel = std::make_unique<TextSetterRemoval>([text] {
        Trace("Text leer -> l\xF6schen\n");
        VTextRemover(text).Execute();
    });
    Hand(result, click, text, std::move(command), std::move(cancel), source.empty);
}

void TTextSetter::PlaceMetronomeMark(ToolResult& result, ClickInfo& click)
{
    const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
    Piece* piece = spot.piece;
    MasterBar* bar = piece && click._hitBar >= 0 && click._hitBar < piece->NumBars()
                         ? piece->GetBarList().GetBar(static_cast<unsigned>(click._hitBar))
                         : nullptr;
    if (!bar)
        return;
    TextStyleManager* styles = piece->_pStyles ? piece->_pStyles : TextSetterStyles(_pDoc);
    // The mark sets the piece's tempo as well, which only the playback reads: the step is over the
    // bar's system texts and the piece's tempo, and tells the bar and one on either side.
    auto command = std::make_unique<CommandHolder>();
    BeginSystemTextTempoStep(*command, bar, _7_("Add metronome-mark to bar", "Tempoangabe zu Takt zuf\xFCgen", "",
                                                 "", "", "", ""));
    TextParams params = TextParams::TextParamsForIndex(styles, kTextSetterMetronomePosition);
    auto* text = new MBarText(bar, styles, params);
    text->SetText(MetronomeText(MetronomeValue()));
    text->SetPos(CPoint(click._xInBar, click._docPoint.y - click._staffBottomY));
    bar->AddAddition(text);
    text->StoreXPos();
    piece->SetUpdateFlags(Piece::kAllFormatting);
    _pDoc->SetActivePiece(piece);
    result.updateLevel = 2;
    TellBarsOfHeldStep(result, *command);
    auto cancel = std::make_unique<TextSetterRemoval>([bar, text] {
        if (bar->RemoveAddition(text))
            delete text;
    });
    // A metronome mark is always opened for typing after "} = ".
    Hand(result, click, text, std::move(command), std::move(cancel), true);
}

void TTextSetter::PlaceOnNote(ToolResult& result, ClickInfo& click)
{
    if (!FindAnchor(click, kAnchorEvent) || !click._hitEvent)
        return;
    Event* event = click._hitEvent;
    Voice* voice = event->GetVoice();
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    TextStyleManager* styles = piece && piece->_pStyles ? piece->_pStyles : TextSetterStyles(_pDoc);
    const NewTextSource source = Source(kTextSetterPagePosition);
    auto command = std::make_unique<CommandHolder>();
    command->BeginEventCommand(event, _7_("Add text to note", "Text zu Note zuf\xFCgen", "", "", "", "", ""));
    auto* text = new EventText(styles, TextParams::TextParamsForStyle(styles, source.style));
    if (!source.markup.empty())
        text->SetText(source.markup);
    event->AddAddition(text);
    // Centred over the click.
    const CRect box = text->GetBox();
    text->SetPos(CPoint(click._hitOffsetX - box.Width() / 2,
                        click._docPoint.y - click._staffBottomY - (box.top + 2 * box.bottom) / 3));
    text->StoreXPos();
    if (voice && source.empty)
        voice->SetUpdateFlags(12);
    if (piece)
        piece->SetUpdateFlags(Piece::kAllFormatting);
    result.updateLevel = 2;
    // The text stays at its note: the press's layout takes the bars the held step can bound. A
    // drag of the text or typing into it asks for its own layout later.
    TellBarsOfHeldStep(result, *command);
    auto cancel = std::make_unique<TextSetterRemoval>([event, text] {
        event->RemoveAddition(text);
        delete text;
    });
    Hand(result, click, text, std::move(command), std::move(cancel), source.empty);
}

void TTextSetter::PlaceInBar(ToolResult& result, ClickInfo& click)
{
    const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
    Piece* piece = spot.piece;
    if (!piece || click._hitStaff < 0 || click._hitStaff >= piece->NumStaves() || click._hitBar < 0
        || click._hitBar >= piece->NumBars())
        return;
    TextStyleManager* styles = piece->_pStyles ? piece->_pStyles : TextSetterStyles(_pDoc);
    const NewTextSource source = Source(kTextSetterPagePosition);
    const TextParams params = TextParams::TextParamsForStyle(styles, source.style);
    const CPoint at(click._xInBar, click._docPoint.y - click._staffBottomY);
    auto command = std::make_unique<CommandHolder>();
    TextObject* text = nullptr;
    std::unique_ptr<CommandBase> cancel;
    if (click._offsetFromTop < 0 && click._hitRow == 0) {
        // Above the system's first staff: a text over the whole system, a step over its bar's
        // texts (told by the bar and its neighbours while the bar holds only system texts).
        MasterBar* bar = piece->GetBarList().GetBar(static_cast<unsigned>(click._hitBar));
        command->BeginSystemTextEdit(bar, _7_("Add systemtext to bar", "Systemtext zu Takt zuf\xFCgen", "", "", "", "",
                                                ""));
        auto* systemText = new MBarText(bar, styles, params);
        if (!source.markup.empty())
            systemText->SetText(source.markup);
        systemText->SetPos(at);
        bar->AddAddition(systemText);
        systemText->StoreXPos();
        text = systemText;
        cancel = std::make_unique<TextSetterRemoval>([bar, systemText] {
            if (bar->RemoveAddition(systemText))
                delete systemText;
        });
    } else {
        MasterStaff* staff = piece->GetStaff(click._hitStaff);
        StaffBar* staffBar = staff ? staff->GetStaffBar(click._hitBar) : nullptr;
        if (!staffBar)
            return;
        command->BeginStaffBarCommand(staffBar, _7_("Add text to bar", "Text zu Takt zuf\xFCgen", "", "", "", "", ""));
        auto* staffText = new BarText(staffBar, styles, params);
        if (!source.markup.empty())
            staffText->SetText(source.markup);
        staffText->SetPos(at);
        staffBar->AddAddition(staffText);
        staffText->StoreXPos();
        if (source.empty)
            staff->SetUpdateFlags(64);
        text = staffText;
        cancel = std::make_unique<TextSetterRemoval>([staffBar, staffText] {
            for (size_t i = 0; i < staffBar->_additions.size(); ++i)
                if (staffBar->_additions[i] == staffText) {
                    staffBar->RemoveAdditionAt(static_cast<int>(i));
                    return;
                }
        });
    }
    piece->SetUpdateFlags(Piece::kAllFormatting);
    _pDoc->SetActivePiece(piece);
    result.updateLevel = 2;
    // The step runs on until the typing ends; the bars of the text put in so far are told now (its
    // staff bar's, or its master bar's while the bar holds system texts alone).
    int first = 0, last = -1;
    if (command->BarsOfTheEditSoFar(first, last))
        result.TellEditedBars(first, last);
    Hand(result, click, text, std::move(command), std::move(cancel), source.empty);
}

void TTextSetter::OnLButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_newText) {
        if (_oneShot)
            result.SetPop();
        return;
    }
    TextObject* text = std::exchange(_newText, nullptr);
    text->CreateCursor();
    if (_metronome) {
        text->SetCursorToEnd(false);
        ShowHint(std::string());
    }
    auto* editor = new TTextEditor(text, _editorOrigin.x, _editorOrigin.y, _pDoc);
    editor->_pHost = _pHost;
    editor->MarkNew();
    if (_metronome && dynamic_cast<MBarText*>(text))
        editor->TellOwnerAtEnd();
    if (_newTextCommand)
        editor->TakeCommand(_newTextCommand);
    _newTextCommand.reset();
    TheTextEditSession().Start(editor);
    if (_cancel)
        TheTextEditSession().SetPendingCommand(std::move(_cancel));
    if (_oneShot)
        result.SetReplace(editor);
    else
        result.SetPush(editor);
    (void)click;
    result.redraw = true;
    result.handled = true;
}

void TTextSetter::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (_oneShot) {
        result.SetPop();
        return;
    }
    if (keys & MK_LBUTTON) {
        result.handled = true;
        return;
    }
    ForwardRButtonDown(result, click, keys);
}

void TTextSetter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // The release of a right press that was taken: nothing more to do.
    result.handled = true;
}

void TTextSetter::OnMouseMove(ToolResult&, ClickInfo& click, unsigned)
{
    // The hint follows the mouse; nothing else moves.
    if (_oneShot && WasShown())
        MoveBeside(_pHost, click._window);
}

void TTextSetter::OnKeyDown(ToolResult& result, WPARAM key, LPARAM data)
{
    if (_oneShot && key == kTextSetterEscape) {
        result.SetPop();
        return;
    }
    if (_noLetterKeys || !_text.empty()) {
        BaseTool::OnKeyDown(result, key, data);
        return;
    }
    if (!_oneShot) {
        BaseTool::OnKeyDown(result, key, data);
        return;
    }
    if (_metronome) {
        if (key == '2' || key == '3' || key == '4' || key == '5' || key == '8' || key == '9')
            MetronomeValue() = static_cast<int>(key - '0');
    } else if (key == kTextSetterSpace) {
        _hasQuickText = false;
        _quickText = QuickTextEntry();
        ResetHint();
    } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        QuickTexts list(TextSetterStyles(_pDoc));
        if (!list.Entries().empty()) {
            const char letter = static_cast<char>(key);
            QuickTextEntry found;
            if (!_hasQuickText)
                found = list.GetCurrentForLetter(letter);
            if (found._text.empty())
                found = TheUi().IsShiftDown() ? list.GetPreviousForLetter(letter) : list.GetNextForLetter(letter);
            if (!found._text.empty()) {
                _quickText = found;
                _hasQuickText = true;
                char hint[512];
                std::snprintf(hint, sizeof hint,
                              _7_("Leftclick: set '%s'\nA-Z: change text\nrightclick or [Esc]: cancel",
                                  "Linksklick: '%s' setzen\nA-Z: Text wechseln\nRechtsklick oder [Esc]: Abbrechen", "",
                                  "", "", "", ""),
                              found._text.c_str());
                ShowHint(hint);
            }
        }
    }
    result.handled = true;
}

void RegisterTextSetterTools(ToolFactory& factory)
{
    factory.RegisterNamed("TextSetter", [](ToolContext& c) -> Tool* { return new TTextSetter(c.doc, false, false, true); });
    factory.RegisterNamed("PushTextSetterTool",
                          [](ToolContext& c) -> Tool* { return new TTextSetter(c.doc, true, false, false); });
    factory.RegisterNamed("PushTempoSetterTool",
                          [](ToolContext& c) -> Tool* { return new TTextSetter(c.doc, true, true, false); });
    factory.RegisterNamed("PushTextPasteTool", [](ToolContext& c) -> Tool* {
        // The text on the clipboard becomes the new text; without one there is nothing to paste.
        const std::string text = GetClipboardText();
        if (text.empty())
            return nullptr;
        auto* setter = new TTextSetter(c.doc, true, false, true);
        setter->SetPaletteText(text, setter->Style());
        return setter;
    });
}
