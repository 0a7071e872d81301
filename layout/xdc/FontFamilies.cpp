// FontFamilies.cpp: the installed font-family source.
#include "layout/xdc/FontFamilies.h"

namespace {

class NoFamilies : public FontFamilySource
{
public:
    std::vector<FontFamilyRecord> Families() override { return {}; }
};

NoFamilies gNoFamilies;
FontFamilySource* gSource = &gNoFamilies;

} // namespace

FontFamilySource& TheFontFamilySource()
{
    return *gSource;
}

void SetFontFamilySource(FontFamilySource* source)
{
    gSource = source ? source : &gNoFamilies;
}
