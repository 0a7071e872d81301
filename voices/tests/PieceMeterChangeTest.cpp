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

// The notes kept in their bars, only the bars of the new meter count their times again: every
// bar's record and every event's time and length stand as a count of the whole voice gives them,
// the whole-bar rests of those bars with the new length, up to the next change of meter.
TEST(PieceChangeMeter, TheBarsOfTheNewMeterHoldWhatAWholeCountGives)
{
    VoicePiece f(5);
    f.V().InsertBarRest(0);
    f.V().InsertBarRest(1);
    f.V().InsertBarRest(2);
    for (int i = 0; i < 4; ++i)
        f.Chord(3, kQuarterValue);
    f.V().InsertBarRest(4);
    f.V().RebuildBarRecords();
    f.piece.ChangeMeter(3, Meter(1, 2, 4));
    f.piece.ChangeMeter(1, Meter(1, 3, 4));
    const auto records = [&] {
        std::string out = f.Events();
        for (int b = 0; b < f.V().GetBarCount(); ++b)
            out += " " + std::to_string(f.V().GetBarRecord(b)._count) + "/"
                   + std::to_string(f.V().GetBarRecord(b)._totalTicks);
        return out;
    };
    const std::string changed = records();
    EXPECT_EQ(f.Events(), "0:0:R:3840 1:0:R:2880 2:0:R:2880 3:0:c:960 3:960:c:960 3:1920:c:960 3:2880:c:960 4:0:R:1920");
    f.V().RebuildBarRecords();
    EXPECT_EQ(changed, records());
}
