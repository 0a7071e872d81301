// EventCommandsTest.cpp: notes and rests, note values, dividing, tied copies, joining and deleting selected events.
#include "commands/selection/EventCommands.h"

#include "commands/selection/SLInterpreter.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/TieGroup.h"
#include "voices/BarRest.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

struct EventCommandsFixture
{
    ContentSnapshots content;
    ScopedSnapshots hook{&content};
    std::unique_ptr<Doc> doc = MakeScore(2, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& upper = *piece.GetVoice(0);
    Voice& lower = *piece.GetVoice(1);
};

int CountEvents(const Voice& voice)
{
    int n = 0;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next)
        ++n;
    return n;
}

} // namespace

TEST(EventCommands, RestBecomesMiddleCWithItsValueAndPlace)
{
    EventCommandsFixture f;
    Event* rest = EventAt(f.upper, 1);
    f.piece._selectedRanges.push_back({rest, rest});
    SLChangeRestToNote(f.piece);
    auto* chord = dynamic_cast<SONote*>(EventAt(f.upper, 1));
    ASSERT_NE(chord, nullptr);
    ASSERT_EQ(chord->GetNoteCount(), 1);
    EXPECT_EQ(chord->GetNote(0)._step, 35);
    EXPECT_EQ(chord->GetNote(0).GetMidiKey(), 60);
    EXPECT_EQ(chord->GetNote(0)._acc, 0);
    EXPECT_EQ(chord->GetNoteValue()._nominalValue, NVQuarter);
    EXPECT_EQ(chord->_ibar, 0);
    EXPECT_EQ(chord->_time, 960);
    // The selection follows the replacement.
    ASSERT_EQ(f.piece._selectedRanges.size(), 1u);
    EXPECT_EQ(f.piece._selectedRanges[0].first, chord);
    EXPECT_EQ(f.piece._selectedRanges[0].last, chord);
    EXPECT_EQ(CountEvents(f.upper), 8);
}

TEST(EventCommands, NotesBecomeRestsAndRestsStay)
{
    EventCommandsFixture f;
    f.piece._selectedBlocks.push_back({0, 0, 0, 0});
    SLChangeNoteToRest(f.piece);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(EventAt(f.upper, i)->IsRest()) << i;
    EXPECT_FALSE(EventAt(f.upper, 4)->IsRest());
    EXPECT_FALSE(EventAt(f.lower, 0)->IsRest());
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    EXPECT_EQ(f.piece._selectedBlocks.size(), 1u);
}

TEST(EventCommands, NoteValueOfAWholeBarRestMakesAnOrdinaryRestAtTheBarStart)
{
    EventCommandsFixture f;
    f.upper.ClearBar(1);
    auto* barRest = new BarRest(&f.upper);
    f.upper.AddEventToBar(barRest, 1);
    f.upper.CalcEventtimesForBar(1);
    f.piece._selectedRanges.push_back({barRest, barRest});
    SetSelectedNoteValues(f.piece, NoteValue(NVQuarter, 0, 1, 1));
    Event* e = EventAt(f.upper, 4);
    EXPECT_NE(dynamic_cast<SORest*>(e), nullptr);
    EXPECT_EQ(dynamic_cast<BarRest*>(e), nullptr);
    EXPECT_EQ(e->GetNoteValue()._nominalValue, NVQuarter);
    EXPECT_EQ(e->_time, 0);
    EXPECT_EQ(e->_ibar, 1);
    EXPECT_EQ(f.piece._selectedRanges[0].first, e);
}

TEST(EventCommands, NoteValueOutsideAPoolCommandIsOneUndoStep)
{
    EventCommandsFixture f;
    TheUndoManager().Clear();
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 1)});
    SetSelectedNoteValues(f.piece, NoteValue(NVEighth, 0, 1, 1));
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_EQ(EventAt(f.upper, 0)->GetNoteValue()._nominalValue, NVEighth);
    TheUndoManager().Clear();
}

TEST(EventCommands, DividingAHalfNoteGivesTwoTiedQuarters)
{
    EventCommandsFixture f;
    auto* half = static_cast<SONote*>(EventAt(f.upper, 0));
    half->SetNoteValue(NoteValue(NVHalf, 0, 1, 1), 1);
    f.upper.DeleteEvent(EventAt(f.upper, 1), 0);   // the bar holds half, quarter, quarter
    f.upper.CalcEventtimesForBar(0);
    DivideEvent(f.piece, NoteValue(NVQuarter, 0, 1, 1), half);
    Event* second = half->_next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(half->GetNoteValue()._nominalValue, NVQuarter);
    EXPECT_EQ(second->GetNoteValue()._nominalValue, NVQuarter);
    EXPECT_EQ(second->_ibar, 0);
    EXPECT_EQ(second->_time, 960);
    EXPECT_EQ(static_cast<SONote*>(second)->GetNoteCount(), 2);
    ASSERT_NE(f.upper.FindTieGroupFrom(half), nullptr);
    EXPECT_EQ(f.upper.FindTieGroupFrom(second), nullptr);
    EXPECT_EQ(CountEvents(f.upper), 8);
}

TEST(EventCommands, DividingATiedNoteKeepsTheTieOnTheLastPiece)
{
    EventCommandsFixture f;
    // Bar 0 holds one whole C-E chord, tied to the C-E chord that opens bar 1.
    auto* whole = static_cast<SONote*>(EventAt(f.upper, 0));
    for (int i = 0; i < 3; ++i)
        f.upper.DeleteEvent(EventAt(f.upper, 1), 0);
    whole->SetNoteValue(NoteValue(NVWhole, 0, 1, 1), 1);
    f.upper.CalcEventtimesForBar(0);
    ASSERT_TRUE(f.upper.TieToNext(whole, false));
    DivideEvent(f.piece, NoteValue(NVHalf, 0, 1, 1), whole);
    Event* last = whole->_next;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->_ibar, 0);
    EXPECT_EQ(last->_time, 1920);
    EXPECT_NE(f.upper.FindTieGroupFrom(whole), nullptr);
    EXPECT_NE(f.upper.FindTieGroupFrom(last), nullptr);
}

TEST(EventCommands, ARemainderBelowA128thChangesNothing)
{
    EventCommandsFixture f;
    Event* quarter = EventAt(f.upper, 2);
    f.piece._updateFlags = 0;
    DivideEvent(f.piece, NoteValue(NVQuarter, 0, 1, 1), quarter);
    EXPECT_EQ(CountEvents(f.upper), 8);
    EXPECT_EQ(f.piece._updateFlags, 0);
}

TEST(EventCommands, TiedCopyBehindTheLastChordOfTheLastBarFails)
{
    EventCommandsFixture f;
    Event* last = EventAt(f.upper, 7);
    f.piece._selectedRanges.push_back({last, last});
    EXPECT_FALSE(AppendTiedCopies(f.piece, NoteValue(NVQuarter, 0, 1, 1), false));
    EXPECT_EQ(CountEvents(f.upper), 8);
    // Within the piece the copy lands in the next bar, tied.
    Event* endOfBar0 = EventAt(f.upper, 3);
    f.upper.ClearBar(1);
    EXPECT_TRUE(AppendTiedCopy(f.piece, endOfBar0, NoteValue(NVHalf, 0, 1, 1), true));
    EXPECT_EQ(CountEvents(f.upper), 4);   // check-only changed nothing
    EXPECT_TRUE(AppendTiedCopy(f.piece, endOfBar0, NoteValue(NVHalf, 0, 1, 1), false));
    ASSERT_NE(endOfBar0->_next, nullptr);
    EXPECT_EQ(endOfBar0->_next->_ibar, 1);
    EXPECT_EQ(endOfBar0->_next->GetNoteValue()._nominalValue, NVHalf);
    EXPECT_NE(f.upper.FindTieGroupFrom(endOfBar0), nullptr);
    // A chord that already starts a tie gets no second copy.
    EXPECT_FALSE(AppendTiedCopy(f.piece, endOfBar0, NoteValue(NVHalf, 0, 1, 1), true));
    EXPECT_FALSE(AppendTiedCopy(f.piece, EventAt(f.upper, 1), NoteValue(NVHalf, 0, 1, 1), true));   // a rest
}

TEST(EventCommands, HiddenRestAtTheEndOfABarGoesOtherHiddenRestsStay)
{
    EventCommandsFixture f;
    EventAt(f.upper, 1)->_display |= kInvisible;   // hidden rest followed by notes
    auto* trailing = AddRest(f.upper, 0);           // hidden rest at the end of bar 0
    trailing->_display |= kInvisible;
    f.upper.CalcEventtimesForBar(0);
    ASSERT_EQ(CountEvents(f.upper), 9);
    DeleteUnnecessaryRests(f.piece);
    EXPECT_EQ(CountEvents(f.upper), 8);
    EXPECT_TRUE(EventAt(f.upper, 1)->IsRest());
    EXPECT_TRUE(EventAt(f.upper, 1)->IsInvisible());
}

TEST(EventCommands, DeletingNotesHonoursTheNoteLock)
{
    EventCommandsFixture f;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 1), EventAt(f.upper, 5)});
    f.piece._locks = 1;
    SLDeleteNotes(f.piece);
    EXPECT_EQ(CountEvents(f.upper), 8);
    f.piece._locks = 0;
    SLDeleteNotes(f.piece);
    EXPECT_EQ(CountEvents(f.upper), 3);
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    // A block empties its bars on its staves and stays selected.
    f.piece._selectedBlocks.push_back({1, 1, 1, 1});
    SLDeleteNotes(f.piece);
    EXPECT_EQ(CountEvents(f.lower), 4);
    EXPECT_EQ(f.piece._selectedBlocks.size(), 1u);
}

TEST(EventCommands, JoiningKeepsTheRangeOnLiveEvents)
{
    EventCommandsFixture f;
    // D and F quarters of bar 0 tied? They differ, so they do not join; a chord and a rest do.
    Event* chord = EventAt(f.upper, 0);
    Event* rest = EventAt(f.upper, 1);
    f.piece._selectedRanges.push_back({chord, rest});
    ExecuteSLCommand(f.piece, 116);
    ASSERT_EQ(f.piece._selectedRanges.size(), 1u);
    const EventRange& range = f.piece._selectedRanges[0];
    EXPECT_EQ(range.first, chord);
    // Whatever merged, the range's end is an event of the voice.
    bool found = false;
    for (Event* e = f.upper.GetFirstEvent(); e; e = e->_next)
        found = found || e == range.last;
    EXPECT_TRUE(found);
    if (CountEvents(f.upper) == 7) {
        EXPECT_EQ(range.last, chord);
        EXPECT_EQ(chord->GetNoteValue()._nominalValue, NVHalf);
    }
}
