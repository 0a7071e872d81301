// StaffToolDialogs.h: small dialogs about the staves of a piece: the open
// strings of a tablature staff, and which staves of the piece are shown.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class Piece;

class DlgTuning : public TDialog<DlgTuning>
{
public:
    // `tuning` (MIDI notes, lowest string first) and `capo` are edited in
    // place on OK only; Cancel leaves both as they were.
    DlgTuning(std::vector<signed char>& tuning, int& capo);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The notes as shown, highest string first.
    const std::vector<int>& ShownNotes() const { return _notes; }
    // Asks for a note for the string button `control`; false when none was
    // chosen. The program asks with the pitch menu under the button.
    virtual bool ChooseNote(int& note, HWND control);

private:
    void ShowNotes();

    std::vector<signed char>& _tuning;
    int& _capo;
    std::vector<int> _notes;   // highest string first
    int _workingCapo;
    std::vector<int> _stringButtons;
};

// The tuning of staff `staff` of `piece` edited as one undo step "Change
// string tuning"; returns DoModal's result (0 for a staff without strings).
int RunTuningDialog(Piece& piece, int staff);

class DlgStaffSelection : public TDialog<DlgStaffSelection>
{
public:
    explicit DlgStaffSelection(Piece* piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // After OK: whether some staff was shown or hidden.
    bool Changed() const { return _changed; }

private:
    void UpdateOK();

    Piece* _pPiece;
    int _staffCount;
    bool _changed = false;
};

// The staff visibility command on the active piece: after OK with a change
// the piece is formatted again; the change is one undo step.
int RunStaffSelection(Piece& piece);
