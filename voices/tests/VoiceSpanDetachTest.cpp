// VoiceSpanDetachTest.cpp: the spans of a voice around a deleted event and deleted bars.
#include "VoiceLinesFixture.h"
#include "notation/Crescendo.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(VoiceSpanDetach, SpansAroundADeletedEvent)
{
    Lines f;
    Voice& v = f.V();
    Slur* twoNotes = v.CreateSlur(f.chords[0], f.chords[1], 0, Slur::SOLID);
    Slur* longer = v.CreateSlur(f.chords[0], f.chords[3], 0, Slur::SOLID);
    Crescendo* wedge = v.CreateCrescendo(f.chords[0], f.chords[1], Crescendo::kCrescendo, false);
    (void)twoNotes;
    v.DetachEventFromSpans(f.chords[0]);
    // The two-note slur goes; the longer one and the wedge start at the next event.
    ASSERT_EQ(v._spans.size(), 2u);
    EXPECT_EQ(longer->_from, f.chords[1]);
    EXPECT_EQ(wedge->_from, f.chords[1]);
    EXPECT_EQ(wedge->_to, f.chords[1]);

    // An ottava over one event goes from the staff too; a longer one shrinks to its neighbours.
    auto* single = new Ottava(&v, f.chords[5], f.chords[5], 1);
    auto* wide = new Ottava(&v, f.chords[6], f.chords[8], 1);
    v.AddOttava(single);
    v.AddOttava(wide);
    MasterStaff& staff = *f.piece.GetStaff(0);
    ASSERT_EQ(staff._octChange.size(), 2u);
    v.DetachEventFromSpans(f.chords[5]);
    EXPECT_EQ(staff._octChange.size(), 1u);
    EXPECT_EQ(staff._octChange[0], wide);
    v.DetachEventFromSpans(f.chords[6]);
    EXPECT_EQ(wide->_from, f.chords[7]);
    v.DetachEventFromSpans(f.chords[8]);
    EXPECT_EQ(wide->_to, f.chords[7]);
    EXPECT_NE(std::find(v._spans.begin(), v._spans.end(), wide), v._spans.end());

    // A pedal line loses its change at the deleted event.
    auto* pedal = new PedalLine(&v, std::vector<Event*>{f.chords[9], f.chords[10], f.chords[11]});
    v.AddSpan(pedal);
    ASSERT_EQ(pedal->ChangeCount(), 1);
    v.DetachEventFromSpans(f.chords[10]);
    EXPECT_EQ(pedal->ChangeCount(), 0);
    EXPECT_EQ(pedal->InnerCount(), 0);
}

// A slur over two events cut at a line end goes with either of its events, every part of it:
// the slur after it stays a slur of the voice, and joining the parts again keeps it.
TEST(VoiceSpanDetach, ASlurCutAtALineEndGoesWholeWithAnEventOfIt)
{
    for (const int deleted : {3, 4}) {
        SCOPED_TRACE(deleted);
        Lines f;
        Voice& v = f.V();
        v.CreateSlur(f.chords[3], f.chords[4], 0, Slur::SOLID);
        v.BreakSpans();
        v.CreateSlur(f.chords[9], f.chords[10], 0, Slur::SOLID);
        ASSERT_EQ(f.Parts(), "3-3 9-10 * 4-4");
        v.DetachEventFromSpans(f.chords[static_cast<size_t>(deleted)]);
        EXPECT_EQ(f.Parts(), "9-10");
        EXPECT_EQ(v._spanTailCount, 0);
        EXPECT_EQ(v.UnbreakSpans(), 1);
    }
}

TEST(VoiceSpanDetach, DeletedBarsTakeTheirOttavasOffTheStaff)
{
    Lines f;
    Voice& v = f.V();
    auto* inside = new Ottava(&v, f.chords[2], f.chords[3], 1);
    auto* across = new Ottava(&v, f.chords[3], f.chords[6], 1);
    v.AddOttava(inside);
    v.AddOttava(across);
    v.DeleteSpansInBars(2, 2);
    MasterStaff& staff = *f.piece.GetStaff(0);
    ASSERT_EQ(staff._octChange.size(), 1u);
    EXPECT_EQ(staff._octChange[0], across);
    EXPECT_EQ(v._spans.size(), 1u);
}


// Events deleted together leave the spans as deleting them one by one does: the slurs and wedges
// reaching into them from either side end at their neighbours, those inside them go, the parts of
// a slur cut at a line end go with it, an octave line over them shrinks or goes with the staff's
// record of it, and a pedal line loses its changes there.
TEST(VoiceSpanDetach, EventsDeletedTogetherLeaveTheSpansAsDeletedOneByOne)
{
    const auto build = [](Lines& f) {
        Voice& v = f.V();
        v.CreateSlur(f.chords[3], f.chords[4], 0, Slur::SOLID);   // cut at the first line's end
        v.BreakSpans();
        v.CreateSlur(f.chords[0], f.chords[5], 0, Slur::SOLID);
        v.CreateSlur(f.chords[5], f.chords[6], 0, Slur::SOLID);
        v.CreateSlur(f.chords[6], f.chords[9], 0, Slur::SOLID);
        v.CreateSlur(f.chords[1], f.chords[10], 0, Slur::SOLID);
        v.CreateCrescendo(f.chords[4], f.chords[5], Crescendo::kCrescendo, false);
        v.CreateCrescendo(f.chords[8], f.chords[11], Crescendo::kCrescendo, false);
        v.AddOttava(new Ottava(&v, f.chords[5], f.chords[5], 1));
        v.AddOttava(new Ottava(&v, f.chords[2], f.chords[6], 1));
        v.AddSpan(new PedalLine(&v, std::vector<Event*>{f.chords[3], f.chords[6], f.chords[7], f.chords[10]}));
    };
    const std::vector<size_t> ranges[] = {{4, 5, 6, 7, 8}, {3, 4}, {9, 10, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    for (const std::vector<size_t>& range : ranges) {
        SCOPED_TRACE(std::to_string(range.front()) + ".." + std::to_string(range.back()));
        Lines oneByOne, together;
        build(oneByOne);
        build(together);
        std::vector<Event*> events;
        for (const size_t i : range) {
            oneByOne.V().DeleteEvent(oneByOne.chords[i], 32);
            events.push_back(together.chords[i]);
        }
        together.V().DeleteEvents(events, 32);
        EXPECT_EQ(together.Parts(), oneByOne.Parts());
        EXPECT_EQ(together.V()._spanTailCount, oneByOne.V()._spanTailCount);
        EXPECT_EQ(together.piece.GetStaff(0)->_octChange.size(), oneByOne.piece.GetStaff(0)->_octChange.size());
        int pedalChanges[2] = {-1, -1};
        for (int k = 0; k < 2; ++k)
            for (const SpannedObject* s : (k == 0 ? oneByOne : together).V()._spans)
                if (const auto* pedal = dynamic_cast<const PedalLine*>(s))
                    pedalChanges[k] = pedal->ChangeCount();
        EXPECT_EQ(pedalChanges[1], pedalChanges[0]);
    }
}
