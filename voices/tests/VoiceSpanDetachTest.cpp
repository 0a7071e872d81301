// VoiceSpanDetachTest.cpp: the spans of a voice around a deleted event and deleted bars.
#include "VoiceLinesFixture.h"
#include "notation/Crescendo.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"

#include <gtest/gtest.h>

#include <algorithm>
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

