// SystemRows.cpp: the systems' staff rows for the stored staff positions, the piece's
// restoring of those positions after formatting, and a row moved by hand.
#include "layout/format/SystemRows.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PieceLayouter.h"
#include "layout/format/SystemLine.h"

#include <algorithm>

bool SystemRows::GetSystemRows(int system, int& firstBar, int& lastBar, std::vector<int>& yRel) const
{
    if (system < 0 || system >= _layout.NumSystems())
        return false;
    const SystemLine& line = *_layout.GetSystem(system);
    firstBar = line.GetFirstBar();
    lastBar = line.GetLastBar();
    yRel.clear();
    for (int row = 0; row < line.NumRows(); ++row)
        yRel.push_back(line.GetRow(row).offset);
    return true;
}

void SystemRows::SetRowY(int system, int row, int yRel)
{
    if (system < 0 || system >= _layout.NumSystems())
        return;
    SystemLine& line = *_layout.GetSystem(system);
    if (row < 0 || row >= line.NumRows())
        return;
    line._rows[static_cast<size_t>(row)].offset = yRel;
    if (std::find(_changed.begin(), _changed.end(), &line) == _changed.end())
        _changed.push_back(&line);
}

void SystemRows::Finish()
{
    for (SystemLine* line : _changed) {
        line->UpdateBounds();
        line->UpdateStaffSeparators();
    }
    _changed.clear();
}

void PieceLayouter::RestoreStaffPositions()
{
    if (_piece._staffPositions.Empty() || !_piece.FindLayout())
        return;
    SystemRows rows(_piece.GetLayout());
    // Restoring forgets the entries that no longer fit: walk the system numbers first.
    std::vector<int> systems;
    for (const auto& entry : _piece._staffPositions.Entries())
        systems.push_back(entry.first);
    for (int system : systems)
        _piece._staffPositions.Restore(system, rows);
    rows.Finish();
}

bool PieceLayouter::MoveStaffRow(int system, int row, int offset)
{
    PieceLayout& layout = _piece.GetLayout();
    if (system < 0 || system >= layout.NumSystems())
        return false;
    SystemLine& line = *layout.GetSystem(system);
    // The top row is the system's reference: it does not move.
    if (row <= 0 || row >= line.NumRows())
        return false;
    SystemRows rows(layout);
    rows.SetRowY(system, row, offset);
    rows.Finish();
    _piece._staffPositions.Capture(system, rows);
    return true;
}

void PlaceStaffBarsAtRows(SystemLine& system)
{
    if (!system._pPiece)
        return;
    for (const SystemRow& row : system._rows)
        if (MasterStaff* staff = system._pPiece->GetStaff(row.staff))
            staff->SetBarsY(row.offset, system._firstBar, system._lastBar);
}
