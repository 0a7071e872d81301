// MidiSong.h: the in-memory MIDI data the sequencer plays and files are read into and written from.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "midi/MidiTrack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MidiSong
{
public:
    explicit MidiSong(int resolution = 960);

    void Clear();
    MidiTrack& AddTrack();
    MidiTrack& InsertConductorTrack();
    int NumTracks() const { return static_cast<int>(_tracks.size()); }
    MidiTrack* GetTrack(int index) const;

    void SetResolution(int resolution) { _resolution = resolution; }
    int GetResolution() const { return _resolution; }
    void SetTempo(int microsecondsPerQuarter) { _tempo = microsecondsPerQuarter; }
    int GetTempo() const { return _tempo; }
    void SetTempoFactor(float factor) { _tempoFactor = factor; }
    float GetTempoFactor() const { return _tempoFactor; }
    void SaveTempoFactorAndSet(float factor);
    void RestoreTempoFactor() { _tempoFactor = _savedTempoFactor; }
    bool SetMainVolume(int volume);   // clamped to 0..127
    int GetMainVolume() const { return _mainVolume; }
    void SetMeter(const Meter& meter) { _meter = meter; }
    const Meter& GetMeter() const { return _meter; }
    void SetKey(Key key) { _key = key; }
    Key GetKey() const { return _key; }
    void AddTrackName(const MidiTrack& track);
    const std::vector<std::string>& TrackNames() const { return _trackNames; }

    // Every track's events in one list sorted for playing (absolute times).
    void MergeTracks();
    const MidiTrack& PlayList() const { return _playList; }
    static bool PlayOrderLess(const MidiEvent& a, const MidiEvent& b);

private:
    std::vector<std::unique_ptr<MidiTrack>> _tracks;
    MidiTrack _playList;
    int32_t _earliestNote = 0x7FFFFFFF;
    int32_t _shift = 0;
    int32_t _barsRemoved = 0;
    int32_t _resolution = 960;
    int32_t _suggestedGrid = 0;
    uint8_t _gridFlags[2] = {};
    Key _key;
    Meter _meter;
    int32_t _tempo = 500000;
    float _tempoFactor = 1.0f;
    int8_t _mainVolume = 100;
    uint8_t _meterFound = 0, _meterChanges = 0, _keyFound = 0, _tempoFound = 0;
    int32_t _fileFormat = 0;
    std::vector<std::string> _trackNames;
    float _savedTempoFactor = 1.0f;
};
