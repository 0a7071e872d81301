// TextFontMeasurer.cpp: the measuring hook.
#include "text/TextFontMeasurer.h"

#include "text/FreeTypeFontMeasurer.h"
#include "text/TextFontManager.h"

namespace {

TextFontMeasurer* g_measurer = nullptr;

TextFontMeasurer& DefaultMeasurer()
{
    static FreeTypeFontMeasurer measurer;
    return measurer;
}

} // namespace

TextFontMeasurer& TheTextFontMeasurer()
{
    return g_measurer ? *g_measurer : DefaultMeasurer();
}

void SetTextFontMeasurer(TextFontMeasurer* measurer)
{
    g_measurer = measurer;
    ClearMeasuredFonts();
}

ScopedTextFontMeasurer::ScopedTextFontMeasurer(TextFontMeasurer* measurer) : _previous(g_measurer)
{
    SetTextFontMeasurer(measurer);
}

ScopedTextFontMeasurer::~ScopedTextFontMeasurer()
{
    SetTextFontMeasurer(_previous);
}
