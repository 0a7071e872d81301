// BarSwingAndWedgeEndTest.cpp: the swing byte of a bar, and the old DynEnd word of the voice reader.
#include "document/MasterBar.h"
#include "files/oxel/voice/VoiceParser.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/Crescendo.h"

#include <gtest/gtest.h>

namespace {

// "from-to" event indexes of each wedge.
std::string WedgeRanges(const Voice& v)
{
    std::string out;
    for (const SpannedObject* s : v._spans)
        if (dynamic_cast<const Crescendo*>(s))
            out += (out.empty() ? "" : " ") + std::to_string(IndexOf(v, s->_from)) + "-" + std::to_string(IndexOf(v, s->_to));
    return out;
}

} // namespace

TEST(BarSwing, SetSwingOnTouchesOnlyTheSwingOnValue)
{
    const struct
    {
        unsigned char before;
        bool on;
        unsigned char after;
    } cases[] = {{0, true, 4}, {2, true, 6}, {3, true, 7}, {7, false, 3}, {4, false, 0}, {6, false, 2}, {0, false, 0}};
    for (const auto& c : cases) {
        MasterBar bar(nullptr, Key(), Meter());
        bar._swing = c.before;
        bar.SetSwingOn(c.on);
        EXPECT_EQ(bar._swing, c.after) << int(c.before) << " " << c.on;
    }
}

TEST(BarSwing, SwingCommandMarksTheBarAndSetsItsValue)
{
    VoiceFixture f;
    f.Read("Swing 1 c | Swing 0 d | e End");
    const MasterBarList& bars = f.piece.GetBarList();
    EXPECT_EQ(bars[0]->_swing & 6, 6);
    EXPECT_EQ(bars[1]->_swing & 6, 2);
    EXPECT_EQ(bars[2]->_swing & 6, 0);
}

TEST(VoiceWedgeEnds, DynEndWarnsAndEndsTheLastOpenWedge)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("Cresc c d DynEnd e f DynEnd g End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("DynEnd deprecated!")) << f.Messages();
    EXPECT_EQ(WedgeRanges(f.V()), "0-2");
    EXPECT_TRUE(f.Said("Ignore DynEnd")) << f.Messages();   // the second has no wedge left to end
}
