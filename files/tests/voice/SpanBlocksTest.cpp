// SpanBlocksTest.cpp: the "{name=value ...}" blocks of tremolos, octave lines and pedal lines:
// an unknown name is reported once and changes nothing else, and a block stops at a missing '='.
#include "files/oxel/voice/VoiceParser.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/Ottava.h"

#include <gtest/gtest.h>

namespace {

// Each octave line of the voice with its kind and offsets.
std::string Ottavas(const Voice& v)
{
    std::string out;
    for (const SpannedObject* s : v._spans)
        if (const auto* o = dynamic_cast<const Ottava*>(s))
            out += "kind " + std::to_string(o->_ottavaKind) + " color " + std::to_string(o->_color) + ";";
    return out;
}

} // namespace

TEST(SpanBlocks, AnUnknownNameOnlyWarns)
{
    const struct
    {
        const char* with;
        const char* without;
    } cases[] = {
        {"RTremolo{8 bogus=1 T=3} c d End", "RTremolo{8 T=3} c d End"},
        {"RTremolo{16 dy=2 bogus={a b}} c d End", "RTremolo{16 dy=2} c d End"},
        {"Ottava{8 dy=1 bogus=2 color=(255,0,0)} c d EndOttava e End", "Ottava{8 dy=1 color=(255,0,0)} c d EndOttava e End"},
        {"Ottava{-15 bogus=2} c d EndOttava e End", "Ottava{-15} c d EndOttava e End"},
        {"a PedalLine{len=2 bogus=1 dy=2} h c End", "a PedalLine{len=2 dy=2} h c End"},
    };
    for (const auto& c : cases)
        ExpectOnlyTheUnknownNameWarns(c.with, c.without, Ottavas);
}

TEST(SpanBlocks, AMissingEqualsStopsTheReading)
{
    for (const char* text : {"RTremolo{8 dy 2} c d End", "Ottava{8 dy 1} c d EndOttava End"}) {
        SCOPED_TRACE(text);
        VoiceFixture f;
        EXPECT_EQ(f.Read(text), VoiceParser::kStopped);
        EXPECT_TRUE(f.Said("Erwartetes Zeichen =")) << f.Messages();
    }
}
