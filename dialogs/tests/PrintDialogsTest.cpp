// Tests of the print dialog and the calibration dialog: controls set through
// their names and real clicks, OK/Print, Accept and Cancel judged by the
// settings record and the ini file they leave.
#include "dialogs/CalibrationPage.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PrintDialogs.h"
#include "dialogs/tests/DialogTestSupport.h"

#include "Lib/Controls.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "core/app/App.h"
#include "core/text/Language.h"
#include "layout/xdc/RecordingDC.h"
#include "platform/ScopedHook.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

namespace {

using ScopedPrinterAccess = ScopedHook<&SetPrinterAccess>;

// The PDF printer and a duplex office printer with A3.
class OfficePrinters : public PrinterAccess
{
public:
    std::vector<std::string> PrinterNames() const override { return {kPdfPrinterName, "Office"}; }
    std::string DefaultPrinterName() const override { return kPdfPrinterName; }
    PrinterCaps Query(const std::string& name) const override
    {
        if (name != "Office")
            return PrinterAccess::Query(name);
        PrinterCaps caps;
        caps.found = true;
        caps.supportsDuplex = true;
        caps.hasA3 = true;
        caps.defaultPaper = "A4";
        caps.defaultDuplex = DuplexMode::Simplex;
        return caps;
    }
    bool PaperSize(const std::string& printer, const std::string& paper, int& width, int& height) const override
    {
        return PrinterAccess::PaperSize(printer, paper, width, height) || StandardPaperSize(paper, width, height);
    }
};

class PrintDialogsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Start();
        EnsureDialogTestApp();
        SetLanguage(0);
        ui.emplace(&recording);
        InstallMessageBoxes();
        ASSERT_TRUE(settings.SelectPrinter(kPdfPrinterName));
        Document(8, 21000, 29700);
    }
    void TearDown() override
    {
        RemoveMessageBoxes();
        ui.reset();
        AppFixture::TearDown();
    }
    void Document(int pages, int width, int height, const std::string& title = "Score")
    {
        std::vector<int> numbers(static_cast<size_t>(pages));
        std::iota(numbers.begin(), numbers.end(), 1);
        settings.SetDocument(title, numbers, CPoint(width, height), "");
        settings.ComputeBookletOrder();
    }
    // Clicks the radio `index` of the group whose first radio is `first`.
    static void ClickRadio(ovDialog& d, const char* first, int index)
    {
        QWidget* radio = WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId(first) + index));
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    static bool Checked(ovDialog& d, const char* first, int index)
    {
        return IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId(first) + index) == BST_CHECKED;
    }
    static bool Enabled(ovDialog& d, const char* first, int index = 0)
    {
        return WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId(first) + index))->isEnabled();
    }

    OfficePrinters printers;
    ScopedPrinterAccess scopedPrinters{&printers};
    RecordingUi recording;
    std::optional<ScopedUi> ui;
    PrintSettings settings;
};

TEST_F(PrintDialogsTest, CancelLeavesTheSettingsAsTheyWereAfterEveryImmediateControl)
{
    settings._autoScale = false;
    const PrintSettings before = settings;
    DlgPrint d(settings);
    WhileOpen([&] {
        ClickRadio(d, "multi", 1);   // booklet
        ClickRadio(d, "paper", 2);   // A3
        auto* printer = dynamic_cast<ovComboBox1*>(d.GetControl("prn"));
        printer->SetCurSel(1);
        d.OnCommand(d.GetId("prn"), CBN_SELCHANGE);
        ClickRadio(d, "userscale", 4);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(settings.GetPrinterName(), before.GetPrinterName());
    EXPECT_EQ(settings.GetPaper(), before.GetPaper());
    EXPECT_EQ(settings._layout.GetMode(), before._layout.GetMode());
    EXPECT_EQ(settings._userScale, before._userScale);
    EXPECT_EQ(settings._sheets.size(), before._sheets.size());
    // The dialog's own record had changed.
    EXPECT_EQ(d.Working().GetPrinterName(), "Office");
    EXPECT_EQ(d.Working()._layout.GetMode(), PrintSettings::PageLayout::Booklet);
}

TEST_F(PrintDialogsTest, AcceptKeepsTheArrangementAndPrintsNothing)
{
    struct Row
    {
        int choice, pages;      // "multi" and "numpg" indexes clicked
        int width, height;      // the document page
        int mode, layout;
        bool sixteenLeft;       // "16" still checked after the clicks
    } rows[] = {
        {2, 0, 29700, 21000, PrintSettings::PageLayout::MultiRepeated, 2, false},   // landscape: stacked
        {2, 0, 21000, 29700, PrintSettings::PageLayout::MultiRepeated, 1, false},   // portrait: side by side
        {3, 2, 21000, 29700, PrintSettings::PageLayout::MultiDifferent, 4, false},
        {3, 3, 21000, 29700, PrintSettings::PageLayout::MultiDifferent, 6, true},
        {4, 0, 21000, 29700, PrintSettings::PageLayout::ZFold, 7, false},
        {5, 1, 21000, 29700, PrintSettings::PageLayout::Booklet6, 3, false},
    };
    for (const Row& r : rows) {
        Document(8, r.width, r.height);
        DlgPrint d(settings);
        bool sixteen = false;
        WhileOpen([&] {
            ClickRadio(d, "multi", 3);   // enables every page count
            ClickRadio(d, "numpg", r.pages);
            ClickRadio(d, "multi", r.choice);
            sixteen = Checked(d, "numpg", 3);
            ClickButton("Accept");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(settings._layout.GetMode(), r.mode) << r.choice;
        EXPECT_EQ(settings._layout.GetIndex(), r.layout) << r.choice << "/" << r.pages;
        EXPECT_EQ(sixteen, r.sixteenLeft) << r.choice;
    }
}

TEST_F(PrintDialogsTest, BookletWithSixteenSwitchesToEightAndReopensWithItsChoice)
{
    {
        DlgPrint d(settings);
        bool eight = false, sixteenEnabled = true;
        WhileOpen([&] {
            ClickRadio(d, "multi", 3);
            ClickRadio(d, "numpg", 3);
            ClickRadio(d, "multi", 1);
            eight = Checked(d, "numpg", 2);
            sixteenEnabled = Enabled(d, "numpg", 3);
            ClickButton("Accept");
        });
        d.DoModal();
        EXPECT_TRUE(eight);
        EXPECT_FALSE(sixteenEnabled);
        EXPECT_EQ(settings._layout.GetMode(), PrintSettings::PageLayout::Booklet);
        EXPECT_EQ(settings._layout.GetIndex(), 5);
    }
    settings._layout.Set(PrintSettings::PageLayout::Booklet6, 1);
    DlgPrint again(settings);
    bool six = false, two = false;
    WhileOpen([&] {
        six = Checked(again, "multi", 5);
        two = Checked(again, "numpg", 0);
        ClickButton("Cancel");
    });
    again.DoModal();
    EXPECT_TRUE(six);
    EXPECT_TRUE(two);
}

TEST_F(PrintDialogsTest, ScaleChoices)
{
    settings._userScale = -1;
    settings._autoScale = true;
    {
        DlgPrint d(settings);
        bool hundred = false, radiosEnabled = true, freeEnabled = true;
        WhileOpen([&] {
            hundred = Checked(d, "userscale", 2);
            radiosEnabled = Enabled(d, "userscale", 0);
            freeEnabled = Enabled(d, "freescale");
            ClickButton("Accept");
        });
        d.DoModal();
        EXPECT_TRUE(hundred);
        EXPECT_FALSE(radiosEnabled);
        EXPECT_FALSE(freeEnabled);
        EXPECT_EQ(settings._userScale, 2);
        EXPECT_FLOAT_EQ(settings._printScale, settings.GetBestScale());
    }
    // Auto off, the free entry with 85 typed.
    DlgPrint d(settings);
    WhileOpen([&] {
        QTest::mouseClick(WidgetOf(d.GetItem("autoscale")), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ClickRadio(d, "userscale", 5);
        QWidget* edit = WidgetOf(d.GetItem("freescale"));
        EXPECT_TRUE(edit->isEnabled());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "85");
        ClickButton("Accept");
    });
    d.DoModal();
    EXPECT_FALSE(settings._autoScale);
    EXPECT_EQ(settings._userScale, 5);
    EXPECT_EQ(settings._freeScale, 85);
    EXPECT_EQ(settings._scalePercent, 85);
    EXPECT_FLOAT_EQ(settings._printScale, 0.85f);
}

TEST_F(PrintDialogsTest, SheetSelection)
{
    struct Row
    {
        const char* button;
        std::vector<int> selected;
    } rows[] = {{"All", {}}, {"None", {}}, {"Odd pages", {0, 2, 4, 6}}, {"Even pages", {1, 3, 5, 7}}};
    for (const Row& r : rows) {
        DlgPrint d(settings);
        WhileOpen([&] {
            ClickButton(r.button);
            ClickButton("Accept");
        });
        d.DoModal();
        EXPECT_EQ(settings._selectedSheets, r.selected) << r.button;
    }
}

TEST_F(PrintDialogsTest, ManyCopiesOfAnotherDocumentAreAskedForOnce)
{
    settings._copies = 3;
    Document(4, 21000, 29700, "Another score");
    ASSERT_TRUE(settings._confirmCopies);
    DlgPrint d(settings);
    std::string copiesAfterNo;
    WhileOpen([&] {
        // The question opens over the dialog; No keeps the dialog open with one copy.
        WhileOpen([&] {
            ClickButton("No");
            WhileOpen([&] {
                copiesAfterNo = GetWindowText(d.GetItem("cps"));
                ClickButton("Print");
            });
        });
        ClickButton("Print");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(copiesAfterNo, "1");
    EXPECT_EQ(settings._copies, 1);

    // Typed in the dialog, the count is meant: no question.
    settings._copies = 1;
    Document(4, 21000, 29700, "A third score");
    DlgPrint typed(settings);
    WhileOpen([&] {
        QWidget* copies = WidgetOf(typed.GetItem("cps"));
        SetWindowText(typed.GetItem("cps"), "3");
        (void)copies;
        ClickButton("Print");
    });
    EXPECT_EQ(typed.DoModal(), 1);
    EXPECT_EQ(settings._copies, 3);
}

TEST_F(PrintDialogsTest, WithoutExtendedFunctionsReverseDuplexIsOff)
{
    settings._swapDuplex = true;
    DlgPrint d(settings);
    WhileOpen([&] { ClickButton("Accept"); });
    d.DoModal();
    EXPECT_FALSE(settings._swapDuplex);
}

TEST_F(PrintDialogsTest, AnUnknownPrinterIsSaidAndTheFirstIsTaken)
{
    PrintSettings other;
    OfficePrinters office;
    ASSERT_TRUE(other.SelectPrinter("Office"));
    struct OnlyPdf : PrinterAccess
    {
    } onlyPdf;
    ScopedPrinterAccess scoped(&onlyPdf);
    DlgPrint d(other);
    WhileOpen([&] { ClickButton("Accept"); });
    d.DoModal();
    ASSERT_EQ(recording.boxes.size(), 2u);
    EXPECT_EQ(recording.boxes[0], "Tavrin: Printername not found: Office");
    EXPECT_EQ(recording.boxes[1], std::string("Tavrin: AvailablePrinters:\n") + kPdfPrinterName + "\n");
    EXPECT_EQ(other.GetPrinterName(), kPdfPrinterName);
}

TEST_F(PrintDialogsTest, CalibrationTakesMillimetresWithACommaAndWritesTheIni)
{
    ASSERT_TRUE(settings.SelectPrinter("Office"));
    settings.SetDuplex(false);
    settings._frontOffset = CPoint(10, 20);
    static int printed = 0;
    static CPoint printedWith;
    DlgCalibration::SetPagePrinter([](PrintSettings& s) {
        ++printed;
        printedWith = s._frontOffset;
    });
    DlgCalibration d(settings);
    bool rearEnabled = true;
    WhileOpen([&] {
        rearEnabled = WidgetOf(d.GetItem("x1"))->isEnabled();
        SetWindowText(d.GetItem("x"), "1,5");
        SetWindowText(d.GetItem("y"), "-0.25");
        SetWindowText(d.GetItem("x1"), "2");
        ClickButton("Print testpage");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    DlgCalibration::SetPagePrinter(nullptr);
    EXPECT_FALSE(rearEnabled);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(printedWith, CPoint(10, 20));   // the typed values were not taken yet
    EXPECT_EQ(settings._frontOffset, CPoint(150, -25));
    EXPECT_EQ(settings._backOffset, CPoint(200, 0));
    EXPECT_EQ(ReadValue(IniPath(), "Office", "frontoffset"), "( 150 , -25 )");
    EXPECT_EQ(ReadValue(IniPath(), "Office", "backoffset"), "( 200 , 0 )");

    DlgCalibration cancelled(settings);
    WhileOpen([&] {
        SetWindowText(cancelled.GetItem("x"), "9");
        ClickButton("Cancel");
    });
    cancelled.DoModal();
    EXPECT_EQ(settings._frontOffset, CPoint(150, -25));
}

TEST_F(PrintDialogsTest, TheCalibrationPageDrawsItsLinesWithTheOffsetsItWasPrintedWith)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    CalibrationPagePainter painter(CPoint(150, -30), CPoint(0, 0));
    painter.PaintPage(dc, 0);
    const std::string front = dc.Text();
    dc.Clear();
    painter.PaintPage(dc, 1);
    const std::string rear = dc.Text();
    for (const char* part : {"line 2000,1000 2000,9000", "line 1000,2000 9000,2000", "Printer calibration: front page",
                             "horizontal +1.5 mm, vertical -0.3 mm", "horizontal = +1.5 + 20 - (distance to A), in mm"})
        EXPECT_NE(front.find(part), std::string::npos) << part << "\n" << front;
    EXPECT_NE(rear.find("Printer calibration: rear page"), std::string::npos);
    EXPECT_NE(rear.find("horizontal 0.0 mm, vertical 0.0 mm"), std::string::npos) << rear;
}

TEST_F(PrintDialogsTest, PrintTestpageWritesTheCalibrationPageOnThePdfPrinter)
{
    settings._frontOffset = CPoint(100, 200);
    DlgCalibration d(settings);
    bool enabled = false;
    WhileOpen([&] {
        enabled = WidgetOf(d.GetItem("test"))->isEnabled();
        SetWindowText(d.GetItem("x"), "5");
        ClickButton("Print testpage");
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_TRUE(enabled);
    const std::string pdf = ovGetApp()->GetDocumentsFolder() + "/Tavrin calibration.pdf";
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(pdf, ec), 0u) << pdf;
    if (const char* keep = std::getenv("TAVRIN_KEEP_CALIBRATION_PDF"))
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("The test page was written to"), std::string::npos) << recording.boxes[0];
    EXPECT_EQ(settings._frontOffset, CPoint(100, 200));
}

} // namespace
