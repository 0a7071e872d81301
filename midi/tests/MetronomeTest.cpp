// MetronomeTest.cpp: the click's settings and their Lua file, the beat display's
// words for each meter, and the clicker's program, accent and 2 ms rule.
#include "midi/Metronome.h"

#include "core/diag/ProblemList.h"
#include "midi/MidiPlayer.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ClickPort : MidiOutputPort
{
    std::vector<uint32_t> sent;
    void SendShort(uint32_t m) override { sent.push_back(m); }
    void AllNotesOff() override {}
};

}  // namespace

TEST(Metronome, BeatWordsFollowTheMeter)
{
    struct Case
    {
        int num, den, bar;
        std::vector<std::string> beats;
    };
    const std::vector<Case> cases = {
        {6, 8, 3, {"3 / 1", "3 / +", "3 / .", "3 / 2", "3 / +", "3 / ."}},
        {4, 8, 1, {"1 / 1", "1 / +", "1 / 2", "1 / +"}},
        {3, 8, 5, {"5 / 1", "5 / 2", "5 / 3"}},
        {2, 4, 5, {"5 / 1", "5 / 2"}},
        {4, 16, 2, {"2 / 1", "2 / .", "2 / +", "2 / ."}},
        {12, 8, 1, {"1 / 1", "1 / +", "1 / .", "1 / 2", "1 / +", "1 / .", "1 / 3", "1 / +", "1 / .", "1 / 4", "1 / +",
                    "1 / ."}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (int b = 1; b <= static_cast<int>(c.beats.size()); ++b)
            got.push_back(BeatText(b, c.bar, c.num, c.den));
        EXPECT_EQ(got, c.beats) << c.num << "/" << c.den;
    }
    EXPECT_EQ(BeatText(0, 3, 4, 4), "*");
    EXPECT_EQ(BeatText(2, 0, 4, 4), "*");
}

TEST(Metronome, SetTakesTheAccentsValuesForMinusOne)
{
    MetronomeSettings s;
    EXPECT_EQ(s, (MetronomeSettings{15, 115, 80, 74, 100, 100}));
    s.Set(9, 0, 76, -1, 127, -1);
    EXPECT_EQ(s, (MetronomeSettings{9, 0, 76, 76, 127, 127}));
}

TEST(Metronome, TheFileRoundTripsAndAForeignGlobalLeavesTheDefaults)
{
    TempFolder folder;
    const std::string path = (folder / "Metronome.lua").string();
    MetronomeSettings saved;
    saved.Set(9, 12, 37, 42, 110, 70);
    std::string error;
    ASSERT_TRUE(saved.Save(path, &error)) << error;
    const std::string text = TempFolder::Read(path);
    EXPECT_EQ(text.rfind("-- Einstellungen f\xC3\xBCr den Metronomklick\nmetronome = {\n", 0), 0u) << text;
    MetronomeSettings read;
    EXPECT_TRUE(read.Load(path));
    EXPECT_EQ(read, saved);

    // A value the file leaves out keeps the setting; a missing file changes nothing.
    TempFolder::Write(path, "metronome = { note1 = 60 }\n");
    MetronomeSettings partial;
    EXPECT_TRUE(partial.Load(path));
    EXPECT_EQ(partial, (MetronomeSettings{15, 115, 60, 74, 100, 100}));
    MetronomeSettings none;
    EXPECT_TRUE(none.Load((folder / "absent.lua").string()));
    EXPECT_EQ(none, MetronomeSettings{});

    ProblemList problems;
    ScopedProblemList quiet(&problems);
    for (const char* damaged : {"metronome = 7\n", "metronome = {\n"}) {
        TempFolder::Write(path, damaged);
        MetronomeSettings kept;
        std::string problem;
        EXPECT_FALSE(kept.Load(path, &problem)) << damaged;
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(kept, MetronomeSettings{});
    }
}

TEST(Metronome, TheClickerSendsTheProgramOnceAndDropsAClickWithinTwoMilliseconds)
{
    ClickPort port;
    MetronomeClicker clicker;
    clicker.Begin(MetronomeSettings{}, 1000);
    clicker.Click(port, true, 1000);
    clicker.Click(port, false, 1001);   // dropped
    clicker.Click(port, false, 1500);
    const std::vector<uint32_t> want = {0xCF | (115u << 8), 0x9F | (80u << 8) | (100u << 16),
                                        0x9F | (74u << 8) | (100u << 16)};
    EXPECT_EQ(port.sent, want);

    ClickPort drums;
    MetronomeSettings onDrums;
    onDrums.Set(9, 115, 76, 77, 90, -1);
    clicker.Begin(onDrums, 0);
    clicker.Click(drums, false, 0);
    EXPECT_EQ(drums.sent, (std::vector<uint32_t>{0x99 | (77u << 8) | (90u << 16)}));
}
