// HTMLExportSettings.h: the document's settings of the web-site export, stored with the document.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;
class ParTab;

struct HTMLExportSettings
{
    uint32_t textColor = 0;                                // "textcolor": red in the low byte
    uint32_t bkColor = 224 | (216u << 8) | (208u << 16);   // "bkcolor"
    bool sansSerif = false;                                // "sansserif"
    int32_t smallScale = 20, largeScale = 100;             // "smallscale", "largescale" (percent)
    int32_t pagesPerRow = 4;                               // "pagesperrow"
    std::string backlink;                                  // "backlink"
    std::string title, subtitle, pageTitle;                // "title", "subtitle", "pagetitle"
    unsigned char midiPlay = 0;                            // "midiplay"
    bool downloadMidi = false, downloadTavrin = false, downloadGrafic = false;
    std::vector<int> pages;                                // chosen pages; not stored

    // Defaults in the program language.
    HTMLExportSettings();

    // title, subtitle, pagetitle, backlink, the colours, sansserif, the scales,
    // midiplay, the three download flags, pagesperrow.
    void Serialize(BinaryStream& s);
    // The fourteen keys: strings, colours, sansserif, the ints, midiplay, the download flags.
    std::unique_ptr<ParTab> MakeParTab();
    // The "HTMLExport{" block of the Oxel text.
    void WriteOxel(std::ostream& out);
    bool SameStoredValues(const HTMLExportSettings& other) const;
};
