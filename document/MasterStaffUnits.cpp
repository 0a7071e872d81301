// MasterStaffUnits.cpp: converting lengths between a staff 400 high, this staff and its steps.
#include "document/MasterStaff.h"

#include "core/app/ProcessServices.h"

namespace {

// The scaled height of a staff; the default staff when the size is not set.
double ScaledHeight(const MasterStaff& staff)
{
    const double h = staff._size * staff._scale;
    return h > 0 ? h : 400.0;
}

}  // namespace

int MasterStaff::Scale(int length) const
{
    return Round(length * ScaledHeight(*this) / 400.0);
}

int MasterStaff::Unscale(int length) const
{
    return Round(length * 400.0 / ScaledHeight(*this));
}

int MasterStaff::ToSteps(int length) const
{
    return Round(length * 8.0 / ScaledHeight(*this));
}
