// TextFormat.cpp: MusicXML text attributes (font, size, weight, style,
// enclosure, alignment) turned into the model's font, frame and paragraph.
#include "interchange/musicxml/TextFormat.h"

#include "core/text/StringUtils.h"
#include "text/TextParams.h"
#include "text/TextStyleSlot.h"

#include <charconv>
#include <cmath>

namespace {

// Beyond this a size is damaged data; the height must stay a sane int.
constexpr double kMaxPoints = 1000.0;

} // namespace

bool TextFormat::operator==(const TextFormat& other) const
{
    return font == other.font && frame == other.frame && paragraph == other.paragraph && refPos == other.refPos;
}

void TextFormat::ApplyTo(TextStyleSlot& slot) const
{
    slot.SetFont(font);
    slot._frame = frame;
    slot._paragraph = paragraph;
    slot._refPos = refPos;
}

void TextFormat::ApplyAlignmentTo(TextParams& params) const
{
    params._paragraph = paragraph;
    params._refPos = refPos;
}

double FontPointsFromSize(std::string_view size)
{
    if (size == "medium")
        return 10;
    if (size == "small")
        return 8;
    if (size == "large")
        return 12;
    if (!BeginsWithDigit(size))
        return 10;
    double points = 10;
    const auto result = std::from_chars(size.data(), size.data() + size.size(), points);
    if (result.ec != std::errc() || !std::isfinite(points))
        return 10;
    return points > kMaxPoints ? kMaxPoints : points;
}

int FontHeightFromPoints(double points)
{
    return static_cast<int>(std::floor(points * 35.14598083496094 + 0.5));
}

void ReadTextAttributes(TextFormat& format, const std::function<std::string(std::string_view)>& attribute)
{
    const std::string family = attribute("font-family");
    if (!family.empty())
        format.font.face = family;

    format.font.height = FontHeightFromPoints(FontPointsFromSize(attribute("font-size")));

    if (attribute("font-weight") == "bold")
        format.font.bold = true;
    if (attribute("font-style") == "italic")
        format.font.italic = true;

    const std::string enclosure = attribute("enclosure");
    if (enclosure == "rectangle") {
        format.frame.SetFrameByName("BOX");
        format.frame.framed = true;
    } else if (enclosure == "oval") {
        format.frame.SetFrameByName("OVAL");
        format.frame.framed = true;
    } else if (enclosure == "none") {
        format.frame.framed = false;
    }

    const std::string halign = attribute("halign");
    if (halign.empty())
        format.refPos.hrefpos = kHRefLeft;
    else if (halign == "left")
        format.refPos.hrefpos = kHRefLeft;
    else if (halign == "center")
        format.refPos.hrefpos = kHRefCenter;
    else if (halign == "right")
        format.refPos.hrefpos = kHRefRight;

    const std::string valign = attribute("valign");
    if (valign.empty())
        format.refPos.vrefpos = kVRefBase;
    else if (valign == "top")
        format.refPos.vrefpos = kVRefTop;
    else if (valign == "bottom")
        format.refPos.vrefpos = kVRefBottom;
    else if (valign == "middle")
        format.refPos.vrefpos = kVRefCenter;
    else if (valign == "baseline")
        format.refPos.vrefpos = kVRefBase;

    const std::string justify = attribute("justify");
    int justification = -1;
    if (justify == "left")
        justification = kAlignLeft;
    else if (justify == "center")
        justification = kAlignCenter;
    else if (justify == "right")
        justification = kAlignRight;
    if (justification >= 0) {
        format.paragraph.align = static_cast<uint8_t>(justification);
        if (halign.empty())
            format.refPos.hrefpos = static_cast<uint8_t>(justification);
    }
}
