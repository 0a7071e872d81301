// StaffDialog.h: the staff properties dialog ("Staves and voices"): every
// staff of a piece at once, on a working copy that reaches the piece on OK
// as one undo step "Setup staff-properties"; Cancel leaves the piece as it
// was.
#pragma once

#include "Lib/Dialog.h"
#include "Lib/WinController.h"
#include "core/MusicTerms/Meter.h"
#include "dialogs/StaffEditRecords.h"
#include "platform/ScopedHook.h"

#include <functional>
#include <string>
#include <vector>

class Doc;
class MidiSong;
class ODStatic;
class Piece;

// Draws the beam-group preview: one bar of eighth and sixteenth stems,
// beamed in groups of `group` sixteenths (0: no beams, flags instead).
class ODBeamDrawController : public WinSubController
{
public:
    ODBeamDrawController(int sixteenths, int group) : _sixteenths(sixteenths), _group(group) {}
    void Init(int sixteenths, int group) { _sixteenths = sixteenths; _group = group; }
    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override;
    int Sixteenths() const { return _sixteenths; }
    int Group() const { return _group; }

private:
    int _sixteenths;
    int _group;
};

class DlgMasterstaff : public TDialog<DlgMasterstaff>
{
public:
    explicit DlgMasterstaff(Piece* piece);
    // The song the program plays that was last built from `piece`, or null (none was,
    // or it is another piece's). The main window sets it; without it (the default)
    // no song is looked at.
    static void SetPlayedSong(std::function<MidiSong*(const Piece&)> song);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The staff whose page is shown first; set before DoModal.
    int _currentStaff = -1;

    // The working copy (for tests and callers that look after OK).
    const std::vector<StaffEditRecord>& Records() const { return _records; }
    const std::vector<StaffEditOp>& Ops() const { return _ops; }
    const ODBeamDrawController* BeamPreview() const { return _beamPreview; }

    // Shows staff `row` (-1: only stores the shown page) and voice `index`.
    void SelectStaff(int row);
    void SelectVoice(int index);
    // A clef palette entry as if it was picked.
    void OnClefPicked(int entry);
    // The steps of the beaming buttons on one value: -127, -1, 0, 1.
    static int BeamingDownFrom(int beaming);
    static int BeamingUpFrom(int beaming);
    // The preview's group in sixteenths for a beaming under a meter.
    static int BeamGroupSixteenths(const Meter& meter, int beaming);

private:
    void ExchangeStaffPage(int row, bool keepVoiceList);
    void ExchangeVoicePage(int index);
    void UpdateButtons();
    void UpdateStemControls();
    void UpdateProgramButton();
    void ShowStaffType();
    void ShowTransposition();
    void RefreshBeamPreview();
    void FillStaffList();
    void UpdateCentreBox();
    void ChoosePitch(bool highest);
    void ChooseDrummap();
    void ChooseClef();
    void ChooseTransposition();
    void ChangeInstrument();
    void AddStaff(bool fromWizard);
    void DeleteStaff();
    void MoveStaff(int direction);
    void MoveVoice(int direction);
    void ApplyChanges();
    StaffEditRecord& Current() { return _records[static_cast<size_t>(_currentStaff)]; }

    Doc* _doc = nullptr;
    Piece* _pPiece;
    std::vector<StaffEditRecord> _records;
    std::vector<StaffEditOp> _ops;
    std::vector<Meter> _meters;
    int _meterIndex = 0;
    int _initialStaffCount = 0;
    int _clefEntry = -1;            // the palette's selection
    bool _extendedControls = false; // "hideclef", "hidemeter", "donthide"
    bool _filling = false;
    ODBeamDrawController* _beamPreview = nullptr;   // owned by the "pic" control
};

using ScopedPlayedSong = ScopedHook<&DlgMasterstaff::SetPlayedSong>;   // tests

// Runs the staff dialog on the piece of `doc`; after OK the document is
// formatted again. `firstStaff` is shown first (-1: the first staff).
int RunStaffDialog(Doc& doc, Piece& piece, int firstStaff = -1);
