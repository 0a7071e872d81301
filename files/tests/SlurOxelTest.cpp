// SlurOxelTest.cpp: slurs read from voice text, written by the slur's own writer and
// read again: the text comes back the same and so does every stored member, on
// staves of several sizes (offsets are given for a staff 400 high).
#include "files/tests/StaffHeightOxel.h"
#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/Slur.h"
#include "voices/OxelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ReadVoice : VoiceFixture
{
    ReadVoice(const std::string& text, int size)
    {
        piece.GetStaff(0)->SetSizeSimple(size);
        EXPECT_EQ(Read(text), VoiceParser::kReadToEnd) << Messages() << text;
        piece.CutEmptyBars(true);
    }
};

struct SlurOxelCase
{
    const char* name;
    const char* text;
    const char* written;   // the slur's part of the written text
};

const SlurOxelCase kCases[] = {
    {"plain", "(c d )e f | End", "(4c d )e"},
    {"forced above", "(^c d )e f | End", "Slur{ dir=2}4c d )e"},
    {"dotted", "(:c d )e f | End", "Slur{ style=DOTTED}4c"},
    {"dashed below", "Slur{style=DASHED dir=-2}c d )e f | End", "Slur{ style=DASHED dir=-2}4c"},
    {"shaped", "Slur{points={4 10 20 10 60 -10 20 5 0}}c d )e f | End",
     "Slur{ points={4 10 20 10 60 -10 20 5 0 }}4c"},
    {"chain", "Slur{points={7 10 20 100 40 300 50 500 60 700 50 900 40 -5 10}}c d e )f | End",
     "Slur{ points={7 10 20 100 40 300 50 500 60 700 50 900 40 -5 10 }}4c"},
    {"crossing", "(c (d ){1}e f )g | End", "(4c (d ){1}e f )g"},
    {"variant", "Slur{variant=3 color=(10,20,30) alpha=60}c d )e f | End",
     "Slur{ variant=3 color=(10,20,30) alpha=60}4c"},
};

}  // namespace

TEST(SlurOxel, WrittenSlursReadBackTheSame)
{
    for (int size : {400, 520, 700, 800}) {
        for (const SlurOxelCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " on a staff " + std::to_string(size) + " high");
            ReadVoice first(c.text, size);
            const std::string written = WriteVoice(first.V());
            EXPECT_NE(written.find(c.written), std::string::npos) << written;
            ReadVoice second(written + " End", size);
            EXPECT_EQ(WriteVoice(second.V()), written);
            const auto a = Slurs(first.V());
            const auto b = Slurs(second.V());
            ASSERT_EQ(a.size(), b.size());
            ASSERT_FALSE(a.empty());
            for (size_t i = 0; i < a.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(b[i]->_count, a[i]->_count);
                EXPECT_EQ(b[i]->_points, a[i]->_points);
                EXPECT_EQ(b[i]->_autoPoints, a[i]->_autoPoints);
                EXPECT_EQ(b[i]->_flags, a[i]->_flags);
                EXPECT_EQ(b[i]->_dir, a[i]->_dir);
                EXPECT_EQ(b[i]->_style, a[i]->_style);
                EXPECT_EQ(b[i]->_variant, a[i]->_variant);
                EXPECT_EQ(b[i]->_theta, a[i]->_theta);
                EXPECT_EQ(std::vector<int>(b[i]->_color, b[i]->_color + 3),
                          std::vector<int>(a[i]->_color, a[i]->_color + 3));
            }
        }
    }
}

TEST(SlurOxel, ChainJointsKeepTheirShareOnALargerStaff)
{
    // The interior x of a chain is per mille of the way between the ends, not a
    // length: a staff 520 high scales the lengths by 1.3, the shares not at all.
    ReadVoice chain("Slur{points={7 10 20 100 40 300 50 500 60 700 50 900 40 -5 10}}c d e )f | End", 520);
    const auto slurs = Slurs(chain.V());
    ASSERT_EQ(slurs.size(), 1u);
    const Slur& s = *slurs[0];
    ASSERT_EQ(s._count, 7);
    ExpectChainJoints(s, {100, 300, 500, 700, 900}, {40, 50, 60, 50, 40}, 520);
    EXPECT_EQ(s._points[0], CPoint(13, -26));
    EXPECT_EQ(s._points[6], CPoint(static_cast<int>(std::lround(-5 * 1.3)), -13));
}

TEST(SlurOxel, SlursReachTheirEventsCounters)
{
    ReadVoice v("(c (d ){1}e f )g | End", 400);
    std::vector<int> starts, ends;
    for (const Event* e = v.V().GetFirstEvent(); e; e = e->_next) {
        starts.push_back(e->_slurStarts);
        ends.push_back(e->_slurEnds);
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(ends, (std::vector<int>{0, 0, 1, 0, 1}));
    // Deleting the slurs takes their counts off the events again.
    while (!v.V()._spans.empty())
        v.V().DeleteSpan(v.V()._spans.front());
    for (const Event* e = v.V().GetFirstEvent(); e; e = e->_next) {
        EXPECT_EQ(e->_slurStarts, 0);
        EXPECT_EQ(e->_slurEnds, 0);
    }
}
