// MovedEnds.h: the stored end points of a line the user has moved (octave
// lines, tuplet brackets).
#pragma once

#include "core/stream/CPoint.h"

class BinaryStream;

// The current ends and where layout would put them; the x of the first and last event.
struct MovedEnds
{
    CPoint start;
    CPoint end;
    CPoint autoStart;
    CPoint autoEnd;
    int firstX = 0;
    int lastX = 0;
};

// Writes the moved ends as four int32: relative to the automatic ends, or else
// x relative to the first and last event and y as is.
void WriteMovedEnds(BinaryStream& s, bool relative, const MovedEnds& ends);
