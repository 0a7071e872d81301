// PrintCommands.cpp: printing the document without a dialog: the stored
// printer settings, on the printer the command line names or else on the PDF
// printer, with the command line's page range.
#include "mainwindow/MainCommandPool.h"

#include "Lib/Printing.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "dialogs/PrintDialogs.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "layout/pages/DrawingPass.h"
#include "mainwindow/CommandLine.h"
#include "platform/ScopedHook.h"

#include <cstdio>

namespace {

class DocPagePainter : public PrintPagePainter
{
public:
    explicit DocPagePainter(Doc& doc) : _doc(doc) {}
    void PaintPage(XDC& dc, int pageIndex) override { _doc.PaintPage(dc, pageIndex); }
    void PaintPageOutline(XDC& dc) override { _doc.DrawPaperFrame(dc); }
    void PaintCropMarks(XDC& dc) override { _doc.DrawCropMarks(dc); }

private:
    Doc& _doc;
};

bool AskOverwrite(const std::string& path, void* pool)
{
    return static_cast<MainCommandPool*>(pool)->ConfirmOverwrite(path);
}

// The document's pages as the print settings need them, formatted first.
void SetPrintedDocument(PrintSettings& settings, Doc& doc)
{
    doc.Reformat();
    std::vector<int> numbers;
    for (int i = 0; i < doc.NumPages(); ++i)
        numbers.push_back(doc.GetPage(i)->GetNumber());
    settings.SetDocument(doc.GetFileTitle(), numbers, CPoint(doc._pageLayout.width, doc._pageLayout.height),
                         doc._docComment);
}

} // namespace

void MainCommandPool::DoPrintDocument()
{
    QtPrinterAccess printers;
    ScopedHook<&SetPrinterAccess> installed(&printers);
    PrintSettings& settings = _printSettings;
    // The printer is chosen here whatever was stored: the stored printer is not
    // looked up (that would ask the print service for it even for a PDF file).
    if (!_options.printerName.empty()) {
        if (!settings.SelectPrinter(_options.printerName)) {
            Fail(FormatBounded(1024, _7_("The printer %s is not known here; nothing was printed.",
                                         "Den Drucker %s gibt es hier nicht; es wurde nichts gedruckt.", "", "", "", "", ""),
                               _options.printerName.c_str()));
            return;
        }
    } else {
        // Without a named printer the print goes to a file, never onto paper
        // nobody asked for: this command runs unattended.
        settings.SelectPrinter(kPdfPrinterName);
    }
    if (!settings.HasPrinter()) {
        Fail(_7_("No printer detected", "Kein Drucker angemeldet.", "", "", "", "", ""));
        return;
    }
    SetPrintedDocument(settings, _doc);
    if (!_options.pageRange.empty() && !settings.SelectSheetsFromText(_options.pageRange)) {
        Fail(FormatBounded(1024, _7_("The page range %s names no page; nothing was printed.",
                                     "Der Seitenbereich %s nennt keine Seite; es wurde nichts gedruckt.", "", "", "", "", ""),
                           _options.pageRange.c_str()));
        return;
    }
    settings.ComputeBookletOrder();
    settings.AutoOrient();
    PrintSelectedPages();
}

void MainCommandPool::PrintDocument()
{
    QtPrinterAccess printers;
    ScopedHook<&SetPrinterAccess> installed(&printers);
    PrintSettings& settings = _printSettings;
    if (!settings.HasPrinter() && !settings.LoadPrinter()) {
        ShowError(_7_("No printer detected", "Kein Drucker angemeldet.", "", "", "", "", ""));
        return;
    }
    SetPrintedDocument(settings, _doc);
    settings.ComputeBookletOrder();
    DlgPrint dialog(settings);
    if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1)
        return;
    settings.SavePrinter();
    settings.ComputeBookletOrder();
    PrintSelectedPages();
}

void MainCommandPool::PrintWithSystemDialog()
{
    _doc.Reformat();
    DocPagePainter painter(_doc);
    const PrintJobResult result =
        PrintThroughSystemDialog(painter, _doc.NumPages(), "Tavrin - " + _doc.GetFileName());
    if (!result.ok && !result.error.empty()) {
        Fail(result.error);
        ShowError(result.error.c_str());
    }
}

bool MainCommandPool::PrintSelectedPages()
{
    PrintSettings& settings = _printSettings;
    std::string pdfPath;
    if (settings.IsPdfPrinter()) {
        const App* app = ovGetApp();
        pdfPath = PdfPrinterFileName(_doc.GetPathOrName(), app ? app->GetDocumentsFolder() : std::string(),
                                     &AskOverwrite, this);
    }
    const std::string job = PrintJobName(settings.GetPrinterName(), _doc.GetFileName(), _doc.GetFileTitle(), true);
    DocPagePainter painter(_doc);
    // Nothing edits the document while its sheets go out.
    DrawingPass pass;
    const PrintJobResult result = PrintSelectedSheets(settings, painter, job, pdfPath);
    if (!result.ok) {
        Fail(result.error);
        if (!_options.batchMode)
            ShowError(result.error.c_str());
        return false;
    }
    if (!result.outputFile.empty())
        std::printf("Tavrin printed %s\n", result.outputFile.c_str());
    TraceLine(("printed " + std::to_string(result.sidesPrinted) + " side(s) on " + settings.GetPrinterName()).c_str());
    return true;
}
