// SystemRows.h: the formatted systems of a piece as the stored staff positions see them:
// each system's bar range and the relative y of its staff rows, read and set.
#pragma once

#include "voices/StoredStaffPositions.h"

#include <vector>

class PieceLayout;
class SystemLine;

class SystemRows : public SystemRowAccess
{
public:
    explicit SystemRows(PieceLayout& layout) : _layout(layout) {}

    bool GetSystemRows(int system, int& firstBar, int& lastBar, std::vector<int>& yRel) const override;
    void SetRowY(int system, int row, int yRel) override;
    // The systems whose rows moved take their new bounds and separators.
    void Finish();

private:
    PieceLayout& _layout;
    std::vector<SystemLine*> _changed;
};

// The staff bars of the system take the y of their rows, as the drawing later gives them: what
// a voice draws across its staves (beams, stems, lines) measures the distance between the
// staves from these. The rows get their places after the beams were formed, and measuring the
// rows puts the bars back at their staves' own y, so the formatting places them last.
void PlaceStaffBarsAtRows(SystemLine& system);
