// BarlineMoveCommand.h: a bar split in two, empty bars put in before a bar (or on one staff), a
// barline or bars taken out across every staff of one piece, as one undo step whose Undo and Redo
// do the reverse or the edit again on the piece that stands and lay out only the bars they reach.
#pragma once

#include "commands/undo/TakenOutBars.h"
#include "commands/undo/WrapCommand.h"
#include "core/MusicTerms/Key.h"
#include "document/Piece.h"
#include "voices/Volta.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct MasterBarUndoData;

class BarlineMoveCommand : public WrapCommand
{
public:
    enum class Kind
    {
        kSplit,      // bar `bar` split after `length` ticks
        kEmptyBar,   // `length` empty bars (one at least) put in before bar `bar`
        kJoin,       // the barline before bar `bar` taken out, the bar joined to the one before
        kTakeOut,    // the `length` bars from bar `bar` on taken out, the line after them kept
        kStaffBars,  // `length` empty bars put in before bar `bar` of staff `staff` alone, the piece
                     // taking as many bars at its end
    };

    // Constructed before the edit, which the caller runs by Apply (a step begun over any other
    // piece than a flowing one keeps the whole document, as a piece step does). On the active
    // flowing piece laid out, what the Undo needs is all the step keeps (the bars' records and
    // signs, the voltas, the voices' records beside the place, the bars taken out), no snapshot of
    // the piece; lines the user fixed, page frames and jump lists, which the bars' moves rewrite,
    // keep the snapshot, and the piece's snapshot after the edit is then taken at the first Undo,
    // where the piece stands as the edit and its layout left it.
    BarlineMoveCommand(Piece* piece, Kind kind, int bar, int length, const char* caption, int staff = -1);

    // The edit on the piece.
    static void Apply(Piece& piece, Kind kind, int bar, int length, int staff = -1);
    // The bars the layout is told after the edit (forward) or after its reverse.
    static void ToldBars(Kind kind, int bar, int length, bool forward, int& first, int& last);
    // Those bars widened over the bars the step's records of the voices hold and over the spans
    // it joined beside them, which the layout cuts anew: the bars to tell after the edit (forward)
    // or after its reverse.
    void ToldBarsOf(bool forward, int& first, int& last) const;

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override
    {
        return static_cast<int>(_before.size() + _after.size() + (_takenOut.Holds() ? _takenOut.Size() : 0));
    }
    void TakeAfterSnapshot() override;

private:
    // The reverse of the edit (forward false) or the edit again on the piece that stands, with
    // only the bars beside the place laid out again, widened over the bars the voices' records
    // hold and the slurs joined with them reach; false (nothing changed) where the piece does not
    // stand laid out as the step left it, or where a split or join kept no records. The ties and
    // the spans reaching the place are joined again before the edit and its reverse, and cut
    // anew by the layout; the spans' parts then stand in the order they stood. The piece laid out
    // must come out as the step's snapshot holds it; where it does not, the snapshot comes back
    // and the piece is laid out whole.
    bool StepInPlace(bool forward);
    // Before the edit: the ties and spans joined and the voices' records taken; false (nothing
    // kept, the step undone whole) where a voice's bars cannot be kept apart so.
    bool KeepVoices(Piece& piece);
    // The parts joined as they were before the edit was made, on the piece as it stands (`shift`:
    // the bars after the place moved by so many).
    void JoinKeptParts(Piece& piece, int shift) const;
    bool RestoreWhole(const std::string& target, const std::string& current);
    // Whether the piece stands so that the step can keep only its records, not a snapshot.
    bool CanKeepRecordsOnly(const Piece& piece) const;

    struct BarKeys
    {
        Key key, previous;
        bool change = false, meterChange = false;
        unsigned char barline = 0;
        int16_t rehearsal = 0;
    };

    std::string _after;
    Piece* _piece;   // not owned; invalid once the command is stored
    bool _wholeDoc = false;
    // The step keeps no snapshot: its Undo and Redo trust the records alone.
    bool _recordsOnly = false;
    // The voltas before the edit, which the bars' moves shift or clip (bars taken out keep
    // theirs with them).
    std::vector<std::unique_ptr<Volta>> _voltasBefore;
    int _pieceIndex = -1;
    Kind _kind;
    int _bar = 0, _length = 0;
    int _staff = -1;
    // The first bar a span, tie or beam of the staff's voices reaches from before the place: the
    // staff's events moved from the place on move what the layout made of it.
    int _staffFrom = 0;
    int _barsBefore = 0, _barsAfter = 0;
    // The keys, meter changes, bar lines and rehearsal numbers of every bar (the closing one too)
    // before the edit: a bar edit repairs keys that do not follow on from the bar before, which a
    // score read in may hold, and numbers the rehearsal marks anew.
    std::vector<BarKeys> _keysBefore;
    // The records of the bars at the place before the edit (the bar split, the two joined, the
    // bar an empty one went before), their texts among them: the reverse's moves of the bars
    // leave a bar's texts where the edit put them, or drop them with the bar taken out.
    std::vector<std::shared_ptr<MasterBarUndoData>> _barRecordsBefore;
    int _barRecordsFirst = 0;
    std::vector<SelectedBlock> _blocksBefore, _blocksAfter;
    // Each voice's record of the bars beside the place before the edit, widened over the slurs,
    // ties, tuplets and beams that reach into them: the reverse puts these bars back from it (a
    // split cuts the notes across its place into tied halves, and the bars' moves drop marks
    // the events' new times no longer fit). The ties and the spans reaching those bars were
    // joined before the records were taken, as the reverse and the edit again join them.
    struct KeptVoice
    {
        int first = 0, last = -1;
        std::string bars;
        // The order of the voice's span parts cut at the systems' ends before the edit.
        std::vector<std::pair<int32_t, int32_t>> tail;
    };
    std::vector<KeptVoice> _kept;
    // The bars taken out, with what stood in them, to be put back at the reverse.
    TakenOutBars _takenOut;
    // The order of each voice's span parts as the snapshot after the edit holds them.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> _tailsAfter;
    // The bars the records hold, and those the spans joined with them reach.
    int _keptFirst = 0, _keptLast = -1;
};
