// ClefMeterSetters.cpp: the clef and time-signature tools of a system start.
#include "tools/ClefMeterSetters.h"

#include "Lib/Dialog.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "Lib/widgets/PopupMenus.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/MeterChangeCommand.h"
#include "commands/undo/MeterReach.h"
#include "commands/undo/StepMark.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "dialogs/ClefDialog.h"
#include "dialogs/EngravingOptionsDialog.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/StaffToolDialogs.h"
#include "dialogs/TimeSignatureDialog.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "tools/ClefChangeTools.h"
#include "tools/ClickSearch.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kClefMeterMenuFlags = 0x142;
constexpr int kClefPaletteKind = 0;
constexpr int kMeterPaletteKind = 1;

// The palette has handled this press (from the left press to its release);
// one flag per setter kind, for the run.
bool g_clefPaletteDone = false;
bool g_meterPaletteDone = false;

ovBitmap ClefMeterPaletteCell(int kind, int cell)
{
    constexpr int kSide = 36;
    // A treble clef stands higher than a staff: its cells are taller.
    constexpr int kClefHeight = 46, kClefEm = 18;
    // Thousandths of the em from the clef's origin on its line.
    constexpr int kOctaveMarkX = 233, kOctaveMarkBelow = -878, kOctaveMarkAbove = 1110;
    if (kind == kClefPaletteKind) {
        const std::vector<int>& clefs = QuickPaletteClefs();
        if (cell >= static_cast<int>(clefs.size()))
            return DrawLabelPicture("...", kSide, kClefHeight);
        const Clef clef(clefs[static_cast<size_t>(cell)]);
        // An octave clef carries its small 8 (or 15) under or over its middle,
        // clear of the clef, as the font's own octave clefs place it.
        std::vector<PictureGlyph> glyphs{{clef.Info().glyph, 0, 0}};
        int mark = 0, dx = 0, dy = 0;
        if (clef.OctaveMark(mark, dx, dy))
            glyphs.push_back({mark, kOctaveMarkX, dy < 0 ? kOctaveMarkBelow : kOctaveMarkAbove});
        ovBitmap picture = DrawGlyphGroupPicture(glyphs, kClefEm, kSide, kClefHeight);
        if (!picture.IsNull())
            return picture;
        return DrawLabelPicture(DlgClef::ClefName(clef.Kind()), kSide, kClefHeight);
    }
    const std::vector<Meter>& meters = QuickPaletteMeters();
    if (cell < static_cast<int>(meters.size())) {
        const Meter& m = meters[static_cast<size_t>(cell)];
        if (m._kind == 2)
            return DrawLabelPicture("\xEE\x82\x8A", kSide, kSide, true);   // the music font's common time
        return DrawLabelPicture(m.ToString(), kSide, kSide);
    }
    return DrawLabelPicture("...", kSide, kSide);
}

int PickClefMeterWithPalette(HWND window, int kind, int cells)
{
    PalettePopup popup(window);
    popup.SetRows(1);
    for (int i = 0; i < cells; ++i)
        popup.AddPicture(ClefMeterPaletteCell(kind, i), i);
    popup.RunAtCursor();
    return popup.SelectedValue();
}

bool ChooseClefWithDialog(HWND window, int clef, int staffType, int& chosen)
{
    DlgClef dialog(clef, staffType);
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal(ovWindow(window)) != 1)
        return false;
    chosen = dialog._clef;
    return true;
}

bool ChooseMeterWithDialog(HWND window, const Meter& meter, int display, Meter& chosen)
{
    DlgTimeSignature dialog(meter, display);
    dialog.SetPositionAtCursor(1);
    if (dialog.DoModal(ovWindow(window)) != 1)
        return false;
    chosen = dialog._meter;
    return true;
}

ClefMeterChoosers::Palette g_clefMeterPalette = &PickClefMeterWithPalette;
ClefMeterChoosers::ClefDialog g_clefSetterDialog = &ChooseClefWithDialog;
ClefMeterChoosers::MeterDialog g_meterSetterDialog = &ChooseMeterWithDialog;
ClefMeterChoosers::Question g_meterSetterQuestion = &AskYesNo;

HWND SetterWindow(const Tool& tool)
{
    return tool._pHost ? tool._pHost->ToolWindow() : nullptr;
}

void SetterChanged(ToolResult& result)
{
    result.updateLevel = 2;
    result.redraw = true;
    result.handled = true;
}

// The palette swallowed the mouse: the release it took is given to the
// window again, so that the tool ends (or the dialog cell's dialog opens).
void PostSetterRelease(const Tool& tool, const ClickInfo& click)
{
    if (HWND window = SetterWindow(tool))
        PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(click._window.x, click._window.y));
}

bool MeterSetterPieceHasNotes(const Piece& piece)
{
    for (int s = 0; s < piece.NumStaves(); ++s)
        if (const MasterStaff* staff = piece.GetStaff(s); staff && !staff->IsEmpty())
            return true;
    return false;
}

const char* MeterSetterChangeCaption()
{
    return _7_("Change meter", "Taktart \xE4ndern", "", "", "", "", "");
}

const char* ClefSetterStaffTypeCaption()
{
    return _7_("Change stafftype", "Notenzeilentyp \xE4ndern", "", "", "", "", "");
}

const char* ClefMeterSetupDisplayText()
{
    return _7_("Setup display...", "Anzeige einstellen...", "", "", "", "", "");
}

} // namespace

void ClefMeterChoosers::SetPalette(Palette palette)
{
    g_clefMeterPalette = palette ? palette : &PickClefMeterWithPalette;
}

void ClefMeterChoosers::SetClefDialog(ClefDialog dialog)
{
    g_clefSetterDialog = dialog ? dialog : &ChooseClefWithDialog;
}

void ClefMeterChoosers::SetMeterDialog(MeterDialog dialog)
{
    g_meterSetterDialog = dialog ? dialog : &ChooseMeterWithDialog;
}

void ClefMeterChoosers::SetQuestion(Question question)
{
    g_meterSetterQuestion = question ? question : &AskYesNo;
}

const std::vector<int>& QuickPaletteClefs()
{
    static const std::vector<int> clefs{1, 2, 3, 9};
    return clefs;
}

const std::vector<Meter>& QuickPaletteMeters()
{
    static const std::vector<Meter> meters{Meter(1, 3, 4), Meter(1, 4, 4), Meter(2, 4, 4), Meter(1, 6, 8)};
    return meters;
}

// ---------------------------------------------------------------- TClefSetter

TClefSetter::TClefSetter(Doc* doc, Piece* piece, int staff, int bar)
    : Tool(doc), _piece(piece), _staff(staff), _bar(bar)
{
    _directHit = 1;
}

MasterStaff* TClefSetter::Staff() const
{
    return _piece && _staff >= 0 && _staff < _piece->NumStaves() ? _piece->GetStaff(_staff) : nullptr;
}

int TClefSetter::CurrentClef() const
{
    const MasterStaff* staff = Staff();
    if (!staff)
        return 1;
    return _bar > 0 ? staff->GetClefAt(BarTime{_bar, 0}).Kind() : staff->_startClef.Kind();
}

bool TClefSetter::SetClef(int clef, ToolResult& result)
{
    if (!Staff() || clef == CurrentClef())
        return false;
    const char* caption = _bar > 0 ? _7_("Set Clefchange", "Schl\xFCsselwechsel setzen", "", "", "", "", "")
                                   : _7_("Change clef", "Schl\xFCssel \xE4ndern", "", "", "", "", "");
    if (Staff()->IsPitched()) {
        // As the clef tool's change at the bar's start: the step keeps the staff's clefs and
        // voices, and tells the bars up to the staff's next change.
        TClefChangeSetter setter(_pDoc, _piece, _staff, _bar, 0, clef);
        setter.SetCaption(caption);
        if (_bar == 0)
            setter.SetStartClef();
        if (!setter.Run())
            return false;
        setter.TellBars(result);
        return true;
    }
    CommandHolder step;
    step.BeginPieceWrap(_piece, caption);
    if (_bar > 0)
        _piece->SetClefChange(_staff, Clef(clef), BarTime{_bar, 0});
    else
        _piece->SetStartClef(_staff, Clef(clef));
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

void TClefSetter::RunClefDialog(ToolResult& result)
{
    const MasterStaff* staff = Staff();
    if (!staff)
        return;
    int chosen = CurrentClef();
    if (g_clefSetterDialog(SetterWindow(*this), CurrentClef(), staff->_type, chosen) && SetClef(chosen, result))
        SetterChanged(result);
}

void TClefSetter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    _state = 1;
    g_clefPaletteDone = true;
    const std::vector<int>& clefs = QuickPaletteClefs();
    const int current = CurrentClef();
    if (!AppSettings::_useQuickPopupforClef || std::find(clefs.begin(), clefs.end(), current) == clefs.end()) {
        // The release opens the dialog.
        g_clefPaletteDone = false;
        result = ToolResult::MakePush(this);
        return;
    }
    const int cells = static_cast<int>(clefs.size()) + 1;
    const int picked = g_clefMeterPalette(SetterWindow(*this), kClefPaletteKind, cells);
    if (picked == cells - 1)
        g_clefPaletteDone = false;
    else if (picked >= 0 && picked < cells - 1 && SetClef(clefs[static_cast<size_t>(picked)], result))
        SetterChanged(result);
    PostSetterRelease(*this, click);
    result.SetPush(this);
}

void TClefSetter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    if (!(g_clefPaletteDone && AppSettings::_useQuickPopupforClef))
        RunClefDialog(result);
    g_clefPaletteDone = false;
    result.redraw = true;
    result.SetPop();
}

void TClefSetter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    _state = 2;
    result = ToolResult::MakePush(this);
}

void TClefSetter::BuildMenu(PopupMenuBuilder& menu)
{
    const MasterStaff* staff = Staff();
    const int type = staff ? staff->_type : 0;
    const int display = _piece ? _piece->_clefIndication : 2;
    _clefItem = _tuningItem = -1;
    if (type == 3)
        _tuningItem = menu.Add(_7_("Change tuning", "Stimmung \xE4ndern", "", "", "", "", "") + std::string("..."));
    else
        _clefItem = menu.Add(_7_("Change clef", "Schl\xFCssel \xE4ndern", "", "", "", "", "") + std::string("..."));
    menu.BeginSubmenu(ClefSetterStaffTypeCaption());
    menu.SetChecked(type == 0);
    _normal = menu.Add(_7_("Normal staff", "Normale Notenzeile", "", "", "", "", ""));
    menu.AddSeparator();
    menu.SetChecked(type == 2);
    _drumMap = menu.Add("Drum-Map");
    menu.SetChecked(type == 1);
    _drumLine = menu.Add("Drum-Line");
    menu.AddSeparator();
    _guitar = menu.Add(_7_("Guitar-Tablature", "Gitarren-Tabulatur", "", "", "", "", ""));
    _bass = menu.Add(_7_("Bass-Tablature", "Bass-Tabulatur", "", "", "", "", ""));
    menu.EndSubmenu();
    menu.AddSeparator();
    menu.BeginSubmenu(_7_("Display", "Anzeige", "", "", "", "", ""));
    menu.SetChecked(display == 0);
    _display[0] = menu.Add(_7_("hide", "ausblenden", "", "", "", "", ""));
    menu.SetChecked(display == 1);
    _display[1] = menu.Add(_7_("in first system", "im ersten System", "", "", "", "", ""));
    menu.SetChecked(display == 2);
    _display[2] = menu.Add(_7_("in every system (normal)", "in jedem System (normal)", "", "", "", "", ""));
    menu.AddSeparator();
    _setup = menu.Add(ClefMeterSetupDisplayText());
    menu.EndSubmenu();
}

void TClefSetter::ChangeType(int type, bool bass, ToolResult& result)
{
    MasterStaff* staff = Staff();
    if (!staff)
        return;
    // A staff of that type already stays as it is, with no step.
    if (type != 3 && staff->_type == type)
        return;
    CommandHolder step;
    step.BeginPieceWrap(_piece, ClefSetterStaffTypeCaption());
    if (type == 3 && staff->_type == 3) {
        // Another tablature: the strings of the other instrument.
        if (bass) {
            staff->SetBassTuning();
            if (staff->_midi.sound < 32 || staff->_midi.sound > 39)
                staff->_midi.sound = 33;
        } else {
            staff->SetGuitarTuning();
            if (staff->_midi.sound < 24 || staff->_midi.sound > 31)
                staff->_midi.sound = 25;
        }
    } else {
        staff->ChangeStaffType(type, bass);
    }
    _piece->InvalidateAllStaffBars();
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    SetterChanged(result);
}

void TClefSetter::SetDisplay(int display, ToolResult& result)
{
    if (_piece->_clefIndication == display)
        return;
    CommandHolder step;
    step.BeginPieceWrap(_piece, _7_("Change clef-display", "Schl\xFCsselanzeige \xE4ndern", "", "", "", "", ""));
    _piece->_clefIndication = display;
    _piece->InvalidateAllStaffBars();
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    SetterChanged(result);
}

void TClefSetter::Act(int choice, ToolResult& result)
{
    if (choice < 1 || !_piece)
        return;
    if (choice == _clefItem) {
        RunClefDialog(result);
    } else if (choice == _tuningItem) {
        if (Staff() && RunTuningDialog(*_piece, _staff) == 1)
            SetterChanged(result);
    } else if (choice == _normal) {
        ChangeType(0, false, result);
    } else if (choice == _drumMap) {
        ChangeType(2, false, result);
    } else if (choice == _drumLine) {
        ChangeType(1, false, result);
    } else if (choice == _guitar || choice == _bass) {
        ChangeType(3, choice == _bass, result);
    } else if (choice == _setup) {
        DlgEngravingOptions dialog(*_piece, DlgEngravingOptions::kPageClefMeterKey);
        if (dialog.DoModal(ovWindow(SetterWindow(*this))) == 1)
            SetterChanged(result);
    } else {
        for (int d = 0; d < 3; ++d)
            if (choice == _display[d])
                SetDisplay(d, result);
    }
}

void TClefSetter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    PopupMenuBuilder menu;
    BuildMenu(menu);
    Act(ShowPopupMenu(SetterWindow(*this), menu, kClefMeterMenuFlags), result);
    result.redraw = true;
    result.SetPop();
}

// ---------------------------------------------------------------- TMeterSetter

TMeterSetter::TMeterSetter(Doc* doc, Piece* piece, int bar) : Tool(doc), _piece(piece), _bar(bar)
{
    _directHit = 1;
}

bool TMeterSetter::ApplyMeter(const Meter& meter)
{
    _told = false;
    if (!_piece || _bar < 0 || _bar >= _piece->NumBars())
        return false;
    const int kind = _piece->CompareMeter(meter, _bar);
    if (kind == 0)
        return false;
    const BarNumbersBefore numbers(_pDoc, *_piece);
    bool redistribute = false;
    if (kind == 2 && MeterSetterPieceHasNotes(*_piece))
        redistribute = g_meterSetterQuestion(_7_("Redistribute notes to bars", "Noten neu auf Takte verteilen", "", "", "", "", ""));
    // Notes kept in their bars: the step holds only the meters the change reaches. Notes moved:
    // the step holds the bars from the change on, of a piece in the flow of its pages.
    CommandHolder step;
    const MeterResortCommand* resort = nullptr;
    if (redistribute && _piece->_placement == VListElement::kFlow) {
        auto command = std::make_unique<MeterResortCommand>(_piece, _bar, meter, MeterSetterChangeCaption());
        resort = command.get();
        step.Begin(std::move(command));
    } else if (redistribute) {
        step.BeginPieceWrap(_piece, MeterSetterChangeCaption());
    } else {
        step.BeginMeterChange(_piece, _bar, _bar, MeterSetterChangeCaption());
    }
    const MeterReach reach(*_piece, _bar, NextMeterChange(_bar));
    int resortedFrom = -1;
    _piece->ChangeMeter(_bar, meter, redistribute, &resortedFrom);
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    if (redistribute) {
        // The spans the step joined to keep the voices' bars are cut anew where their bars are
        // laid out, which may begin before the bar the notes move from.
        if (resort && resort->KeptFirst() >= 0 && resortedFrom >= 0)
            resortedFrom = std::min(resortedFrom, resort->KeptFirst());
        NoteResortedBars(numbers, resortedFrom);
    } else
        NoteToldBars(numbers, reach);
    return true;
}

int TMeterSetter::NextMeterChange(int last) const
{
    int bar = last + 1;
    while (bar < _piece->NumBars() && !_piece->GetBarList().GetBar(static_cast<unsigned>(bar))->_meterChange)
        ++bar;
    return bar;
}

void TMeterSetter::NoteToldBars(const BarNumbersBefore& numbers, const MeterReach& reach)
{
    _told = false;
    if (!numbers.MayTell())
        return;
    // The meter holds up to the next bar with a change of its own, which shows its meter again or
    // loses its change, but only the bars where the sign, the length or the beam groups changed
    // are laid out otherwise (the end bar's closing line is the last bar's). Bars of another
    // length may number the later bars otherwise (a pickup, bars that add up to one): the layout
    // finds those itself and lays out only the systems whose numbers take other room there.
    int first = 0, last = -1;
    if (!reach.FindChangedBars(*_piece, first, last, true))
        return;
    _toldFirst = first;
    _toldLast = last;
    _told = true;
}

void TMeterSetter::NoteResortedBars(const BarNumbersBefore& numbers, int from)
{
    _told = false;
    if (!numbers.MayTell() || from < 0)
        return;
    // The notes moved across every bar from there on, and the end bar closes the last of them.
    _toldFirst = std::min(from, _piece->NumBars() - 1);
    _toldLast = _piece->NumBars() - 1;
    _told = true;
}

void TMeterSetter::TellBars(ToolResult& result) const
{
    if (_told)
        result.TellEditedBars(_toldFirst, _toldLast);
}

void TMeterSetter::RunMeterDialog()
{
    if (!_piece || _bar < 0 || _bar >= _piece->NumBars())
        return;
    const Meter current = _piece->GetMeter(_bar);
    Meter chosen = current;
    if (g_meterSetterDialog(SetterWindow(*this), current, _piece->_meterIndication, chosen))
        ApplyMeter(chosen);
}

void TMeterSetter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    _state = 1;
    g_meterPaletteDone = true;
    const std::vector<Meter>& meters = QuickPaletteMeters();
    const Meter current = _piece ? _piece->GetMeter(_bar) : Meter();
    if (!AppSettings::_useQuickPopupforMeter || std::find(meters.begin(), meters.end(), current) == meters.end()) {
        g_meterPaletteDone = false;
        result = ToolResult::MakePush(this);
        return;
    }
    const int cells = static_cast<int>(meters.size()) + 1;
    const int picked = g_clefMeterPalette(SetterWindow(*this), kMeterPaletteKind, cells);
    if (picked == cells - 1)
        g_meterPaletteDone = false;
    else if (picked >= 0 && picked < cells - 1 && ApplyMeter(meters[static_cast<size_t>(picked)])) {
        SetterChanged(result);
        TellBars(result);
    }
    PostSetterRelease(*this, click);
    result.SetPush(this);
}

void TMeterSetter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 2) {
        result.handled = true;
        return;
    }
    // The release changes the meter only through the dialog; after the palette's pick, or the
    // dialog cancelled, it changes no bar.
    const StepMark steps = StepMark::Now();
    _told = false;
    if (!(g_meterPaletteDone && AppSettings::_useQuickPopupforMeter))
        RunMeterDialog();
    g_meterPaletteDone = false;
    SetterChanged(result);
    if (StepMark::Now().pushed == steps.pushed) {
        if (_pDoc && _piece && StandsLaidOutAndSettled(*_pDoc, *_piece))
            result.TellEditedBars(0, -1);
    } else {
        TellBars(result);
    }
    result.SetPop();
}

void TMeterSetter::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    _state = 2;
    result = ToolResult::MakePush(this);
}

void TMeterSetter::BuildMenu(PopupMenuBuilder& menu)
{
    const int display = _piece ? _piece->_meterIndication : 1;
    _change = menu.Add(_7_("Change meter...", "Taktart \xE4ndern...", "", "", "", "", ""));
    _delete = menu.Add(_7_("Delete meter...", "Taktart l\xF6schen...", "", "", "", "", ""));
    menu.BeginSubmenu(_7_("Display", "Anzeige", "", "", "", "", ""));
    menu.SetChecked(display == 0);
    _display[0] = menu.Add(_7_("hide", "ausblenden", "", "", "", "", ""));
    menu.SetChecked(display == 1);
    _display[1] = menu.Add(_7_("in first system (normal)", "im ersten System (normal)", "", "", "", "", ""));
    menu.SetChecked(display == 2);
    _display[2] = menu.Add(_7_("in every system", "in jedem System", "", "", "", "", ""));
    menu.SetChecked(display == 3);
    _display[3] = menu.Add(_7_("in every bar", "in jedem Takt", "", "", "", "", ""));
    menu.AddSeparator();
    _setup = menu.Add(ClefMeterSetupDisplayText());
    menu.EndSubmenu();
    menu.BeginSubmenu(_7_("Bar-Control", "Taktkontrolle", "", "", "", "", ""));
    menu.SetChecked(AppSettings::_barFillControl);
    _fillOn = menu.Add(_7_("on (indicate wrong bars yellow)", "ein (falsche Takte gelb markieren)", "", "", "", "", ""));
    menu.SetChecked(!AppSettings::_barFillControl);
    _fillOff = menu.Add(_7_("off", "aus", "", "", "", "", ""));
    menu.EndSubmenu();
}

void TMeterSetter::DeleteMeter()
{
    _told = false;
    if (!_piece || _bar <= 0 || _bar >= _piece->NumBars())
        return;
    const Meter previous = _piece->GetMeter(_bar - 1);
    const int kind = _piece->CompareMeter(previous, _bar);
    if (kind == 0)
        return;
    const BarNumbersBefore numbers(_pDoc, *_piece);
    bool redistribute = false;
    if (kind == 2 && MeterSetterPieceHasNotes(*_piece))
        redistribute = g_meterSetterQuestion(_7_("Redistribute notes to bars", "Noten neu auf Takte verteilen", "", "", "", "", ""));
    // A bar inside the first selected block takes the changes of the whole block out.
    const SelectedBlock* block = _piece->HasBlockSelection() ? _piece->GetSelectedBlock(0) : nullptr;
    const bool wholeBlock = block && _bar >= block->firstBar && _bar <= block->lastBar;
    const int first = wholeBlock ? std::max(1, block->firstBar) : _bar;
    const int last = wholeBlock ? std::min(block->lastBar, _piece->NumBars() - 1) : _bar;
    // Notes moved: as for a new meter, the step holds the bars from the first whose change may go
    // on, of a piece in the flow of its pages.
    CommandHolder step;
    const MeterResortCommand* resort = nullptr;
    if (redistribute && first <= last && _piece->_placement == VListElement::kFlow) {
        auto command = std::make_unique<MeterResortCommand>(_piece, first, previous, MeterSetterChangeCaption());
        resort = command.get();
        step.Begin(std::move(command));
    } else if (redistribute || first > last) {
        step.BeginPieceWrap(_piece, MeterSetterChangeCaption());
    } else {
        step.BeginMeterChange(_piece, first, last, MeterSetterChangeCaption());
    }
    const MeterReach reach(*_piece, first, NextMeterChange(last));
    int resortedFrom = -1;
    if (wholeBlock) {
        for (int b = first; b <= last; ++b) {
            int from = -1;
            _piece->ResetMeterToPrevious(b, redistribute, &from);
            if (from >= 0)
                resortedFrom = resortedFrom < 0 ? from : std::min(resortedFrom, from);
        }
    } else {
        _piece->ChangeMeter(_bar, previous, redistribute, &resortedFrom);
    }
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    if (redistribute) {
        if (resort && resort->KeptFirst() >= 0 && resortedFrom >= 0)
            resortedFrom = std::min(resortedFrom, resort->KeptFirst());
        NoteResortedBars(numbers, resortedFrom);
    } else if (first <= last) {
        NoteToldBars(numbers, reach);
    }
}

void TMeterSetter::SetDisplay(int display, ToolResult& result)
{
    if (_piece->_meterIndication == display)
        return;
    CommandHolder step;
    step.BeginPieceWrap(_piece, _7_("Change meter-display", "Taktartanzeige \xE4ndern", "", "", "", "", ""));
    _piece->_meterIndication = display;
    _piece->InvalidateAllStaffBars();
    _piece->SetUpdateFlags(Piece::kAllFormatting);
    SetterChanged(result);
}

void TMeterSetter::Act(int choice, ToolResult& result)
{
    if (choice < 1 || !_piece)
        return;
    if (choice == _change) {
        RunMeterDialog();
    } else if (choice == _delete) {
        DeleteMeter();
    } else if (choice == _setup) {
        DlgEngravingOptions dialog(*_piece, DlgEngravingOptions::kPageClefMeterKey);
        dialog.DoModal(ovWindow(SetterWindow(*this)));
    } else if (choice == _fillOn || choice == _fillOff) {
        // A view setting of the program: no undo step.
        AppSettings::_barFillControl = choice == _fillOn;
    } else {
        for (int d = 0; d < 4; ++d)
            if (choice == _display[d])
                SetDisplay(d, result);
    }
}

void TMeterSetter::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned keys)
{
    if (_state == 1) {
        result.handled = true;
        return;
    }
    _told = false;
    if (keys & MK_SHIFT) {
        DeleteMeter();
    } else {
        PopupMenuBuilder menu;
        BuildMenu(menu);
        Act(ShowPopupMenu(SetterWindow(*this), menu, kClefMeterMenuFlags), result);
    }
    SetterChanged(result);
    TellBars(result);
    result.SetPop();
}

void RegisterClefMeterSetterTools(ToolFactory& factory)
{
    factory.Register(SystemToolRequest::kClefSetter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        if (!spot || !spot.piece || r.bar < 0 || r.bar >= spot.piece->NumBars() || r.staff < 0
            || r.staff >= spot.piece->NumStaves())
            return nullptr;
        return new TClefSetter(c.doc, spot.piece, r.staff, r.bar);
    });
    factory.Register(SystemToolRequest::kMeterSetter, [](const SystemToolRequest& r, ToolContext& c) -> Tool* {
        if (!c.doc || !c.click)
            return nullptr;
        const SystemSpot spot = LocateSystem(*c.doc, *c.click, c.keys);
        if (!spot || !spot.piece || r.bar < 0 || r.bar >= spot.piece->NumBars())
            return nullptr;
        return new TMeterSetter(c.doc, spot.piece, r.bar);
    });
}
