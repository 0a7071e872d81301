// PieceStaffCommands.cpp: the staff operations the commands and popups name directly: a voice
// for a staff object, copying the first staff, deleting a staff object, and the split view.
#include "document/Piece.h"

#include "document/MasterStaff.h"

Voice* Piece::AddVoiceToStaff(const MasterStaff* staff)
{
    const int index = IndexOfStaff(staff);
    if (index < 0)
        return nullptr;
    return AddVoice(index);
}

int Piece::CopyMasterstaff()
{
    if (NumStaves() == 0)
        return -1;
    return DuplicateStaff(0, false);
}

bool Piece::DeleteStaffObject(const MasterStaff* staff)
{
    return DeleteStaff(IndexOfStaff(staff));
}

void Piece::SplitAllAndFormat()
{
    SplitAllStaves();
    Format();
}

void Piece::ToggleStaffSplit()
{
    if (HasSelection())
        ClearSelection();
    if (_splitIntoStaves)
        ImplodeStaves();
    else
        SplitAllStaves();
    Format();
}
