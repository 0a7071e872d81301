// TextSymbols.cpp: the symbol source hook of formatted texts.
#include "text/TextSymbols.h"

#include <string>

namespace {

// Until the music font is set up: symbols are named by their numbers (which
// the markup reader takes back) and take no width.
class NumberedSymbols : public TextSymbolSource
{
public:
    std::string SymbolName(int number) override { return std::to_string(number); }
    int SymbolNumber(std::string_view) override { return 0; }
    int FontIndex() override { return 0; }
    float SymbolWidth(int, int) override { return 0; }
    void NoteExtents(int, int, int& left, int& right) override { left = right = 0; }
    float DrawSymbol(XDC&, int, int, int, int) override { return 0; }
    int DrawNote(XDC&, int, int, int, int) override { return 0; }
};

TextSymbolSource* g_source = nullptr;

} // namespace

TextSymbolSource& TheTextSymbolSource()
{
    static NumberedSymbols fallback;
    return g_source ? *g_source : fallback;
}

void SetTextSymbolSource(TextSymbolSource* source)
{
    g_source = source;
}

ScopedTextSymbolSource::ScopedTextSymbolSource(TextSymbolSource* source) : _previous(g_source)
{
    g_source = source;
}

ScopedTextSymbolSource::~ScopedTextSymbolSource()
{
    g_source = _previous;
}
