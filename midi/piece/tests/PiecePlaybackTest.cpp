// PiecePlaybackTest.cpp: a piece played by the program's player to a recording output:
// the setup messages, then every note in order; pause and stop end the sounding notes.
#include "document/tests/PieceOxelFixture.h"

#include "midi/piece/PiecePlayback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct PlaybackRecordingPort : MidiOutputPort
{
    std::mutex lock;
    std::vector<uint32_t> sent;
    int allNotesOff = 0;
    void SendShort(uint32_t m) override
    {
        std::lock_guard<std::mutex> g(lock);
        sent.push_back(m & 0xFFFFFF);
    }
    void AllNotesOff() override { ++allNotesOff; }
};

}  // namespace

TEST(PiecePlayback, ThePiecePlaysItsSetupThenItsNotesInOrder)
{
    PieceFromOxel g("Music\nStaff{name=\"Fl\" sound=73}\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.P()._playSettings.tempoFactor = 8.0f;   // the bar in a quarter of a second
    PlaybackRecordingPort port;
    PiecePlayback playback(&port);
    std::string error;
    ASSERT_TRUE(playback.Play(g.P(), 0, &error)) << error;
    for (int i = 0; i < 300 && playback.IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(playback.IsPlaying());
    std::vector<uint32_t> want = {0xC0 | (73u << 8), 0xB0 | (7u << 8) | (90u << 16), 0xB0 | (10u << 8) | (63u << 16)};
    for (int key : {72, 74, 76, 77}) {
        want.push_back(0x90 | (uint32_t(key) << 8) | (100u << 16));
        want.push_back(0x80 | (uint32_t(key) << 8) | (100u << 16));
    }
    std::lock_guard<std::mutex> g2(port.lock);
    EXPECT_EQ(port.sent, want);
}

TEST(PiecePlayback, PauseAndStopEndTheSoundingNotes)
{
    PieceFromOxel g("Music\nVoice\n Time{4/4} 1c | 1d |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    PlaybackRecordingPort port;
    PiecePlayback playback(&port);
    std::string error;
    ASSERT_TRUE(playback.Play(g.P(), 0, &error)) << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    playback.TogglePause();
    EXPECT_TRUE(playback.IsPaused());
    for (int i = 0; i < 100 && port.allNotesOff == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(port.allNotesOff, 1);
    playback.TogglePause();
    EXPECT_FALSE(playback.IsPaused());
    playback.Stop();
    EXPECT_FALSE(playback.IsPlaying());
    EXPECT_EQ(port.allNotesOff, 2);
}
