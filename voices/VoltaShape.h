// VoltaShape.h: the drawn piece of a volta over one staff bar: its segment, staff, y and box.
#pragma once

#include "core/stream/CRect.h"

#include <cstdint>

class MasterStaff;
struct VoltaSegment;

class VoltaShape
{
public:
    // A y of 0 takes the staff's default volta position.
    VoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, int y, bool upwards);

    void SetY(int bar, int y);
    void UpdateRect();
    // Space, "Q": open end; "1".."9": the text "n."; "F", "I", "O": "Fine" and "Folge".
    // Returns true when the key changed the volta.
    bool OnKey(int virtualKey);

    VoltaSegment* _segment = nullptr;   // not owned
    MasterStaff* _staff = nullptr;      // not owned
    int32_t _y = 0;
    bool _upwards = false;
    CRect _rect;
};
