// Printing.h: the machine's printers through Qt (CUPS printers where the
// system has them, and the PDF printer always), and the print run that puts
// the selected sheets of a `PrintSettings` on paper through `PrinterDC`.
//
// The seam for a print dialog: it edits a `PrintSettings` (printer, paper,
// orientation, duplex, layout, copies, selection) and then calls
// `PrintSelectedSheets` with a painter for the document's pages.
#pragma once

#include "interchange/print/PrintSettings.h"

#include <string>

class XDC;

class QtPrinterAccess : public PrinterAccess
{
public:
    std::vector<std::string> PrinterNames() const override;
    std::string DefaultPrinterName() const override;
    PrinterCaps Query(const std::string& name) const override;
    bool PaperSize(const std::string& printer, const std::string& paper, int& width, int& height) const override;
};

// Draws what goes into one cell; the device's origin is the cell's corner.
class PrintPagePainter
{
public:
    virtual ~PrintPagePainter() = default;
    virtual void PaintPage(XDC& dc, int pageIndex) = 0;
    virtual void PaintPageOutline(XDC& dc) { (void)dc; }
    virtual void PaintCropMarks(XDC& dc) { (void)dc; }
};

struct PrintJobResult
{
    bool ok = false;
    std::string error;        // in the user's words; empty when ok
    std::string outputFile;   // the PDF file the PDF printer wrote
    int sidesPrinted = 0;
};

// Prints the selected sheets of the settings' plan (ComputeBookletOrder has
// run) under `jobName`. The PDF printer writes `pdfPath` whole or not at all;
// other printers get the job through the system's print queue. The settings
// are not changed: a one-page document prints on one side for this run only.
// The run stops at the first page the device refuses and says so.
PrintJobResult PrintSelectedSheets(PrintSettings& settings, PrintPagePainter& painter, const std::string& jobName,
                                   const std::string& pdfPath);

// The pages (0-based, first to last) a choice of the system's print dialog
// names for a document of `pageCount` pages: page 0 for fewer than two
// pages; a range (1-based) held inside the document, its end never before its
// start; all pages; anything else page 0.
struct PrintPageSpan
{
    int first = 0, last = 0;
};
PrintPageSpan SystemDialogPages(int pageCount, bool all, bool range, int fromPage, int toPage);

// The system's print dialog (printer, copies, page range 1 to the page
// count), then the chosen pages, one per sheet at scale 1.0 from the paper's
// corner. A cancelled dialog gives ok false with an empty error.
PrintJobResult PrintThroughSystemDialog(PrintPagePainter& painter, int pageCount, const std::string& jobName);
