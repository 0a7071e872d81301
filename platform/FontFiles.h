// FontFiles.h: the installed font files of a family, as the system's font
// configuration lists them from its own cache, so that finding a face opens no
// font file.
#pragma once

#include <string>
#include <vector>

struct InstalledFontFile
{
    std::string file;
    int weight = 80;     // 80 regular, 200 bold (the font configuration's scale)
    int width = 100;     // 100 normal, below condensed, above expanded
    bool italic = false; // italic or oblique
};

// The scalable files of the family whose name is `family` (any of the names the
// family goes by; letter case ignored, blanks not), each file's first face
// only. Empty when no such family is installed or the font configuration
// cannot be read.
std::vector<InstalledFontFile> InstalledFontFilesOf(const std::string& family);
