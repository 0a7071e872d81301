// MixerConnectors.h: what the mixer changes in the song being played, and the
// connectors that bind its controls to those values.
//
// A change reaches the output at once (a controller or program change on the
// track's channel) and is kept in the song, so the next run starts with it;
// then whoever owns the song (the piece) takes the new settings.
#pragma once

#include "midi/RangeWidget.h"

#include <functional>

class MidiOutputPort;
class MidiSong;
class MidiTrack;
class PlayClock;

class SongMixer
{
public:
    explicit SongMixer(MidiSong* song = nullptr) : _song(song) {}

    void SetSong(MidiSong* song) { _song = song; }
    MidiSong* Song() const { return _song; }
    // The output that hears each change at once; null: nothing is sent.
    void SetOutput(std::function<MidiOutputPort*()> output) { _output = std::move(output); }
    // The clock of the run while playing or recording; null when idle.
    void SetRunningClock(std::function<PlayClock*()> clock) { _clock = std::move(clock); }
    PlayClock* RunningClock() const { return _clock ? _clock() : nullptr; }
    // Told after each change the user made (the piece takes the song's settings).
    void SetSettingsTaken(std::function<void()> taken) { _taken = std::move(taken); }

    // -1 sends the volumes again without a change. Every track but the
    // conductor gets its effective volume.
    void SetMainVolume(int volume);
    void ResendMainVolume() { SetMainVolume(-1); }
    // Each does nothing when the track's value stays as it was.
    void SetTrackVolume(int track, int volume);
    void SetTrackMuted(int track, bool muted);
    void SetTrackPan(int track, int pan);
    void SetTrackReverb(int track, int reverb);
    void SetTrackChorus(int track, int chorus);
    void SetTrackProgram(int track, int program);
    // The clock (while a run goes on) and the song take the factor.
    void SetTempoFactor(float factor);
    float TempoFactor() const;
    // The current factor times or divided by 1.1.
    void TempoUp();
    void TempoDown();
    // 0 when muted, else main volume x track volume / 127, rounded.
    int EffectiveVolume(const MidiTrack& track) const;

private:
    MidiTrack* Track(int index) const;
    void SendController(int channel, int controller, int value);
    void Send(unsigned message);
    void Taken();

    MidiSong* _song;
    std::function<MidiOutputPort*()> _output;
    std::function<PlayClock*()> _clock;
    std::function<void()> _taken;
};

// Tempo values as the tempo records take them: 1..800 are beats per minute and
// become microseconds per quarter (rounded); other values are microseconds already.
int TempoValueToMicroseconds(double value);

// -- the connectors: each binds its control when it is made

class MixerConnector : public Connector
{
protected:
    MixerConnector(SongMixer* mixer, RangeWidget* control);
    RangeWidget* _control;
    SongMixer* _mixer;
};

class MainVolumeConnector final : public MixerConnector
{
public:
    MainVolumeConnector(SongMixer* mixer, RangeWidget* control) : MixerConnector(mixer, control) {}
    void Refresh() override;
    void Apply(int value) override;
};

// One value of one track of the song (index into its track list).
class TrackConnector : public MixerConnector
{
public:
    int TrackIndex() const { return _track; }

protected:
    TrackConnector(SongMixer* mixer, RangeWidget* control, int track) : MixerConnector(mixer, control), _track(track) {}
    MidiTrack* Track() const;
    int _track;
};

class VolumeConnector final : public TrackConnector
{
public:
    VolumeConnector(SongMixer* mixer, RangeWidget* control, int track) : TrackConnector(mixer, control, track) {}
    void Refresh() override;
    void Apply(int value) override;
};

class PanConnector final : public TrackConnector
{
public:
    PanConnector(SongMixer* mixer, RangeWidget* control, int track) : TrackConnector(mixer, control, track) {}
    void Refresh() override;
    void Apply(int value) override;
};

class ReverbConnector final : public TrackConnector
{
public:
    ReverbConnector(SongMixer* mixer, RangeWidget* control, int track) : TrackConnector(mixer, control, track) {}
    void Refresh() override;
    void Apply(int value) override;
};

class ChorusConnector final : public TrackConnector
{
public:
    ChorusConnector(SongMixer* mixer, RangeWidget* control, int track) : TrackConnector(mixer, control, track) {}
    void Refresh() override;
    void Apply(int value) override;
};

// The base tempo in beats per minute; its display is read-only, so Apply does nothing.
class TempoConnector final : public MixerConnector
{
public:
    TempoConnector(SongMixer* mixer, RangeWidget* control) : MixerConnector(mixer, control) {}
    void Refresh() override;
    void Apply(int) override {}
};

// The tempo factor in percent; its marker is the tempo in beats per minute that results.
class RelativeTempoConnector final : public MixerConnector
{
public:
    RelativeTempoConnector(SongMixer* mixer, RangeWidget* control) : MixerConnector(mixer, control) {}
    // The base-tempo connector refreshed after each change (not owned).
    void SetTempoConnector(TempoConnector* tempo) { _tempo = tempo; }
    void Refresh() override;
    void Apply(int value) override;

private:
    void RefreshMarker(float factor);
    TempoConnector* _tempo = nullptr;
};
