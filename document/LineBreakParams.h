// LineBreakParams.h: the three values of a piece that steer its total-fit
// line breaking: the stretch it breaks with, the number of lines the last
// breaking gave, and whether the next breaking must reach that number again.
#pragma once

#include <cstdint>
#include <string>

class BinaryStream;

struct LineBreakParams
{
    int32_t stretch = 0;        // hundredths; 0 the natural width, above 0 wider bars and more lines
    int32_t userlines = 0;      // lines of the last total fit; its target while controllines is set
    bool controllines = false;  // set: the next total fit aims at userlines lines

    // stretch, userlines and controllines with nothing between them. A piece
    // that is read starts with controllines clear: its first breaking stores
    // the number of lines it finds instead of re-aiming at the stored one.
    void Serialize(BinaryStream& s);
    // The trace dump of the three values.
    std::string DumpText() const;
};
