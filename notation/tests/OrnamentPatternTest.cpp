#include "notation/OrnamentPattern.h"

#include "core/MusicTerms/AlterationTable.h"

#include <gtest/gtest.h>

namespace {

using Notes = std::vector<std::pair<int, int>>;

}  // namespace

TEST(OrnamentPattern, Parsing)
{
    EXPECT_EQ(OrnamentPattern("55").Steps(), Notes({{0, 512}}));   // one note of two units
    EXPECT_EQ(OrnamentPattern("5565~").Steps(), Notes({{0, 512}, {1, 256}, {0, 256}, {100, 256}}));
    EXPECT_EQ(OrnamentPattern("5~").Steps(), Notes({{0, 256}}));   // a repeat needs two notes
    EXPECT_EQ(OrnamentPattern("6545").Steps(), Notes({{1, 256}, {0, 256}, {-1, 256}, {0, 256}}));
}

TEST(OrnamentPattern, TrillsRepeatWhileTimeIsLeft)
{
    AlterationTable alterations;
    const OrnamentPattern* trill = OrnamentPatterns::Instance().Find(42);   // "tr"
    ASSERT_NE(trill, nullptr);
    Notes out;
    // C (step 28 in octave 4, pitch 0 at step 0): main note, D above.
    trill->Render(120, 480, 28, alterations, 0, out);
    EXPECT_EQ(out, Notes({{48, 240}, {50, 120}, {48, 120}}));   // no time left for a repeat
    trill->Render(120, 960, 28, alterations, 0, out);
    EXPECT_EQ(out, Notes({{48, 240}, {50, 120}, {48, 120}, {50, 120}, {48, 120}, {50, 120}, {48, 120}}));
    trill->Render(0, 960, 28, alterations, 0, out);   // no time per unit: no endless repeat
    EXPECT_EQ(out.size(), 3u);
}

TEST(OrnamentPattern, TurnsFollowTheAlterations)
{
    AlterationTable alterations;
    alterations.SetAt(34, -1);   // B flat above A
    const OrnamentPattern* turn = OrnamentPatterns::Instance().Find(37);   // "s": above, main, below, main
    ASSERT_NE(turn, nullptr);
    Notes out;
    turn->Render(60, 240, 33, alterations, 0, out);   // A
    EXPECT_EQ(out, Notes({{58, 60}, {57, 60}, {55, 60}, {57, 60}}));
    EXPECT_EQ(OrnamentPatterns::Instance().Find(1), nullptr);
    turn->Render(60, 240, 0, alterations, 0, out);   // below step 0 into the octave under it
    EXPECT_EQ(out[2].first, -1);
}
