// ConverterOptions.h: the switches of the converter's command line.
#pragma once

#include <string>

struct ConverterOptions
{
    bool lyricsBlocks = false;    // L
    bool splitVoices = false;     // S
    bool grids = true;            // G clears it
    bool batch = false;           // B
    bool noPageLayout = false;    // P
    bool freeFormatting = false;  // F
    bool noStamp = false;         // N
    bool noWarnings = false;      // W
    std::string outputPath;       // O, kept as typed (letter case included)
};
