// PrintRunTest.cpp: the order of sheets, sides and cells a run sends to the
// device, copies, the one-page duplex rule, cell origins and failures.
#include "interchange/print/PrintRun.h"

#include "platform/ScopedHook.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using ScopedPrinterAccess = ScopedHook<&SetPrinterAccess>;

class DuplexPrinter : public PrinterAccess
{
public:
    std::string DefaultPrinterName() const override { return "Duplex"; }
    PrinterCaps Query(const std::string& name) const override
    {
        PrinterCaps caps = PrinterAccess::Query(name);
        if (name == "Duplex") {
            caps.found = true;
            caps.supportsDuplex = true;
            caps.defaultDuplex = DuplexMode::LongEdge;
        }
        return caps;
    }
};

// Writes each side as "[page page ...]"; empty cells as "-".
class RecordingTarget : public PrintTarget
{
public:
    bool StartPage() override
    {
        if (refuseAt == pagesStarted++)
            return false;
        log += "[";
        return true;
    }
    bool EndPage() override
    {
        log += "]";
        return true;
    }
    void PaintCell(int pageIndex, CPoint origin) override
    {
        if (log.back() != '[')
            log += ' ';
        log += pageIndex == PrintSheet::kEmpty ? "-" : std::to_string(pageIndex);
        origins.push_back(origin);
    }

    std::string log;
    std::vector<CPoint> origins;
    int pagesStarted = 0;
    int refuseAt = -1;
};

PrintSettings Prepared(int pages, bool duplex)
{
    PrintSettings settings;
    EXPECT_TRUE(settings.SelectPrinter("Duplex"));
    settings.SetDuplex(duplex);
    std::vector<int> numbers(static_cast<size_t>(pages));
    std::iota(numbers.begin(), numbers.end(), 1);
    settings.SetDocument("doc", numbers, CPoint(21000, 29700), "");
    return settings;
}

std::string RunSheets(PrintSettings& settings, RecordingTarget& target, bool expectOk = true)
{
    settings.ComputeBookletOrder();
    const PrintRunPlan plan = PlanPrintRun(settings);
    EXPECT_TRUE(plan.error.empty()) << plan.error;
    PrintDeviceGeometry geometry;
    geometry.paperWidth = 2100;
    geometry.paperHeight = 2970;
    EXPECT_EQ(PrintSheets(settings, plan, geometry, target), expectOk);
    return target.log;
}

TEST(PrintRun, SheetAndSideOrders)
{
    DuplexPrinter printer;
    ScopedPrinterAccess scoped(&printer);
    struct Case
    {
        const char* name;
        bool reverse, alternate, swap;
        const char* expected;
    };
    // Three duplex sheets of one page per side: fronts 0, 2, 4 and backs 1, 3, 5.
    for (const Case& c : {Case{"plain", false, false, false, "[0][1][2][3][4][5]"},
                          Case{"reversed", true, false, false, "[4][5][2][3][0][1]"},
                          // alternation follows the position in the run, not the sheet number
                          Case{"reversed, alternating", true, true, false, "[4][5][3][2][0][1]"},
                          Case{"swapped", false, false, true, "[1][0][3][2][5][4]"},
                          Case{"swapped and alternating", false, true, true, "[1][0][2][3][5][4]"}}) {
        PrintSettings settings = Prepared(6, true);
        settings._reverseOrder = c.reverse;
        settings._alternateDuplex = c.alternate;
        settings._swapDuplex = c.swap;
        RecordingTarget target;
        EXPECT_EQ(RunSheets(settings, target), c.expected) << c.name;
    }
}

TEST(PrintRun, CollatedCopiesRepeatTheSelection)
{
    DuplexPrinter printer;
    ScopedPrinterAccess scoped(&printer);
    PrintSettings settings = Prepared(3, false);
    settings._copies = 3;
    settings._selectedSheets = {0, 2};
    RecordingTarget target;
    EXPECT_EQ(RunSheets(settings, target), "[0][2][0][2][0][2]");

    settings._collate = false;
    RecordingTarget once;
    EXPECT_EQ(RunSheets(settings, once), "[0][2]");
}

TEST(PrintRun, OnePageDocumentPrintsOneSideAndKeepsDuplex)
{
    DuplexPrinter printer;
    ScopedPrinterAccess scoped(&printer);
    PrintSettings settings = Prepared(1, true);
    RecordingTarget target;
    EXPECT_EQ(RunSheets(settings, target), "[0]");
    EXPECT_TRUE(settings.IsDuplex());
    EXPECT_EQ(settings.GetDuplex(), DuplexMode::LongEdge);
}

TEST(PrintRun, NothingSelectedIsAnError)
{
    DuplexPrinter printer;
    ScopedPrinterAccess scoped(&printer);
    PrintSettings settings = Prepared(2, false);
    settings._selectedSheets = {5};
    settings.ComputeBookletOrder();
    const PrintRunPlan plan = PlanPrintRun(settings);
    EXPECT_FALSE(plan.error.empty());
}

TEST(PrintRun, CellOriginsAddCentringAndSideOffsets)
{
    DuplexPrinter printer;
    ScopedPrinterAccess scoped(&printer);
    PrintSettings settings = Prepared(8, true);
    settings._layout.SetDifferent(4, false);
    settings.ComputeBookletOrder();
    PrintDeviceGeometry geometry;
    geometry.paperWidth = 2000;
    geometry.paperHeight = 3000;
    geometry.offsetX = 10;
    geometry.offsetY = 20;
    geometry.cellOffset = CPoint(5, 6);
    geometry.frontOffset = CPoint(100, 200);
    geometry.backOffset = CPoint(-1, -2);
    RecordingTarget target;
    ASSERT_TRUE(PrintSheets(settings, PlanPrintRun(settings), geometry, target));
    EXPECT_EQ(target.log, "[0 1 2 3][4 5 6 7]");
    ASSERT_EQ(target.origins.size(), 8u);
    EXPECT_EQ(target.origins[0], CPoint(5 + 100 - 10, 6 + 200 - 20));
    EXPECT_EQ(target.origins[3], CPoint(5 + 1000 + 100 - 10, 6 + 1500 + 200 - 20));
    EXPECT_EQ(target.origins[5], CPoint(5 + 1000 - 1 - 10, 6 - 2 - 20));
}

TEST(PrintRun, ARefusedPageEndsTheRun)
{
    DuplexPrinter printer;
    ScopedPrinterAccess scoped(&printer);
    PrintSettings settings = Prepared(3, false);
    RecordingTarget target;
    target.refuseAt = 1;
    EXPECT_EQ(RunSheets(settings, target, false), "[0]");
}

} // namespace
