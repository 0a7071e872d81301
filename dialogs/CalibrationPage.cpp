// CalibrationPage.cpp: the printer calibration test page.
#include "dialogs/CalibrationPage.h"

#include "core/files/PathUtils.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextFont.h"

#include <cstdlib>

namespace {

// Millimetres with one decimal and the sign: "+1.5", "-0.3", "0.0".
std::string CalibrationMillimetres(int hundredths)
{
    const int tenths = (std::abs(hundredths) + 5) / 10;
    std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    if (tenths == 0)
        return text;
    return (hundredths < 0 ? "-" : "+") + text;
}

void CalibrationText(XDC& dc, int x, int y, const std::string& text, int height, bool bold)
{
    LogFont lf;
    FillLogFont(lf, -dc.Scale(height), "Arial", bold, false, false, 0);
    const Font font(lf);
    dc.SelectFont(&font);
    const int oldAlign = dc.SetTextAlign(TA_TOP);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawStringScaled(x, y, text);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.RestoreFont();
}

} // namespace

void CalibrationPagePainter::PaintPage(XDC& dc, int pageIndex)
{
    const bool rear = pageIndex == 1;
    const CPoint offset = rear ? _back : _front;
    const int d = kLineDistance;
    const Pen pen(RGB(0, 0, 0), std::max(1, dc.Scale(20)));
    dc.SelectPen(&pen);
    // Line A, vertical, 20 mm from the left edge; line B, horizontal, 20 mm
    // from the top edge; each with millimetre ticks around the crossing.
    dc.DrawLineScaled(d, 1000, d, 9000);
    dc.DrawLineScaled(1000, d, 9000, d);
    for (int mm = -5; mm <= 5; ++mm) {
        const int length = mm % 5 == 0 ? 400 : 200;
        dc.DrawLineScaled(d + mm * 100, 6000, d + mm * 100, 6000 + length);
        dc.DrawLineScaled(6000, d + mm * 100, 6000 + length, d + mm * 100);
    }
    dc.RestorePen();
    CalibrationText(dc, d + 150, 8500, "A", 500, true);
    CalibrationText(dc, 8500, d + 150, "B", 500, true);

    const int left = 3000;
    int y = 10000;
    auto line = [&](const std::string& text, bool bold = false) {
        CalibrationText(dc, left, y, text, bold ? 450 : 380, bold);
        y += bold ? 800 : 600;
    };
    line(rear ? _7_("Printer calibration: rear page", "Druckerkalibrierung: R\xFC" "ckseite", "", "", "", "", "")
              : _7_("Printer calibration: front page", "Druckerkalibrierung: Vorderseite", "", "", "", "", ""),
         true);
    line(FormatBounded(200, _7_("Offsets used for this page: horizontal %s mm, vertical %s mm",
                                "Verwendete Versatzwerte: horizontal %s mm, vertikal %s mm", "", "", "", "", ""),
                       CalibrationMillimetres(offset.x).c_str(), CalibrationMillimetres(offset.y).c_str()));
    y += 400;
    line(_7_("1. Measure the distance from the left edge of the paper to line A.",
             "1. Messen Sie den Abstand vom linken Papierrand bis zur Linie A.", "", "", "", "", ""));
    line(_7_("2. Measure the distance from the top edge of the paper to line B.",
             "2. Messen Sie den Abstand vom oberen Papierrand bis zur Linie B.", "", "", "", "", ""));
    line(_7_("   Both lines are meant to lie 20 mm from their edge.", "   Beide Linien sollen 20 mm von ihrem Rand liegen.", "", "",
             "", "", ""));
    line(rear ? _7_("3. In the calibration dialog, enter for the rear page:",
                    "3. Tragen Sie im Kalibrierungsdialog f\xFCr die R\xFC" "ckseite ein:", "", "", "", "", "")
              : _7_("3. In the calibration dialog, enter for the front page:",
                    "3. Tragen Sie im Kalibrierungsdialog f\xFCr die Vorderseite ein:", "", "", "", "", ""));
    line(FormatBounded(200, _7_("   horizontal = %s + 20 - (distance to A), in mm",
                                "   horizontal = %s + 20 - (Abstand zu A), in mm", "", "", "", "", ""),
                       CalibrationMillimetres(offset.x).c_str()));
    line(FormatBounded(200, _7_("   vertical = %s + 20 - (distance to B), in mm",
                                "   vertikal = %s + 20 - (Abstand zu B), in mm", "", "", "", "", ""),
                       CalibrationMillimetres(offset.y).c_str()));
    line(_7_("4. Confirm with OK and print this page again to check.",
             "4. Best\xE4tigen Sie mit OK und drucken Sie diese Seite zur Kontrolle erneut.", "", "", "", "", ""));
}

std::string PrintCalibrationPage(const PrintSettings& settings, const std::string& pdfFolder, std::string* writtenFile)
{
    if (!settings.HasPrinter())
        return _7_("No printer detected", "Kein Drucker angemeldet.", "", "", "", "", "");
    PrintSettings page = settings;
    // One page, unscaled, on one sheet: the page lies where the paper starts.
    page._layout.Set(PrintSettings::PageLayout::OnePage, 0);
    page._printScale = 1.0f;
    page._autoScale = false;
    page._reverseOrder = false;
    page._copies = 1;
    const CPoint paper = page.GetPaperSize();
    if (page.IsDuplex())
        page.SetDocument("Tavrin calibration", {1, 2}, paper, "");
    else
        page.SetDocument("Tavrin calibration", {1}, paper, "");
    page.ComputeBookletOrder();
    std::string pdfPath;
    if (page.IsPdfPrinter()) {
        pdfPath = pdfFolder;
        AddTrailingSeparator(pdfPath);
        pdfPath += "Tavrin calibration.pdf";
    }
    CalibrationPagePainter painter(settings._frontOffset, settings._backOffset);
    const PrintJobResult result =
        PrintSelectedSheets(page, painter, PrintJobName(page.GetPrinterName(), "", "Tavrin calibration", false), pdfPath);
    if (writtenFile)
        *writtenFile = result.outputFile;
    return result.ok ? std::string() : result.error;
}
