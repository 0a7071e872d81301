// SystemDrawRows.h: the shown rows of a system while it is drawn, shared by the
// drawing of the music and of the editing marks.
#pragma once

#include "layout/format/SystemLine.h"
#include "voices/StaffGeometry.h"

#include <vector>

// Each shown row's staff with its y ranges on the device.
struct SystemLine::DrawRows
{
    std::vector<StaffYRange> ranges;
    const StaffYRange& Row(int i) const { return ranges[static_cast<size_t>(i)]; }
    // The rows of the staves first .. last that are shown, as a row range; false when none is.
    bool RowsOf(const SystemLine& s, int firstStaff, int lastStaff, int& firstRow, int& lastRow) const
    {
        firstRow = lastRow = -1;
        for (int staff = firstStaff; staff <= lastStaff; ++staff) {
            const int row = s.RowOfStaff(staff);
            if (row < 0)
                continue;
            if (firstRow < 0)
                firstRow = row;
            lastRow = row;
        }
        return firstRow >= 0;
    }
};
