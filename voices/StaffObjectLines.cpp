// StaffObjectLines.cpp: staff positions as lengths, across staves.
#include "voices/StaffObject.h"

#include "core/app/ProcessServices.h"
#include "document/MasterStaff.h"

#include <cmath>

namespace {

// One staff step of the drawing staff: an eighth of its scaled height (a staff 400 high
// without one). The same step as Event::ToStaffUnits, so that heads and lines agree.
double StepHeight(const MasterStaff* staff)
{
    return staff ? staff->_size * staff->_scale / 8.0 : 50.0;
}

}  // namespace

int StaffObject::LineToY(int position, int bar) const
{
    return Round(position * StepHeight(GetMasterStaff())) + GetCrossStaffOffset(bar);
}

int StaffObject::AddCrossStaffLines(int position, int bar) const
{
    const double step = StepHeight(GetMasterStaff());
    if (step <= 0)
        return position;
    return position + Round(GetCrossStaffOffset(bar) / step);
}
