// HtmlSite.h: a document as a small web site: an index page with a thumbnail
// of every chosen page, one page per chosen page with a large picture and
// links to the index and the neighbours, a style sheet, and on request a MIDI
// file to play, a copy of the document and a zip archive of TIF pictures.
//
// The writer knows no document: the program hands it the settings, the names
// and what only the document can do (filling placeholders, drawing pages,
// writing the MIDI file) as functions.
#pragma once

#include "interchange/export/GraphicExportSettings.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct HtmlSiteSettings
{
    uint32_t textColor = 0;                                // red in the low byte
    uint32_t bkColor = 224 | (216u << 8) | (208u << 16);
    bool sansSerif = false;
    int smallScale = 20, largeScale = 100;                 // per cent of 96 dpi
    int pagesPerRow = 4;
    std::string backlink;                                  // HTML, written as it is
    std::string title, subtitle, pageTitle;                // with placeholders; subtitle is HTML
    int midiPlay = 0;
    bool downloadMidi = false, downloadTavrin = false, downloadGrafic = false;
};

struct HtmlSiteJob
{
    HtmlSiteSettings settings;
    std::string documentPath;          // the saved document file
    int pageCount = 0;                 // pages of the document
    std::vector<int> pages;            // the chosen pages, from 0, in order
    // The three comment lines at the top of the index page (without "  ").
    std::string generatedLine, createdLine, modifiedLine;
    // A title or text with its placeholders filled for a page (from 0).
    std::function<std::string(const std::string& text, int page)> fillPlaceholders;
    // Draws the pages of the settings into files; false when any failed.
    std::function<bool(const GraphicExportSettings& settings)> writePictures;
    // Writes the document's MIDI song to the path; false on failure.
    std::function<bool(const std::string& path)> writeMidi;
    // The step being done, for a progress window (optional).
    std::function<void(const std::string& step)> step;
    // The page number (from 1) being written, for the same window (optional).
    std::function<void(int number)> page;
};

struct HtmlSiteResult
{
    std::string folder;                // ends with '/'
    std::string indexPath;
    std::vector<std::string> files;    // names of the files written, in order
    std::vector<std::string> problems; // what went wrong without stopping the export
};

// The file names of the site (HtmlSite.cpp explains the one-page forms).
struct HtmlSiteNames
{
    std::string folder, index, pagePattern, smallPattern, largePattern, zip;
    std::string PageName(int number) const;   // "#" replaced by the number in plain decimal
};
HtmlSiteNames MakeHtmlSiteNames(const std::string& documentPath, int pageCount);

// Writes the site. An HTML page or the style sheet that cannot be written
// stops it with std::runtime_error "couldn't open file <name>"; failed
// pictures, MIDI file, copy or archive are listed in `problems`.
HtmlSiteResult WriteHtmlSite(const HtmlSiteJob& job);

// The style sheet: body text and background colours, and a sans-serif font
// when the settings ask for one. Stops with "couldn't open file <path>" when
// the file cannot be written.
void WriteStyleSheet(const std::string& path, const HtmlSiteSettings& settings);
// The line that links a page to the style sheet, by the file name of its path.
void WriteStyleSheetLink(std::ostream& out, const std::string& styleSheetPath);
// Stops with std::runtime_error "couldn't open file <name>" when `out` is not open.
void CheckFileOpen(const std::ofstream& out, const std::string& name);
// A path without a folder part gets the current folder in front; any other
// path is returned as it is.
std::string MakeAbsolutePath(const std::string& path);
// Six lowercase hexadecimal digits, red first ("ff8000").
std::string ColorHTML(uint32_t color);
// Ä Ö Ü ß ä ö ü as Ae Oe Ue ss ae oe ue, in Windows-1252 and in UTF-8 spelling.
std::string TransliterateUmlauts(const std::string& text);
// The characters that HTML reads as markup, as references.
std::string EscapeHtml(const std::string& text);
