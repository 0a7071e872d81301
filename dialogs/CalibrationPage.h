// CalibrationPage.h: the printer calibration test page: two lines at a known
// distance from the paper's edges and the instructions that turn what the
// user measures into the offsets of the calibration dialog.
#pragma once

#include "Lib/Printing.h"
#include "interchange/print/PrintSettings.h"

#include <string>

class CalibrationPagePainter : public PrintPagePainter
{
public:
    // Where the lines are meant to be, from the paper's left and top edge (1/100 mm).
    static constexpr int kLineDistance = 2000;

    CalibrationPagePainter(CPoint frontOffset, CPoint backOffset) : _front(frontOffset), _back(backOffset) {}
    // Page 0 is the front page, page 1 the rear page of a duplex print.
    void PaintPage(XDC& dc, int pageIndex) override;

private:
    CPoint _front;
    CPoint _back;
};

// Prints the test page on the settings' printer with the offsets the
// settings hold (a front and a rear page when duplex is on); the settings
// are not changed. The PDF printer writes "Tavrin calibration.pdf" in
// `pdfFolder`. Empty when printed, else the reason.
std::string PrintCalibrationPage(const PrintSettings& settings, const std::string& pdfFolder,
                                 std::string* writtenFile = nullptr);
