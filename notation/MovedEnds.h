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

// Lays a moved line out again: `relayout` moves the automatic ends, and the
// ends keep their offsets from them.
template <class Relayout>
void KeepOffsetsFromAutoEnds(CPoint& start, CPoint& end, const CPoint& autoStart, const CPoint& autoEnd,
                             Relayout relayout)
{
    start = CPoint(start.x - autoStart.x, start.y - autoStart.y);
    end = CPoint(end.x - autoEnd.x, end.y - autoEnd.y);
    relayout();
    start = CPoint(start.x + autoStart.x, start.y + autoStart.y);
    end = CPoint(end.x + autoEnd.x, end.y + autoEnd.y);
}

// Turns ends just read into places: a line never moved takes the automatic ends; a moved one
// stored its x relative to the first and last event, or both values relative to the
// automatic ends.
inline void TakeStoredEnds(CPoint& start, CPoint& end, const CPoint& autoStart, const CPoint& autoEnd,
                           bool moved, bool relative, int firstX, int lastX)
{
    if (!moved) {
        start = autoStart;
        end = autoEnd;
    } else if (!relative) {
        start.x += firstX;
        end.x += lastX;
    } else {
        start = CPoint(start.x + autoStart.x, start.y + autoStart.y);
        end = CPoint(end.x + autoEnd.x, end.y + autoEnd.y);
    }
}

// Writes the moved ends as four int32: relative to the automatic ends, or else
// x relative to the first and last event and y as is.
void WriteMovedEnds(BinaryStream& s, bool relative, const MovedEnds& ends);
