// VoltaLayout.h: where a staff places its volta brackets (above or below, distance, hook height).
#pragma once

#include "text/TextStyleRef.h"

#include <cstdint>

class BinaryStream;
class MasterStaff;

class VoltaLayout
{
public:
    // The y of a volta line over a staff drawn at `scale` whose extreme element lies at extremeY;
    // `staffHeight` is the height of the staff's lines (400 at scale 1 when not given).
    int GetLineY(double scale, int extremeY, int staffHeight = -1) const;
    // The volta text's style (slot 28 at the staff's size), its font height and the hook at
    // the staff's scale; run whenever the staff's size changes (StaffRecords.cpp).
    void UpdateStyle(const MasterStaff& staff);
    void Serialize(BinaryStream& s);

    int32_t _value = 0;            // stored with the layout, not read here
    int32_t _fontHeight = 0;       // of the volta text's font
    int32_t _scaledHook = 0;       // _hook at the staff's scale
    TextStyleRef _style;
    int16_t _distance = 50;
    int16_t _hook = 150;
    bool _below = false;
    uint8_t _extra = 0;
};
