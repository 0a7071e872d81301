// StaffMidiTrackTest.cpp: the staff knows the song's track it plays on.
#include "document/tests/PieceOxelFixture.h"
#include "midi/MidiSong.h"
#include "midi/MidiTrack.h"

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
