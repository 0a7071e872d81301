// HtmlSite.cpp: the index page, the single pages, the style sheet and the
// downloads of the web-site export.
#include "interchange/export/HtmlSite.h"

#include "core/files/PathUtils.h"
#include "core/text/Language.h"
#include "interchange/ZipWriter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const kSiteStyleSheetName = "stylesheet.css";
const char* const kSiteMidiName = "play.mid";

std::string SiteReplaceHash(const std::string& pattern, const std::string& number)
{
    std::string out;
    for (char c : pattern) {
        if (c == '#')
            out += number;
        else
            out += c;
    }
    return out;
}

// Writes the whole text or stops the export: a page that could not be
// written completely is as missing as one that could not be opened.
void SiteWriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    CheckFileOpen(out, path);
    out << text;
    out.close();
    if (!out)
        throw std::runtime_error("couldn't open file " + path);
}

std::string SiteFill(const HtmlSiteJob& job, const std::string& text, int page)
{
    return job.fillPlaceholders ? job.fillPlaceholders(text, page) : text;
}

void SiteStep(const HtmlSiteJob& job, const char* text)
{
    if (job.step)
        job.step(text);
}

void SitePage(const HtmlSiteJob& job, int number)
{
    if (job.page)
        job.page(number);
}

} // namespace

void WriteStyleSheet(const std::string& path, const HtmlSiteSettings& settings)
{
    std::string css = "BODY { \n";
    if (settings.sansSerif)
        css += "font-family: Arial, Helvetica, Verdana, sans-serif;\n";
    css += "color: #" + ColorHTML(settings.textColor) + ";\n";
    css += "background-color: #" + ColorHTML(settings.bkColor) + "; } \n";
    SiteWriteFile(path, css);
}

void WriteStyleSheetLink(std::ostream& out, const std::string& styleSheetPath)
{
    out << "<link rel=\"stylesheet\" type=\"text/css\" href=\"" << GetFileNameFromPath(styleSheetPath) << "\">\n";
}

void CheckFileOpen(const std::ofstream& out, const std::string& name)
{
    if (!out.is_open())
        throw std::runtime_error("couldn't open file " + name);
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (!GetPathOnly(path).empty())
        return path;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // Without a current folder the name stays as it is: it still names the
    // same file for every later use in this process.
    return ec ? path : here.string() + "/" + path;
}

std::string ColorHTML(uint32_t color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

std::string TransliterateUmlauts(const std::string& text)
{
    static const struct { const char* from; const char* to; } kUmlauts[] = {
        {"\xC3\x84", "Ae"}, {"\xC3\x96", "Oe"}, {"\xC3\x9C", "Ue"}, {"\xC3\x9F", "ss"},
        {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"}, {"\xC3\xBC", "ue"},
        {"\xC4", "Ae"}, {"\xD6", "Oe"}, {"\xDC", "Ue"}, {"\xDF", "ss"}, {"\xE4", "ae"}, {"\xF6", "oe"}, {"\xFC", "ue"}};
    std::string out = text;
    for (const auto& u : kUmlauts) {
        const std::string from = u.from;
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 2))
            out.replace(at, from.size(), u.to);
    }
    return out;
}

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string HtmlSiteNames::PageName(int number) const
{
    return SiteReplaceHash(pagePattern, std::to_string(number));
}

HtmlSiteNames MakeHtmlSiteNames(const std::string& documentPath, int pageCount)
{
    HtmlSiteNames names;
    const std::string title = TransliterateUmlauts(GetFileTitleFromPath(documentPath));
    const std::string picture = std::string(".") + GraphicFormatName(3);
    std::string zip = GetFileNameFromPath(documentPath);
    ReplaceExtension(zip, ".zip");
    names.zip = zip;
    if (pageCount >= 2) {
        names.folder = GetPathOnly(documentPath) + title + "-HTML/";
        names.index = "index.html";
        names.pagePattern = "page-#.html";
        names.smallPattern = "page-small-#" + picture;
        names.largePattern = "page-large-#" + picture;
    } else {
        // One page: the site lies beside the document, its names made from
        // the title ("Op.2" gives "Op-komplett.html" and "Op.2-Large-001.PNG").
        names.folder = GetPathOnly(documentPath);
        names.index = title;
        AppendToFileTitle(names.index, "-komplett");
        ReplaceExtension(names.index, ".html");
        names.pagePattern = title;
        AppendToFileTitle(names.pagePattern, "-Page-#");
        ReplaceExtension(names.pagePattern, ".html");
        names.smallPattern = title + "-Small-#" + picture;
        names.largePattern = title + "-Large-#" + picture;
    }
    return names;
}

HtmlSiteResult WriteHtmlSite(const HtmlSiteJob& job)
{
    const HtmlSiteSettings& s = job.settings;
    // The document copy and the site's folder are found wherever the current
    // folder is later.
    const std::string documentPath = MakeAbsolutePath(job.documentPath);
    const HtmlSiteNames names = MakeHtmlSiteNames(documentPath, job.pageCount);
    HtmlSiteResult result;
    result.folder = names.folder;
    std::error_code ec;
    if (!names.folder.empty())
        fs::create_directories(names.folder, ec);
    const bool download = s.downloadMidi || s.downloadTavrin || s.downloadGrafic;
    const bool makeMidi = s.downloadMidi || s.midiPlay != 0;
    const std::string documentName = GetFileNameFromPath(documentPath);

    // -- the index page
    result.indexPath = names.folder + names.index;
    result.files = {names.index, kSiteStyleSheetName};
    const std::string indexTitle = EscapeHtml(SiteFill(job, s.title, 0));
    std::ostringstream index;
    index << "<!-- \n";
    index << "  " << job.generatedLine << "\n";
    index << "  " << job.createdLine << "\n";
    index << "  " << job.modifiedLine << "\n";
    index << " -->\n";
    const std::string styleSheet = names.folder + kSiteStyleSheetName;
    index << "<html>\n<head>\n";
    WriteStyleSheetLink(index, styleSheet);
    index << "<title>" << indexTitle << "</title>\n</head>\n<body>\n";
    index << "<h1>" << indexTitle << "</h1>\n";
    if (!s.subtitle.empty())
        index << SiteFill(job, s.subtitle, 0) << "\n";
    if (!s.backlink.empty())
        index << s.backlink << "\n";
    if (s.midiPlay != 0)
        index << "<br/> <a href=\"" << kSiteMidiName << "\">" << _7_("Play", "Abspielen", "Afspelen", "Afspil", "", "", "")
              << "</a></br>\n";
    if (download) {
        index << "<br/>Herunterladen: ";
        if (s.downloadMidi)
            index << "   <a href=\"" << kSiteMidiName << "\">Midi-Format</a>";
        if (s.downloadTavrin)
            index << "   <a href=\"" << EscapeHtml(documentName) << "\">Tavrin-Format</a>";
        if (s.downloadGrafic)
            index << "   <a href=\"" << EscapeHtml(names.zip) << "\">Seiten zum Ausdruck als TIF-Grafiken</a>";
    }
    SiteStep(job, _7_("Create html-files", "HTML-Dateien erzeugen", "", "", "", "", ""));
    index << "<table><tr>\n";
    const int perRow = s.pagesPerRow > 0 ? s.pagesPerRow : 4;
    const int count = static_cast<int>(job.pages.size());
    for (int i = 0; i < count; ++i) {
        const int n = job.pages[i] + 1;
        SitePage(job, n);
        // A last thumbnail joins the row before instead of opening one of its own.
        if (i % perRow == 0 && i > 0 && i != count - 1)
            index << "</tr><tr>\n";
        const std::string small = PageImageName(names.smallPattern, job.pages[i] + 1);
        index << "<td>\n<br/> <a href=\"" << names.PageName(n) << "\"><img src=\"" << small << "\"/></a></p>\n</td>\n";
        result.files.push_back(small);
    }
    index << "</tr></table>\n</body> </html>";
    SiteWriteFile(result.indexPath, index.str());

    // -- the style sheet
    WriteStyleSheet(styleSheet, s);

    // -- MIDI file and the document copy
    if (makeMidi) {
        SiteStep(job, _7_("Create midifile", "MIDI-Datei erzeugen", "", "", "", "", ""));
        if (job.writeMidi && job.writeMidi(names.folder + kSiteMidiName))
            result.files.push_back(kSiteMidiName);
        else
            result.problems.push_back(std::string("couldn't write file ") + names.folder + kSiteMidiName);
    }
    if (s.downloadTavrin) {
        SiteStep(job, _7_("Create downloadable file", "Datei zum Herunterladen erzeugen", "", "", "", "", ""));
        const std::string target = names.folder + documentName;
        // A one-page site lies beside the document: the document is its own copy.
        if (fs::exists(target, ec) && fs::equivalent(documentPath, target, ec)) {
            result.files.push_back(documentName);
        } else if (fs::copy_file(documentPath, target, fs::copy_options::overwrite_existing, ec) && !ec) {
            result.files.push_back(documentName);
        } else {
            result.problems.push_back(std::string(_7_("Error copying file ", "Fehler beim Kopieren der Datei ", "", "",
                                                      "", "", "")) +
                                      "\n" + documentPath + "\nnach " + target);
        }
    }

    // -- the single pages
    SiteStep(job, _7_("Create single pages", "Einzelseiten erzeugen", "", "", "", "", ""));
    for (int k = 0; k < count; ++k) {
        const int n = job.pages[k] + 1;
        SitePage(job, n);
        const std::string pageTitle = EscapeHtml(SiteFill(job, s.pageTitle, job.pages[k]));
        std::ostringstream page;
        page << "<html><head>\n";
        WriteStyleSheetLink(page, styleSheet);
        page << "<title>" << pageTitle << "</title>\n</head>\n<body>\n";
        page << "<h2>" << pageTitle << "</h2>\n";
        page << "<a href=\"" << names.index << "\">" << _7_("contents", "zur \xDC" "bersicht", "", "", "", "", "")
             << "</a>\n";
        if (k > 0)
            page << "&nbsp;&nbsp;<a href=\"" << names.PageName(job.pages[k - 1] + 1) << "\">"
                 << _7_("previous", "vorige", "", "", "", "", "") << "</a>\n";
        if (k + 1 < count)
            page << "&nbsp;&nbsp;<a href=\"" << names.PageName(job.pages[k + 1] + 1) << "\">"
                 << _7_("next", "n\xE4" "chste", "", "", "", "", "") << "</a>\n";
        const std::string large = PageImageName(names.largePattern, job.pages[k] + 1);
        page << "<p><img src=\"" << large << "\"/></p>\n</body> </html>";
        SiteWriteFile(names.folder + names.PageName(n), page.str());
        result.files.push_back(names.PageName(n));
        result.files.push_back(large);
    }

    // -- the pictures
    GraphicExportSettings pictures;
    pictures.format = 3;
    pictures.color = true;
    pictures.grayscale = false;
    pictures.resample = 20;
    pictures.allPages = true;
    pictures.pageList = job.pages;
    pictures.pageCount = job.pageCount;
    pictures.folder = names.folder;
    SiteStep(job, _7_("Create thumbnails", "Vorschaubilder erzeugen", "", "", "", "", ""));
    pictures.dpi = std::max(1, s.smallScale * 96 / 100);
    pictures.namePattern = names.smallPattern;
    if (!job.writePictures || !job.writePictures(pictures))
        result.problems.push_back("couldn't write the thumbnails");
    SiteStep(job, "gro\xDF" "e Grafiken erzeugen");
    pictures.dpi = std::max(1, s.largeScale * 96 / 100);
    pictures.namePattern = names.largePattern;
    if (!job.writePictures || !job.writePictures(pictures))
        result.problems.push_back("couldn't write the large pictures");

    if (s.downloadGrafic) {
        GraphicExportSettings tif;
        tif.format = 4;
        tif.dpi = 600;
        tif.resample = 100;
        tif.color = false;
        tif.grayscale = false;
        tif.allPages = true;
        tif.pageList = job.pages;
        tif.pageCount = job.pageCount;
        tif.folder = names.folder;
        tif.namePattern = std::string(_7_("Page-#.", "Seite-#.", "Pagina-#.", "Side-#.", "Sidan-#.", "Page-#.",
                                          "Strana-#.")) + GraphicFormatName(4);
        const bool drawn = job.writePictures && job.writePictures(tif);
        SiteStep(job, _7_("Create pages for download", "Seiten zum Herunterladen erzeugen", "", "", "", "", ""));
        std::vector<std::string> contents;
        std::vector<ZipEntryToWrite> entries;
        contents.reserve(job.pages.size());
        for (int page : job.pages) {
            SitePage(job, page + 1);
            const std::string path = PageImagePath(tif, page + 1);
            std::ifstream in(path, std::ios::binary);
            contents.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        for (size_t i = 0; i < job.pages.size(); ++i)
            entries.push_back({GetFileNameFromPath(PageImagePath(tif, job.pages[i] + 1)), contents[i], true});
        const std::time_t now = std::time(nullptr);
        std::tm when{};
        localtime_r(&now, &when);
        std::string archive;
        if (drawn && WriteZipInMemory(entries, when, archive)) {
            std::ofstream out(names.folder + names.zip, std::ios::binary | std::ios::trunc);
            out << archive;
            out.close();
            if (out)
                result.files.push_back(names.zip);
            else
                result.problems.push_back("couldn't write file " + names.folder + names.zip);
        } else {
            result.problems.push_back("couldn't write file " + names.folder + names.zip);
        }
    }
    return result;
}
