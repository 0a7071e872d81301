// VoiceAutoBeamsTest.cpp: automatic beams by beat, user marks, rests, barlines and grace notes.
#include "voices/Voice.h"

#include "notation/Beam.h"
#include "voices/SONote.h"
#include "voices/SORest.h"

#include <gtest/gtest.h>

namespace {

struct VoiceAutoBeamsFixture
{
    Voice voice{nullptr, nullptr};
    std::vector<Event*> events;
    VoiceAutoBeamsFixture() { voice.AppendBars(3); }
    Event* Add(int bar, int nominal, bool rest = false)
    {
        Event* e = rest ? static_cast<Event*>(new SORest(&voice)) : new SONote(&voice);
        e->SetNoteValue(NoteValue(nominal, 0, 1, 1), 1);
        if (auto* chord = dynamic_cast<SONote*>(e))
            chord->AddHead(Note(4, 32, 0));
        voice.AddEventToBar(e, bar);
        events.push_back(e);
        return e;
    }
    // Beams as index pairs of `events`.
    std::vector<std::pair<int, int>> Beams()
    {
        for (int b = 0; b < voice.GetBarCount(); ++b)
            voice.CalcEventtimesForBar(b);
        voice.AutoCreateBeams();
        std::vector<std::pair<int, int>> out;
        for (const Beam* beam : voice._beams) {
            auto index = [&](const Event* e) {
                return static_cast<int>(std::find(events.begin(), events.end(), e) - events.begin());
            };
            out.emplace_back(index(beam->_from), index(beam->_to));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

using Pairs = std::vector<std::pair<int, int>>;

}  // namespace

TEST(VoiceAutoBeams, EighthsByHalfBarInFourFour)
{
    // Without a staff bar the voice groups by 4/4 at grade 0: half-bar groups of 1920 ticks.
    VoiceAutoBeamsFixture f;
    for (int i = 0; i < 8; ++i)
        f.Add(0, NVEighth);
    EXPECT_EQ(f.Beams(), (Pairs{{0, 3}, {4, 7}}));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(f.events[static_cast<size_t>(i)]->_beamMember);
    EXPECT_TRUE(f.events[0]->_beamStart);
    EXPECT_TRUE(f.events[3]->_beamEnd);
    // A second pass reuses the same beams.
    const Beam* first = f.voice._beams[0];
    f.voice.AutoCreateBeams();
    EXPECT_EQ(f.voice._beams.size(), 2u);
    EXPECT_TRUE(f.voice._beams[0] == first || f.voice._beams[1] == first);
}

// Beamed again, a bar's events let go of their stems; a beam reused over them keeps the side its
// placing chose (which that placing does not decide anew), and their stems point there again.
// Else a voice beamed again whole after an edit of other bars would leave the chords under the
// beams of every bar it does not lay out standing as each chord alone points its stem.
TEST(VoiceAutoBeams, AReusedBeamPointsItsStemsToItsSideAgain)
{
    VoiceAutoBeamsFixture f;
    for (int i = 0; i < 8; ++i)
        f.Add(0, NVEighth);
    ASSERT_EQ(f.Beams(), (Pairs{{0, 3}, {4, 7}}));
    for (Beam* beam : f.voice._beams) {
        beam->SetLocation(Beam::BELOW);
        for (BeamStem& stem : beam->_eventStems)
            stem.event->SetStemByBeam(1);
    }
    for (Event* e : f.events)
        e->_stemUpAuto = 1;   // each chord alone would point its stem up
    const std::vector<Beam*> before = f.voice._beams;
    f.voice.AutoCreateBeams();
    ASSERT_EQ(f.voice._beams, before) << "the beams were not reused";
    for (size_t i = 0; i < f.events.size(); ++i)
        EXPECT_EQ(f.events[i]->_stemUp, 0) << "event " << i;
}

TEST(VoiceAutoBeams, UserMarksOverrideTheBeat)
{
    VoiceAutoBeamsFixture f;
    for (int i = 0; i < 8; ++i)
        f.Add(0, NVEighth);
    f.events[0]->_beamUser = 1;
    f.events[5]->_beamUser = 2;
    EXPECT_EQ(f.Beams(), (Pairs{{0, 5}, {6, 7}}));
}

TEST(VoiceAutoBeams, QuartersAndRestsBreakGroups)
{
    VoiceAutoBeamsFixture f;
    f.Add(0, NVEighth);
    f.Add(0, NVEighth);
    f.Add(0, NVQuarter);
    f.Add(0, NVEighth);
    f.Add(0, NVEighth, true);   // rest mode 1 (no staff): a rest joins without ending the beam
    f.Add(0, NVEighth);
    f.Add(0, NVEighth);
    EXPECT_EQ(f.Beams(), (Pairs{{0, 1}, {3, 3 + 3}}));
}

TEST(VoiceAutoBeams, UserBeamOverTheBarline)
{
    VoiceAutoBeamsFixture f;
    for (int i = 0; i < 8; ++i)
        f.Add(0, NVEighth);
    for (int i = 0; i < 8; ++i)
        f.Add(1, NVEighth);
    f.events[7]->_beamUser = 1;
    f.events[9]->_beamUser = 2;
    const Pairs beams = f.Beams();
    EXPECT_NE(std::find(beams.begin(), beams.end(), std::make_pair(7, 9)), beams.end());
    EXPECT_NE(std::find(beams.begin(), beams.end(), std::make_pair(10, 11)), beams.end());
}

TEST(VoiceAutoBeams, GraceRuns)
{
    VoiceAutoBeamsFixture f;
    for (int i = 0; i < 3; ++i)
        f.Add(0, NVEighth)->SetGrace(1, false);
    f.Add(0, NVQuarter);
    f.Add(0, NVEighth)->SetGrace(1, false);
    f.Add(0, NVQuarter);
    EXPECT_EQ(f.Beams(), (Pairs{{0, 2}}));
}

TEST(VoiceAutoBeams, BeamTogetherNeedsShortValues)
{
    VoiceAutoBeamsFixture f;
    Event* a = f.Add(0, NVEighth);
    Event* b = f.Add(0, NVQuarter);
    Event* c = f.Add(0, NVEighth);
    f.voice.BeamTogether(a, c);
    EXPECT_EQ(a->_beamUser, 0);
    f.voice.BeamTogether(c, c);
    EXPECT_EQ(c->_beamUser, 3);
    f.voice.Unbeam(a, b);
    EXPECT_EQ(a->_beamUser, 3);
    EXPECT_EQ(b->_beamUser, 0);
}

namespace {

// Four bars of eight eighths, beamed once over the whole voice, then edited in some bars:
// beamed again only in the bars the edit tells, the beams must be those of beaming the
// whole voice again.
struct EditedBars
{
    VoiceAutoBeamsFixture f;
    EditedBars()
    {
        f.voice.AppendBars(1);
        for (int bar = 0; bar < 4; ++bar)
            for (int i = 0; i < 8; ++i)
                f.Add(bar, NVEighth);
        f.Beams();
    }
    Event* At(int bar, int i) { return f.events[static_cast<size_t>(bar * 8 + i)]; }
    void Changed(int bar) { f.voice.GetBarRecord(bar).SetFlags(BarRecord::kChanged); }
    Pairs BeamsInBars(int& first, int& last)
    {
        for (int b = 0; b < f.voice.GetBarCount(); ++b)
            f.voice.CalcEventtimesForBar(b);
        f.voice.AutoCreateBeams(first, last);
        Pairs out;
        for (const Beam* beam : f.voice._beams) {
            auto index = [&](const Event* e) {
                return static_cast<int>(std::find(f.events.begin(), f.events.end(), e) - f.events.begin());
            };
            out.emplace_back(index(beam->_from), index(beam->_to));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Each event's beam marks, so that a stale mark left in a bar not beamed again shows.
    std::vector<int> Marks() const
    {
        std::vector<int> marks;
        for (const Event* e : f.events)
            marks.push_back(e->_beamMember * 4 + e->_beamStart * 2 + e->_beamEnd);
        return marks;
    }
};

}  // namespace

TEST(VoiceAutoBeams, BeamingTheToldBarsGivesTheBeamsOfTheWholeVoice)
{
    struct Case
    {
        const char* edit;
        void (*apply)(EditedBars&);
        int first, last;             // the bars the edit tells
        int beamedFirst, beamedLast; // the bars beamed again
    };
    const Case cases[] = {
        {"a plain edit in bar 2",
         [](EditedBars& e) {
             e.At(2, 1)->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
             e.Changed(2);
         },
         2, 2, 2, 2},
        {"a beam over the bar line started in bar 1 reaches into bar 2",
         [](EditedBars& e) {
             e.At(1, 7)->_beamUser = 1;
             e.At(2, 1)->_beamUser = 2;
             e.Changed(1);
         },
         1, 1, 1, 2},
        {"bar 2 edited where a beam from bar 1 reaches in",
         [](EditedBars& e) {
             e.At(1, 7)->_beamUser = 1;
             e.At(2, 1)->_beamUser = 2;
             e.f.Beams();
             e.At(2, 3)->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
             e.Changed(2);
         },
         2, 2, 1, 2},
        {"the beam over the bar line taken back in bar 1 leaves bar 2's events",
         [](EditedBars& e) {
             e.At(1, 7)->_beamUser = 1;
             e.At(2, 1)->_beamUser = 2;
             e.f.Beams();
             e.At(1, 7)->_beamUser = 0;
             e.At(2, 1)->_beamUser = 0;
             e.Changed(1);
         },
         1, 1, 1, 2},
        {"a bar changed outside the told bars",
         [](EditedBars& e) {
             e.At(3, 0)->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
             e.Changed(3);
             e.At(0, 0)->SetNoteValue(NoteValue(NVQuarter, 0, 1, 1), 1);
             e.Changed(0);
         },
         0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        EditedBars told;
        c.apply(told);
        EditedBars whole;
        c.apply(whole);
        int first = c.first, last = c.last;
        const Pairs beams = told.BeamsInBars(first, last);
        EXPECT_EQ(beams, whole.f.Beams()) << c.edit;
        EXPECT_EQ(told.Marks(), whole.Marks()) << c.edit;
        EXPECT_EQ(first, c.beamedFirst) << c.edit;
        EXPECT_EQ(last, c.beamedLast) << c.edit;
    }
}
