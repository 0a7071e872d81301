// TextFontMeasurer.h: the hook through which the font list measures a text font:
// its metrics and the advance widths of the 256 byte codes, in the face's own
// design units, as a font of one em square high reports them.
//
// The program uses the FreeType measurer over the installed font files; tests
// install a measurer with fixed widths so that text layout is deterministic.
#pragma once

#include <array>
#include <string>

class TextFont;

struct TextFontMeasurement
{
    int emSquare = 2048;                 // design units per em
    float height = 0;                    // ascent + descent (the cell height)
    float ascent = 0;
    float internalLeading = 0;           // height - emSquare
    float externalLeading = 0;
    std::array<float, 256> widths{};     // advance of each byte code
    std::string face;                    // the face actually used
};

class TextFontMeasurer
{
public:
    virtual ~TextFontMeasurer() = default;
    // Fills `out` for the font's face, switches and character set; false with
    // `errorCode` set when the font cannot be measured.
    virtual bool Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode) = 0;
};

// The installed measurer; the FreeType measurer until one is set.
TextFontMeasurer& TheTextFontMeasurer();
// Installs a measurer (not owned); null goes back to the FreeType measurer.
// Every change empties the cache of measured fonts.
void SetTextFontMeasurer(TextFontMeasurer* measurer);

class ScopedTextFontMeasurer
{
public:
    explicit ScopedTextFontMeasurer(TextFontMeasurer* measurer);
    ~ScopedTextFontMeasurer();
    ScopedTextFontMeasurer(const ScopedTextFontMeasurer&) = delete;
    ScopedTextFontMeasurer& operator=(const ScopedTextFontMeasurer&) = delete;

private:
    TextFontMeasurer* _previous;
};
