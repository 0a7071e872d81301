// MeterReach.h: the bars a meter change reaches as their layout reads the meters, taken before
// the change, to tell after it which of those bars it laid out otherwise.
#pragma once

#include "core/MusicTerms/Meter.h"

#include <cstdint>
#include <vector>

class MasterStaff;
class Piece;

// A new meter reaches up to the next bar with a change of its own, but it changes the layout only
// of the bars where it shows or loses its sign, takes another length (the whole-bar rests and the
// bars' fill follow it) or groups a staff's beams otherwise. A bar whose events keep their times
// and beams and that draws no meter keeps its spacing: a meter of the same length and beam groups
// changes nothing past the bar it is set at. Take the bars before the change.
class MeterReach
{
public:
    // Bars first .. last of the piece as they stand (the last may be the end bar).
    MeterReach(const Piece& piece, int first, int last);

    // After the change: the voices of each staff whose beam groups changed in a bar are marked to
    // be beamed anew, and first .. last are the bars whose layout changed (within the piece's
    // bars; first > last where none did). With `keepLeads` (the piece stood laid out with nothing
    // waiting before the change) the bars left as they were keep the leads they were measured
    // with: the change's marks to measure them again are taken back. False where the piece no
    // longer has those bars.
    bool FindChangedBars(Piece& piece, int& first, int& last, bool keepLeads) const;

private:
    struct BarMeters
    {
        Meter meter;
        bool change = false;
        bool shown = false;   // the meter may be drawn in the bar (or at a system starting there)
    };
    struct StaffMeters
    {
        Meter meter;
        bool change = false;
        bool present = false;
        int8_t grade = 0;      // the staff bar's beaming grade
        bool alone = false;    // the staff beams no events together of itself
        // The length of one automatic beam group, as the voices' beaming measures it.
        int BeamGroup() const;
        bool BeamsAlike(const StaffMeters& other) const;
    };

    static BarMeters BarOf(const Piece& piece, int bar);
    static StaffMeters StaffBarOf(const MasterStaff& staff, int bar);

    int _first = 0, _last = -1;
    int _numBars = 0, _numStaves = 0;
    std::vector<BarMeters> _bars;
    // Bar by bar, each staff's bar in turn.
    std::vector<StaffMeters> _staffBars;
};
