// VoltaShape.h: the drawn piece of a volta over one staff bar: its segment, staff, y and box.
#pragma once

#include "core/stream/CRect.h"

#include <cstdint>

class MasterStaff;
class XDC;
struct VoltaSegment;

class VoltaShape
{
public:
    // A y of 0 takes the staff's default volta position.
    VoltaShape(VoltaSegment* segment, MasterStaff* staff, int bar, int y, bool upwards);

    void SetY(int bar, int y);
    void UpdateRect();
    // (VoltaShapeDraw.cpp) The bracket and its text, dx the system's x shift and staffY the
    // staff's y in the system (document units): red while edited, green when its ends cross.
    void Draw(XDC& dc, int dx, int staffY) const;
    // A drag to y; mode 1 moves nothing; unless `single`, every staff bar of the system
    // line on this staff takes the y as its volta position.
    void MoveTo(int y, int mode, bool single);
    void ToggleMoveMode() { _single = !_single; }
    // The drag ends: the volta is no longer edited and the first bar keeps the y.
    void OnDrop();
    // Space, "Q": open end; "1".."9": the text "n."; "F", "I", "O": "Fine" and "Folge".
    // Returns true when the key changed the volta.
    bool OnKey(int virtualKey);

    VoltaSegment* _segment = nullptr;   // not owned
    MasterStaff* _staff = nullptr;      // not owned
    int32_t _y = 0;
    bool _upwards = false;
    bool _single = false;
    CRect _rect;
};
