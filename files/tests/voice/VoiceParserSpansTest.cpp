// VoiceParserSpansTest.cpp: beams, ties, tremolos, grace groups, wedges, octave lines, tuplets and slurs of the voice reader.
#include "files/oxel/voice/VoiceParser.h"

#include "files/tests/voice/VoiceTestSupport.h"
#include "notation/Beam.h"
#include "notation/Crescendo.h"
#include "notation/Ottava.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "voices/NoteEvent.h"

#include <gtest/gtest.h>

namespace {

template <class T>
std::string SpanRanges(const Voice& v)
{
    std::string out;
    for (const SpannedObject* s : v._spans)
        if (dynamic_cast<const T*>(s))
            out += (out.empty() ? "" : " ") + std::to_string(IndexOf(v, s->_from)) + "-" +
                   std::to_string(IndexOf(v, s->_to));
    return out;
}

std::string TieRanges(const Voice& v)
{
    std::string out;
    for (const TieGroup* g : v._tieGroups)
        out += (out.empty() ? "" : " ") + std::to_string(IndexOf(v, g->_fromEvent)) + "-" + std::to_string(IndexOf(v, g->_toEvent));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- beams

TEST(VoiceParserSpans, BeamsTakeTheirValueAndGiveBackTheOldOne)
{
    VoiceFixture f;
    f.Read("4 c [d e f g] a [[h c] d End");
    EXPECT_EQ(BeamRanges(f.V()), "1-4 6-7");
    EXPECT_EQ(DescribeEvents(f.V()),
              "0:0 4 42 | 0:960 8 43 | 0:1440 8 44 | 0:1920 8 45 | 0:2400 8 46 | 0:2880 4 47 | "
              "0:3840 16 48 | 0:4080 16 49 | 0:4320 4 50");
    EXPECT_FALSE(f.V().GetBarRecord(0)._autoBeam);   // a written beam switches automatic beaming off
    const auto events = EventList(f.V());
    EXPECT_EQ(events[1]->_beamUser, 1);
    EXPECT_EQ(events[4]->_beamUser, 2);
}

TEST(VoiceParserSpans, BeamOpenWhileRunningClosesOutsideGraces)
{
    VoiceFixture f;
    f.Read("[c d [e f] End");
    EXPECT_TRUE(f.Said("Verschachtelte Balken nur bei Vorschlagnoten zugelassen!")) << f.Messages();
    EXPECT_EQ(BeamRanges(f.V()), "0-1 2-3");
}

TEST(VoiceParserSpans, BeamStatusErrors)
{
    VoiceFixture open;
    EXPECT_EQ(open.Read("[ [c d]"), VoiceParser::kStopped);
    EXPECT_TRUE(open.Said("_V->beamStatus falsch (schon offen)")) << open.Messages();

    VoiceFixture close;
    EXPECT_EQ(close.Read("c ] [] [c"), VoiceParser::kStopped);
    EXPECT_TRUE(close.Said("_V->beamStatus falsch (nicht offen) ignoriere ")) << close.Messages();
    EXPECT_TRUE(close.Said("_V->beamStatus falsch (schon offen)")) << close.Messages();
}

TEST(VoiceParserSpans, BracketsAfterARunningBeamSetTheSubdivision)
{
    VoiceFixture f;
    f.Read("[c d []] e f] End");
    EXPECT_EQ(EventList(f.V())[1]->_beamDiv, 2);
    EXPECT_EQ(BeamRanges(f.V()), "0-3");
}

TEST(VoiceParserSpans, BeamCommand)
{
    VoiceFixture f;
    f.Read("Beam{dy=2 loc=below fan=open size=small} c d] End");
    ASSERT_EQ(f.V()._beams.size(), 1u);
    const Beam* b = f.V()._beams[0];
    EXPECT_EQ(b->_ya, -2);
    EXPECT_EQ(b->_ye, -2);
    EXPECT_EQ(b->_location, Beam::BELOW);
    // Offsets from the automatic heights, placed at the first update; the fan, the size and
    // the heights are the user's.
    EXPECT_EQ(b->_pending, Beam::kReplace);
    EXPECT_EQ(b->_userFlags, Beam::kFanOpen | Beam::kUserSize | Beam::kUserHeights);
    EXPECT_EQ(b->_noteSize, 2);
    EXPECT_EQ(b->GetStemCount(), 2);   // the beam has its events once it is closed

    // Absolute heights; a beam without a size takes its first note's.
    VoiceFixture absolute;
    absolute.Read("Beam{ya=5 ye=7} c d] End");
    ASSERT_EQ(absolute.V()._beams.size(), 1u);
    const Beam* a = absolute.V()._beams[0];
    EXPECT_EQ(a->_pending, Beam::kReplace | Beam::kAbsoluteHeights);
    EXPECT_EQ(a->_userFlags, Beam::kUserHeights);
    EXPECT_LT(a->_ye, a->_ya);   // the end higher than the start
    EXPECT_EQ(a->_noteSize, 0);
    VoiceFixture fan;
    fan.Read("Beam{fan=close} c d] End");
    ASSERT_EQ(fan.V()._beams.size(), 1u);
    EXPECT_EQ(fan.V()._beams[0]->_userFlags, Beam::kFanClose);

    // The beam writes a grace-size beam as " size=grace"; it reads back as grace size.
    VoiceFixture grace;
    grace.Read("Beam{dy=2 size=grace} c d] End");
    ASSERT_EQ(grace.V()._beams.size(), 1u);
    EXPECT_EQ(grace.V()._beams[0]->_noteSize, 1);

    VoiceFixture bad;
    bad.Read("Beam{loc=middle} c d]");
    EXPECT_TRUE(bad.Said("wrong loc-value")) << bad.Messages();
}

// ---------------------------------------------------------------- ties

TEST(VoiceParserSpans, TiesRunFromTheLastEventToTheNext)
{
    VoiceFixture f;
    f.Read("c ~ c | ~ c d~ p p ~ c End");
    EXPECT_EQ(TieRanges(f.V()), "0-1 1-2");
    EXPECT_TRUE(f.Said("Ignore Tie before Rest")) << f.Messages();
    EXPECT_TRUE(f.Said("Ignore Tie after Rest")) << f.Messages();
}

TEST(VoiceParserSpans, TieParametersAndOpenTies)
{
    VoiceFixture f;
    f.Read("c Tie{dir=-1 dotted=1 y=3} c RightTie{dir=1} LeftTie d p RightTie End");
    ASSERT_EQ(f.V()._tieGroups.size(), 3u);
    EXPECT_EQ(TieRanges(f.V()), "0-1 1--1 -1-2");
}

// ---------------------------------------------------------------- tremolos

TEST(VoiceParserSpans, Tremolos)
{
    VoiceFixture f;
    f.Read("RTremolo 16 c RTremolo{8 T=3} d 8 e ATremolo 32 e p ATremolo 16 f");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 6u);
    const auto* first = static_cast<const NoteEvent*>(events[0]);
    EXPECT_EQ(first->_tremoloKind, 1);
    EXPECT_EQ(first->_tremoloValue._nominalValue, NV16th);
    const auto* second = static_cast<const NoteEvent*>(events[1]);
    EXPECT_EQ(second->_tremoloValue._tupletNum, 2);
    EXPECT_EQ(second->_tremoloValue._tupletDen, 3);
    EXPECT_EQ(static_cast<const NoteEvent*>(events[2])->_tremoloKind, 2);
    EXPECT_EQ(static_cast<const NoteEvent*>(events[3])->_tremoloKind, 2);
    EXPECT_TRUE(f.Said("Tremolobefehl nach Pause wird ignoriert")) << f.Messages();
    EXPECT_EQ(static_cast<const NoteEvent*>(events[5])->_tremoloKind, 0);

    VoiceFixture slow;
    EXPECT_EQ(slow.Read("RTremolo 4 c"), VoiceParser::kStopped);
    EXPECT_TRUE(slow.Said("Tremoloangabe falsch -> muss k\xFCrzer als ein Viertel sein!")) << slow.Messages();

    VoiceFixture six;
    six.Read("RTremolo{8 T=6} c");
    EXPECT_TRUE(six.Said("Tuplet T6 nicht definiert")) << six.Messages();
}

TEST(VoiceParserSpans, AlternatingTremoloNeedsEqualValues)
{
    VoiceFixture f;
    f.Read("8 c ATremolo 32 4 d");
    EXPECT_TRUE(f.Said("ATremolo nur zwischen identischen Notenwerten m\xF6glich")) << f.Messages();
    for (const Event* e : EventList(f.V()))
        EXPECT_EQ(static_cast<const NoteEvent*>(e)->_tremoloKind, 0);
}

// ---------------------------------------------------------------- grace groups

TEST(VoiceParserSpans, GraceGroupsRestoreValueAndSize)
{
    VoiceFixture f;
    f.Read("4 c G{16 d e} f G/{8 g} a Postgrace{h} c Fargrace{d} e End");
    const auto events = EventList(f.V());
    ASSERT_EQ(events.size(), 10u);
    EXPECT_FALSE(events[0]->IsGrace());
    EXPECT_EQ(events[1]->GetGraceKind(), 1);
    EXPECT_EQ(events[1]->_noteSize, 1);
    EXPECT_FALSE(events[1]->IsGraceSlashed());
    EXPECT_EQ(events[1]->_noteValue._nominalValue, NV16th);
    EXPECT_FALSE(events[3]->IsGrace());
    EXPECT_EQ(events[3]->_noteSize, 0);
    EXPECT_TRUE(events[4]->IsGraceSlashed());
    EXPECT_EQ(events[6]->GetGraceKind(), 2);
    EXPECT_EQ(events[8]->GetGraceKind(), 3);
    // The durations inside a group stay in the rhythm list afterwards.
    EXPECT_EQ(events[3]->_noteValue._nominalValue, NV16th);
    EXPECT_EQ(events[5]->_noteValue._nominalValue, NVEighth);
    EXPECT_EQ(f.V().GetBarRecord(0)._totalTicks, 960 + 240 + 480 * 3);
}

TEST(VoiceParserSpans, GraceGroupErrors)
{
    VoiceFixture under;
    under.Read("c } d");
    EXPECT_TRUE(under.Said("GroupStack underflow")) << under.Messages();
    EXPECT_EQ(EventList(under.V()).size(), 2u);

    VoiceFixture space;
    EXPECT_EQ(space.Read("G {c}"), VoiceParser::kStopped);
    EXPECT_TRUE(space.Said("Erwartetes Zeichen ({) nicht gekommen")) << space.Messages();

    VoiceFixture end;
    EXPECT_EQ(end.Read("G{c End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(end.Said("End occured inside group of level #.")) << end.Messages();
}

TEST(VoiceParserSpans, BeamOpenedInsideAGraceGroupClosesWithIt)
{
    VoiceFixture f;
    f.Read("[c G{[16 d e} f] End");
    EXPECT_EQ(BeamRanges(f.V()), "1-2 0-3");
}

// ---------------------------------------------------------------- wedges and octave lines

TEST(VoiceParserSpans, WedgesEndAtTheNextEventAfterTheirEnd)
{
    VoiceFixture f;
    f.Read("Cresc c d EndCresc e Dim{dx=2 open=1} f Diminuendo g EndDim{1} a EndDim h End");
    EXPECT_EQ(SpanRanges<Crescendo>(f.V()), "0-2 3-5 4-6");
    const auto* second = static_cast<const Crescendo*>(f.V()._spans[1]);
    EXPECT_EQ(second->_direction, Crescendo::kDiminuendo);
    EXPECT_TRUE(second->_flags & Crescendo::kOpenTip);
    EXPECT_EQ(second->_start.x, 2);
}

TEST(VoiceParserSpans, WedgeEndIndexesAreChecked)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("Cresc c EndCresc{5} EndCresc{-2} d EndCresc e EndCresc f End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("EndCresc{5}: only 1 wedges open")) << f.Messages();
    EXPECT_TRUE(f.Said("Ignore DynEnd")) << f.Messages();
    EXPECT_EQ(SpanRanges<Crescendo>(f.V()), "0-2");
}

TEST(VoiceParserSpans, OctaveLines)
{
    VoiceFixture f;
    // A refused Ottava leaves its braces to the voice text: "{" warns, 8 is a duration, "}" closes no group.
    f.Read("Ottava{-8 dy=1} c d Ottava{8} EndOttava e EndOttava Ottava{22} f g EndOttava h End");
    EXPECT_TRUE(f.Said("Ignoriere Ottava")) << f.Messages();
    EXPECT_TRUE(f.Said("Ignoriere EndOttava")) << f.Messages();
    ASSERT_EQ(SpanRanges<Ottava>(f.V()), "0-1 3-4");
    EXPECT_EQ(static_cast<const Ottava*>(f.V()._spans[0])->_ottavaKind, -1);
    EXPECT_EQ(static_cast<const Ottava*>(f.V()._spans[1])->_ottavaKind, 1);
}

// ---------------------------------------------------------------- tuplets

TEST(VoiceParserSpans, RepeatingAndOneGroupTuplets)
{
    VoiceFixture f;
    f.Read("T 8 c d e f g a T0 h c | t3 8 c d e f g a End");
    ASSERT_EQ(f.V()._tuplets.size(), 3u);
    for (const Tuplet* t : f.V()._tuplets) {
        EXPECT_EQ(t->_ratio._irr, 3);
        EXPECT_EQ(t->_ratio._norm, 2);
        EXPECT_EQ(t->_ratio._beat, NVEighth);
    }
    EXPECT_EQ(DescribeEvents(f.V()).substr(0, 40), "0:0 8/2:3 42 | 0:320 8/2:3 43 | 0:640 8/");
    EXPECT_EQ(f.V().GetBarRecord(0)._totalTicks, 320 * 6 + 960);
    EXPECT_EQ(f.V().GetBarRecord(1)._totalTicks, 320 * 3 + 480 * 3);
}

TEST(VoiceParserSpans, TupletRatios)
{
    const struct { const char* text; int count; int inTimeOf; } cases[] = {
        {"T5 ", 5, 4}, {"T7 ", 7, 4}, {"T9 ", 9, 8}, {"T2 ", 2, 3}, {"T4 ", 4, 3}, {"T3:2 ", 3, 2},
        {"T{6} ", 6, 4}, {"T{6:3} ", 6, 3}, {"T{3:2 8} ", 3, 2},
        // A written in-time-of of 1 stands as written (the writer spells 5:1 so); 0 takes the default.
        {"T{5:1} ", 5, 1}, {"T{5:0} ", 5, 4},
    };
    for (const auto& c : cases) {
        VoiceFixture f;
        f.Read(std::string(c.text) + "16 c d e f g h a c d End");
        ASSERT_FALSE(f.V()._tuplets.empty()) << c.text;
        EXPECT_EQ(f.V()._tuplets[0]->_ratio._irr, c.count) << c.text;
        EXPECT_EQ(f.V()._tuplets[0]->_ratio._norm, c.inTimeOf) << c.text;
    }
    VoiceFixture six;
    six.Read("T6 c");
    EXPECT_TRUE(six.Said("Tuplet T6 nicht definiert")) << six.Messages();
    EXPECT_TRUE(six.V()._tuplets.empty());

    VoiceFixture beat;
    EXPECT_EQ(beat.Read("T{DY=2 3:2} c"), VoiceParser::kStopped);
    EXPECT_TRUE(beat.Said("Falsche Zahl. Nicht als Notenwert interpretierbar")) << beat.Messages();
}

TEST(VoiceParserSpans, TupletInterruptionsAndBarLines)
{
    VoiceFixture f;
    f.Read("T 8 c d T e f g h | t e f | EndTuplet EndTuplet c End");
    EXPECT_TRUE(f.Said("Tupletgruppe nicht abgeschlossen")) << f.Messages();
    EXPECT_TRUE(f.Said("Tuplet nicht beendet!")) << f.Messages();
    EXPECT_TRUE(f.Said("Ignore EndTuplet")) << f.Messages();
    // The events keep the ratio they were read with; the bar's times regroup them.
    EXPECT_EQ(f.V().GetBarRecord(0)._totalTicks, 320 * 6);
    EXPECT_EQ(f.V().GetBarRecord(2)._totalTicks, 480);
}

// ---------------------------------------------------------------- slurs

TEST(VoiceParserSpans, SlursStartAndEndAtTheNextEvent)
{
    VoiceFixture f;
    f.Read("(c d )e f (:^g (a )h )c End");
    EXPECT_EQ(SpanRanges<Slur>(f.V()), "0-2 5-6 4-7");
    const auto* dotted = static_cast<const Slur*>(f.V()._spans[2]);
    EXPECT_EQ(dotted->_style, Slur::DOTTED);
    EXPECT_EQ(dotted->_dir, 2);
}

TEST(VoiceParserSpans, SlurEndIndexesAreChecked)
{
    VoiceFixture f;
    EXPECT_EQ(f.Read("(c (d ){1} ){7} ){-1} e ) ) f End"), VoiceParser::kReadToEnd);
    EXPECT_TRUE(f.Said("Ignore Endslur")) << f.Messages();
    EXPECT_EQ(SpanRanges<Slur>(f.V()), "0-2 1-3");
}

TEST(VoiceParserSpans, SlurCommandsAndPoints)
{
    VoiceFixture f;
    f.Read("Slur{dir=-1 style=dashed points={4 0 0 1 2 3 2 4 0}} c FreeSlur d ) e CrossSlurs End");
    EXPECT_TRUE(f.Said("Ignore CrossSlur")) << f.Messages();
    ASSERT_EQ(SpanRanges<Slur>(f.V()), "1-1 0-2");
    const auto* s = static_cast<const Slur*>(f.V()._spans[1]);
    EXPECT_EQ(s->_style, Slur::DASHED);
    EXPECT_EQ(s->_dir, -1);

    for (const char* text : {"Slur{points={5 0 0 1 1 2 2 3 3 4 4}} c", "Slur{points={1 0 0}} c",
                             "Slur{points={0}} c", "Slur{points={-3}} c"}) {
        VoiceFixture bad;
        EXPECT_EQ(bad.Read(text), VoiceParser::kStopped) << text;
        EXPECT_TRUE(bad.Said("B\xF6gen nur mit 4+n*3 Punkten m\xF6glich! (4,7,10,13,..)")) << text;
    }
    VoiceFixture seven;
    EXPECT_EQ(seven.Read("Slur{points={7 0 0 1 1 2 2 3 3 4 4 5 5 6 6}} c ) d End"), VoiceParser::kReadToEnd);
    EXPECT_EQ(SpanRanges<Slur>(seven.V()), "0-1");
}
