// ToolWindows.cpp: the toolbox, navigation, voice and formatting windows.
#include "mainwindow/ToolWindows.h"

#include "Lib/Bitmap.h"
#include "Lib/BitmapRop.h"
#include "Lib/ODButton.h"
#include "Lib/PaintDC.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/FrameParts.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "mainwindow/MainWindow.h"

#include <cmath>
#include <cstdio>

namespace {

// The extra look of labels and buttons with "XPLook" on.
DWORD XpStyle(DWORD extra = 0)
{
    return (AppSettings::_xpLook ? DWORD(11) : DWORD(0)) | extra;
}

std::string VoiceTooltip(int n)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  _7_("Active voice %d  [ALT]+[%d]", "Aktive Stimme %d  [ALT]+[%d]", "Actieve stem %d  [ALT]+[%d]",
                      "Aktiv stemme %d  [ALT]+[%d]", "Aktiv st\xE4mma %d  [ALT]+[%d]", "", "Aktivn\xED hlas %d  [ALT]+[%d]"),
                  n, n);
    return text;
}

long RoundHalfAway(double value)
{
    return std::lround(value);
}

} // namespace

// -- toolbox

bool ToolboxController::IsDocked()
{
    return _toolWindow && _toolWindow->IsDocked();
}

void ToolboxController::ToggleDocking()
{
    _main->ToggleToolWinDockingStatus();
}

void ToolboxController::ToggleDisplay()
{
    _main->ToggleToolWinDisplay();
}

bool ToolboxController::OnRButtonUp(int, int, unsigned)
{
    ShowContextMenu();
    return true;
}

// -- shared by the windows with controls

bool ToolPanelController::OnCreate(CREATESTRUCT* create)
{
    ToolWinController::OnCreate(create);
    _window = _h;
    _buttonKind = 0;
    EnableTooltips(_h);
    BeginLayout();
    BuildControls();
    EndLayout();
    Layout();
    RelayoutToClient();
    AfterLayout();
    return true;
}

bool ToolPanelController::OnSize(int width, int height, int)
{
    if (Root()) {
        DoLayout(width, height);
        Relayout(width, height);
    }
    return false;
}

bool ToolPanelController::OnControl(ovWindow, int id, int)
{
    OnOwnControl(id, NameOf(id));
    // Typing goes on in the score: the focus returns to the main window.
    if (HWND parent = GetParent(_h.Handle()))
        SetFocus(parent);
    return true;
}

bool ToolPanelController::OnRButtonUp(int, int, unsigned)
{
    ShowContextMenu();
    return true;
}

bool ToolPanelController::ShowsPictureBackground() const
{
    return AppSettings::_drawMaclikeBackground;
}

bool ToolPanelController::OnPaint()
{
    if (!ShowsPictureBackground())
        return false;
    // One picture for the whole run, shared by the windows (tried again while none
    // was found); kept to the end of the process, since a pixmap must not outlive
    // the application object, as a static would.
    static ovBitmap* const kBackground = new ovBitmap;
    if (kBackground->IsNull())
        kBackground->Load("mac3.bmp");
    PaintDC dc(WidgetOf(_h));
    const RECT client = GetClientRect(_h.Handle());
    DrawBitmapStretched(dc, *kBackground, CRect(0, 0, client.right, client.bottom));
    return true;
}

bool ToolPanelController::OnEraseBkgnd(HDC)
{
    return !ErasesBackground();
}

bool ToolPanelController::IsDocked()
{
    return _toolWindow && _toolWindow->IsDocked();
}

Piece* ToolPanelController::ActivePiece() const
{
    if (!_doc || _doc->NumPieces() == 0)
        return nullptr;
    return _doc->GetActivePiece();
}

std::string ToolPanelController::NameOf(int id) const
{
    for (const auto& control : Controls())
        if (control->GetId() == id)
            for (const char* name : {"lfta", "lft2", "lft1", "rgt1", "rgt2", "rgte", "minuspiece", "pluspiece",
                                     "pieceno", "lin1", "lin2", "yminus", "yplus", "dlg"})
                if (GetId(name) == id)
                    return name;
    return {};
}

int ToolPanelController::AddVoiceButtons(int count)
{
    int first = 0;
    for (int i = 0; i < count; ++i) {
        ovODButton* button = AddODButton("", std::to_string(i + 1), {24, 0, 24, 0});
        if (i == 0)
            first = button->GetId();
        SetLastTooltip(VoiceTooltip(i + 1));
    }
    return first;
}

void ToolPanelController::ShowActiveVoice(int firstId, int count, int active) const
{
    for (int i = 0; i < count; ++i)
        if (ovODButton* button = FindODButton(firstId + i))
            button->Controller()->SetSelected(i == active);
}

void ToolPanelController::SetActiveVoice(int voice)
{
    Piece* piece = ActivePiece();
    if (!piece || piece->_activeStaff < 0 || piece->_activeStaff >= piece->NumStaves())
        return;
    // A staff with fewer voices keeps its active voice.
    if (voice >= piece->GetStaff(piece->_activeStaff)->NumVoices())
        return;
    piece->SetActiveStaffVoice(piece->_activeStaff, voice);
}

void ToolPanelController::SetLabel(const std::string& name, const std::string& text) const
{
    if (HWND item = GetItem(name))
        SetWindowText(item, text);
}

std::string ToolPanelController::LabelText(const std::string& name) const
{
    HWND item = GetItem(name);
    return item ? GetWindowText(item) : std::string();
}

// -- navigation

bool NavigationController::ShowsPictureBackground() const
{
    return AppSettings::_switch8;
}

void NavigationController::BuildControls()
{
    BeginHBox(0, 0);
    AddSpace(8, 0);
    BeginVBox(0, 10);
    AddSpace(0, 10);
    _arrowRow = BeginControlRange();
    BeginHBox(0, 0);
    static const char* const names[] = {"lfta", "lft2", "lft1", "rgt1", "rgt2", "rgte"};
    static const char* const pictures[] = {"KeilSlash-15-L", "DKei-15-L", "Keil-15-L",
                                           "Keil-15-R",      "DKei-15-R", "KeilSlash-15-R"};
    for (int i = 0; i < 6; ++i)
        AddImageButton(names[i], pictures[i], {15, 20, 28, 0}, XpStyle());
    EndBox();
    EndControlRange(_arrowRow);
    AddSpace(2, 0);
    _pieceRow = BeginControlRange();
    BeginHBox(0, 0);
    AddStatic("", _7_("Piece: ", "St\xFC" "ck: ", "Stuk: ", "Stykke: ", "Stycke: ", "", "Skladba: "), {60, 0, 20, 0},
              XpStyle());
    AddImageButton("minuspiece", "Dreieck-Links-sw4", {20, 0, 20, 0}, XpStyle());
    AddODButton("pieceno", "Nr. xxx", {50, 10, 20, 0}, XpStyle(1));
    AddImageButton("pluspiece", "Dreieck-Rechts-sw4", {20, 0, 20, 0}, XpStyle());
    EndBox();
    EndControlRange(_pieceRow);
    AddSpace(2, 0);
    _staffRow = BeginControlRange();
    BeginHBox(0, 0);
    AddStatic("", _7_("Staff: ", "System: ", "Notenbalk: ", "Nodesystem: ", "Notsystem: ", "", "Osnova: "),
              {60, 0, 20, 0}, XpStyle());
    AddStatic("staff", "+++++++++++++", {40, 10, 20, 0}, XpStyle());
    EndBox();
    EndControlRange(_staffRow);
    AddSpace(2, 0);
    _voiceRow = BeginControlRange();
    BeginHBox(0, 0);
    AddStatic("", _7_("Voice: ", "Stimme: ", "Stem: ", "Stemme: ", "St\xE4mma: ", "", "Hlas: "), {60, 0, 20, 0},
              XpStyle());
    _voiceButtons = BeginControlRange();
    _firstVoiceId = AddVoiceButtons(4);
    EndControlRange(_voiceButtons);
    EndBox();
    EndControlRange(_voiceRow);
    EndBox();
    AddSpace(8, 0);
    EndBox();
}

void NavigationController::AfterLayout()
{
    _enabled = true;
    DisableControls();
    Refresh();
}

void NavigationController::Refresh()
{
    if (!_doc || _doc->_busy)
        return;
    Piece* piece = ActivePiece();
    if (!piece) {
        HideRange(_pieceRow);
        HideRange(_arrowRow);
        HideRange(_voiceRow);
        HideRange(_staffRow);
        DisableControls();
        return;
    }
    ShowRange(_staffRow);
    ShowRange(_voiceRow);
    EnableControls();
    SetLabel("staff", std::to_string(piece->_activeStaff + 1));
    if (_doc->NumPieces() >= 2)
        ShowRange(_pieceRow);
    else
        HideRange(_pieceRow);
    if (_doc->IsPieceView())
        ShowRange(_arrowRow);
    else
        HideRange(_arrowRow);
    SetLabel("pieceno", std::to_string(_doc->GetActivePieceIndex() + 1));
    ShowActiveVoice(_firstVoiceId, 4, piece->GetActiveVoiceNumber());
}

void NavigationController::DisableControls()
{
    if (!_enabled)
        return;
    _enabled = false;
    SetLabel("staff", "");
    DisableRange(_pieceRow);
    DisableRange(_voiceButtons);
}

void NavigationController::EnableControls()
{
    if (_enabled)
        return;
    _enabled = true;
    EnableRange(_pieceRow);
    EnableRange(_voiceButtons);
}

bool NavigationController::IsPieceRowVisible() const
{
    return IsWindowVisible(GetItem("pieceno"));
}

bool NavigationController::IsArrowRowVisible() const
{
    return IsWindowVisible(GetItem("lfta"));
}

void NavigationController::ToggleDocking()
{
    _main->ToggleNavWinDocking();
}

void NavigationController::ToggleDisplay()
{
    _main->ToggleNavWinDisplay();
}

void NavigationController::OnOwnControl(int id, const std::string& name)
{
    if (!ActivePiece())
        return;
    if (id >= _firstVoiceId && id < _firstVoiceId + 4) {
        SetActiveVoice(id - _firstVoiceId);
        Refresh();
        return;
    }
    HWND scoreWindow = _main->ClientWindow().Handle();
    ChildController& view = _main->ScoreWindow();
    if (name == "minuspiece" || name == "pluspiece") {
        // Piece view shows the other piece in piece view; page view shows its active bar.
        if (view.IsPieceView()) {
            if (name == "minuspiece")
                view.SwitchToPrevPiece();
            else
                view.SwitchToNextPiece();
        } else {
            if (name == "minuspiece")
                _doc->ActivatePreviousPiece();
            else
                _doc->ActivateNextPiece();
            view.ScrollToActiveBar();
        }
        _doc->NotifyObservers();
        InvalidateRect(GetParent(_h.Handle()), nullptr, true);
        InvalidateRect(scoreWindow, nullptr, false);
        return;
    }
    if (name == "pieceno") {
        const RECT r = GetWindowRect(GetItem("pieceno"));
        const POINT below = ScreenToClient(_h.Handle(), POINT{r.left, r.bottom});
        const auto entries = MainController::PiecePopupEntries(_doc->NumPieces(), _doc->GetActivePieceIndex());
        const int chosen = ShowEntriesPopup(_h.Handle(), below.x, below.y, entries);
        if (chosen > 0 && chosen <= static_cast<int>(entries.size())) {
            const int index = entries[static_cast<size_t>(chosen - 1)].code - 1;
            if (view.IsPieceView()) {
                view.SwitchToPiece(index);
            } else {
                _doc->SetActivePieceIndex(index);
                view.ScrollToActiveBar();
            }
            _doc->NotifyObservers();
        }
        InvalidateRect(GetParent(_h.Handle()), nullptr, true);
        InvalidateRect(scoreWindow, nullptr, false);
        return;
    }
    // The arrows move the view along the piece, only in piece view.
    if (!_doc->IsPieceView())
        return;
    if (name == "lfta")
        view.ScrollBarStart();
    else if (name == "lft2")
        view.ScrollHalfWindowLeft();
    else if (name == "lft1")
        view.ScrollBarLeft();
    else if (name == "rgt1")
        view.ScrollBarRight();
    else if (name == "rgt2")
        view.ScrollHalfWindowRight();
    else if (name == "rgte")
        view.ScrollBarEnd();
}

// -- voices

void VoiceController::BuildControls()
{
    BeginVBox(0, 0);
    AddSpace(3, 10);
    AddStatic("", _7_("Voice", "Stimme", "Stem", "Stemme", "St\xE4mma", "", "Hlas"), {0, 0, 18, 0});
    AddSpace(3, 1);
    BeginHBox(0, 0);
    AddSpace(2, 10);
    BeginVBox(0, 0);
    _voiceGroup = BeginControlRange();
    _firstVoiceId = AddVoiceButtons(kVoiceButtons);
    EndControlRange(_voiceGroup);
    EndBox();
    AddSpace(2, 10);
    EndBox();
    AddSpace(0, 100);
    EndBox();
}

void VoiceController::AfterLayout()
{
    _enabled = true;
    DisableControls();
    Refresh();
}

void VoiceController::Refresh()
{
    if (!_doc || _doc->_busy)
        return;
    Piece* piece = ActivePiece();
    if (!piece) {
        HideRange(_voiceGroup);
        DisableControls();
        return;
    }
    ShowRange(_voiceGroup);
    EnableControls();
    ShowActiveVoice(_firstVoiceId, kVoiceButtons, piece->GetActiveVoiceNumber());
}

void VoiceController::DisableControls()
{
    if (!_enabled)
        return;
    _enabled = false;
    DisableRange(_voiceGroup);
}

void VoiceController::EnableControls()
{
    if (_enabled)
        return;
    _enabled = true;
    EnableRange(_voiceGroup);
}

void VoiceController::ToggleDocking()
{
    _main->ToggleVoiceWinDocking();
}

void VoiceController::ToggleDisplay()
{
    _main->ToggleVoiceWinDisplay();
}

void VoiceController::OnOwnControl(int id, const std::string&)
{
    if (id >= _firstVoiceId && id < _firstVoiceId + kVoiceButtons) {
        SetActiveVoice(id - _firstVoiceId);
        Refresh();
    }
}

// -- formatting

std::string FormatController::PaddedNumber(int value, const std::string& shown)
{
    std::string text = std::to_string(value);
    std::string trimmed = shown;
    Trim(trimmed);
    if (text.size() < trimmed.size())
        text += "  ";
    return text;
}

void FormatController::BuildControls()
{
    BeginHBox(0, 0);
    AddSpace(8, 0);
    BeginVBox(0, 10);
    _lineBreakGroup = BeginControlRange();
    BeginGroupHBox(_7_("Linebreaks", "Zeilenumbruch", "Regelafbreking", "Linjeskift", "Radbrytning", "", "Zalomen\xED"),
                   {0, 1, 0, 0});
    BeginGridBox(2, 0, 0);
    AddStatic("", _7_("Bar stretch:", "Taktbreite:", "Matbreedte:", "Taktbredde:", "Taktbredd:", "", "\xA9\xED\xF8ka taktu:"),
              {0, 0, 18, 0});
    AddStatic("stretch", "100%", {40, 0, 18, 0}, XpStyle());
    _linesRow = BeginControlRange();
    AddStatic("", _7_("Lines:", "Zeilen:", "Regels:", "Linjer:", "Rader:", "", "\xD8\xE1" "dky:"), {0, 0, 18, 0});
    AddStatic("nlines", "xxx ", {50, 0, 18, 0}, XpStyle());
    EndControlRange(_linesRow);
    EndBox();
    AddSpace(0, 100);
    BeginVBox(0, 0);
    BeginHBox(0, 0);
    AddImageButton("lin1", "Keil-15-L", {25, 0, 33, 0}, XpStyle());
    SetLastTooltip(_7_("Narrower [Shift]+[Num \xF7]", "Dehnung kleiner [Shift]+[Num \xF7]", "", "", "", "", ""));
    AddImageButton("lin2", "Keil-15-R", {25, 0, 33, 0}, XpStyle());
    SetLastTooltip(_7_("Wider [Shift]+[Num \xD7]", "Dehnung gr\xF6\xDF" "er [Shift]+[Num \xD7]", "", "", "", "", ""));
    EndBox();
    EndBox();
    EndTwoBoxes();
    EndControlRange(_lineBreakGroup);
    AddSpace(2, 0);
    _verticalGroup = BeginControlRange();
    BeginGroupHBox(_7_("Vertical", "Vertikal", "Verticaal", "Lodret", "Vertikalt", "", "Svisle"), {0, 1, 0, 0});
    BeginGridBox(2, 0, 0);
    AddStatic("", _7_("System-dist.", "Systemabstand:", "", "", "", "", ""), {0, 0, 18, 0});
    AddStatic("ydist", "100%", {40, 0, 18, 0}, XpStyle());
    AddStatic("", _7_("Pages:", "Seiten:", "Pagina's:", "Sider:", "Sidor:", "", "Strany:"), {0, 0, 18, 0});
    AddStatic("npages", "xxx ", {50, 0, 18, 0}, XpStyle());
    EndBox();
    AddSpace(0, 100);
    BeginVBox(0, 0);
    BeginHBox(0, 0);
    AddImageButton("yminus", "Keil-15-L", {25, 0, 33, 0}, XpStyle());
    SetLastTooltip(_7_("Narrower [Shift]+[Num -]", "Systemabst\xE4nde kleiner [Shift]+[Num -]", "", "", "", "", ""));
    AddImageButton("yplus", "Keil-15-R", {25, 0, 33, 0}, XpStyle());
    SetLastTooltip(_7_("Wider [Shift]+[Num +]", "Systemabst\xE4nde gr\xF6\xDF" "er [Shift]+[Num +]", "", "", "", "", ""));
    EndBox();
    EndBox();
    EndTwoBoxes();
    EndControlRange(_verticalGroup);
    AddSpace(0, 200);
    BeginHBox(0, 0);
    AddSpace(0, 1);
    AddButton("dlg", "...", {15, 0, 15, 0}, XpStyle());
    SetLastTooltip(_7_("Open format-dialog", "Formatierdialog \xF6" "ffnen", "", "", "", "", ""));
    EndBox();
    EndBox();
    AddSpace(8, 0);
    EndBox();
}

void FormatController::Refresh()
{
    if (!_doc || _doc->_busy)
        return;
    Piece* piece = ActivePiece();
    if (!piece) {
        HideRange(_lineBreakGroup);
        HideRange(_verticalGroup);
        return;
    }
    ShowRange(_lineBreakGroup);
    if (_doc->IsPieceView()) {
        SetLabel("stretch", std::to_string(RoundHalfAway((_doc->_roleStretch + 1.0) * 100.0)) + "%    ");
        HideRange(_linesRow);
        HideRange(_verticalGroup);
        return;
    }
    SetLabel("nlines", PaddedNumber(piece->NumSystems(), LabelText("nlines")));
    SetLabel("stretch", std::to_string(RoundHalfAway(piece->_lineBreak.stretch + 100.0)) + "%  ");
    ShowRange(_verticalGroup);
    SetLabel("npages", PaddedNumber(_doc->NumPages(), LabelText("npages")));
    SetLabel("ydist", std::to_string(RoundHalfAway(piece->_systemDist / 100.0)) + " mm  ");
}

bool FormatController::IsVerticalGroupVisible() const
{
    return IsWindowVisible(GetItem("ydist"));
}

bool FormatController::IsLinesRowVisible() const
{
    return IsWindowVisible(GetItem("nlines"));
}

void FormatController::ToggleDocking()
{
    _main->ToggleFormatWinDocking();
}

void FormatController::ToggleDisplay()
{
    _main->ToggleFormatWinDisplay();
}

void FormatController::OnOwnControl(int, const std::string& name)
{
    if (name == "lin1")
        _main->ExecuteCommand("FormatShorter");
    else if (name == "lin2")
        _main->ExecuteCommand("FormatLonger");
    else if (name == "yminus")
        _main->ExecuteCommand("IncLinesPerPage");
    else if (name == "yplus")
        _main->ExecuteCommand("DecLinesPerPage");
    else if (name == "dlg")
        _main->ExecuteCommand("Dlg_VerticalFormatting");   // the window's values are the vertical formatting's
}
