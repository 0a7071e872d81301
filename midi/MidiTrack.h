// MidiTrack.h: one track of a MIDI song: its timed events, texts and MIDI settings.
//
// A track is either in delta mode (each time is the distance from the event before)
// or in absolute mode. Producers that add at absolute times make the track absolute
// first and normalise it (sort, back to deltas) when they are done; readers of the
// song expect delta mode.
#pragma once

#include "core/MusicTerms/Key.h"
#include "midi/MidiEvent.h"
#include "midi/StaffMidiSettings.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class MidiTrack
{
public:
    explicit MidiTrack(int conductor = 0);

    bool IsConductor() const { return _conductor != 0; }
    bool IsDeltaMode() const { return _deltaMode != 0; }
    int GetIndex() const { return _index; }
    void SetIndex(int index) { _index = index; }
    int GetChannel() const { return _settings.channel & 15; }
    const std::string& GetName() const { return _name; }
    void SetName(const std::string& name) { _name = name; }
    int NumEvents() const { return static_cast<int>(_events.size()); }
    const std::vector<MidiEvent>& Events() const { return _events; }
    const std::vector<std::string>& Texts() const { return _texts; }
    const std::set<int>& Channels() const { return _channels; }

    void SetStaffSettings(const StaffMidiSettings& settings) { _settings = settings; }
    StaffMidiSettings GetStaffSettings() const { return _settings; }
    // Each returns whether the value changed.
    bool SetProgram(int program);
    bool SetVolume(int volume);
    bool SetPan(int pan);
    bool SetReverb(int reverb);
    bool SetChorus(int chorus);
    bool SetMuted(bool muted);
    // Only a track without a name: "Drums" on channel 9, else its program's General MIDI name.
    void SetDefaultName();

    // -- adding and removing
    void AddEvent(const MidiEvent& event);
    // The track's channel goes into channel messages; a note-on also gets a link to the
    // score note and a key marker, a note-off a key marker.
    void AddScoreEvent(MidiEvent event);
    void InsertEvent(const MidiEvent& event, int index);   // index == count appends; beyond: nothing
    void AddText(int time, const std::string& text, int channel);
    // Track name, banks, program, volume, pan and reverb at the start of the track.
    void PrependSetupEvents();
    void RemoveNotesFrom(int splitKey, bool keepBelow);
    void MergeFrom(MidiTrack& other);

    // -- time mode and order
    int ToDeltaTimes();
    int ToAbsoluteTimes();
    int EnsureAbsolute();
    void SortByTime();   // stable: equal times keep the order they were added in
    void Normalize();
    void Rescale(int a, int b);
    void RescaleTo960(int resolution);

    // -- queries
    const MidiEvent* GetEvent(int index) const;
    MidiEvent* GetEvent(int index);
    int IndexAtTime(int time) const;
    int TimeAtIndex(int index) const;
    int LastTime() const;
    int FirstNoteTime() const;
    int TempoAt(int time) const;
    void ReadInitialSettings();

    // -- moving events
    int AddToEventTime(int index, int ticks);
    void ShiftEventAt(int time, int ticks);
    void UndoShift();
    void ShiftAll(int ticks);

    void UseChannel(int channel) { _channels.insert(channel); }
    // Note count: notes paired from the track, with the gaps between onsets counted.
    int CountNotes(std::map<int, int>& histogram);
    void AddPitchClassWeights(std::vector<int>& weights, int mode);
    int GetNoteCount() const { return _numNotes; }
    void SetNoteCount(int count) { _numNotes = count; }
    void SetChannelSetting(int channel) { _settings.channel = static_cast<signed char>(channel & 15); }
    bool HasEventOfKind(uint8_t status) const;
    // What the analyses of a file read found: the drum flag (channel 10) and the
    // grid proposed from the gaps between the note starts (ticks, 0 none).
    void SetDrum(bool drum) { _drum = drum ? 1 : 0; }
    bool IsDrum() const { return _drum != 0; }
    void SetSuggestedGrid(int ticks) { _suggestedGrid = ticks; }
    int GetSuggestedGrid() const { return _suggestedGrid; }

private:
    int32_t _conductor = 0;
    std::vector<MidiEvent> _events;
    int32_t _deltaMode = 1;
    uint8_t _analysisFlags[2] = {};
    std::string _name;
    uint8_t _drum = 0;
    StaffMidiSettings _settings;
    int32_t _index = 0;
    int32_t _shiftIndex = -1;
    int32_t _shiftAmount = 0;
    int32_t _numNotes = -1;
    int32_t _suggestedGrid = 0;
    uint8_t _gridFlags[2] = {};
    Key _key;
    uint8_t _analysisByte = 0;
    std::set<int> _channels;
    std::vector<std::string> _texts;
    int32_t _staffIndex = -1;
};
