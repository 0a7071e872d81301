// MetronomeDialog.h: the sound of the metronome click: channel, program, and
// the key and velocity of the strong and the weak beats, each tried at once;
// three presets. OK writes "Metronome.lua" and the sequencer reads it back.
#pragma once

#include "Lib/Dialog.h"
#include "midi/Metronome.h"

#include <string>

class MidiSequencer;

class DlgMetronome : public TDialog<DlgMetronome>
{
public:
    // `path`: the file OK writes; empty: "Metronome.lua" in the user's folder.
    explicit DlgMetronome(MidiSequencer& sequencer, std::string path = {});
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    const MetronomeSettings& Working() const { return _work; }
    // The text of the channel button for a 0-based channel ("10 " for the drums).
    static std::string ChannelText(int channel);

private:
    void Sound(bool strong);
    void Step(const char* field, int delta, int lowest);
    void UpdateProgramButton();

    MidiSequencer& _sequencer;
    std::string _path;
    MetronomeSettings _work;
    int _program = 0;
    int _channel = 0;
};
