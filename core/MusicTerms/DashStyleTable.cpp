// DashStyleTable.cpp: the seventeen dash styles and the fitting of dashes to a line.
#include "core/MusicTerms/DashStyleTable.h"

#include <cmath>

DashStyleTable::DashStyleTable()
{
    // Styles 3 and 4, and 2 and 8, are equal; stored documents keep both numbers.
    _styles = {
        {0, 0, 0, 1},     {90, 550, 25, 1}, {60, 40, 0, 1},  {100, 30, 0, 1},
        {100, 30, 0, 1},  {100, 100, 0, 1}, {100, 200, 0, 1}, {100, 300, 0, 1},
        {60, 40, 0, 1},   {60, 60, 0, 1},   {60, 120, 0, 1},  {60, 180, 0, 1},
        {10, 40, 0, 1},   {10, 100, 0, 1},  {10, 200, 0, 1},  {90, 550, 0, 1},
        {90, 850, 0, 1},
    };
}

const DashStyle& DashStyleTable::Get(int style) const
{
    if (style < 0 || style >= Count())
        return _styles[0];
    return _styles[static_cast<size_t>(style)];
}

// With n dashes of length d, n - 1 gaps of length g' and e = endSpace / 100 of a
// gap free at each end: n * d + (n - 1 + 2e) * g' = length, solved for g'.
DashLayout DashStyleTable::Fit(const DashStyle& style, double length, double dash, double gap)
{
    DashLayout layout;
    if (dash + gap <= 4 || length <= 0)
        return layout;
    const double e = style.endSpace / 100.0;
    const int count = static_cast<int>(std::lround((length + (1 - 2 * e) * gap) / (dash + gap)));
    if (count < 1)
        return layout;
    const double gapUnits = count - 1 + 2 * e;   // how many gaps the free room holds
    if (gapUnits <= 0)
        return layout;                          // one dash, no free ends: the whole line
    layout.solid = false;
    layout.count = count;
    layout.dash = dash;
    layout.gap = (length - count * dash) / gapUnits;
    if (layout.gap < 0) {
        // The dashes alone are longer than the line: shorten them instead.
        layout.gap = 0;
        layout.dash = length / count;
    }
    layout.endSpace = e * layout.gap;
    return layout;
}

const DashStyleTable& TheDashStyleTable()
{
    static const DashStyleTable table;
    return table;
}
