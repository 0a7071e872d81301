// PageOutput.cpp: pages drawn on paper devices: a PDF file and PNG pictures.
#include "mainwindow/PageOutput.h"

#include "Lib/MemoryDC.h"
#include "Lib/PrinterDC.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "document/Doc.h"

#include <memory>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

PageOutputResult WritePageFiles(Doc& doc, const std::string& givenFolder, int pngDpi)
{
    PageOutputResult result;
    std::string folder = givenFolder;
    AddTrailingSeparator(folder);
    if (!CreateFolderPath(folder) && !ExistDirectory(folder)) {
        result.error = "the folder " + folder + " could not be made";
        return result;
    }
    doc.Reformat();
    const int pages = doc.NumPages();
    if (pages < 1) {
        result.error = "the document has no pages";
        return result;
    }
    std::string title = doc.GetFileTitle();
    if (title.empty())
        title = "score";
    const int width = doc._pageLayout.width, height = doc._pageLayout.height;

    result.pdfPath = folder + title + ".pdf";
    {
        PdfDC pdf(result.pdfPath, width, height, 600);
        if (!pdf.IsValid()) {
            result.error = "the PDF file " + result.pdfPath + " could not be started";
            return result;
        }
        pdf.SetScaleFromDevice(1.0f);
        for (int i = 0; i < pages; ++i) {
            if (i > 0 && !pdf.NewPage()) {
                result.error = "the PDF file refused a page";
                return result;
            }
            doc.PaintPage(pdf, i);
        }
        if (!pdf.Finish()) {
            result.error = "the PDF file " + result.pdfPath + " could not be written";
            return result;
        }
    }

    for (int i = 0; i < pages; ++i) {
        // A first bitmap only tells the device's resolution; the page bitmap
        // is made to the asked resolution as a zoom on it.
        MemoryDC probe(1, 1, 32);
        const float zoom = static_cast<float>(pngDpi) / static_cast<float>(probe.GetDpi() > 0 ? probe.GetDpi() : 96);
        const int w = static_cast<int>(width / 2540.0 * pngDpi + 0.5);
        const int h = static_cast<int>(height / 2540.0 * pngDpi + 0.5);
        MemoryDC dc(w, h, 32);
        if (!dc.Image()) {
            result.error = "no bitmap for page " + std::to_string(i + 1);
            return result;
        }
        dc.FillSolidRect(CRect(0, 0, w, h), kWhite);
        dc.SetScaleFromDevice(zoom);
        dc._printing = true;
        doc.PaintPage(dc, i);
        const std::string png = folder + title + " page " + std::to_string(i + 1) + ".png";
        if (!dc.SaveBitmap(png)) {
            result.error = "the picture " + png + " could not be written";
            return result;
        }
        result.pngPaths.push_back(png);
    }
    result.ok = true;
    return result;
}
