// MidiPlayer.cpp: the play thread's cycle over the play list.
#include "midi/MidiPlayer.h"

#include <chrono>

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
    _options = options;
    _playing = true;
    _paused = false;
    BeginPass();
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
}

void MidiPlayer::EndPassForLoop()
{
    _out.AllNotesOff();
    if (_options.songShift % std::max(_clock.GetBeatLength(), 1) == 0)
        _listener.OnBeatTick();
    BeginPass();
}

bool MidiPlayer::Cycle()
{
    if (!_playing)
        return false;
    const uint32_t now = _time.NowMs();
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
        _listener.OnBeatTick();
        _beatAcc -= _clock.GetBeatLength();
    }
    const std::vector<MidiEvent>& events = _list.Events();
    while (_playing && _index < events.size() && events[_index].time <= pos) {
        const MidiEvent& e = events[_index];
        if (e.status == kTempoChange) {
            const uint32_t us = (uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3;
            if (us != 0) {
                _clock.SetTempo(static_cast<int>(us));
                _ticksPerMs = _clock.TicksPerMillisecond();
                _base = pos;
                _tBase = now;
                _listener.OnPlayEvent(kTempoChange, us);
            }
        } else if (e.status >= 0x80) {
            _out.SendShort(e.status | (uint32_t(e.data1) << 8) | (uint32_t(e.data2) << 16) | (uint32_t(e.data3) << 24));
        } else if (e.status == kBarMarker) {
            const int bar = (e.data2 << 8) | e.data3;
            if (_options.stopAtEnd && _options.endBar != -1 && bar > _options.endBar && !_options.loop) {
                _playing = false;
                _listener.OnPlayEnd();
                return false;
            }
            if (_options.loop && bar != _lastBar && _lastBar != -1 && _options.endBar != -1 && _lastBar == _options.endBar) {
                EndPassForLoop();
                return _loopRestarted ? true : RestartedCycle();
            }
            if (_options.loop && bar != _lastBar)
                _lastBar = bar;
            _listener.OnPlayEvent(kBarMarker, (uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3);
        } else {
            _listener.OnPlayEvent(e.status, (uint32_t(e.data1) << 16) | (uint32_t(e.data2) << 8) | e.data3);
        }
        ++_index;
    }
    if (_index >= events.size() && _playing) {
        if (_options.loop) {
            EndPassForLoop();
            return _loopRestarted ? true : RestartedCycle();
        }
        _playing = false;
        _listener.OnPlayEnd();
        return false;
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

void MidiPlayer::Start(const MidiPlayOptions& options, int sleepMs)
{
    Stop();
    Begin(options);
    _thread = std::thread([this, sleepMs] {
        const auto period = std::chrono::milliseconds(std::max(sleepMs, 1));
        auto due = std::chrono::steady_clock::now();
        while (Cycle()) {
            due += period;
            std::this_thread::sleep_until(due);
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
