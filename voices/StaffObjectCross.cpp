// StaffObjectCross.cpp: how far the staff an object is drawn on lies from its voice's own staff.
#include "voices/StaffObject.h"

#include "document/MasterStaff.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

namespace {

const StaffBar* BarOf(const MasterStaff* staff, int bar)
{
    if (!staff || bar < 0 || bar > staff->NumBars())
        return nullptr;
    return staff->GetStaffBar(bar);
}

}  // namespace

int StaffObject::GetCrossStaffOffset(int bar) const
{
    if (_extern == 0 || !_pVoice || !_pVoice->_masterStaves)
        return 0;
    const auto& staves = *_pVoice->_masterStaves;
    const int own = _pVoice->GetStaffIndex();
    const int drawn = own + _extern;
    const int count = static_cast<int>(staves.size());
    // A damaged offset is repaired by the voice's formatting; until then nothing is moved.
    if (own < 0 || own >= count || drawn < 0 || drawn >= count)
        return 0;
    const StaffBar* from = BarOf(staves[static_cast<size_t>(own)], bar);
    const StaffBar* to = BarOf(staves[static_cast<size_t>(drawn)], bar);
    if (!from || !to)
        return 0;
    return from->_staffY - to->_staffY;
}
