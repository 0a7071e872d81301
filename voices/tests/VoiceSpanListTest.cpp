// VoiceSpanListTest.cpp: a voice's spans across system lines (a part per line, joined again),
// deleting broken spans, lookups, and drawing by bar.
#include "VoiceLinesFixture.h"
#include "core/diag/LogSink.h"
#include "core/diag/Trace.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct CollectingLog : LogSink
{
    std::string& text;
    explicit CollectingLog(std::string& t) : text(t) {}
    void AddText(const char* t) override { text += t; }
};

}  // namespace

TEST(VoiceSpanList, ASlurOverThreeLinesBreaksIntoThreePartsAndJoinsAgain)
{
    Lines f;
    Slur* slur = f.V().CreateSlur(f.chords[2], f.chords[9], 0, Slur::SOLID);
    f.V().CreateSlur(f.chords[5], f.chords[6], 0, Slur::SOLID);   // within one line: unbroken
    f.V().BreakSpans();
    EXPECT_EQ(f.Parts(), "2-3 5-6 * 4-7 8-9");
    EXPECT_EQ(f.V()._spanTailCount, 2);
    ASSERT_NE(slur->_next, nullptr);
    EXPECT_EQ(slur->_next->_prev, slur);
    EXPECT_EQ(slur->_next->_next->_prev, slur->_next);
    EXPECT_EQ(slur->_next->_next->_to, f.chords[9]);
    // Breaking again leaves the parts as they are.
    f.V().BreakSpans();
    EXPECT_EQ(f.Parts(), "2-3 5-6 * 4-7 8-9");

    EXPECT_EQ(f.V().UnbreakSpans(), 2);
    EXPECT_EQ(f.Parts(), "2-9 5-6");
    EXPECT_EQ(slur->_barto, -1);   // the end follows its event again
    EXPECT_FALSE(slur->IsBroken());
    EXPECT_EQ(f.V()._spanTailCount, 0);
}

TEST(VoiceSpanList, ASpanEndingAtABarTakesTheLastPartsBarWhenJoined)
{
    Lines f;
    auto* wedge = new Crescendo(&f.V(), f.chords[1], nullptr, Crescendo::kCrescendo, false);
    wedge->_barto = 6;
    f.V().AddSpan(wedge);
    f.V().BreakSpans();
    EXPECT_EQ(f.Parts(), "1-3 * 4-6");
    f.V().UnbreakSpans();
    EXPECT_EQ(f.Parts(), "1-6");
}

TEST(VoiceSpanList, DeletingABrokenSpanThroughAnyPartRemovesEveryPart)
{
    for (int through : {0, 1, 2}) {
        SCOPED_TRACE(through);
        Lines f;
        Slur* slur = f.V().CreateSlur(f.chords[2], f.chords[9], 0, Slur::SOLID);
        f.V().CreateSlur(f.chords[5], f.chords[6], 0, Slur::SOLID);
        f.V().BreakSpans();
        MSpan* part = slur;
        for (int i = 0; i < through; ++i)
            part = part->_next;
        f.V().DeleteSpan(static_cast<SpannedObject*>(part));
        EXPECT_EQ(f.Parts(), "5-6");
        EXPECT_EQ(f.V()._spanTailCount, 0);
    }
}

TEST(VoiceSpanList, PartsThatLostTheirLinksBecomePrimarySpans)
{
    Lines f;
    Slur* slur = f.V().CreateSlur(f.chords[2], f.chords[9], 0, Slur::SOLID);
    f.V().BreakSpans();
    slur->DetachParts();
    f.V().AdoptWholeCopies();
    EXPECT_EQ(f.V()._spanTailCount, 0);
    EXPECT_EQ(f.V()._spans.size(), 3u);
    // Nothing is left to join: the three spans stay.
    EXPECT_EQ(f.V().UnbreakSpans(), 3);
}

TEST(VoiceSpanList, Lookups)
{
    Lines f;
    Voice& v = f.V();
    v.CreateCrescendo(f.chords[1], f.chords[2], Crescendo::kCrescendo, false);
    v.CreateSlur(f.chords[1], f.chords[3], 0, Slur::SOLID);
    v.CreateSlur(f.chords[1], f.chords[2], 0, Slur::SOLID);
    EXPECT_EQ(v.FindSlurFrom(f.chords[1], 0), 1);
    EXPECT_EQ(v.FindSlurFrom(f.chords[1], 2), 2);
    EXPECT_EQ(v.FindSlurFrom(f.chords[1], 3), -1);
    EXPECT_EQ(v.FindSlurFrom(f.chords[0], 0), -1);

    EXPECT_TRUE(EventChainContains(f.chords[1], f.chords[4], f.chords[4]));
    EXPECT_TRUE(EventChainContains(f.chords[1], f.chords[4], f.chords[2]));
    EXPECT_FALSE(EventChainContains(f.chords[1], f.chords[4], f.chords[5]));
    EXPECT_FALSE(EventChainContains(f.chords[1], f.chords[4], f.chords[0]));
    EXPECT_FALSE(EventChainContains(nullptr, nullptr, f.chords[0]));
}

TEST(VoiceSpanList, DumpNamesThePrimarySpansAndTheParts)
{
    Lines f;
    f.V().CreateSlur(f.chords[2], f.chords[9], 0, Slur::SOLID);
    std::string text;
    CollectingLog log(text);
    {
        ScopedLogWin hook(&log);
        f.V().DumpSpans(0, 11);
        f.V().BreakSpans();
        f.V().DumpSpans(0, 11);
        Voice empty(&f.piece.GetBarList(), &f.piece._staves);
        empty.DumpSpans(3, 4);
    }
    EXPECT_NE(text.find("Zuerst die 1 Originalb\xf6gen bzw. deren Anf\xe4nge\ndanach die 0 durch Umbruch erzeugten."),
              std::string::npos);
    EXPECT_NE(text.find("Zuerst die 1 Originalb\xf6gen bzw. deren Anf\xe4nge\ndanach die 2 durch Umbruch erzeugten."),
              std::string::npos);
    EXPECT_NE(text.find("=== Durch Umbruch erzeugte B\xf6gen:\n  1: "), std::string::npos);
    EXPECT_NE(text.find("(nach Behandlung der Takte 3 bis 4)\n k e i n e\n"), std::string::npos);
}

TEST(VoiceSpanList, EachBarDrawsTheSpansThatStartInIt)
{
    Lines f;
    f.V().CreateSlur(f.chords[2], f.chords[3], 0, Slur::SOLID);
    f.V().CreateSlur(f.chords[5], f.chords[6], 0, Slur::SOLID);
    f.V().LayoutSpans(0, -1);
    RecordingDC bar2, bar4, bar5;
    f.V().DrawSpansOfBar(bar2, 2, 0);
    f.V().DrawSpansOfBar(bar4, 4, 0);
    f.V().DrawSpansOfBar(bar5, 5, 0);
    EXPECT_FALSE(bar2.Text().empty());
    EXPECT_TRUE(bar4.Text().empty());
    EXPECT_EQ(bar2.Text().empty(), bar5.Text().empty());
}

// A chord's pitches turn only the slurs over it: those ending before it or starting after it
// keep their side, a slur over three lines loses it in every part, and a side set by hand stays.
TEST(VoiceSpanList, ResettingTheSlursOverAChordLeavesTheOthersTheirSides)
{
    Lines f;
    Slur* before = f.V().CreateSlur(f.chords[0], f.chords[1], 0, Slur::SOLID);
    Slur* over = f.V().CreateSlur(f.chords[2], f.chords[9], 0, Slur::SOLID);
    Slur* at = f.V().CreateSlur(f.chords[6], f.chords[7], 0, Slur::SOLID);
    Slur* after = f.V().CreateSlur(f.chords[7], f.chords[8], 0, Slur::SOLID);
    Slur* forced = f.V().CreateSlur(f.chords[5], f.chords[6], 0, Slur::SOLID);
    f.V().BreakSpans();
    ASSERT_EQ(f.Parts(), "0-1 2-3 6-7 7-7 5-6 * 4-7 8-8 8-9");
    std::vector<Slur*> all;
    for (SpannedObject* s : f.V()._spans)
        all.push_back(dynamic_cast<Slur*>(s));
    for (Slur* s : all)
        s->_dir = 1;
    forced->_dir = -2;
    f.V().ResetSlurDirectionsOver(*f.chords[6]);
    EXPECT_EQ(before->_dir, 1);
    for (MSpan* part = after; part; part = part->_next)
        EXPECT_EQ(static_cast<Slur*>(part)->_dir, 1);
    EXPECT_EQ(forced->_dir, -2);
    EXPECT_EQ(at->_dir, 0);
    for (MSpan* part = over; part; part = part->_next)
        EXPECT_EQ(static_cast<Slur*>(part)->_dir, 0);
}
