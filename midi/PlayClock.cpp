// PlayClock.cpp: the period timer's integer tick arithmetic, its thread, and the clock's tempo values.
#include "midi/PlayClock.h"

#include "midi/MidiSong.h"

#include <algorithm>
#include <chrono>

// -- the timer

MidiTimer::MidiTimer(int period, MidiTimerListener* listener)
    : _listener(listener), _period(std::max(period, 1))
{
    SetResolution(960);
    SetTempo(500000);
    _beatLength = 960;
}

void MidiTimer::UpdateDivisor()
{
    _tickDivisor = static_cast<uint32_t>(_inverseFactor * static_cast<float>(_tempo) * 256.0f);
    if (_tickDivisor == 0)
        _tickDivisor = 1;
}

bool MidiTimer::SetTempo(uint32_t microsecondsPerQuarter)
{
    if (microsecondsPerQuarter == 0)
        return false;
    _tempo = microsecondsPerQuarter;
    UpdateDivisor();
    return true;
}

bool MidiTimer::SetTempoFactor(float factor)
{
    if (!(factor > 0.0f))
        return false;
    _inverseFactor = 1.0f / factor;
    UpdateDivisor();
    return true;
}

void MidiTimer::ApplyQueuedTempo(uint32_t microsecondsPerQuarter)
{
    if (_tempoLock == 0 && microsecondsPerQuarter != 0)
        SetTempo(microsecondsPerQuarter);
}

void MidiTimer::SetResolution(int ticksPerQuarter)
{
    if (ticksPerQuarter <= 0 || ticksPerQuarter > 960)
        return;
    _resolution = static_cast<uint16_t>(ticksPerQuarter);
    _clockDivider = static_cast<uint16_t>(std::max(ticksPerQuarter / 24, 1));
    _tickDividend = static_cast<uint32_t>(ticksPerQuarter) * static_cast<uint32_t>(_period) * 256000u;
}

void MidiTimer::SetPosition(uint32_t ticks)
{
    _position = ticks;
    std::lock_guard<std::mutex> guard(_portsLock);
    for (MidiTimerPort* p : _ports)
        p->SetPosition(ticks);
}

void MidiTimer::Start()
{
    _flags = static_cast<uint16_t>((_flags & ~kEndPosted) | kStarted | kRunning);
}

void MidiTimer::Pause(bool silence)
{
    const uint16_t before = _flags;
    _flags = static_cast<uint16_t>((before & ~(kRunning | kStarted | kWasRunning)) | ((before & kRunning) ? kWasRunning : 0));
    if (silence) {
        std::lock_guard<std::mutex> guard(_portsLock);
        for (MidiTimerPort* p : _ports)
            p->Silence();
    }
}

void MidiTimer::Stop()
{
    _flags = 0;
    std::lock_guard<std::mutex> guard(_portsLock);
    for (MidiTimerPort* p : _ports)
        p->Flush();
}

void MidiTimer::Restart()
{
    _remainder = 0;
    _beatAccumulator = 0;
    _clockAccumulator = 0;
    _elapsed = 0;
    SetPosition(0);
    Start();
}

void MidiTimer::RestartAt(uint32_t position)
{
    // Not running while the start is played, so that no period plays it as well.
    _flags &= static_cast<uint16_t>(~(kRunning | kStarted));
    _remainder = 0;
    _beatAccumulator = 0;
    _clockAccumulator = 0;
    _elapsed = 0;
    SetPosition(position);
    {
        std::lock_guard<std::mutex> guard(_portsLock);
        for (MidiTimerPort* p : _ports)
            p->PlayDue(position, *this);
    }
    Start();
}

void MidiTimer::AttachPort(MidiTimerPort* port)
{
    std::lock_guard<std::mutex> guard(_portsLock);
    if (std::find(_ports.begin(), _ports.end(), port) == _ports.end())
        _ports.push_back(port);
}

void MidiTimer::DetachPort(MidiTimerPort* port)
{
    std::lock_guard<std::mutex> guard(_portsLock);
    std::erase(_ports, port);
}

void MidiTimer::Tick()
{
    const uint16_t flags = _flags;
    if ((flags & kInTick) || !(flags & kRunning))
        return;
    _flags |= kInTick;
    _elapsed += static_cast<uint32_t>(_period);
    // The fraction of a tick is carried to the next period.
    const uint32_t total = _tickDividend + _remainder;
    const uint32_t n = total / _tickDivisor;
    _remainder = total - n * _tickDivisor;
    _clockAccumulator = (_clockAccumulator + n) % _clockDivider;
    _beatAccumulator += n;
    const uint32_t position = _position += n;
    if (_beatLength > 0 && _beatAccumulator >= _beatLength) {
        _beatAccumulator -= _beatLength;
        if (_listener)
            _listener->OnBeatTick();
    }
    bool anyQueued = false;
    {
        std::lock_guard<std::mutex> guard(_portsLock);
        for (MidiTimerPort* p : _ports)
            anyQueued = p->PlayDue(position, *this) || anyQueued;
    }
    if (!anyQueued && !(_flags & kEndPosted)) {
        _flags |= kEndPosted;
        if (_listener)
            _listener->OnPlayEnd();
    }
    _flags &= static_cast<uint16_t>(~kInTick);
}

// -- the timer's thread

MidiTimerThread::MidiTimerThread(MidiTimer& timer) : _timer(timer), _thread([this] { Run(); }) {}

MidiTimerThread::~MidiTimerThread()
{
    {
        std::lock_guard<std::mutex> guard(_lock);
        _quit = true;
    }
    _wake.notify_all();
    _thread.join();
}

void MidiTimerThread::Run()
{
    const auto period = std::chrono::milliseconds(_timer.GetPeriod());
    auto due = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(_lock);
    while (!_quit) {
        if (_wake.wait_until(lock, due, [this] { return _quit; }))
            break;
        lock.unlock();
        _timer.Tick();
        lock.lock();
        due += period;
    }
}

// -- the clock

PlayClock::PlayClock(MidiTimerListener* listener, bool playThread) : _listener(listener), _playThread(playThread) {}

PlayClock::~PlayClock()
{
    Stop();
    Close();
}

bool PlayClock::Open(int resolution, int period, bool realTime)
{
    if (!_timer) {
        _timer = std::make_unique<MidiTimer>(period, _listener);
        if (realTime)
            _timerThread = std::make_unique<MidiTimerThread>(*_timer);
    }
    _period = period;
    _valid = true;
    if (resolution != 960)
        _timer->SetResolution(resolution);
    _resolution = resolution;
    return true;
}

void PlayClock::Close()
{
    _timerThread.reset();
    _timer.reset();
    _running = false;
    _valid = false;
    _recording = false;
}

void PlayClock::Stop()
{
    if (_valid)
        _timer->Stop();
    _running = false;
    _recording = false;
}

void PlayClock::Restart()
{
    if (_valid)
        _timer->Restart();
    _running = true;
}

void PlayClock::RestartAt(uint32_t ticks)
{
    if (_valid)
        _timer->RestartAt(ticks);
    _running = true;
}

void PlayClock::Pause()
{
    if (!_valid)
        return;
    _running = false;
    if (IsThreadMode())
        _stateChanged = true;
    else
        _timer->Pause(true);
}

void PlayClock::Resume()
{
    if (!_valid)
        return;
    _running = true;
    if (IsThreadMode())
        _stateChanged = true;
    else
        _timer->Start();
}

bool PlayClock::SetTempo(int microsecondsPerQuarter)
{
    if (microsecondsPerQuarter <= 0)
        return false;
    if (IsThreadMode()) {
        _baseTempo = 60000000.0 / microsecondsPerQuarter;
        _effectiveTempo = _baseTempo * _factor;
        _ticksPerMs = _resolution * _effectiveTempo / 60000.0;
        return true;
    }
    return _valid && _timer->SetTempo(static_cast<uint32_t>(microsecondsPerQuarter));
}

void PlayClock::SetTempoFactor(float factor)
{
    if (!(factor > 0.0f))
        return;
    if (!IsThreadMode()) {
        if (_valid)
            _timer->SetTempoFactor(factor);
        return;
    }
    _factor = factor;
    _effectiveTempo = factor * _baseTempo;
    _ticksPerMs = _resolution * _effectiveTempo / 60000.0;
    _tempoChanged = true;
}

void PlayClock::SetTempoBpm(int microsecondsPerQuarter)
{
    if (microsecondsPerQuarter <= 0)
        return;
    const double wanted = 60000000.0 / microsecondsPerQuarter;
    double base = _baseTempo;
    if (!IsThreadMode()) {
        if (!_valid)
            return;
        base = 60000000.0 / _timer->GetTempo();
    }
    SetTempoFactor(static_cast<float>(wanted / base));
}

float PlayClock::GetTempoFactor() const
{
    if (IsThreadMode())
        return static_cast<float>(_factor.load());
    return _valid ? _timer->GetTempoFactor() : 1.0f;
}

int PlayClock::GetBaseTempo() const
{
    if (IsThreadMode())
        return static_cast<int>(_baseTempo.load() + 0.5);
    return _valid ? static_cast<int>(_timer->GetTempo()) : 500000;
}

int PlayClock::GetTempo() const
{
    if (IsThreadMode())
        return static_cast<int>(_effectiveTempo.load() + 0.5);
    return _valid ? static_cast<int>(static_cast<float>(_timer->GetTempo()) / _timer->GetTempoFactor()) : 500000;
}

void PlayClock::SetBeatLength(int ticks)
{
    _beatLength = ticks;
    if (!IsThreadMode() && _valid)
        _timer->SetBeatLength(ticks);
}

void PlayClock::SetPosition(uint32_t ticks)
{
    if (_valid)
        _timer->SetPosition(ticks);
}

uint32_t PlayClock::GetPosition() const
{
    return _valid ? _timer->GetPosition() : 0;
}

void PlayClock::LockTempo()
{
    if (_valid)
        _timer->LockTempo();
}

void SetSongTempoFactor(MidiSong& song, PlayClock* running, float factor)
{
    if (!(factor > 0.0f))
        return;
    song.SetTempoFactor(factor);
    if (running)
        running->SetTempoFactor(factor);
}

float SongTempoFactor(const MidiSong& song, const PlayClock* running)
{
    if (running)
        return running->GetTempoFactor();
    return song.GetTempoFactor() > 0.0f ? song.GetTempoFactor() : 1.0f;
}
