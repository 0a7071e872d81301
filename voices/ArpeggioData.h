// ArpeggioData.h: the arpeggio of a chord (flag, arrow, x and vertical range, wave count).
#pragma once

#include <cstdint>

class BinaryStream;

struct ArpeggioData
{
    uint8_t arpflag = 0;    // bit 0: the chord has an arpeggio
    uint8_t arpUserY = 0;   // the vertical range was set by the user
    int8_t arrow = 0;       // 0 none, 1 up, -1 down
    uint8_t arpNWaves = 0;
    int16_t arpPos = 0;     // x of the arpeggio
    int16_t arpPos0 = 0;    // the automatic x; arpPos - arpPos0 is the user offset
    int16_t arpYTop = 0;
    int16_t arpYBot = 0;

    // Clears the first three bytes and the two x values.
    void InitPositions();
    // Clears the first three bytes and the four 16-bit values.
    void Init();
    bool HasArpeggio() const { return arpflag & 1; }

    // arpflag, arrow, arpUserY, arpPos, arpPos0, arpYBot, arpYTop, arpNWaves.
    void Serialize(BinaryStream& s);
    friend bool operator==(const ArpeggioData&, const ArpeggioData&) = default;
};
