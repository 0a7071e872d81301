// FreeTypeFontMeasurer.cpp: text font metrics from font files through FreeType.
#include "text/FreeTypeFontMeasurer.h"

#include "core/text/CodePage.h"
#include "core/text/StringUtils.h"
#include "text/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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

// The files of one family by style: 0 regular, 1 bold, 2 italic, 3 bold italic.
struct FreeTypeFontMeasurer::Family
{
    std::string name;
    std::string files[4];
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

std::vector<std::filesystem::path> FontFolders()
{
    std::vector<std::filesystem::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folders.emplace_back(std::filesystem::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    return folders;
}

int StyleIndex(bool bold, bool italic)
{
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

} // namespace

FreeTypeFontMeasurer::FreeTypeFontMeasurer() : _lib(std::make_unique<Library>()) {}

FreeTypeFontMeasurer::~FreeTypeFontMeasurer() = default;

void FreeTypeFontMeasurer::ScanInstalledFonts()
{
    _scanned = true;
    if (!_lib->lib)
        return;
    for (const std::filesystem::path& folder : FontFolders()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            continue;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 folder, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string ext = Lower(it->path().extension().string());
            if (ext != ".ttf" && ext != ".otf")
                continue;
            FT_Face face = nullptr;
            if (FT_New_Face(_lib->lib, it->path().c_str(), 0, &face) != 0)
                continue;
            if (face->family_name && FT_IS_SCALABLE(face)) {
                const std::string key = Upper(face->family_name);
                auto& family = _families[key];
                if (!family) {
                    family = std::make_unique<Family>();
                    family->name = face->family_name;
                }
                const int style = StyleIndex(face->style_flags & FT_STYLE_FLAG_BOLD,
                                             face->style_flags & FT_STYLE_FLAG_ITALIC);
                if (family->files[style].empty())
                    family->files[style] = it->path().string();
            }
            FT_Done_Face(face);
        }
    }
}

std::string FreeTypeFontMeasurer::FindFile(const std::string& face, bool bold, bool italic,
                                           std::string& usedFace)
{
    if (!_scanned)
        ScanInstalledFonts();
    std::string key = Upper(face);
    usedFace = face;
    for (const Alias& a : kAliases)
        if (key == a.face) {
            key = a.family;
            break;
        }
    auto it = _families.find(key);
    if (it == _families.end()) {
        // Not installed: the system's substitute, under the face it is known by.
        usedFace = "Arial";
        it = _families.find("LIBERATION SANS");
        if (it == _families.end())
            return {};
    }
    const Family& family = *it->second;
    const int wanted = StyleIndex(bold, italic);
    for (int style : {wanted, wanted & 1, wanted & 2, 0})
        if (!family.files[style].empty())
            return family.files[style];
    for (const std::string& f : family.files)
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
    FT_Face face = nullptr;
    if (FT_New_Face(_lib->lib, file.c_str(), 0, &face) != 0) {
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
    FT_Done_Face(face);
    _measured[key] = out;
    return true;
}
