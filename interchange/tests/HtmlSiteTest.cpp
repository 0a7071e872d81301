// HtmlSiteTest.cpp: the web-site export's files, names, rows, links and downloads.
#include "interchange/export/HtmlSite.h"

#include "core/text/Language.h"
#include "testing/FileTestSupport.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ReadSiteFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct SiteFixture
{
    TempFolder dir;
    std::vector<GraphicExportSettings> drawn;
    HtmlSiteJob job;

    SiteFixture(const std::string& title, int pages)
    {
        SetLanguage(0);
        job.documentPath = (dir / (title + ".tvn")).string();
        TempFolder::Write(job.documentPath, "document bytes");
        job.pageCount = pages;
        for (int p = 0; p < pages; ++p)
            job.pages.push_back(p);
        job.settings.title = "\\j";
        job.settings.subtitle = "<p>Click on the page(s) to enlarge</p>";
        job.settings.pageTitle = "\\j (page \\p)";
        job.generatedLine = "HTML-file generated on today by Tavrin 1.1";
        job.createdLine = "Document created on yesterday by Tavrin version 1.0";
        job.modifiedLine = "Document modified on today by Tavrin version 1.1";
        job.fillPlaceholders = [title](const std::string& text, int page) {
            std::string out;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'j') {
                    out += title;
                    ++i;
                } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'p') {
                    out += std::to_string(page + 1);
                    ++i;
                } else {
                    out += text[i];
                }
            }
            return out;
        };
        job.writePictures = [this](const GraphicExportSettings& s) {
            drawn.push_back(s);
            for (int p : s.pageList)
                TempFolder::Write(PageImagePath(s, p + 1), std::string("picture of page ") + std::to_string(p + 1));
            return true;
        };
        job.writeMidi = [](const std::string& path) {
            TempFolder::Write(path, "MThd");
            return true;
        };
    }
};

} // namespace

TEST(HtmlSite, ThreePagesGiveIndexPagesStyleSheetMidiAndPictures)
{
    SiteFixture f("Sonata", 3);
    f.job.settings.midiPlay = 1;
    f.job.settings.downloadTavrin = true;
    f.job.settings.downloadGrafic = true;
    f.job.settings.sansSerif = true;
    f.job.settings.textColor = 255 | (128 << 8);
    f.job.settings.backlink = "<a href=\"../\">back</a>";
    const HtmlSiteResult r = WriteHtmlSite(f.job);
    EXPECT_TRUE(r.problems.empty());
    const fs::path folder = f.dir / "Sonata-HTML";
    EXPECT_EQ(r.folder, folder.string() + "/");
    EXPECT_EQ(r.files, (std::vector<std::string>{"index.html", "stylesheet.css", "page-small-001.PNG",
                                                 "page-small-002.PNG", "page-small-003.PNG", "play.mid", "Sonata.tvn",
                                                 "page-1.html", "page-large-001.PNG", "page-2.html", "page-large-002.PNG",
                                                 "page-3.html", "page-large-003.PNG", "Sonata.zip"}));
    for (const std::string& name : r.files)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(ReadSiteFile(folder / "index.html"),
              "<!-- \n"
              "  HTML-file generated on today by Tavrin 1.1\n"
              "  Document created on yesterday by Tavrin version 1.0\n"
              "  Document modified on today by Tavrin version 1.1\n"
              " -->\n"
              "<html>\n<head>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"stylesheet.css\">\n"
              "<title>Sonata</title>\n</head>\n<body>\n<h1>Sonata</h1>\n"
              "<p>Click on the page(s) to enlarge</p>\n"
              "<a href=\"../\">back</a>\n"
              "<br/> <a href=\"play.mid\">Play</a></br>\n"
              "<br/>Herunterladen:    <a href=\"Sonata.tvn\">Tavrin-Format</a>   <a href=\"Sonata.zip\">Seiten zum "
              "Ausdruck als TIF-Grafiken</a><table><tr>\n"
              "<td>\n<br/> <a href=\"page-1.html\"><img src=\"page-small-001.PNG\"/></a></p>\n</td>\n"
              "<td>\n<br/> <a href=\"page-2.html\"><img src=\"page-small-002.PNG\"/></a></p>\n</td>\n"
              "<td>\n<br/> <a href=\"page-3.html\"><img src=\"page-small-003.PNG\"/></a></p>\n</td>\n"
              "</tr></table>\n</body> </html>");
    EXPECT_EQ(ReadSiteFile(folder / "stylesheet.css"),
              "BODY { \nfont-family: Arial, Helvetica, Verdana, sans-serif;\ncolor: #ff8000;\n"
              "background-color: #e0d8d0; } \n");
    EXPECT_EQ(ReadSiteFile(folder / "page-2.html"),
              "<html><head>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"stylesheet.css\">\n"
              "<title>Sonata (page 2)</title>\n</head>\n<body>\n<h2>Sonata (page 2)</h2>\n"
              "<a href=\"index.html\">contents</a>\n"
              "&nbsp;&nbsp;<a href=\"page-1.html\">previous</a>\n"
              "&nbsp;&nbsp;<a href=\"page-3.html\">next</a>\n"
              "<p><img src=\"page-large-002.PNG\"/></p>\n</body> </html>");
    EXPECT_EQ(ReadSiteFile(folder / "Sonata.tvn"), "document bytes");
    // Thumbnails at 20 %, large pictures at 100 % of 96 dpi, both PNG drawn
    // five times finer and scaled down; the TIF pages at 600 dpi in one bit.
    ASSERT_EQ(f.drawn.size(), 3u);
    EXPECT_EQ(f.drawn[0].dpi, 19);
    EXPECT_EQ(f.drawn[0].format, 3);
    EXPECT_EQ(f.drawn[0].resample, 20);
    EXPECT_TRUE(f.drawn[0].color);
    EXPECT_EQ(f.drawn[1].dpi, 96);
    EXPECT_EQ(f.drawn[2].format, 4);
    EXPECT_EQ(f.drawn[2].dpi, 600);
    EXPECT_FALSE(f.drawn[2].color);
    EXPECT_EQ(PageImagePath(f.drawn[2], 1), (folder / "Page-001.TIF").string());
    const std::string zip = ReadSiteFile(folder / "Sonata.zip");
    EXPECT_EQ(zip.substr(0, 2), "PK");
    for (const char* entry : {"Page-001.TIF", "Page-002.TIF", "Page-003.TIF"})
        EXPECT_NE(zip.find(entry), std::string::npos) << entry;
}

TEST(HtmlSite, RowsNavigationAndTitlesAreEscaped)
{
    SiteFixture thirteen("Long", 13);
    WriteHtmlSite(thirteen.job);
    const std::string index = ReadSiteFile(thirteen.dir / "Long-HTML" / "index.html");
    // Rows of 4, 4 and 5: the last thumbnail joins the third row.
    EXPECT_EQ(CountOf(index, "</tr><tr>"), 2);
    EXPECT_LT(index.find("page-12.html"), index.rfind("</tr><tr>") + 100000);
    EXPECT_GT(index.find("page-13.html"), index.rfind("</tr><tr>"));
    EXPECT_EQ(CountOf(index.substr(index.rfind("</tr><tr>")), "<td>"), 5);

    SiteFixture five("Five", 5);
    WriteHtmlSite(five.job);
    EXPECT_EQ(CountOf(ReadSiteFile(five.dir / "Five-HTML" / "index.html"), "</tr><tr>"), 0);

    SiteFixture chosen("Chosen", 10);
    chosen.job.pages = {2, 5, 9};
    chosen.job.settings.title = "A <b> & \"c\"";
    chosen.job.settings.subtitle.clear();
    const HtmlSiteResult r = WriteHtmlSite(chosen.job);
    const fs::path folder = chosen.dir / "Chosen-HTML";
    const std::string first = ReadSiteFile(folder / "page-3.html");
    const std::string middle = ReadSiteFile(folder / "page-6.html");
    const std::string last = ReadSiteFile(folder / "page-10.html");
    EXPECT_EQ(first.find("previous"), std::string::npos);
    EXPECT_NE(first.find("<a href=\"page-6.html\">next</a>"), std::string::npos);
    EXPECT_NE(middle.find("<a href=\"page-3.html\">previous</a>"), std::string::npos);
    EXPECT_NE(middle.find("<a href=\"page-10.html\">next</a>"), std::string::npos);
    EXPECT_EQ(last.find("next"), std::string::npos);
    EXPECT_NE(last.find("page-large-010.PNG"), std::string::npos);
    const std::string index2 = ReadSiteFile(folder / "index.html");
    EXPECT_NE(index2.find("<h1>A &lt;b&gt; &amp; &quot;c&quot;</h1>"), std::string::npos);
    EXPECT_EQ(index2.find("enlarge"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "page-1.html"));
    EXPECT_EQ(ColorHTML(255 | (128 << 8)), "ff8000");
    EXPECT_EQ(ColorHTML(0), "000000");
}

TEST(HtmlSite, OnePageLiesBesideTheDocumentAndIsNotCopiedOntoItself)
{
    SiteFixture f("Op.2", 1);
    f.job.settings.downloadTavrin = true;
    const HtmlSiteResult r = WriteHtmlSite(f.job);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.indexPath, (f.dir / "Op-komplett.html").string());
    EXPECT_TRUE(fs::exists(f.dir / "Op-Page-1.html"));
    EXPECT_TRUE(fs::exists(f.dir / "Op.2-Large-001.PNG"));
    EXPECT_TRUE(fs::exists(f.dir / "Op.2-Small-001.PNG"));
    // The document stays whole: it is its own downloadable copy.
    EXPECT_EQ(ReadSiteFile(f.dir / "Op.2.tvn"), "document bytes");
    EXPECT_NE(ReadSiteFile(f.dir / "Op-komplett.html").find("href=\"Op.2.tvn\""), std::string::npos);

    const HtmlSiteNames umlauts = MakeHtmlSiteNames("/music/\xDC" "bung.tvn", 3);
    EXPECT_EQ(umlauts.folder, "/music/Uebung-HTML/");
    EXPECT_EQ(MakeHtmlSiteNames("/music/\xC3\x9C" "bung.tvn", 3).folder, "/music/Uebung-HTML/");
    EXPECT_EQ(TransliterateUmlauts("\xC4\xD6\xDC\xDF\xE4\xF6\xFC"), "AeOeUessaeoeue");
}

TEST(HtmlSite, APageThatCannotBeWrittenStopsWithItsName)
{
    SiteFixture f("Blocked", 2);
    fs::create_directories(f.dir / "Blocked-HTML" / "index.html");   // a folder where the file should go
    try {
        WriteHtmlSite(f.job);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "couldn't open file " + (f.dir / "Blocked-HTML" / "index.html").string());
    }
}

TEST(HtmlSite, TheStyleSheetIsLinkedByItsFileName)
{
    const struct
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"/music/Sonate-HTML/stylesheet.css", "stylesheet.css"},
        {"stylesheet.css", "stylesheet.css"},
        {"site\\own.css", "own.css"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        WriteStyleSheetLink(out, c.path);
        EXPECT_EQ(out.str(), std::string("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + c.name + "\">\n")
            << c.path;
    }
}

TEST(HtmlSite, APathWithoutAFolderIsTakenFromTheCurrentFolder)
{
    TempFolder dir;
    CurrentFolderGuard here(dir.Path());
    const std::string current = std::filesystem::current_path().string();
    const struct
    {
        std::string path, absolute;
    } cases[] = {
        {"Sonate.tvn", current + "/Sonate.tvn"},
        {"/music/Sonate.tvn", "/music/Sonate.tvn"},
        {"scores/Sonate.tvn", "scores/Sonate.tvn"},   // a folder part of its own: as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(HtmlSite, ADocumentNamedWithoutItsFolderGetsItsSiteAndCopyBesideIt)
{
    SiteFixture f("Rel", 2);
    f.job.settings.downloadTavrin = true;
    CurrentFolderGuard here(f.dir.Path());
    f.job.documentPath = "Rel.tvn";
    const HtmlSiteResult r = WriteHtmlSite(f.job);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    const std::string folder = std::filesystem::current_path().string() + "/Rel-HTML/";
    EXPECT_EQ(r.folder, folder);
    EXPECT_EQ(r.indexPath, folder + "index.html");
    EXPECT_EQ(ReadSiteFile(folder + "Rel.tvn"), "document bytes");
}

TEST(HtmlSite, FilesThatCannotBeOpenedStopWithTheirNames)
{
    TempFolder dir;
    const std::string missing = (dir / "no-such-folder" / "stylesheet.css").string();
    try {
        WriteStyleSheet(missing, HtmlSiteSettings());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "couldn't open file " + missing);
    }
    std::ofstream closed;
    try {
        CheckFileOpen(closed, "index.html");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "couldn't open file index.html");
    }
    std::ofstream open((dir / "open.html").string());
    EXPECT_NO_THROW(CheckFileOpen(open, "open.html"));
}
