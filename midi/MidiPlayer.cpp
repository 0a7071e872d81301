// MidiPlayer.cpp: the play thread's cycle over the play list.
#include "midi/MidiPlayer.h"

#include "platform/ThreadPriority.h"

#include <algorithm>
#include <chrono>
#include <cmath>

void MidiTimeSource::SleepUntilMs(uint32_t ms)
{
    const auto wait = static_cast<int32_t>(ms - NowMs());
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

uint32_t SteadyMidiTime::NowMs()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count());
}

void SteadyMidiTime::SleepUntilMs(uint32_t ms)
{
    SleepUntilSteady(_start + std::chrono::milliseconds(ms));
}

PlayThreadPriority PlayThreadPriorityFor(int setting)
{
    PlayThreadPriority p;
    if (setting >= 15) {
        p.realTime = true;
        p.firstInFirstOut = true;
        p.realTimeLevel = 40;
        p.nice = -15;
    } else if (setting >= 2) {
        p.realTime = true;
        p.realTimeLevel = 10;
        p.nice = -10;
    } else {
        p.nice = -5 * std::max(setting, -2);
    }
    return p;
}

bool ApplyPlayThreadPriority(const PlayThreadPriority& priority)
{
    ThreadPriorityRequest request;
    request.realTime = priority.realTime;
    request.firstInFirstOut = priority.firstInFirstOut;
    request.realTimeLevel = priority.realTimeLevel;
    request.niceStep = priority.nice;
    const ThreadPriorityResult result = RaiseCurrentThreadPriority(request);
    if (result == ThreadPriorityResult::Unchanged)
        return !priority.realTime && priority.nice == 0;
    return true;
}

MidiPlayer::MidiPlayer(const MidiTrack& playList, PlayClock& clock, MidiOutputPort& out,
                       MidiPlayerListener& listener, MidiTimeSource& time)
    : _list(playList), _clock(clock), _out(out), _listener(listener), _time(time)
{
}

MidiPlayer::~MidiPlayer()
{
    Stop();
}

void MidiPlayer::Begin(const MidiPlayOptions& options)
{
    Prepare(options);
    BeginTimed();
}

void MidiPlayer::Prepare(const MidiPlayOptions& options)
{
    _options = options;
    _metronome = options.metronome;
    _endWaiting = false;
    _soonRead = _soonWrite.load();
    _noticeCount = 0;
    _pos = _prev = options.startPosition;
    _playing = true;
    _paused = false;
}

void MidiPlayer::BeginTimed()
{
    _clicker.Begin(_options.click, _time.NowMs());
    BeginPass();
    TellListener();
}

void MidiPlayer::Notify(Notice::What what, int kind, uint32_t data)
{
    if (_noticeCount == kNoticeCapacity)
        TellListener();
    _notices[_noticeCount++] = Notice{what, kind, data};
}

void MidiPlayer::TellListener()
{
    // Counted off first: a listener that ends the run from inside is told nothing twice.
    const size_t count = _noticeCount;
    _noticeCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const Notice& n = _notices[i];
        switch (n.what) {
        case Notice::kEvent: _listener.OnPlayEvent(n.kind, n.data); break;
        case Notice::kBeatTick: _listener.OnBeatTick(); break;
        case Notice::kEnd: _listener.OnPlayEnd(); break;
        }
    }
}

// A beat length of time went by: a count-in click while count-in beats are left.
void MidiPlayer::BeatTick()
{
    Notify(Notice::kBeatTick);
    if (_countInBeats <= 0)
        return;
    --_countInBeats;
    const int perBar = std::max(_options.beatsPerBar, 1);
    _beatCounter = (_beatCounter + 1) % perBar;
    _clicker.Click(_out, _beatCounter == 0, _time.NowMs());
}

void MidiPlayer::BeginPass()
{
    _index = 0;
    _base = 0;
    if (_options.startPosition != 0) {
        _index = static_cast<size_t>(_list.IndexAtTime(_options.startPosition));
        _base = _options.startPosition;
    }
    _tBase = _lastNow = _time.NowMs();
    const int beat = std::max(_clock.GetBeatLength(), 1);
    _beatAcc = _options.songShift % beat == 0 ? 0 : -_options.songShift;
    _pos = _prev = _options.startPosition;
    _pausedPos = 0;
    _lastBar = -1;
    _ticksPerMs = _clock.TicksPerMillisecond();
    _countInBeats = _options.countInBars * std::max(_options.beatsPerBar, 1);
    _beatCounter = _options.beatCounter - 1;
    // The first count-in click sounds at the start when the shift is whole beats.
    if (_options.songShift % beat == 0)
        BeatTick();
}

void MidiPlayer::EndPassForLoop()
{
    _out.AllNotesOff();
    BeginPass();
}

bool MidiPlayer::SendSoon(uint32_t message)
{
    if (!_playing) {
        _out.SendShort(message);
        return true;
    }
    const uint32_t write = _soonWrite.load(std::memory_order_relaxed);
    if (write - _soonRead.load(std::memory_order_acquire) >= kSoonCapacity)
        return false;
    _soon[write % kSoonCapacity] = message;
    _soonWrite.store(write + 1, std::memory_order_release);
    return true;
}

void MidiPlayer::SendQueued()
{
    uint32_t read = _soonRead.load(std::memory_order_relaxed);
    const uint32_t write = _soonWrite.load(std::memory_order_acquire);
    for (; read != write; ++read)
        _out.SendShort(_soon[read % kSoonCapacity]);
    _soonRead.store(read, std::memory_order_release);
}

bool MidiPlayer::Cycle()
{
    if (!_playing)
        return false;
    // However the cycle ends, the listener hears of it after its messages.
    struct TellAtEnd
    {
        MidiPlayer& player;
        ~TellAtEnd() { player.TellListener(); }
    } tellAtEnd{*this};
    SendQueued();
    const uint32_t now = _time.NowMs();
    // After the list's last event the run waits a little before it ends.
    if (_endWaiting) {
        if (static_cast<uint32_t>(now - _endWaitStart) < kEndWaitMs)
            return true;
        _playing = false;
        Notify(Notice::kEnd);
        return false;
    }
    if (_clock.TakeTempoChanged()) {
        _base = _prev;
        _tBase = _lastNow;
        _ticksPerMs = _clock.TicksPerMillisecond();
    }
    int pos = _prev;
    if (_clock.IsRunning() && !_paused)
        pos = _base + static_cast<int>(static_cast<double>(static_cast<uint32_t>(now - _tBase)) * _ticksPerMs + 0.5);
    _beatAcc += pos - _prev;
    if (_clock.TakeStateChanged()) {
        if (!_clock.IsRunning()) {
            _paused = true;
            _pausedPos = pos;
            _out.AllNotesOff();
        } else {
            _paused = false;
            _base = _pausedPos;
            pos = _pausedPos;
            _tBase = now;
        }
        _pos = _prev = pos;
        _lastNow = now;
        return true;
    }
    if (_beatAcc >= _clock.GetBeatLength()) {
        _beatAcc -= _clock.GetBeatLength();
        BeatTick();
    }
    const std::vector<MidiEvent>& events = _list.Events();
    while (_playing && _index < events.size() && events[_index].time <= pos) {
        const MidiEvent& e = events[_index];
        if (e.status == kTempoChange && _options.lockTempo) {
            // Recording keeps the tempo it started with.
        } else if (e.status == kTempoChange) {
            const uint32_t us = (uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3;
            if (us != 0) {
                _clock.SetTempo(static_cast<int>(us));
                _ticksPerMs = _clock.TicksPerMillisecond();
                _base = pos;
                _tBase = now;
                Notify(Notice::kEvent, kTempoChange, us);
            }
        } else if (e.status >= 0x80) {
            _out.SendShort(e.status | (uint32_t(e.data1) << 8) | (uint32_t(e.data2) << 16) | (uint32_t(e.data3) << 24));
        } else if (e.status == kBarMarker) {
            const int bar = (e.data2 << 8) | e.data3;
            if (_options.stopAtEnd && _options.endBar != -1 && bar > _options.endBar && !_options.loop) {
                _playing = false;
                Notify(Notice::kEnd);
                return false;
            }
            if (_options.loop && bar != _lastBar && _lastBar != -1 && _options.endBar != -1 && _lastBar == _options.endBar) {
                EndPassForLoop();
                return _loopRestarted ? true : RestartedCycle();
            }
            if (_options.loop && bar != _lastBar)
                _lastBar = bar;
            Notify(Notice::kEvent, kBarMarker, (uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3);
        } else {
            if (e.status == kBeat && _metronome)
                _clicker.Click(_out, e.data1 == 1, now);
            Notify(Notice::kEvent, e.status, (uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3);
        }
        ++_index;
    }
    if (_index >= events.size() && _playing && !_options.openEnd) {
        if (_options.loop) {
            EndPassForLoop();
            return _loopRestarted ? true : RestartedCycle();
        }
        _endWaiting = true;
        _endWaitStart = now;
    }
    _pos = _prev = pos;
    _lastNow = now;
    return true;
}

// A new pass plays what is due at its start in the same cycle, once.
bool MidiPlayer::RestartedCycle()
{
    _loopRestarted = true;
    const bool more = Cycle();
    _loopRestarted = false;
    return more;
}

uint32_t MidiPlayer::MsUntilDue(uint32_t now, uint32_t most) const
{
    if (!_playing)
        return 0;
    if (_endWaiting) {
        const uint32_t gone = now - _endWaitStart;
        return gone >= kEndWaitMs ? 0 : std::min(kEndWaitMs - gone, most);
    }
    if (_paused || !_clock.IsRunning() || !(_ticksPerMs > 0.0))
        return most;
    // The tick `ticks` is reached once (now - tBase) x ticks per ms + 0.5 passes it.
    auto untilTick = [&](int64_t ticks) -> uint32_t {
        const double ms = std::ceil((static_cast<double>(ticks - _base) - 0.5) / _ticksPerMs);
        const double wait = static_cast<double>(_tBase) + ms - static_cast<double>(now);
        if (wait <= 0.0)
            return 0;
        return wait >= most ? most : static_cast<uint32_t>(wait);
    };
    uint32_t wait = most;
    const std::vector<MidiEvent>& events = _list.Events();
    if (_index < events.size())
        wait = std::min(wait, untilTick(events[_index].time));
    else if (!_options.openEnd)
        return 0;
    if (_countInBeats > 0)
        wait = std::min(wait, untilTick(_prev + std::max<int64_t>(_clock.GetBeatLength() - _beatAcc, 0)));
    return wait;
}

void MidiPlayer::Start(const MidiPlayOptions& options, int sleepMs, PlayThreadPriority priority)
{
    Stop();
    Prepare(options);
    _thread = std::thread([this, sleepMs, priority] {
        ApplyPlayThreadPriority(priority);
        // A Stop before the thread got here ends the run before it began.
        if (!_playing)
            return;
        BeginTimed();
        const auto most = static_cast<uint32_t>(std::max(sleepMs, 1));
        while (Cycle()) {
            const uint32_t now = _time.NowMs();
            // Never two cycles in the same millisecond: the position moves only with the clock.
            _time.SleepUntilMs(now + std::max<uint32_t>(MsUntilDue(now, most), 1));
        }
    });
}

void MidiPlayer::Stop()
{
    const bool was = _playing.exchange(false);
    if (_thread.joinable())
        _thread.join();
    if (was)
        _out.AllNotesOff();
}
