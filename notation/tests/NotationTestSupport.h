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

#include <string>

// Collects what Trace writes while it lives.
class TraceCapture : public LogSink
{
public:
    TraceCapture() { SetLogWin(this); }
    ~TraceCapture() override { SetLogWin(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    void AddText(const char* text) override { _text += text; }
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};
