// BeamBarsTest.cpp: the bars a beam lies in, and the last bar of the system line a bar is on.
#include "notation/Beam.h"

#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two eighths in each of six bars.
struct BarEighths : VoicePiece
{
    std::vector<SONote*> e;
    BarEighths() : VoicePiece(6)
    {
        for (int b = 0; b < 6; ++b)
            for (int i = 0; i < 2; ++i)
                e.push_back(Chord(b, kEighthValue));
    }
    // Bar b on system line `line`, which ends at bar `last`.
    void Place(int b, int line, int last)
    {
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        bar->_lineNumber = static_cast<int16_t>(line);
        bar->_lastBarnumInLine = static_cast<int16_t>(last);
    }
};

}  // namespace

TEST(BeamBars, ABeamLiesInTheBarsOfItsEventsOrOfItsMarkers)
{
    BarEighths f;
    Beam whole(f.voice, f.e[3], f.e[6]);   // bar 1 to bar 3
    EXPECT_EQ(whole.StartBar(), 1);
    EXPECT_EQ(whole.EndBar(), 3);

    // A piece of a beam cut at a system line keeps the bars its markers give.
    Beam piece(whole);
    piece._fromMode = 0;
    piece._fromBar = 2;
    EXPECT_EQ(piece.StartBar(), 2);
    EXPECT_EQ(piece.EndBar(), 3);
    whole._toMode = 1;
    whole._toBar = 1;
    EXPECT_EQ(whole.StartBar(), 1);
    EXPECT_EQ(whole.EndBar(), 1);

    // Without events and markers a beam lies in no bar.
    Beam empty(f.voice);
    EXPECT_EQ(empty.StartBar(), -1);
    EXPECT_EQ(empty.EndBar(), -1);
}

TEST(BeamBars, TheLastBarOfALineComesFromLineBreaking)
{
    const struct
    {
        const char* name;
        int lines[6][2];   // line number and last bar of the line, per bar
        int bar;
        int expected;
    } cases[] = {
        {"not laid out", {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, 2, 2},
        {"first line", {{0, 2}, {0, 2}, {0, 2}, {1, 5}, {1, 5}, {1, 5}}, 0, 2},
        {"middle of the second line", {{0, 2}, {0, 2}, {0, 2}, {1, 5}, {1, 5}, {1, 5}}, 4, 5},
        {"a line of one bar", {{0, 0}, {1, 1}, {2, 5}, {2, 5}, {2, 5}, {2, 5}}, 1, 1},
        // The view of one system numbers its bars 0; the bars after it keep what the pages
        // gave them, which may be line 0 as well. The system still ends where it ends.
        {"one system beside stale page lines", {{0, 2}, {0, 2}, {0, 2}, {0, 4}, {0, 4}, {1, 5}}, 1, 2},
        // A bar inserted after line breaking is on no line until the next one.
        {"a bar not on a line yet", {{0, 2}, {-1, -1}, {0, 2}, {1, 5}, {1, 5}, {1, 5}}, 1, 1},
        // Numbers left from before bars were removed are not trusted beyond the voice.
        {"beyond the voice", {{0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}}, 3, 5},
        {"behind the bar", {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {1, 5}, {1, 5}}, 3, 3},
        {"no such bar", {{0, 2}, {0, 2}, {0, 2}, {1, 5}, {1, 5}, {1, 5}}, 7, 7},
    };
    for (const auto& c : cases) {
        BarEighths f;
        for (int b = 0; b < 6; ++b)
            f.Place(b, c.lines[b][0], c.lines[b][1]);
        EXPECT_EQ(f.V().LastBarOfLine(c.bar), c.expected) << c.name;
    }
}
