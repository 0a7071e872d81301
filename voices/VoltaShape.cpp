// VoltaShape.cpp: placing a volta piece and the keys that edit its volta.
#include "voices/VoltaShape.h"

#include "document/MasterStaff.h"
#include "voices/KeyCodes.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

namespace {
// Height of the bracket at a staff height of 400.
constexpr int kVoltaHeight = 400;
}  // namespace

VoltaShape::VoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, int y, bool upwards)
    : _segment(segment), _staff(staff), _upwards(upwards)
{
    SetY(bar, y);
}

void VoltaShape::SetY(int bar, int y)
{
    // 0 stands for the staff's own position: clear of what the staff holds in that bar.
    if (y == 0 && _staff && bar >= 0 && bar <= _staff->NumBars()) {
        const StaffBar* sb = _staff->GetStaffBar(bar);
        const VoltaLayout& layout = _staff->_voltaLayout;
        y = layout.GetLineY(_staff->_scale, layout._below ? sb->_extentBottom : sb->_extentTop);
    }
    _y = y;
    UpdateRect();
}

void VoltaShape::UpdateRect()
{
    const int x1 = _segment ? _segment->x1 : 0;
    const int x2 = _segment ? _segment->x2 : 0;
    if (_upwards)
        _rect = CRect(x1, _y - kVoltaHeight, x2, _y);
    else
        _rect = CRect(x1, _y, x2, _y + kVoltaHeight);
}

bool VoltaShape::OnKey(int key)
{
    Volta* volta = _segment ? _segment->volta : nullptr;
    if (!volta)
        return false;
    if (key == kVkSpace || key == 'Q') {
        volta->ToggleOpenEnd();
        _segment->openEnd = volta->_openEnd;
        return true;
    }
    if (key >= '1' && key <= '9') {
        volta->_text = std::string(1, static_cast<char>(key)) + ".";
        return true;
    }
    if (key == 'F') {
        volta->_text = volta->_text == "Folge" ? "Fine" : "Folge";
        return true;
    }
    if (key == 'I') {
        volta->_text = "Fine";
        return true;
    }
    if (key == 'O') {
        volta->_text = "Folge";
        return true;
    }
    return false;
}
