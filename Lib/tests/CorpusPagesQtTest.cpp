// CorpusPagesQtTest.cpp: scores of the shared corpus imported from MusicXML, formatted and
// drawn page by page into memory bitmaps of the window library and written as PNG files, to
// be looked at as a musician would. scripts/render-corpus runs the second test over the
// orchestral scores and the lieder; on its own, the first draws the first page of one song
// and checks that music stands on it. Skipped when the corpus or the music font is absent.
#include "Lib/MemoryDC.h"
#include "Lib/tests/QtTestApp.h"
#include "layout/pages/tests/CorpusScores.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "testing/TempFolder.h"
#include "text/MusicFontManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Page `page` of the document drawn at `zoom` (1 is the page's size on a 96-dpi screen)
// into `file`; false when the bitmap cannot be made or written.
bool DrawPage(Doc& doc, int page, float zoom, const fs::path& file)
{
    MemoryDC probe(1, 1, 32);
    probe.SetScaleFromDevice(zoom);
    const int width = probe.Scale(doc._pageLayout.width);
    const int height = probe.Scale(doc._pageLayout.height);
    MemoryDC dc(width, height, 32);
    if (!dc.Image())
        return false;
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
    dc.SetScaleFromDevice(zoom);
    dc._printing = true;
    doc.PaintPage(dc, page);
    return dc.SaveBitmap(file.string());
}

// The PNG files of the first `pages` pages of `score` in `folder`, named after the score; the
// number of pages written.
int DrawScore(const fs::path& score, const fs::path& folder, int pages, float zoom, std::string& why)
{
    std::unique_ptr<Doc> doc = ImportCorpusScore(score, why);
    if (!doc)
        return 0;
    std::string name = score.parent_path().filename().string() + "-" + score.stem().string();
    for (char& c : name)
        if (c == ' ' || c == ',' || c == '/')
            c = '_';
    int written = 0;
    for (int page = 0; page < std::min(pages, doc->NumPages()); ++page)
        written += DrawPage(*doc, page, zoom, folder / (name + "-p" + std::to_string(page + 1) + ".png"));
    return written;
}

bool IsPageInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

TEST(CorpusPagesQt, TheFirstPageOfASongShowsItsStavesAndNotes)
{
    EnsureQtApp();
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    const std::vector<fs::path> songs = CorpusScoreFiles("openscore-lieder");
    if (songs.empty())
        GTEST_SKIP() << "no corpus";
    ViewSettings view;
    AppSettings::_displayAsPrinted = true;
    SetLanguage(0);
    RecordingUi recording;
    ScopedUi ui(&recording);
    TempFolder temp;
    std::string why;
    ASSERT_EQ(DrawScore(songs.front(), temp.Path(), 1, 1.0f, why), 1) << why;
    fs::path png;
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        png = entry.path();
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png.string())));
    // An A4 page at 96 dpi, white at its corners, with staff lines (rows inked over half the
    // width) and notes between them.
    EXPECT_NEAR(image.width(), 794, 2);
    EXPECT_NEAR(image.height(), 1123, 2);
    EXPECT_FALSE(IsPageInk(image, 0, 0));
    EXPECT_FALSE(IsPageInk(image, image.width() - 1, image.height() - 1));
    int lines = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        int row = 0;
        for (int x = 0; x < image.width(); ++x)
            row += IsPageInk(image, x, y);
        lines += row * 2 >= image.width();
        ink += row;
    }
    EXPECT_GE(lines, 15);
    EXPECT_GT(ink, 20000);
}

// Run by scripts/render-corpus: TAVRIN_RENDER_DIR names the folder for the pictures,
// TAVRIN_RENDER_FILES the scores (paths separated by newlines), TAVRIN_RENDER_PAGES how many
// pages of each (2 when not set), TAVRIN_RENDER_ZOOM the zoom (1.5 when not set).
TEST(CorpusPagesQt, RenderTheNamedScores)
{
    const char* dir = std::getenv("TAVRIN_RENDER_DIR");
    const char* files = std::getenv("TAVRIN_RENDER_FILES");
    if (!dir || !files)
        GTEST_SKIP() << "TAVRIN_RENDER_DIR and TAVRIN_RENDER_FILES name what to draw";
    EnsureQtApp();
    if (MusicFontFile().empty())
        GTEST_SKIP() << "no music font";
    ViewSettings view;
    AppSettings::_displayAsPrinted = true;
    SetLanguage(0);
    RecordingUi recording;
    ScopedUi ui(&recording);
    const int pages = std::getenv("TAVRIN_RENDER_PAGES") ? std::atoi(std::getenv("TAVRIN_RENDER_PAGES")) : 2;
    const float zoom = std::getenv("TAVRIN_RENDER_ZOOM") ? std::strtof(std::getenv("TAVRIN_RENDER_ZOOM"), nullptr) : 1.5f;
    fs::create_directories(dir);
    std::istringstream list(files);
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty())
            continue;
        std::string why;
        const int written = DrawScore(line, dir, pages, zoom, why);
        std::printf("%s: %d page(s)%s%s\n", line.c_str(), written, why.empty() ? "" : ", ", why.c_str());
        EXPECT_GT(written, 0) << line << ": " << why;
    }
}
