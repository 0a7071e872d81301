// TupletPartsTest.cpp: a tuplet's events and duration, its automatic ratio, its
// bracket decision, its settings copy and its dump.
#include "notation/Tuplet.h"

#include "notation/tests/NotationTestSupport.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Notes of the given nominal values in one bar of a voice.
struct NoteRun
{
    Voice voice{nullptr, nullptr};
    std::vector<SONote*> notes;
    explicit NoteRun(std::initializer_list<int> nominals)
    {
        voice.AppendBars(1);
        for (int nominal : nominals) {
            auto* e = new SONote(&voice);
            e->SetNoteValue(NoteValue(nominal, 0, 1, 1), 1);
            e->AddHead(Note(2, 0));
            voice.AddEventToBar(e, 0);
            notes.push_back(e);
        }
    }
};

}  // namespace

TEST(TupletParts, PowerOfTwoFloor)
{
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {5, 4}, {7, 4}, {8, 8}, {12, 8}, {17, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(PowerOfTwoFloor(c[0]), c[1]) << c[0];
}

TEST(TupletParts, RatioFromTheEvents)
{
    struct Case { std::vector<int> nominals; int irr, norm, beat; };
    const Case cases[] = {
        {{NVEighth, NVEighth, NVEighth}, 3, 2, NVEighth},
        {{NV16th, NV16th, NV16th, NV16th, NV16th, NV16th}, 6, 4, NV16th},
        {{NVEighth, NVEighth}, 2, 3, NVEighth},
        {{NV16th, NV16th, NV16th, NV16th, NV16th}, 5, 4, NV16th},
    };
    for (const Case& c : cases) {
        Voice voice(nullptr, nullptr);
        voice.AppendBars(1);
        std::vector<Event*> events;
        for (int nominal : c.nominals) {
            auto* e = new SONote(&voice);
            e->SetNoteValue(NoteValue(nominal, 0, 1, 1), 1);
            e->AddHead(Note(2, 0));
            voice.AddEventToBar(e, 0);
            events.push_back(e);
        }
        TupletRatio ratio{};
        ASSERT_EQ(DeriveTupletRatio(events.front(), events.back(), ratio), 0) << c.nominals.size();
        EXPECT_EQ(ratio._irr, c.irr) << c.nominals.size();
        EXPECT_EQ(ratio._norm, c.norm) << c.nominals.size();
        EXPECT_EQ(ratio._beat, c.beat) << c.nominals.size();
    }
    TupletRatio ratio{};
    EXPECT_EQ(DeriveTupletRatio(nullptr, nullptr, ratio), 3);
}

TEST(TupletParts, DurationAgainstTheNominalTicks)
{
    NoteRun three({NVEighth, NVEighth, NVEighth});
    Tuplet t(&three.voice, three.notes[0], three.notes[2], TupletRatio{2, 3, NVEighth});
    EXPECT_EQ(t.MatchDuration(), 1);
    EXPECT_FALSE(t._open);
    EXPECT_TRUE(t.ContainsEvent(three.notes[1]));
    EXPECT_EQ(t.GetLastEvent(), three.notes[2]);
    // Three sixteenths under 3:2 eighths: half the duration, the beat becomes sixteenths.
    NoteRun sixteenths({NV16th, NV16th, NV16th});
    Tuplet half(&sixteenths.voice, sixteenths.notes[0], sixteenths.notes[2], TupletRatio{2, 3, NVEighth});
    EXPECT_EQ(half._ratio._beat, NV16th);
    EXPECT_FALSE(half._open);
    // An alternating tremolo's notes count half: two such quarters last two eighths.
    NoteRun tremolo({NVQuarter, NVQuarter});
    for (SONote* n : tremolo.notes)
        n->_tremoloKind = 2;
    Tuplet trem(&tremolo.voice, tremolo.notes[0], tremolo.notes[1], TupletRatio{2, 2, NVEighth});
    EXPECT_EQ(trem.MatchDuration(), 1);
    EXPECT_FALSE(trem._open);
    NoteRun two({NVEighth, NVEighth});
    Tuplet open(&two.voice, two.notes[0], two.notes[1], TupletRatio{2, 3, NVEighth});
    EXPECT_TRUE(open._open);
    EXPECT_FALSE(open.ContainsEvent(three.notes[0]));
}

TEST(TupletParts, BracketWhereNoBeamStandsIn)
{
    NoteRun run({NVEighth, NVEighth, NVEighth});
    Tuplet t(&run.voice, run.notes[0], run.notes[2], TupletRatio{2, 3, NVEighth});
    EXPECT_EQ(t._bracket, 3);
    EXPECT_EQ(t.UpdateBeamCoincidence(), nullptr);   // no beam
    t.UpdateAutoBracket(nullptr);
    EXPECT_EQ(t._bracket, 2);
    t._bracket = 0;
    t.UpdateAutoBracket(nullptr);   // resolved once, kept
    EXPECT_EQ(t._bracket, 0);
}

TEST(TupletParts, PlainLookCopyAndDump)
{
    NoteRun run({NVEighth, NVEighth, NVEighth});
    Tuplet t(&run.voice, run.notes[0], run.notes[2], TupletRatio{2, 3, NVEighth});
    t._bracket = 2;
    EXPECT_TRUE(t.HasPlainLook());
    t._tupletFlags |= Tuplet::kFigureInside;
    EXPECT_FALSE(t.HasPlainLook());
    t._start = CPoint(100, -500);
    t._end = CPoint(900, -520);
    t._autoStart = CPoint(100, -500);
    t._autoEnd = CPoint(900, -500);
    t._figure = 2;
    t._location = Tuplet::BETWEENABOVE;
    t._locSetting = Tuplet::USER;
    t._reserved = 7;
    Tuplet copy(&run.voice, run.notes[1], run.notes[2], TupletRatio{4, 5, NV16th});
    copy.CopySettings(t);
    EXPECT_EQ(copy._start, t._start);
    EXPECT_EQ(copy._autoEnd, t._autoEnd);
    EXPECT_EQ(copy._figure, 2);
    EXPECT_EQ(copy._tupletFlags, t._tupletFlags);
    EXPECT_EQ(copy._reserved, 7);
    EXPECT_EQ(copy._ratio._irr, 5);   // the ratio stays its own
    TraceRecorder trace;
    t.Dump();
    const std::string text = trace.Text();
    EXPECT_NE(text.find("Tuplet\n  -norm/irr = 2/3\n"), std::string::npos);
    EXPECT_NE(text.find("  location    = BETWEEN \n  locSetting  = USER\n"), std::string::npos);
    EXPECT_NE(text.find("Koordinaten: gesamt ya=-500 ye=-520\n              auto  ya=-500 ye=-500\n"),
              std::string::npos);
}
