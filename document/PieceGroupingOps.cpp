// PieceGroupingOps.cpp: brackets and braces added staff by staff, barline groupings built from them,
// the staves' instrument group spans kept in range, and staff factors derived from the distances.
#include "document/Piece.h"

#include "document/MasterStaff.h"
#include "voices/StaffGrouping.h"

namespace {

StaffGrouping& Which(const std::unique_ptr<StaffGrouping>& bracket, const std::unique_ptr<StaffGrouping>& brace,
                     int which)
{
    return which == 0 ? *bracket : *brace;
}

} // namespace

bool Piece::IsStaffInGroup(int staff, int which) const
{
    return Which(_bracketGroup, _braceGroup, which).FindGroupOf(staff) >= 0;
}

bool Piece::AddStaffGroup(int staff, int which)
{
    return AddStaffGroupRange(staff, staff, which);
}

bool Piece::AddStaffGroupRange(int first, int last, int which)
{
    if (first < 0 || last < first || last >= NumStaves() || IsStaffInGroup(first, which))
        return false;
    Which(_bracketGroup, _braceGroup, which).AddGroup(first, last);
    UpdateStaffGroupings();
    return true;
}

void Piece::CopyStaffGroupingsFrom(const Piece& other, int offset)
{
    if (!_vBarlineGroups.empty() && !other._vBarlineGroups.empty())
        _vBarlineGroups.front()->AppendShifted(*other._vBarlineGroups.front(), offset);
    _bracketGroup->AppendShifted(*other._bracketGroup, offset);
    _braceGroup->AppendShifted(*other._braceGroup, offset);
}

void Piece::RebuildBarlineGroupings()
{
    const int n = NumStaves();
    const bool fromGroups = !_bracketGroup->Empty() || !_braceGroup->Empty();
    for (auto& grouping : _vBarlineGroups) {
        if (fromGroups)
            grouping->BuildFromGroupings(n, *_bracketGroup, *_braceGroup);
        else
            grouping->SetSingleGroup(n, 0);
        for (int j = 0; j + 1 < n; ++j)
            if (GetStaff(j)->_breakBarline)
                grouping->BreakAfter(j);
    }
    UpdateStaffGroupings();
}

void Piece::ClampStaffGroupSpans()
{
    const int last = NumStaves() - 1;
    for (int s = 0; s <= last; ++s) {
        MasterStaff* staff = GetStaff(s);
        if (staff->_group < 0)
            staff->_group = 0;
        if (s + staff->_group > last)
            staff->_group = static_cast<signed char>(last - s);
    }
}

void Piece::UpdateStaffFactors()
{
    for (int s = 0; s < NumStaves(); ++s) {
        MasterStaff* staff = GetStaff(s);
        const int previous = s > 0 ? GetStaff(s - 1)->_size : staff->_size;
        const int mean = (staff->_size + previous) / 2;
        if (mean > 0)
            staff->_fac = static_cast<float>((staff->_dy - staff->_height) / mean);
    }
    UpdateStaffPositions();
}

void Piece::ProcessStaffFlags()
{
    for (MasterStaff* staff : _staves) {
        if (staff->TestUpdateFlags(MasterStaff::kClefChange)) {
            staff->UpdateBarClefs();
            staff->RefreshOttavas();
            staff->ClearUpdateFlags(MasterStaff::kClefChange);
        }
        constexpr unsigned char kPending = MasterStaff::kAccidentals | MasterStaff::kAlterations |
                                           MasterStaff::kStaffSteps | MasterStaff::kClefEntries;
        if (staff->_type == 1 || staff->_type == 2)
            staff->ClearUpdateFlags(kPending);
        else if (staff->TestUpdateFlags(kPending))
            staff->ProcessUpdates();
    }
}
