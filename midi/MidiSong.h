// MidiSong.h: the in-memory MIDI data the sequencer plays and files are read into and written from.
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "midi/MidiTrack.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The volume a track's channel gets (controller 7): the song's main volume
// times the track's own, both 0..127; a muted track 0.
int EffectiveTrackVolume(int mainVolume, int trackVolume, bool muted);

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
    void AddTrackName(const std::string& name) { if (!name.empty()) _trackNames.push_back(name); }

    // -- what the file reader found
    void SetFileFormat(int format) { _fileFormat = format; }
    int GetFileFormat() const { return _fileFormat; }
    void SetMeterFound(bool found) { _meterFound = found; }
    bool MeterFound() const { return _meterFound != 0; }
    void SetMeterChanges(bool changes) { _meterChanges = changes; }
    bool MeterChanges() const { return _meterChanges != 0; }
    void SetKeyFound(bool found) { _keyFound = found; }
    bool KeyFound() const { return _keyFound != 0; }
    void SetTempoFound(bool found) { _tempoFound = found; }
    bool TempoFound() const { return _tempoFound != 0; }
    int GetEarliestNoteTime() const { return _earliestNote; }
    int GetShift() const { return _shift; }

    // A track read from a file: kept when it uses one channel, split into one
    // track per channel that has notes when it uses several, dropped (its name
    // kept in the name list) when it has no events. Takes ownership.
    void AddReadTrack(std::unique_ptr<MidiTrack> track);
    // Every track to 960 ticks per quarter.
    void NormalizeResolution();
    // Moves everything later so that no note starts before 0; returns the ticks moved.
    int NormalizeStart();
    // Setup events (name, banks, program, volume, pan, reverb) at the start of
    // every track but the conductor track.
    void PrepareForExport();
    // Removes the track at index and renumbers the others.
    void RemoveTrack(int index);
    // All notes of all tracks (note-ons with velocity above 0).
    int CountNoteOns() const;
    const std::vector<std::string>& TrackNames() const { return _trackNames; }
    MidiTrack* FirstTrack() const { return GetTrack(0); }
    // The latest last event of all tracks, at least 0.
    int LongestTrackTime() const;

    // -- analyses of a song read from a file, in the order the reader runs them
    // (AnalyseForImport): channels, 960 ticks a quarter, the key, the grid, names.
    void AnalyseForImport();
    // Each track's channel and drum flag from its first channel message; the track count.
    int DetectChannels();
    // The major key whose scale best fits the pitches of the tracks that are neither
    // conductor nor drums; C when no key fits better than none.
    Key GuessKey() const;
    // The guessed key, when the file gave none.
    void ApplyGuessedKey();
    // The shortest value each track's note starts suggest, and the song's from all tracks.
    void SuggestGrid();
    int GetSuggestedGrid() const { return _suggestedGrid; }
    void NameTracks();

    // -- the count-in and the start shift of a run (the tracks in any time mode)
    // The bar length of the song's meter in ticks.
    int BarLength() const;
    // The earliest first event of the tracks after the first that hold two events or
    // more; 0x7FFFFFFF when there is none.
    int GetFirstEventTime();
    bool HasLeadingRest();
    void ShiftAllTracks(int ticks);
    // Moves the song for `bars` bars of count-in (a leading rest counting as one bar;
    // without count-in the whole empty quarters before the first event are skipped);
    // returns the quarters skipped, the start of the beat count.
    int PrepareCountIn(int bars);
    // The same for a run from `start` (ticks): inside the song a gap of `bars` bars
    // opens before the start; `start` may become 0.
    int PrepareStart(int bars, int& start, bool fromSetting);
    // Take a run's moves back, so that the song is as it was built.
    void UndoShift();
    void UndoStartShift();
    // After a recording from the start (the record track one of the song's tracks): the
    // count-in bars before the first thing played are taken off every track again; the
    // bars of count-in that were played into stay, their number in BarsRemoved (the song's
    // tick 0 lies that many bars before the piece's start).
    void RemoveCountIn();
    int BarsRemoved() const { return _barsRemoved; }

    // Every track's events in one list sorted for playing (absolute times).
    void MergeTracks();
    const MidiTrack& PlayList() const { return _playList; }
    static bool PlayOrderLess(const MidiEvent& a, const MidiEvent& b);

private:
    std::vector<std::unique_ptr<MidiTrack>> _tracks;
    MidiTrack _playList;
    int32_t _earliestNote = 0x7FFFFFFF;
    int32_t _shift = 0;
    bool _startShift = false;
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
