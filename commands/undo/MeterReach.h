// MeterReach.h: the bars a meter change reaches as their layout reads the meters, taken before
// the change, to tell after it which of those bars it laid out otherwise.
#pragma once

#include "core/MusicTerms/Meter.h"

#include <vector>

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
    // bars; first > last where none did). False where the piece no longer has those bars.
    bool FindChangedBars(Piece& piece, int& first, int& last) const;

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
        int beamGroup = 0;
    };

    static BarMeters BarOf(const Piece& piece, int bar);
    static std::vector<StaffMeters> StaffBarsOf(const Piece& piece, int bar);

    int _first = 0, _last = -1;
    int _numBars = 0;
    std::vector<BarMeters> _bars;
    // Bar by bar, each staff's bar in turn.
    std::vector<std::vector<StaffMeters>> _staffBars;
};
