// PrintRun.cpp: the sheet loop of a print run.
#include "interchange/print/PrintRun.h"

#include "core/text/Language.h"

#include <algorithm>

PrintRunPlan PlanPrintRun(const PrintSettings& settings)
{
    PrintRunPlan plan;
    plan.runs = settings._collate ? std::max(1, settings._copies) : 1;
    plan.sides = settings.IsDuplex() && settings._pageCount != 1 ? 2 : 1;
    if (settings.CountSelectedSheets() == 0)
        plan.error = _7_("No page selected. There is nothing to print.", "Keine Seite ausgewählt. Es wird nichts gedruckt.",
                         "", "", "", "", "");
    return plan;
}

bool PrintSheets(const PrintSettings& settings, const PrintRunPlan& plan, const PrintDeviceGeometry& geometry,
                 PrintTarget& target)
{
    const int sheets = static_cast<int>(settings._sheets.size());
    const int cells = settings._layout.GetPagesPerSheet();
    const int columns = settings._layout.GetColumns(), rows = settings._layout.GetRows();
    const int cellWidth = geometry.paperWidth / columns, cellHeight = geometry.paperHeight / rows;
    for (int run = 0; run < plan.runs; ++run) {
        for (int j = 0; j < sheets; ++j) {
            const int l = settings._reverseOrder ? sheets - 1 - j : j;
            const PrintSheet& sheet = settings._sheets[l];
            if (!sheet.selected)
                continue;
            for (int k = 0; k < plan.sides; ++k) {
                if (!target.StartPage())
                    return false;
                int e = settings._alternateDuplex && j % 2 == 1 ? 1 : 0;
                if (settings._swapDuplex)
                    e = 1 - e;
                const bool front = k == e;
                const CPoint side = front ? geometry.frontOffset : geometry.backOffset;
                const auto& slots = front ? sheet.front : sheet.back;
                for (int i = 0; i < cells; ++i) {
                    const CPoint origin(geometry.cellOffset.x + (i % columns) * cellWidth + side.x - geometry.offsetX,
                                        geometry.cellOffset.y + (i / columns) * cellHeight + side.y - geometry.offsetY);
                    target.PaintCell(slots[i], origin);
                }
                if (!target.EndPage())
                    return false;
            }
        }
    }
    return true;
}
