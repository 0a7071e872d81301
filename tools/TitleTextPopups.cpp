// TitleTextPopups.cpp: the menus of heading texts and page-list paragraphs,
// each edit one undo step.
#include "tools/TitleTextPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/PageElementsCommand.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/text/Language.h"
#include "dialogs/PieceTitleDialog.h"
#include "dialogs/Prompts.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/Piece.h"
#include "text/MBarText.h"
#include "text/PieceText.h"
#include "text/TextParagraph.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/VText.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"

#include <memory>

namespace {

const char* TitlePopupText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

const char* DeleteTitleTextCaption()
{
    return TitlePopupText("Delete titletext", "Titeltext l\xF6schen");
}

const char* ChangeParagraphCaption()
{
    return TitlePopupText("Change textproperties", "Textabsatz \xE4ndern");
}

bool TitlePopupExtended()
{
    return ovGetApp() && ovGetApp()->_extendedFunctions;
}

ovWindow TitlePopupOwner(ToolHost* host)
{
    return ovWindow(host ? host->ToolWindow() : nullptr);
}

} // namespace

// -- TPieceTextChanger

TPieceTextChanger::TPieceTextChanger(Doc* doc, Piece* piece, PieceText* text)
    : TPopup(doc, nullptr), _piece(piece), _text(text)
{
    _directHit = 1;
}

int TPieceTextChanger::Slot() const
{
    return _piece ? _piece->FindHeaderSlot(_text) : -1;
}

void TPieceTextChanger::StartHeaderStep(const char* caption)
{
    DiscardCommand();
    auto step = std::make_unique<CommandHolder>();
    step->BeginPieceHeaderEdit(_piece, caption);
    TakeCommand(step);
}

void TPieceTextChanger::StartDocStep(const char* caption)
{
    DiscardCommand();
    auto step = std::make_unique<CommandHolder>();
    step->BeginDocWrap(_pDoc, caption);
    TakeCommand(step);
}

void TPieceTextChanger::DeleteTitleText()
{
    const int slot = Slot();
    if (slot < 0)
        return;
    // The other heading texts close up; the systems below them are placed on the pages again.
    _piece->DeletePieceText(slot);
    _text = nullptr;
    _piece->SetHeaderTextWidth();
    _piece->ArrangeHeaderTexts();
    _piece->SetUpdateFlags(Piece::kPages);
}

void TPieceTextChanger::OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_directDelete) {
        TPopup::OnRButtonUp(result, click, keys);
        return;
    }
    result = ToolResult();
    if (_piece && Slot() >= 0) {
        StartHeaderStep(DeleteTitleTextCaption());
        DeleteTitleText();
        result.updateLevel = 2;
    }
    result.redraw = true;
    result.handled = true;
    result.SetPop();
}

void TPieceTextChanger::BuildMenu(PopupMenuBuilder& menu)
{
    const int slot = Slot();
    _delete = menu.Add(TextChangerBase::EntryText(1));
    menu.AddSeparator();
    // The alignment is the row's: only a row that lets its texts choose offers it.
    const int row = _piece && slot >= 0 ? _piece->RowOfSlot(slot) : -1;
    const bool positionable = row >= 0 && _piece->_titleLayout._alignFlag[row];
    const int align = _text ? _text->GetAlign() : -1;
    menu.BeginSubmenu(TitlePopupText("Position", "Position"));
    const char* positions[] = {TitlePopupText("left", "links"), TitlePopupText("center", "zentriert"),
                               TitlePopupText("right", "rechts")};
    for (int i = 0; i < 3; ++i) {
        menu.SetChecked(align == i);
        menu.SetGrayed(!positionable);
        const int item = menu.Add(positions[i]);
        if (i == 0)
            _firstPosition = item;
    }
    menu.EndSubmenu();
    menu.BeginSubmenu(TitlePopupText("Change type", "Typ \xE4ndern"));
    _firstType = menu.Add(TitlePopupText("Title", "Titel"));
    menu.Add(TitlePopupText("Subtitle", "Untertitel"));
    menu.Add(TitlePopupText("Composer", "Komponist"));
    menu.Add(TitlePopupText("Lyricist", "Texter"));
    menu.Add(TitlePopupText("Copyright", "Copyright"));
    _freeText = menu.Add(TitlePopupText("Free text", "Freier Text"));
    menu.EndSubmenu();
    menu.AddSeparator();
    _edit = menu.Add(TitlePopupText("Edit...", "Bearbeiten..."));
    _setupStyle = menu.Add(TextChangerBase::EntryText(8));
    _fullWidth = _autoWidth = -1;
    if (TitlePopupExtended() && (slot == PieceHeader::kTitle || slot == PieceHeader::kSubtitle)) {
        const bool fixed = _text && _text->GetFixedWidth() != 0;
        menu.BeginSubmenu(TitlePopupText("Width", "Breite"));
        menu.SetChecked(fixed);
        _fullWidth = menu.Add(TitlePopupText("full width", "volle Breite"));
        menu.SetChecked(!fixed);
        _autoWidth = menu.Add(TitlePopupText("automatic", "automatisch"));
        menu.EndSubmenu();
    }
}

bool TPieceTextChanger::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_text || !_piece || Slot() < 0)
        return false;
    result.handled = true;
    if (choice == _delete) {
        StartHeaderStep(DeleteTitleTextCaption());
        DeleteTitleText();
        result.updateLevel = 2;
        return true;
    }
    if (choice >= _firstPosition && choice < _firstPosition + 3)
        return SetPosition(choice - _firstPosition, result);
    if (choice >= _firstType && choice < _firstType + PieceHeader::kCount)
        return ChangeType(choice - _firstType, result);
    if (choice == _freeText)
        return ToFreeText(result);
    if (choice == _edit) {
        // The title dialog records its own step and lays out what it changed.
        DiscardCommand();
        if (_pDoc)
            EditPieceTitle(*_pDoc, *_piece);
        return true;
    }
    if (choice == _setupStyle) {
        // The style editor records its own step.
        DiscardCommand();
        const TextStyleRef style = _text->GetStyle();
        if (_pDoc && EditTextStyles(*_pDoc, TitlePopupOwner(_pHost), &style)) {
            _piece->SetHeaderTextWidth();
            result.updateLevel = 2;
        }
        return true;
    }
    if (choice == _fullWidth || choice == _autoWidth) {
        DiscardCommand();
        const bool fixed = _text->GetFixedWidth() != 0;
        if (fixed == (choice == _fullWidth))
            return true;
        CommandHolder step;
        step.BeginPieceHeaderEdit(_piece, TitlePopupText("change width-mode", "Breitenmodus \xE4ndern"));
        _text->ToggleFixedWidth();
        _piece->SetHeaderTextWidth();
        _piece->ArrangeHeaderTexts();
        result.updateLevel = 2;
        return true;
    }
    return false;
}

bool TPieceTextChanger::SetPosition(int align, ToolResult& result)
{
    const int slot = Slot();
    const int row = _piece->RowOfSlot(slot);
    if (row < 0 || !_piece->_titleLayout._alignFlag[row])
        return false;
    StartDocStep(TitlePopupText("Change Textposition", "Textposition \xE4ndern"));
    _piece->_titleLayout._align[row] = align;
    _text->SetAlign(static_cast<uint8_t>(align));
    if (TextStyleManager* styles = _text->GetManager()) {
        TextStyleSlot* styleSlot = styles->GetSlot(_text->GetStyle().slot);
        styleSlot->_paragraph.align = static_cast<uint8_t>(align);
        styleSlot->_changed = true;
    }
    if (_pDoc)
        DocWalks::RefreshAll(*_pDoc);
    _piece->SetHeaderTextWidth();
    _piece->ArrangeHeaderTexts();
    result.updateLevel = 2;
    return true;
}

bool TPieceTextChanger::ChangeType(int kind, ToolResult& result)
{
    // Its own kind: nothing to do, no step.
    if (kind == Slot()) {
        DiscardCommand();
        return true;
    }
    StartHeaderStep(TitlePopupText("Change text to other type", "Text in anderen Typ \xE4ndern"));
    if (!PutTextIntoHeader(*_piece, kind, TextMarkupOf(*_text))) {
        DiscardCommand();
        return true;
    }
    DeleteTitleText();
    result.updateLevel = 2;
    return true;
}

bool TPieceTextChanger::ToFreeText(ToolResult& result)
{
    // A step over the heading texts and the first bar's system texts, which tells that bar.
    DiscardCommand();
    if (_piece->NumBars() == 0)
        return false;
    {
        auto step = std::make_unique<CommandHolder>();
        step->BeginHeaderTextToBarText(_piece, _piece->GetBarList().GetBar(0),
                                       TitlePopupText("Change text to other type", "Text in anderen Typ \xE4ndern"));
        TakeCommand(step);
    }
    // A system text over the first bar, where the piece puts a text 1000 units up.
    MBarText* added = _piece->HeaderTextToSystemText(Slot(), -1000);
    if (!added) {
        DiscardCommand();
        return false;
    }
    // Placed in its bar as the layout places it, inside the step.
    added->ApplyXPos();
    DeleteTitleText();
    result.updateLevel = 2;
    return true;
}

// -- TVTextPopup

TVTextPopup::TVTextPopup(Doc* doc, VText* text) : TPopup(doc, nullptr), _text(text)
{
    _directHit = 1;
}

void TVTextPopup::StartDocStep(const char* caption)
{
    DiscardCommand();
    if (!_pDoc)
        return;
    auto step = std::make_unique<CommandHolder>();
    step->BeginDocWrap(_pDoc, caption);
    TakeCommand(step);
}

bool TVTextPopup::MovePageObjects(Doc& doc, int fromPage, int pages)
{
    if (pages == 0)
        return false;
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        const VListElement* e = doc.GetVListElement(i);
        if (e->IsFixed() && e->_pageFrom >= fromPage && e->_pageFrom + pages < 0)
            return false;
    }
    for (int i = 0; i < doc.NumVListElements(); ++i) {
        VListElement* e = doc.GetVListElement(i);
        if (!e->IsFixed() || e->_pageFrom < fromPage)
            continue;
        e->_pageFrom += pages;
        if (e->_pageTo >= 0)
            e->_pageTo += pages;
    }
    return true;
}

void TVTextPopup::BuildMenu(PopupMenuBuilder& menu)
{
    const bool onPage = _text && _text->IsFixed();
    const bool extended = TitlePopupExtended();
    _delete = menu.Add(TextChangerBase::EntryText(1));
    menu.AddSeparator();
    _pageSteps.Clear();
    _movePages = _firstOrder = -1;
    if (onPage) {
        _pageSteps.Add(menu);
        menu.AddSeparator();
        if (extended) {
            _movePages = menu.Add(TitlePopupText("Move all page text objects from here...",
                                                 "Alle Seitenobjekte ab hier verschieben..."));
            menu.AddSeparator();
            _firstOrder = menu.Add("ganz nach vorne");
            menu.Add("eins nach vorne");
            menu.Add("eins nach hinten");
            menu.Add("ganz nach hinten");
            menu.AddSeparator();
        }
    }
    if (_text && _text->GetManager())
        AddTextStyleEntries(menu, *_text->GetManager(), _text->GetStyle(), _styles);
    _setupStyle = menu.Add(TextChangerBase::EntryText(8));
    menu.BeginSubmenu(TitlePopupText("Anchor", "Anker"));
    menu.SetChecked(_text && _text->_placement == VListElement::kFlow);
    _flowAnchor = menu.Add(TitlePopupText("Vertical chain", "Vertikale Kette"));
    menu.SetChecked(onPage);
    _pageAnchor = menu.Add(TitlePopupText("Page", "Seite"));
    menu.EndSubmenu();
    const bool fixed = _text && _text->GetFixedWidth() != 0;
    menu.BeginSubmenu(TitlePopupText("Width", "Breite"));
    menu.SetChecked(fixed);
    _fixedWidth = menu.Add(TitlePopupText("fixed", "fest"));
    menu.SetChecked(!fixed);
    _autoWidth = menu.Add(TitlePopupText("automatic", "automatisch"));
    menu.EndSubmenu();
    _fromBottom = -1;
    if (extended && _text && _text->GetVRefPos() == kVRefBottom)
        _fromBottom = menu.Add("Setze vertikalen Anker von unten nach oben");
    AddActionItem(menu);
}

bool TVTextPopup::IsFree() const
{
    return _text->_placement != VListElement::kFlow && !_pDoc->IsPieceView() && !_pDoc->_reformatPending;
}

bool TVTextPopup::BeginParagraphStep(CommandHolder& step, const char* caption)
{
    // A paragraph placed free on its page (not in the flow of the page's elements) takes room
    // from nothing else: the step keeps that element alone and lays out the pages, no piece.
    const bool free = IsFree();
    if (free)
        step.BeginPageElementCommand(_text, caption);
    else
        step.BeginVTextCommand(_text, caption);
    return free;
}

bool TVTextPopup::PageElementsStep(Doc& doc, const char* caption, const std::function<bool()>& edit,
                                   ToolResult& result)
{
    auto step = std::make_unique<PageElementsCommand>(&doc, caption);
    if (!step->Possible() || doc.IsPieceView()) {
        CommandHolder whole;
        whole.BeginDocWrap(&doc, caption);
        if (!edit()) {
            whole.Discard();
            return false;
        }
        doc.ReformatDocumentVertical();
        result.updateLevel = 3;
        return true;
    }
    if (!edit())
        return false;
    // The elements are kept as the pages placed them: the Redo lays them out from there.
    LayOutPagesAlone(doc);
    step->TakeAfter();
    if (!step->Changed())
        return false;
    TheUndoManager().Push(std::move(step));
    result.redraw = true;
    return true;
}

bool TVTextPopup::DeleteParagraph(ToolResult& result)
{
    DiscardCommand();
    const int index = _pDoc ? _pDoc->FindVListElement(_text) : -1;
    if (index < 0)
        return false;
    PageElementsStep(*_pDoc, TitlePopupText("Delete textparagraph", "Textabsatz l\xF6schen"), [this, index] {
        _pDoc->TakeVListElement(index);
        _text = nullptr;
        return true;
    }, result);
    return true;
}

bool TVTextPopup::MovePages(ToolResult& result)
{
    DiscardCommand();
    int pages = 1;
    if (!PromptNumber(TitlePopupOwner(_pHost), TitlePopupText("Move page objects", "Seitenobjekte verschieben"),
                      TitlePopupText("Number of Pages", "Anzahl Seiten"), pages) ||
        pages == 0 || _text->_pageFrom + pages < 0)
        return true;
    const int from = _text->_pageFrom;
    PageElementsStep(*_pDoc, "Objekte auf andere Seiten verschieben",
                     [this, from, pages] { return MovePageObjects(*_pDoc, from, pages); }, result);
    return true;
}

bool TVTextPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_text || !_pDoc)
        return false;
    result.handled = true;
    if (choice == _delete)
        return DeleteParagraph(result);
    if (_pageSteps.Has(choice)) {
        const int page = _pageSteps.Target(choice, *_text, _pDoc);
        if (page < 0) {
            DiscardCommand();
            return true;
        }
        if (!IsFree()) {
            DiscardCommand();
            VText* text = _text;
            PageElementsStep(*_pDoc, ChangeParagraphCaption(), [text, page] {
                PageStepEntries::MoveTo(*text, page);
                return true;
            }, result);
            return true;
        }
        // Placed free on its pages, it takes room from nothing else on the old page or the new.
        DiscardCommand();
        CommandHolder step;
        step.BeginPageElementCommand(_text, ChangeParagraphCaption());
        PageStepEntries::MoveTo(*_text, page);
        _pDoc->ReformatDocumentVertical();
        result.redraw = true;
        return true;
    }
    if (choice == _movePages)
        return MovePages(result);
    if (_firstOrder > 0 && choice >= _firstOrder && choice < _firstOrder + 4) {
        DiscardCommand();
        static const int kOrderSteps[] = {1000, 1, -1, -1000};
        const int order = kOrderSteps[choice - _firstOrder];
        PageElementsStep(*_pDoc, "Objektreihenfolge \xE4ndern", [this, order] { return _pDoc->MoveFreeElement(_text, order); },
                         result);
        return true;
    }
    for (const auto& [item, style] : _styles)
        if (item == choice) {
            DiscardCommand();
            const char* caption = TitlePopupText("Change textstyle", "Textstil \xE4ndern");
            const TextStyleRef ref(style.slot, _text->GetStyle().scale);
            VText* text = _text;
            const auto restyle = [text, ref] {
                text->SetStyle(ref, false);
                text->TextBase::Format();
                return true;
            };
            // In the vertical chain its new height moves only what follows it down the pages.
            if (!IsFree()) {
                PageElementsStep(*_pDoc, caption, restyle, result);
                return true;
            }
            CommandHolder step;
            BeginParagraphStep(step, caption);
            restyle();
            _pDoc->ReformatDocumentVertical();
            result.redraw = true;
            return true;
        }
    if (choice == _setupStyle) {
        // The style editor records its own step.
        DiscardCommand();
        const TextStyleRef style = _text->GetStyle();
        if (EditTextStyles(*_pDoc, TitlePopupOwner(_pHost), &style))
            result.updateLevel = 2;
        return true;
    }
    if (choice == _flowAnchor || choice == _pageAnchor) {
        DiscardCommand();
        const unsigned char placement = choice == _flowAnchor ? VListElement::kFlow : VListElement::kFixed;
        if (_text->_placement == placement)
            return true;
        PageElementsStep(*_pDoc, TitlePopupText("Change textanchor", "Textanker \xE4ndern"), [this, placement] {
            _text->ChangePlacement(placement);
            return true;
        }, result);
        return true;
    }
    if (choice == _fixedWidth || choice == _autoWidth) {
        DiscardCommand();
        const bool fixed = choice == _fixedWidth;
        if (fixed == (_text->GetFixedWidth() != 0))
            return true;
        const char* caption = TitlePopupText("change width-mode", "Breitenmodus \xE4ndern");
        if (!IsFree()) {
            VText* text = _text;
            PageElementsStep(*_pDoc, caption, [text, fixed] {
                text->SetFixedWidth(fixed);
                return true;
            }, result);
            return true;
        }
        CommandHolder step;
        BeginParagraphStep(step, caption);
        _text->SetFixedWidth(fixed);
        _pDoc->ReformatDocumentVertical();
        result.redraw = true;
        return true;
    }
    if (choice == _fromBottom) {
        DiscardCommand();
        VText* text = _text;
        PageElementsStep(*_pDoc, ChangeParagraphCaption(), [text] {
            text->MoveBottomAnchorToTop();
            return true;
        }, result);
        return true;
    }
    if (choice == _actionItem) {
        StartDocStep(TitlePopupText("Change action", "Aktion \xE4ndern"));
        if (!EditAction(TitlePopupOwner(_pHost), *_text))
            DiscardCommand();
        return true;
    }
    return false;
}

// -- making the popups

Tool* CreateTitleTextPopup(const TextToolRequest& request, ToolContext& context)
{
    if (auto* heading = dynamic_cast<PieceText*>(request.text)) {
        Piece* piece = heading->_pPiece;
        if (!piece)
            return nullptr;
        auto* popup = new TPieceTextChanger(context.doc, piece, heading);
        popup->SetDirectDelete(request.quickDelete);
        return popup;
    }
    if (auto* paragraph = dynamic_cast<VText*>(request.text))
        return new TVTextPopup(context.doc, paragraph);
    return nullptr;
}
