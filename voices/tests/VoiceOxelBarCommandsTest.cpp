// VoiceOxelBarCommandsTest.cpp: the bar-level settings a voice block writes (clef and brace
// display, stretch, bar number placement, swing) read back unchanged, and jumps after the last bar.
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/tests/PieceOxelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kTwoBars = "Music\nStaff{}\nVoice\n 4c d e f | g a b c |\nEnd\nEnd\n";

MasterBar& Bar(Piece& piece, int i)
{
    return *piece.GetBarList().GetBar(static_cast<unsigned>(i));
}

struct BarSettings
{
    int clef, brace, stretch, dx, dy, step, swing;
    bool stepGiven;
};

BarSettings SettingsOf(const MasterBar& b)
{
    return {b._clefDisplay, b._braceDisplay, b._userStretch, b._numberOffset.x, b._numberOffset.y,
            b._step,        b._swing & 6,    b._stepGiven};
}

void ExpectSame(const BarSettings& a, const BarSettings& b)
{
    EXPECT_EQ(a.clef, b.clef);
    EXPECT_EQ(a.brace, b.brace);
    EXPECT_EQ(a.stretch, b.stretch);
    EXPECT_EQ(a.dx, b.dx);
    EXPECT_EQ(a.dy, b.dy);
    EXPECT_EQ(a.stepGiven, b.stepGiven);
    if (a.stepGiven) {
        EXPECT_EQ(a.step, b.step);
    }
    EXPECT_EQ(a.swing, b.swing);
}

}  // namespace

TEST(VoiceOxelBarCommands, BarSettingsAreWrittenAndReadBack)
{
    struct Case
    {
        const char* name;
        void (*set)(MasterBar&);
        const char* word;
    };
    const Case cases[] = {
        {"clef shown", [](MasterBar& b) { b._clefDisplay = 2; }, "ShowClef "},
        {"brace shown", [](MasterBar& b) { b._braceDisplay = 2; }, "ShowBrace "},
        {"stretch", [](MasterBar& b) { b._userStretch = 30; }, "Stretch 30 "},
        {"narrower", [](MasterBar& b) { b._userStretch = -20; }, "Stretch -20 "},
        {"number moved", [](MasterBar& b) { b._numberOffset = CPoint(120, -80); }, "Barnumber{ dx=120 dy=80}"},
        {"number step", [](MasterBar& b) { b.SetStep(4); }, "Barnumber{ step=4}"},
        {"swing on", [](MasterBar& b) { b._swing = 2 | 4; }, " Swing 1 "},
        {"swing off", [](MasterBar& b) { b._swing = 2; }, " Swing 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceFromOxel first(kTwoBars);
        ASSERT_NE(first.piece, nullptr);
        const std::string plain = PieceOxel(*first.piece);
        c.set(Bar(*first.piece, 1));
        const BarSettings wanted = SettingsOf(Bar(*first.piece, 1));
        const std::string text = PieceOxel(*first.piece);
        EXPECT_EQ(plain.find(c.word), std::string::npos);
        EXPECT_NE(text.find(c.word), std::string::npos) << text;

        PieceFromOxel second(text);
        ASSERT_NE(second.piece, nullptr);
        ExpectSame(SettingsOf(Bar(*second.piece, 1)), wanted);
        ExpectSame(SettingsOf(Bar(*second.piece, 0)), SettingsOf(Bar(*first.piece, 0)));
        EXPECT_EQ(PieceOxel(*second.piece), text);
    }
}

TEST(VoiceOxelBarCommands, JumpsAtTheEndOfTheLastBarAreWrittenAfterIt)
{
    PieceFromOxel first(kTwoBars);
    ASSERT_NE(first.piece, nullptr);
    first.piece->GetBarList().GetBar(2)->SetJumpListFixed({0, kJumpStop});
    const std::string text = PieceOxel(*first.piece);
    const size_t jump = text.find("JumpToBar{");
    ASSERT_NE(jump, std::string::npos) << text;
    EXPECT_GT(jump, text.rfind("c |"));

    PieceFromOxel second(text);
    ASSERT_NE(second.piece, nullptr);
    // Reading the jump back adds no bar to the piece.
    EXPECT_EQ(second.piece->GetBarList().Count(), first.piece->GetBarList().Count());
}
