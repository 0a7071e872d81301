// PrintRun.h: the loop that puts the selected sheets of a plan on paper, side
// by side and cell by cell, through any device that can start and end a page
// and paint one page into a cell. The Qt printer device is in Lib/Printing.
#pragma once

#include "interchange/print/PrintSettings.h"

#include <string>

// Where the pages go. Each call reports failure by false; the loop stops there.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // One cell of a side: the drawing origin in device pixels and the page
    // index of the slot (PrintSheet::kEmpty for an empty cell). Page outline
    // and crop marks are drawn by the target when the settings ask for them.
    virtual void PaintCell(int pageIndex, CPoint origin) = 0;
};

// The device facts a run needs, in device pixels.
struct PrintDeviceGeometry
{
    int paperWidth = 0, paperHeight = 0;    // the whole sheet
    int offsetX = 0, offsetY = 0;           // where the printable area starts
    CPoint cellOffset, frontOffset, backOffset;
};

// How a run goes: copies and sides, decided before the first page.
struct PrintRunPlan
{
    int runs = 1;
    int sides = 1;
    std::string error;   // why nothing is printed; empty when the run may start
};

// Copies repeat the whole run when collated; a one-page document prints on
// one side even when the printer is set to duplex (the settings keep their
// duplex mode). No selected sheet: "No page selected. There is nothing to print."
PrintRunPlan PlanPrintRun(const PrintSettings& settings);

// The selected sheets, last to first when the order is reversed; with
// alternating duplex the side order follows the position in the run, and
// swapping turns it round. False at the first page the device refused.
bool PrintSheets(const PrintSettings& settings, const PrintRunPlan& plan, const PrintDeviceGeometry& geometry,
                 PrintTarget& target);
