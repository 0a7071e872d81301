// StaffbarAdditionFactory.cpp: creating stored staff-bar attachments.
//
// The bar symbol, bar shape and staff text classes are not part of the build
// yet, so no id can be created; a record that holds one is reported as unknown.
#include "voices/StaffbarAdditionFactory.h"

StaffbarAddition* CreateStaffbarAddition(int, StaffBar&)
{
    return nullptr;
}

bool IsEmptyStaffText(const StaffbarAddition&)
{
    return false;
}
