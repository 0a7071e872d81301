// ScoreWizard.h: the score wizard, which picks instruments by group with a
// kept group of favourites, either as an ordered list for a new piece (mode
// 0) or one instrument (mode 1); and the chooser of predefined ensembles.
#pragma once

#include "Lib/Dialog.h"
#include "document/InstrumentTable.h"

#include <string>
#include <vector>

class Doc;

struct ChosenInstrument
{
    std::string id;
    int value = 0;
};

class DlgScoreWizard : public TDialog<DlgScoreWizard>
{
public:
    explicit DlgScoreWizard(int mode);
    ~DlgScoreWizard() override;
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const std::vector<ChosenInstrument>& Chosen() const { return _chosen; }
    const InstrumentTable& Instruments() const { return _instruments; }
    int ShownGroup() const { return _group; }

    // The favourites file's text for the favourites group.
    std::string FavoritesText() const;
    static std::string FavoritesPath();
    // The group shown when a dialog opens (the one shown last in this run).
    static int _lastGroup;

private:
    bool LoadFavorites();
    void SaveFavorites() const;
    void ShowGroup(int group);
    void UpdateButtons();
    void TakeInstrument();
    int SelectedInstrument() const;   // index into the table, -1 none
    std::string ShownName(int instrument) const;
    bool IsFavorite(int instrument) const;

    int _mode;
    InstrumentTable _instruments;
    int _group = 0;
    std::vector<int> _groupSelection;
    std::vector<ChosenInstrument> _chosen;
};

// The chooser of the predefined ensembles.
class DlgEnsemble : public TDialog<DlgEnsemble>
{
public:
    DlgEnsemble();
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The chosen ensemble's index in the ensemble list.
    int Chosen() const { return _firstShown + _selection; }
    static int _lastRow;

private:
    bool IsHeading(int row) const;
    int _firstShown = 1;
    int _selection = 0;
    bool _ignoreDoubleClick = false;
};

// A new piece of kind 2 (ensemble) or 3 (score wizard); kind 1 adds nothing.
// True when a piece was added.
bool AddPieceByKind(Doc& doc, int kind);
// The Oxel text of the piece chosen in the ensemble chooser (2) or the score
// wizard (3); empty when nothing was chosen.
std::string ChooseNewPieceText(int kind);
// "AddPieceFromTemplate", "AddPieceFromWizard": the chosen piece added as one
// undo step "Add new piece"; a cancelled choice leaves no step.
void AddChosenPieceAsUndoStep(Doc* doc, int kind);
// The program's instrument table, read when nothing read it yet.
const InstrumentTable& LoadedInstruments();
