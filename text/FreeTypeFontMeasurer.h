// FreeTypeFontMeasurer.h: measures text fonts from the installed font files
// with FreeType, with the metric rules of the Windows font engine (cell height
// from the OS/2 Windows ascent and descent, external leading from the
// horizontal header's line gap), so that layouts match the stored widths.
//
// Arial, Times New Roman and Courier New resolve to the metric-compatible
// Liberation faces and keep their names; the listing and label faces that
// Linux lacks ("Letter Gothic MT", "Lucida Sans Typewriter", "Lucida Console",
// "wxMono") resolve to Liberation Mono and keep theirs too. Any other face is
// looked up among the installed families (through the system's font
// configuration, which opens no font file); a face that is not installed is
// replaced by Arial (Liberation Sans), and that is the face reported. A font
// file is opened only when a text is measured in it.
#pragma once

#include "text/TextFontMeasurer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

struct FT_FaceRec_;

class FreeTypeFontMeasurer : public TextFontMeasurer
{
public:
    FreeTypeFontMeasurer();
    ~FreeTypeFontMeasurer() override;

    bool Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode) override;

    // The font file for a face and switches ("" when none), and the face name
    // that measuring reports for it. Opens no font file.
    static std::string FindFile(const std::string& face, bool bold, bool italic, std::string& usedFace);

    // The files of one family by style: 0 regular, 1 bold, 2 italic, 3 bold italic.
    struct Family
    {
        std::string name;
        std::string files[4];
    };

private:
    // The installed family by its upper-cased name; null when it is not installed.
    static const Family* FindFamily(const std::string& key);

    struct Library;
    std::unique_ptr<Library> _lib;
    // The files measured so far, each opened once and kept open for other code pages.
    std::map<std::string, FT_FaceRec_*> _faces;
    // What a font file measured, by file and code page: the metrics are in design
    // units, so every size and face name that resolves to the file shares them.
    std::map<std::pair<std::string, int>, TextFontMeasurement> _measured;
};
