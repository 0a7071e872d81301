// ChordPlaybackTest.cpp: tremolo strokes and arpeggios as timed note messages.
#include "voices/ChordPlayback.h"

#include "core/diag/ProblemList.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Track : PlaybackTrack
{
    std::vector<std::string> lines;
    int GetChannel() const override { return 2; }
    void AddEvent(const MidiRecord& r) override { Add("", r); }
    void AddScoreEvent(const MidiRecord& r) override { Add("*", r); }
    void Add(const char* mark, const MidiRecord& r)
    {
        lines.push_back(std::string(mark) + std::to_string(r.time) + (r.status >= 0x90 ? " on " : " off ") +
                        std::to_string(r.data1) + " " + std::to_string(r.data2) + " ch" +
                        std::to_string(r.status & 15));
    }
};

SONote* ChordWithKeys(VoicePiece& f, int bar, NoteValue v, const std::vector<int>& keys)
{
    SONote* c = f.Chord(bar, v);
    c->ClearHeads();
    for (int k : keys) {
        Note n;
        n.SetFromMidiKey(k);
        n._line = static_cast<int8_t>(n._step - 37);
        c->AddHead(n);
    }
    return c;
}

}  // namespace

TEST(ChordPlayback, RepeatedTremoloOfAQuarter)
{
    VoicePiece f;
    SONote* c = ChordWithKeys(f, 0, kQuarterValue, {60});
    c->SetRepeatedTremolo(kEighthValue);
    Track t;
    ChordPlaybackState s;
    s.track = &t;
    PlayRepeatTremolo(s, *c, 1000);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"1000 on 60 100 ch2", "1336 off 60 100 ch2", "1480 on 60 100 ch2",
                                                 "1816 off 60 100 ch2"}));
}

TEST(ChordPlayback, RepeatedTremoloWithALongStrokeAndTies)
{
    VoicePiece f;
    SONote* c = ChordWithKeys(f, 0, kQuarterValue, {60});
    c->SetRepeatedTremolo(kHalfValue);   // longer than the note: one stroke
    c->GetNote(0)._flags |= Note::kTieEnd | Note::kTieStart;
    Track t;
    ChordPlaybackState s;
    s.track = &t;
    s.scoreLinks = true;
    s.heldKeys[60] = true;
    PlayRepeatTremolo(s, *c, 0);
    EXPECT_TRUE(t.lines.empty());   // held in, held out
    EXPECT_TRUE(s.heldKeys[60]);
    c->GetNote(0)._flags = 0;
    PlayRepeatTremolo(s, *c, 0);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"*0 on 60 100 ch2", "*672 off 60 100 ch2"}));
    EXPECT_FALSE(s.heldKeys[60]);
}

TEST(ChordPlayback, RepeatedTremoloNeverSoundsKeyZeroForKeysOutOfRange)
{
    VoicePiece f;
    SONote* c = ChordWithKeys(f, 0, kQuarterValue, {120, 60});
    c->SetRepeatedTremolo(kQuarterValue);
    Track t;
    ChordPlaybackState s;
    s.track = &t;
    s.transposition = 12;   // 120 + 12 lies above the range
    PlayRepeatTremolo(s, *c, 0);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"0 on 72 100 ch2", "672 off 72 100 ch2"}));
}

TEST(ChordPlayback, AlternatingTremolo)
{
    VoicePiece f;
    SONote* a = ChordWithKeys(f, 0, kHalfValue, {60});
    ChordWithKeys(f, 0, kHalfValue, {64});
    a->SetAlternatingTremolo(kEighthValue);
    f.V().CalcEventtimesForBar(0);
    Track t;
    ChordPlaybackState s;
    s.track = &t;
    s.velocity = 90;
    EXPECT_EQ(PlayAlternatingTremolo(s, *a, 0), 2);
    // A half note of eighth strokes: four strokes over both chords' time, alternating.
    ASSERT_EQ(t.lines.size(), 8u);
    EXPECT_EQ(t.lines[0], "0 on 60 90 ch2");
    EXPECT_EQ(t.lines[2], "480 on 64 90 ch2");
    EXPECT_EQ(t.lines[4], "960 on 60 90 ch2");
    EXPECT_EQ(t.lines[7], "1776 off 64 90 ch2");
}

TEST(ChordPlayback, AlternatingTremoloWithoutAPartner)
{
    VoicePiece f;
    SONote* a = ChordWithKeys(f, 0, kHalfValue, {60});
    a->SetAlternatingTremolo(kEighthValue);
    ProblemList problems;
    ScopedProblemList scoped(&problems);
    Track t;
    ChordPlaybackState s;
    s.track = &t;
    EXPECT_EQ(PlayAlternatingTremolo(s, *a, 0), 1);
    EXPECT_TRUE(t.lines.empty());
    EXPECT_EQ(problems.Newest(), "Invalid alternating tremolo in bar 0 staff 0");
}

TEST(ChordPlayback, Arpeggio)
{
    VoicePiece f;
    SONote* c = ChordWithKeys(f, 0, kQuarterValue, {60, 64, 67});
    Track t;
    ChordPlaybackState s;
    s.track = &t;
    PlayArpeggio(s, *c, 960, 0, 960);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"960 on 60 100 ch2", "1040 on 64 100 ch2", "1120 on 67 100 ch2",
                                                 "1918 off 60 100 ch2", "1918 off 64 100 ch2", "1918 off 67 100 ch2"}));
    t.lines.clear();
    s.arpeggioStealTime = true;
    c->_arp.arrow = -1;
    PlayArpeggio(s, *c, 960, 0, 960);
    EXPECT_EQ(t.lines[0], "800 on 67 100 ch2");
    EXPECT_EQ(t.lines[2], "960 on 60 100 ch2");
}

TEST(ChordPlayback, VelocityFromNotes)
{
    VoicePiece f;
    SONote* c = ChordWithKeys(f, 0, kQuarterValue, {60});
    c->GetNote(0)._vel = 64;
    ChordPlaybackState s;
    s.velocity = 100;
    EXPECT_EQ(s.NoteVelocity(c->GetNote(0)), 100);
    s.velocityFromNotes = true;
    EXPECT_EQ(s.NoteVelocity(c->GetNote(0)), 80);
}
