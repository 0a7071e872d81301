// PrinterDCTest.cpp: the PDF device: paper output with polygons for wedges,
// written whole or not at all.
#include "Lib/PrinterDC.h"
#include "Lib/Printing.h"

#include "Lib/tests/QtTestApp.h"
#include "core/app/AppSettings.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>
#include <string>
#include <vector>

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

TEST(PdfDC, MusicSymbolsAndTextsReachThePdfFileInTheirFonts)
{
    // Music symbols are drawn from the face of the music font, texts as texts:
    // both fonts are embedded in the file, and a page of many symbols holds them all.
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "symbols.pdf").string();
    {
        PdfDC dc(path, 21000, 29700, 600);
        ASSERT_TRUE(dc.IsValid());
        dc.SetScaleFromDevice(1.0f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const Font music(LogFont{-200, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
        dc.SelectFont(&music);
        dc.DrawGlyph(dc.Scale(2000), dc.Scale(3000), U'\uE050');   // G clef
        for (int i = 0; i < 40; ++i)
            dc.DrawGlyph(dc.Scale(3000 + 300 * i), dc.Scale(3000), U'\uE0A4');   // black note heads
        const Font text(LogFont{-120, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif"});
        dc.SelectFont(&text);
        dc.DrawString(dc.Scale(2000), dc.Scale(2000), "Allegro");
        dc.RestoreObjects();
        EXPECT_TRUE(dc.Finish());
    }
    const std::string bytes = TempFolder::Read(path);
    EXPECT_NE(bytes.find("Bravura"), std::string::npos);
    EXPECT_NE(bytes.find("LiberationSerif"), std::string::npos);
}

namespace {

// The inflated content streams of a PDF file's pages, in the file's order.
std::vector<std::string> PageContents(const std::string& bytes)
{
    std::vector<std::string> pages;
    for (size_t at = bytes.find("stream\n"); at != std::string::npos; at = bytes.find("stream\n", at + 1)) {
        if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0)
            continue;
        const size_t start = at + 7;
        const size_t end = bytes.find("endstream", start);
        if (end == std::string::npos)
            break;
        // qUncompress wants the size first; a generous one is enough.
        QByteArray packed;
        const quint32 room = static_cast<quint32>((end - start) * 50 + 1024);
        for (int shift = 24; shift >= 0; shift -= 8)
            packed.append(static_cast<char>((room >> shift) & 0xFF));
        packed.append(bytes.data() + start, static_cast<qsizetype>(end - start));
        const QByteArray text = qUncompress(packed);
        if (text.contains(" re\n") || text.contains("BT\n"))
            pages.push_back(text.toStdString());
    }
    return pages;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// Marks of one colour may be drawn in any order: a bar line between them
// leaves the run whole. A mark of another colour (here a white patch over the
// glyphs before it) keeps its place between the runs.
TEST(PdfDC, MusicSymbolsInARowMakeOneTextObjectAndKeepTheirOrderWithMarksOfAnotherColour)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "runs.pdf").string();
    {
        PdfDC dc(path, 21000, 29700, 600);
        ASSERT_TRUE(dc.IsValid());
        dc.SetScaleFromDevice(1.0f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const Font music(LogFont{-200, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
        dc.SelectFont(&music);
        dc.DrawGlyph(dc.Scale(2000), dc.Scale(3000), U'\uE050');   // G clef
        for (int i = 0; i < 3; ++i)
            dc.DrawGlyph(dc.Scale(3000 + 300 * i), dc.Scale(3000), U'\uE0A4');
        dc.FillSolidRect(CRect(dc.Scale(4000), dc.Scale(2000), dc.Scale(4010), dc.Scale(3000)), 0);
        for (int i = 0; i < 2; ++i)
            dc.DrawGlyph(dc.Scale(4500 + 300 * i), dc.Scale(3000), U'\uE0A4');
        dc.FillSolidRect(CRect(dc.Scale(4400), dc.Scale(2800), dc.Scale(5200), dc.Scale(3100)), RGB(255, 255, 255));
        dc.DrawGlyph(dc.Scale(5000), dc.Scale(3000), U'\uE0A4');
        dc.SetTextColor(RGB(200, 0, 0));
        dc.DrawGlyph(dc.Scale(5500), dc.Scale(3000), U'\uE0A4');
        ASSERT_TRUE(dc.NewPage());
        dc.DrawGlyph(dc.Scale(2000), dc.Scale(3000), U'\uE0A4');
        dc.RestoreObjects();
        EXPECT_TRUE(dc.Finish());
    }
    const std::vector<std::string> pages = PageContents(TempFolder::Read(path));
    ASSERT_EQ(pages.size(), 2u);
    const std::string& first = pages[0];
    // Six black glyphs round the black bar, the patch, one black glyph, one
    // red one: three text objects.
    EXPECT_EQ(Count(first, "BT\n"), 3u) << first;
    EXPECT_EQ(Count(first, " Tj\n"), 8u) << first;
    const size_t white = first.find("1 1 1 scn");
    ASSERT_NE(white, std::string::npos) << first;
    const size_t patch = first.find(" re\n", white);
    ASSERT_NE(patch, std::string::npos) << first;
    // The bar is drawn with the first run, before the patch; both runs after
    // it come after the patch.
    EXPECT_EQ(Count(first.substr(0, white), " re\n"), 1u) << first;
    EXPECT_EQ(Count(first.substr(0, white), " Tj\n"), 6u) << first;
    EXPECT_LT(first.find("ET\n"), white);
    EXPECT_EQ(Count(first.substr(patch), "BT\n"), 2u) << first;
    // The glyph of the second page is drawn there.
    EXPECT_EQ(Count(pages[1], " Tj\n"), 1u) << pages[1];
}


// A bracket's hook is a stack of hairline curves: on paper they make one path
// stroked once. Curves of a wider pen are stroked one by one (a viewer smooths
// the edges of one stroke otherwise than those of several), and whatever is
// drawn between curves, a fill, a glyph, a hairline of another colour, keeps
// its place: it ends the stack before it.
TEST(PdfDC, HairlineCurvesInARowMakeOnePathAndKeepTheirOrderWithOtherMarks)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "curves.pdf").string();
    const auto curveAt = [](XDC& dc, int y) {
        const CPoint p[4] = {{dc.Scale(2000), dc.Scale(y)}, {dc.Scale(2400), dc.Scale(y - 100)},
                             {dc.Scale(2800), dc.Scale(y - 100)}, {dc.Scale(3200), dc.Scale(y)}};
        dc.DrawPolyBezier(p, 4);
    };
    {
        PdfDC dc(path, 21000, 29700, 600);
        ASSERT_TRUE(dc.IsValid());
        dc.SetScaleFromDevice(1.0f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const Pen hair(0, 1);
        dc.SelectPen(&hair);
        for (int i = 0; i < 5; ++i)
            curveAt(dc, 3000 + i);   // one path
        dc.FillSolidRect(CRect(dc.Scale(4000), dc.Scale(2000), dc.Scale(4010), dc.Scale(3000)), 0);
        for (int i = 0; i < 3; ++i)
            curveAt(dc, 4000 + i);   // another, after the fill
        const Font music(LogFont{-200, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
        dc.SelectFont(&music);
        dc.DrawGlyph(dc.Scale(2000), dc.Scale(5000), U'\uE0A4');
        curveAt(dc, 5000);            // a third, after the glyph
        const Pen red(RGB(200, 0, 0), 1);
        dc.SelectPen(&red);
        curveAt(dc, 5001);            // a fourth: another colour
        dc.RestorePen();
        const Pen wide(0, 6);
        dc.SelectPen(&wide);
        for (int i = 0; i < 2; ++i)
            curveAt(dc, 6000 + i);   // one path each
        dc.RestoreObjects();
        ASSERT_TRUE(dc.NewPage());
        dc.SelectPen(&hair);
        curveAt(dc, 3000);            // drawn on its own page
        dc.FillSolidRect(CRect(dc.Scale(4000), dc.Scale(2000), dc.Scale(4010), dc.Scale(3000)), 0);
        dc.RestoreObjects();
        EXPECT_TRUE(dc.Finish());
    }
    const std::vector<std::string> pages = PageContents(TempFolder::Read(path));
    ASSERT_EQ(pages.size(), 2u);
    const std::string& first = pages[0];
    EXPECT_EQ(Count(first, " c\n"), 12u) << first;
    EXPECT_EQ(Count(first, " m\n"), 12u) << first;
    EXPECT_EQ(Count(first, "\nS\n"), 6u) << first;
    const size_t fill = first.find(" re\n");
    const size_t glyph = first.find("BT\n");
    const size_t redPen = first.find("0.784313");
    ASSERT_NE(fill, std::string::npos) << first;
    ASSERT_NE(glyph, std::string::npos) << first;
    ASSERT_NE(redPen, std::string::npos) << first;
    // Five curves and their one stroke before the fill, three and one after it
    // before the glyph, one after the glyph before the red one.
    EXPECT_EQ(Count(first.substr(0, fill), " c\n"), 5u) << first;
    EXPECT_EQ(Count(first.substr(0, fill), "\nS\n"), 1u) << first;
    EXPECT_EQ(Count(first.substr(fill, glyph - fill), " c\n"), 3u) << first;
    EXPECT_EQ(Count(first.substr(fill, glyph - fill), "\nS\n"), 1u) << first;
    EXPECT_EQ(Count(first.substr(glyph, redPen - glyph), " c\n"), 1u) << first;
    EXPECT_EQ(Count(first.substr(glyph, redPen - glyph), "\nS\n"), 1u) << first;
    EXPECT_EQ(Count(first.substr(redPen), " c\n"), 3u) << first;
    EXPECT_EQ(Count(first.substr(redPen), "\nS\n"), 3u) << first;
    // The curve of the second page is drawn there, before that page's fill.
    EXPECT_EQ(Count(pages[1], " c\n"), 1u) << pages[1];
    EXPECT_LT(pages[1].find(" c\n"), pages[1].find(" re\n")) << pages[1];
}
// A slur, a tie or a bracket's hook is a stack of curves. On paper a stack whose neighbours
// touch (no farther apart than the pen is wide; hairlines, at 600 dpi, three device units) is
// the one area it covers, filled and outlined with the pen: two curves on the page instead of
// all of them. A stack with gaps, or of a dashed pen, is drawn curve by curve.
TEST(PdfDC, AStackOfTouchingCurvesIsOneAreaOnPaper)
{
    EnsureQtApp();
    struct Case
    {
        int width;
        int style;
        int step;
        bool oneArea;
    };
    const Case cases[] = {
        {1, PS_SOLID, 1, true},  {1, PS_SOLID, 3, true},  {1, PS_SOLID, 4, false},
        {4, PS_SOLID, 4, true},  {4, PS_SOLID, 5, false}, {4, PS_DASH, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.style) + " " + std::to_string(c.step));
        TempFolder folder;
        const std::string path = (folder / "stack.pdf").string();
        {
            PdfDC dc(path, 21000, 29700, 600);
            ASSERT_TRUE(dc.IsValid());
            dc.SetScaleFromDevice(1.0f);
            const Pen pen(0, c.width, c.style);
            dc.SelectPen(&pen);
            const CPoint points[4] = {{2000, 3000}, {2400, 2900}, {2800, 2900}, {3200, 3000}};
            const CPoint shift[4] = {{0, 0}, {0, c.step}, {0, c.step}, {0, 0}};
            dc.DrawCurveStack(points, shift, 4, 6);
            dc.FillSolidRect(CRect(4000, 2000, 4010, 3000), 0);   // a mark by which the page is found
            dc.RestoreObjects();
            EXPECT_TRUE(dc.Finish());
        }
        const std::vector<std::string> pages = PageContents(TempFolder::Read(path));
        ASSERT_EQ(pages.size(), 1u);
        const std::string& page = pages[0];
        if (c.oneArea) {
            EXPECT_EQ(Count(page, " c\n"), 2u) << page;
            EXPECT_EQ(Count(page, "\nB\n"), 1u) << page;
            EXPECT_EQ(Count(page, "\nS\n"), 0u) << page;
            // The outline runs out along the first curve and back along the last one.
            EXPECT_NE(page.find("2000 3000 m\n2400 2900 2800 2900 3200 3000 c\n"), std::string::npos) << page;
            const int down = 5 * c.step;
            EXPECT_NE(page.find("2800 " + std::to_string(2900 + down) + " 2400 " + std::to_string(2900 + down)
                                + " 2000 3000 c\n"),
                      std::string::npos)
                << page;
        } else {
            EXPECT_EQ(Count(page, " c\n"), 6u) << page;
            EXPECT_EQ(Count(page, "\nB\n"), 0u) << page;
        }
    }
}

// On paper a beam (a polygon without a pen) and the area of a slur wait with the fills and
// glyphs of their colour, so that the glyphs around them stay one text object; a mark of
// another colour draws what waits first and keeps its place.
TEST(PdfDC, BeamsAndSlursWaitWithTheMarksOfTheirColour)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "waiting.pdf").string();
    {
        PdfDC dc(path, 21000, 29700, 600);
        ASSERT_TRUE(dc.IsValid());
        dc.SetScaleFromDevice(1.0f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const Font music(LogFont{-200, 0, 0, 0, 0, 0, 0, 0, SYMBOL_CHARSET, "TavrinJazz"});
        dc.SelectFont(&music);
        const auto beam = [&dc](int x, COLORREF color) {
            const Brush brush(color);
            dc.SelectPen(StockPen(NULL_PEN));
            dc.SelectBrush(&brush);
            const CPoint polygon[4] = {{x, 2100}, {x + 400, 1900}, {x + 400, 2000}, {x, 2200}};
            dc.DrawPolygon(polygon, 4);
            dc.RestoreBrush();
            dc.RestorePen();
        };
        dc.DrawGlyph(2000, 3000, U'\uE0A4');
        beam(2000, 0);
        const Pen slurPen(0, 2);
        dc.SelectPen(&slurPen);
        const CPoint points[4] = {{2000, 3500}, {2400, 3400}, {2800, 3400}, {3200, 3500}};
        const CPoint shift[4] = {{0, 0}, {0, 1}, {0, 1}, {0, 0}};
        dc.DrawCurveStack(points, shift, 4, 10);
        dc.RestorePen();
        dc.DrawGlyph(2400, 3000, U'\uE0A4');
        beam(3000, RGB(200, 0, 0));
        dc.DrawGlyph(2800, 3000, U'\uE0A4');
        dc.RestoreObjects();
        EXPECT_TRUE(dc.Finish());
    }
    const std::vector<std::string> pages = PageContents(TempFolder::Read(path));
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    const size_t red = page.find("0.784313");
    ASSERT_NE(red, std::string::npos) << page;
    const std::string before = page.substr(0, red), after = page.substr(red);
    // The black beam, the slur and both black glyphs before the red beam, the glyphs in one
    // text object; the red beam, then the last glyph.
    EXPECT_EQ(Count(before, "\nf*\n"), 1u) << page;
    EXPECT_EQ(Count(before, "\nB\n"), 1u) << page;
    EXPECT_EQ(Count(before, "BT\n"), 1u) << page;
    EXPECT_EQ(Count(before, " Tj\n"), 2u) << page;
    EXPECT_EQ(Count(after, "\nf*\n"), 1u) << page;
    EXPECT_EQ(Count(after, " Tj\n"), 1u) << page;
    EXPECT_LT(after.find("\nf*\n"), after.find("BT\n")) << page;
}

// A run of glyphs takes only the colour of the pen it is drawn with: a pen of its colour the
// page holds (a lyric line's) is kept, so that the page does not write the whole stroke state
// again before and after each run between lines. After a pen of another colour the run takes
// its own colour.
TEST(PdfDC, GlyphRunsBetweenLinesKeepALinePenOfTheirColour)
{
    EnsureQtApp();
    TempFolder folder;
    const std::string path = (folder / "lines.pdf").string();
    {
        PdfDC dc(path, 21000, 29700, 600);
        ASSERT_TRUE(dc.IsValid());
        dc.SetScaleFromDevice(1.0f);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const Font text(LogFont{-120, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif"});
        dc.SelectFont(&text);
        const Pen black(0, 3);
        const Pen red(RGB(200, 0, 0), 3);
        dc.SelectPen(&black);
        // Syllables as the lyrics draw them, a letter at a time.
        for (int i = 0; i < 4; ++i) {
            dc.DrawGlyph(2000 + 600 * i, 3000, U'l');
            dc.DrawGlyph(2040 + 600 * i, 3000, U'a');
            dc.DrawLine(2200 + 600 * i, 3000, 2500 + 600 * i, 3000);
        }
        dc.SelectPen(&red);
        dc.DrawLine(2000, 4000, 2500, 4000);
        dc.DrawGlyph(2000, 4200, U'l');
        dc.DrawGlyph(2040, 4200, U'u');
        dc.RestoreObjects();
        EXPECT_TRUE(dc.Finish());
    }
    const std::vector<std::string> pages = PageContents(TempFolder::Read(path));
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    EXPECT_EQ(Count(page, "BT\n"), 5u) << page;
    // The black line pen once, the red one once, the last run's own pen once.
    EXPECT_EQ(Count(page, "3 w "), 2u) << page;
    EXPECT_EQ(Count(page, " d\n") - Count(page.substr(0, page.find("BT\n")), " d\n"), 3u) << page;
    // The last run is black, after the red pen.
    const size_t last = page.rfind("BT\n");
    const size_t fill = page.rfind(" scn\n", last);
    ASSERT_NE(fill, std::string::npos) << page;
    EXPECT_EQ(page.substr(page.rfind('\n', fill) + 1, fill - page.rfind('\n', fill) - 1), "/CSp cs 0 0 0") << page;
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

TEST(SystemPrintDialog, TheChosenPagesStayInsideTheDocument)
{
    struct Case
    {
        int pages;
        bool all, range;
        int from, to;
        int first, last;
    };
    const Case cases[] = {
        {0, true, false, 0, 0, 0, 0},     // an empty document prints its one sheet
        {1, false, true, 1, 5, 0, 0},     // one page: page 0 whatever was chosen
        {5, true, false, 0, 0, 0, 4},     // all
        {5, false, true, 2, 3, 1, 2},     // a range
        {5, false, true, 4, 2, 3, 3},     // its end never before its start
        {5, false, true, 0, 9, 0, 4},     // held inside the document
        {5, false, false, 2, 3, 0, 0},    // a selection or the current page: the first page
    };
    for (const Case& c : cases) {
        const PrintPageSpan span = SystemDialogPages(c.pages, c.all, c.range, c.from, c.to);
        EXPECT_EQ(span.first, c.first) << c.pages << " " << c.from << "-" << c.to;
        EXPECT_EQ(span.last, c.last) << c.pages << " " << c.from << "-" << c.to;
    }
}
