// EventGeometryTest.cpp: an event's widths, box, space to the next event, staff offset and scaling.
#include "voices/Event.h"

#include "core/diag/ProblemList.h"
#include "notation/EventLyrics.h"
#include "notation/Slur.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

TEST(EventGeometry, WidthsAndBounds)
{
    struct Case { int shift; int user; int lyrL; int lyrR; int left; int right; int fullLeft; int fullRight; };
    const Case cases[] = {
        {0, 0, 0, 0, 150, 200, 150, 200},
        {30, 10, 0, 0, 150, 240, 150, 240},      // a shift to the right widens the right side only
        {-30, -10, 0, 0, 190, 200, 190, 200},    // and one to the left the left side
        {0, 0, -300, 100, 150, 200, 300, 200},   // lyrics reach further left, not right
        {0, 0, -100, 260, 150, 200, 150, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " lyrics " << c.lyrL << ".." << c.lyrR);
        VoicePiece f;
        SONote* e = f.Chord(0, kQuarterValue);
        e->_xLeft = -150;
        e->_xRight = 200;
        e->_yTop = -40;
        e->_yBot = 60;
        e->_xShift = static_cast<int16_t>(c.shift);
        e->_dxUser = static_cast<int16_t>(c.user);
        e->_wLyrL = static_cast<int16_t>(c.lyrL);
        e->_wLyrR = static_cast<int16_t>(c.lyrR);
        EXPECT_EQ(e->GetLeftWidth(), c.left);
        EXPECT_EQ(e->GetRightWidth(), c.right);
        EXPECT_EQ(e->GetFullLeftWidth(), c.fullLeft);
        EXPECT_EQ(e->GetFullRightWidth(), c.fullRight);
        EXPECT_EQ(e->GetBounds(), CRect(-c.fullLeft, -40, c.fullRight, 60));
    }
}

TEST(EventGeometry, SpaceToNext)
{
    VoicePiece f(2);
    SONote* a = f.Chord(0, kHalfValue);
    SONote* b = f.Chord(0, kHalfValue);
    a->_xPos = 300;
    b->_xPos = 1100;
    EXPECT_EQ(a->GetSpaceToNext(), 800);
    MasterBar* bar = f.piece.GetBarList().GetBar(0);
    bar->_endX = 2000;
    MasterBar* next = f.piece.GetBarList().GetBar(1);
    next->_layout[MasterBar::kNormalLead] = 150;
    EXPECT_EQ(b->GetSpaceToNext(), 2000 - 150 - 1100);
}

TEST(EventGeometry, StemsOfTheBar)
{
    VoicePiece f;
    SONote* e = f.Chord(0, kQuarterValue);
    f.V().GetBarRecord(0)._stemDirection = 0;
    EXPECT_TRUE(e->IsBarStemsUp());
    EXPECT_FALSE(e->IsBarStemsDown());
    f.V().GetBarRecord(0)._stemDirection = 1;
    EXPECT_TRUE(e->IsBarStemsDown());
    f.V().GetBarRecord(0)._stemDirection = 2;
    EXPECT_FALSE(e->IsBarStemsUp() || e->IsBarStemsDown());
}

TEST(EventGeometry, StaffOffsets)
{
    VoicePiece f;
    for (int i = 0; i < 3; ++i)
        f.piece.AppendStaff();   // four staves; the voice is on the first
    SONote* e = f.Chord(0, kQuarterValue);
    f.V().ClearUpdateFlags(0xff);
    e->SetStaffOffset(5);
    EXPECT_EQ(e->_extern, 0);
    EXPECT_FALSE(f.V().TestUpdateFlags(1));
    e->SetStaffOffset(2);
    EXPECT_EQ(e->_extern, 2);
    EXPECT_EQ(f.V()._highestStaff, 2);
    EXPECT_TRUE(f.V().TestUpdateFlags(1));

    ProblemList problems;
    ScopedProblemList scoped(&problems);
    EXPECT_FALSE(e->RepairStaffOffset());   // a valid offset changes nothing
    EXPECT_EQ(e->_color, 0u);
    e->_extern = 5;
    e->_ibar = 0;
    EXPECT_TRUE(e->RepairStaffOffset());
    EXPECT_EQ(e->_extern, 0);
    EXPECT_EQ(e->_color, 51200u);
    ASSERT_EQ(problems.Count(), 1u);
    EXPECT_EQ(problems.Newest(), "Repared staffext-index error in bar 0");
}

TEST(EventGeometry, ScaleRoundsTheStemCorrection)
{
    VoicePiece f;
    SONote* e = f.Chord(0, kQuarterValue);
    e->_lenCorr = 101;
    e->ScaleBy(0.5);
    EXPECT_EQ(e->_lenCorr, 51);
}

TEST(EventGeometry, LyricLinesAtTheStart)
{
    VoicePiece f;
    SONote* e = f.Chord(0, kQuarterValue);
    e->InsertLyricLineAtStart();   // without lyrics nothing happens
    EXPECT_EQ(e->_pLyrics, nullptr);
    e->SetLyrics(new EventLyrics());
    e->_pLyrics->AppendLine();
    e->InsertLyricLineAtStart();
    EXPECT_EQ(e->_pLyrics->GetCount(), 2);
    e->RemoveLeadingEmptyLyricLine();
    e->RemoveLeadingEmptyLyricLine();
    EXPECT_EQ(e->_pLyrics, nullptr);   // no line left: the lyrics go
    EXPECT_EQ(f.V()._lyricLineCount, 0);
}

TEST(EventGeometry, CopySlursTo)
{
    VoicePiece f(2);
    SONote* a = f.Chord(0, kQuarterValue);
    f.Chord(0, kQuarterValue);
    SONote* c = f.Chord(0, kQuarterValue);
    f.V().AddSpan(new Slur(f.voice, a, c, 1, Slur::SOLID));
    SONote* x = f.Chord(1, kQuarterValue);
    SONote* y = f.Chord(1, kQuarterValue);
    a->CopySlursTo(x);
    ASSERT_EQ(f.V()._spans.size(), 2u);
    const auto* copy = dynamic_cast<Slur*>(f.V()._spans[1]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->_from, x);
    EXPECT_EQ(copy->_to, y);   // two events on, cut at the chain's end
}
