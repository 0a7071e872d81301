// TakenOutBars.h: bars taken out across every staff of a piece, kept with what stood in them, to
// be put back in the piece that stands.
#pragma once

#include "document/MasterStaff.h"
#include "voices/StaffSwitchList.h"

#include <memory>
#include <string>
#include <vector>

class Piece;
class Volta;
struct MasterBarUndoData;
struct StaffBarSnapshot;

// Kept before the bars go: each master bar's record (its texts, marks, tempo, repeats and line
// wish), each staff bar's additions, each voice's record of those bars (their events and the
// spans, tuplets, beams and ties lying wholly in them), every staff's clefs and switch list and
// the piece's voltas. Put back, the bars stand again where they stood, empty bars put in first and
// filled from the records; what the bars' taking out changed elsewhere (a tie cut at a system's
// end joined again, a key repaired) is the caller's to check.
class TakenOutBars
{
public:
    TakenOutBars();
    ~TakenOutBars();
    TakenOutBars(const TakenOutBars&) = delete;
    TakenOutBars& operator=(const TakenOutBars&) = delete;

    // Keeps bars first .. last of the piece before they are taken out; where an object of a voice
    // reaches into them from outside, that voice's record takes in the bars it reaches too. The
    // parts the last line breaking cut that voice's ties, and its spans reaching into the bars,
    // into are joined first, as the taking out joins them next. False, nothing kept, where the
    // bars cannot be kept apart so (a system part lies beside them, or an object's reach cannot
    // be told).
    // Without `widen`, a voice whose bars cannot be kept apart as they stand makes it false at
    // once, the piece untouched: for a step that puts the bars back where nothing was cut.
    bool Keep(Piece& piece, int first, int last, bool widen = true);
    // The same for the bars first .. last of staves firstStaff .. lastStaff alone, before their
    // events move back over them (the piece keeps its bars): only those staves' records and
    // their voices' are kept.
    bool KeepStaves(Piece& piece, int first, int last, int firstStaff, int lastStaff);
    void Clear();
    bool Holds() const { return _count > 0; }
    int First() const { return _first; }
    int Count() const { return _count; }
    // The bars the voices' records hold, in the piece's numbering before the bars went: the bars
    // taken out, widened over the objects that reach into them from outside. Put back, these are
    // the bars whose voices changed.
    int KeptFirst() const { return _keptFirst; }
    int KeptLast() const { return _keptLast; }
    // Puts the bars back before bar First() of the piece, which must stand with the bars it had
    // after they were taken out (`barsAfter`). False where the records do not fit it: then the
    // piece may stand half put back, and the caller puts back its whole snapshot.
    bool PutBack(Piece& piece, int barsAfter);
    // Puts the staves' bars kept by KeepStaves back where they stood, their events after them
    // moved on again; false as PutBack.
    bool PutBackStaves(Piece& piece);
    bool HoldsStaves() const { return _count > 0 && _firstStaff >= 0; }
    size_t Size() const;

private:
    struct StaffKept
    {
        StaffSwitchList switches;
        Clef start{1};
        std::vector<ClefChange> changes;
        std::vector<std::unique_ptr<StaffBarSnapshot>> bars;   // the bars taken out
        std::vector<int16_t> shifts;                           // their clef shifts
    };

    // The staff's kept bars, switches and clefs put back into its bars _first .. _first + _count - 1.
    void PutBackStaff(MasterStaff& staff, const StaffKept& kept) const;

    int _first = 0, _count = 0;
    // The staves kept by KeepStaves; -1 where every staff is.
    int _firstStaff = -1, _lastStaff = -1;
    int _keptFirst = 0, _keptLast = -1;
    std::vector<std::unique_ptr<MasterBarUndoData>> _masterBars;
    std::vector<int16_t> _barCounts;
    std::vector<StaffKept> _staves;
    // One record per voice, in the piece's order (empty for the voices of staves not kept).
    std::vector<std::string> _voiceBars;
    // The voices whose records reach past the bars taken out, and the bars they hold.
    struct WidenedVoice
    {
        int voice = 0, first = 0, last = -1;
    };
    std::vector<WidenedVoice> _widened;
    std::vector<std::unique_ptr<Volta>> _voltas;
};
