// FontMeasurer.cpp: the height-only font measuring of devices without fonts.
#include "layout/xdc/FontMeasurer.h"

#include <cstdlib>

namespace {

const FontMeasurer kDefault;
const FontMeasurer* gMeasurer = &kDefault;

} // namespace

int EmPixels(const LogFont& font)
{
    if (font.height < 0)
        return -font.height;
    return (font.height * 87 + 50) / 100;
}

CSize FontMeasurer::TextExtent(const LogFont& font, const std::string& text) const
{
    const int em = EmPixels(font);
    const int perChar = (font.weight >= FW_BOLD ? em * 11 / 20 : em / 2);
    return CSize(perChar * static_cast<int>(text.size()), Ascent(font) + Descent(font));
}

int FontMeasurer::Ascent(const LogFont& font) const
{
    return (EmPixels(font) * 905 + 500) / 1000;
}

int FontMeasurer::Descent(const LogFont& font) const
{
    return (EmPixels(font) * 212 + 500) / 1000;
}

CRect FontMeasurer::GlyphInk(const LogFont& font, char32_t) const
{
    const int em = EmPixels(font);
    return CRect(0, -em / 2, em / 2, em / 4);
}

int FontMeasurer::GlyphAdvance(const LogFont& font, char32_t) const
{
    return EmPixels(font) / 2;
}

const FontMeasurer& TheFontMeasurer()
{
    return *gMeasurer;
}

void SetFontMeasurer(const FontMeasurer* measurer)
{
    gMeasurer = measurer ? measurer : &kDefault;
}

std::vector<std::string> BreakTextLines(const FontMeasurer& measurer, const LogFont& font,
                                        const std::string& text, int width, unsigned flags)
{
    std::vector<std::string> paragraphs;
    if (flags & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        size_t start = 0;
        for (;;) {
            const size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            paragraphs.push_back(line);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE))
        return paragraphs;
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        std::string line;
        size_t pos = 0;
        while (pos <= paragraph.size()) {
            size_t next = paragraph.find(' ', pos);
            if (next == std::string::npos)
                next = paragraph.size();
            const std::string word = paragraph.substr(pos, next - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && measurer.TextExtent(font, candidate).cx > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            pos = next + 1;
        }
        lines.push_back(line);
    }
    return lines;
}
