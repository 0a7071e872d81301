// PlayClock.h: the sequencer's clock: tempo, tempo factor, resolution and beat length,
// and the period timer that advances a position in whole ticks while recording (or
// whenever the play thread is switched off).
//
// The timer works in integer arithmetic with a carried remainder, so the position
// never drifts: at 120 quarters a minute, 960 ticks a quarter and a 10 ms period it
// is exactly 1920 ticks after 100 periods. Its periods come from a std::thread that
// sleeps until absolute deadlines, or from a test that calls Tick itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// What a timer tells the sequencer. Called on the timer's thread: the sequencer
// posts it on to the GUI thread's queue.
class MidiTimerListener
{
public:
    virtual ~MidiTimerListener() = default;
    virtual void OnBeatTick() = 0;
    virtual void OnPlayEnd() = 0;
};

class MidiTimer;

// An output that plays its queued events when the timer's position reaches them.
class MidiTimerPort
{
public:
    virtual ~MidiTimerPort() = default;
    // Plays what is due at `position`; false when it has nothing more to play.
    virtual bool PlayDue(uint32_t position, MidiTimer& timer) = 0;
    virtual void SetPosition(uint32_t position) = 0;
    virtual void Silence() = 0;
    virtual void Flush() = 0;
};

class MidiTimer
{
public:
    enum Flags : uint16_t { kStarted = 0x01, kRunning = 0x02, kInTick = 0x08, kEndPosted = 0x40, kWasRunning = 0x80 };

    explicit MidiTimer(int period = 10, MidiTimerListener* listener = nullptr);

    // One period: advances the position, posts beat ticks, plays the ports' due events.
    void Tick();

    void Start();
    void Pause(bool silence);
    void Stop();
    void Restart();
    // Restart from `position`: what is due there is played at once, not a period later.
    void RestartAt(uint32_t position);

    // False (and nothing changed) for 0, which has no meaning as a tempo or factor.
    bool SetTempo(uint32_t microsecondsPerQuarter);
    bool SetTempoFactor(float factor);
    // A tempo change met in a port's queue: ignored while the tempo is locked.
    void ApplyQueuedTempo(uint32_t microsecondsPerQuarter);
    void LockTempo() { _tempoLock = 1; }
    void SetResolution(int ticksPerQuarter);   // ignored above 960
    void SetBeatLength(int ticks) { _beatLength = static_cast<uint16_t>(ticks); }
    void SetPosition(uint32_t ticks);
    uint32_t GetPosition() const { return _position.load(); }
    uint32_t GetElapsed() const { return _elapsed.load(); }
    uint32_t GetTempo() const { return _tempo; }
    float GetTempoFactor() const { return 1.0f / _inverseFactor; }
    int GetPeriod() const { return _period; }
    uint16_t GetFlags() const { return _flags.load(); }

    // The port list is guarded: the GUI thread attaches and detaches while periods run.
    void AttachPort(MidiTimerPort* port);
    void DetachPort(MidiTimerPort* port);

private:
    void UpdateDivisor();

    MidiTimerListener* _listener;
    int _period;
    std::atomic<uint16_t> _flags{0};
    std::atomic<uint32_t> _position{0};
    uint32_t _beatAccumulator = 0;
    uint32_t _tickDivisor = 0;
    uint16_t _resolution = 960;
    uint32_t _tickDividend = 0;
    uint32_t _remainder = 0;
    uint16_t _clockDivider = 40;
    uint32_t _clockAccumulator = 0;
    std::atomic<uint32_t> _elapsed{0};
    float _inverseFactor = 1.0f;
    uint32_t _tempo = 500000;
    uint32_t _tempoLock = 0;
    uint16_t _beatLength = 960;
    std::mutex _portsLock;
    std::vector<MidiTimerPort*> _ports;
};

// Runs a timer's periods on its own thread, each at an absolute deadline, so that
// late periods do not push the later ones back.
class MidiTimerThread
{
public:
    explicit MidiTimerThread(MidiTimer& timer);
    ~MidiTimerThread();
    MidiTimerThread(const MidiTimerThread&) = delete;
    MidiTimerThread& operator=(const MidiTimerThread&) = delete;

private:
    void Run();
    MidiTimer& _timer;
    std::mutex _lock;
    std::condition_variable _wake;
    bool _quit = false;
    std::thread _thread;
};

// The clock the sequencer plays by. In thread mode (the play thread on, not
// recording) it only keeps the tempo values the play thread reads; in timer
// mode the timer keeps them and advances the position.
class PlayClock
{
public:
    explicit PlayClock(MidiTimerListener* listener = nullptr, bool playThread = true);
    ~PlayClock();

    // `realTime` false: the timer's periods come from Tick calls (tests).
    bool Open(int resolution, int period, bool realTime = true);
    void Close();
    void Stop();
    void Restart();
    // Timer mode: from `ticks` on, playing what is due there at once.
    void RestartAt(uint32_t ticks);
    void Pause();
    void Resume();
    bool IsThreadMode() const { return _playThread && !_recording; }
    // Off: the timer keeps the tempo values and advances the position for playing too.
    void SetPlayThread(bool on) { _playThread = on; }
    void SetRecording(bool recording) { _recording = recording; }
    bool IsRunning() const { return _running.load(); }

    bool SetTempo(int microsecondsPerQuarter);
    void SetTempoFactor(float factor);
    void SetTempoBpm(int microsecondsPerQuarter);
    float GetTempoFactor() const;
    int GetBaseTempo() const;   // thread mode: beats per minute; timer mode: microseconds per quarter
    int GetTempo() const;
    double TicksPerMillisecond() const { return _ticksPerMs.load(); }
    void SetBeatLength(int ticks);
    int GetBeatLength() const { return _beatLength.load(); }
    void SetPosition(uint32_t ticks);
    uint32_t GetPosition() const;
    void LockTempo();
    // The two changes the play thread restarts its time base for; each read clears it.
    bool TakeTempoChanged() { return _tempoChanged.exchange(false); }
    bool TakeStateChanged() { return _stateChanged.exchange(false); }

    MidiTimer* Timer() { return _timer.get(); }

private:
    MidiTimerListener* _listener;
    std::unique_ptr<MidiTimer> _timer;
    std::unique_ptr<MidiTimerThread> _timerThread;
    std::atomic<bool> _running{false};
    bool _valid = false;
    int _period = 10;
    bool _playThread;
    bool _recording = false;
    std::atomic<double> _baseTempo{120.0};
    std::atomic<double> _factor{1.0};
    std::atomic<double> _effectiveTempo{120.0};
    std::atomic<bool> _tempoChanged{false};
    int _resolution = 960;
    std::atomic<double> _ticksPerMs{1.92};
    std::atomic<int> _beatLength{960};
    std::atomic<bool> _stateChanged{false};
};

class MidiSong;

// The tempo factor of `song`, and of `running` (the clock of the run that plays the song;
// null when none plays), whose position goes on from this moment without a jump. A factor
// that is not above 0 changes nothing.
void SetSongTempoFactor(MidiSong& song, PlayClock* running, float factor);
// The factor in force: the running clock's, else the song's (1 when the song has none).
float SongTempoFactor(const MidiSong& song, const PlayClock* running);
