// VoiceChainTest.cpp: inserting and deleting events keeps the chain, the bar records, ties,
// beams and the update flags of the voice and its staves as they must be.
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/tests/PieceOxelFixture.h"
#include "notation/Beam.h"
#include "voices/BarRest.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const NoteValue kQuarter(NVQuarter, 0, 1, 1);
const NoteValue kEighth(NVEighth, 0, 1, 1);

struct ChainRead : PieceFromOxel
{
    explicit ChainRead(const std::string& text) : PieceFromOxel(text) {}
    Voice& V(int i = 0) { return *piece->_voices[static_cast<size_t>(i)]; }
    std::vector<Event*> Bar(int bar, int voice = 0)
    {
        std::vector<Event*> out;
        const BarRecord& r = V(voice).GetBarRecord(bar);
        Event* e = r._first;
        for (int n = 0; e && n < r._count; ++n, e = e->_next)
            out.push_back(e);
        return out;
    }
    SORest* NewRest(NoteValue v, int voice = 0)
    {
        auto* e = new SORest(&V(voice));
        e->SetNoteValue(v, 1);
        return e;
    }
};

}  // namespace

TEST(VoiceChain, InsertingIntoAnEmptyBarBetweenFullBarsFindsItsPlaceAndRaisesTheFlags)
{
    ChainRead r("Music\nStaff{}\nVoice\n 4c d e f | EmptyBar | g a b c |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Voice& v = r.V();
    ASSERT_TRUE(r.Bar(1).empty());
    Event* nextBar = r.Bar(2).front();
    Event* lastOfFirst = r.Bar(0).back();
    v._updateFlags = 0;
    v.GetBarRecord(1).ClearFlags(1);
    r.Staff(0)._updateFlags = 0;

    SORest* rest = r.NewRest(kQuarter);
    v.InsertEvent(1, rest, nullptr);
    EXPECT_EQ(rest->_prev, lastOfFirst);
    EXPECT_EQ(rest->_next, nextBar);
    EXPECT_EQ(v.GetBarRecord(1)._first, rest);
    EXPECT_EQ(v.GetBarRecord(1)._count, 1);
    EXPECT_EQ(rest->_ibar, 1);
    EXPECT_EQ(rest->_time, 0);
    EXPECT_TRUE(v.TestUpdateFlags(2));
    EXPECT_TRUE(v.TestUpdateFlags(4));
    EXPECT_TRUE(v.TestUpdateFlags(8));
    EXPECT_TRUE(v.GetBarRecord(1).TestFlags(1));
    EXPECT_EQ(r.Staff(0)._updateFlags & 28, 28);
    // The bars around it are untouched.
    EXPECT_EQ(r.Bar(0).size(), 4u);
    EXPECT_EQ(r.Bar(2).front(), nextBar);
}

TEST(VoiceChain, InsertingAtATimeFindsTheEventThatStandsThere)
{
    struct Case
    {
        int time;
        int before;   // index in the bar of the event the new one precedes; -1 the next bar
    };
    const Case cases[] = {{0, 0}, {960, 1}, {1920, 2}, {2880, 3}, {3840, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ChainRead r("Music\nStaff{}\nVoice\n 4c d e f | g a b c |\nEnd\nEnd\n");
        ASSERT_NE(r.piece, nullptr);
        const std::vector<Event*> bar = r.Bar(0);
        Event* following = c.before >= 0 ? bar[static_cast<size_t>(c.before)] : r.Bar(1).front();
        SORest* rest = r.NewRest(kEighth);
        r.V().InsertEventAtTime(rest, 0, c.time);
        EXPECT_EQ(rest->_next, following);
        EXPECT_EQ(rest->_ibar, 0);
        EXPECT_EQ(rest->_time, c.time);
        EXPECT_EQ(r.V().GetBarRecord(0)._count, 5);
        EXPECT_EQ(r.V().GetBarRecord(0)._first, c.time == 0 ? static_cast<Event*>(rest) : bar.front());
    }
}

TEST(VoiceChain, InsertingBeforeTheEndOfATieDeletesTheTie)
{
    ChainRead r("Music\nStaff{}\nVoice\n 4c~ c e f |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Voice& v = r.V();
    const std::vector<Event*> bar = r.Bar(0);
    ASSERT_NE(v.FindTieGroupTo(bar[1]), nullptr);
    v.InsertEvent(0, r.NewRest(kEighth), bar[1]);
    EXPECT_EQ(v.FindTieGroupTo(bar[1]), nullptr);
    EXPECT_EQ(v.FindTieGroupFrom(bar[0]), nullptr);
    EXPECT_EQ(bar[1]->_time, 1440);
}

TEST(VoiceChain, DeletingABeamedEventDropsTheBeamAndAsksForAutomaticBeamsAgain)
{
    ChainRead r("Music\nStaff{}\nVoice\n 8c d e f 4g a |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Voice& v = r.V();
    const std::vector<Event*> bar = r.Bar(0);
    Beam* beam = v.CreateBeam(bar[0], bar[3]);
    ASSERT_NE(beam, nullptr);
    v.GetBarRecord(0)._autoBeam = false;
    v.DeleteEvent(bar[1], 0);
    EXPECT_TRUE(v.GetBarRecord(0)._autoBeam);
    EXPECT_EQ(v.FindBeam(bar[0]), nullptr);
    EXPECT_EQ(v.GetBarRecord(0)._count, 5);
    EXPECT_EQ(bar[2]->_time, 480);
}

TEST(VoiceChain, DeletingAMultibarRestGivesItsBarBackItsSingleCount)
{
    ChainRead r("Music\nStaff{}\nVoice\n 4c d e f | MultibarRest{4} |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Voice& v = r.V();
    const std::vector<Event*> bar = r.Bar(1);
    ASSERT_EQ(bar.size(), 1u);
    ASSERT_NE(dynamic_cast<MultibarRest*>(bar[0]), nullptr);
    MasterBar* mb = r.piece->GetBarList().GetBar(1);
    ASSERT_GT(mb->_barCount, 1);
    v.DeleteEvent(bar[0], 16);
    EXPECT_EQ(mb->_barCount, 1);
    EXPECT_EQ(v.GetBarRecord(1)._first, nullptr);
    EXPECT_EQ(v.GetBarFillState(1), -2);
}

TEST(VoiceChain, DeletingACrossStaffEventTellsBothStaves)
{
    ChainRead r("Music\nStaff{}\nStaff{}\nVoice\n 4c d e f |\nEnd\nVoice\n 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(r.piece, nullptr);
    Voice& v = r.V(0);
    Event* e = r.Bar(0)[2];
    e->_extern = 1;
    v._updateFlags = 0;
    r.Staff(0)._updateFlags = 0;
    r.Staff(1)._updateFlags = 0;
    v.DeleteEvent(e, 16);
    EXPECT_TRUE(v.TestUpdateFlags(1));
    EXPECT_TRUE(v.TestUpdateFlags(12));
    EXPECT_EQ(r.Staff(1)._updateFlags & 28, 28);
    EXPECT_EQ(r.Staff(0)._updateFlags & 28, 28);

    // An event on its own staff leaves the other staff alone.
    r.Staff(1)._updateFlags = 0;
    v._updateFlags = 0;
    v.DeleteEvent(r.Bar(0)[0], 0);
    EXPECT_FALSE(v.TestUpdateFlags(1));
    EXPECT_EQ(r.Staff(1)._updateFlags, 0);
    EXPECT_EQ(r.Staff(0)._updateFlags & 12, 12);
}

TEST(VoiceChain, TheReservedValueStartsAtZeroAndIsNotPartOfTheVoicesRecord)
{
    Voice fresh(nullptr, nullptr);
    EXPECT_EQ(fresh._reserved, 0);
    EXPECT_EQ(fresh._storedByte, 0);
    EXPECT_TRUE(fresh._storedFlag);
}
