// ClefDialog.h: the clef chooser: the clefs that suit a staff type, one
// click chooses and closes. For ordinary staves a compact layout of four
// clefs and an extended one of twelve; the layout chosen last is kept for
// the run. The document is not changed: the caller reads the clef.
#pragma once

#include "Lib/Dialog.h"

#include <string>
#include <vector>

class DlgClef : public TDialog<DlgClef>
{
public:
    // `staffType`: 0 normal, 2 drum map, 3 tablature, others one-line percussion.
    DlgClef(int clef, int staffType);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The clef codes offered for a staff type, in position order.
    static std::vector<int> ClefCodes(int staffType);
    // The position selected for a clef on loading; -1 when none shows it.
    static int PositionOfClef(int clef, int staffType);
    // The clef's name as the chooser's buttons show it.
    static std::string ClefName(int clef);
    // 0 compact, 1 extended: the layout of ordinary staves chosen last.
    static int _layout;

    int _clef;

private:
    int _staffType;
};
