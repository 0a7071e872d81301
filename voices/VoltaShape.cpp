// VoltaShape.cpp: placing a volta piece and the keys that edit its volta.
#include "voices/VoltaShape.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/KeyCodes.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Height of the bracket at a staff height of 400.
constexpr int kVoltaHeight = 400;
}  // namespace

VoltaShape::VoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, int y, bool upwards)
    : _segment(segment), _staff(staff), _bar(bar), _upwards(upwards)
{
    if (_segment && _segment->volta)
        _segment->volta->_shapes.push_back(this);
    MakeText();
    SetY(bar, y);
}

VoltaShape::~VoltaShape()
{
    if (_text)
        _text->ClearListener();
    if (_segment && _segment->volta) {
        std::vector<VoltaShape*>& shapes = _segment->volta->_shapes;
        shapes.erase(std::remove(shapes.begin(), shapes.end(), this), shapes.end());
    }
}

void VoltaShape::SetY(int bar, int y)
{
    // 0 stands for the staff's own position: clear of what the staff holds in that bar.
    if (y == 0 && _staff && bar >= 0 && bar <= _staff->NumBars()) {
        const StaffBar* sb = _staff->GetStaffBar(bar);
        const VoltaLayout& layout = _staff->_voltaLayout;
        y = layout.GetLineY(_staff->_scale, layout._below ? sb->_extentBottom : sb->_extentTop, _staff->_height);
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
    PlaceText();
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
    std::string text;
    if (key >= '1' && key <= '9')
        text = std::string(1, static_cast<char>(key)) + ".";
    else if (key == 'F')
        text = volta->_text == "Folge" ? "Fine" : "Folge";
    else if (key == 'I')
        text = "Fine";
    else if (key == 'O')
        text = "Folge";
    else
        return false;
    volta->_text = text;
    if (_text)
        _text->SetText(text);
    // The passes of the repeat may have changed: the piece plays from new tracks.
    if (key >= '1' && key <= '9' && _staff && _staff->_pPiece)
        _staff->_pPiece->_midiTracksValid = false;
    return true;
}
