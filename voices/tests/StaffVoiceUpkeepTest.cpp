// StaffVoiceUpkeepTest.cpp: what a staff keeps in order around its voices: a rest filled
// into an empty bar stands in that bar's place, and the piece's preparation settles two
// voices of one staff.
#include "VoicePieceFixture.h"
#include "voices/BarRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The events of a voice as "bar:time:kind:ticks" words, for any voice of the fixture's piece.
std::string EventsOf(VoicePiece& f, Voice* v)
{
    Voice* keep = f.voice;
    f.voice = v;
    std::string out = f.Events();
    f.voice = keep;
    return out;
}

Voice* AddSecondVoice(VoicePiece& f)
{
    Voice* lower = new Voice(&f.piece.GetBarList(), &f.piece._staves);
    f.piece.AddVoice(lower, f.piece.GetStaff(0));
    return lower;
}

}  // namespace

TEST(StaffFillRest, TheRestStandsInItsBarBetweenTheBarsAroundIt)
{
    VoicePiece f(4);
    f.SetMeter(1, Meter(1, 3, 4));
    f.Chord(0, kWholeValue);
    f.Chord(2, kWholeValue);
    MasterStaff& staff = *f.piece.GetStaff(0);
    staff.FillEmptyBarWithRest(1);
    // Sized by its own bar's meter and linked between bar 0 and bar 2.
    EXPECT_EQ(f.Events(), "0:0:c:3840 1:0:R:2880 2:0:c:3840");
    const BarRecord& r = f.V().GetBarRecord(1);
    ASSERT_EQ(r._count, 1);
    EXPECT_EQ(r._first->_prev, f.V().GetBarRecord(0)._first);
    EXPECT_EQ(r._first->_next, f.V().GetBarRecord(2)._first);
    // A bar that holds something, in any voice, is left alone.
    staff.FillEmptyBarWithRest(0);
    Voice* second = AddSecondVoice(f);
    auto* rest = new SORest(second);
    rest->SetNoteValue(kQuarterValue, 1);
    second->AddEventToBar(rest, 3);
    second->CalcEventtimesForBar(3);
    staff.FillEmptyBarWithRest(3);
    EXPECT_EQ(f.Events(), "0:0:c:3840 1:0:R:2880 2:0:c:3840");
    // Bars outside the voice change nothing.
    staff.FillEmptyBarWithRest(-1);
    staff.FillEmptyBarWithRest(40);
    EXPECT_EQ(f.Events(), "0:0:c:3840 1:0:R:2880 2:0:c:3840");
}

TEST(PiecePreparation, TwoVoicesOfAStaffAreSettledBeforeTheSprings)
{
    VoicePiece f(2);
    Voice* lower = AddSecondVoice(f);
    // Bar 0: a second between the voices' chords; bar 1: a quarter rest over a half rest.
    SONote* upperChord = f.Chord(0, kQuarterValue, 36);
    SONote* lowerChord = nullptr;
    {
        auto* c = new SONote(lower);
        c->SetNoteValue(kQuarterValue, 1);
        c->AddHead(Note(35 - 37, 35, 0));
        lower->AddEventToBar(c, 0);
        lower->CalcEventtimesForBar(0);
        lowerChord = c;
    }
    upperChord->SetStemDirection(0);
    lowerChord->SetStemDirection(1);
    SORest* upperRest = f.Rest(1, kQuarterValue);
    auto* lowerRest = new SORest(lower);
    lowerRest->SetNoteValue(kHalfValue, 1);
    lower->AddEventToBar(lowerRest, 1);
    lower->CalcEventtimesForBar(1);
    lowerRest->SetYShift(9);   // left over from an earlier arrangement

    f.piece.PrepareFormatting();
    EXPECT_EQ(upperRest->GetYShift(), 4);
    EXPECT_EQ(lowerRest->GetYShift(), -4);
    EXPECT_NE(lowerChord->_xShift, 0);
    EXPECT_EQ(upperChord->_xShift, 0);
    EXPECT_EQ(EventsOf(f, lower), "0:0:c:960 1:0:r:1920");

    // Once the lower voice is gone, the upper rest stands where it would alone.
    f.piece.GetStaff(0)->DeleteVoice(1);
    f.piece.PrepareFormatting();
    EXPECT_EQ(upperRest->GetYShift(), 0);
}
