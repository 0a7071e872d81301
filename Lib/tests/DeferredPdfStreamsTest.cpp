// DeferredPdfStreamsTest.cpp: a PDF whose page streams were compressed on the worker comes out
// byte for byte as the writer writes it itself, and a placeholder out of its place fails the file.
#include "Lib/DeferredPdfStreams.h"

#include "Lib/PrinterDC.h"
#include "Lib/tests/QtTestApp.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include <string>

namespace {

// Pages of glyphs, texts and fills, each page its own; `deferral` takes the streams of the
// pages that a next one ends.
void DrawPages(QPdfWriter& writer, int pages, CompressionDeferral* deferral)
{
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrinterDC dc(writer, 600);
    ASSERT_TRUE(dc.IsValid());
    dc.DeferPageStreamsTo(deferral);
    dc.SetScaleFromDevice(1.0f);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const Font music(LogFont{-200, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
    const Font text(LogFont{-120, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif"});
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            ASSERT_TRUE(dc.NewPage());
        }
        dc.SelectFont(&music);
        for (int i = 0; i < 20 + 7 * page; ++i)
            dc.DrawGlyph(dc.Scale(2000 + 300 * i), dc.Scale(3000 + 40 * page), U'\uE0A4');
        for (int i = 0; i < 5 + page; ++i)
            dc.FillSolidRect(CRect(dc.Scale(2000), dc.Scale(4000 + 100 * i), dc.Scale(19000), dc.Scale(4010 + 100 * i)), 0);
        dc.SelectFont(&text);
        dc.DrawString(dc.Scale(2000), dc.Scale(2000), "Seite " + std::to_string(page + 1));
    }
    dc.RestoreObjects();
    EXPECT_TRUE(dc.Finish());
}

std::string WithoutCreationDate(std::string pdf)
{
    const size_t at = pdf.find("/CreationDate");
    if (at != std::string::npos)
        pdf.erase(at, pdf.find('\n', at) - at);
    return pdf;
}

}  // namespace

TEST(DeferredPdfStreams, PagesComeOutAsTheWriterWritesThemItself)
{
    EnsureQtApp();
    for (const int pages : {1, 2, 5}) {
        SCOPED_TRACE(pages);
        QByteArray direct;
        {
            QBuffer buffer(&direct);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            DrawPages(writer, pages, nullptr);
        }
        DeferredPdfStreams deferred;
        {
            QPdfWriter writer(&deferred);
            DrawPages(writer, pages, &deferred);
        }
        EXPECT_EQ(deferred.StreamsDeferred(), static_cast<size_t>(pages - 1));  // the last page ends with the file
        std::string assembled;
        ASSERT_TRUE(deferred.Assemble(assembled));
        EXPECT_EQ(WithoutCreationDate(assembled), WithoutCreationDate(direct.toStdString()));
    }
}

TEST(DeferredPdfStreams, WritesTheAssembledFile)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "pages.pdf").string();
    DeferredPdfStreams deferred;
    {
        QPdfWriter writer(&deferred);
        DrawPages(writer, 3, &deferred);
    }
    std::string assembled;
    ASSERT_TRUE(deferred.Assemble(assembled));
    ASSERT_TRUE(deferred.WriteTo(path));
    EXPECT_EQ(TempFolder::Read(path), assembled);
    EXPECT_FALSE(deferred.WriteTo((folder / "missing" / "pages.pdf").string()));
}

TEST(DeferredPdfStreams, AStreamWithoutItsPlaceholderOrLengthFailsTheFile)
{
    const auto write = [](DeferredPdfStreams& d, const std::string& text) { d.write(text.data(), static_cast<qint64>(text.size())); };
    {
        DeferredPdfStreams d;
        d.Defer(std::vector<unsigned char>(100, 'x'), 6);
        write(d, "%PDF-1.4\nstartxref\n9\n%%EOF\n");  // its placeholder never written
        std::string pdf;
        EXPECT_FALSE(d.Assemble(pdf));
        EXPECT_TRUE(pdf.empty());
    }
    {
        DeferredPdfStreams d;
        const std::vector<unsigned char> placeholder = d.Defer(std::vector<unsigned char>(100, 'x'), 6);
        write(d, "1 0 obj\n<<\n/Length 2 0 R\n>>\nstream\n");
        d.write(reinterpret_cast<const char*>(placeholder.data()), static_cast<qint64>(placeholder.size()));
        write(d, "\nendstream\nendobj\n2 0 obj\n7\nendobj\n");  // not the placeholder's length
        std::string pdf;
        EXPECT_FALSE(d.Assemble(pdf));
    }
}
