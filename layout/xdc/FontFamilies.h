// FontFamilies.h: the installed font families with their character sets, as
// font choosers list them. The window library installs the system's list; the
// default (batch runs, tests) knows no families.
#pragma once

#include "platform/ScopedHook.h"

#include <string>
#include <vector>

// One family in one character set (Windows character-set numbers: 0 ANSI,
// 2 symbol, 161 Greek, 177 Hebrew, 178 Arabic, 204 Cyrillic, ...).
struct FontFamilyRecord
{
    std::string face;     // Windows-1252
    int charset = 0;
    bool raster = false;  // bitmap fonts are never offered
};

class FontFamilySource
{
public:
    virtual ~FontFamilySource() = default;
    virtual std::vector<FontFamilyRecord> Families() = 0;
    // The face the system draws when `face` is asked for (a substitute when it lacks that
    // family). Without a system to ask, the face itself.
    virtual std::string FaceInUse(const std::string& face) { return face; }
};

FontFamilySource& TheFontFamilySource();
// Installs `source` (not owned; nullptr restores the empty default).
void SetFontFamilySource(FontFamilySource* source);
using ScopedFontFamilySource = ScopedHook<&SetFontFamilySource>;
