// StaffLineList.cpp: the binary record of a staff's individual lines.
#include "voices/StaffLineList.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"

#include <stdexcept>

void StaffLineList::Serialize(BinaryStream& s)
{
    int32_t count = static_cast<int32_t>(_lines.size());
    s.Serialize(count);
    if (!s._writing) {
        if (count < 0 || static_cast<int64_t>(count) * 8 > s.BytesLeft())
            s.Damaged(FormatBounded(96, "staff line count %d too large", count));
        _lines.assign(static_cast<size_t>(count), StaffLine(0));
    }
    for (StaffLine& line : _lines) {
        s.Serialize(line.step);
        s.Serialize(line.kind);
        s.Serialize(line.extra[0]);
        s.Serialize(line.extra[1]);
        s.Serialize(line.value);
    }
}
