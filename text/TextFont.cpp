// TextFont.cpp: text font descriptions and their chooser records.
#include "text/TextFont.h"

#include "core/app/ProcessServices.h"
#include "core/stream/BinaryStream.h"
#include "layout/xdc/FontFamilies.h"

#include <cmath>
#include <map>

namespace {

int32_t Round(double v)
{
    return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// A height as the value plus 0.5 truncated toward zero. A scale read from a
// damaged file can take it past the range of int32: it is held at the range's
// ends (and a value that is no number becomes 0) instead of overflowing.
int32_t TruncatedHeight(double value)
{
    return TruncatedInt(value + 0.5);
}

TextFont FromPoints(double points, const std::string& face, const std::string& style)
{
    TextFont f;
    f.height = Round(points * 2540.0 / 72.27);
    f.face = face;
    f.charset = 0;
    f.bold = style.find('b') != std::string::npos;
    f.italic = style.find('i') != std::string::npos;
    f.underline = style.find('u') != std::string::npos;
    return f;
}

} // namespace

TextFont::TextFont() = default;

TextFont TextFont::TextFontFromDesc(double points, const std::string& face, const std::string& style)
{
    return FromPoints(points, face, style);
}

TextFont TextFont::TextFontFromCode(double points, char faceCode, const std::string& style)
{
    return FromPoints(points, FaceOfCode(faceCode), style);
}

TextFont TextFont::TextFontFromLogFont(const LogFont& lf)
{
    TextFont f;
    f.charset = lf.charSet;
    f.italic = lf.italic != 0;
    f.underline = lf.underline != 0;
    f.bold = lf.weight > 400;
    f.face = lf.faceName;
    f.height = static_cast<int32_t>(0.5 - lf.height * 2540.0 / 72.27);
    return f;
}

const char* TextFont::FaceOfCode(char code)
{
    switch (code) {
    case 'a': return "Arial";
    case 'c': return "Courier New";
    case 'g': return "Letter Gothic MT";
    case 'l': return "Lucida Sans Typewriter";
    default: return "Times New Roman";
    }
}

void TextFont::SetFace(const std::string& name)
{
    if (face.compare(0, 6, "@Arial") == 0)
        face = "Arial";
    else
        face = name;
}

void TextFont::ScaleHeight(double f)
{
    height = TruncatedHeight(height * f);
}

void TextFont::SetHeight(double value)
{
    height = TruncatedHeight(value);
}

bool TextFont::SameFace(const TextFont& other) const
{
    return face == other.face && bold == other.bold && italic == other.italic && underline == other.underline;
}

bool TextFont::operator==(const TextFont& other) const
{
    // The numbers first: a font list is searched with this, and most entries differ in height.
    return height == other.height && charset == other.charset && SameFace(other);
}

void TextFont::Serialize(BinaryStream& s)
{
    s.Serialize(face);
    s.Serialize(height);
    s.Serialize(bold);
    s.Serialize(italic);
    s.Serialize(charset);
    s.Serialize(underline);
}

void ClearLogFont(LogFont& lf)
{
    lf = LogFont{};
}

void FillLogFont(LogFont& lf, int height, const std::string& face, bool bold, bool italic,
                 bool underline, uint8_t charset)
{
    lf.height = height;
    lf.width = 0;
    lf.escapement = 0;
    lf.orientation = 0;
    lf.weight = bold ? 700 : 400;
    lf.italic = italic ? 1 : 0;
    lf.underline = underline ? 1 : 0;
    lf.strikeOut = 0;
    lf.charSet = charset;
    lf.faceName = face.substr(0, 31);
}

void LogFontFromTextFont(LogFont& lf, const TextFont& font)
{
    FillLogFont(lf, -static_cast<int>(font.height * 72.27 / 2540.0 + 0.5), font.face, font.bold,
                font.italic, font.underline, font.charset);
}

std::string FontDisplayName(const std::string& face, int charset)
{
    const char* suffix = nullptr;
    switch (charset) {
    case 161: suffix = "Greek"; break;
    case 162: suffix = "TUR"; break;
    case 177: suffix = "Hebr"; break;
    case 178: suffix = "Arab"; break;
    case 186: suffix = "Baltic"; break;
    case 204: suffix = "CYR"; break;
    case 238: suffix = "EE"; break;
    default: break;
    }
    return suffix ? face + " " + suffix : face;
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 2000;
    case 128: return 932;
    case 129: return 949;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 238: return 1250;
    default: return 0;
    }
}

std::vector<FontListEntry> BuildFontChooserList(const std::vector<FontFamilyRecord>& families)
{
    std::map<std::string, FontListEntry> byName;   // byte-wise order of display names
    for (const FontFamilyRecord& f : families) {
        if (f.raster || CodePageOfCharset(f.charset) < 1250)
            continue;
        FontListEntry e{f.charset, f.face, FontDisplayName(f.face, f.charset)};
        byName.emplace(e.displayName, e);
    }
    std::vector<FontListEntry> list;
    list.reserve(byName.size());
    for (auto& [name, entry] : byName)
        list.push_back(entry);
    return list;
}

std::vector<FontListEntry> InstalledFontChooserList()
{
    return BuildFontChooserList(TheFontFamilySource().Families());
}

FontListEntry FindFontByDisplayName(const std::vector<FontListEntry>& list, const std::string& name)
{
    for (const FontListEntry& e : list)
        if (e.displayName == name)
            return e;
    return list.empty() ? FontListEntry{} : list.front();
}
