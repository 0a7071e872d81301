// VoltaLayout.cpp: the volta line's y over a staff and the layout's binary record.
#include "voices/VoltaLayout.h"

#include "core/stream/BinaryStream.h"

#include <algorithm>

namespace {

int RoundHalfAway(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

} // namespace

int VoltaLayout::GetLineY(double scale, int extremeY) const
{
    if (!_below)
        return std::min(extremeY - _scaledHook, -(_fontHeight + RoundHalfAway((_distance + 400) * scale)));
    return std::max(extremeY + _scaledHook, _fontHeight + RoundHalfAway(_distance * scale));
}

void VoltaLayout::Serialize(BinaryStream& s)
{
    s.Serialize(_extra);
    s.Serialize(_below);
    s.Serialize(_distance);
    s.Serialize(_hook);
}
