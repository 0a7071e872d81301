// MeterChangeCommand.h: the undo step of a meter change with the notes kept in their bars, holding
// only the meters of the bars the change reaches and the lengths of their whole-bar rests.
#pragma once

#include "commands/undo/PieceBarsCommand.h"
#include "core/MusicTerms/Meter.h"
#include "core/MusicTerms/NoteValue.h"
#include "document/Clef.h"
#include "document/MasterStaff.h"
#include "voices/StaffSwitchList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Piece;
struct MasterBarUndoData;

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

// The undo step of a new meter with the notes sorted again into the bars of the new lengths: the
// notes move from the changed bar on, and bars are added at the end where they run over. Kept
// before the change and again after it: the master bars' records and meters from the changed bar
// on, the staff bars' meters, every staff's clefs, and each voice's record of its bars from there
// on (widened over the objects reaching in, the ties and the spans reaching those bars joined
// first). The Undo takes out the bars added and puts the records before back, the Redo adds the
// bars again and puts the records after back; each lays out the bars from there to the end, as
// the change itself does. Each is held against the step's snapshot of the piece on its side,
// which comes back whole where it differs (or where the piece does not stand laid out as the
// step left it, or the records would reach back before the system the moved notes begin in).
// Construct before the change, over a piece in the flow of its pages.
class MeterResortCommand : public WrapCommand
{
public:
    MeterResortCommand(Piece* piece, int bar, const Meter& meter, const char* caption);
    ~MeterResortCommand() override;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    // The first bar the records hold, before the bar the notes move from where an object reaches
    // in from before it (the layout cuts the spans joined with it anew); -1 where none are kept.
    int KeptFirst() const { return _beforeKept.voices.empty() ? -1 : _beforeKept.first; }

private:
    struct KeptVoice
    {
        int first = 0;
        std::string bars;
        std::vector<std::pair<int32_t, int32_t>> tail;   // its span parts' order (before the change)
    };
    struct KeptBar
    {
        std::unique_ptr<MasterBarUndoData> record;
        int32_t nominal = 0, actual = 0;
        int16_t count = 0;
    };
    struct KeptStaffBar
    {
        Meter meter;
        bool change = false;
        int16_t ratio[2] = {0, 0};
    };
    struct KeptStaff
    {
        Clef start{1};
        std::vector<ClefChange> changes;
        StaffSwitchList switches;
    };
    // The bars from the change on as they stand on one side of it; no voices where none are kept.
    struct Records
    {
        int first = 0;                         // the first bar the voices' records hold
        std::vector<KeptVoice> voices;
        std::vector<KeptBar> bars;             // bars _bar .. the end bar
        std::vector<KeptStaffBar> staffBars;   // each staff's bars _bar .. the end bar in turn
        std::vector<KeptStaff> staves;
        size_t Size() const;
    };

    bool Keep(Piece& piece);
    bool KeepAfter(Piece& piece);
    bool KeepBars(Piece& piece, Records& records) const;
    void JoinKeptParts(Piece& piece, const Records& records) const;
    bool PutBack(Piece& piece, const Records& records, int barCount) const;
    // The piece, where it stands laid out with `barsNow` bars as the other side of the step left
    // it and `records` may go back into it; null otherwise.
    Piece* PieceToPutInPlace(const Records& records, int barsNow) const;
    bool RestoreWholeInPlaceOf(const std::string& target, std::string& current);
    bool UndoInPlace();
    bool RedoInPlace();
    bool RestoreWhole(const std::string& target, const std::string& current);

    std::string _after;
    int _pieceIndex = -1;
    int _bar = 0;
    Meter _meter;
    int _barsBefore = 0, _barsAfter = 0;
    Records _beforeKept, _afterKept;
};
