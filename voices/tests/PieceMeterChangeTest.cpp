// PieceMeterChangeTest.cpp: a meter change reaches the staff bars, the whole-bar rests and
// (when asked) the notes.
#include "VoicePieceFixture.h"
#include "voices/BarRecord.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

TEST(PieceChangeMeter, TheMeterReachesStaffBarsAndWholeBarRests)
{
    VoicePiece f(4);
    for (int b = 0; b < 4; ++b)
        f.V().InsertBarRest(b);
    f.V().RebuildBarRecords();
    MasterStaff& staff = *f.piece.GetStaff(0);
    for (int b = 0; b <= 4; ++b)
        staff.GetStaffBar(b)->ClearUpdateFlags(1);

    EXPECT_EQ(f.piece.ChangeMeter(1, Meter(1, 3, 4)), 2);
    EXPECT_EQ(f.Events(), "0:0:R:3840 1:0:R:2880 2:0:R:2880 3:0:R:2880");
    EXPECT_EQ(f.V().GetBarRecord(2)._totalTicks, 2880);
    for (int b = 1; b <= 4; ++b) {
        EXPECT_TRUE(staff.GetStaffBar(b)->TestUpdateFlags(1)) << b;
        EXPECT_EQ(staff.GetStaffBar(b)->meter, Meter(1, 3, 4)) << b;
    }
    EXPECT_FALSE(staff.GetStaffBar(0)->TestUpdateFlags(1));
    EXPECT_FALSE(f.piece._midiTracksValid);
    // The same meter again changes nothing; a meter of the same length answers 1.
    EXPECT_EQ(f.piece.ChangeMeter(1, Meter(1, 3, 4)), 0);
    EXPECT_EQ(f.piece.ChangeMeter(1, Meter(1, 6, 8)), 1);
}

TEST(PieceChangeMeter, AFollowingChangeThatNowRepeatsTheMeterGoesUnlessShiftIsHeld)
{
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        VoicePiece f(4);
        f.recording.shift = shift;
        f.piece.ChangeMeter(2, Meter(1, 3, 4));
        ASSERT_TRUE(f.piece.GetBarList().GetBar(2)->_meterChange);
        f.piece.ChangeMeter(1, Meter(1, 3, 4));
        EXPECT_EQ(f.piece.GetBarList().GetBar(2)->_meterChange, shift);
        EXPECT_TRUE(f.piece.GetBarList().GetBar(1)->_meterChange);
    }
}

TEST(PieceChangeMeter, WithTheResortFlagTheNotesFlowIntoTheNewBars)
{
    for (bool resort : {false, true}) {
        SCOPED_TRACE(resort);
        VoicePiece f(2);
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < 4; ++i)
                f.Chord(b, kQuarterValue);
        f.piece.ChangeMeter(0, Meter(1, 3, 4), resort);
        if (resort) {
            EXPECT_EQ(f.V().GetBarRecord(0)._count, 3);
            EXPECT_EQ(f.V().GetBarRecord(1)._count, 3);
            ASSERT_GE(f.piece.NumBars(), 3);
            EXPECT_EQ(f.V().GetBarRecord(2)._count, 2);
        } else {
            EXPECT_EQ(f.V().GetBarRecord(0)._count, 4);
            EXPECT_EQ(f.V().GetBarRecord(1)._count, 4);
        }
    }
}
