// PartExtractionDialog.h: which staves become parts, one file or one each,
// a subfolder, and how the parts are laid out. OK with staves chosen stores
// everything as one undo step; "Accept changes" stores as a step of its own
// and keeps the dialog open.
#pragma once

#include "Lib/Dialog.h"
#include "dialogs/BarNumberDialogs.h"

#include <string>
#include <vector>

class Piece;
struct PartDefinition;
struct PartExtractionSettings;

class DlgPartExtraction : public TDialog<DlgPartExtraction>
{
public:
    DlgPartExtraction(Piece* piece, PartDefinition* selection, PartExtractionSettings* settings);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    void UpdateControls();
    // The list row of a staff: its name, or "System " and its number.
    static std::string StaffRowText(const std::string& name, int number);
    // OK found no staff chosen: nothing was stored.
    bool NoneSelected() const { return _noneSelected; }

private:
    std::vector<int> SelectedRows() const;
    void Store(const char* caption);

    Piece* _piece;
    PartDefinition* _selection;
    PartExtractionSettings* _settings;
    bool _noneSelected = false;
    // Where the parts show bar numbers, as "Barnumbers..." left it: it
    // reaches the settings with the other values, so Cancel keeps nothing.
    PartBarNumbers _barNumbers;
};

// Runs the dialog on the document's records for the part extraction; false
// after Cancel, and after OK with no staff chosen (which says so and stores
// nothing).
bool RunPartExtractionDialog(Piece& piece, PartDefinition& selection, PartExtractionSettings& settings);
