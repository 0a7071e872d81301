// BarlineTools.cpp: the barline setter with its barline menu, and the barline deleter.
#include "tools/BarlineTools.h"

#include "Lib/Dialog.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/undo/BarlineTypeCommand.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/PairCommand.h"
#include "commands/undo/VoltaListCommand.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/AppWindow.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BarCountDialogs.h"
#include "dialogs/BarlineDialog.h"
#include "dialogs/JumpListDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SystemClick.h"
#include "tools/BracketTools.h"
#include "tools/ClickSearch.h"
#include "tools/OneClickTools.h"
#include "tools/SpanTools.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "tools/VoltaTools.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The menu-tracking flags of the barline menus.
constexpr int kBarlineMenuFlags = 0x142;
// The barline types the quick menu offers, in its order.
const int kQuickBarlineTypes[] = {0, 5, 7, 6, 1, 3};
// Ticks of a quarter; durations longer than this many quarters are not spelled out.
constexpr int kQuarterTicks = 960;
constexpr int kLongestSpelledQuarters = 25;

// The program's asker: the append dialog, or the insert dialog that offers
// the clicked staff or all staves.
bool AskEmptyBarsByDialog(bool append, int staff, EmptyBarsAnswer& answer)
{
    if (append) {
        DlgAppendBars dialog;
        if (dialog.DoModal() != 1)
            return false;
        answer.count = dialog._count;
        answer.allStaves = true;
        return true;
    }
    DlgInsertBars1 dialog(staff);
    dialog.SetPositionAtCursor(1);   // beside the bar that was clicked
    if (dialog.DoModal() != 1)
        return false;
    answer.count = dialog._count;
    answer.allStaves = staff < 0 || dialog._staffChoice == 1;
    return true;
}

EmptyBarsAsker g_emptyBarsAsker = &AskEmptyBarsByDialog;

// The next bar after `bar` with a key change (`meter`: a meter change) of its own, or the last
// bar: a new key or meter at `bar` holds up to it, and that bar shows its own again or loses it
// where it now repeats the new one.
int NextOwnChange(const Piece& piece, int bar, bool meter)
{
    int next = bar + 1;
    for (; next < piece.NumBars(); ++next) {
        const MasterBar& b = *piece.GetBarList().GetBar(static_cast<unsigned>(next));
        if (meter ? b._meterChange : b._keyChange)
            break;
    }
    return std::min(next, piece.NumBars() - 1);
}

HWND HostWindow(const Tool& tool)
{
    return tool._pHost ? tool._pHost->ToolWindow() : nullptr;
}

void Changed(ToolResult& result, int level)
{
    result.handled = true;
    result.redraw = true;
    result.updateLevel = std::max(result.updateLevel, level);
}


// The barline's name from its button text (the menu texts keep no Oxel signs:
// the menu reader takes their bars for its own).
std::string BarlineName(int type)
{
    const std::string text = DlgBarline::ButtonText(type);
    const size_t line = text.find('\n');
    return line == std::string::npos ? text : text.substr(line + 1);
}

const char* SetBarlineTypeCaption()
{
    return _7_("Set barlinetype", "Taktstrichtyp setzen", "", "", "", "", "");
}

const char* AddVoltaCaptionOfMenu()
{
    return _7_("Add voltabracket", "Setze Taktklammer", "", "", "", "", "");
}

} // namespace

const char* RemoveBarlineCaption()
{
    return _7_("Remove barline", "Taktstrich entfernen", "", "", "", "", "");
}

const char* ChangeBarlineGroupingCaption()
{
    return _7_("Change barlinegrouping", "Taktstrichgruppierung \xE4ndern", "", "", "", "", "");
}

void SetEmptyBarsAsker(EmptyBarsAsker asker)
{
    g_emptyBarsAsker = asker ? asker : &AskEmptyBarsByDialog;
}

void TellBarlineBars(ToolResult& result, const Doc* doc, const Piece& piece, int barline)
{
    // A bar line belongs to the bar before it and the bar after it: its width is room at the end
    // of the one and the start of the other, and where a system ends between them, the sign each
    // side draws (a repeat's dots, the system's closing line) stands in the one or the other.
    if (result.updateLevel != 2 || !doc || doc->GetActivePieceIndex() == -1 || doc->GetActivePiece() != &piece)
        return;
    const int first = std::max(barline - 1, 0);
    const int last = std::min(barline, piece.NumBars() - 1);
    if (first <= last)
        result.TellEditedBars(first, last);
}

// ---------------------------------------------------------------- TBarlineSetter

TBarlineSetter::TBarlineSetter(Doc* doc, Piece* piece, int barline, int staff)
    : Tool(doc), _piece(piece), _barline(barline), _staff(staff)
{
    _directHit = 1;
}

bool TBarlineSetter::IsInner() const
{
    return _piece && _barline < _piece->NumBars();
}

void TBarlineSetter::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    _state = 1;
    if (AppSettings::_useQuickPopupforBarline && _piece) {
        const int current = _piece->GetBarlineType(_barline);
        if (std::find(std::begin(kQuickBarlineTypes), std::end(kQuickBarlineTypes), current)
            != std::end(kQuickBarlineTypes)) {
            // The quick menu takes the click: a type is set at once; its last
            // entry leaves the click to the release, which opens the dialog.
            PopupMenuBuilder menu;
            int items[std::size(kQuickBarlineTypes)] = {};
            for (size_t i = 0; i < std::size(kQuickBarlineTypes); ++i) {
                menu.SetChecked(kQuickBarlineTypes[i] == current);
                items[i] = menu.Add(BarlineName(kQuickBarlineTypes[i]));
            }
            menu.AddSeparator();
            const int dialog = menu.Add(_7_("Barline settings...", "Taktstrich-Einstellungen...", "", "", "", "", ""));
            const int choice = ShowPopupMenu(HostWindow(*this), menu, kBarlineMenuFlags);
            _pictureDone = choice != dialog;
            for (size_t i = 0; i < std::size(kQuickBarlineTypes); ++i)
                if (choice == items[i] && kQuickBarlineTypes[i] != current) {
                    // The step holds only the line's types, the final line's too (the end bar's).
                    CommandHolder holder;
                    holder.BeginBarlineTypeChange(_piece, _barline, SetBarlineTypeCaption());
                    _piece->SetBarlineType(_barline, kQuickBarlineTypes[i]);
                    Changed(result, 2);
                    TellBarlineBars(result, _pDoc, *_piece, _barline);
                }
        }
    }
    result.SetPush(this);
    result.redraw = true;
}

void TBarlineSetter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    if (!_pictureDone)
        OpenDialog(result);
    result.SetPop();
    result.redraw = true;
}

void TBarlineSetter::OpenDialog(ToolResult& result)
{
    if (!_piece || _barline < 0 || _barline > _piece->NumBars())
        return;
    DlgBarline dialog(*_piece, _barline);
    dialog.SetPositionAtCursor(1);
    // Where a new key or meter reaches, found before the dialog's OK changes them.
    const int keyReach = NextOwnChange(*_piece, _barline, false);
    const int meterReach = NextOwnChange(*_piece, _barline, true);
    const BarNumbersBefore numbers(_pDoc, *_piece);
    if (dialog.DoModal(ovWindow(HostWindow(*this))) != 1)
        return;
    // The bar line's type and its bar's signs change only the bars beside the line.
    if (dialog.ChangesOnlyTheBarline()) {
        Changed(result, 2);
        TellBarlineBars(result, _pDoc, *_piece, _barline);
        return;
    }
    // A new key or meter holds up to the next bar with a change of its own. A meter of another
    // length may number the later bars otherwise: a renumbered last bar may number the next
    // piece otherwise too, and the document is laid out again.
    const bool metered = dialog._meterChanged && _barline < _piece->NumBars();
    const int renumbered = numbers.MayTell() ? numbers.LastRenumbered(*_piece) : _piece->NumBars() - 1;
    if (!numbers.MayTell() || renumbered >= _piece->NumBars() - 1) {
        Changed(result, 3);
        return;
    }
    Changed(result, 2);
    const int first = std::max(_barline - 1, 0);
    const int last = std::max({std::min(_barline, _piece->NumBars() - 1), dialog._keyChanged ? keyReach : 0,
                               metered ? meterReach : 0, renumbered});
    // A new key alone spells the heads anew and keeps every event and syllable.
    result.TellEditedBars(first, last, !metered);
}

void TBarlineSetter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    _state = 2;
    result.SetPush(this);
    result.redraw = true;
}

void TBarlineSetter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    PopupMenuBuilder menu;
    BuildMenu(menu);
    const int choice = ShowPopupMenu(HostWindow(*this), menu, kBarlineMenuFlags);
    if (choice >= 1)
        Act(choice, result);
    result.SetPop();
    result.redraw = true;
}

void TBarlineSetter::BuildMenu(PopupMenuBuilder& menu)
{
    const bool inner = IsInner();
    const int bars = _piece ? _piece->NumBars() : 0;
    const MasterBar* bar = _piece ? _piece->GetBarList().GetBar(static_cast<unsigned>(_barline)) : nullptr;
    _set = menu.Add(_7_("Set barline...", "Taktstrich setzen...", "", "", "", "", ""));
    menu.AddSeparator();
    _endings = menu.Add(_7_("Add endings 1. 2.", "Klammern 1. 2. setzen", "", "", "", "", ""));
    menu.SetGrayed(!inner);
    _rehearsal = menu.Add(_7_("Add rehearsalmark", "Studierzeichen setzen", "", "", "", "", ""));
    menu.AddSeparator();
    _forced = _suppressed = _possible = -1;
    if (inner && bar) {
        menu.BeginSubmenu(_7_("Linebreak", "Zeilenumbruch", "", "", "", "", ""));
        menu.SetChecked(bar->_lineBreakWish == 1);
        _forced = menu.Add(_7_("Forced linebreak", "Erzwungener Umbruch", "", "", "", "", ""));
        menu.SetChecked(bar->_lineBreakWish == -1);
        _suppressed = menu.Add(_7_("Suppress linebreak", "Umbruch verhindern", "", "", "", "", ""));
        menu.SetChecked(bar->_lineBreakWish == 0);
        _possible = menu.Add(_7_("Break possible", "Umbruch m\xF6glich", "", "", "", "", ""));
        menu.EndSubmenu();
    }
    menu.BeginSubmenu(_7_("Barlinegrouping", "Taktstrichgruppierung", "", "", "", "", ""));
    _single = menu.Add(_7_("Single system barlines", "Einzelne Taktstriche", "", "", "", "", ""));
    _overall = menu.Add(_7_("One overall barline", "Durchgehender Taktstrich", "", "", "", "", ""));
    _brackets = menu.Add(_7_("Like system-brackets", "Wie Systemklammern", "", "", "", "", ""));
    menu.BeginSubmenu(_7_("Special barlines", "Spezielle Taktstriche", "", "", "", "", ""));
    _mensural = menu.Add(_7_("Mensural barlines", "Mensurstriche", "", "", "", "", ""));
    _centered = menu.Add(_7_("Short centererd barlines", "Kurze mittige Taktstriche", "", "", "", "", ""));
    _caesural = menu.Add(_7_("Short caesural barlines", "Kurze Z\xE4surstriche", "", "", "", "", ""));
    menu.EndSubmenu();
    menu.AddSeparator();
    _detailed = menu.Add(_7_("Detailed setting...", "Detaileinstellung...", "", "", "", "", ""));
    menu.EndSubmenu();
    menu.AddSeparator();
    _jumps = menu.Add(_7_("Jump when playing...", "Spr\xFCnge beim Abspielen...", "", "", "", "", ""));
    menu.AddSeparator();
    _insert = _deleteEmpty = _append = -1;
    if (inner) {
        _insert = menu.Add(_7_("Insert empty bars...", "Leertakte einf\xFCgen...", "", "", "", "", ""));
        _deleteEmpty = menu.Add(_7_("Delete empty bars...", "Leertakte l\xF6schen...", "", "", "", "", ""));
    } else {
        _append = menu.Add(_7_("Append empty bars...", "Leertakte anh\xE4ngen...", "", "", "", "", ""));
    }
    _barNumbers = -1;
    bool numbersShown = false;
    for (int s = 0; _piece && s < _piece->NumStaves(); ++s)
        numbersShown = numbersShown || _piece->GetStaff(s)->_showBarNumbers;
    if (_piece && !numbersShown)
        _barNumbers = menu.Add(_7_("Display barnumbers", "Taktnummern anzeigen", "", "", "", "", ""));
    _barError = -1;
    if (_piece && bars > 0 && !BarErrorReport(*_piece, _staff, std::max(_barline - 1, 0)).empty()) {
        menu.AddSeparator();
        _barError = menu.Add(_7_("Show bar-error...", "Taktfehler anzeigen...", "", "", "", "", ""));
    }
    _xml = -1;
    if (AppSettings::_xmlSpecial)
        _xml = menu.Add("Show MusicXML-Export");
    menu.SetChecked(bar && (bar->_swing & 1) != 0);
    _swing = menu.Add(_7_("Swing", "Swing", "", "", "", "", ""));
    menu.AddSeparator();
    menu.SetGrayed(!inner || _barline == 0);
    _deleteBarline = menu.Add(_7_("Delete barline", "Taktstrich l\xF6schen", "", "", "", "", ""));
}

void TBarlineSetter::Act(int choice, ToolResult& result)
{
    if (!_piece || choice < 1)
        return;
    Piece& piece = *_piece;
    MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(_barline));
    if (choice == _set) {
        OpenDialog(result);
    } else if (choice == _endings) {
        AddEndings(result);
    } else if (choice == _rehearsal) {
        if (!IsInner())
            return;
        CommandHolder holder;
        holder.BeginMasterBarCommand(bar, _7_("Edit rehearsalmark", "Studierzeichen bearbeiten", "", "", "", "", ""));
        bar->AddRehearsalMark();
        if (_pDoc)
            _pDoc->SetActivePiece(&piece);
        Changed(result, 2);
    } else if (choice == _forced || choice == _suppressed || choice == _possible) {
        // The wish is the bar's alone: the step over the bar tells it, and the lines are broken
        // again from its system on.
        CommandHolder holder;
        holder.BeginLineBreakWishChange(
            bar, _7_("Change linebreak command", "Zeilenumbruch-Befehl \xE4ndern", "", "", "", "", ""));
        bar->_lineBreakWish = static_cast<signed char>(choice == _forced ? 1 : choice == _suppressed ? -1 : 0);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        Changed(result, 2);
    } else if (choice == _single || choice == _overall || choice == _brackets || choice == _mensural ||
               choice == _centered || choice == _caesural) {
        // The systems take their copies of the groupings anew: nothing is laid out.
        SetGrouping(choice);
        Changed(result, 0);
    } else if (choice == _detailed) {
        if (ovGetApp() && ovGetApp()->_pMainWindow)
            ovGetApp()->_pMainWindow->ExecuteCommand("ToggleBarlineWinDisplay");
    } else if (choice == _jumps) {
        // The final barline's jumps are the end bar's (index = the number of bars).
        DlgJumpList dialog(piece, std::clamp(_barline, 0, piece.NumBars()));
        dialog.SetPositionAtCursor(1);
        if (dialog.DoModal(ovWindow(HostWindow(*this))) == 1)
            Changed(result, 1);
    } else if (choice == _insert || choice == _append) {
        InsertEmptyBars(result, choice == _append);
    } else if (choice == _deleteEmpty) {
        DeleteEmptyBars(result);
    } else if (choice == _barNumbers) {
        // The switch changes the document: it is an undo step of its own. Only the drawing of the
        // rows below the first asks which staves repeat the numbers: nothing is laid out.
        CommandHolder holder;
        holder.BeginBarNumberStavesChange(&piece, _7_("Display barnumbers", "Taktnummern anzeigen", "", "", "", "", ""));
        piece.ShowBarNumbersOnFirstStaff();
        Changed(result, 0);
    } else if (choice == _barError) {
        ShowMessageStr(BarErrorReport(piece, _staff, std::max(_barline - 1, 0)));
    } else if (choice == _xml) {
        if (_barline < 1 || !_pDoc)
            return;
        // The listing is added to the document: a step of its own, with the
        // pages laid out again inside it so that its redo gives them back.
        CommandHolder holder;
        holder.BeginDocWrap(_pDoc, _7_("Add MusicXML text", "MusicXML-Text hinzuf\xFCgen", "", "", "", "", ""));
        piece.ClearSelection();
        piece.SetBlockSelection(_barline - 1, std::max(_staff, 0), 1, 1);
        _pDoc->AddMusicXMLText();
        piece.ClearSelection();
        _pDoc->ReformatDocumentVertical();
        result.redraw = true;
    } else if (choice == _swing) {
        ToggleSwing(result);
    } else if (choice == _deleteBarline) {
        if (!IsInner() || _barline < 1 || !_pDoc)
            return;
        // As the one-click deleter: the two bars joined are told, the bars after them moved back.
        TakeOutBarline(*_pDoc, piece, _barline, result);
    }
}

void TBarlineSetter::SetGrouping(int choice)
{
    Piece& piece = *_piece;
    const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(_barline));
    CommandHolder holder;
    holder.BeginBarlineGroupsChange(&piece, ChangeBarlineGroupingCaption());
    if (piece._vBarlineGroups.empty())
        piece._vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    const size_t index = bar && bar->_barlineGroup >= 0 &&
                                 static_cast<size_t>(bar->_barlineGroup) < piece._vBarlineGroups.size()
                             ? static_cast<size_t>(bar->_barlineGroup)
                             : 0;
    StaffGrouping& grouping = *piece._vBarlineGroups[index];
    const int staves = piece.NumStaves();
    if (choice == _single)
        grouping.SetSingleStaffGroups(staves, 0);
    else if (choice == _overall)
        grouping.SetSingleGroup(staves, 0);
    else if (choice == _brackets)
        grouping.BuildFromGroupings(staves, *piece._bracketGroup, *piece._braceGroup);
    else if (choice == _mensural)
        grouping.SetSingleGroup(staves, 3);
    else if (choice == _centered)
        grouping.SetSingleStaffGroups(staves, 1);
    else if (choice == _caesural)
        grouping.SetSingleStaffGroups(staves, 2);
    piece.UpdateStaffGroupings();
    piece.RefreshSystemGroups();
}

void TBarlineSetter::AddEndings(ToolResult& result)
{
    Piece& piece = *_piece;
    const int b = _barline;
    const int bars = piece.NumBars();
    const bool earlier = b >= 1 && piece.FindVoltaAtBar(b - 1) >= 0;
    const bool here = b < bars && piece.FindVoltaAtBar(b) >= 0;
    if (earlier && (b >= bars || here)) {
        // Both sides have their endings: the clicked staff shows them too.
        if (_staff < 0 || _staff >= piece.NumStaves())
            return;
        MasterStaff* staff = piece.GetStaff(_staff);
        if (staff->_volta)
            return;
        {
            CommandHolder holder;
            holder.BeginVoltaChange(
                &piece, _7_("Add voltabracket for staff", "Taktklammer f\xFCr System setzen", "", "", "", "", ""));
            staff->_volta = true;
            piece.UpdateAfterLineBreak();
        }
        Changed(result, 2);
        StaffVoltasShownOrHidden(result, _pDoc, piece);
        return;
    }
    // The step holds the piece's voltas, and the clicked line's types where it becomes a repeat.
    const bool repeat = !earlier && b >= 1 && b < bars && piece.GetBarlineType(b) == 0;
    CommandHolder holder;
    if (repeat)
        holder.Begin(std::make_unique<PairCommand>(std::make_unique<VoltaListCommand>(&piece, AddVoltaCaptionOfMenu()),
                                                   std::make_unique<BarlineTypeCommand>(&piece, b, AddVoltaCaptionOfMenu()),
                                                   AddVoltaCaptionOfMenu()));
    else
        holder.BeginVoltaChange(&piece, AddVoltaCaptionOfMenu());
    if (earlier) {
        if (!piece.AddVolta(b, b, NextVoltaText(piece, b)))
            holder.Discard();
    } else if (b >= 1) {
        const std::string first = NextVoltaText(piece, b - 1);
        const int n = std::atoi(first.c_str());
        bool added = piece.AddVolta(b - 1, b - 1, first);
        if (b < bars)
            added = piece.AddVolta(b, b, std::to_string(n + 1) + ".", b + 1 < bars) || added;
        if (repeat)
            piece.SetBarlineType(b, 6);
        if (!added)
            holder.Discard();
    } else {
        holder.Discard();
        return;
    }
    piece.SetUpdateFlags(8);
    Changed(result, 2);
    // The endings stand over the bars either side of the bar line, which may become a repeat.
    TellBarlineBars(result, _pDoc, piece, b);
}

void TBarlineSetter::InsertEmptyBars(ToolResult& result, bool append)
{
    Piece& piece = *_piece;
    EmptyBarsAnswer answer;
    const int offered = append || piece.NumStaves() < 2 ? -1 : _staff;
    if (!g_emptyBarsAsker(append, offered, answer))
        return;
    const int count = std::max(answer.count, 1);
    if (!_pDoc)
        return;
    // Across every staff, as the one-click tool's empty bar: the new bars are told, the bars after
    // them moved on (appended, the last bar with them); on one staff, its notes from there on.
    if (append) {
        PutInEmptyBars(*_pDoc, piece, piece.NumBars(), count,
                       _7_("Append empty bars", "Leertakte anh\xE4ngen", "", "", "", "", ""), result);
        return;
    }
    const char* caption = _7_("Insert empty bars", "Leertakte einf\xFCgen", "", "", "", "", "");
    if (piece.NumStaves() < 2 || answer.allStaves || _staff < 0)
        PutInEmptyBars(*_pDoc, piece, _barline, count, caption, result);
    else
        PutInStaffBars(*_pDoc, piece, _barline, count, _staff, caption, result);
}

void TBarlineSetter::DeleteEmptyBars(ToolResult& result)
{
    Piece& piece = *_piece;
    if (_barline - 1 < piece.LastUsedBar() || _barline >= piece.NumBars()) {
        ShowMessage(_7_("The bars from here are not empty.", "Die Takte ab hier sind nicht leer.", "", "", "", "", ""));
        return;
    }
    // The final barline stays the piece's last one.
    if (_pDoc && _barline >= 1) {
        TakeOutBars(*_pDoc, piece, _barline, piece.NumBars() - _barline,
                    _7_("Remove empty bars", "Leertakte entfernen", "", "", "", "", ""), result);
        return;
    }
    CommandHolder holder;
    holder.BeginPieceWrap(&piece, _7_("Remove empty bars", "Leertakte entfernen", "", "", "", "", ""));
    piece.DeleteBars(_barline, piece.NumBars() - _barline, 2);
    piece.Rebuild();
    Changed(result, 3);
}

void TBarlineSetter::ToggleSwing(ToolResult& result)
{
    Piece& piece = *_piece;
    MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(_barline));
    if (!bar)
        return;
    // Every later bar takes the value up to the next mark of its own: the step holds the swing
    // of every bar, and nothing is laid out, since only playing hears it.
    CommandHolder holder;
    holder.BeginSwingChange(&piece, _7_("Change swing", "Swing \xE4ndern", "", "", "", "", ""));
    const bool playing = (bar->_swing & 1) != 0;
    bar->_swing = static_cast<unsigned char>(bar->_swing | 2);
    bar->SetSwingOn(!playing);
    piece._midiTracksValid = false;
    piece.GetBarList().ApplySwing(piece._playSettings.swing);
    // No bar shows its swing: the window lays out nothing.
    result.handled = true;
    result.redraw = true;
}

std::string TBarlineSetter::DurationWords(int ticks)
{
    if (ticks / kQuarterTicks > kLongestSpelledQuarters)
        return "******";
    std::string text;
    int rest = ticks;
    for (int nominal = NVWhole; nominal <= NV128th && rest > 0; ++nominal) {
        const int value = kTicksPerWhole >> (nominal - NVWhole);
        while (rest >= value) {
            if (!text.empty())
                text += " + ";
            text += "one " + NoteValue(nominal, 0, 1, 1).GetLocalizedName();
            rest -= value;
        }
    }
    return text;
}

std::string TBarlineSetter::BarErrorReport(const Piece& piece, int staff, int bar)
{
    if (staff < 0 || staff >= piece.NumStaves() || bar < 0 || bar >= piece.NumBars())
        return "";
    const MasterStaff& s = *piece.GetStaff(staff);
    const MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    // Against the bar's meter: a bar laid out shorter takes the length of its notes.
    const auto missingOf = [&](const Voice& voice) {
        if (!master || master->_barCount >= 2 || bar >= voice.GetBarCount() || !voice.GetBarRecord(bar)._first)
            return 0;
        return master->GetExpectedLength() - voice.GetBarRecord(bar)._totalTicks;
    };
    bool wrong = false;
    for (const Voice* voice : s._voices)
        wrong = wrong || missingOf(*voice) != 0;
    if (!wrong)
        return "";
    char head[96];
    std::snprintf(head, sizeof head, "Duration-errors for each voice of the %d. staff:\n\n", staff + 1);
    std::string text = head;
    for (size_t v = 0; v < s._voices.size(); ++v) {
        const Voice& voice = *s._voices[v];
        const int missing = missingOf(voice);
        text += "Voice " + std::to_string(v + 1);
        if (missing == 0)
            text += " is ok.";
        else if (missing > 0)
            text += ": missing " + DurationWords(missing);
        else
            text += ": there is " + DurationWords(-missing) +
                    (AppSettings::_strongBarFillControl ? " to much." : " too much.");
        text += "\n";
    }
    return text;
}

// ---------------------------------------------------------------- TBarlineDeleter

TBarlineDeleter::TBarlineDeleter(Doc* doc, Piece* piece, int barline, int staff)
    : Tool(doc), _piece(piece), _barline(barline), _staff(staff)
{
    _directHit = 1;
}

void TBarlineDeleter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_pDoc && _piece && _barline >= 1 && _barline < _piece->NumBars())
        TakeOutBarline(*_pDoc, *_piece, _barline, result, RemoveBarlineCaption());
    result.SetPush(this);
    result.redraw = true;
}

void TBarlineDeleter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
}


// ---------------------------------------------------------------- TBarlineTool

namespace {

// The grouping the barline tool edits for `bar`: the shared one (scope 0) or
// a copy in `copy` (scope 1).
StaffGrouping* BarGroupingOf(Piece& piece, int bar, int scope, StaffGrouping& copy)
{
    if (piece._vBarlineGroups.empty())
        piece._vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    const MasterBar* master = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    const size_t index = master && master->_barlineGroup >= 0 &&
                                 static_cast<size_t>(master->_barlineGroup) < piece._vBarlineGroups.size()
                             ? static_cast<size_t>(master->_barlineGroup)
                             : 0;
    StaffGrouping* shared = piece._vBarlineGroups[index].get();
    if (scope == 0)
        return shared;
    copy = *shared;
    return &copy;
}

// The groupings decide only how the bar lines are drawn through the staves: the systems take
// their copies of them anew, and nothing is laid out.
void FinishGroupingEdit(Piece& piece, int bar, int scope, const StaffGrouping& copy)
{
    if (scope != 0)
        piece.SetBarGrouping(copy, bar);
    piece.UpdateStaffGroupings();
    piece.RefreshSystemGroups();
}

} // namespace

void TBarlineTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    const StaffRowHit hit = _pDoc ? HitStaffRow(*_pDoc, click, keys) : StaffRowHit();
    if (!hit || hit.staff >= hit.piece->NumStaves())
        return;
    Piece& piece = *hit.piece;
    const int s = hit.staff;
    StaffGrouping copy;
    StaffGrouping* grouping = BarGroupingOf(piece, hit.bar, _scope, copy);
    const int index = grouping->FindGroupOf(s);
    result.handled = true;
    result.redraw = true;
    if (index >= 0) {
        const StaffGroup& group = grouping->_groups[static_cast<size_t>(index)];
        if (s != group.first && s != group.last)
            return;
        // One bar's edit works on a copy the mover keeps and gives the bar.
        auto* mover = new TBracketMover(_pDoc, &piece, grouping, index, s == group.first, _scope == 0 ? -1 : hit.bar);
        mover->_pHost = _pHost;
        mover->DragsBarlineGroup();
        mover->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(mover, result);
        return;
    }
    CommandHolder holder;
    holder.BeginBarlineGroupsChange(&piece, ChangeBarlineGroupingCaption());
    if (_kind != 3) {
        grouping->Add(s, s, _kind);
    } else {
        const bool above = hit.region == StaffLocation::kAboveStaff;
        const bool below = hit.region == StaffLocation::kBelowRow;
        const int neighbour = above ? s - 1 : below ? s + 1 : -1;
        if (neighbour < 0 || neighbour >= piece.NumStaves()) {
            holder.Discard();
            return;
        }
        const int other = grouping->FindGroupOf(neighbour);
        if (other >= 0 && grouping->_groups[static_cast<size_t>(other)].kind == 3) {
            StaffGroup& group = grouping->_groups[static_cast<size_t>(other)];
            group.first = std::min(group.first, s);
            group.last = std::max(group.last, s);
        } else {
            // The neighbour leaves its other group for the new mensural one.
            if (other >= 0)
                grouping->RemoveGroupOf(neighbour);
            grouping->Add(std::min(s, neighbour), std::max(s, neighbour), 3);
        }
    }
    FinishGroupingEdit(piece, hit.bar, _scope, copy);
}

void TBarlineTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        tool->OnRButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    const StaffRowHit hit = _pDoc ? HitStaffRow(*_pDoc, click, keys) : StaffRowHit();
    if (!hit || hit.staff >= hit.piece->NumStaves())
        return;
    Piece& piece = *hit.piece;
    const int s = hit.staff;
    StaffGrouping copy;
    StaffGrouping* grouping = BarGroupingOf(piece, hit.bar, _scope, copy);
    result.handled = true;
    result.redraw = true;
    const StaffGrouping before = *grouping;
    CommandHolder holder;
    holder.BeginBarlineGroupsChange(&piece, ChangeBarlineGroupingCaption());
    if (hit.region == StaffLocation::kAboveStaff) {
        if (s > 0 && grouping->ConnectsToNext(s - 1))
            grouping->SplitAfter(s - 1);
    } else if (hit.region == StaffLocation::kBelowRow) {
        if (s < hit.lastStaff && grouping->ConnectsToNext(s))
            grouping->SplitAfter(s);
    } else {
        grouping->RemoveGroupOf(s);
    }
    if (*grouping == before) {
        holder.Discard();
        return;
    }
    FinishGroupingEdit(piece, hit.bar, _scope, copy);
}

// ---------------------------------------------------------------- registration

namespace {

Piece* PieceOfBarlineClick(ToolContext& c)
{
    if (!c.doc)
        return nullptr;
    if (c.click) {
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        if (spot.piece)
            return spot.piece;
    }
    return c.doc->GetActivePiece();
}

} // namespace

void RegisterBarlineTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kBarlineSetter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = PieceOfBarlineClick(c);
        return piece ? new TBarlineSetter(c.doc, piece, r.bar, r.staff) : nullptr;
    });
    factory.Register(SystemToolRequest::kBarlineDeleter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        Piece* piece = PieceOfBarlineClick(c);
        return piece ? new TBarlineDeleter(c.doc, piece, r.bar, r.staff) : nullptr;
    });
    factory.RegisterNamed("PushBarlinegroupTool", [](ToolContext& c) -> Tool* { return new TBarlineTool(c.doc); });
}
