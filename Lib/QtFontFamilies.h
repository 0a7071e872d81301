// QtFontFamilies.h: the installed font families as the system's font database
// reports them, one record per family and writing system that a Windows
// character set names.
#pragma once

#include "layout/xdc/FontFamilies.h"

class QtFontFamilySource : public FontFamilySource
{
public:
    std::vector<FontFamilyRecord> Families() override;
    std::string FaceInUse(const std::string& face) override;
};
