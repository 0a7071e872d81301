// FreeTypeFontMeasurer.h: measures text fonts from the installed font files
// with FreeType, with the metric rules of the Windows font engine (cell height
// from the OS/2 Windows ascent and descent, external leading from the
// horizontal header's line gap), so that layouts match the stored widths.
//
// Arial, Times New Roman and Courier New resolve to the metric-compatible
// Liberation faces and keep their names; the listing and label faces that
// Linux lacks ("Letter Gothic MT", "Lucida Sans Typewriter", "Lucida Console",
// "wxMono") resolve to Liberation Mono and keep theirs too. Any other face is
// looked up among the installed families; a face that is not installed is
// replaced by Arial (Liberation Sans), and that is the face reported.
#pragma once

#include "text/TextFontMeasurer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class FreeTypeFontMeasurer : public TextFontMeasurer
{
public:
    FreeTypeFontMeasurer();
    ~FreeTypeFontMeasurer() override;

    bool Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode) override;

    // The font file for a face and switches ("" when none), and the face name
    // that measuring reports for it.
    std::string FindFile(const std::string& face, bool bold, bool italic, std::string& usedFace);

private:
    struct Family;
    void ScanInstalledFonts();

    struct Library;
    std::unique_ptr<Library> _lib;
    bool _scanned = false;
    std::map<std::string, std::unique_ptr<Family>> _families;   // upper-cased family name
    // What a font file measured, by file and code page: the metrics are in design
    // units, so every size and face name that resolves to the file shares them.
    std::map<std::pair<std::string, int>, TextFontMeasurement> _measured;
};
