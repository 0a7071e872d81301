// FreeTypeFontMeasurer.cpp: text font metrics from font files through FreeType.
#include "text/FreeTypeFontMeasurer.h"

#include "core/text/CodePage.h"
#include "core/text/StringUtils.h"
#include "platform/FontFiles.h"
#include "text/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

struct FreeTypeFontMeasurer::Library
{
    FT_Library lib = nullptr;
    Library() { FT_Init_FreeType(&lib); }
    ~Library()
    {
        if (lib)
            FT_Done_FreeType(lib);
    }
};

namespace {

struct Alias
{
    const char* face;
    const char* family;
};

// Faces that documents name and that count as installed.
const Alias kAliases[] = {
    {"ARIAL", "LIBERATION SANS"},
    {"TIMES NEW ROMAN", "LIBERATION SERIF"},
    {"COURIER NEW", "LIBERATION MONO"},
    {"LETTER GOTHIC MT", "LIBERATION MONO"},
    {"LUCIDA SANS TYPEWRITER", "LIBERATION MONO"},
    {"LUCIDA CONSOLE", "LIBERATION MONO"},
    {"WXMONO", "LIBERATION MONO"},
};

int StyleIndex(bool bold, bool italic)
{
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

// The family's file for each style: of the files that fit a style, the one
// nearest to the regular (or bold) weight at normal width, so that a family
// with condensed or light members still gives its plain face.
std::unique_ptr<FreeTypeFontMeasurer::Family> FamilyFromFiles(const std::string& name,
                                                              const std::vector<InstalledFontFile>& files)
{
    if (files.empty())
        return nullptr;
    auto family = std::make_unique<FreeTypeFontMeasurer::Family>();
    family->name = name;
    int best[4] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    for (const InstalledFontFile& f : files) {
        const bool bold = f.weight >= 200;
        const int style = StyleIndex(bold, f.italic);
        const int distance = std::abs(f.weight - (bold ? 200 : 80)) + 4 * std::abs(f.width - 100);
        // Equal candidates: the first file by name, whatever order the system lists them in.
        if (distance < best[style] || (distance == best[style] && f.file < family->files[style])) {
            best[style] = distance;
            family->files[style] = f.file;
        }
    }
    return family;
}

} // namespace

FreeTypeFontMeasurer::FreeTypeFontMeasurer() : _lib(std::make_unique<Library>()) {}

FreeTypeFontMeasurer::~FreeTypeFontMeasurer()
{
    for (auto& [file, face] : _faces)
        if (face)
            FT_Done_Face(face);
}

const FreeTypeFontMeasurer::Family* FreeTypeFontMeasurer::FindFamily(const std::string& key)
{
    // Every measurer of the run shares what the system said about a family; no
    // font file is opened to find one.
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<Family>> families;   // upper-cased name; null: not installed
    std::lock_guard<std::mutex> lock(guard);
    auto it = families.find(key);
    if (it == families.end())
        it = families.emplace(key, FamilyFromFiles(key, InstalledFontFilesOf(key))).first;
    return it->second.get();
}

std::string FreeTypeFontMeasurer::FindFile(const std::string& face, bool bold, bool italic,
                                           std::string& usedFace)
{
    std::string key = Upper(face);
    usedFace = face;
    for (const Alias& a : kAliases)
        if (key == a.face) {
            key = a.family;
            break;
        }
    const Family* family = FindFamily(key);
    if (!family) {
        // Not installed: the system's substitute, under the face it is known by.
        usedFace = "Arial";
        family = FindFamily("LIBERATION SANS");
        if (!family)
            return {};
    }
    const int wanted = StyleIndex(bold, italic);
    for (int style : {wanted, wanted & 1, wanted & 2, 0})
        if (!family->files[style].empty())
            return family->files[style];
    for (const std::string& f : family->files)
        if (!f.empty())
            return f;
    return {};
}

bool FreeTypeFontMeasurer::Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode)
{
    std::string usedFace;
    const std::string file = FindFile(font.face, font.bold, font.italic, usedFace);
    if (file.empty() || !_lib->lib) {
        errorCode = 2;
        return false;
    }
    const std::pair<std::string, int> key(file, font.charset == 2 ? 2 : font.charset == 238 ? 238 : 0);
    if (const auto known = _measured.find(key); known != _measured.end()) {
        out = known->second;
        out.face = usedFace;
        return true;
    }
    // A file is opened once, however many code pages it is measured for.
    FT_Face& face = _faces[file];
    if (!face && FT_New_Face(_lib->lib, file.c_str(), 0, &face) != 0) {
        face = nullptr;
        errorCode = 2;
        return false;
    }
    const bool symbol = font.charset == 2 && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
    if (!symbol)
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    const int em = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    float ascent = static_cast<float>(face->ascender);
    float descent = static_cast<float>(-face->descender);
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    float external = 0;
    if (hhea) {
        const float gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        external = std::max(0.0f, gap);
    }
    out.emSquare = em;
    out.height = ascent + descent;
    out.ascent = ascent;
    out.internalLeading = out.height - static_cast<float>(em);
    out.externalLeading = external;
    out.face = usedFace;

    // The fallback width of codes the face has no glyph for: its default glyph.
    // The advances alone, in design units, without loading the outlines.
    auto advance = [face](FT_UInt glyph, float& width) {
        FT_Fixed units = 0;
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != 0)
            return false;
        width = static_cast<float>(units);
        return true;
    };
    float fallback = 0;
    advance(0, fallback);
    const CodePage page = font.charset == 238 ? CodePage::Windows1250 : CodePage::Windows1252;
    for (int code = 0; code < 256; ++code) {
        const FT_ULong uc = symbol ? 0xF000u + static_cast<FT_ULong>(code)
                                   : static_cast<FT_ULong>(ByteToUnicode(static_cast<unsigned char>(code), page));
        const FT_UInt glyph = FT_Get_Char_Index(face, uc);
        float w = fallback;
        if (glyph != 0 && !advance(glyph, w))
            w = fallback;
        out.widths[code] = w;
    }
    // A tab measures as a blank.
    out.widths[9] = out.widths[32];
    _measured[key] = out;
    return true;
}
