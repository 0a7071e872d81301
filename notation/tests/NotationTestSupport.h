// NotationTestSupport.h: the shipped chord and fretboard tables loaded for a test.
#pragma once

#include "notation/ChordTable.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

inline void LoadShippedChordTable()
{
    ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
}

#include "core/diag/LogSink.h"
#include "text/TextFont.h"
#include "text/TextFontMeasurer.h"

#include <string>

// Collects what Trace writes while it lives.
class TraceRecorder : public LogSink
{
public:
    TraceRecorder() { SetLogWin(this); }
    ~TraceRecorder() override { SetLogWin(nullptr); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    void AddText(const char* text) override { _text += text; }
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

// Text fonts measured the same in every notation test, whatever runs first:
// every character 500 units of an em of 1000, "-" 300, a blank 250; the cell
// 1150 high with an ascent of 900.
class FixedTextMetrics : public TextFontMeasurer
{
public:
    bool Measure(const TextFont& font, TextFontMeasurement& out, int&) override
    {
        out.emSquare = 1000;
        out.ascent = 900;
        out.height = 1150;
        out.internalLeading = 150;
        out.externalLeading = 50;
        out.face = font.face;
        for (int c = 0; c < 256; ++c)
            out.widths[c] = c == ' ' ? 250 : c == '-' ? 300 : 500;
        return true;
    }
};
