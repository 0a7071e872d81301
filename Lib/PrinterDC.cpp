// PrinterDC.cpp: the printer and PDF devices.
#include "Lib/PrinterDC.h"

#include "Lib/FontEmbeddingScan.h"
#include "core/files/FileUtils.h"
#include "core/files/SafeFileWriter.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

PrinterDC::PrinterDC(QPrinter& printer) : PrinterDC(printer, printer.resolution()) {}

PrinterDC::PrinterDC(QPagedPaintDevice& device, int dpi) : _device(device), _owned(std::make_unique<QPainter>())
{
    _printing = true;
    Attach(_owned->begin(&_device) ? _owned.get() : nullptr, dpi);
}

PrinterDC::~PrinterDC()
{
    Finish();
}

bool PrinterDC::Finish()
{
    if (!IsValid())
        return false;
    RestoreObjects();
    FlushGlyphs();
    const FontEmbeddingScan scan;  // ending the painter embeds the fonts
    const bool ok = _owned->isActive() && _owned->end();
    Detach();
    return ok;
}

bool PrinterDC::NewPage()
{
    FlushGlyphs();
    // The device's new page writes out the one just drawn, its content its only stream.
    const ScopedCompressionDeferral deferring(_deferral);
    return IsValid() && _device.newPage();
}

PdfDC::PdfDC(const std::string& path, int pageWidth, int pageHeight, int dpi)
    : _file(std::make_unique<SafeFileWriter>(path, 0)), _owned(std::make_unique<QPainter>())
{
    _printing = true;
    _file->FlushOnlyWhenReplacing();  // printed again from its document at any time
    if (!_file->Prepare()) {
        Attach(nullptr, dpi);
        return;
    }
    _writer = std::make_unique<QPdfWriter>(QString::fromStdString(ToDiskPath(_file->GetTempPath()).string()));
    _writer->setResolution(dpi);
    _writer->setPageSize(QPageSize(QSizeF(pageWidth / 100.0, pageHeight / 100.0), QPageSize::Millimeter));
    _writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    Attach(_owned->begin(_writer.get()) ? _owned.get() : nullptr, dpi);
}

PdfDC::~PdfDC()
{
    Finish();
}

bool PdfDC::NewPage()
{
    FlushGlyphs();
    return IsValid() && _writer->newPage();
}

bool PdfDC::Finish()
{
    if (_finished)
        return _valid;
    _finished = true;
    RestoreObjects();
    FlushGlyphs();
    bool ok = false;
    {
        const FontEmbeddingScan scan;  // ending the painter embeds the fonts
        ok = _owned->isActive() && _owned->end();
    }
    Detach();
    _writer.reset();  // closes the file
    ok = ok && _file->Commit();
    _valid = ok;
    return ok;
}
