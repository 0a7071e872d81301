// StaffFontOfStaff.cpp: a staff hands out its music font by note size.
#include "document/MasterStaff.h"
#include "voices/StaffFont.h"

StaffFont MasterStaff::GetFont(int noteSize) const
{
    return StaffFont::ForStaff(this, noteSize);
}
