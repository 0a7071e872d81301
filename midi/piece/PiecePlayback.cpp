// PiecePlayback.cpp: the piece's song, the clock, the output and the play thread together.
#include "midi/piece/PiecePlayback.h"

#include "midi/piece/PieceMidiExport.h"
#include "platform/SoftSynth.h"

#include <chrono>

struct PiecePlayback::SteadyTime : MidiTimeSource
{
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    uint32_t NowMs() override
    {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }
};

// Bars, beats and the end are not shown yet: the play cursor comes with the score window's playing view.
struct PiecePlayback::Quiet : MidiPlayerListener
{
    void OnPlayEvent(int, uint32_t) override {}
    void OnBeatTick() override {}
    void OnPlayEnd() override {}
};

struct PiecePlayback::SynthPort : MidiOutputPort
{
    SoftSynth& synth;
    explicit SynthPort(SoftSynth& s) : synth(s) {}
    void SendShort(uint32_t message) override { synth.SendShort(message); }
    void AllNotesOff() override { synth.AllNotesOff(); }
    std::string Silence() const override { return synth.Silence(); }
};

PiecePlayback::PiecePlayback(MidiOutputPort* output)
    : _clock(nullptr, true), _output(output), _time(std::make_unique<SteadyTime>()), _listener(std::make_unique<Quiet>())
{
}

PiecePlayback::~PiecePlayback()
{
    Stop();
}

bool PiecePlayback::Play(Piece& piece, int startPosition, std::string* error, std::string* notice)
{
    Stop();
    if (!BuildPieceSong(piece, _song, true, error))
        return false;
    if (!_output && !_synth) {
        _synth = std::make_unique<SoftSynth>(SoftSynth::DefaultSoundFont(), true);
        _synthPort = std::make_unique<SynthPort>(*_synth);
    }
    MidiOutputPort& out = _output ? *_output : *_synthPort;
    if (!out.Silence().empty() && !_silenceSaid) {
        _silenceSaid = true;
        if (notice)
            *notice = out.Silence();
    }
    // The tracks' setup (program, volume, pan, reverb) goes out before the notes.
    for (int i = 0; i < _song.NumTracks(); ++i) {
        const MidiTrack& t = *_song.GetTrack(i);
        if (t.IsConductor())
            continue;
        const StaffMidiSettings s = t.GetStaffSettings();
        const uint32_t ch = static_cast<uint32_t>(t.GetChannel());
        out.SendShort((0xC0 | ch) | (uint32_t(s.sound & 0x7F) << 8));
        out.SendShort((0xB0 | ch) | (7u << 8) | (uint32_t(s.volume & 0x7F) << 16));
        out.SendShort((0xB0 | ch) | (10u << 8) | (uint32_t(s.pan & 0x7F) << 16));
    }
    _song.MergeTracks();
    _clock.Close();
    _clock.Open(960, 10, false);
    _clock.SetTempo(_song.GetTrack(0) ? _song.GetTrack(0)->TempoAt(startPosition) : 500000);
    _clock.SetTempoFactor(_song.GetTempoFactor() > 0 ? _song.GetTempoFactor() : 1.0f);
    _clock.TakeTempoChanged();
    _clock.Restart();
    _player = std::make_unique<MidiPlayer>(_song.PlayList(), _clock, out, *_listener, *_time);
    MidiPlayOptions options;
    options.startPosition = startPosition;
    _player->Start(options, 1);
    return true;
}

void PiecePlayback::Stop()
{
    if (_player)
        _player->Stop();
    _player.reset();
    _clock.Stop();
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
