// MidiImportDialog.h: the choices of one MIDI import: the file's properties, the
// shortest note value with tuplet and swing recognition, a track split into two
// staves at a pitch, how drum tracks are written, the tracks to import, and a
// preview that plays the file.
#pragma once

#include "Lib/Dialog.h"
#include "midi/MidiImport.h"
#include "midi/MidiListener.h"

#include <memory>
#include <string>
#include <vector>

class MidiSequencer;
class MidiSong;

class DlgMidiImport : public TDialog<DlgMidiImport>, public MidiListener
{
public:
    // `song` is the file as read (and prepared for the import); `options` is filled on OK.
    DlgMidiImport(MidiSong& song, MidiImportOptions& options, const std::string& path);
    ~DlgMidiImport() override;

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    void OnPlayPosition(int, int) override {}
    void OnMidiInput(int, int, int) override {}
    void OnFillSequencer(void*) override {}
    void OnRecordingDone(void*) override {}
    void OnPlayStopped() override;

    MidiSequencer& Preview() { return *_preview; }
    const std::vector<std::string>& TrackLines() const { return _trackLines; }
    // The value index of a proposal in ticks: 0 whole .. 6 64th (sixteenth when none fits).
    static int ValueIndexOfGrid(int ticks, int fallback);

private:
    void EnableSplit();
    void EnableEnding(bool enable);

    MidiSong& _song;
    MidiImportOptions& _options;
    std::string _path;
    std::unique_ptr<MidiSequencer> _preview;
    std::vector<std::string> _trackLines;
    int _value = 4;
    int _triplets = 0, _quintuplets = 0, _swing = 0, _syncopations = 1, _removeRests = 1, _metronome = 1;
    int _split = 0;
    int _splitTrack = 1;
    std::string _splitPitch = "c1";
    int _drum = 1;
    int _bars = -1;
    int _graphTree = 0, _graphBar = 0, _graphStaff = 0;
    int _pianoRoll = 0, _rollBar = 0, _rollStaff = 0;
    int _guessPosition = 1, _graceNotes = 0, _arpeggios = 0;
};
