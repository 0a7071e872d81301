// TextFormat.h: the text format of a MusicXML text (font, paragraph, anchor,
// enclosure) and a text read with its format, as the importer collects them.
#pragma once

#include "text/TextFont.h"
#include "text/TextFrame.h"
#include "text/TextParagraph.h"

#include <functional>
#include <string>
#include <string_view>

class TextParams;
class TextStyleSlot;

// One text format met in the file. Equal formats share one import text style.
struct TextFormat
{
    TextFont font;              // 10 points, the model's default face
    TextParagraph paragraph;    // justification in `align`: 0 left, 1 center, 2 right
    TextRefPos refPos;          // hrefpos 0 left, 1 center, 2 right; vrefpos 0 top, 1 baseline, 2 middle, 4 bottom
    TextFrame frame;            // the enclosure

    // Font, frame, paragraph and both anchor bytes.
    bool operator==(const TextFormat& other) const;
    bool operator!=(const TextFormat& other) const { return !(*this == other); }

    // Gives a style slot this format's font, frame, paragraph and anchor.
    void ApplyTo(TextStyleSlot& slot) const;
    // Gives text parameters this format's paragraph and anchor (the credit texts).
    void ApplyAlignmentTo(TextParams& params) const;
};

// A text read from a direction, with its format.
struct FormattedText
{
    int kind = 1;
    std::string text;
    int value = 0;
    int styleIndex = -1;        // -1: no import style yet
    TextFormat format;
};

// The point size of a MusicXML `font-size` value: "medium" 10, "small" 8,
// "large" 12, a number for a text that begins with a digit, otherwise 10.
double FontPointsFromSize(std::string_view size);
// The model's font height (1/100 mm) of a size in points.
int FontHeightFromPoints(double points);

// Reads the text attributes of one element into `format`. `attribute` gives
// the value of an attribute by name, empty when it is absent.
void ReadTextAttributes(TextFormat& format, const std::function<std::string(std::string_view)>& attribute);
