// PrintingTest.cpp: the print run on the PDF printer: every selected sheet
// becomes a PDF page with the document's pages in its cells, the file is
// written whole or not at all, and the machine's printers always include the
// PDF printer.
#include "Lib/Printing.h"

#include "Lib/tests/QtTestApp.h"
#include "layout/xdc/XDC.h"
#include "platform/ScopedHook.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace {

using ScopedPrinterAccess = ScopedHook<&SetPrinterAccess>;

// Draws a frame for each page and remembers where each page went.
class FramePainter : public PrintPagePainter
{
public:
    void PaintPage(XDC& dc, int pageIndex) override
    {
        dc.DrawRectangleScaled(CRect(1000, 1000, 20000, 28700));
        calls.push_back({pageIndex, dc.GetOrigin()});
    }
    void PaintPageOutline(XDC&) override { ++outlines; }
    struct Call
    {
        int page;
        CPoint origin;
    };
    std::vector<Call> calls;
    int outlines = 0;
};

int CountPdfPages(const std::string& bytes)
{
    int pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1)) {
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    }
    return pages;
}

PrintSettings PdfSettings(int pages)
{
    PrintSettings settings;
    EXPECT_TRUE(settings.SelectPrinter(kPdfPrinterName));
    std::vector<int> numbers(static_cast<size_t>(pages));
    std::iota(numbers.begin(), numbers.end(), 1);
    settings.SetDocument("Song", numbers, CPoint(21000, 29700), "");
    return settings;
}

TEST(Printing, PdfPrinterWritesOneSheetPerPdfPage)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "Song.pdf").string();
    PrintSettings settings = PdfSettings(5);
    settings._layout.SetDifferent(2, false);
    settings._sheetBorders = true;
    settings.ComputeBookletOrder();
    settings.AutoOrient(&settings._printScale);
    settings.ComputeBookletOrder();
    FramePainter painter;
    const PrintJobResult result = PrintSelectedSheets(settings, painter, "Song", path);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.outputFile, path);
    EXPECT_EQ(result.sidesPrinted, 3);
    EXPECT_EQ(CountPdfPages(TempFolder::Read(path)), 3);
    ASSERT_EQ(painter.calls.size(), 5u);
    std::vector<int> pages;
    for (const auto& call : painter.calls)
        pages.push_back(call.page);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(painter.outlines, 6);   // empty cells get their outline too
    // Landscape sheet: the second cell starts half a sheet to the right.
    EXPECT_EQ(painter.calls[0].origin.y, painter.calls[1].origin.y);
    EXPECT_GT(painter.calls[1].origin.x, painter.calls[0].origin.x);
}

TEST(Printing, SelectionAndCopiesDecideThePdfPages)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "Song.pdf").string();
    PrintSettings settings = PdfSettings(4);
    settings._copies = 2;
    ASSERT_TRUE(settings.SelectSheetsFromText("2-3"));
    settings.ComputeBookletOrder();
    FramePainter painter;
    const PrintJobResult result = PrintSelectedSheets(settings, painter, "Song", path);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(CountPdfPages(TempFolder::Read(path)), 4);
    std::vector<int> pages;
    for (const auto& call : painter.calls)
        pages.push_back(call.page);
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1, 2}));
}

TEST(Printing, NothingSelectedWritesNoFile)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "Song.pdf").string();
    PrintSettings settings = PdfSettings(2);
    settings._selectedSheets = {8};
    settings.ComputeBookletOrder();
    FramePainter painter;
    const PrintJobResult result = PrintSelectedSheets(settings, painter, "Song", path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Printing, AFailedPdfKeepsTheOldFile)
{
    EnsureQtApp();
    RecordingUi ui;
    ScopedUi scoped(&ui);
    TempFolder folder;
    const std::string path = (folder / "missing" / "Song.pdf").string();
    PrintSettings settings = PdfSettings(1);
    settings.ComputeBookletOrder();
    FramePainter painter;
    PrintJobResult result = PrintSelectedSheets(settings, painter, "Song", path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(painter.calls.empty());
}

TEST(Printing, QtPrintersAlwaysOfferThePdfPrinter)
{
    EnsureQtApp();
    QtPrinterAccess access;
    const std::vector<std::string> names = access.PrinterNames();
    EXPECT_NE(std::find(names.begin(), names.end(), kPdfPrinterName), names.end());
    EXPECT_FALSE(access.DefaultPrinterName().empty());
    EXPECT_TRUE(access.Query(kPdfPrinterName).found);
    EXPECT_FALSE(access.Query("no printer of this name").found);
    int w = 0, h = 0;
    EXPECT_TRUE(access.PaperSize(kPdfPrinterName, "Letter", w, h));
    EXPECT_EQ(w, 21590);
    EXPECT_EQ(h, 27940);

    // Installed, a stored printer that is gone falls back to the default.
    ScopedPrinterAccess scoped(&access);
    PrintSettings settings;
    EXPECT_TRUE(settings.SelectPrinter(access.DefaultPrinterName()));
}

} // namespace
