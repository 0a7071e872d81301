// TextFont.h: the description of a text font (size, face, switches, character
// set), its conversions to and from the font-chooser record, and the entries of
// font chooser lists.
#pragma once

#include "layout/xdc/XdcTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;

class TextFont
{
public:
    // 10 pt Times New Roman, plain, character set 0.
    TextFont();

    // Height from a size in TeX points (p x 2540/72.27, rounded half away from
    // zero); style letters 'b', 'i', 'u'.
    static TextFont TextFontFromDesc(double points, const std::string& face, const std::string& style);
    // The same with the face from a face code: 'a' Arial, 'c' Courier New,
    // 'g' Letter Gothic MT, 'l' Lucida Sans Typewriter, any other Times New Roman.
    static TextFont TextFontFromCode(double points, char faceCode, const std::string& style);
    static TextFont TextFontFromLogFont(const LogFont& lf);
    static const char* FaceOfCode(char code);

    void SetFaceByCode(char code) { face = FaceOfCode(code); }
    void SetCharset(uint8_t c) { charset = c; }
    void SetUnderline(bool on) { underline = on; }
    // A face that begins with "@Arial" becomes "Arial"; otherwise `name`.
    void SetFace(const std::string& name);
    // height = (int)(height x f + 0.5).
    void ScaleHeight(double f);
    // height = the value plus 0.5 truncated toward zero.
    void SetHeight(double value);

    bool SameFace(const TextFont& other) const;
    bool operator==(const TextFont& other) const;
    bool operator!=(const TextFont& other) const { return !(*this == other); }

    void Serialize(BinaryStream& s);

    // The size in points, height x 72.27/2540.
    double Points() const { return height * 72.27 / 2540.0; }

    int32_t height = 351;              // 1/100 mm
    std::string face = "Times New Roman";
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint8_t charset = 0;               // Windows character-set number
};

void ClearLogFont(LogFont& lf);
void FillLogFont(LogFont& lf, int height, const std::string& face, bool bold, bool italic,
                 bool underline, uint8_t charset);
// The font-chooser record of a font: height = -(whole points of the height).
void LogFontFromTextFont(LogFont& lf, const TextFont& font);

// One row of a font chooser list.
struct FontListEntry
{
    int charset = 0;
    std::string face;
    std::string displayName;

    static bool SameFace(const FontListEntry& a, const FontListEntry& b) { return a.face == b.face; }
    static bool LessByDisplayName(const FontListEntry& a, const FontListEntry& b)
    {
        return a.displayName < b.displayName;
    }
};

// The face, with " Greek", " TUR", " Hebr", " Arab", " Baltic", " CYR" or " EE"
// for the character sets 161, 162, 177, 178, 186, 204, 238.
std::string FontDisplayName(const std::string& face, int charset);
// The Windows code page of a character set: 0 -> 1252, 2 -> 2000, 128 -> 932,
// 129 -> 949, 136 -> 950, 161 -> 1253, 162 -> 1254, 177 -> 1255, 178 -> 1256,
// 186 -> 1257, 204 -> 1251, 238 -> 1250, any other 0.
int CodePageOfCharset(int charset);
struct FontFamilyRecord;

// The rows of a font chooser from the installed families: raster fonts and
// character sets below code page 1250 (the East Asian ones and any unknown
// set) are left out; sorted by display name, each display name once.
std::vector<FontListEntry> BuildFontChooserList(const std::vector<FontFamilyRecord>& families);
// The same from the installed family source (TheFontFamilySource).
std::vector<FontListEntry> InstalledFontChooserList();
// The entry whose display name equals `name`, else the first of the list
// (an empty entry for an empty list).
FontListEntry FindFontByDisplayName(const std::vector<FontListEntry>& list, const std::string& name);
