// TextSymbols.h: what formatted text needs of the music font and of note
// symbols: symbol names for the markup, symbol and note widths for layout,
// and their drawing. The program's source answers from the music font
// (TheMusicFontManager); tests install a source with fixed widths.
#pragma once

#include <string>
#include <string_view>

class XDC;

class TextSymbolSource
{
public:
    virtual ~TextSymbolSource() = default;
    // The name of a symbol number 1..310 as the markup writes it.
    virtual std::string SymbolName(int number) = 0;
    // The symbol number of a name (any letter case), 0 when unknown.
    virtual int SymbolNumber(std::string_view name) = 0;
    // The music font index texts use (size 700, scale 1.0).
    virtual int FontIndex() = 0;
    // Width (ink right minus left) of a symbol at document scale, 1/100 mm.
    virtual float SymbolWidth(int fontIndex, int number) = 0;
    // The left and right extent of a note symbol (code 2, 4, 8, 16, +1 dotted)
    // of the given note size, 1/100 mm.
    virtual void NoteExtents(int code, int noteSize, int& left, int& right) = 0;
    // Draws a symbol with its baseline origin at device pixel (x, y) in the
    // text colour; returns its advance in device pixels.
    virtual float DrawSymbol(XDC& xdc, int fontIndex, int number, int x, int y) = 0;
    // Draws a note symbol at (x, y) in 1/100 mm (baseline); returns its right
    // extent in 1/100 mm.
    virtual int DrawNote(XDC& xdc, int code, int noteSize, int x, int y) = 0;
};

TextSymbolSource& TheTextSymbolSource();
void SetTextSymbolSource(TextSymbolSource* source);   // not owned; null restores the default

class ScopedTextSymbolSource
{
public:
    explicit ScopedTextSymbolSource(TextSymbolSource* source);
    ~ScopedTextSymbolSource();
    ScopedTextSymbolSource(const ScopedTextSymbolSource&) = delete;
    ScopedTextSymbolSource& operator=(const ScopedTextSymbolSource&) = delete;

private:
    TextSymbolSource* _previous;
};
