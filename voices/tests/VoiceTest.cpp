// VoiceTest.cpp: the event chain and bar records of a voice, event times of bars, tuplets and graces.
#include "voices/Voice.h"

#include "notation/Tuplet.h"
#include "voices/BarRest.h"
#include "voices/EventData.h"
#include "voices/EventIterator.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

namespace {

// A voice without piece or staves: bar lengths are whole notes.
struct VoiceFixture
{
    Voice voice{nullptr, nullptr};
    explicit VoiceFixture(int bars = 4) { voice.AppendBars(bars); }

    SONote* Chord(int bar, NoteValue v, int step = 35)
    {
        auto* e = new SONote(&voice);
        e->SetNoteValue(v, 1);
        e->AddHead(Note(step - 30, step, 0));
        voice.AddEventToBar(e, bar);
        return e;
    }
    SORest* Rest(int bar, NoteValue v)
    {
        auto* e = new SORest(&voice);
        e->SetNoteValue(v, 1);
        voice.AddEventToBar(e, bar);
        return e;
    }
    std::vector<int> Times(int bar)
    {
        voice.CalcEventtimesForBar(bar);
        std::vector<int> out;
        EventIterator it = EventIterator::FromBar(voice.GetEventList(), bar);
        for (Event* e = it.Current(); e && !it.AtEnd(); e = it.Next())
            out.push_back(e->_time);
        if (!it.IsEmpty())
            out.push_back(it._last->_time);
        if (out.size() > 1)
            out.pop_back();
        return out;
    }
};

const NoteValue kVoiceQuarter(NVQuarter, 0, 1, 1);
const NoteValue kVoiceEighth(NVEighth, 0, 1, 1);
const NoteValue kTripletEighth(NVEighth, 0, 2, 3);
const NoteValue kTripletQuarter(NVQuarter, 0, 2, 3);

}  // namespace

TEST(Voice, FreshVoice)
{
    Voice v(nullptr, nullptr);
    EXPECT_EQ(v._updateFlags, 1 | 8);
    EXPECT_EQ(v._stemOptions.mode, 1);
    EXPECT_EQ(v._stemOptions.direction, 0);
    EXPECT_FALSE(v._stemOptions.interaction);
    EXPECT_EQ(v._trackVolume, 90);
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_TRUE(v.HasOnlyRests());
}

TEST(Voice, FourQuarters)
{
    VoiceFixture f;
    for (int i = 0; i < 4; ++i)
        f.Chord(0, kVoiceQuarter);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 960, 1920, 2880}));
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 3840);
    EXPECT_EQ(f.voice.GetBarFillState(0), 0);
}

TEST(Voice, TripletEighthsThenAQuarter)
{
    VoiceFixture f;
    for (int i = 0; i < 3; ++i)
        f.Chord(0, kTripletEighth);
    f.Chord(0, kVoiceQuarter);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 320, 640, 960}));
    ASSERT_EQ(f.voice._tuplets.size(), 1u);
    const Tuplet* t = f.voice._tuplets[0];
    EXPECT_EQ(t->_ratio._beat, NVEighth);
    EXPECT_EQ(t->_ratio._norm, 2);
    EXPECT_EQ(t->_ratio._irr, 3);
    EXPECT_TRUE(t->_moveFlags & Tuplet::kAutomatic);
    EXPECT_EQ(t->_from, f.voice.GetBarRecord(0)._first);
    EXPECT_EQ(t->_to, f.voice.GetBarRecord(0)._first->_next->_next);
}

TEST(Voice, SixTripletEighthsMakeTwoTuplets)
{
    VoiceFixture f;
    for (int i = 0; i < 6; ++i)
        f.Chord(0, kTripletEighth);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 320, 640, 960, 1280, 1600}));
    EXPECT_EQ(f.voice._tuplets.size(), 2u);
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 1920);
    // Computing again reuses the tuplets instead of piling up new ones.
    f.voice.CalcEventtimesForBar(0);
    EXPECT_EQ(f.voice._tuplets.size(), 2u);
}

TEST(Voice, TripletQuartersAndAMixedGroup)
{
    VoiceFixture f;
    for (int i = 0; i < 3; ++i)
        f.Chord(0, kTripletQuarter);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 640, 1280}));
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 1920);
    EXPECT_EQ(f.voice._tuplets.size(), 1u);

    f.Chord(1, kTripletQuarter);
    f.Chord(1, kTripletEighth);
    f.Chord(1, kTripletEighth);
    EXPECT_EQ(f.Times(1), (std::vector<int>{0, 640, 960}));
    EXPECT_EQ(f.voice.GetBarRecord(1)._totalTicks, 1280);
    EXPECT_EQ(f.voice.GetTupletsInBar(1).size(), 1u);   // closed at the bar's end
}

TEST(Voice, NestedValuesDoubleTheGroupOnce)
{
    // Triplet eighths that run past one group: two eighths and a quarter reach
    // 4 eighths' untupled length; the group doubles to a quarter base.
    VoiceFixture f;
    f.Chord(0, kTripletEighth);
    f.Chord(0, kTripletEighth);
    f.Chord(0, kTripletQuarter);
    f.Chord(0, kTripletQuarter);
    EXPECT_EQ(f.Times(0), (std::vector<int>{0, 320, 640, 1280}));
    ASSERT_EQ(f.voice._tuplets.size(), 1u);
    EXPECT_EQ(f.voice._tuplets[0]->_ratio._beat, NVQuarter);
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 1920);
}

TEST(Voice, GraceNotesTakeTimeFromTheEventBefore)
{
    VoiceFixture f;
    f.Chord(0, kVoiceQuarter);
    SONote* second = f.Chord(0, kVoiceQuarter);
    SONote* g1 = f.Chord(0, kVoiceEighth);
    SONote* g2 = f.Chord(0, kVoiceEighth);
    g1->SetGrace(1, false);
    g2->SetGrace(1, false);
    f.Chord(0, kVoiceQuarter);
    f.Chord(0, kVoiceQuarter);
    f.voice.CalcEventtimesForBar(0);
    EXPECT_EQ(g1->_time, 1680);
    EXPECT_EQ(g2->_time, 1800);
    EXPECT_EQ(g1->GetDuration(), 0);
    EXPECT_EQ(second->_notes[0]._dte, 720 - 960);   // sounds 960 - 240
    EXPECT_EQ(g1->_notes[0]._dte, 120 - g1->_duration);
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 3840);
}

TEST(Voice, TrailingGraceNotes)
{
    VoiceFixture f;
    f.Chord(0, kVoiceQuarter);
    SONote* g = f.Chord(0, kVoiceEighth);
    g->SetGrace(2, false);
    f.voice.CalcEventtimesForBar(0);
    EXPECT_EQ(g->_time, 960 - 120);
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 960);
}

TEST(Voice, AlternatingTremoloCountsHalf)
{
    VoiceFixture f;
    SONote* a = f.Chord(0, NoteValue(NVHalf, 0, 1, 1));
    SONote* b = f.Chord(0, NoteValue(NVHalf, 0, 1, 1));
    a->_beamUser = 1;
    b->_beamUser = 2;
    a->SetAlternatingTremolo(NoteValue(NV16th, 0, 1, 1));
    b->SetAlternatingTremolo(NoteValue(NV16th, 0, 1, 1));
    f.voice.CalcEventtimesForBar(0);
    EXPECT_EQ(a->_time, 0);
    EXPECT_EQ(b->_time, 960);
    EXPECT_EQ(a->FindTremoloPartner(), b);
}

TEST(Voice, UserTupletIsReusedAndStaleAutomaticOnesGo)
{
    VoiceFixture f;
    SONote* a = f.Chord(0, kVoiceEighth);
    SONote* b = f.Chord(0, kVoiceEighth);
    SONote* c = f.Chord(0, kVoiceEighth);
    TupletRatio ratio;
    ratio._norm = 2;
    ratio._irr = 3;
    ratio._beat = NVEighth;
    EXPECT_EQ(f.voice.MakeTuplet(a, c, ratio), 0);
    ASSERT_EQ(f.voice._tuplets.size(), 1u);
    Tuplet* made = f.voice._tuplets[0];
    EXPECT_FALSE(made->_moveFlags & Tuplet::kAutomatic);
    EXPECT_EQ(b->_time, 320);
    EXPECT_EQ(c->_time, 640);
    f.voice.CalcEventtimesForBar(0);
    ASSERT_EQ(f.voice._tuplets.size(), 1u);
    EXPECT_EQ(f.voice._tuplets[0], made);

    f.voice.DeleteTupletAt(a);
    EXPECT_TRUE(f.voice._tuplets.empty());
    EXPECT_EQ(b->_time, 480);
    EXPECT_EQ(b->_noteValue._tupletDen, 1);
}

TEST(Voice, MakeTupletAcrossBarsIsRefused)
{
    VoiceFixture f;
    SONote* a = f.Chord(0, kVoiceEighth);
    SONote* b = f.Chord(1, kVoiceEighth);
    TupletRatio ratio;
    ratio._norm = 2;
    ratio._irr = 3;
    EXPECT_EQ(f.voice.MakeTuplet(a, b, ratio), 2);
    EXPECT_TRUE(f.voice._tuplets.empty());
}

TEST(Voice, EmptyBarLosesItsTuplets)
{
    VoiceFixture f;
    for (int i = 0; i < 3; ++i)
        f.Chord(0, kTripletEighth);
    f.voice.CalcEventtimesForBar(0);
    ASSERT_EQ(f.voice._tuplets.size(), 1u);
    f.voice.ClearBar(0);
    EXPECT_TRUE(f.voice._tuplets.empty());
    EXPECT_EQ(f.voice.GetBarRecord(0)._totalTicks, 0);
    EXPECT_EQ(f.voice.GetBarFillState(0), -2);
}

TEST(Voice, DeletingEventsKeepsTheBarRecord)
{
    VoiceFixture f;
    SONote* a = f.Chord(0, kVoiceQuarter);
    SONote* b = f.Chord(0, kVoiceQuarter);
    SONote* only = f.Chord(1, kVoiceQuarter);
    f.voice.DeleteEvent(a, 16);
    EXPECT_EQ(f.voice.GetBarRecord(0)._first, b);
    EXPECT_EQ(f.voice.GetBarRecord(0)._count, 1);
    EXPECT_EQ(b->_time, 0);
    f.voice.DeleteEvent(only, 16);
    EXPECT_EQ(f.voice.GetBarRecord(1)._first, nullptr);
    EXPECT_EQ(f.voice.GetBarRecord(1)._count, 0);
    EXPECT_EQ(f.voice.GetBarFillState(1), -2);
    EXPECT_EQ(f.voice.CountEvents(), 1);
}

TEST(Voice, InsertingPlacesEventsInBarOrder)
{
    VoiceFixture f;
    f.Chord(0, kVoiceQuarter);
    SONote* nextBar = f.Chord(2, kVoiceQuarter);
    auto* e = new SONote(&f.voice);
    e->SetNoteValue(kVoiceQuarter, 1);
    f.voice.InsertEvent(0, e, nullptr);
    EXPECT_EQ(e->_next, nextBar);
    EXPECT_EQ(e->_time, 960);
    // Inserting before the bar's first event makes the new event the first.
    auto* front = new SORest(&f.voice);
    front->SetNoteValue(kVoiceEighth, 1);
    f.voice.InsertEventBefore(front, 0, f.voice.GetBarRecord(0)._first);
    EXPECT_EQ(f.voice.GetBarRecord(0)._first, front);
    EXPECT_EQ(f.voice.GetBarRecord(0)._count, 3);
    EXPECT_EQ(f.voice.GetEventAddress(e).index, 2);
    EXPECT_EQ(f.voice.GetEventAddress(e).bar, 0);
}

TEST(Voice, InsertAtTime)
{
    VoiceFixture f;
    f.Chord(0, kVoiceQuarter);
    SONote* second = f.Chord(0, kVoiceQuarter);
    f.Chord(0, kVoiceQuarter);
    f.voice.CalcEventtimesForBar(0);
    auto* e = new SORest(&f.voice);
    e->SetNoteValue(kVoiceEighth, 1);
    f.voice.InsertEventAtTime(e, 0, 960);
    EXPECT_EQ(e->_next, second);
    EXPECT_EQ(e->_time, 960);
    EXPECT_EQ(second->_time, 1440);
}

TEST(Voice, FillStates)
{
    VoiceFixture f;
    for (int i = 0; i < 4; ++i)
        f.Chord(0, kVoiceQuarter);
    for (int i = 0; i < 4; ++i)
        f.Chord(1, kVoiceQuarter);
    f.Chord(1, kVoiceEighth);
    f.Chord(2, kVoiceQuarter);
    f.voice.RebuildBarRecords();
    EXPECT_EQ(f.voice.GetBarFillState(0), 0);
    EXPECT_EQ(f.voice.GetBarFillState(1), 1);
    EXPECT_EQ(f.voice.GetBarFillState(2), -1);
    EXPECT_EQ(f.voice.GetMissingTicks(2), 2880);
    EXPECT_EQ(f.voice.GetBarFillState(3), -2);
    EXPECT_EQ(f.voice.FindFirstEmptyBar(), 3);
    EXPECT_EQ(f.voice.GetLastEventBar(), 2);
}

TEST(Voice, StaffRange)
{
    Voice v(nullptr, nullptr);
    v.SetIndices(2, 0);
    v.ClearUpdateFlags(0xff);
    v.ExtendStaffRange(-1);
    EXPECT_EQ(v._lowestStaff, 1);
    EXPECT_EQ(v._highestStaff, 2);
    EXPECT_TRUE(v.TestUpdateFlags(1));
    EXPECT_TRUE(v.IsCrossStaff());
    v.ExtendStaffRange(0);
    EXPECT_EQ(v._lowestStaff, 2);
    EXPECT_FALSE(v.IsCrossStaff());
}

TEST(Voice, VelocityCombination)
{
    EXPECT_EQ(Voice::CombineVelocity(100, 64), 80);
    EXPECT_EQ(Voice::CombineVelocity(200, 10), 36);
    EXPECT_EQ(Voice::CombineVelocity(-5, 100), 0);
    EXPECT_EQ(Voice::PathText("a\\b\\c"), "a/b/c");
}

TEST(Voice, BarOperationsShiftEvents)
{
    VoiceFixture f;
    SONote* a = f.Chord(1, kVoiceQuarter);
    f.voice.InsertBars(1, 2);
    EXPECT_EQ(f.voice.GetBarCount(), 6);
    EXPECT_EQ(a->_ibar, 3);
    f.voice.InsertFirstBar();
    EXPECT_EQ(a->_ibar, 4);
    f.voice.RebuildBarRecords();
    EXPECT_EQ(f.voice.GetBarRecord(4)._first, a);
    f.voice.DeleteBars(3, 0);
    EXPECT_EQ(a->_ibar, 1);
    EXPECT_EQ(f.voice.GetBarCount(), 7);
    f.voice.TruncateBars(3);
    EXPECT_EQ(f.voice.GetBarCount(), 4);
}

TEST(Voice, BarRecordRestTests)
{
    VoiceFixture f;
    f.Rest(0, kVoiceQuarter);
    f.Rest(0, kVoiceQuarter);
    auto* bar = new BarRest(&f.voice);
    f.voice.AddEventToBar(bar, 1);
    auto* multi = new MultibarRest(&f.voice);
    multi->_n = 3;
    f.voice.AddEventToBar(multi, 2);
    EXPECT_TRUE(f.voice.GetBarRecord(0).HasOnlyRests());
    EXPECT_TRUE(f.voice.GetBarRecord(0).IsEmptyOfContent());
    Event* out = nullptr;
    EXPECT_TRUE(f.voice.GetBarRecord(1).IsSingleBarRest(&out));
    EXPECT_EQ(out, bar);
    EXPECT_TRUE(f.voice.GetBarRecord(1).IsWholeBarRestOf(1));
    EXPECT_FALSE(f.voice.GetBarRecord(1).IsWholeBarRestOf(2));
    EXPECT_TRUE(f.voice.GetBarRecord(2).IsWholeBarRestOf(3));
    EXPECT_TRUE(f.voice.GetBarRecord(3).IsWholeBarRestOf(5));
    f.Chord(3, kVoiceQuarter);
    EXPECT_FALSE(f.voice.GetBarRecord(3).HasOnlyRests());
    EXPECT_FALSE(f.voice.HasOnlyRests());
}
