// PrintSettingsTest.cpp: sheet plans of every mode, labels and selection, the
// page-layout table, the printer settings in the ini, paper and scale, and
// the names a print gives its job and its PDF file.
#include "interchange/print/PrintSettings.h"

#include "platform/ScopedHook.h"
#include "testing/AppTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

namespace {

using ScopedPrinterAccess = ScopedHook<&SetPrinterAccess>;

// A machine with the PDF printer and one duplex office printer (the default).
class OfficePrinters : public PrinterAccess
{
public:
    std::vector<std::string> PrinterNames() const override { return {kPdfPrinterName, "Office"}; }
    std::string DefaultPrinterName() const override { return "Office"; }
    PrinterCaps Query(const std::string& name) const override
    {
        if (name != "Office")
            return PrinterAccess::Query(name);
        PrinterCaps caps;
        caps.found = true;
        caps.supportsDuplex = true;
        caps.hasA3 = false;
        caps.defaultPaper = "Letter";
        caps.defaultDuplex = DuplexMode::LongEdge;
        return caps;
    }
};

std::vector<int> Numbers(int pages, int first = 1)
{
    std::vector<int> numbers(static_cast<size_t>(pages));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

// Front and back cells of one sheet as "a,b|c,d", empty cells as "-".
std::string Sides(const PrintSheet& sheet, int cells, bool duplex)
{
    auto side = [&](const std::array<int16_t, PrintSheet::kCells>& slots) {
        std::string text;
        for (int i = 0; i < cells; ++i) {
            if (i > 0)
                text += ',';
            text += slots[i] == PrintSheet::kEmpty ? "-" : std::to_string(slots[i]);
        }
        return text;
    };
    return duplex ? side(sheet.front) + "|" + side(sheet.back) : side(sheet.front);
}

std::vector<std::string> Plan(const PrintSettings& settings)
{
    std::vector<std::string> plan;
    for (const PrintSheet& sheet : settings._sheets)
        plan.push_back(Sides(sheet, settings._layout.GetPagesPerSheet(), settings.IsDuplex()));
    return plan;
}

struct PlanCase
{
    const char* name;
    int mode, index;
    bool duplex;
    int pages, blank, fascicles;
    std::vector<std::string> sheets;
};

class SheetPlan : public ::testing::TestWithParam<PlanCase>
{
};

TEST_P(SheetPlan, PlacesPagesOnSheets)
{
    const PlanCase& c = GetParam();
    OfficePrinters printers;
    ScopedPrinterAccess scoped(&printers);
    PrintSettings settings;
    ASSERT_TRUE(settings.SelectPrinter("Office"));
    settings.SetDuplex(c.duplex);
    settings._layout.Set(c.mode, c.index);
    settings._blankPages = c.blank;
    settings._fascicleSheets = c.fascicles;
    settings.SetDocument("doc", Numbers(c.pages), CPoint(21000, 29700), "");
    settings.ComputeBookletOrder();
    EXPECT_EQ(Plan(settings), c.sheets) << c.name;
    for (const PrintSheet& sheet : settings._sheets)
        EXPECT_TRUE(sheet.selected);
}

// Slots are page indices after mapping: an empty cell is "-".
INSTANTIATE_TEST_SUITE_P(
    Modes, SheetPlan,
    ::testing::Values(
        PlanCase{"booklet of 4 with duplex", 3, 1, true, 4, 0, 0, {"3,0|1,2"}},
        PlanCase{"booklet of 3 without duplex", 3, 1, false, 3, 0, 0, {"-,0", "1,2"}},
        PlanCase{"booklet of 6 with duplex", 3, 1, true, 6, 0, 0, {"-,0|1,-", "5,2|3,4"}},
        PlanCase{"booklet of 6 without duplex", 3, 1, false, 6, 0, 0, {"-,0", "1,-", "5,2", "3,4"}},
        PlanCase{"fascicles of one sheet, 10 pages", 3, 1, true, 10, 0, 1,
                 {"3,0|1,2", "7,4|5,6", "-,8|9,-"}},
        PlanCase{"two booklets above each other", 3, 3, true, 4, 0, 0, {"3,0,3,0|1,2,1,2"}},
        PlanCase{"one page, 5 pages, 2 cells, duplex", 0, 1, true, 5, 0, 0, {"0,1|2,3", "4,-|-,-"}},
        PlanCase{"one page per sheet", 0, 0, false, 3, 0, 0, {"0", "1", "2"}},
        PlanCase{"two blank pages first", 1, 3, false, 3, 2, 0, {"-,-,0,1", "2,-,-,-"}},
        PlanCase{"repeated, duplex", 2, 1, true, 3, 0, 0, {"0,0|1,1", "2,2|-,-"}},
        PlanCase{"repeated, one side", 2, 1, false, 2, 0, 0, {"0,0", "1,1"}},
        PlanCase{"Z-fold with duplex", 4, 7, true, 6, 0, 0, {"4,5,0|1,2,3"}},
        PlanCase{"Z-fold one side", 4, 7, false, 6, 0, 0, {"4,5,0", "1,2,3"}},
        PlanCase{"Z-fold one side, one page", 4, 7, false, 1, 0, 0, {"-,-,0"}},
        PlanCase{"six-page booklet, duplex", 5, 1, true, 6, 0, 0, {"5,0|1,4", "2,2|3,3"}},
        PlanCase{"six-page booklet, one side", 5, 1, false, 6, 0, 0, {"5,0", "1,4", "2,2", "3,3"}},
        PlanCase{"no pages", 0, 0, false, 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return "case" + std::to_string(info.index); });

TEST(PrintSheet, LabelsShowPrintedPageNumbersAndBlanks)
{
    OfficePrinters printers;
    ScopedPrinterAccess scoped(&printers);
    PrintSettings settings;
    ASSERT_TRUE(settings.SelectPrinter("Office"));
    settings.SetDuplex(true);
    settings._layout.SetBooklet(1);
    settings.SetDocument("doc", Numbers(6), CPoint(21000, 29700), "");
    settings.ComputeBookletOrder();
    ASSERT_EQ(settings._sheets.size(), 2u);
    EXPECT_EQ(settings._sheets[0].label, "1: [  |1][2|  ]");
    EXPECT_EQ(settings._sheets[1].label, "2: [6|3][4|5]");

    // Printed numbers, not indices; one side without duplex.
    settings.SetDuplex(false);
    settings._layout.SetOnePage();
    settings.SetDocument("doc", Numbers(2, 7), CPoint(21000, 29700), "");
    settings.ComputeBookletOrder();
    ASSERT_EQ(settings._sheets.size(), 2u);
    EXPECT_EQ(settings._sheets[1].label, "2: [8]");
}

TEST(PrintSettings, SelectionKeepsListedSheetsAndIgnoresOthers)
{
    PrintSettings settings;
    ASSERT_TRUE(settings.SelectPrinter(kPdfPrinterName));
    settings.SetDocument("doc", Numbers(4), CPoint(21000, 29700), "");
    settings._selectedSheets = {1, 3, 9, -1};
    settings.ComputeBookletOrder();
    std::vector<bool> selected;
    for (const PrintSheet& sheet : settings._sheets)
        selected.push_back(sheet.selected);
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(settings.CountSelectedSheets(), 2);

    settings._selectedSheets = {7};
    settings.ComputeBookletOrder();
    EXPECT_EQ(settings.CountSelectedSheets(), 0);

    // A new document clears the selection: all its sheets are printed.
    settings.SetDocument("other", Numbers(3), CPoint(21000, 29700), "");
    settings.ComputeBookletOrder();
    EXPECT_EQ(settings.CountSelectedSheets(), 3);
}

TEST(PrintSettings, PageRangeTextCountsFromOne)
{
    PrintSettings settings;
    EXPECT_TRUE(settings.SelectSheetsFromText("1-2,5"));
    EXPECT_EQ(settings._selectedSheets, (std::vector<int>{0, 1, 4}));
    EXPECT_FALSE(settings.SelectSheetsFromText("x"));
    EXPECT_EQ(settings._selectedSheets, (std::vector<int>{0, 1, 4}));
}

TEST(PrintSettings, NewDocumentAsksAboutSeveralCopiesAndReadsFascicles)
{
    PrintSettings settings;
    settings._copies = 3;
    settings.SetDocument("a", Numbers(2), CPoint(21000, 29700), "notes fascicle=3 more");
    EXPECT_TRUE(settings._confirmCopies);
    EXPECT_EQ(settings._fascicleSheets, 3);
    EXPECT_EQ(settings._pageCount, 2);
    settings.SetDocument("a", Numbers(2), CPoint(21000, 29700), "no such word");
    EXPECT_FALSE(settings._confirmCopies);   // same document: no new question
    EXPECT_EQ(settings._fascicleSheets, 3);  // kept without the word
    settings.SetDocument("b", Numbers(2), CPoint(21000, 29700), "fascicle=x");
    EXPECT_EQ(settings._fascicleSheets, 0);
}

TEST(PageLayout, SettersChooseTheGrid)
{
    struct Case
    {
        int cells;
        bool wide;
        int index, columns, rows;
    };
    for (const Case& c : {Case{2, false, 1, 2, 1}, Case{2, true, 2, 1, 2}, Case{3, false, 7, 3, 1},
                          Case{4, false, 3, 2, 2}, Case{8, false, 4, 4, 2}, Case{8, true, 5, 2, 4},
                          Case{16, false, 6, 4, 4}}) {
        PrintSettings::PageLayout layout;
        layout.SetDifferent(c.cells, c.wide);
        EXPECT_TRUE(layout.IsDifferent());
        EXPECT_EQ(layout.GetIndex(), c.index) << c.cells;
        EXPECT_EQ(layout.GetColumns(), c.columns) << c.cells;
        EXPECT_EQ(layout.GetRows(), c.rows) << c.cells;
        EXPECT_EQ(layout.GetPagesPerSheet(), c.columns * c.rows);
    }
    PrintSettings::PageLayout layout;
    layout.SetRepeated(4, false);
    layout.SetRepeated(5, false);   // an unknown count keeps the grid
    EXPECT_TRUE(layout.IsRepeated());
    EXPECT_EQ(layout.GetIndex(), 3);
    layout.SetBooklet(2);
    EXPECT_EQ(layout.GetIndex(), 3);
    layout.SetBooklet6(4);
    EXPECT_TRUE(layout.IsBooklet6());
    EXPECT_EQ(layout.GetIndex(), 5);
    layout.SetZFold();
    EXPECT_EQ(layout.GetPagesPerSheet(), 3);
    layout.Set(1, 99);
    EXPECT_EQ(layout.GetIndex(), 0);
}

TEST(PrintSettings, DuplexFollowsOrientationAndNeedsAPrinterThatCanDoIt)
{
    OfficePrinters printers;
    ScopedPrinterAccess scoped(&printers);
    PrintSettings settings;
    ASSERT_TRUE(settings.SelectPrinter("Office"));
    EXPECT_TRUE(settings.IsDuplex());
    EXPECT_EQ(settings.GetDuplex(), DuplexMode::LongEdge);
    settings.ToggleOrientation();
    settings.ApplyDuplexMode();
    EXPECT_EQ(settings.GetDuplex(), DuplexMode::ShortEdge);
    settings.SetDuplex(false);
    EXPECT_FALSE(settings.IsDuplex());

    ASSERT_TRUE(settings.SelectPrinter(kPdfPrinterName));
    settings.SetDuplex(true);
    EXPECT_FALSE(settings.SupportsDuplex());
    EXPECT_FALSE(settings.IsDuplex());
    EXPECT_FALSE(settings.SelectPrinter("Nowhere"));
    EXPECT_EQ(settings.GetPrinterName(), kPdfPrinterName);
}

TEST(PrintSettings, PaperSizeScaleAndTurning)
{
    PrintSettings settings;
    ASSERT_TRUE(settings.SelectPrinter(kPdfPrinterName));
    EXPECT_TRUE(settings.HasA3());
    EXPECT_FALSE(settings.SetPaper("Napkin"));
    ASSERT_TRUE(settings.SetPaper("A3"));
    EXPECT_EQ(settings.GetPaperSize(), CPoint(29700, 42000));
    ASSERT_TRUE(settings.SetPaper("A4"));
    settings.SetDocument("doc", Numbers(2), CPoint(21000, 29700), "");
    EXPECT_FLOAT_EQ(settings.GetBestScale(), 1.0f);

    // Two portrait pages side by side fit better on turned paper.
    settings._layout.SetDifferent(2, false);
    EXPECT_FLOAT_EQ(settings.GetBestScale(), 0.5f);
    float scale = 0;
    EXPECT_TRUE(settings.AutoOrient(&scale));
    EXPECT_EQ(settings.GetOrientation(), PaperOrientation::Landscape);
    EXPECT_NEAR(scale, 14850.0f / 21000.0f, 1e-4);
    EXPECT_EQ(settings.GetPaperSize(), CPoint(29700, 21000));
    EXPECT_FALSE(settings.AutoOrient(&scale));   // already the better way round

    settings._printScale = 0.5f;
    settings.ComputeCentering();
    EXPECT_EQ(settings._cellOffset, CPoint((14850 - 10500) / 2, (21000 - 14850) / 2));
}

class PrinterIni : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
    }
};

TEST_F(PrinterIni, SettingsAndOffsetsRoundTrip)
{
    OfficePrinters printers;
    ScopedPrinterAccess scoped(&printers);
    {
        PrintSettings settings;
        ASSERT_TRUE(settings.SelectPrinter("Office"));
        ASSERT_TRUE(settings.SetPaper("A4"));
        settings.ToggleOrientation();
        settings.ApplyDuplexMode();
        settings._frontOffset = CPoint(120, -35);
        settings._backOffset = CPoint(-7, 40);
        ASSERT_TRUE(settings.SavePrinter());
        ASSERT_TRUE(settings.SaveOffsets());
    }
    PrintSettings loaded;
    ASSERT_TRUE(loaded.LoadPrinter());
    EXPECT_EQ(loaded.GetPrinterName(), "Office");
    EXPECT_EQ(loaded.GetPaper(), "A4");
    EXPECT_EQ(loaded.GetOrientation(), PaperOrientation::Landscape);
    EXPECT_EQ(loaded.GetDuplex(), DuplexMode::ShortEdge);
    EXPECT_EQ(loaded._frontOffset, CPoint(120, -35));
    EXPECT_EQ(loaded._backOffset, CPoint(-7, 40));

    std::string text;
    SetIniSection(PrintSettings::kSection);
    IniReadString("Devicename", text);
    ResetIniSection();
    EXPECT_EQ(text, "Office");
}

TEST_F(PrinterIni, AGonePrinterFallsBackToTheDefaultWithItsOwnSettings)
{
    OfficePrinters printers;
    ScopedPrinterAccess scoped(&printers);
    SetIniSection(PrintSettings::kSection);
    ASSERT_TRUE(IniWriteString("Devicename", "Basement"));
    ASSERT_TRUE(IniWriteString("Paper", "A3"));
    ASSERT_TRUE(IniWriteInt("Orientation", 2));
    ResetIniSection();
    PrintSettings settings;
    ASSERT_TRUE(settings.LoadPrinter());
    EXPECT_EQ(settings.GetPrinterName(), "Office");
    EXPECT_EQ(settings.GetPaper(), "Letter");
    EXPECT_EQ(settings.GetOrientation(), PaperOrientation::Portrait);
    EXPECT_EQ(settings._frontOffset, CPoint(0, 0));
}

TEST_F(PrinterIni, StoredChoicesThePrinterDoesNotOfferAreDropped)
{
    SetIniSection(PrintSettings::kSection);
    ASSERT_TRUE(IniWriteString("Devicename", kPdfPrinterName));
    ASSERT_TRUE(IniWriteString("Paper", "Napkin"));
    ASSERT_TRUE(IniWriteInt("Duplex", 2));
    ASSERT_TRUE(IniWriteInt("Orientation", 7));
    ResetIniSection();
    PrintSettings settings;
    ASSERT_TRUE(settings.LoadPrinter());   // the headless machine: the PDF printer only
    EXPECT_TRUE(settings.IsPdfPrinter());
    EXPECT_EQ(settings.GetPaper(), "A4");
    EXPECT_FALSE(settings.IsDuplex());
    EXPECT_EQ(settings.GetOrientation(), PaperOrientation::Portrait);
}

TEST(PrintJobName, PdfPrintersMayDropTheProgramName)
{
    EXPECT_EQ(PrintJobName("Office", "song.tvn", "song", true), "Tavrin - song.tvn");
    EXPECT_EQ(PrintJobName("my pdf writer", "song.tvn", "song", true), "song");
    EXPECT_EQ(PrintJobName(kPdfPrinterName, "song.tvn", "song", true), "song");
    EXPECT_EQ(PrintJobName(kPdfPrinterName, "song.tvn", "song", false), "Tavrin - song.tvn");
}

bool Refuse(const std::string&, void*)
{
    return false;
}

bool Allow(const std::string&, void* asked)
{
    ++*static_cast<int*>(asked);
    return true;
}

TEST(PdfPrinterFileName, BesideTheDocumentAndNeverOverAFileUnasked)
{
    TempFolder folder;
    const std::string doc = (folder / "Song.tvn").string();
    const std::string pdf = (folder / "Song.pdf").string();
    EXPECT_EQ(PdfPrinterFileName(doc, "/elsewhere", nullptr, nullptr), pdf);
    std::ofstream(pdf) << "mine";
    EXPECT_EQ(PdfPrinterFileName(doc, "", nullptr, nullptr), (folder / "Song (2).pdf").string());
    EXPECT_EQ(PdfPrinterFileName(doc, "", &Refuse, nullptr), (folder / "Song (2).pdf").string());
    std::ofstream((folder / "Song (2).pdf").string()) << "mine too";
    EXPECT_EQ(PdfPrinterFileName(doc, "", &Refuse, nullptr), (folder / "Song (3).pdf").string());
    int asked = 0;
    EXPECT_EQ(PdfPrinterFileName(doc, "", &Allow, &asked), pdf);
    EXPECT_EQ(asked, 1);
    // A document never saved goes to the given folder.
    EXPECT_EQ(PdfPrinterFileName("Untitled", folder.Path().string(), nullptr, nullptr),
              (folder / "Untitled.pdf").string());
}

TEST(SystemDialogPages, RangesAreClampedAndOnePageIsAlwaysPageZero)
{
    struct Case
    {
        int pages;
        DialogRange range;
        int from, to;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{1, DialogRange::Range, 3, 4, {0}}, Case{5, DialogRange::Range, 3, 2, {2}},
                          Case{5, DialogRange::Range, 0, 99, {0, 1, 2, 3, 4}}, Case{3, DialogRange::All, 0, 0, {0, 1, 2}},
                          Case{3, DialogRange::Other, 2, 3, {0}}, Case{0, DialogRange::All, 1, 1, {0}}})
        EXPECT_EQ(SystemDialogPages(c.pages, c.range, c.from, c.to), c.expected) << c.pages << " " << c.from;
}

} // namespace
