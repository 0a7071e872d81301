// MixerConnectors.cpp: the mixer's changes to the song and the output, and its connectors.
#include "midi/MixerConnectors.h"

#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "midi/MidiTrack.h"
#include "midi/PlayClock.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded half away from zero.
int RoundMixerValue(double v)
{
    return static_cast<int>(std::lround(v));
}

// Beats per minute from microseconds per quarter, in single precision like the displays.
int BeatsPerMinuteOf(int microseconds)
{
    return microseconds > 0 ? RoundMixerValue(60000000.0f / static_cast<float>(microseconds)) : 0;
}

}  // namespace

int TempoValueToMicroseconds(double value)
{
    if (value > 0 && value <= 800)
        return RoundMixerValue(60000000.0f / static_cast<float>(value));
    return RoundMixerValue(value);
}

// -- SongMixer

MidiTrack* SongMixer::Track(int index) const
{
    return _song && index >= 0 && index < _song->NumTracks() ? _song->GetTrack(index) : nullptr;
}

void SongMixer::Send(unsigned message)
{
    if (MidiOutputPort* out = _output ? _output() : nullptr)
        out->SendShort(message);
}

void SongMixer::SendController(int channel, int controller, int value)
{
    Send((0xB0u | unsigned(channel & 15)) | (unsigned(controller & 0x7F) << 8) | (unsigned(value & 0x7F) << 16));
}

void SongMixer::Taken()
{
    if (_taken)
        _taken();
}

int SongMixer::EffectiveVolume(const MidiTrack& track) const
{
    const StaffMidiSettings s = track.GetStaffSettings();
    return _song ? EffectiveTrackVolume(_song->GetMainVolume(), s.volume, s.mute) : 0;
}

void SongMixer::SetMainVolume(int volume)
{
    if (!_song)
        return;
    if (volume != -1 && !_song->SetMainVolume(volume))
        return;
    for (int i = 1; i < _song->NumTracks(); ++i) {
        const MidiTrack& t = *_song->GetTrack(i);
        if (!t.IsConductor())
            SendController(t.GetChannel(), 7, EffectiveVolume(t));
    }
    Taken();
}

void SongMixer::SetTrackVolume(int track, int volume)
{
    MidiTrack* t = Track(track);
    if (!t || !t->SetVolume(std::clamp(volume, 0, 127)))
        return;
    SendController(t->GetChannel(), 7, EffectiveVolume(*t));
    Taken();
}

void SongMixer::SetTrackMuted(int track, bool muted)
{
    MidiTrack* t = Track(track);
    if (!t || !t->SetMuted(muted))
        return;
    SendController(t->GetChannel(), 7, EffectiveVolume(*t));
    Taken();
}

void SongMixer::SetTrackPan(int track, int pan)
{
    MidiTrack* t = Track(track);
    if (!t || !t->SetPan(std::clamp(pan, 0, 127)))
        return;
    SendController(t->GetChannel(), 10, pan);
    Taken();
}

void SongMixer::SetTrackReverb(int track, int reverb)
{
    MidiTrack* t = Track(track);
    if (!t || !t->SetReverb(std::clamp(reverb, 0, 127)))
        return;
    SendController(t->GetChannel(), 91, reverb);
    Taken();
}

void SongMixer::SetTrackChorus(int track, int chorus)
{
    MidiTrack* t = Track(track);
    if (!t || !t->SetChorus(std::clamp(chorus, 0, 127)))
        return;
    SendController(t->GetChannel(), 93, chorus);
    Taken();
}

void SongMixer::SetTrackProgram(int track, int program)
{
    MidiTrack* t = Track(track);
    if (!t || !t->SetProgram(std::clamp(program, 0, 127)))
        return;
    Send((0xC0u | unsigned(t->GetChannel())) | (unsigned(program & 0x7F) << 8));
    Taken();
}

float SongMixer::TempoFactor() const
{
    if (const PlayClock* clock = RunningClock())
        return clock->GetTempoFactor();
    return _song ? _song->GetTempoFactor() : 1.0f;
}

void SongMixer::SetTempoFactor(float factor)
{
    if (!(factor > 0.0f) || !_song)
        return;
    if (PlayClock* clock = RunningClock())
        clock->SetTempoFactor(factor);
    _song->SetTempoFactor(factor);
    Taken();
}

void SongMixer::TempoUp()
{
    SetTempoFactor(TempoFactor() * 1.1f);
}

void SongMixer::TempoDown()
{
    SetTempoFactor(TempoFactor() / 1.1f);
}

// -- the connectors

MixerConnector::MixerConnector(SongMixer* mixer, RangeWidget* control) : _control(control), _mixer(mixer)
{
    if (_control)
        _control->SetConnector(this);
}

MidiTrack* TrackConnector::Track() const
{
    MidiSong* song = _mixer ? _mixer->Song() : nullptr;
    return song && _track >= 0 && _track < song->NumTracks() ? song->GetTrack(_track) : nullptr;
}

void MainVolumeConnector::Refresh()
{
    if (_control && _mixer && _mixer->Song())
        _control->SetValue(_mixer->Song()->GetMainVolume());
}

void MainVolumeConnector::Apply(int value)
{
    if (_mixer)
        _mixer->SetMainVolume(value);
}

void VolumeConnector::Refresh()
{
    if (const MidiTrack* t = Track(); t && _control)
        _control->SetValue(t->GetStaffSettings().volume & 0x7F);
}

void VolumeConnector::Apply(int value)
{
    if (_mixer)
        _mixer->SetTrackVolume(_track, value);
}

void PanConnector::Refresh()
{
    if (const MidiTrack* t = Track(); t && _control)
        _control->SetValue(t->GetStaffSettings().pan & 0x7F);
}

void PanConnector::Apply(int value)
{
    if (_mixer)
        _mixer->SetTrackPan(_track, value);
}

void ReverbConnector::Refresh()
{
    if (const MidiTrack* t = Track(); t && _control)
        _control->SetValue(t->GetStaffSettings().reverb & 0x7F);
}

void ReverbConnector::Apply(int value)
{
    if (_mixer)
        _mixer->SetTrackReverb(_track, value);
}

void ChorusConnector::Refresh()
{
    if (const MidiTrack* t = Track(); t && _control)
        _control->SetValue(t->GetStaffSettings().chorus & 0x7F);
}

void ChorusConnector::Apply(int value)
{
    if (_mixer)
        _mixer->SetTrackChorus(_track, value);
}

void TempoConnector::Refresh()
{
    if (!_control || !_mixer || !_mixer->Song())
        return;
    double t = 0;
    if (const PlayClock* clock = _mixer->RunningClock())
        t = clock->GetBaseTempo();
    else if (_mixer->Song()->GetTempo() > 0)
        t = 60000000.0f / static_cast<float>(_mixer->Song()->GetTempo());
    _control->SetValue(BeatsPerMinuteOf(TempoValueToMicroseconds(t)));
}

void RelativeTempoConnector::RefreshMarker(float factor)
{
    MidiSong* song = _mixer->Song();
    double t = 0;
    if (const PlayClock* clock = _mixer->RunningClock())
        t = clock->GetTempo();
    else if (song->GetTempo() > 0)
        t = RoundMixerValue((60000000.0f / static_cast<float>(song->GetTempo())) * factor);
    _control->SetMarker(BeatsPerMinuteOf(TempoValueToMicroseconds(t)));
}

void RelativeTempoConnector::Refresh()
{
    if (!_control || !_mixer || !_mixer->Song())
        return;
    const float f = _mixer->TempoFactor();
    _control->SetValue(std::clamp(RoundMixerValue(f * 100.0f), 1, 200));
    RefreshMarker(f);
}

void RelativeTempoConnector::Apply(int value)
{
    if (!_mixer || !_mixer->Song())
        return;
    const float f = static_cast<float>(value) / 100.0f;
    _mixer->SetTempoFactor(f);
    if (_tempo)
        _tempo->Refresh();
    if (_control)
        RefreshMarker(f);
}
