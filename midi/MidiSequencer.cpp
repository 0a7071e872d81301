// MidiSequencer.cpp: devices, queue and song playing together.
#include "midi/MidiSequencer.h"

#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "midi/MidiFile.h"
#include "midi/MidiListener.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>

namespace {

// Every live sequencer hears of device changes; the system's handler runs on its own thread.
std::mutex gSequencersLock;
std::set<MidiGuiQueue*> gSequencerQueues;
std::function<void()> gDeviceDialogRefresh;

// Installed once on each system that sequencers use (a test may install its own).
void HearDeviceChanges()
{
    static std::mutex installLock;
    static int heard = -1;
    std::lock_guard<std::mutex> i(installLock);
    MidiSystem& system = TheMidiSystem();
    if (heard == MidiSystemGeneration())
        return;
    heard = MidiSystemGeneration();
    system.SetChangeHandler([] {
        std::lock_guard<std::mutex> g(gSequencersLock);
        for (MidiGuiQueue* q : gSequencerQueues)
            q->Post(kSeqDevicesChanged);
    });
}

}  // namespace

// The play thread's news, posted on to the GUI thread.
struct MidiSequencer::PlayerEvents : MidiPlayerListener
{
    MidiGuiQueue& queue;
    explicit PlayerEvents(MidiGuiQueue& q) : queue(q) {}
    void OnPlayEvent(int kind, uint32_t data) override { queue.Post(kSeqEventBase + static_cast<uint32_t>(kind), data); }
    void OnBeatTick() override { queue.Post(kSeqBeatTick); }
    void OnPlayEnd() override { queue.Post(kSeqPlayEnd); }
};

MidiSequencer::MidiSequencer(bool fromSettings)
    : _clock(nullptr, true), _time(std::make_unique<SteadyMidiTime>()), _events(std::make_unique<PlayerEvents>(_queue))
{
    _out.SetWindow(&_queue);
    _in.SetWindow(&_queue);
    _queue.SetHandler([this](uint32_t code, int64_t param) { OnQueued(code, param); });
    if (fromSettings) {
        _out.SetDefaultIfUnset(AppSettings::_outDevice);
        _in.device.SetInputName(AppSettings::_inDevice);
    }
    {
        std::lock_guard<std::mutex> g(gSequencersLock);
        gSequencerQueues.insert(&_queue);
    }
    HearDeviceChanges();
    _metronome.Load(MetronomeSettings::DefaultPath());
}

MidiSequencer::~MidiSequencer()
{
    {
        std::lock_guard<std::mutex> g(gSequencersLock);
        gSequencerQueues.erase(&_queue);
    }
    Stop();
    _in.SetListener(nullptr);
    _in.Close();
    _out.Close();
}

void MidiSequencer::SetListener(MidiListener* listener)
{
    _listener = listener;
    _in.SetListener(listener);
}

int MidiSequencer::LatencyMs()
{
    return AppSettings::_startDelay;
}

void MidiSequencer::SetDeviceDialogRefresh(std::function<void()> refresh)
{
    std::lock_guard<std::mutex> g(gSequencersLock);
    gDeviceDialogRefresh = std::move(refresh);
}

bool MidiSequencer::OpenDevices()
{
    _devicesOpen = true;
    const bool outOpen = _out.device.state != MidiDevice::kFound || _out.Open() == kMidiOpened;
    if (_in.device.state == MidiDevice::kFound && _in.Open() == kMidiOpened)
        _in.Start();
    return outOpen;
}

void MidiSequencer::CloseDevices()
{
    Stop();
    _devicesOpen = false;
    _in.Close();
    _out.Close();
}

bool MidiSequencer::LoadMidiFile(const std::filesystem::path& path, std::string* error)
{
    Stop();
    return LoadMidiFileIntoSong(_song, path, error);
}

bool MidiSequencer::Play(int startTick, std::string* error)
{
    Stop();
    if (_out.device.state != MidiDevice::kFound) {
        // Nothing can sound; the user reads why among the problem messages.
        const char* text = GetNoOutputText();
        ReportProblem("%s", text);
        if (error)
            *error = text;
        return false;
    }
    // The owner puts the music to play into the song first.
    if (_listener)
        _listener->OnFillSequencer(this);
    const bool wasOpen = _out.IsOpen();
    if (!wasOpen && _out.Open() != kMidiOpened) {
        if (error)
            *error = _out.messages.empty() ? std::string(GetOutputNotReadyText()) : _out.messages.back();
        return false;
    }
    // The count-in opens bars before the start (the song is moved for this run only).
    const int numerator = _song.GetMeter()._num[0] > 0 ? _song.GetMeter()._num[0] : 4;
    const int denominator = _song.GetMeter()._den[0] > 0 ? _song.GetMeter()._den[0] : 4;
    int start = std::max(startTick, 0);
    const int beatCounter = _song.PrepareStart(_countInBars, start, false);
    _startShifted = start != 0;
    for (int i = 0; i < _song.NumTracks(); ++i)
        _out.AttachTrack(_song.GetTrack(i));
    _out.SendTrackSetup(_song.GetMainVolume());
    _song.MergeTracks();
    _clock.Close();
    _clock.Open(960, 10, false);
    MidiTrack* conductor = _song.GetTrack(0);
    _clock.SetTempo(conductor && conductor->IsConductor() ? conductor->TempoAt(start + _song.GetShift())
                                                          : _song.GetTempo());
    _clock.SetTempoFactor(_song.GetTempoFactor() > 0 ? _song.GetTempoFactor() : 1.0f);
    _clock.SetBeatLength(3840 / denominator);
    _clock.TakeTempoChanged();
    _clock.Restart();
    MidiTimeSource& time = _testTime ? *_testTime : *_time;
    _player = std::make_unique<MidiPlayer>(_song.PlayList(), _clock, _out.PlayerPort(), *_events, time);
    MidiPlayOptions options;
    options.startPosition = start;
    options.songShift = _song.GetShift();
    options.countInBars = _countInBars;
    options.beatsPerBar = numerator;
    options.beatCounter = beatCounter;
    options.metronome = _metronomeOn;
    options.click = _metronome;
    if (_testTime)
        _player->Begin(options);
    else
        _player->Start(options, AppSettings::_playsleep, PlayThreadPriorityFor(AppSettings::_threadpriority));
    return true;
}

void MidiSequencer::Stop()
{
    if (!_player)
        return;
    _stopPosition = std::max(_player->Position() - (_startShifted ? 0 : _song.GetShift()), 0);
    _paused = false;
    _player->Stop();
    _player.reset();
    _clock.Stop();
    for (int i = 0; i < _song.NumTracks(); ++i)
        _out.DetachTrack(_song.GetTrack(i));
    // The song is as it was loaded again.
    if (_startShifted)
        _song.UndoStartShift();
    else
        _song.UndoShift();
    _startShifted = false;
}

void MidiSequencer::TogglePause()
{
    if (!IsPlaying())
        return;
    if (_paused)
        _clock.Resume();
    else
        _clock.Pause();
    _paused = !_paused;
}

float MidiSequencer::TempoFactor() const
{
    return SongTempoFactor(_song, IsPlaying() ? &_clock : nullptr);
}

void MidiSequencer::SetTempoFactor(float factor)
{
    SetSongTempoFactor(_song, IsPlaying() ? &_clock : nullptr, factor);
}

float MidiSequencer::ScaleTempo(float factor)
{
    if (!(factor > 0.0f))
        return TempoFactor();
    const float scaled = TempoFactor() * factor;
    SetTempoFactor(scaled);
    return scaled;
}

void MidiSequencer::SetTempo(int microsecondsPerQuarter)
{
    if (microsecondsPerQuarter <= 0)
        return;
    if (IsPlaying()) {
        _clock.SetTempoBpm(microsecondsPerQuarter);
        _song.SetTempoFactor(_clock.GetTempoFactor());
        return;
    }
    const MidiTrack* conductor = _song.GetTrack(0);
    const int base = conductor && conductor->IsConductor() ? conductor->TempoAt(_stopPosition) : _song.GetTempo();
    if (base <= 0)
        return;
    SetTempoFactor(static_cast<float>((60000000.0 / microsecondsPerQuarter) / (60000000.0 / base)));
}

void MidiSequencer::EndPlaying()
{
    Stop();
    if (_listener)
        _listener->OnPlayStopped();
}

void MidiSequencer::StableRefreshDevices()
{
    RefreshMidiDevices(_out, _in, _devicesOpen);
}

void MidiSequencer::OnQueued(uint32_t code, int64_t param)
{
    switch (code) {
    case kSeqMidiInData: _in.OnMidiData(&_out, _devicesOpen); break;
    case kSeqPlayEnd: EndPlaying(); break;
    case kSeqOutputReady: _out.OnOutputReady(); break;
    case kSeqDevicesChanged: {
        std::function<void()> refresh;
        {
            std::lock_guard<std::mutex> g(gSequencersLock);
            refresh = gDeviceDialogRefresh;
        }
        if (refresh)
            refresh();
        else
            StableRefreshDevices();
        break;
    }
    case SeqEventCode(kKeyMarker): {
        const int key = static_cast<int>((param >> 8) & 0x7F);
        if (param & 1)
            _sounding.insert(key);
        else
            _sounding.erase(key);
        if (_keysChanged)
            _keysChanged();
        break;
    }
    case SeqEventCode(kBarMarker):
        if (_listener)
            _listener->OnPlayPosition(static_cast<int>(param & 0xFFFF), static_cast<int>((param >> 16) & 0xFF));
        break;
    default: break;
    }
}
