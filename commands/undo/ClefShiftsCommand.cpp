// ClefShiftsCommand.cpp: clef shifts put back and taken back over some staves and bars.
#include "commands/undo/ClefShiftsCommand.h"

#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"

#include <algorithm>

ClefShiftsCommand::ClefShiftsCommand(Piece* piece, int firstStaff, int lastStaff, int first, int last,
                                     const char* caption)
    : DocCommand(piece->_pDoc), _caption(caption ? caption : "")
{
    _piece = _doc->GetPieceIndex(piece);
    _firstStaff = std::max(firstStaff, 0);
    _lastStaff = std::min(lastStaff, piece->NumStaves() - 1);
    _first = std::max(first, 0);
    _last = std::min(last, piece->NumBars() - 1);
    for (int s = _firstStaff; s <= _lastStaff; ++s)
        _changeCounts.push_back(piece->GetStaff(s)->_clefChanges.size());
    _before = _after = Take(*piece);
    _doc->_modified = true;
}

std::vector<int16_t> ClefShiftsCommand::Take(const Piece& piece) const
{
    std::vector<int16_t> shifts;
    for (int s = _firstStaff; s <= _lastStaff; ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        for (const ClefChange& change : staff._clefChanges)
            shifts.push_back(change.userpos);
        for (int b = _first; b <= _last; ++b)
            shifts.push_back(staff.GetStaffBar(b)->_clefShift);
    }
    return shifts;
}

void ClefShiftsCommand::TakeAfter()
{
    if (_doc->IsValidPieceIndex(_piece))
        _after = Take(*_doc->GetPiece(_piece));
}

bool ClefShiftsCommand::Put(const std::vector<int16_t>& shifts)
{
    if (!_doc->IsValidPieceIndex(_piece))
        return false;
    Piece& piece = *_doc->GetPiece(_piece);
    // The step holds shifts only: the staves and bars must stand as the edit found them.
    if (_lastStaff >= piece.NumStaves() || _last >= piece.NumBars())
        return false;
    for (int s = _firstStaff; s <= _lastStaff; ++s)
        if (piece.GetStaff(s)->_clefChanges.size() != _changeCounts[static_cast<size_t>(s - _firstStaff)])
            return false;
    const bool settled = StandsLaidOutAndSettled(*_doc, piece);
    size_t i = 0;
    for (int s = _firstStaff; s <= _lastStaff; ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        for (ClefChange& change : staff._clefChanges)
            change.userpos = shifts[i++];
        for (int b = _first; b <= _last; ++b)
            staff.GetStaffBar(b)->_clefShift = shifts[i++];
        staff.InvalidateClefs();
    }
    if (settled && _first <= _last)
        LayOutToldBars(*_doc, piece, _first, _last);
    else
        piece.SetUpdateFlags(Piece::kAllFormatting);
    return true;
}
