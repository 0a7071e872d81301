// StaffbarAdditionFactory.h: the classes of stored staff-bar attachments by object id.
#pragma once

class StaffBar;
class StaffbarAddition;

// 0 BarSymbol, 1 BarShape, 3 BarText; null for any other id.
StaffbarAddition* CreateStaffbarAddition(int id, StaffBar& owner);
// A staff text whose text is empty (it is dropped when read).
bool IsEmptyStaffText(const StaffbarAddition& addition);
