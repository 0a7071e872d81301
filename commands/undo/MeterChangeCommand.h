// MeterChangeCommand.h: the undo step of a meter change with the notes kept in their bars, holding
// only the meters of the bars the change reaches and the lengths of their whole-bar rests.
#pragma once

#include "commands/undo/PieceBarsCommand.h"
#include "core/MusicTerms/Meter.h"
#include "core/MusicTerms/NoteValue.h"

#include <cstdint>
#include <vector>

class Piece;

// A new meter in bars first .. last holds up to the next bar with a change of its own, which may
// lose it: only those bars' meters change (in the piece's bar record and in each staff's bar), and
// the whole-bar rests in them take the new length; the notes stay in their bars. Undo and redo
// write those records back into the objects that stand and, where the piece stood laid out with
// nothing waiting, lay out again only those bars (the layout finds the later bars whose numbers
// moved); otherwise the whole piece waits for its layout. Construct before the change.
class MeterChangeCommand : public PieceBarsCommand
{
public:
    MeterChangeCommand(Piece* piece, int first, int last, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool IsUnchanged() const override;


private:
    struct BarMeter
    {
        Meter meter;
        bool change = false;
        int32_t nominal = 0;
        bool operator==(const BarMeter&) const = default;
    };
    struct StaffMeter
    {
        Meter meter;
        bool change = false;
        int16_t ratio[2] = {0, 0};
        bool operator==(const StaffMeter&) const = default;
    };
    struct RestLength
    {
        NoteValue value;
        int16_t beats = 1;
        bool operator==(const RestLength&) const = default;
    };
    // Bars _first.._last, then each staff's bars _first.._last in turn, then the whole-bar rests
    // of those bars voice by voice.
    struct State
    {
        std::vector<BarMeter> bars;
        std::vector<StaffMeter> staffBars;
        std::vector<RestLength> rests;
        bool operator==(const State&) const = default;
    };

    State Take(Piece& piece) const;
    bool Put(const State& state);

    State _stateBefore, _stateAfter;
};
