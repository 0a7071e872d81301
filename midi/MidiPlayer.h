// MidiPlayer.h: the play thread's work: the song's play list sent to an output at the
// times the clock gives, with tempo changes, loops at the end bar, pause and stop.
//
// The player's cycle is a function of its own, so that a test drives it with a clock
// of its own and a recording output; MidiPlayer::Start runs the same cycle on a
// std::thread that sleeps until absolute deadlines.
#pragma once

#include "midi/Metronome.h"
#include "midi/MidiTrack.h"
#include "midi/PlayClock.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

// Where the player's messages go: a device, the software synthesiser, or a test.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    // Status in the lowest byte, then the data bytes.
    virtual void SendShort(uint32_t message) = 0;
    virtual void AllNotesOff() = 0;
    // Why nothing can be heard although the port takes messages; empty while it sounds.
    virtual std::string Silence() const { return {}; }
};

// What the player tells the sequencer; called on the play thread, so the sequencer
// posts it on to the GUI thread's queue.
class MidiPlayerListener
{
public:
    virtual ~MidiPlayerListener() = default;
    virtual void OnPlayEvent(int kind, uint32_t data) = 0;   // internal kinds: bars, beats, tempos
    virtual void OnBeatTick() = 0;
    virtual void OnPlayEnd() = 0;
};

// Milliseconds of a steady clock; tests give their own.
class MidiTimeSource
{
public:
    virtual ~MidiTimeSource() = default;
    virtual uint32_t NowMs() = 0;
    // Waits until NowMs() reaches `ms` (the play thread between its cycles).
    virtual void SleepUntilMs(uint32_t ms);
};

// The steady clock in milliseconds since the source was made.
class SteadyMidiTime final : public MidiTimeSource
{
public:
    uint32_t NowMs() override;
    void SleepUntilMs(uint32_t ms) override;

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// How the play thread asks the system for a higher priority, from the setting
// "threadpriority" (0 normal, 1 above normal, 2 highest, 15 time-critical; negative
// values lower it). Highest and time-critical ask for real-time scheduling, so that the
// play thread wakes on time however busy the other cores are: round robin at a low
// real-time level for highest, first-in-first-out a little higher for time-critical,
// both below the levels audio servers use. Where the system refuses real time (an
// unprivileged user without a real-time limit) the thread's nice value is lowered
// instead, as far as the system allows; normal and above normal only change the nice
// value.
struct PlayThreadPriority
{
    int nice = 0;                  // added to the thread's nice value (0: left as it is)
    bool realTime = false;         // try real-time scheduling first
    bool firstInFirstOut = false;  // real time without time slices among equals
    int realTimeLevel = 0;         // 1 (lowest) to 99
};
PlayThreadPriority PlayThreadPriorityFor(int setting);
// Applies it to the calling thread; false when the system refused all of it (an
// unprivileged user may not raise it), which only means the thread keeps its normal
// priority.
bool ApplyPlayThreadPriority(const PlayThreadPriority& priority);

struct MidiPlayOptions
{
    int startPosition = 0;
    bool loop = false;
    int endBar = -1;          // -1: none
    bool stopAtEnd = false;
    int songShift = 0;        // ticks the song was moved by (count-in)
    bool openEnd = false;     // the end of the list ends nothing: the time runs on until Stop (recording)
    bool lockTempo = false;   // the list's tempo changes are not followed (recording keeps one tempo)
    // Clicks sounded by the play thread itself, so that they keep the music's time:
    // `countInBars` bars of count-in at the start of each pass, and with `metronome`
    // a click at every beat marker of the song.
    int countInBars = 0;
    int beatsPerBar = 4;
    int beatCounter = 0;      // the first count-in click's place in the bar
    bool metronome = false;
    MetronomeSettings click;
};

class MidiPlayer
{
public:
    MidiPlayer(const MidiTrack& playList, PlayClock& clock, MidiOutputPort& out, MidiPlayerListener& listener,
               MidiTimeSource& time);
    ~MidiPlayer();

    // Prepares a pass from the start position; `Cycle` then plays what is due.
    void Begin(const MidiPlayOptions& options);
    // One cycle; false when playing has ended. The listener hears of the cycle's bars,
    // beats, tempos and notes after the cycle's messages went out: telling it may take the
    // GUI thread's locks and allocate, and no message waits for that.
    bool Cycle();
    // Runs the cycles on a thread at `priority`: after each cycle it sleeps until the next
    // event or beat is due, but never longer than `sleepMs`, so that pause, tempo and stop
    // are taken up within that time. The song's time starts when the thread runs at its
    // priority: on a busy machine a new thread may wait for a processor before it can raise
    // itself, and notes due at the start would wait with it.
    void Start(const MidiPlayOptions& options, int sleepMs = 10, PlayThreadPriority priority = {});
    // Milliseconds from `now` until something of the run is due (an event of the list, a
    // beat of the count-in, the end), at most `most`; 0 when it is due already.
    uint32_t MsUntilDue(uint32_t now, uint32_t most) const;
    // Ends playing (the thread is joined); the sounding notes are ended.
    void Stop();
    bool IsPlaying() const { return _playing.load(); }
    int Position() const { return _pos.load(); }
    // Any thread: the metronome's clicks at the beat markers switched on or off for the rest of the run.
    void SetMetronome(bool on) { _metronome = on; }
    bool Metronome() const { return _metronome.load(); }
    // GUI thread: a message the play thread sends at its next cycle, so that only one thread
    // sends to the output while playing; sent at once when nothing plays. False when the
    // player's small queue is full (the message is dropped).
    bool SendSoon(uint32_t message);

    // Milliseconds the player waits after the last event of the list before it ends, so
    // that the last notes' release is heard.
    static constexpr uint32_t kEndWaitMs = 300;

private:
    // Begin without the pass: the options and the state a caller sees at once.
    void Prepare(const MidiPlayOptions& options);
    // The pass's times and its first count-in click, on the thread that plays.
    void BeginTimed();
    void BeginPass();
    void BeatTick();
    void EndPassForLoop();
    bool RestartedCycle();
    void SendQueued();

    const MidiTrack& _list;
    PlayClock& _clock;
    MidiOutputPort& _out;
    MidiPlayerListener& _listener;
    MidiTimeSource& _time;
    MidiPlayOptions _options;
    std::atomic<bool> _playing{false};
    std::thread _thread;
    size_t _index = 0;
    int _base = 0;
    uint32_t _tBase = 0;
    uint32_t _lastNow = 0;
    int64_t _beatAcc = 0;
    std::atomic<int> _pos{0};
    int _prev = 0;
    int _pausedPos = 0;
    int _lastBar = -1;
    bool _paused = false;
    bool _loopRestarted = false;
    double _ticksPerMs = 1.92;
    int _countInBeats = 0;
    int _beatCounter = 0;
    MetronomeClicker _clicker;
    std::atomic<bool> _metronome{false};
    bool _endWaiting = false;
    uint32_t _endWaitStart = 0;
    // The GUI thread's messages for the play thread: one writer, one reader.
    static constexpr uint32_t kSoonCapacity = 256;
    std::array<uint32_t, kSoonCapacity> _soon{};
    std::atomic<uint32_t> _soonWrite{0};
    std::atomic<uint32_t> _soonRead{0};
    // What the listener is told of a cycle, handed over when the cycle has sent its messages.
    struct Notice
    {
        enum What : uint8_t { kEvent, kBeatTick, kEnd } what = kEvent;
        int kind = 0;
        uint32_t data = 0;
    };
    void Notify(Notice::What what, int kind = 0, uint32_t data = 0);
    void TellListener();
    static constexpr size_t kNoticeCapacity = 64;
    std::array<Notice, kNoticeCapacity> _notices{};
    size_t _noticeCount = 0;
};
