// SelectionDialogs.h: the velocity and MIDI-data dialogs over the selected events, reached through a hook.
#pragma once

#include "commands/selection/StaffBlockCommands.h"
#include "platform/ScopedHook.h"

class Doc;
class Event;
class Piece;

// The window library installs the real dialogs. Until it does there are none:
// the commands that need them refuse before changing anything.
class SelectionDialogs
{
public:
    enum class MidiAnswer { kCancel, kNext, kApplyToAll };

    virtual ~SelectionDialogs() = default;
    // True on OK; the record carries the offered values in and the answer out.
    virtual bool EditVelocity(VelocityEdit& edit) = 0;
    // Edits the event's MIDI data in place; `several` when more than one event is selected.
    virtual MidiAnswer EditMidiData(Event& event, bool several) = 0;
};

SelectionDialogs* TheSelectionDialogs();   // null while none are installed
void SetSelectionDialogs(SelectionDialogs* dialogs);
using ScopedSelectionDialogs = ScopedHook<&SetSelectionDialogs>;

// "SLCallDlgVelocityEdit": nothing without a selection; the velocity dialog, and on OK
// its ramp over the selected ranges. Without dialogs: std::runtime_error, nothing changed.
void SLCallDlgVelocityEdit(Piece& piece);
// The MIDI-data dialog for each selected event in turn: cancel ends the walk, OK goes
// on with the next event, OK for all gives the remaining events the edited event's
// MIDI data and ends the walk. False when the first dialog was cancelled: nothing
// changed then. Without dialogs: std::runtime_error, nothing changed.
bool EditMidiDataOfSelection(Piece& piece);
// The document command "SLCallDlgMidiEdit": the walk on the active piece as one undo
// step, none when it was cancelled before any event was edited.
void SLCallDlgMidiEdit(Doc& doc);
// The MIDI changes, and for two chords each head's velocity and play offsets (a head
// without a partner takes those of the source's last head).
void CopyMidiData(const Event& from, Event& to);
