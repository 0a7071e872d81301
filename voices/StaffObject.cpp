// StaffObject.cpp: the staff of an object and scaling by the staff's size.
#include "voices/StaffObject.h"

#include "document/MasterStaff.h"
#include "voices/Voice.h"

#include <cmath>

int StaffObject::GetMasterStaffIndex() const
{
    return _pVoice ? _pVoice->GetStaffIndex() + _extern : _extern;
}

MasterStaff* StaffObject::GetMasterStaff() const
{
    return _pVoice ? _pVoice->GetMasterStaffAt(_extern) : nullptr;
}

double StaffObject::GetScaleFactor() const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff ? staff->_scale : 1.0;
}

double StaffObject::GetSizeFactor() const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff ? staff->_size * staff->_scale / 400.0 : 1.0;
}

int StaffObject::Scale(int v) const
{
    return static_cast<int>(std::lround(v * GetSizeFactor()));
}

double StaffObject::OxelFactorOf(const MasterStaff* staff)
{
    return staff && staff->_unit > 0.0 ? staff->_unit : 1.0;
}

int StaffObject::Unscale(int v) const
{
    return static_cast<int>(std::lround(v / GetOxelFactor()));
}
