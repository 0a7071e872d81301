// SymbolPopups.cpp: the menus of music symbols, fret numbers and tuplets.
#include "tools/SymbolPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/pool/PromptingCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/PageElementRemoval.h"
#include "commands/undo/UndoManager.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/MusicSymbolDialog.h"
#include "dialogs/TupletDialogs.h"
#include "document/Doc.h"
#include "document/VListElement.h"
#include "notation/BarSymbol.h"
#include "notation/EventAddition.h"
#include "notation/MusicString.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/StaffbarAddition.h"
#include "notation/SymbolTools.h"
#include "notation/Tuplet.h"
#include "notation/VSymbol.h"
#include "tools/ShapeRemovers.h"
#include "tools/StepBars.h"
#include "tools/TitleTextPopups.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <memory>
#include <string>

namespace {

const char* SymbolPopupText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

const char* ChangeSymbolCaption()
{
    return SymbolPopupText("Change symbol", "Symbol \xE4ndern");
}

const char* DeleteSymbolCaption()
{
    return SymbolPopupText("Delete symbol", "Symbol l\xF6schen");
}

const char* SymbolPropertiesEntry()
{
    return SymbolPopupText("Properties...", "Eigenschaften...");
}

} // namespace

// -- TSymbolPopup

TSymbolPopup::TSymbolPopup(Doc* doc, MusicSymbol* symbol, std::unique_ptr<IExecutor> deleteExecutor,
                           std::function<void()> changed, VListElement* pageElement)
    : TPopup(doc, std::move(deleteExecutor)), _symbol(symbol), _changed(std::move(changed)),
      _element(pageElement), _pageElement(pageElement && pageElement->IsFixed() ? pageElement : nullptr)
{
}

void TSymbolPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(SymbolPopupText("Delete", "L\xF6schen"));
    menu.AddSeparator();
    menu.BeginSubmenu(SymbolPopupText("Size", "Gr\xF6\xDF" "e"));
    _cue = menu.Add(SymbolPopupText("cuesize", "klein"));
    _normal = menu.Add(SymbolPopupText("normal", "gro\xDF"));
    menu.EndSubmenu();
    _pageSteps.Clear();
    if (_pageElement)
        _pageSteps.Add(menu);
    menu.AddSeparator();
    _choose = menu.Add(SymbolPopupText("Symbol...", "Symbol..."));
}

bool TSymbolPopup::AskOtherSymbol(int& glyph, int& size)
{
    // The chooser opens on the symbol's own character.
    DlgMusicSymbol::SetGlyph(_symbol->GetGlyph());
    int symbol = LastMusicSymbol();
    size = LastMusicSymbolSize();
    glyph = 0;
    if (ThePrompts().ChooseMusicSymbol(symbol, size) && symbol >= 0)
        glyph = MusicSymbolGlyphOf(symbol);
    if (glyph > 0)
        return true;
    DiscardCommand();
    return false;
}

void TSymbolPopup::SetOtherSymbol(int glyph, int size)
{
    if (_symbol->GetId() == kFreeGlyphSymbol) {
        _symbol->SetCode(glyph);
        if (size == 0)
            _symbol->SetSizeByte(static_cast<uint8_t>(_symbol->SizeByte() | SymbolSize::kNotChosen));
        else
            _symbol->SetSizeByte(size == 1 ? 0 : 1);
    } else {
        _symbol->SetByCharCode(glyph);
    }
    if (_changed)
        _changed();
}

void TSymbolPopup::Change(int choice, int glyph, int size)
{
    if (choice == _choose) {
        SetOtherSymbol(glyph, size);
        return;
    }
    _symbol->SetSizeByte(choice == _cue ? 1 : 0);
    if (_changed)
        _changed();
}

void TSymbolPopup::ChooseOtherSymbol()
{
    int glyph = 0, size = 0;
    if (!AskOtherSymbol(glyph, size))
        return;
    SetOtherSymbol(glyph, size);
    RenameCommand(ChangeSymbolCaption());
}

bool TSymbolPopup::ReachesPagesAlone() const
{
    return _pageElement && _pDoc && !_pageElement->IsFlowing() && !_pDoc->IsPieceView() && !_pDoc->_reformatPending;
}

void TSymbolPopup::ActInTheFlow(int choice, ToolResult& result)
{
    int glyph = 0, size = 0;
    if (choice == _choose && !AskOtherSymbol(glyph, size))
        return;
    // The element's own step replaces the document's the click gave.
    DiscardCommand();
    if (choice == _delete) {
        const int index = _pDoc->FindVListElement(_element);
        if (index < 0)
            return;
        TVTextPopup::PageElementsStep(*_pDoc, DeleteSymbolCaption(), [this, index] {
            _pDoc->TakeVListElement(index);
            _element = _pageElement = nullptr;
            _symbol = nullptr;
            return true;
        }, result);
        return;
    }
    TVTextPopup::PageElementsStep(*_pDoc, ChangeSymbolCaption(), [this, choice, glyph, size] {
        Change(choice, glyph, size);
        return true;
    }, result);
}

bool TSymbolPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_symbol)
        return false;
    if (_element && !_element->IsFixed() && _pDoc
        && (choice == _delete || choice == _cue || choice == _normal || choice == _choose)) {
        ActInTheFlow(choice, result);
        return true;
    }
    if (choice == _delete && ReachesPagesAlone()) {
        // The step holds the element while it is out, not the whole document.
        DiscardCommand();
        auto step = std::make_unique<PageElementRemoval>(_pageElement, DeleteSymbolCaption());
        if (!step->Possible() || !step->Execute())
            return true;
        _pageElement = nullptr;
        _symbol = nullptr;
        TheUndoManager().Push(std::move(step));
        return true;
    }
    if ((choice == _cue || choice == _normal || choice == _choose) && ReachesPagesAlone()) {
        // A step over the element alone; its new size or glyph moves nothing else on the page.
        int glyph = 0, size = 0;
        if (choice == _choose && !AskOtherSymbol(glyph, size))
            return true;
        DiscardCommand();
        auto step = std::make_unique<CommandHolder>();
        step->BeginPageElementCommand(_pageElement, ChangeSymbolCaption());
        Change(choice, glyph, size);
        _pDoc->ReformatDocumentVertical();
        TakeCommand(step);
        return true;
    }
    if (choice == _delete) {
        RenameCommand(DeleteSymbolCaption());
        RunDeleteExecutor();
        result.updateLevel = 2;
    } else if (choice == _cue || choice == _normal) {
        _symbol->SetSizeByte(choice == _cue ? 1 : 0);
        if (_changed)
            _changed();
        RenameCommand(ChangeSymbolCaption());
        result.updateLevel = 2;
    } else if (_pageSteps.Has(choice)) {
        if (StepPage(_pageSteps, choice, *_pageElement, result))
            RenameCommand(ChangeSymbolCaption());
    } else if (choice == _choose) {
        ChooseOtherSymbol();
        result.updateLevel = 2;
    } else {
        return false;
    }
    return true;
}

// -- TFretNumberPopup

TFretNumberPopup::TFretNumberPopup(Doc* doc, FretNumeral* fret, std::unique_ptr<IExecutor> deleteExecutor,
                                   std::function<void()> changed)
    : TPopup(doc, std::move(deleteExecutor)), _fret(fret), _changed(std::move(changed))
{
}

void TFretNumberPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(SymbolPopupText("Delete", "L\xF6schen"));
    menu.AddSeparator();
    menu.BeginSubmenu(SymbolPopupText("Number", "Ziffer"));
    for (int n = 1; n <= kHighestFret; ++n) {
        menu.SetChecked(_fret && _fret->GetFret() == n);
        const int item = menu.Add(std::to_string(n).c_str());
        if (n == 1)
            _firstNumber = item;
    }
    menu.EndSubmenu();
    menu.SetChecked(_fret && _fret->HasBarre());
    _capo = menu.Add("Capo");
    menu.AddSeparator();
    _properties = menu.Add(SymbolPropertiesEntry());
}

bool TFretNumberPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_fret)
        return false;
    if (choice == _delete) {
        RenameCommand(DeleteSymbolCaption());
        RunDeleteExecutor();
    } else if (choice >= _firstNumber && choice < _firstNumber + kHighestFret) {
        _fret->SetFret(choice - _firstNumber + 1);
        if (_changed)
            _changed();
        RenameCommand(ChangeSymbolCaption());
    } else if (choice == _capo) {
        _fret->ToggleBarre();
        if (_changed)
            _changed();
        RenameCommand(ChangeSymbolCaption());
    } else if (choice == _properties) {
        DiscardCommand();
        ShowMessageF("%s", "To do");
        return true;
    } else {
        return false;
    }
    result.updateLevel = 2;
    return true;
}

// -- TTupletPopup

TTupletPopup::TTupletPopup(Doc* doc, Tuplet* tuplet) : TPopup(doc, nullptr), _tuplet(tuplet)
{
}

void TTupletPopup::BuildMenu(PopupMenuBuilder& menu)
{
    const bool above = _tuplet->_location == Tuplet::ABOVE || _tuplet->_location == Tuplet::BETWEENABOVE;
    const bool below = _tuplet->_location == Tuplet::BELOW || _tuplet->_location == Tuplet::BETWEENBELOW;
    _discard = menu.Add(SymbolPopupText("Discard triplets", "Triolenwert l\xF6schen"));
    menu.AddSeparator();
    menu.SetChecked(above);
    _above = menu.Add(SymbolPopupText("above", "oben"));
    menu.SetChecked(below);
    _below = menu.Add(SymbolPopupText("below", "unten"));
    menu.AddSeparator();
    menu.SetChecked(_tuplet->_bracket == 2);
    _bracket = menu.Add(SymbolPopupText("bracket", "Klammer"));
    menu.AddSeparator();
    _properties = menu.Add(SymbolPropertiesEntry());
}

bool TTupletPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    Voice* voice = _tuplet ? _tuplet->GetVoice() : nullptr;
    if (!voice)
        return false;
    result.handled = true;
    // The step over the tuplet's voice tells the layout the bars it changed.
    const VoiceStepBars bars(_pDoc, voice);
    if (choice == _discard) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, SymbolPopupText("Delete triplet", "n-tole l\xF6schen"));
        voice->DeleteTuplet(_tuplet);
        _tuplet = nullptr;
        holder.Finish();
        result.updateLevel = 2;
        bars.Tell(result);
        return true;
    }
    if (choice == _above || choice == _below) {
        const bool above = _tuplet->_location == Tuplet::ABOVE || _tuplet->_location == Tuplet::BETWEENABOVE;
        // The side already set changes nothing.
        if ((choice == _above) == above)
            return true;
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, SymbolPopupText("Change tripletposition",
                                                     "Triolenklammer-Position wechseln"));
        _tuplet->FlipLocation();
        holder.Finish();
        result.updateLevel = 2;
        bars.Tell(result);
        return true;
    }
    if (choice == _bracket) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, SymbolPopupText("Change tripletstyle",
                                                     "Triolenklammer: Darstellung \xE4ndern"));
        _tuplet->_bracket = _tuplet->_bracket == 2 ? 0 : 2;
        return true;
    }
    if (choice == _properties) {
        // The dialog makes its own step; the piece is laid out again either way.
        DlgTuplet dialog(_tuplet);
        dialog.DoModal(ovWindow(_pHost ? _pHost->ToolWindow() : static_cast<HWND>(TheOutput._owner)));
        result.updateLevel = 2;
        return true;
    }
    return false;
}

// -- making the popups from a click answer

Tool* CreateSymbolPopup(const SymbolToolRequest& answer, Doc* doc)
{
    using Kind = SymbolToolRequest::Kind;
    if (!answer.inPopup || (answer.popup != Kind::kSymbolPopup && answer.popup != Kind::kFretNumberPopup))
        return nullptr;
    std::unique_ptr<IExecutor> remover;
    auto step = std::make_unique<CommandHolder>();
    SymbolBase* symbol = nullptr;
    VListElement* pageElement = nullptr;
    std::function<void()> changed;
    if (auto* onEvent = dynamic_cast<EventAddition*>(answer.holder)) {
        Event* event = onEvent->GetOwner();
        if (!event)
            return nullptr;
        symbol = onEvent->GetSymbol();
        remover = std::make_unique<TShapeRemover>(doc, onEvent, event);
        step->BeginEventCommand(event, answer.undoCaption ? answer.undoCaption : DeleteSymbolCaption());
        changed = [event] {
            // The symbols take their places at once, as the layout would give
            // them: the step recorded with the popup then redoes exactly that.
            event->ArrangeAdditions(true);
            if (Voice* voice = event->GetVoice())
                voice->SetUpdateFlags(12);
        };
    } else if (auto* onBar = dynamic_cast<StaffbarAddition*>(answer.holder)) {
        StaffBar* bar = onBar->GetOwner();
        auto* held = dynamic_cast<BarSymbol*>(onBar);
        if (!bar || !held)
            return nullptr;
        symbol = held->GetSymbol();
        remover = std::make_unique<TShapeRemover>(doc, onBar, bar);
        step->BeginStaffBarCommand(bar, answer.undoCaption ? answer.undoCaption : DeleteSymbolCaption());
    } else if (auto* onPage = dynamic_cast<VSymbol*>(answer.holder)) {
        symbol = onPage->GetSymbol();
        pageElement = onPage;
        remover = std::make_unique<TVBoxRemover>(doc, onPage);
        step->BeginDocWrap(doc, answer.undoCaption ? answer.undoCaption : DeleteSymbolCaption());
        changed = [onPage] { onPage->UpdateBounds(); };
    }
    if (!symbol)
        return nullptr;
    Tool* popup = nullptr;
    if (auto* fret = dynamic_cast<FretNumeral*>(symbol))
        popup = new TFretNumberPopup(doc, fret, std::move(remover), changed);
    else if (auto* music = dynamic_cast<MusicSymbol*>(symbol))
        popup = new TSymbolPopup(doc, music, std::move(remover), changed, pageElement);
    if (!popup)
        return nullptr;
    popup->TakeCommand(step);
    return popup;
}

void RegisterSymbolPopupTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kTupletPopup, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* tuplet = dynamic_cast<Tuplet*>(r.holder);
        return tuplet ? new TTupletPopup(c.doc, tuplet) : nullptr;
    });
    factory.Register(SymbolToolRequest::kBoxRemover, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        if (Tool* popup = CreateSymbolPopup(r, c.doc))
            return popup;
        auto* element = dynamic_cast<VListElement*>(r.holder);
        if (!element || r.inPopup)
            return nullptr;
        auto* remover = new TVBoxRemover(c.doc, element);
        auto step = std::make_unique<CommandHolder>();
        step->BeginDocWrap(c.doc, r.undoCaption ? r.undoCaption : DeleteSymbolCaption());
        remover->TakeCommand(step);
        return remover;
    });
}
