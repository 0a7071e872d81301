// StaffBarWork.cpp: what a staff hands to all its bars (the layout's override and cache, visitors
// of staff texts and bar shapes), and the piece's staff forwards and staff defaults.
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"

void MasterStaff::ResetBarOverrides()
{
    for (auto& bar : _bars)
        bar->ResetLayoutOverride();
}

void MasterStaff::DropBarCaches()
{
    for (auto& bar : _bars)
        bar->DropLayoutCache();
}

void MasterStaff::ApplyToBarTexts(TextVisitor& visitor)
{
    for (auto& bar : _bars)
        bar->VisitTexts(visitor);
}

void MasterStaff::ApplyToBarShapes(ShapeVisitor& visitor)
{
    for (auto& bar : _bars)
        bar->VisitShapes(visitor);
}

void Piece::RefreshStaffVoices(int staff)
{
    GetStaff(staff)->RefreshVoices();
}

void Piece::CopyStaffTemplate(Piece& other) const
{
    if (&other == this)
        return;
    other._normalStaff = _normalStaff;
    other._smallStaff = _smallStaff;
    other._staffDist = _staffDist;
    other._postMinGapStaff = _postMinGapStaff;
    other._fullStaff = _fullStaff;
    other._detectStaffCollision = _detectStaffCollision;
}
