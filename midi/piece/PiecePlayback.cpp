// PiecePlayback.cpp: the piece's song, the clock, the output and the play thread together.
#include "midi/piece/PiecePlayback.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/MidiDevices.h"
#include "midi/MidiListener.h"
#include "midi/piece/PieceMidiExport.h"
#include "midi/piece/PieceRecording.h"
#include "platform/SoftSynth.h"
#include "voices/Voice.h"

#include <algorithm>
#include <chrono>

bool SetPiecePlayCursor(Piece& piece, int bar, int timeSlot)
{
    bool inRange = true;
    const int lastBar = piece.NumBars() - 1;
    if (bar > lastBar) {
        bar = lastBar;
        inRange = false;
    }
    if (bar < 0) {
        ResetPiecePlayCursor(piece);
        return false;
    }
    const MasterBar* b = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    const int slots = b ? b->NumNodes() : 0;
    if (timeSlot >= slots) {
        timeSlot = slots - 1;
        inRange = false;
    }
    piece._marks.playBar = bar;
    piece._marks.playTime = timeSlot >= 0 && b ? b->_timeNodes[static_cast<size_t>(timeSlot)].time : 0;
    return inRange;
}

void ResetPiecePlayCursor(Piece& piece)
{
    piece._marks.playBar = -1;
    piece._marks.playTime = 0;
}

// The play thread's news go to the GUI thread's queue.
struct PiecePlayback::Poster : MidiPlayerListener
{
    MidiGuiQueue& queue;
    explicit Poster(MidiGuiQueue& q) : queue(q) {}
    void OnPlayEvent(int kind, uint32_t data) override { queue.Post(kSeqEventBase + static_cast<uint32_t>(kind), data); }
    void OnBeatTick() override { queue.Post(kSeqBeatTick); }
    void OnPlayEnd() override { queue.Post(kSeqPlayEnd); }
};

// The period timer's, while recording: it sounds the clicks itself on its beats, so that
// they keep the music's time, and tells the GUI thread of the beats and of the end.
struct PiecePlayback::TimerNews : MidiTimerListener
{
    PiecePlayback& playback;
    explicit TimerNews(PiecePlayback& p) : playback(p) {}
    void OnBeatTick() override
    {
        playback.OnTimerBeatTick();
        playback._queue.Post(kSeqBeatTick);
    }
    void OnPlayEnd() override { playback._queue.Post(kSeqPlayEnd); }
};

struct PiecePlayback::SynthPort : MidiOutputPort
{
    SoftSynth& synth;
    explicit SynthPort(SoftSynth& s) : synth(s) {}
    void SendShort(uint32_t message) override { synth.SendShort(message); }
    void AllNotesOff() override { synth.AllNotesOff(); }
    std::string Silence() const override { return synth.Silence(); }
};

PiecePlayback::PiecePlayback(MidiOutputPort* output, MidiTimeSource* time)
    : _poster(std::make_unique<Poster>(_queue)), _timerNews(std::make_unique<TimerNews>(*this)),
      _clock(_timerNews.get(), true), _output(output),
      _steady(std::make_unique<SteadyMidiTime>()), _time(time ? time : _steady.get())
{
    _queue.SetHandler([this](uint32_t code, int64_t param) { OnQueued(code, param); });
}

PiecePlayback::PiecePlayback(MidiOut& output, MidiTimeSource* time) : PiecePlayback(&output.PlayerPort(), time)
{
    _queueOut = &output;
}

PiecePlayback::~PiecePlayback()
{
    _queue.SetHandler(nullptr);
    _listener = nullptr;
    Stop();
}

PiecePlayback::Run PiecePlayback::RunOf(const Piece& piece, int startPosition)
{
    Run run;
    run.startPosition = startPosition;
    run.countInBars = std::clamp(static_cast<int>(piece._playSettings.precountBars), 0, 3);
    run.metronome = piece._playSettings.metronome;
    return run;
}

bool PiecePlayback::Play(Piece& piece, int startPosition, std::string* error, std::string* notice)
{
    return Play(piece, RunOf(piece, startPosition), error, notice);
}

bool PiecePlayback::Play(Piece& piece, const Run& run, std::string* error, std::string* notice)
{
    return Start(piece, run, error, notice);
}

bool PiecePlayback::Record(Piece& piece, const Run& run, int startBar, int staff, bool split, MidiIn& input,
                           std::string* error, std::string* notice)
{
    Stop();
    if (!_queueOut) {
        if (error)
            *error = GetNoOutputText();
        return false;
    }
    MidiOut& out = *_queueOut;
    if (!out.IsOpen() && out.Open() != kMidiOpened) {
        if (error)
            *error = out.messages.empty() ? std::string(GetOutputNotReadyText()) : out.messages.back();
        return false;
    }
    if (!PrepareRun(piece, run, error, notice))
        return false;
    // The staves being recorded are not heard: their tracks stay out of the queue.
    std::vector<const MidiTrack*> silent;
    for (int s = staff; s <= staff + (split ? 1 : 0); ++s) {
        if (s < 0 || s >= piece.NumStaves())
            continue;
        silent.push_back(piece.GetStaff(s)->_pMidiTrack);
        for (const Voice* v : piece.GetStaff(s)->_voices)
            silent.push_back(v->_pMidiTrack);
    }
    for (int i = 0; i < _song.NumTracks(); ++i)
        if (std::find(silent.begin(), silent.end(), _song.GetTrack(i)) == silent.end())
            out.AttachTrack(_song.GetTrack(i));
    // The timer drives the clock; the tempo stays the one the recording begins with.
    LinkTimer(out, true);
    // The record track is the song's last: the count-in is taken off it with the song's own.
    _recordTrack = &_song.AddTrack();
    // The record track sounds like the staff's track: its program and the channel the song gave it.
    if (const MasterStaff* s = staff >= 0 && staff < piece.NumStaves() ? piece.GetStaff(staff) : nullptr) {
        const MidiTrack* built = s->_pMidiTrack;
        if (!built)
            for (const Voice* v : s->_voices)
                if ((built = v->_pMidiTrack) != nullptr)
                    break;
        _recordTrack->SetStaffSettings(built ? built->GetStaffSettings() : s->_midi);
    }
    const int channel = _recordTrack->GetChannel() & 15;
    if (channel != 9)
        out.Send({-1, static_cast<uint8_t>(0xC0 | channel),
                  static_cast<uint8_t>(std::min<int>(_recordTrack->GetStaffSettings().sound, 127)), 0, 0});
    _timerMetronome = run.metronome;
    _timerClicker.Begin(_metronome, _time->NowMs());
    StartTimerPass(out);
    _timerRun = true;
    _recordStartBar = startBar;
    _recordStartTick = _run.startPosition;
    _input = &input;
    // The input is quiet while its times change over to the timer's ticks.
    _inputWasStarted = input.IsStarted();
    input.Stop();
    input.SetRecordTrack(_recordTrack);
    input.SetTickSource([this] { return _clock.GetPosition(); });
    input.SetEchoSink([&out](uint32_t m) { out.SendSoon(m); });
    if (input.IsOpen() || input.Open() == kMidiOpened)
        input.Start();
    return true;
}

MidiOutputPort& PiecePlayback::Port()
{
    if (!_output && !_synth) {
        _synth = std::make_unique<SoftSynth>(SoftSynth::DefaultSoundFont(), true);
        _synthPort = std::make_unique<SynthPort>(*_synth);
    }
    return _output ? *_output : *_synthPort;
}

bool PiecePlayback::PrepareRun(Piece& piece, const Run& run, std::string* error, std::string* notice)
{
    if (!BuildPieceSong(piece, _song, true, error))
        return false;
    MidiOutputPort& out = Port();
    if (!out.Silence().empty() && !_silenceSaid) {
        _silenceSaid = true;
        if (notice)
            *notice = out.Silence();
    }
    _run = run;
    _numerator = _song.GetMeter()._num[0] > 0 ? _song.GetMeter()._num[0] : 4;
    _denominator = _song.GetMeter()._den[0] > 0 ? _song.GetMeter()._den[0] : 4;
    _beatText = BeatText(0, 0, _numerator, _denominator);
    // The count-in opens bars before the start (the song is moved for this run only).
    int start = std::max(run.startPosition, 0);
    _startBeatCounter = _song.PrepareStart(std::max(run.countInBars, 0), start, false);
    _startShifted = start != 0;
    _run.startPosition = start;
    if (_songBuilt)
        _songBuilt(piece);
    if (_mixerNews)
        _mixerNews(kTimeSignature, (std::min(_numerator, 255) << 8) | _denominator);
    return true;
}

// Links the output to the clock's period timer, which from now on keeps the tempo and
// the position; the tracks attached to the output get their setup.
void PiecePlayback::LinkTimer(MidiOut& out, bool recording)
{
    const int start = _run.startPosition;
    _clock.Close();
    _clock.Open(960, 10, !_manual);
    _clock.SetPlayThread(false);
    _clock.SetRecording(recording);
    _clock.SetBeatLength(3840 / _denominator);
    _clock.SetTempo(_song.GetTrack(0) ? _song.GetTrack(0)->TempoAt(start + _song.GetShift()) : 500000);
    _clock.SetTempoFactor(_song.GetTempoFactor() > 0 ? _song.GetTempoFactor() : 1.0f);
    if (recording)
        _clock.LockTempo();
    _outWindowBefore = out.Window();
    out.SetWindow(&_queue);
    out.SetTimer(_clock.Timer());
    out.SetStopAfterBar((_run.stopAtEnd || _run.loop) && _run.endBar >= 0 ? _run.endBar : -1);
    out.SendTrackSetup(_song.GetMainVolume());
}

// A pass of the timer from the run's start: the queue filled from there, the count-in
// clicking on the timer's beats (the first at once).
void PiecePlayback::StartTimerPass(MidiOut& out)
{
    const int start = _run.startPosition;
    if (start != 0)
        out.PrepareQueueAt(start);
    else
        out.PrepareQueue();
    _countInBeats = std::max(_run.countInBars, 0) * _numerator;
    _beatCounter = _startBeatCounter - 1;
    if (_song.GetShift() % std::max(_clock.GetBeatLength(), 1) == 0)
        OnTimerBeatTick();
    _clock.RestartAt(static_cast<uint32_t>(start));
}

// Playing without the play thread: the period timer plays every track from the output's
// queue, as while recording, but follows the piece's tempo changes.
bool PiecePlayback::StartTimerPlayback(MidiOut& out, std::string* error)
{
    if (!out.IsOpen() && out.Open() != kMidiOpened) {
        if (error)
            *error = out.messages.empty() ? std::string(GetOutputNotReadyText()) : out.messages.back();
        return false;
    }
    for (int i = 0; i < _song.NumTracks(); ++i)
        out.AttachTrack(_song.GetTrack(i));
    LinkTimer(out, false);
    _timerMetronome = _run.metronome;
    _timerClicker.Begin(_metronome, _time->NowMs());
    StartTimerPass(out);
    _timerRun = true;
    return true;
}

// The end of a pass of the timer with loop on: the sounding notes end, the tempo is the
// start's again, and the next pass begins at the start position with its count-in.
void PiecePlayback::RestartLoop()
{
    if (!_timerRun || !_queueOut)
        return;
    const int start = _run.startPosition;
    _clock.Stop();
    _clock.SetTempo(_song.GetTrack(0) ? _song.GetTrack(0)->TempoAt(start + _song.GetShift()) : 500000);
    _clock.SetTempoFactor(_song.GetTempoFactor() > 0 ? _song.GetTempoFactor() : 1.0f);
    StartTimerPass(*_queueOut);
}

bool PiecePlayback::Start(Piece& piece, const Run& run, std::string* error, std::string* notice)
{
    Stop();
    if (!PrepareRun(piece, run, error, notice))
        return false;
    if (!AppSettings::_playthread && _queueOut) {
        if (StartTimerPlayback(*_queueOut, error))
            return true;
        StopTimerRun();
        UndoRunShift();
        return false;
    }
    MidiOutputPort& out = Port();
    const int start = _run.startPosition;
    // The tracks' setup (program, volume, pan, reverb) goes out before the notes.
    for (int i = 0; i < _song.NumTracks(); ++i) {
        const MidiTrack& t = *_song.GetTrack(i);
        if (t.IsConductor())
            continue;
        const StaffMidiSettings s = t.GetStaffSettings();
        const uint32_t ch = static_cast<uint32_t>(t.GetChannel());
        const int volume = EffectiveVolume(_song.GetMainVolume(), s.volume, s.mute);
        out.SendShort((0xC0 | ch) | (uint32_t(s.sound & 0x7F) << 8));
        out.SendShort((0xB0 | ch) | (7u << 8) | (uint32_t(volume & 0x7F) << 16));
        out.SendShort((0xB0 | ch) | (10u << 8) | (uint32_t(s.pan & 0x7F) << 16));
    }
    _song.MergeTracks();
    _clock.Close();
    _clock.Open(960, 10, false);
    _clock.SetPlayThread(true);
    _clock.SetTempo(_song.GetTrack(0) ? _song.GetTrack(0)->TempoAt(start + _song.GetShift()) : 500000);
    _clock.SetTempoFactor(_song.GetTempoFactor() > 0 ? _song.GetTempoFactor() : 1.0f);
    _clock.SetBeatLength(3840 / _denominator);
    _clock.TakeTempoChanged();
    _clock.Restart();
    _player = std::make_unique<MidiPlayer>(_song.PlayList(), _clock, out, *_poster, *_time);
    MidiPlayOptions options;
    options.startPosition = start;
    options.loop = run.loop;
    options.openEnd = run.openEnd;
    options.lockTempo = run.lockTempo;
    options.endBar = run.endBar;
    options.stopAtEnd = run.stopAtEnd || (run.loop && run.endBar >= 0);
    options.songShift = _song.GetShift();
    options.countInBars = std::max(run.countInBars, 0);
    options.beatsPerBar = _numerator;
    options.beatCounter = _startBeatCounter;
    options.metronome = run.metronome;
    options.click = _metronome;
    if (_manual)
        _player->Begin(options);
    else
        _player->Start(options, AppSettings::_playsleep, PlayThreadPriorityFor(AppSettings::_threadpriority));
    return true;
}

bool PiecePlayback::Cycle()
{
    if (_timerRun) {
        if (MidiTimer* timer = _clock.Timer())
            timer->Tick();
        return true;
    }
    return _player && _player->Cycle();
}

// A beat of the timer while recording: a count-in click while count-in beats are left,
// then one on every beat when the metronome is on.
void PiecePlayback::OnTimerBeatTick()
{
    if (_countInBeats > 0)
        --_countInBeats;
    else if (!_timerMetronome)
        return;
    _beatCounter = (_beatCounter + 1) % std::max(_numerator, 1);
    _timerClicker.Click(Port(), _beatCounter == 0, _time->NowMs());
}

// The timer stops first (the output's queue is emptied and its sounding notes ended),
// then the output lets go of the timer, the tracks and the run's queue.
void PiecePlayback::StopTimerRun()
{
    if (!_timerRun)
        return;
    _timerRun = false;
    _clock.Stop();
    if (_queueOut) {
        _queueOut->SetTimer(nullptr);
        _queueOut->SetStopAfterBar(-1);
        for (int i = 0; i < _song.NumTracks(); ++i)
            _queueOut->DetachTrack(_song.GetTrack(i));
        _queueOut->SetWindow(_outWindowBefore);
    }
    _outWindowBefore = nullptr;
    _clock.Close();
}

void PiecePlayback::Stop()
{
    const bool wasRunning = _player != nullptr || _timerRun;
    // The input stops using the run's ticks before the player goes.
    const bool recording = _input != nullptr;
    if (recording) {
        _input->Stop();
        _input->SetTickSource(nullptr);
        _input->SetEchoSink(nullptr);
        _input->ForgetRecordTrack(_recordTrack);
    }
    // What was played closes at the position the recording stopped at: a key still held
    // then ends there instead of being lost.
    if (recording && _timerRun && _recordTrack->NumEvents() > 0) {
        const int at = static_cast<int>(_clock.GetPosition());
        _recordTrack->AddEvent({std::max(at - _recordTrack->LastTime(), 0), kAllNotesOff, 0, 0, 0});
    }
    if (_player)
        _player->Stop();
    _player.reset();
    StopTimerRun();
    _clock.Stop();
    if (!wasRunning)
        return;
    const int shift = _song.GetShift();
    // A recording from the piece's start keeps the bars of count-in that were played into
    // (the score gets as many bars before its start); every other run is undone whole.
    const bool countInKept = recording && !_startShifted && _recordStartTick == 0 && _recordStartBar == 0;
    // The record track was no part of the run's move: it keeps its times from the run's tick 0.
    const int recordedFirst = recording && _recordTrack->NumEvents() > 0 ? _recordTrack->GetEvent(0)->time : 0;
    if (countInKept)
        _song.RemoveCountIn();
    else
        UndoRunShift();
    _beatText = "*";
    if (_mixerNews)
        _mixerNews(kBeat, 0);
    if (!_sounding.empty()) {
        _sounding.clear();
        if (_keysChanged)
            _keysChanged();
    }
    if (recording) {
        MidiIn* input = _input;
        _input = nullptr;
        // The input counted from the run's tick 0: times from the start bar in the piece's
        // own ticks take off the start and the count-in; what was played during the
        // count-in lies before the start (negative), for the score to trim or align.
        if (!countInKept && _recordTrack->NumEvents() > 0) {
            MidiEvent* first = _recordTrack->GetEvent(0);
            first->time = recordedFirst - shift - _recordStartTick;
        }
        if (_inputWasStarted && input->IsOpen())
            input->Start();
        RecordedMidi recorded{_recordTrack, _recordStartBar, countInKept ? _song.BarsRemoved() : 0};
        if (_listener)
            _listener->OnRecordingDone(&recorded);
    }
    if (_listener)
        _listener->OnPlayStopped();
}

// The song is as it was built again (its times were moved for the count-in).
void PiecePlayback::UndoRunShift()
{
    if (_startShifted)
        _song.UndoStartShift();
    else
        _song.UndoShift();
    _startShifted = false;
}

void PiecePlayback::TogglePause()
{
    if (!IsPlaying())
        return;
    if (_clock.IsRunning())
        _clock.Pause();
    else
        _clock.Resume();
}

void PiecePlayback::SetTempoFactor(float factor)
{
    SetSongTempoFactor(_song, RunningClock(), factor);
}

struct PiecePlayback::MixerSendPort : MidiOutputPort
{
    PiecePlayback& playback;
    explicit MixerSendPort(PiecePlayback& p) : playback(p) {}
    void SendShort(uint32_t message) override
    {
        if (playback.IsPlaying())
            playback.SendRunMessage(message);
        else if (MidiOutputPort* out = playback._output ? playback._output : playback._synthPort.get())
            out->SendShort(message);
    }
    void AllNotesOff() override {}
};

MidiOutputPort* PiecePlayback::MixerPort()
{
    if (!_mixerPort)
        _mixerPort = std::make_unique<MixerSendPort>(*this);
    return _mixerPort.get();
}

float PiecePlayback::ScaleTempo(float factor)
{
    if (!IsPlaying() || !(factor > 0.0f))
        return 0.0f;
    const float scaled = SongTempoFactor(_song, &_clock) * factor;
    SetSongTempoFactor(_song, &_clock, scaled);
    return scaled;
}

int PiecePlayback::EffectiveVolume(int mainVolume, int trackVolume, bool muted)
{
    return EffectiveTrackVolume(mainVolume, trackVolume, muted);
}

bool PiecePlayback::SetMainVolume(int volume)
{
    if (!IsPlaying())
        return false;
    const int before = _song.GetMainVolume();
    _song.SetMainVolume(volume);
    if (_song.GetMainVolume() == before)
        return false;
    for (int i = 1; i < _song.NumTracks(); ++i) {
        const MidiTrack& t = *_song.GetTrack(i);
        if (t.IsConductor() || t.GetChannel() < 0)
            continue;
        const StaffMidiSettings s = t.GetStaffSettings();
        const int v = EffectiveVolume(_song.GetMainVolume(), s.volume, s.mute);
        SendRunMessage((0xB0u | static_cast<uint32_t>(t.GetChannel() & 15)) | (7u << 8) |
                       (static_cast<uint32_t>(v) << 16));
    }
    return true;
}

void PiecePlayback::SendRunMessage(uint32_t message)
{
    if (_player)
        _player->SendSoon(message);
    else if (_timerRun && _queueOut)
        _queueOut->SendSoon(message);   // the timer's thread sends it at its next period
}

bool PiecePlayback::ToggleMetronome(bool& on)
{
    if (!IsPlaying())
        return false;
    if (_timerRun) {
        on = !_timerMetronome;
        _timerMetronome = on;
        return true;
    }
    on = !_player->Metronome();
    _player->SetMetronome(on);
    return true;
}

void PiecePlayback::EndRun()
{
    if (_player || _timerRun)
        Stop();
}

void PiecePlayback::OnQueued(uint32_t code, int64_t param)
{
    const auto data = static_cast<uint32_t>(param);
    const bool running = _player || _timerRun;
    switch (code) {
    case kSeqPlayEnd:
        if (_timerRun && !_input) {
            // The timer's end of a pass: an end from before a restart, or from a queue that ran
            // dry before its refill, finds the queue filled again and waits for the real one.
            if (_queueOut && _queueOut->QueuedCount() > 0) {
                if (_clock.IsRunning() && _clock.Timer())
                    _clock.Timer()->Start();
                break;
            }
            if (_run.loop)
                RestartLoop();
            else
                EndRun();
            break;
        }
        // The end of the accompaniment ends a recording only when it is not open-ended.
        if (!_timerRun || !_run.openEnd || (_run.stopAtEnd && _run.endBar >= 0))
            EndRun();
        break;
    case kSeqOutputReady:
        if (_timerRun && _queueOut)
            _queueOut->OnOutputReady();
        break;
    case SeqEventCode(kBarMarker): {
        if (!running)
            break;
        const int bar = static_cast<int>(data & 0xFFFF);
        if (_run.stopAtEnd && _run.endBar >= 0 && bar > _run.endBar && !_run.loop) {
            EndRun();
            break;
        }
        if (_timerRun && !_input && _run.loop && _run.endBar >= 0 && bar > _run.endBar) {
            // The output's queue holds at the bar after the end bar: the next pass begins.
            RestartLoop();
            break;
        }
        if (_listener)
            _listener->OnPlayPosition(bar, static_cast<int>((data >> 16) & 0xFF));
        break;
    }
    case SeqEventCode(kBeat):
        if (running) {
            _beatText = BeatText(static_cast<int>((data >> 16) & 0xFF), static_cast<int>(data & 0xFFFF), _numerator,
                                 _denominator);
            if (_mixerNews)
                _mixerNews(kBeat, static_cast<int>(data & 0xFFFFFF));
        }
        break;
    case SeqEventCode(kKeyMarker):
        if (((data >> 8) & 0xFF) < 128) {
            if (data & 1)
                _sounding.insert(static_cast<int>((data >> 8) & 0x7F));
            else
                _sounding.erase(static_cast<int>((data >> 8) & 0x7F));
            if (_keysChanged)
                _keysChanged();
        }
        break;
    case SeqEventCode(kNoteRef):
        if (running && _mixerNews)
            _mixerNews(kNoteRef, static_cast<int>(data & 0xFF));
        break;
    case SeqEventCode(kTempoChange):
        if (running && _mixerNews)
            _mixerNews(kTempoChange, static_cast<int>(data & 0xFFFFFF));
        break;
    case SeqEventCode(kTimeSignature):
        _numerator = std::max(static_cast<int>((data >> 16) & 0xFF), 1);
        _denominator = 1 << std::min(static_cast<int>((data >> 8) & 0xFF), 6);
        if (_mixerNews)
            _mixerNews(kTimeSignature, (std::min(_numerator, 255) << 8) | _denominator);
        break;
    default: break;
    }
}
