// PropertyPopups.cpp: the popup protocol (show the menu on the release, act,
// pop) and the chord-symbol and fretboard-grid menus.
#include "tools/PropertyPopups.h"

#include "tools/ToolHost.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/selection/AnchorCommands.h"
#include "commands/selection/ChordAids.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/EngravingOptionsDialog.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/VListElement.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "text/EventText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <memory>
#include <string>

namespace {

// The menu-tracking flags of every property menu: return the command, vertical
// alignment, tracked with the right button.
constexpr int kPopupMenuFlags = 0x142;
// The chord-symbol style's place in a style list.
constexpr int kChordStyleDisplayPosition = 25;
// 1/1.2 as the single-precision float the size entries have always used.
constexpr double kSmallerFactor = static_cast<double>(1.0f / 1.2f);
constexpr double kLargerFactor = 1.2;

int ShowRealPopupMenu(HWND window, const PopupMenuBuilder& menu)
{
    return ShowPopupMenu(window, menu, kPopupMenuFlags);
}

TPopup::MenuChooser g_menuChooser = &ShowRealPopupMenu;


// The chord style scaled lives in the document's style list, beyond a
// snapshot of the piece: the step covers the whole document, so that undo
// gives the old size back.
void ChangeChordSize(Doc* doc, Event* event, double factor, const char* caption)
{
    Piece* piece = event ? event->GetPiece() : nullptr;
    if (!piece || !doc)
        return;
    CommandHolder holder;
    holder.BeginDocWrap(doc, caption);
    ScaleChordSymbols(*piece, factor);
}

// "Create notes" of both popups: only a chord of notes takes the chord's notes.
void CreateChordNotes(Event* event, ToolResult& result, TPopup& popup, const char* caption)
{
    if (!dynamic_cast<SONote*>(event))
        return;
    CreateNotesFromChordSymbol(*event);
    popup.RenameCommand(caption);
    result.updateLevel = 2;
}

const char* CaptionChordSize()
{
    return _7_("Change chordsize", "Akkordsymbolgr\xF6\xDF" "e \xE4ndern", "", "", "", "", "");
}

const char* CaptionGridSize()
{
    return _7_("Change gridsize", "Griffbildgr\xF6\xDF" "e \xE4ndern", "", "", "", "", "");
}

const char* CaptionChordNotes()
{
    return _7_("Create chordnotes", "Akkordnoten erzeugen", "", "", "", "", "");
}

const char* EntryCreateNotes()
{
    return _7_("Create notes", "Noten erzeugen", "", "", "", "", "");
}

const char* EntrySettings()
{
    return _7_("Settings", "Einstellungen", "", "", "", "", "");
}

const char* EntryTextStyle()
{
    return _7_("Textstyle...", "Textstil...", "", "", "", "", "");
}

const char* EntryDisplayVariants()
{
    return _7_("Display variants...", "Darstellungsvarianten...", "", "", "", "", "");
}

// "Display variants...": the piece's engraving options on their chord-symbol
// page. The dialog records its own step on OK; that step and the rebuild
// after it are grouped into one step under the entry's caption, so one undo
// takes both back. A cancel records nothing.
void EditDisplayVariants(Doc* doc, Event* event, ToolResult& result)
{
    Piece* piece = event ? event->GetPiece() : nullptr;
    if (!piece && doc)
        piece = doc->GetActivePiece();
    if (!piece || !doc)
        return;
    ScopedUndoAction action(EntryDisplayVariants());
    CommandHolder holder;
    holder.BeginDocWrap(doc, EntryDisplayVariants());
    DlgEngravingOptions dialog(*piece, DlgEngravingOptions::kPageChordSymbols);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1) {
        holder.Discard();
        return;
    }
    piece->Rebuild();
    result.updateLevel = 3;
}

const char* EntrySmaller()
{
    return _7_("smaller", "kleiner", "", "", "", "", "");
}

const char* EntryLarger()
{
    return _7_("larger", "gr\xF6\xDF" "er", "", "", "", "", "");
}

const char* EntryCreateList()
{
    return _7_("Create list", "Liste erzeugen", "", "", "", "", "");
}

} // namespace

const char* ChordListMessage()
{
    return "Es wird am Ende des Dokuments eine Liste aller hier\nauftretenden Griffbilder erzeugt. Diese Liste wir als "
           "ein\nSt\xFC" "ck mit versteckten Pausen und versteckten Notenlinien\nrealisiert.\nTip: \xFC" "ber "
           "'St\xFC" "ck->Positionierung' kann man das St\xFC" "ck aus\nder Dokumentkette l\xF6sen und frei auf einer "
           "Seite positionieren,\num es bspw. unter dem Titel des Hauptst\xFC" "cks anzuordnen.";
}

// ---------------------------------------------------------------- PageStepEntries

void PageStepEntries::Add(PopupMenuBuilder& menu)
{
    back = menu.Add(_7_("One page back", "Eine Seite zur\xFC" "ck", "", "", "", "", ""));
    fore = menu.Add(_7_("One page fore", "Eine Seite vor", "", "", "", "", ""));
}

int PageStepEntries::Target(int choice, const VListElement& element, const Doc* doc) const
{
    if (!Has(choice) || !doc)
        return -1;
    if (choice == back)
        return element._pageFrom > 0 ? element._pageFrom - 1 : -1;
    return element._pageFrom + 1 < doc->NumPages() ? element._pageFrom + 1 : -1;
}

void PageStepEntries::MoveTo(VListElement& element, int page)
{
    element._pageFrom = page;
    element._pageTo = page;
}

// ---------------------------------------------------------------- TPopup

TPopup::TPopup(Doc* doc, std::unique_ptr<IExecutor> deleteExecutor)
    : Tool(doc), _ownedExecutor(std::move(deleteExecutor))
{
    _directHit = 1;
}

TPopup::~TPopup()
{
    // The executor goes first; then the tool records the pending command.
    _ownedExecutor.reset();
}

void TPopup::SetMenuChooser(MenuChooser chooser)
{
    g_menuChooser = chooser ? chooser : &ShowRealPopupMenu;
}

void TPopup::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult::MakePush(this);
}

void TPopup::RenameCommand(const char* caption)
{
    if (HasPendingCommand())
        PendingCommand().SetCaption(caption);
}

void TPopup::OnRButtonUp(ToolResult& result, ClickInfo& click, unsigned)
{
    result = ToolResult();
    // The step the popup holds from the press is pushed as it goes with this release: the window
    // asks that step for the bars it changed, as it asks a step an entry makes of its own.
    HandStepMark(result);
    PopupMenuBuilder menu;
    BuildMenu(menu);
    const int choice = g_menuChooser(_pHost ? _pHost->ToolWindow() : nullptr, menu);
    if (choice < 1)
        DiscardCommand();
    else if (!Act(choice, result, click))
        DiscardCommand();
    result.redraw = true;
    result.SetPop();
}

void TPopup::RunDeleteExecutor()
{
    if (_ownedExecutor)
        _ownedExecutor->Execute();
}

bool TPopup::StepPage(const PageStepEntries& steps, int choice, VListElement& element, ToolResult& result)
{
    const int page = steps.Target(choice, element, _pDoc);
    if (page < 0) {
        DiscardCommand();
        return false;
    }
    // Placed free on its pages, the object takes room from nothing else on the old page or the new:
    // a step over that element alone, and the pages laid out, no piece.
    if (_pDoc && element._placement != VListElement::kFlow && !_pDoc->IsPieceView() && !_pDoc->_reformatPending) {
        const std::string caption = HasPendingCommand() ? PendingCommand().PendingCaption() : std::string();
        DiscardCommand();
        auto step = std::make_unique<CommandHolder>();
        step->BeginPageElementCommand(&element, caption.c_str());
        PageStepEntries::MoveTo(element, page);
        _pDoc->ReformatDocumentVertical();
        TakeCommand(step);
        result.redraw = true;
        return true;
    }
    PageStepEntries::MoveTo(element, page);
    result.updateLevel = 3;
    return true;
}

// ---------------------------------------------------------------- TChordPopup

TChordPopup::TChordPopup(Doc* doc, EventChord* chord, Event* event, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _event(event), _chord(chord)
{
}

void TChordPopup::BuildMenu(PopupMenuBuilder& menu)
{
    const ChordBase& chord = _chord->Symbol()._chord;
    _delete = menu.Add(_7_("Delete chordsymbol", "Akkordsymbol l\xF6schen", "", "", "", "", ""));
    menu.AddSeparator();
    _toGrid = menu.Add(_7_("Change to guitarframe", "In Griffbild umwandeln", "", "", "", "", ""));
    _toText = menu.Add(_7_("Change to text", "In Text umwandeln", "", "", "", "", ""));
    _notes = menu.Add(EntryCreateNotes());
    menu.AddSeparator();
    menu.SetChecked((chord._chordFlags & ChordBase::kHideRoot) != 0);
    _hideRoot = menu.Add(_7_("Don't show notename", "Grundton nicht anzeigen", "", "", "", "", ""));
    menu.SetChecked((chord._chordFlags & ChordBase::kParentheses) != 0);
    _brackets = menu.Add(_7_("Set braces", "Klammern setzen", "", "", "", "", ""));
    menu.BeginSubmenu(_7_("Size", "Gr\xF6\xDF" "e", "", "", "", "", ""));
    _smaller = menu.Add(EntrySmaller());
    _larger = menu.Add(EntryLarger());
    menu.EndSubmenu();
    menu.BeginSubmenu(EntrySettings());
    _style = menu.Add(EntryTextStyle());
    _variants = menu.Add(EntryDisplayVariants());
    menu.EndSubmenu();
    _list = -1;
    if (ovGetApp() && ovGetApp()->_extendedFunctions) {
        menu.AddSeparator();
        _list = menu.Add(EntryCreateList());
    }
}

bool TChordPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    ChordBase& chord = _chord->Symbol()._chord;
    if (choice == _delete) {
        RunDeleteExecutor();
        RenameCommand(_7_("Delete chordsymbol", "Akkordsymbol l\xF6schen", "", "", "", "", ""));
    } else if (choice == _toGrid) {
        _event->ChordsToGrids();
        RenameCommand(_7_("Change to guitarframe", "In Griffbild umwandeln", "", "", "", "", ""));
    } else if (choice == _toText) {
        DiscardCommand();
        CommandHolder holder;
        holder.BeginEventCommand(_event, _7_("Change chord to text", "Akkord in Text umwandeln", "", "", "", "", ""));
        Piece* piece = _event->GetPiece();
        TextStyleManager* styles = piece && piece->_pStyles ? piece->_pStyles : (_pDoc ? _pDoc->_pTextStyles.get() : nullptr);
        if (!styles)
            return true;
        TextParams params = TextParams::TextParamsForStyle(styles, styles->GetStyleRefAt(kChordStyleDisplayPosition));
        params._text = chord.GetText();
        RunDeleteExecutor();
        _event->AddAddition(new EventText(styles, params));
        if (piece)
            piece->_midiTracksValid = false;
    } else if (choice == _notes) {
        CreateChordNotes(_event, result, *this, CaptionChordNotes());
    } else if (choice == _hideRoot || choice == _brackets) {
        chord._chordFlags ^= choice == _hideRoot ? ChordBase::kHideRoot : ChordBase::kParentheses;
        _chord->UpdateBounds();
        RenameCommand(_7_("Change chord-properties", "Akkordeigenschaften \xE4ndern", "", "", "", "", ""));
    } else if (choice == _smaller || choice == _larger) {
        DiscardCommand();
        ChangeChordSize(_pDoc, _event, choice == _smaller ? kSmallerFactor : kLargerFactor, CaptionChordSize());
    } else if (choice == _style) {
        DiscardCommand();
        if (_pDoc && _pDoc->_pTextStyles) {
            const TextStyleRef chordStyle = _pDoc->_pTextStyles->GetStyleRefAt(kChordStyleDisplayPosition);
            EditTextStyles(*_pDoc, ovWindow(static_cast<HWND>(TheOutput._owner)), &chordStyle);
        }
    } else if (choice == _variants) {
        DiscardCommand();
        EditDisplayVariants(_pDoc, _event, result);
    } else if (choice == _list) {
        // The list is a new piece: an undo step over the clicked event cannot take it back.
        DiscardCommand();
        ShowMessage(ChordListMessage());
        CommandHolder holder;
        holder.BeginDocWrap(_pDoc, EntryCreateList());
        _pDoc->AddChordSymbolList();
        result.updateLevel = 3;
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TGridPopup

TGridPopup::TGridPopup(Doc* doc, EventGrid* grid, Event* event, std::unique_ptr<IExecutor> deleteExecutor)
    : TPopup(doc, std::move(deleteExecutor)), _event(event), _grid(grid)
{
    // The grips the table holds for the grid's chord, and which one the grid shows.
    const GridSymbol& symbol = _grid->Symbol();
    _variantText = GridVariantText(symbol);
    const int variant = symbol.GetGridVariant();
    const GridLookup found = GridFromChordText(_variantText);
    _variantCount = found.error == 0 ? found.gripCount : 0;
    _variantIndex = found.error == 0 ? std::max(0, variant) : 0;
}

void TGridPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete guitarframe", "Griffbild l\xF6schen", "", "", "", "", ""));
    menu.AddSeparator();
    _toChord = menu.Add(_7_("Change to chordsymbol", "In Akkordsymbol umwandeln", "", "", "", "", ""));
    _next = -1;
    if (_variantCount > 1)
        _next = menu.Add(_7_("Next variant\n", "N\xE4" "chste Variante\n", "", "", "", "", ""));
    _notes = menu.Add(EntryCreateNotes());
    menu.BeginSubmenu(EntrySettings());
    _style = menu.Add(EntryTextStyle());
    _variants = menu.Add(EntryDisplayVariants());
    _smaller = menu.Add(EntrySmaller());
    _larger = menu.Add(EntryLarger());
    menu.EndSubmenu();
    _list = menu.Add(EntryCreateList());
}

void TGridPopup::NextVariant()
{
    if (_variantCount <= 0)
        return;
    const int next = (_variantIndex + 1) % _variantCount;
    std::string text = _variantText.substr(0, _variantText.find(':'));
    text += ":" + std::to_string(next + 1);
    const GridLookup found = GridFromChordText(text);
    if (found.error != 0 || found.index < 0)
        return;
    _grid->Symbol().SetGrid(found.index);
    _variantIndex = next;
    _variantText = text;
}

bool TGridPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (choice == _delete) {
        RunDeleteExecutor();
        RenameCommand(_7_("Delete guitarframe", "Griffbild l\xF6schen", "", "", "", "", ""));
    } else if (choice == _toChord) {
        _event->GridsToChords();
        // The chord symbol takes the place the layout arranges for it, as a format from scratch
        // gives it, not the grid's.
        _event->SetStateBits(kFmtAdditions);
        if (Voice* voice = _event->GetVoice())
            voice->SetUpdateFlags(4);
        result.updateLevel = 2;
        RenameCommand(_7_("Change guitarframe to chordsymbol", "Griffbild in Akkordsymbol umwandeln", "", "", "", "",
                          ""));
    } else if (choice == _next) {
        NextVariant();
        RenameCommand(_7_("Change guitarframe-variant", "Griffbildvariante \xE4ndern", "", "", "", "", ""));
    } else if (choice == _notes) {
        CreateChordNotes(_event, result, *this, CaptionChordNotes());
    } else if (choice == _style) {
        DiscardCommand();
        if (_pDoc && _pDoc->_pTextStyles) {
            const TextStyleRef chordStyle = _pDoc->_pTextStyles->GetStyleRefAt(kChordStyleDisplayPosition);
            EditTextStyles(*_pDoc, ovWindow(static_cast<HWND>(TheOutput._owner)), &chordStyle);
        }
    } else if (choice == _variants) {
        DiscardCommand();
        EditDisplayVariants(_pDoc, _event, result);
    } else if (choice == _smaller || choice == _larger) {
        DiscardCommand();
        ChangeChordSize(_pDoc, _event, choice == _smaller ? kSmallerFactor : kLargerFactor, CaptionGridSize());
    } else if (choice == _list) {
        DiscardCommand();
        ShowMessage(ChordListMessage());
        CommandHolder holder;
        holder.BeginDocWrap(_pDoc, EntryCreateList());
        _pDoc->AddGridList();
        result.updateLevel = 3;
    } else {
        return false;
    }
    return true;
}
