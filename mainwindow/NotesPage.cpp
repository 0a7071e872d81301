// NotesPage.cpp: the notes page of the palette and its keyboard entry.
#include "mainwindow/NotesPage.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/KeyboardLayout.h"
#include "core/app/AppSettings.h"
#include "core/app/NamedSound.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "mainwindow/MainWindow.h"
#include "platform/UiServices.h"
#include "tools/ToolClock.h"
#include "voices/EventData.h"

#include <cstdio>

namespace {

constexpr COLORREF kNotesModeColour = 0x0096FF;   // RGB(255, 150, 0)

// Music-font texts for the pictures of the notes page.
constexpr const char* kNotesBreve = "\xEE\x87\x90";        // U+E1D0
constexpr const char* kNotesLonga = "\xEE\xA5\x8E";        // U+E94E, a longa with its stem
constexpr const char* kNotesDot = "\xEE\x87\xA7";          // U+E1E7
constexpr const char* kNotesQuarter = "\xEE\x87\x95";      // U+E1D5
constexpr const char* kNotesGrace = "\xEE\x95\xA0";        // U+E560
constexpr const char* kNotesRepeat = "\xEE\x94\x80";       // U+E500
constexpr const char* kNotesBarRest = "\xEE\x93\xAE";      // U+E4EE

void PlayModeSound(NotesPalette::Mode mode, bool on)
{
    if (const char* sound = NotesPalette::ModeSound(mode, on))
        PlayNamedSound(sound);
}

// The picture of the value button of `nominal`: the shipped note-value
// pictures from the whole note on, the breve and the longa from the font.
ovBitmap NotesValuePicture(int nominal, bool dotted)
{
    ovBitmap picture;
    if (nominal >= 3) {
        picture.LoadFormat(dotted ? "notenwertP%d.bmp" : "notenwert%d.bmp", nominal - 3);
        if (!picture.IsNull())
            return picture;
    }
    std::string text = nominal <= 1 ? kNotesLonga : kNotesBreve;
    if (dotted)
        text += kNotesDot;
    return DrawLabelPicture(text, 26, 36, true);
}

ovBitmap NotesPicture(const char* file, const std::string& text, int width, int height, bool music)
{
    ovBitmap picture;
    if (picture.Load(file))
        return picture;
    return DrawLabelPicture(text, width, height, music);
}

const char* NotesText(const char* english, const char* german)
{
    return _7_(english, german, "", "", "", "", "");
}

} // namespace

TPNotesController::TPNotesController(ToolPalette& palette)
    : ToolControllerEx(palette, "Notes", "Noten"), _model(TheNoteTemplate())
{
    _marginX = 8;
    _marginY = 4;
}

TPNotesController::~TPNotesController() = default;

void TPNotesController::BuildContent()
{
    _model.ReadSettings();
    const NoteValue& value = _model.Template().noteValue;
    _shownDotted = value._augmentation > 0;
    BeginVBox(10, 10);

    // The seven values.
    BeginHBox(0, 10);
    for (int i = 0; i < NotesPalette::kValueButtons; ++i) {
        const int nominal = _model.FirstValueIndex() + i + 1;
        char name[16];
        std::snprintf(name, sizeof name, "nw%d", nominal - 1);
        ovODButton* button =
            AddStyledBitmapButton(name, NotesValuePicture(nominal, _shownDotted), {30, 0, 40, 0}, 0);
        if (i == 0)
            _firstValueId = button->GetId();
        SetLastTooltip(NotesText("Set notevalue", "Notenwert einstellen"));
    }
    AddSpace(8, 0);

    // Dots and tuplets.
    BeginVBox(0, 0);
    BeginHBox(0, 0);
    _dotButtons = _model.MaxDots();
    for (int n = 1; n <= _dotButtons; ++n) {
        std::string dots;
        for (int d = 0; d < n; ++d)
            dots += kNotesDot;
        char file[32];
        std::snprintf(file, sizeof file, "dot%d.bmp", n);
        ovODButton* button = AddStyledBitmapButton(n == 1 ? "dot" : "", NotesPicture(file, dots, 16, 16, true),
                                                   {20, 0, 20, 0}, 0);
        if (n == 1)
            _firstDotId = button->GetId();
    }
    EndBox();
    BeginHBox(0, 0);
    _tupId = AddODButton("tup", kPaletteTuplets[NotesPalette::SlotEntry(0)].label, {20, 0, 20, 0})->GetId();
    _tup5Id = -1;
    _tupletPopup.reset();
    if (!_model.SimpleValues()) {
        ovODButton* tup5 = AddOptionalGroupTextButton("tup5", kPaletteTuplets[NotesPalette::SlotEntry(1)].label,
                                                      {20, 0, 20, 0}, "tuplet");
        _tup5Id = tup5->GetId();
        _tupletPopup = std::make_unique<PalettePopup>(_window.Handle());
        _tupletPopup->SetRows(2);
        for (int i = 0; i < kPaletteTupletCount; ++i)
            _tupletPopup->AddText(kPaletteTuplets[i].label, i);
        _tupletPopup->SetSelection(NotesPalette::SlotEntry(1));
        tup5->Controller()->SetPopup(_tupletPopup->AsButtonPopup());
    }
    EndBox();
    EndBox();
    EndBox();

    // Modes, sizes and grace options.
    AddSpace(3, 0);
    BeginHBox(0, 10);
    ovODButton* tie = AddStyledBitmapButton(
        "tie", NotesPicture("tie2notes.bmp", "\xE2\x99\xA9\xE2\x80\xBF\xE2\x99\xA9", 56, 26, false), {60, 1, 30, 1}, 0);
    tie->Controller()->SetHighlightColor(kNotesModeColour);
    SetLastTooltip(NotesText("Tie-setter/deleter [A]", "Haltebogen setzen/l\xF6schen [A]"));
    ovODButton* slur =
        AddStyledBitmapButton("setslur", NotesPicture("slur01.bmp", "\xE2\x8C\x92", 56, 16, false), {60, 1, 20, 1}, 0);
    slur->Controller()->SetHighlightColor(kNotesModeColour);
    SetLastTooltip(NotesText("Slur-Tool [S]", "Bogen-Werkzeug [S]"));
    AddSpace(14, 0);
    AddStyledBitmapButton("normal", NotesPicture("nk1-normal.bmp", kNotesQuarter, 20, 26, true), {24, 0, 30, 0}, 0);
    SetLastTooltip(NotesText("set normal size [D]", "Normale Gr\xF6\xDF" "e [D]"));
    AddStyledBitmapButton("small", NotesPicture("nk1-klein.bmp", kNotesQuarter, 14, 18, true), {24, 0, 30, 0}, 0);
    SetLastTooltip(NotesText("set cuesize [F]", "Stichnotengr\xF6\xDF" "e [F]"));
    AddStyledBitmapButton("grace", NotesPicture("grace1.bmp", kNotesGrace, 20, 26, true), {24, 0, 30, 0}, 0);
    SetLastTooltip(NotesText("gracenote [G]", "Vorschlagsnote [G]"));
    AddSpace(2, 0);
    BeginVBox(0, 0);
    AddCheckbox("slash", NotesText("Slash", "Strich"), {60, 0, 16, 0});
    SetLastTooltip(NotesText("Slashed gracenote [H]", "Durchgestrichene Vorschlagsnote [H]"));
    AddCheckbox("slur", NotesText("Slur", "Bogen"), {60, 0, 16, 0});
    SetLastTooltip(NotesText("Automatic slur-addition [J]", "Automatischer Bogen [J]"));
    EndBox();
    AddSpace(10, 0);
    AddStyledBitmapButton("repeat", NotesPicture("Repeat1bar.bmp", kNotesRepeat, 26, 26, true), {30, 0, 30, 0}, 0);
    if (AppSettings::_upd17)
        AddStyledBitmapButton("mbarrest", NotesPicture("MultibarRest1.bmp", kNotesBarRest, 26, 26, true),
                              {30, 0, 30, 0}, 0);
    AddSpace(0, 1);
    EndBox();

    // Head shapes.
    AddSpace(3, 0);
    BeginHBox(0, 0);
    for (int shape = 0; shape < 8; ++shape) {
        ovODButton* button = AddStyledBitmapButton("", DrawHeadPairPicture(shape), {39, 0, 19, 0}, 0);
        if (shape == 0)
            _firstHeadId = button->GetId();
    }
    AddSpace(0, 1);
    EndBox();
    EndBox();
}

void TPNotesController::AfterLayout()
{
    InstallModeTool();
}

void TPNotesController::OnWindowClosed()
{
    _tupletPopup.reset();
}

void TPNotesController::InstallModeTool()
{
    switch (_model.CurrentMode()) {
    case NotesPalette::kTieMode: _palette.InstallBaseTool(kPalTieTool); break;
    case NotesPalette::kSlurMode:
        _palette.InstallBaseTool(kPalSpanTool);
        if (auto* target = dynamic_cast<PaletteTarget*>(&_palette.BaseTool(kPalSpanTool)))
            target->SetPaletteParams(0, 0);
        break;
    case NotesPalette::kRepeatMode: _palette.InstallBaseTool(kPalRepeatSetter); break;
    case NotesPalette::kMultibarRestMode: _palette.InstallBaseTool(kPalMultibarRestSetter); break;
    default: _palette.InstallBaseTool(kPalNoteTool); break;
    }
}

void TPNotesController::ToggleMode(NotesPalette::Mode mode)
{
    const bool on = _model.ToggleMode(mode);
    InstallModeTool();
    PlayModeSound(mode, on);
}

void TPNotesController::ChooseValue(int k, bool key, bool restRow)
{
    const NotesPalette::Mode ended = _model.ChooseValue(k, key, restRow, TheUi().IsShiftDown(), ToolTicks());
    if (ended != NotesPalette::kNoMode) {
        _palette.InstallBaseTool(kPalNoteTool);
        PlayModeSound(ended, false);
    }
}

void TPNotesController::Grace()
{
    _model.SetGrace(IsChecked("slash"), IsChecked("slur"));
}

bool TPNotesController::IsChecked(const char* name) const
{
    const ovButton* box = HasWindow() ? FindButton(GetId(name)) : nullptr;
    return box && box->IsChecked();
}

void TPNotesController::SetCheckbox(const char* name, bool on, bool enabled)
{
    if (ovButton* box = FindButton(GetId(name))) {
        box->SetCheck(on);
        EnableWindow(box->Handle(), enabled);
    }
}

void TPNotesController::Highlight(int id, bool on)
{
    if (ovODButton* button = FindODButton(id)) {
        button->Controller()->SetSelected(on);
        InvalidateRect(button->Handle(), nullptr, false);
    }
}

bool TPNotesController::OnControl(int id, int)
{
    auto is = [this, id](const char* name) { return GetId(name) == id; };
    if (_firstValueId >= 0 && id >= _firstValueId && id < _firstValueId + NotesPalette::kValueButtons) {
        ChooseValue(id - _firstValueId, false, false);
    } else if (_firstDotId >= 0 && id >= _firstDotId && id < _firstDotId + _dotButtons) {
        _model.ChooseDots(id - _firstDotId + 1);
    } else if (id == _tupId) {
        _model.PressTuplet(0);
    } else if (_tup5Id >= 0 && id == _tup5Id) {
        _model.PressTuplet(1);
        if (_model.ActiveSlot() == 1)
            SetWindowText(GetDlgItem(_window.Handle(), _tup5Id), kPaletteTuplets[NotesPalette::SlotEntry(1)].label);
    } else if (_firstHeadId >= 0 && id >= _firstHeadId && id < _firstHeadId + 8) {
        _model.SetHeadShape(id - _firstHeadId);
    } else if (is("normal")) {
        _model.SetNormalSize();
    } else if (is("small")) {
        _model.SetCueSize();
    } else if (is("grace")) {
        Grace();
    } else if (is("slash")) {
        _model.SetSlashed(IsChecked("slash"));
    } else if (is("slur")) {
        _model.SetGraceSlur(IsChecked("slur"));
    } else if (is("tie")) {
        ToggleMode(NotesPalette::kTieMode);
    } else if (is("setslur")) {
        ToggleMode(NotesPalette::kSlurMode);
    } else if (is("repeat")) {
        ToggleMode(NotesPalette::kRepeatMode);
    } else if (AppSettings::_upd17 && is("mbarrest")) {
        ToggleMode(NotesPalette::kMultibarRestMode);
    } else {
        return false;
    }
    RefreshAndFocus();
    return true;
}

void TPNotesController::OnPopupPicked(int id)
{
    if (id != _tup5Id || !_tupletPopup || _tupletPopup->Selection() < 0)
        return;
    const int entry = _tupletPopup->SelectedValue();
    _model.PickTuplet(entry);
    SetWindowText(GetDlgItem(_window.Handle(), _tup5Id), kPaletteTuplets[NotesPalette::SlotEntry(1)].label);
    SetupButtons();
}

bool TPNotesController::OnShortcutKey(WPARAM vkey, LPARAM keyData)
{
    // A held key repeats: only its first press counts.
    if ((keyData & (LPARAM(1) << 30)) != 0)
        return true;
    if (vkey > 127)
        return false;
    int row = -1, position = -1;
    if (!TheKeyboardLayout().FindKey(static_cast<char>(vkey), &row, &position))
        return false;
    const NotesPalette::KeyAction action = _model.ActionOfKey(row, position);
    switch (action) {
    case NotesPalette::kKeyNone: return false;
    case NotesPalette::kKeyValue: ChooseValue(position, true, _model.ClassicInput() && row == 1); break;
    case NotesPalette::kKeyDots: _model.ChooseDots(position - 6); break;
    case NotesPalette::kKeyTie: ToggleMode(NotesPalette::kTieMode); break;
    case NotesPalette::kKeySlur: ToggleMode(NotesPalette::kSlurMode); break;
    case NotesPalette::kKeyNormal: _model.SetNormalSize(); break;
    case NotesPalette::kKeyCue: _model.SetCueSize(); break;
    case NotesPalette::kKeyGrace:
        Grace();
        SetupButtons();
        break;
    case NotesPalette::kKeySlash: {
        const bool on = !_model.IsSlashed();
        _model.SetSlashed(on);
        SetCheckbox("slash", on, _model.IsGrace());
        break;
    }
    case NotesPalette::kKeyGraceSlur: {
        const bool on = !_model.GraceSlur();
        _model.SetGraceSlur(on);
        SetCheckbox("slur", on, _model.IsGrace());
        break;
    }
    case NotesPalette::kKeyRepeat: ToggleMode(NotesPalette::kRepeatMode); break;
    case NotesPalette::kKeyHandledOnly: break;
    case NotesPalette::kKeyHead: _model.SetHeadShape(position); break;
    }
    SetupButtons();
    return true;
}

void TPNotesController::SetupButtons()
{
    if (!HasWindow())
        return;
    const bool dotted = _model.Dots() > 0;
    for (int i = 0; i < NotesPalette::kValueButtons; ++i) {
        const int id = _firstValueId + i;
        Highlight(id, _model.Nominal() - _model.FirstValueIndex() == i + 1 &&
                          !(_model.ClassicInput() && _model.IsRest()));
        if (dotted != _shownDotted)
            SetButtonImage(GetDlgItem(_window.Handle(), id),
                           NotesValuePicture(_model.FirstValueIndex() + i + 1, dotted));
    }
    _shownDotted = dotted;
    for (int n = 1; n <= _dotButtons; ++n)
        Highlight(_firstDotId + n - 1, _model.Dots() == n);
    Highlight(_tupId, _model.ActiveSlot() == 0);
    if (_tup5Id >= 0)
        Highlight(_tup5Id, _model.ActiveSlot() == 1);
    for (int shape = 0; shape < 8; ++shape)
        Highlight(_firstHeadId + shape, _model.HeadShape() == shape);
    const bool cue = _model.NoteSize() == NotesPalette::kCueSize;
    const bool grace = !cue && _model.IsGrace();
    Highlight(GetId("small"), cue);
    Highlight(GetId("grace"), grace);
    Highlight(GetId("normal"), !cue && !grace);
    SetCheckbox("slash", _model.IsSlashed(), grace);
    SetCheckbox("slur", _model.GraceSlur(), grace);
    Highlight(GetId("tie"), _model.CurrentMode() == NotesPalette::kTieMode);
    Highlight(GetId("setslur"), _model.CurrentMode() == NotesPalette::kSlurMode);
    Highlight(GetId("repeat"), _model.CurrentMode() == NotesPalette::kRepeatMode);
    if (AppSettings::_upd17)
        Highlight(GetId("mbarrest"), _model.CurrentMode() == NotesPalette::kMultibarRestMode);
    InvalidateRect(_window.Handle(), nullptr, true);
}

void TPNotesController::Reset()
{
    _model.Reset();
    SetupButtons();
    _palette.InstallBaseTool(kPalNoteTool);
}

std::unique_ptr<ToolControllerEx> MakeNotesPage(ToolPalette& palette)
{
    return std::make_unique<TPNotesController>(palette);
}
