// StaffBlockCommands.h: commands on the staves of the selected block: staff-line visibility per bar,
// joining a staff's voices, clef-change shifts, and the velocity ramp over the selected events.
#pragma once

class Clef;
class Meter;
class MasterStaff;
class Piece;

// Hides or shows the staff lines of bars first .. last of one staff; the bars after
// keep what they had.
void SetStaffLineVisibility(MasterStaff& staff, int first, int last, bool hidden);

// Each needs a selected block and does nothing without one.
void SLHideStafflines(Piece& piece);
void SLShowStafflines(Piece& piece);
// Every further voice of each staff of the block is merged into its first voice, bar by bar.
void SLJoinVoices(Piece& piece);
// The clef changes and bar clefs of the block's bars lose their horizontal user shift.
void SLResetClefChangeShift(Piece& piece);
// Every staff of block 0 takes the meter as its own from the block's first bar on,
// until a bar with a meter change of its own. Nothing without a block.
void SetStaffMeterForBlock(Piece& piece, const Meter& meter);

// The piece's normal staff size; with a size of 1 or more every staff takes it (size mode 0).
void SetStaffSizeAll(Piece& piece, int size);
// Every staff of the piece is shown again.
void ClearStaffHiddenFlags(Piece& piece);
// In the bars of block 0 (every bar without a block), each bar after bar 0
// that changes the meter takes the meter of the bar before it; with `resort` the
// notes are then sorted into the bars again.
void RemoveMeterChanges(Piece& piece, bool resort);

// Only type 10 acts: for every selected range whose first event is not on a
// percussion or drum-map staff, the clef changes to `clef` at the range's start
// and the clef in force there comes back after its last event.
void SetClefOnRanges(Piece& piece, int type, const Clef& clef);

// The velocity dialog's record: mode 0 absolute, 1 relative, 2 percent; the
// ramp runs from start to end across each selected range.
struct VelocityEdit
{
    int mode = 0;
    int start = 64;
    int end = 64;
};
// Sets the velocities of the selected chords' heads along the ramp; other
// events are skipped but count in it. Values are clamped to the mode's range
// first, every velocity to 0 .. 127 last. Nothing selected: nothing changes.
void ApplyVelocityEdit(Piece& piece, VelocityEdit edit);
