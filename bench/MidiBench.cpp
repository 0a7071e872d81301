// MidiBench.cpp: the play thread's timing under load: a minute of dense music
// (sixteenths in eight voices, 120 quarters a minute; --play_seconds=N plays less) to a
// port that notes when each message was sent, while a busy thread runs on every core the
// process may run on. The song carries what the program's songs carry besides the notes
// (bar markers, beats, and for each note the link back to the score and the key it
// strikes), and the player tells a GUI queue of them as the sequencer does, which the
// benchmark's own thread pumps through a Qt event loop, so that telling the GUI thread
// costs what it costs in the program.
// Reported: how late the play thread woke against the time it asked to wake at, and how
// late each message went out against its due time (median, 99th percentile, worst), for
// the default "threadpriority" (highest: real time where the system grants it) and for
// normal. Run under `taskset -c` the busy threads share the play thread's cores.
#include "bench/BenchFlags.h"
#include "Lib/MessageLoop.h"
#include "Lib/MidiWaker.h"
#include "midi/MidiGuiQueue.h"
#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "platform/ThreadPriority.h"
#include "platform/gui/GuiSession.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - start).count();
}

struct LatenessPort : MidiOutputPort
{
    Clock::time_point start;
    std::vector<double> sentMs;
    void SendShort(uint32_t) override { sentMs.push_back(MsSince(start, Clock::now())); }
    void AllNotesOff() override {}
};

// What the sequencer's listener does: each bar, beat, note and key goes to the GUI
// thread's queue.
struct QueueingPlayerListener : MidiPlayerListener
{
    MidiGuiQueue& queue;
    explicit QueueingPlayerListener(MidiGuiQueue& q) : queue(q) {}
    void OnPlayEvent(int kind, uint32_t data) override { queue.Post(kSeqEventBase + static_cast<uint32_t>(kind), data); }
    void OnBeatTick() override { queue.Post(kSeqBeatTick); }
    void OnPlayEnd() override { queue.Post(kSeqPlayEnd); }
};

// The steady clock that notes, for each wake-up of the play thread, how long after the
// asked time it came, and whether the thread ran under real-time scheduling.
class WakeRecordingTime final : public MidiTimeSource
{
public:
    explicit WakeRecordingTime(size_t expected) { lateMs.reserve(expected); }
    uint32_t NowMs() override
    {
        const auto now =
            static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        // The player takes its first reading as the time of the song's start.
        if (!based) {
            baseMs = now;
            based = true;
        }
        return now;
    }
    void SleepUntilMs(uint32_t ms) override
    {
        const Clock::time_point due = start + std::chrono::milliseconds(ms);
        // The program's own way of sleeping (SteadyMidiTime).
        SleepUntilSteady(due);
        if (lateMs.size() < lateMs.capacity())
            lateMs.push_back(MsSince(due, Clock::now()));
        realTime = CurrentThreadIsRealTime();
    }
    const Clock::time_point start = Clock::now();
    std::vector<double> lateMs;
    std::atomic<bool> realTime{false};
    bool based = false;
    uint32_t baseMs = 0;
};

// The cores the process may run on (all of the machine's unless `taskset` said fewer).
std::vector<int> AllowedCores()
{
    std::vector<int> cores;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cores.push_back(c);
    return cores;
}

// One busy thread on each core the process may run on, held there: arithmetic that never
// sleeps, at the normal priority. The play thread runs on the same cores and must win
// them from these.
class CoreLoad
{
public:
    CoreLoad()
    {
        std::vector<int> cores = AllowedCores();
        if (cores.empty())
            cores.assign(std::max(1u, std::thread::hardware_concurrency()), -1);
        for (const int core : cores) {
            _threads.emplace_back([this] {
                volatile double x = 1.0;
                while (!_stop.load(std::memory_order_relaxed))
                    for (int k = 0; k < 10000; ++k)
                        x = std::sqrt(x + 1.0);
            });
            if (core >= 0) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(core, &one);
                pthread_setaffinity_np(_threads.back().native_handle(), sizeof one, &one);
            }
        }
    }
    ~CoreLoad()
    {
        _stop = true;
        for (std::thread& t : _threads)
            t.join();
    }
    size_t Threads() const { return _threads.size(); }

private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

void SetPercentiles(benchmark::State& state, const char* name, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const std::string n(name);
    state.counters[n + "_p50_ms"] = values[values.size() / 2];
    state.counters[n + "_p99_ms"] = values[values.size() * 99 / 100];
    state.counters[n + "_max_ms"] = values.back();
}

// Arguments: the "threadpriority" setting, and 1 to load every core meanwhile.
void BM_PlayThreadLateness(benchmark::State& state)
{
    const int seconds = BenchPlaySeconds();
    const int setting = static_cast<int>(state.range(0));
    const bool load = state.range(1) != 0;
    MidiSong song;
    // Bars of 4/4 (3840 ticks at 960 a quarter) with their markers and beats.
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    for (int tick = 0; tick < seconds * 1920; tick += 960) {
        const int bar = tick / 3840;
        if (tick % 3840 == 0)
            conductor.AddEvent({tick, kBarMarker, 255, static_cast<uint8_t>(bar >> 8), static_cast<uint8_t>(bar & 0xFF)});
        conductor.AddEvent({tick, kBeat, static_cast<uint8_t>(tick % 3840 / 960 + 1), static_cast<uint8_t>((bar + 1) >> 8),
                            static_cast<uint8_t>((bar + 1) & 0xFF)});
    }
    conductor.Normalize();
    for (int voice = 0; voice < 8; ++voice) {
        MidiTrack& t = song.AddTrack();
        t.EnsureAbsolute();
        t.SetChannelSetting(voice);
        // As the song of a score is made: each note with its link back and its key.
        for (int tick = 0; tick < seconds * 1920; tick += 240) {
            t.AddScoreEvent({tick, 0x90, static_cast<uint8_t>(48 + voice * 4), 90, 0});
            t.AddScoreEvent({tick + 200, 0x80, static_cast<uint8_t>(48 + voice * 4), 0, 0});
        }
        t.Normalize();
    }
    song.MergeTracks();
    // The GUI thread's side: a Qt application whose event loop pumps the queue, woken as the
    // program's is.
    static int argc = 1;
    static char name[] = "tavrin_bench";
    static char* argv[] = {name, nullptr};
    GuiSession session(argc, argv, true);
    InstallGuiMidiWaker();
    std::vector<double> sendLate;
    std::vector<double> wakeLate;
    bool realTime = false;
    size_t loaders = 0;
    int64_t told = 0;
    for (auto _ : state) {
        PlayClock clock(nullptr, true);
        clock.Open(960, 10, false);
        clock.SetTempo(500000);
        clock.Restart();
        LatenessPort port;
        port.sentMs.reserve(song.PlayList().Events().size());
        MidiGuiQueue queue;
        queue.SetHandler([&told](uint32_t, int64_t) { ++told; });
        QueueingPlayerListener listener(queue);
        WakeRecordingTime time(static_cast<size_t>(seconds) * 1000 + 1000);
        port.start = time.start;
        std::unique_ptr<CoreLoad> busy = load ? std::make_unique<CoreLoad>() : nullptr;
        loaders = busy ? busy->Threads() : 0;
        MidiPlayer player(song.PlayList(), clock, port, listener, time);
        // The default "playsleep": the thread wakes at each due event, at most 10 ms apart.
        player.Start({}, 10, PlayThreadPriorityFor(setting));
        while (player.IsPlaying()) {
            ProcessPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        player.Stop();
        ProcessPendingMessages();
        busy.reset();
        // The due times of the messages the port was sent, in the list's order.
        std::vector<double> dueMs;
        for (const MidiEvent& e : song.PlayList().Events())
            if (e.status >= 0x80)
                dueMs.push_back(e.time / 1.92);
        // Due times count from the song's start, not from the making of the time source
        // (starting the busy threads lies between the two).
        for (size_t i = 0; i < port.sentMs.size() && i < dueMs.size(); ++i)
            sendLate.push_back(port.sentMs[i] - time.baseMs - dueMs[i]);
        wakeLate.insert(wakeLate.end(), time.lateMs.begin(), time.lateMs.end());
        realTime = time.realTime;
    }
    SetPercentiles(state, "wake", wakeLate);
    SetPercentiles(state, "send", sendLate);
    state.counters["wakeups"] = static_cast<double>(wakeLate.size());
    state.counters["messages"] = static_cast<double>(sendLate.size());
    state.counters["busy_threads"] = static_cast<double>(loaders);
    state.counters["gui_told"] = static_cast<double>(told);
    state.counters["real_time"] = realTime ? 1 : 0;
    state.SetLabel(std::to_string(seconds) + " s, threadpriority " + std::to_string(setting) +
                   (realTime ? " (real time granted)" : " (real time not granted)"));
}
// The default setting, the highest (first in, first out) and normal, each with every core
// loaded, then the default on an idle machine.
BENCHMARK(BM_PlayThreadLateness)
    ->Args({2, 1})
    ->Args({15, 1})
    ->Args({0, 1})
    ->Args({2, 0})
    ->ArgNames({"threadpriority", "load"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
