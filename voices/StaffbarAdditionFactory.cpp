// StaffbarAdditionFactory.cpp: creating stored staff-bar attachments.
#include "voices/StaffbarAdditionFactory.h"

#include "notation/AttachedShapes.h"
#include "notation/BarSymbol.h"
#include "text/BarText.h"
#include "text/TextParams.h"

StaffbarAddition* CreateStaffbarAddition(int id, StaffBar& owner)
{
    switch (id) {
    case StaffbarAddition::kBarSymbol: return new BarSymbol(&owner);
    case StaffbarAddition::kBarShape: return TheAttachedShapes().MakeBarShape(&owner).release();   // the record makes the shape
    case StaffbarAddition::kBarText: return new BarText(&owner, TextParams());
    default: return nullptr;
    }
}

bool IsEmptyStaffText(const StaffbarAddition& addition)
{
    const auto* text = dynamic_cast<const BarText*>(&addition);
    return text && text->IsEmpty();
}
