// PageImages.h: the settings of page pictures and the names and arguments
// the page pictures and the screen recording are made with.
#pragma once

#include <string>
#include <vector>

struct GraphicExportSettings
{
    int format = 3;               // GetGraphicFormatName: 0 GIF, 1 BMP, 2 JPG, 3 PNG, 4 TIF
    int option = 0;               // the format's quality setting (0: its default)
    int dpi = 96;
    int scale = 100;              // per cent
    std::string folder;           // ends with '/'
    std::string nameTemplate;     // "#" stands for the page number, three digits
    bool allPages = true;
    bool colour = true;
    bool evenSize = false;
    int pageCount = 0;
    int currentPage = 1;          // counted from 1
    std::vector<int> pages;       // page indexes from 0
};

// The template with every "#" replaced by the page number as "%03d".
std::string PageImageName(const std::string& nameTemplate, int pageNumber);
// The frame delay of an animated picture in hundredths of a second.
int GifDelayFor(int intervalMs);
// The arguments that join the recorded frames into one looping animation.
std::vector<std::string> GifJoinArguments(int delay, const std::string& output, const std::vector<std::string>& frames);
