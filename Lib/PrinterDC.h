// PrinterDC.h: drawing on a printer for a whole print job, and into a PDF
// file. Both are paper: `_printing` is set, wedges are polygons, and the
// raster operations of screen marks are left out.
#pragma once

#include "Lib/FixedPdfFontOrder.h"
#include "Lib/QtDC.h"
#include "Lib/WholeStreamCompression.h"

#include <memory>
#include <string>

class QPagedPaintDevice;
class QPrinter;
class QPdfWriter;
class SafeFileWriter;

class PrinterDC : public QtDC
{
public:
    // Starts the job on `printer` (borrowed; set up by the print dialog).
    explicit PrinterDC(QPrinter& printer);
    // Starts the job on any paged device (a PDF writer) at `dpi` dots per inch.
    PrinterDC(QPagedPaintDevice& device, int dpi);
    ~PrinterDC() override;

    // Ends the page and starts the next one; false when the printer refused.
    bool NewPage();
    // Ends the job; false when the printer (or the file) did not take it whole.
    bool Finish();
    // The streams of the pages ended by NewPage go to `deferral` (borrowed; nullptr: none).
    void DeferPageStreamsTo(CompressionDeferral* deferral) { _deferral = deferral; }

private:
    FixedPdfFontOrder _fontOrder;  // from before the first text to the end of the job
    WholeStreamCompression _compression;  // the PDF engine's streams, from the first page to the end
    CompressionDeferral* _deferral = nullptr;
    QPagedPaintDevice& _device;
    std::unique_ptr<QPainter> _owned;
};

class PdfDC : public QtDC
{
public:
    // A PDF file at `path` (a model path) with pages of the size in 1/100 mm
    // and the resolution in dots per inch. It is written beside the target
    // and put in its place by Finish (or when the device ends), so a failed
    // export never leaves half a file.
    PdfDC(const std::string& path, int pageWidth, int pageHeight, int dpi = 1200);
    ~PdfDC() override;

    bool NewPage();
    // Ends the document; false when the file could not be written.
    bool Finish();

private:
    FixedPdfFontOrder _fontOrder;  // from before the first text to the end of the file
    WholeStreamCompression _compression;  // the PDF writer's streams, from the first page to the end
    std::unique_ptr<SafeFileWriter> _file;
    std::unique_ptr<QPdfWriter> _writer;
    std::unique_ptr<QPainter> _owned;
    bool _finished = false;
    bool _valid = false;
};
