// PieceMultiRestsTest.cpp: runs of rest-only bars combined into multi-bar rests and resolved again.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "voices/BarRest.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> PieceMultiRestsBarCounts(Piece& piece)
{
    std::vector<int> out;
    for (int b = 0; b < piece.NumBars(); ++b)
        out.push_back(piece.GetBarList().GetBar(static_cast<unsigned>(b))->_barCount);
    return out;
}

int BarlineBefore(Piece& piece, int bar)
{
    return piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_barlineType;
}

// Bars 0..2 with notes, 3..6 only rests, 7 a note after a double barline.
const char* const kFourRests = "Music\nVoice\n Time{4/4} 1c | 1c | 1c | P | P | P | P || 1c |\nEnd\nEnd\n";

} // namespace

TEST(PieceMultiRests, FourRestBarsBecomeOneBarCountingFour)
{
    PieceFromOxel f(kFourRests);
    Piece& p = *f.piece;
    ASSERT_EQ(p.NumBars(), 8);
    const int doubleBar = BarlineBefore(p, 7);
    EXPECT_NE(doubleBar, 0);
    EXPECT_TRUE(p.IsRestOnlyBar(3));
    EXPECT_FALSE(p.IsRestOnlyBar(2));

    p._startJoinFrom = 2;
    p.ClearUpdateFlags(0xff);
    p.AutoCombineRests();

    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>{1, 1, 1, 4, 1}));
    EXPECT_EQ(BarlineBefore(p, 4), doubleBar);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
    const Event* rest = p.GetVoice(0)->GetBarRecord(3)._first;
    ASSERT_NE(dynamic_cast<const MultibarRest*>(rest), nullptr);
    EXPECT_EQ(p.GetVoice(0)->GetBarRecord(3)._count, 1);

    // Written as Oxel and read back: still one bar counting four.
    PieceFromOxel back(PieceOxel(p));
    EXPECT_EQ(PieceMultiRestsBarCounts(*back.piece), (std::vector<int>{1, 1, 1, 4, 1}));
}

TEST(PieceMultiRests, AKeyChangeOnlyBeginsARun)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | 1c | P | P Key 2 | P | P | P | 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    ASSERT_EQ(p.NumBars(), 8);
    EXPECT_EQ(p.BarContentKind(4), 1);
    EXPECT_EQ(p.BarContentKind(3), 0);
    p.CombineRestBars(2, 0, 0, -1);
    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>{1, 1, 2, 3, 1}));
}

TEST(PieceMultiRests, ShortRunsStayAndACountedBarKeepsItsCount)
{
    PieceFromOxel f(kFourRests);
    Piece& p = *f.piece;
    p.CombineRestBars(5, 0, 0, -1);   // four bars are too few
    EXPECT_EQ(p.NumBars(), 8);
    p.CombineRestBars(2, 0, 0, -1);
    ASSERT_EQ(p.NumBars(), 5);
    // A run of one bar that already counts four keeps it.
    p.CombineRestBars(1, 0, 3, 4);
    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>{1, 1, 1, 4, 1}));
}

TEST(PieceMultiRests, ARunReachingTheLastBarIsCombined)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | P | P | P |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    p.CombineRestBars(2, 1, 0, -1);
    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>{1, 3}));
}

TEST(PieceMultiRests, ResolvingGivesSingleRestBars)
{
    PieceFromOxel f(kFourRests);
    Piece& p = *f.piece;
    p.CombineRestBars(2, 0, 0, -1);
    ASSERT_EQ(p.NumBars(), 5);
    p.ResolveMultirest(3);
    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>(8, 1)));
    for (int b = 3; b <= 6; ++b) {
        const BarRecord& r = p.GetVoice(0)->GetBarRecord(b);
        ASSERT_EQ(r._count, 1) << b;
        EXPECT_NE(dynamic_cast<const BarRest*>(r._first), nullptr) << b;
        EXPECT_EQ(dynamic_cast<const MultibarRest*>(r._first), nullptr) << b;
    }
}

TEST(PieceMultiRests, AutoResolveAndBlockResolve)
{
    PieceFromOxel f(kFourRests);
    Piece& p = *f.piece;
    p.CombineRestBars(2, 0, 0, -1);
    // Two selected ranges resolve nothing, but still ask for a new layout.
    Event* a = p.GetVoice(0)->GetBarRecord(0)._first;
    Event* b = p.GetVoice(0)->GetBarRecord(3)._first;
    p.SelectEvent(a);
    p.SelectEvent(b);
    p.ClearUpdateFlags(0xff);
    p.ResolveMultirestsInBlock();
    EXPECT_EQ(p.NumBars(), 5);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kAllFormatting));
    // One range on the multi-bar rest resolves it.
    p.ClearSelection();
    p.SelectEvent(b);
    p.ResolveMultirestsInBlock();
    EXPECT_EQ(p.NumBars(), 8);
    p.CombineRestBars(2, 0, 0, -1);
    p.AutoResolveMultirests();
    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>(8, 1)));
    EXPECT_FALSE(p.HasSelection());
}

TEST(PieceMultiRests, CombiningInABlockNeedsAllStaves)
{
    PieceFromOxel f("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | P | P | 1c |\nEnd\nVoice\n Time{4/4} 1c | P | P | 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    p._startJoinFrom = 2;
    p.SetBlockSelection(0, 0, 4, 1);
    p.CombineRestsInBlock();
    EXPECT_EQ(p.NumBars(), 4);
    p.SetBlockSelection(0, 0, 4, 2);
    p.CombineRestsInBlock();
    EXPECT_EQ(PieceMultiRestsBarCounts(p), (std::vector<int>{1, 2, 1}));
}

TEST(PieceMultiRests, CombiningEverythingAsksFirst)
{
    PieceFromOxel f(kFourRests);
    Piece& p = *f.piece;
    p._startJoinFrom = 2;
    p.CombineRestsInBlock();   // the question's default answer is no
    EXPECT_EQ(p.NumBars(), 8);
    ASSERT_EQ(f.recording.boxes.size(), 1u);
    EXPECT_EQ(f.recording.boxes[0], ": Find and combine all bar-rests?");
}

TEST(PieceMultiRests, ImportedRestsOnlyWhenEveryBarRests)
{
    PieceFromOxel f("Music\nVoice\n Time{4/4} 1c | 1c | 1c | 1c | 1c | P | 1c | P | 1c |\nEnd\nEnd\n");
    Piece& p = *f.piece;
    p.SetMultirestFromImport(5, 3);
    EXPECT_EQ(p.NumBars(), 9);

    PieceFromOxel g(kFourRests);
    g.piece->_oldStyleMultiRests = false;
    g.piece->SetMultirestFromImport(3, 4);
    EXPECT_EQ(PieceMultiRestsBarCounts(*g.piece), (std::vector<int>{1, 1, 1, 4, 1}));
}
