// MidiDevicesDialog.h: the choice of the MIDI output and input devices, tried
// out on a private sequencer while the dialog is open (a test scale through the
// output, the keys of the MIDI keyboard through the output), with the echo
// (MIDI thru) switch and the output latency.
#pragma once

#include "Lib/Dialog.h"
#include "midi/MidiDevices.h"
#include "midi/MidiListener.h"

#include <memory>
#include <string>
#include <vector>

class MidiSequencer;

class DlgMidiDevices : public TDialog<DlgMidiDevices>, public MidiListener
{
public:
    // Closes the program sequencer's devices until the dialog ends.
    explicit DlgMidiDevices(MidiSequencer& program);
    ~DlgMidiDevices() override;

    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // Reads both device lists again and keeps the chosen devices selected where they remain.
    void Refresh();

    // -- MidiListener of the test sequencer
    void OnPlayPosition(int, int) override {}
    void OnMidiInput(int status, int key, int velocity) override;
    void OnFillSequencer(void*) override {}
    void OnRecordingDone(void*) override {}
    void OnPlayStopped() override;

    // The dialog that is open, or null (device changes then refresh it).
    static DlgMidiDevices* OpenDialog();
    MidiSequencer& TestSequencer() { return *_test; }
    // How often the level display jumped (notes played on the MIDI keyboard).
    int MeterHits() const { return _meterHits; }
    // The lines of the two lists as shown.
    const std::vector<std::string>& OutputLines() const { return _outLines; }
    const std::vector<std::string>& InputLines() const { return _inLines; }

    // The scale played by "Test": "testscale.mid" from the user's folder, else an
    // octave of C major made here.
    static bool LoadTestScale(MidiSequencer& sequencer, const std::string& path);

private:
    void FillLists();
    void SelectOutput();
    void SelectInput();
    void EnableEnding(bool enable);
    void ShowMeter(int velocity);

    MidiSequencer& _program;
    std::unique_ptr<MidiSequencer> _test;
    bool _testScale = false;
    int _echo = 0;
    int _latency = 0;
    int _meterHits = 0;
    std::vector<MidiDevice> _outputs;
    std::vector<MidiDevice> _inputs;
    std::vector<std::string> _outLines;
    std::vector<std::string> _inLines;
};
