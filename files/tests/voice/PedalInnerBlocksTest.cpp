// PedalInnerBlocksTest.cpp: the inner pedal changes of a pedal line, each a "{name=value ...}" block.
#include "files/oxel/voice/VoiceParser.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/PedalLine.h"

#include <gtest/gtest.h>

namespace {

const PedalLine* OnlyPedalLine(const Voice& v)
{
    const PedalLine* found = nullptr;
    int count = 0;
    for (const SpannedObject* s : v._spans)
        if (const auto* line = dynamic_cast<const PedalLine*>(s)) {
            found = line;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

// The event indexes of a span's inner events, "1,2".
std::string InnerEvents(const Voice& v, const SpannedObject& s)
{
    std::string out;
    if (s.Inner())
        for (size_t i = 0; i < s.Inner()->size(); ++i)
            out += (i ? "," : "") + std::to_string(IndexOf(v, (*s.Inner())[i]));
    return out;
}

}  // namespace

TEST(PedalInnerBlocks, EveryPartIsKeptAndAnUnknownNameOnlyWarns)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("a PedalLine{len=4 inner={{i=2 dx=1 q=3} { i=3 }} color=(0,0,255)} h c d e End"),
              VoiceParser::kReadToEnd);
    const PedalLine* line = OnlyPedalLine(f.V());
    ASSERT_NE(line, nullptr) << f.Messages();
    EXPECT_EQ(InnerEvents(f.V(), *line), "1,2");
    EXPECT_TRUE(f.Said("Unknown parameter-name 'Q'")) << f.Messages();
}

TEST(PedalInnerBlocks, AMissingEqualsStopsTheReading)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("a PedalLine{len=3 inner={{i 2}}} h c d End"), VoiceParser::kStopped);
    EXPECT_TRUE(f.Said("Erwartetes Zeichen =")) << f.Messages();
}
