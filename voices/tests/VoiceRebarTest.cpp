// VoiceRebarTest.cpp: laying a voice out again after bar lengths changed: splits with ties,
// moved multi-bar rests, appended bars, grace notes and two-bar repeats.
#include "voices/Voice.h"

#include "document/MasterBarList.h"
#include "voices/EventData.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

namespace {

void RebarAll(VoicePiece& f)
{
    f.V().Rebar(f.V().GetFirstEvent(), 0, 0, nullptr, false, -1);
}

}  // namespace

TEST(VoiceRebar, AHalfNoteOnTheLastBeatIsSplitAndTied)
{
    VoicePiece f(2);
    for (int i = 0; i < 3; ++i)
        f.Chord(0, kQuarterValue);
    SONote* half = f.Chord(0, kHalfValue);
    half->GetNote(0)._acc = 2;
    RebarAll(f);
    EXPECT_EQ(f.Events(), "0:0:c:960 0:960:c:960 0:1920:c:960 0:2880:c:960~ 1:0:c:960");
    EXPECT_EQ(f.V().GetBarRecord(0)._count, 4);
    EXPECT_EQ(f.V().GetBarRecord(1)._first, half);   // the event itself is the last piece
    EXPECT_EQ(half->GetNote(0)._acc, 0);              // a tied continuation shows no accidental
    EXPECT_EQ(half->_prev->_noteValue, kQuarterValue);
    EXPECT_EQ(f.V()._tieGroups.size(), 1u);
}

TEST(VoiceRebar, ADottedHalfAfterAChangeToThreeFour)
{
    VoicePiece f(2, Meter(1, 3, 4));
    f.Chord(0, kQuarterValue);
    f.Chord(0, kQuarterValue);
    f.Chord(0, NoteValue(NVHalf, 1));
    RebarAll(f);
    EXPECT_EQ(f.Events(), "0:0:c:960 0:960:c:960 0:1920:c:960~ 1:0:c:1920");
}

TEST(VoiceRebar, ATieIntoTheSplitEventIsKept)
{
    VoicePiece f(2);
    SONote* a = f.Chord(0, kHalfValue);
    f.Chord(0, kQuarterValue);
    SONote* b = f.Chord(0, kHalfValue);
    f.V().TieToNextIfFree(a->_next);
    ASSERT_EQ(b->_tieEnds, 1);
    RebarAll(f);
    EXPECT_EQ(f.Events(), "0:0:c:1920 0:1920:c:960~ 0:2880:c:960~ 1:0:c:960");
    EXPECT_EQ(f.V()._tieGroups.size(), 2u);
}

TEST(VoiceRebar, AMultibarRestInTheMiddleOfABarMovesToTheNextBar)
{
    VoicePiece f(3);
    f.Chord(0, kHalfValue);
    EventData data;
    data.noteValue = kWholeValue;
    auto* m = new MultibarRest(f.voice, data, 4, false);
    f.V().AddEventToBar(m, 0);
    f.Chord(0, kQuarterValue);
    RebarAll(f);
    EXPECT_EQ(f.Events(), "0:0:c:1920 1:0:M:15360 2:0:c:960");
}

TEST(VoiceRebar, EventsPastTheLastBarAppendBars)
{
    VoicePiece f(1);
    for (int i = 0; i < 3; ++i)
        f.Chord(0, kWholeValue);
    RebarAll(f);
    EXPECT_EQ(f.piece.NumBars(), 3);
    EXPECT_EQ(f.V().GetBarCount(), 3);
    EXPECT_EQ(f.piece.GetStaff(0)->NumBars(), 3);
    EXPECT_EQ(f.Events(), "0:0:c:3840 1:0:c:3840 2:0:c:3840");
}

TEST(VoiceRebar, AtThePieceLimitTheLastBarTakesTheRest)
{
    VoicePiece f(Piece::kMaxBars - 1);
    const int last = Piece::kMaxBars - 1;
    f.Chord(last - 1, kWholeValue);
    f.Chord(last - 1, kWholeValue);
    f.Chord(last - 1, kWholeValue);
    f.V().Rebar(f.V().GetBarRecord(last - 1)._first, last - 1, 0, nullptr, false, -1);
    EXPECT_EQ(f.piece.NumBars(), Piece::kMaxBars);
    EXPECT_EQ(f.V().GetBarCount(), Piece::kMaxBars);
    EXPECT_EQ(f.V().GetBarRecord(last)._count, 2);   // overfull, but every event kept
    EXPECT_EQ(f.V().CountEvents(), 3);
}

TEST(VoiceRebar, GraceNotesStayWithTheirNotes)
{
    VoicePiece f(2);
    f.Chord(0, NoteValue(NVHalf, 1));
    SONote* grace = f.Chord(0, kEighthValue);
    grace->SetGrace(1, true);
    SONote* main = f.Chord(0, kHalfValue);
    SONote* post = f.Chord(0, kSixteenthValue);
    post->SetGrace(2, false);
    RebarAll(f);
    EXPECT_EQ(grace->_ibar, 0);
    EXPECT_EQ(main->_prev->_ibar, 0);   // the part that fits
    EXPECT_EQ(main->_ibar, 1);
    EXPECT_EQ(post->_ibar, 1);          // a post-grace takes the bar of the note before it
}

TEST(VoiceRebar, UserBeamMarksGoWithAMove)
{
    VoicePiece f(2);
    f.Chord(0, kWholeValue);
    SONote* moved = f.Chord(0, kEighthValue);
    moved->_beamUser = 1;
    SONote* tremolo = f.Chord(0, kEighthValue);
    tremolo->_tremoloKind = 2;
    tremolo->_beamUser = 2;
    RebarAll(f);
    EXPECT_EQ(moved->_ibar, 1);
    EXPECT_EQ(moved->_beamUser, 0);
    EXPECT_EQ(tremolo->_beamUser, 2);
}

TEST(VoiceRebar, EndBarLimitsTheMove)
{
    VoicePiece f(3);
    f.Chord(1, kWholeValue);
    f.Chord(1, kHalfValue);
    f.V().RebarFromPreviousBar(1);
    // Pulled back into bar 0, the second event cannot move past bar 1.
    EXPECT_EQ(f.Events(), "0:0:c:3840 1:0:c:1920");
}

TEST(VoiceRebar, RebarFromATwoBarRepeatWithoutItsSecondBar)
{
    VoicePiece f(3);
    f.V().InsertBarRepeat(0, BarRepeat::DOUBLEBAR1);
    f.V().InsertBarRepeat(1, BarRepeat::DOUBLEBAR2);
    f.V().RebarFrom(1);
    EXPECT_EQ(f.Events(), "0:0:%:3840");
    EXPECT_EQ(static_cast<BarRepeat*>(f.V().GetFirstEvent())->_type, BarRepeat::BAR);
}

TEST(VoiceRebar, RebarFromMovesTheFollowingBar)
{
    VoicePiece f(3, Meter(1, 3, 4));
    f.Chord(0, kQuarterValue);
    f.Chord(0, kQuarterValue);
    f.Chord(0, kQuarterValue);
    f.Chord(0, kQuarterValue);   // one too many after a change to 3/4
    f.Chord(1, kHalfValue);
    f.V().RebarFrom(1);
    EXPECT_EQ(f.Events(), "0:0:c:960 0:960:c:960 0:1920:c:960 1:0:c:960 1:960:c:1920");
}

// Split into more than two pieces, the event shows its accidental on the first piece alone:
// every piece after it continues a tie.
TEST(VoiceRebar, AnEventSplitIntoThreePiecesShowsItsAccidentalOnTheFirstAlone)
{
    VoicePiece f(3);
    f.Chord(0, NoteValue(NVEighth, 0, 1, 1));
    SONote* whole = f.Chord(0, kWholeValue);
    whole->GetNote(0)._acc = 4;
    RebarAll(f);
    EXPECT_EQ(f.Events(), "0:0:c:480 0:480:c:1440~ 0:1920:c:1920~ 1:0:c:480");
    std::vector<const SONote*> pieces;
    for (const Event* e = f.V().GetFirstEvent()->_next; e; e = e->_next)
        pieces.push_back(dynamic_cast<const SONote*>(e));
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces.front()->GetNote(0)._acc, 4);
    for (size_t k = 1; k < pieces.size(); ++k)
        EXPECT_EQ(pieces[k]->GetNote(0)._acc, 0) << "piece " << k;
}
