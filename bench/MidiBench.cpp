// MidiBench.cpp: the play thread's lateness: a minute of dense music (sixteenths in
// eight voices, 120 quarters a minute) played to a port that notes, for every
// message, how long after its due time it was sent. Median and 99th percentile.
#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct LatenessPort : MidiOutputPort
{
    std::chrono::steady_clock::time_point start;
    std::vector<double> sentMs;
    void SendShort(uint32_t) override
    {
        sentMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void AllNotesOff() override {}
};

struct QuietPlayerListener : MidiPlayerListener
{
    void OnPlayEvent(int, uint32_t) override {}
    void OnBeatTick() override {}
    void OnPlayEnd() override {}
};

void BM_PlayThreadLateness(benchmark::State& state)
{
    const int seconds = static_cast<int>(state.range(0));
    MidiSong song;
    for (int voice = 0; voice < 8; ++voice) {
        MidiTrack& t = song.AddTrack();
        t.EnsureAbsolute();
        for (int tick = 0; tick < seconds * 1920; tick += 240) {
            t.AddEvent({tick, static_cast<uint8_t>(0x90 | voice), static_cast<uint8_t>(48 + voice * 4), 90, 0});
            t.AddEvent({tick + 200, static_cast<uint8_t>(0x80 | voice), static_cast<uint8_t>(48 + voice * 4), 0, 0});
        }
        t.Normalize();
    }
    song.MergeTracks();
    std::vector<double> lateness;
    for (auto _ : state) {
        PlayClock clock(nullptr, true);
        clock.Open(960, 10, false);
        clock.SetTempo(500000);
        clock.Restart();
        LatenessPort port;
        QuietPlayerListener listener;
        SteadyMidiTime time;
        port.start = std::chrono::steady_clock::now();
        MidiPlayer player(song.PlayList(), clock, port, listener, time);
        // The default "playsleep": the thread wakes at each due event, at most 10 ms apart.
        player.Start({}, 10);
        while (player.IsPlaying())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        player.Stop();
        const std::vector<MidiEvent>& events = song.PlayList().Events();
        for (size_t i = 0; i < port.sentMs.size() && i < events.size(); ++i)
            lateness.push_back(port.sentMs[i] - events[i].time / 1.92);
    }
    std::sort(lateness.begin(), lateness.end());
    if (!lateness.empty()) {
        state.counters["median_ms"] = lateness[lateness.size() / 2];
        state.counters["p99_ms"] = lateness[lateness.size() * 99 / 100];
        state.counters["messages"] = static_cast<double>(lateness.size());
    }
    state.SetLabel("play thread to a recording port, waking when due (playsleep 10 ms)");
}
BENCHMARK(BM_PlayThreadLateness)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
