// TextTestSupport.h: deterministic font metrics, music symbols and a plain
// text class for the text tests.
#pragma once

#include "text/TextBase.h"
#include "text/TextFontManager.h"
#include "text/TextFontMeasurer.h"
#include "text/TextSymbols.h"

#include <gtest/gtest.h>

#include <string>

// Em square 1000, ascent 900, descent 250, external leading 50; a blank 250
// units wide, "i" and "l" 250, "m" and "w" 800, "-" 300, every other code 500;
// bold adds 50 to every letter. The face is reported as asked, except
// "Nowhere Sans", which the system replaces by "Arial".
class FixedTestMetrics : public TextFontMeasurer
{
public:
    bool Measure(const TextFont& font, TextFontMeasurement& out, int& errorCode) override;
    int _calls = 0;
    bool _fail = false;
};

// Symbols named "sym<N>" (38 is "accsharp"), each 100 wide; note symbols
// extend 60 left and 120 right at note size 420.
class FixedTestSymbols : public TextSymbolSource
{
public:
    std::string SymbolName(int number) override;
    int SymbolNumber(std::string_view name) override;
    int FontIndex() override { return 3; }
    float SymbolWidth(int, int) override { return 100; }
    void NoteExtents(int code, int noteSize, int& left, int& right) override;
    float DrawSymbol(XDC& xdc, int fontIndex, int number, int x, int y) override;
    int DrawNote(XDC& xdc, int code, int noteSize, int x, int y) override;
};

// A text whose change notifications are counted.
class PlainText : public TextBase
{
public:
    using TextBase::TextBase;
    void NotifyChanged() override { ++_notified; }
    int _notified = 0;
};

// Installs the fixed metrics and symbols and starts from an empty font list.
class TextTest : public ::testing::Test
{
protected:
    TextTest();
    ~TextTest() override;

    FixedTestMetrics _metrics;
    FixedTestSymbols _symbols;
    ScopedTextFontMeasurer _scopedMetrics{&_metrics};
    ScopedTextSymbolSource _scopedSymbols{&_symbols};
};
