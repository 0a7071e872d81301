// VoiceRecordingTest.cpp: recorded groups and step entry becoming chords and rests of a voice.
#include "voices/Voice.h"

#include "document/Drummap.h"
#include "voices/RecordedGroup.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

TEST(VoiceRecording, PlayedTimingBecomesHeadOffsets)
{
    VoicePiece f;
    RecordedGroup g;
    g.start = 0;
    g.length = 960;
    g.value = kQuarterValue;
    g.notes = {{30, 830, 64, 90}, {0, 960, 67, 70}};
    f.V().InsertRecordedEvent(g, nullptr);
    auto* chord = dynamic_cast<SONote*>(f.V().GetFirstEvent());
    ASSERT_NE(chord, nullptr);
    ASSERT_EQ(chord->GetNoteCount(), 2);
    const Note* e = nullptr;
    const Note* gHead = nullptr;
    for (int i = 0; i < 2; ++i)
        (chord->GetNote(i).GetMidiKey() == 64 ? e : gHead) = &chord->GetNote(i);
    ASSERT_TRUE(e && gHead);
    EXPECT_EQ(e->_dta, 30);
    EXPECT_EQ(e->_dte, -100);
    EXPECT_EQ(e->_vel, 90);
    EXPECT_EQ(e->_step, 37);   // E4 on the bottom line
    EXPECT_EQ(e->_line, 0);
    EXPECT_EQ(gHead->_dta, 0);
    EXPECT_EQ(gHead->_dte, 0);
    EXPECT_EQ(f.Events(), "0:0:c:960");
}

TEST(VoiceRecording, SpellingFollowsTheKeySignature)
{
    VoicePiece f;
    f.piece.GetBarList().GetBar(0)->_key = Key(-3);   // E flat major
    RecordedGroup g;
    g.length = 960;
    g.notes = {{0, 960, 63, 100}, {0, 960, 66, 100}};   // E flat in the key, G flat outside it
    f.V().InsertRecordedEvent(g, nullptr);
    auto* chord = dynamic_cast<SONote*>(f.V().GetFirstEvent());
    ASSERT_NE(chord, nullptr);
    const Note& eflat = chord->GetNote(0)._step == 37 ? chord->GetNote(0) : chord->GetNote(1);
    EXPECT_EQ(eflat._step, 37);
    EXPECT_EQ(eflat._alter, -1);
    EXPECT_EQ(eflat._acc, 0);   // the key signature shows it
    const Note& other = &eflat == &chord->GetNote(0) ? chord->GetNote(1) : chord->GetNote(0);
    EXPECT_EQ(other.GetMidiKey(), 66);
    EXPECT_NE(other._acc, 0);
}

TEST(VoiceRecording, TiedGroupsAndLyrics)
{
    VoicePiece f;
    RecordedGroup first;
    first.length = 960;
    first.notes = {{0, 960, 60, 100}};
    f.V().InsertRecordedEvent(first, nullptr);
    RecordedGroup second = first;
    second.start = 960;
    second.notes[0].start = 960;
    second.tied = true;
    second.lyricLines = {"la\\la", "", ""};
    f.V().InsertRecordedEvent(second, nullptr);
    EXPECT_EQ(f.Events(), "0:0:c:960~ 0:960:c:960");
    Event* last = f.V().GetLastEvent();
    EXPECT_EQ(last->GetLyricLineCount(), 1);
    EXPECT_EQ(last->GetLyricText(0), "la/la");
}

TEST(VoiceRecording, RestsFromGroupsWithoutNotes)
{
    VoicePiece f(2, Meter(1, 3, 4));
    RecordedGroup whole;
    whole.wholeBarRest = true;
    whole.length = 2880;
    f.V().InsertRecordedEvent(whole, nullptr);
    RecordedGroup rest;
    rest.bar = 1;
    rest.length = 960;
    f.V().InsertRecordedEvent(rest, nullptr);
    EXPECT_EQ(f.Events(), "0:0:R:2880 1:0:r:960");
    EXPECT_TRUE(f.V().GetFirstEvent()->_display & kBarCentered);
}

TEST(VoiceRecording, DrumMapDropsKeysItCannotPlace)
{
    VoicePiece f;
    MasterStaff* staff = f.piece.GetStaff(0);
    staff->_type = 2;
    staff->_pDrummap = std::make_unique<Drummap>();
    RecordedGroup g;
    g.length = 960;
    g.notes = {{0, 960, 1, 100}};   // no drum sound sits on key 1
    f.V().InsertRecordedEvent(g, nullptr);
    EXPECT_EQ(f.Events(), "0:0:r:960");
}

TEST(VoiceRecording, StepEntrySplitsAcrossTheBarline)
{
    VoicePiece f(3);
    f.Chord(0, NoteValue(NVHalf, 1));
    int bar = 0;
    Event* out = nullptr;
    const StepEntryResult r = f.V().AppendStepEntry({62}, kHalfValue, bar, out, nullptr, false);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.firstBarWasEmpty, 0);
    EXPECT_EQ(bar, 1);
    EXPECT_EQ(out, f.V().GetLastEvent());
    EXPECT_EQ(f.Events(), "0:0:c:2880 0:2880:c:960~ 1:0:c:960");
}

TEST(VoiceRecording, StepEntryWithoutRoomAppendsNothing)
{
    VoicePiece f(1);
    f.Chord(0, NoteValue(NVHalf, 1));
    int bar = 0;
    Event* out = nullptr;
    StepEntryResult r = f.V().AppendStepEntry({62}, kHalfValue, bar, out, nullptr, false);
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(r.firstBarWasEmpty, 0);
    f.Chord(0, kQuarterValue);
    bar = 0;
    r = f.V().AppendStepEntry({62}, kQuarterValue, bar, out, nullptr, false);
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(f.Events(), "0:0:c:2880 0:2880:c:960");
}

TEST(VoiceRecording, StepEntryOfAWholeRestInAThreeFourBar)
{
    VoicePiece f(2, Meter(1, 3, 4));
    int bar = 0;
    Event* out = nullptr;
    const StepEntryResult r = f.V().AppendStepEntry({}, kWholeValue, bar, out, nullptr, false);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.firstBarWasEmpty, 1);
    EXPECT_EQ(f.Events(), "0:0:R:2880");
}

TEST(VoiceRecording, StepEntryTiesToTheEventBefore)
{
    VoicePiece f(2);
    SONote* before = f.Chord(0, kHalfValue, 36);
    int bar = 0;
    Event* out = nullptr;
    f.V().AppendStepEntry({62}, kQuarterValue, bar, out, before, true);
    EXPECT_EQ(before->_tieStarts, 1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->_time, 1920);
}
