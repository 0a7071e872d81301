// Printing.cpp: Qt's printers and the print run on them.
#include "Lib/Printing.h"

#include "Lib/DeferredPdfStreams.h"
#include "Lib/PrinterDC.h"
#include "core/files/FileUtils.h"
#include "core/files/SafeFileWriter.h"
#include "core/text/Language.h"
#include "interchange/print/PrintRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Qt's printers need the application object; without it only the PDF printer's
// facts are known and nothing can be printed.
bool HaveApp()
{
    return QCoreApplication::instance() != nullptr;
}

// The resolution of a print into a PDF file: the printer's high resolution.
constexpr int kPdfPrintResolution = 1200;

// A paper of a printer by name: the standard names first, then the names the
// printer itself gives its sizes.
bool FindPageSize(const std::string& printer, const std::string& paper, QPageSize& size)
{
    int w = 0, h = 0;
    if (StandardPaperSize(paper, w, h)) {
        size = QPageSize(QSizeF(w / 100.0, h / 100.0), QPageSize::Millimeter);
        return true;
    }
    if (printer == kPdfPrinterName)
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    for (const QPageSize& s : info.supportedPageSizes()) {
        if (s.key().toStdString() == paper || s.name().toStdString() == paper) {
            size = s;
            return true;
        }
    }
    return false;
}

std::string Format(const char* pattern, const std::string& value)
{
    char text[1024];
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}

class PrinterTarget : public PrintTarget
{
public:
    PrinterTarget(PrinterDC& dc, const PrintSettings& settings, PrintPagePainter& painter)
        : _dc(dc), _settings(settings), _painter(painter)
    {
    }
    bool StartPage() override
    {
        if (_started && !_dc.NewPage())
            return false;
        _started = true;
        return true;
    }
    bool EndPage() override
    {
        ++sides;
        return _dc.IsValid();
    }
    void PaintCell(int pageIndex, CPoint origin) override
    {
        _dc.SetOrigin(origin);
        if (_settings._sheetBorders)
            _painter.PaintPageOutline(_dc);
        if (_settings._cropMarks)
            _painter.PaintCropMarks(_dc);
        if (pageIndex != PrintSheet::kEmpty)
            _painter.PaintPage(_dc, pageIndex);
    }
    int sides = 0;

private:
    PrinterDC& _dc;
    const PrintSettings& _settings;
    PrintPagePainter& _painter;
    bool _started = false;
};

} // namespace

std::vector<std::string> QtPrinterAccess::PrinterNames() const
{
    std::vector<std::string> names{kPdfPrinterName};
    if (!HaveApp())
        return names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::string QtPrinterAccess::DefaultPrinterName() const
{
    if (!HaveApp())
        return kPdfPrinterName;
    const std::string name = QPrinterInfo::defaultPrinterName().toStdString();
    return name.empty() ? kPdfPrinterName : name;
}

PrinterCaps QtPrinterAccess::Query(const std::string& name) const
{
    if (name == kPdfPrinterName || !HaveApp())
        return PrinterAccess::Query(name);
    PrinterCaps caps;
    if (name.empty())
        return caps;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        return caps;
    caps.found = true;
    for (QPrinter::DuplexMode mode : info.supportedDuplexModes()) {
        if (mode == QPrinter::DuplexLongSide || mode == QPrinter::DuplexShortSide || mode == QPrinter::DuplexAuto)
            caps.supportsDuplex = true;
    }
    switch (info.defaultDuplexMode()) {
    case QPrinter::DuplexLongSide: caps.defaultDuplex = DuplexMode::LongEdge; break;
    case QPrinter::DuplexShortSide: caps.defaultDuplex = DuplexMode::ShortEdge; break;
    default: caps.defaultDuplex = DuplexMode::Simplex; break;
    }
    for (const QPageSize& s : info.supportedPageSizes()) {
        if (s.id() == QPageSize::A3)
            caps.hasA3 = true;
    }
    const QPageSize def = info.defaultPageSize();
    if (def.isValid())
        caps.defaultPaper = def.id() != QPageSize::Custom ? def.key().toStdString() : "A4";
    int w = 0, h = 0;
    if (!StandardPaperSize(caps.defaultPaper, w, h))
        caps.defaultPaper = "A4";
    return caps;
}

bool QtPrinterAccess::PaperSize(const std::string& printer, const std::string& paper, int& width, int& height) const
{
    QPageSize size;
    if (!Query(printer).found || !FindPageSize(printer, paper, size))
        return false;
    const QSizeF mm = size.size(QPageSize::Millimeter);
    width = static_cast<int>(mm.width() * 100 + 0.5);
    height = static_cast<int>(mm.height() * 100 + 0.5);
    return true;
}

PrintJobResult PrintSelectedSheets(PrintSettings& settings, PrintPagePainter& painter, const std::string& jobName,
                                   const std::string& pdfPath)
{
    PrintJobResult result;
    if (!HaveApp()) {
        result.error = _7_("Printing needs the program's display services, which are not running; nothing was printed.",
                           "Zum Drucken fehlen die Anzeigedienste des Programms; es wurde nichts gedruckt.", "", "", "",
                           "", "");
        return result;
    }
    const PrintRunPlan plan = PlanPrintRun(settings);
    if (!plan.error.empty()) {
        result.error = plan.error;
        return result;
    }
    settings.GetPaperSize();

    QPageSize size;
    if (!FindPageSize(settings.GetPrinterName(), settings.GetPaper(), size))
        size = QPageSize(QPageSize::A4);
    const QPageLayout::Orientation orientation =
        settings.GetOrientation() == PaperOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A PDF file is written without the printer system: making a printer would
    // load the print service's plugin and ask it for the default printer.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<DeferredPdfStreams> pdfBytes;  // outlives the writer that writes into it
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<SafeFileWriter> file;
    if (settings.IsPdfPrinter()) {
        file = std::make_unique<SafeFileWriter>(pdfPath, 0);
        file->FlushOnlyWhenReplacing();  // printed again from its document at any time
        if (pdfPath.empty() || !file->Prepare()) {
            result.error = Format(_7_("The PDF file %s cannot be written.", "Die PDF-Datei %s kann nicht geschrieben werden.",
                                      "", "", "", "", ""),
                                  pdfPath);
            return result;
        }
        // The pages' streams are compressed beside the drawing of the pages after them, and
        // the file is written once it is complete.
        pdfBytes = std::make_unique<DeferredPdfStreams>();
        pdf = std::make_unique<QPdfWriter>(pdfBytes.get());
        pdf->setResolution(kPdfPrintResolution);
        pdf->setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf->setTitle(QString::fromStdString(jobName));
        pdf->setCreator("Tavrin");
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(QString::fromStdString(settings.GetPrinterName()));
        if (!printer->isValid()) {
            result.error = Format(_7_("The printer driver %s is unavailable or damaged, printing is not possible. Please "
                                      "reinstall the driver or use another.",
                                      "Es gibt Probleme mit dem Druckertreiber '%s'.\nEr scheint nicht verfügbar oder "
                                      "defekt zu sein.\nAbhilfe: Treiber neu installieren oder anderen Treiber verwenden.",
                                      "", "", "", "", ""),
                                  settings.GetPrinterName());
            return result;
        }
        printer->setPageSize(size);
        printer->setPageOrientation(orientation);
        if (plan.sides == 1)
            printer->setDuplex(QPrinter::DuplexNone);
        else
            printer->setDuplex(settings.GetDuplex() == DuplexMode::ShortEdge ? QPrinter::DuplexShortSide
                                                                            : QPrinter::DuplexLongSide);
        // The page is drawn from the paper's corner; the printer's margins are its own business.
        printer->setFullPage(true);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer->setCopyCount(1);   // copies are the run's, so that collation holds on every printer
        printer->setDocName(QString::fromStdString(jobName));
        printer->setCreator("Tavrin");
    }

    {
        PrinterDC dc = printer ? PrinterDC(*printer) : PrinterDC(*pdf, kPdfPrintResolution);
        dc.DeferPageStreamsTo(pdfBytes.get());
        if (!dc.IsValid()) {
            result.error = Format(_7_("The printer %s did not accept the print job.",
                                      "Der Drucker %s hat den Druckauftrag nicht angenommen.", "", "", "", "", ""),
                                  settings.GetPrinterName());
            return result;
        }
        const QRect paper = printer ? printer->paperRect(QPrinter::DevicePixel).toAlignedRect()
                                    : pdf->pageLayout().fullRectPixels(kPdfPrintResolution);
        dc.SetScaleFromDevice(1.0f);
        settings.ComputeCentering();
        PrintDeviceGeometry geometry;
        geometry.paperWidth = paper.width();
        geometry.paperHeight = paper.height();
        geometry.cellOffset = CPoint(dc.Scale(settings._cellOffset.x), dc.Scale(settings._cellOffset.y));
        geometry.frontOffset = CPoint(dc.Scale(settings._frontOffset.x), dc.Scale(settings._frontOffset.y));
        geometry.backOffset = CPoint(dc.Scale(settings._backOffset.x), dc.Scale(settings._backOffset.y));
        dc.SetScaleFromDevice(settings._printScale);
        PrinterTarget target(dc, settings, painter);
        const bool printed = PrintSheets(settings, plan, geometry, target);
        result.sidesPrinted = target.sides;
        const bool finished = dc.Finish();
        if (!printed || !finished) {
            result.error = Format(_7_("The printer %s stopped the print job; not every page was printed.",
                                      "Der Drucker %s hat den Druckauftrag abgebrochen; nicht alle Seiten wurden gedruckt.",
                                      "", "", "", "", ""),
                                  settings.GetPrinterName());
            return result;
        }
    }
    if (file) {
        if (!pdfBytes->WriteTo(file->GetTempPath()) || !file->Commit()) {
            result.error = Format(_7_("The PDF file %s cannot be written.", "Die PDF-Datei %s kann nicht geschrieben werden.",
                                      "", "", "", "", ""),
                                  pdfPath);
            return result;
        }
        result.outputFile = pdfPath;
    }
    result.ok = true;
    return result;
}

PrintPageSpan SystemDialogPages(int pageCount, bool all, bool range, int fromPage, int toPage)
{
    PrintPageSpan span;
    if (pageCount < 2)
        return span;
    if (range) {
        span.first = std::clamp(fromPage - 1, 0, pageCount - 1);
        span.last = std::clamp(toPage - 1, 0, pageCount - 1);
        span.last = std::max(span.last, span.first);
    } else if (all) {
        span.last = pageCount - 1;
    }
    return span;
}

PrintJobResult PrintThroughSystemDialog(PrintPagePainter& painter, int pageCount, const std::string& jobName)
{
    PrintJobResult result;
    if (!HaveApp()) {
        result.error = _7_("Printing needs the program's display services, which are not running; nothing was printed.",
                           "Zum Drucken fehlen die Anzeigedienste des Programms; es wurde nichts gedruckt.", "", "", "",
                           "", "");
        return result;
    }
    const int highest = std::max(pageCount, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, highest);
    printer.setDocName(QString::fromStdString(jobName));
    printer.setCreator("Tavrin");
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, highest);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return result;
    const PrintPageSpan span =
        SystemDialogPages(pageCount, printer.printRange() == QPrinter::AllPages,
                          printer.printRange() == QPrinter::PageRange, printer.fromPage(), printer.toPage());
    PrinterDC dc(printer);
    if (!dc.IsValid()) {
        result.error = _7_("No printer-DC", "Kein Drucker-DC bekommen", "", "", "", "", "");
        return result;
    }
    dc.SetScaleFromDevice(1.0f);
    bool ok = true;
    for (int page = span.first; page <= span.last && ok; ++page) {
        if (page > span.first)
            ok = dc.NewPage();
        if (ok) {
            dc.SetOrigin(CPoint(0, 0));
            painter.PaintPage(dc, page);
            ++result.sidesPrinted;
        }
    }
    if (!dc.Finish() || !ok) {
        result.error = _7_("The printer stopped the print job; not every page was printed.",
                           "Der Drucker hat den Druckauftrag abgebrochen; nicht alle Seiten wurden gedruckt.", "", "", "",
                           "", "");
        return result;
    }
    result.ok = true;
    return result;
}
