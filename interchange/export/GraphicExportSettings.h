// GraphicExportSettings.h: the settings of page pictures (format, resolution,
// resampling, colour, names, pages), the table of picture formats and the
// user's "GrafExportSettings.lua" file that keeps them as defaults.
//
// The record is plain data, so the dialogs that edit it and the program that
// draws the pages both use it without depending on each other.
#pragma once

#include <string>
#include <vector>

// 0 "GIF", 1 "BMP", 2 "JPG", 3 "PNG", 4 "TIF"; "" for any other index.
const char* GraphicFormatName(int index);
// The index of a format name or extension: compared in capitals, one leading
// "." dropped; "JPEG" also gives 2. -1 for anything else.
int GetGraphicFormatIndex(const std::string& name);
inline constexpr int kGraphicFormatCount = 5;

struct GraphicExportSettings
{
    int format = 0;               // GraphicFormatName index
    int tifCompression = 4;       // TIF compression: 1 none, 2-4 fax/LZW kinds, 5-7 packbits/deflate/JPEG; -1 the program's "tifmode"
    int dpi = 96;
    int resample = 100;           // per cent: pages are drawn at dpi * 100 / resample, then resampled
    std::string folder;           // put in front of the name pattern ("/" at its end)
    std::string namePattern;      // "#" stands for the page number, at least three digits
    bool allPages = true;         // false: only singlePage
    bool color = false;           // 24 bits per pixel; else one bit unless resampled
    bool grayscale = false;       // kept with the settings only
    bool evenSize = false;        // width and height rounded up to even numbers
    int singlePage = 1;           // counted from 1
    int pageCount = 0;            // pages of the document (for the dialog)
    std::vector<int> pageList;    // the pages to export, counted from 0

    const char* GetFormatName() const { return GraphicFormatName(format); }
    bool IsResampled() const { return resample != 100; }
    // resample / 100 when resampled (never 0 or below: 1.0 then), else 1.0.
    double GetResampleFactor() const;

    // Reads the "grafexport" table of the file. A missing file or one without
    // the table changes nothing. The file runs in a state without any library,
    // so a settings file can only set values. A dpi or resample of 0 or less
    // (a hand-edited file) keeps the value held before.
    // False when the file exists but could not be read.
    bool Load(const std::string& path);
    // Writes the file (replacing it); false when it cannot be written.
    bool Write(const std::string& path) const;
    // The text Write writes.
    std::string LuaText() const;
};

// The name pattern with every "#" replaced by the page number as "%03d".
std::string PageImageName(const std::string& nameTemplate, int pageNumber);
// The folder + pattern with every "#" replaced by the page number as "%03d".
std::string PageImagePath(const GraphicExportSettings& settings, int pageNumber);
