// TextTestSupport.cpp: deterministic metrics for the text tests.
#include "text/tests/TextTestSupport.h"

#include "layout/xdc/XDC.h"
#include "text/TextFont.h"

#include <cstdlib>

bool FixedTestMetrics::Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode)
{
    ++_calls;
    if (_fail) {
        errorCode = 2;
        return false;
    }
    out.emSquare = 1000;
    out.ascent = 900;
    out.height = 1150;
    out.internalLeading = 150;
    out.externalLeading = 50;
    out.face = font.face == "Nowhere Sans" ? "Arial" : font.face;
    for (int c = 0; c < 256; ++c) {
        float w = 500;
        if (c == ' ' || c == '\t' || c == 'i' || c == 'l')
            w = 250;
        else if (c == 'm' || c == 'w')
            w = 800;
        else if (c == '-')
            w = 300;
        if (font.bold && c != ' ' && c != '\t')
            w += 50;
        out.widths[c] = w;
    }
    return true;
}

std::string FixedTestSymbols::SymbolName(int number)
{
    return number == 38 ? "accsharp" : "sym" + std::to_string(number);
}

int FixedTestSymbols::SymbolNumber(std::string_view name)
{
    std::string n(name);
    for (char& c : n)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "accsharp")
        return 38;
    if (n.rfind("sym", 0) == 0 && n.size() > 3)
        return std::atoi(n.c_str() + 3);
    return 0;
}

void FixedTestSymbols::NoteExtents(int, int noteSize, int& left, int& right)
{
    left = 60 * noteSize / 420;
    right = 120 * noteSize / 420;
}

float FixedTestSymbols::DrawSymbol(XDC& xdc, int, int number, int x, int y)
{
    xdc.DrawGlyph(x, y, static_cast<char32_t>(0xE000 + number));
    return 100 * xdc.GetScale();
}

int FixedTestSymbols::DrawNote(XDC& xdc, int code, int noteSize, int x, int y)
{
    xdc.DrawGlyphScaled(x, y, static_cast<char32_t>(0x1D100 + code));
    return 120 * noteSize / 420;
}

TextTest::TextTest()
{
    TheTextFontManager().Clear();
}

TextTest::~TextTest()
{
    TheTextFontManager().Clear();
}
