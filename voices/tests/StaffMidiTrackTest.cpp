// StaffMidiTrackTest.cpp: the staff knows the song's track it plays on.
#include "document/tests/PieceOxelFixture.h"
#include "midi/MidiSong.h"
#include "midi/MidiTrack.h"

#include <string>

#include <gtest/gtest.h>

TEST(StaffMidiTrack, TheStaffKnowsTheTrackItPlaysOn)
{
    PieceFromOxel g("Music\nStaff{}\nStaff{}\nVoice\n 4c d e f |\nEnd\nVoice\n 4g a b c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P().ClearUpdateFlags(32);   // the bars count as prepared
    MidiSong song;
    ASSERT_EQ(g.P().BuildMidiTracks(song, false, true), 0);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        MidiTrack* track = g.Staff(s)._pMidiTrack;
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track, song.GetTrack(s + 1));   // after the conductor track
        EXPECT_EQ(track->GetName(), g.Staff(s)._name);
    }
}

// Fifteen staves take every channel but the drums'; a drum staff follows, then
// a violin-like staff that finds no free channel. It must share a pitched
// track, never the drum staff's: on channel 10 its notes would sound as drums.
TEST(StaffMidiTrack, AStaffWithoutAFreeChannelNeverPlaysOnTheDrumChannel)
{
    // One channel per sound (1), per staff (2), per voice (3).
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        std::string text = "Music\n";
        for (int s = 0; s < 15; ++s)
            text += "Staff{}\n";
        text += "Staff{channel=10}\nStaff{}\n";
        for (int s = 0; s < 17; ++s)
            text += "Voice\n 4c d e f |\nEnd\n";
        text += "End\n";
        PieceFromOxel g(text);
        ASSERT_NE(g.piece, nullptr);
        ASSERT_EQ(g.P().NumStaves(), 17);
        g.P()._midiChannels = static_cast<signed char>(mode);
        g.P().ClearUpdateFlags(32);
        MidiSong song;
        ASSERT_EQ(g.P().BuildMidiTracks(song, false, true), 0);
        MidiTrack* drums = g.Staff(15)._pMidiTrack;
        MidiTrack* last = g.Staff(16)._pMidiTrack;
        ASSERT_NE(drums, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(drums->GetChannel(), 9);
        EXPECT_NE(last, drums);
        EXPECT_NE(last->GetChannel(), 9);
        EXPECT_NE(g.Staff(16)._midi.channel, 9);
    }
}
