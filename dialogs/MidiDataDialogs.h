// MidiDataDialogs.h: the MIDI data of one note or rest (volume, program with its
// bank, transposition, each switched on or off) and the velocity change of the
// selected notes (absolute, additive or relative, as a ramp from a start to an
// end value); and the program's installation of both for the selection commands.
#pragma once

#include "Lib/Dialog.h"
#include "voices/MidiChange.h"

class Event;

class DlgMidiData : public TDialog<DlgMidiData>
{
public:
    // `offerAll`: the button "OK (All)" is shown. `ownUndoStep`: a change is one undo
    // step "Change mididata" of its own (not when a caller holds one around a walk).
    DlgMidiData(Event& event, bool offerAll, bool ownUndoStep = true);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    bool ApplyToAll() const { return _applyToAll; }

    // The unpacked form of an event's four MIDI bytes.
    struct Unpacked
    {
        bool volumeSet = false;
        int volume = 0;
        bool programSet = false;
        int program = 0;
        bool bankSet = false;
        int bank = 0;
        bool transposeSet = false;
        int transpose = 0;
        friend bool operator==(const Unpacked&, const Unpacked&) = default;
    };
    static Unpacked Unpack(const MidiChange& midi);
    static MidiChange Pack(const Unpacked& values);
    // A field differs when its switch differs or both are on with other values.
    static bool Differs(const Unpacked& a, const Unpacked& b);

private:
    void UpdateEnabling();
    void ShowProgram();

    Event& _event;
    bool _percussion = false;
    bool _offerAll = false;
    bool _ownUndoStep = true;
    bool _applyToAll = false;
    Unpacked _values;
    Unpacked _loaded;
};

class DlgVelocityData : public TDialog<DlgVelocityData>
{
public:
    DlgVelocityData();
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    int _task = 0;     // 0 absolute, 1 additive, 2 relative
    int _start = 100;
    int _end = 100;
};

// The selection commands' velocity and MIDI-data dialogs are these (the program installs them once).
void InstallMidiDataDialogs();
