// StaffToolDialogs.cpp: the string tuning and staff visibility dialogs.
#include "dialogs/StaffToolDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/MidiChoosers.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <algorithm>

namespace {

// A list of several chosen entries.
constexpr DWORD kStaffListMultipleSel = 0x8;

// Lowest string first.
const std::vector<int> kBassTuning = {28, 33, 38, 43};
const std::vector<int> kGuitarTuning = {40, 45, 50, 55, 59, 64};

std::string TuningNoteText(int note)
{
    const std::vector<std::string>& names = MidiNoteNames();
    return note >= 0 && note < static_cast<int>(names.size()) ? names[static_cast<size_t>(note)] : "?";
}

} // namespace

DlgTuning::DlgTuning(std::vector<signed char>& tuning, int& capo)
    : _tuning(tuning), _capo(capo), _notes(tuning.rbegin(), tuning.rend()), _workingCapo(capo)
{
    Init(_7_("String tuning", "Saitenstimmung", "", "", "", "", ""));
}

bool DlgTuning::ChooseNote(int& note, HWND control)
{
    return SelectMidiPitch(note, control, MidiNoteNames(), 9, 0);
}

bool DlgTuning::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        {
            BeginVBox(10, 10);
            BoxScope strings(*this);
            for (size_t i = 0; i < _notes.size(); ++i) {
                BeginHBox(10, 10);
                BoxScope line(*this);
                AddStatic("", std::string(_7_("String", "Saite", "", "", "", "", "")) + " " + std::to_string(i + 1) +
                                  "  ",
                          {});
                _stringButtons.push_back(AddButton("", "    ", {36, 0, 23, 0})->GetId());
            }
        }
        AddSpace(20, 0);
        BeginVBox(10, 10);
        BoxScope buttons(*this);
        AddSpace(0, 1);
        AddButton("+1", "+1", {36, 0, 23, 0});
        AddSpace(10, 0);
        AddButton("reset", _7_("Reset", "Zur\xFC" "cksetzen", "", "", "", "", ""), {});
        AddSpace(10, 0);
        AddButton("-1", "-1", {36, 0, 23, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgTuning::ShowNotes()
{
    for (size_t i = 0; i < _notes.size() && i < _stringButtons.size(); ++i)
        SetWindowText(GetDlgItem(_window.Handle(), _stringButtons[i]), TuningNoteText(_notes[i]));
}

void DlgTuning::DataExchange()
{
    if (_exchangeMode == 1) {
        ShowNotes();
    } else if (_exchangeMode == 2) {
        // The notes are kept by the dialog, never read back from the captions.
        _tuning.assign(_notes.rbegin(), _notes.rend());
        _capo = _workingCapo;
    }
}

bool DlgTuning::OnCommand(int id, int notifyCode)
{
    if (notifyCode == BN_CLICKED) {
        const auto string = std::find(_stringButtons.begin(), _stringButtons.end(), id);
        if (string != _stringButtons.end()) {
            int& note = _notes[static_cast<size_t>(string - _stringButtons.begin())];
            int chosen = note;
            if (ChooseNote(chosen, GetDlgItem(_window.Handle(), id)) && chosen >= 0 && chosen <= 127)
                note = chosen;
            ShowNotes();
            return true;
        }
        if (id == GetId("+1") || id == GetId("-1")) {
            // The names end at 0 and 127: a string there stays.
            const int step = id == GetId("+1") ? 1 : -1;
            for (int& note : _notes)
                note = std::clamp(note + step, 0, 127);
            ShowNotes();
            return true;
        }
        if (id == GetId("reset")) {
            const std::vector<int>* standard = _notes.size() == 4   ? &kBassTuning
                                               : _notes.size() == 6 ? &kGuitarTuning
                                                                    : nullptr;
            if (standard) {
                _notes.assign(standard->rbegin(), standard->rend());
                _workingCapo = 0;
                ShowNotes();
            }
            return true;
        }
    }
    return ovDialog::OnCommand(id, notifyCode);
}

int RunTuningDialog(Piece& piece, int staffIndex)
{
    MasterStaff* staff = piece.GetStaff(staffIndex);
    if (staff->_tuning.empty())
        return 0;
    std::vector<signed char> tuning = staff->_tuning;
    int capo = staff->_capo;
    DlgTuning dialog(tuning, capo);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result != 1)
        return result;
    PieceUndoStep(piece, _7_("Change string tuning", "Saitenstimmung \xE4ndern", "", "", "", "", ""), [&] {
        staff->SetTuning(tuning);
        staff->_capo = capo;
        piece.SetUpdateFlags(Piece::kAllFormatting);
        piece.InvalidateAllStaffBars();
        if (piece._pDoc)
            piece._pDoc->Reformat();
    });
    return result;
}

// -- staff visibility

DlgStaffSelection::DlgStaffSelection(Piece* piece) : _pPiece(piece), _staffCount(piece->NumStaves())
{
    _resizable = true;
    Init(_7_("Staves and voices", "Systeme und Stimmen", "", "", "", "", ""));
}

bool DlgStaffSelection::OnInitDialog()
{
    BeginLayout();
    AddListBox("stafflist", "", {0, 1, 80, 1}, LBS_NOTIFY | kStaffListMultipleSel);
    AddSpace(10, 0);
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddButton("all", _7_("all on", "alle an", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("no", _7_("all off", "alle aus", "", "", "", "", ""), {0, 1, 0, 0});
    }
    EndLayout();
    const bool ok = ovDialog::OnInitDialog();
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("stafflist"))) {
        for (int i = 0; i < _staffCount; ++i) {
            const MasterStaff* staff = _pPiece->GetStaff(i);
            list->AddString(staff->GetSystemName(i + 1));
            list->SetSelected(i, !staff->_hide);
        }
    }
    UpdateOK();
    return ok;
}

void DlgStaffSelection::UpdateOK()
{
    bool any = false;
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("stafflist")))
        for (int i = 0; i < list->GetCount() && !any; ++i)
            any = list->IsSelected(i);
    EnableWindow(GetDlgItem(_window.Handle(), IDOK), any);
}

bool DlgStaffSelection::OnCommand(int id, int notifyCode)
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("stafflist"));
    if (list && notifyCode == BN_CLICKED && id == GetId("all"))
        list->SelectAll();
    else if (list && notifyCode == BN_CLICKED && id == GetId("no"))
        list->DeselectAll();
    UpdateOK();
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgStaffSelection::DataExchange()
{
    if (_exchangeMode != 2)
        return;
    auto* list = dynamic_cast<ovListBox*>(GetControl("stafflist"));
    if (!list)
        return;
    std::vector<bool> hide;
    for (int i = 0; i < _staffCount && i < _pPiece->NumStaves(); ++i) {
        hide.push_back(!list->IsSelected(i));
        if (hide.back() != _pPiece->GetStaff(i)->_hide)
            _changed = true;
    }
    if (!_changed)
        return;
    PieceUndoStep(*_pPiece, _7_("Show and hide staves", "Systeme ein- und ausblenden", "", "", "", "", ""), [&] {
        for (size_t i = 0; i < hide.size(); ++i)
            _pPiece->GetStaff(static_cast<int>(i))->_hide = hide[i];
        _pPiece->SetUpdateFlags(Piece::kAllFormatting);
        if (_pPiece->_pDoc)
            _pPiece->_pDoc->Reformat();
    });
}

int RunStaffSelection(Piece& piece)
{
    DlgStaffSelection dialog(&piece);
    const int result = dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner)));
    if (result == 1 && dialog.Changed())
        piece._midiTracksValid = false;
    return result;
}
