// VoltaLayout.cpp: the volta line's y over a staff and the layout's binary record.
#include "voices/VoltaLayout.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"

#include <algorithm>

namespace {

} // namespace

int VoltaLayout::GetLineY(double scale, int extremeY, int staffHeight) const
{
    // The text hangs below the line: line, text and distance stand above the staff's top line,
    // wherever a staff of another size than 400 has it. The distance counts from the lowest
    // ink of the text, a quarter of its height below its baseline ("1, 2." has commas).
    const int above = staffHeight < 0 ? Round((_distance + 400) * scale) : Round(_distance * scale) + staffHeight;
    // Over notes above the staff both the hook and the text keep clear of them.
    const int text = _fontHeight + _fontHeight / 4 + Round(_distance * scale);
    if (!_below)
        return std::min(extremeY - std::max(static_cast<int>(_scaledHook), text), -(_fontHeight + _fontHeight / 4 + above));
    return std::max(extremeY + _scaledHook, _fontHeight + Round(_distance * scale));
}

void VoltaLayout::Serialize(BinaryStream& s)
{
    s.Serialize(_extra);
    s.Serialize(_below);
    s.Serialize(_distance);
    s.Serialize(_hook);
}
