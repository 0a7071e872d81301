// PrinterDCTest.cpp: the PDF device: paper output with polygons for wedges,
// written whole or not at all.
#include "Lib/PrinterDC.h"

#include "Lib/tests/QtTestApp.h"
#include "core/app/AppSettings.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>

TEST(PdfDC, DrawsAPolygonAndAWedgeIntoAPdfFile)
{
    EnsureQtApp();
    AppSettings::_softBeams = true;
    TempFolder folder;
    const std::string path = (folder / "shapes.pdf").string();
    {
        PdfDC dc(path, 21000, 29700, 600);
        ASSERT_TRUE(dc.IsValid());
        EXPECT_TRUE(dc._printing);
        EXPECT_EQ(dc.SetScaleFromDevice(1.0f), 600);
        const Brush black(0);
        dc.SelectBrush(&black);
        const CPoint polygon[4] = {{dc.Scale(2600), dc.Scale(2100)}, {dc.Scale(4800), dc.Scale(1900)},
                                   {dc.Scale(4800), dc.Scale(2000)}, {dc.Scale(2600), dc.Scale(2200)}};
        dc.DrawPolygon(polygon, 4);
        dc.DrawWedge(dc.Scale(2600), dc.Scale(3000), dc.Scale(9000), dc.Scale(3500), dc.Scale(80), 1, 0);
        dc.RestoreObjects();
        EXPECT_FALSE(std::filesystem::exists(path));  // not before it is complete
        EXPECT_TRUE(dc.Finish());
    }
    const std::string bytes = TempFolder::Read(path);
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

TEST(PdfDC, UnwritableTargetFailsWithoutAFile)
{
    EnsureQtApp();
    RecordingUi ui;
    ScopedUi scoped(&ui);
    TempFolder folder;
    const std::string path = (folder / "no-such-folder" / "x.pdf").string();
    PdfDC dc(path, 21000, 29700);
    dc.DrawLine(0, 0, 100, 100);
    EXPECT_FALSE(dc.Finish());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrinterDC, PrintsPagesOnAPrinter)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "printed.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    {
        PrinterDC dc(printer);
        ASSERT_TRUE(dc.IsValid());
        EXPECT_TRUE(dc._printing);
        EXPECT_EQ(dc.GetDpi(), printer.resolution());
        dc.SetScaleFromDevice(1.0f);
        dc.DrawRectangleScaled(CRect(1000, 1000, 5000, 3000));
        EXPECT_TRUE(dc.NewPage());
        dc.DrawLineScaled(1000, 1000, 5000, 1000);
    }
    EXPECT_EQ(TempFolder::Read(path).rfind("%PDF-", 0), 0u);
}
