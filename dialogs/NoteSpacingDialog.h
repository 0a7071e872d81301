// NoteSpacingDialog.h: the horizontal spacing of the notes of the active
// piece, or of every piece. Its texts exist in German only. OK is one undo
// step "Change note-distances".
#pragma once

#include "Lib/Dialog.h"
#include "voices/DistanceTable.h"

class Doc;

class DlgDistanceTable : public TDialog<DlgDistanceTable>
{
public:
    explicit DlgDistanceTable(Doc& doc);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const DistanceTable& Working() const { return _table; }
    // The message for a per cent value a byte cannot hold; empty when both fit.
    static std::string PercentProblem(int factor, int barEndFactor);

private:
    Doc& _doc;
    DistanceTable _table;
    bool _allPieces = true;
};
