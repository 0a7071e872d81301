// MovedEnds.cpp: the stored end points of a moved line.
#include "notation/MovedEnds.h"

#include "core/stream/BinaryStream.h"

#include <cstdint>

void WriteMovedEnds(BinaryStream& s, bool relative, const MovedEnds& ends)
{
    auto put = [&](int v) {
        int32_t value = v;
        s.Serialize(value);
    };
    if (relative) {
        put(ends.start.x - ends.autoStart.x);
        put(ends.start.y - ends.autoStart.y);
        put(ends.end.x - ends.autoEnd.x);
        put(ends.end.y - ends.autoEnd.y);
    } else {
        put(ends.start.x - ends.firstX);
        put(ends.start.y);
        put(ends.end.x - ends.lastX);
        put(ends.end.y);
    }
}
