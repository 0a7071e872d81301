// BarlineMoveCommand.h: a bar split in two, an empty bar put in before a bar or a barline taken
// out across every staff of one piece, as one undo step whose Undo and Redo do the reverse or the
// edit again on the piece that stands and lay out only the bars beside the place.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "core/MusicTerms/Key.h"
#include "document/Piece.h"

#include <string>
#include <vector>

class BarlineMoveCommand : public WrapCommand
{
public:
    enum class Kind
    {
        kSplit,      // bar `bar` split after `length` ticks
        kEmptyBar,   // an empty bar put in before bar `bar`
        kJoin,       // the barline before bar `bar` taken out, the bar joined to the one before
    };

    // Constructed before the edit, which the caller runs by Apply (a step begun over any other
    // piece than a flowing one keeps the whole document, as a piece step does). The piece's
    // snapshot after the edit is taken at the first Undo, where the piece stands as the edit and
    // its layout left it.
    BarlineMoveCommand(Piece* piece, Kind kind, int bar, int length, const char* caption);

    // The edit on the piece.
    static void Apply(Piece& piece, Kind kind, int bar, int length);
    // The bars the layout is told after the edit (forward) or after its reverse.
    static void ToldBars(Kind kind, int bar, bool forward, int& first, int& last);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;

private:
    // The reverse of the edit (forward false) or the edit again on the piece that stands, with
    // only the bars beside the place laid out again (and the bars in which a voice kept for the
    // reverse came back); false (nothing changed) where the piece does not stand laid out as the
    // step left it, or where the reverse cannot bring back the slurs and ties the layout cut at
    // the ends of systems (ties alone are joined again before the split or join and its reverse,
    // and cut anew by the layout). The piece laid out must come out as the step's snapshot holds
    // it; where it does not, the snapshot comes back and the piece is laid out whole.
    bool StepInPlace(bool forward);
    bool RestoreWhole(const std::string& target, const std::string& current);

    struct BarKeys
    {
        Key key, previous;
        bool change = false;
    };

    std::string _after;
    Piece* _piece;   // not owned; invalid once the command is stored
    bool _wholeDoc = false;
    int _pieceIndex = -1;
    Kind _kind;
    int _bar = 0, _length = 0;
    int _barsBefore = 0, _barsAfter = 0;
    // The keys of every bar (the closing one too) before the edit: a bar edit repairs keys that
    // do not follow on from the bar before, which a score read in may hold.
    std::vector<BarKeys> _keysBefore;
    std::vector<SelectedBlock> _blocksBefore, _blocksAfter;
    // A split cuts the notes that reach across its place into tied halves, which the bar joined
    // again keeps: the voices that hold such notes (or a rest over the whole bar) are kept before
    // the split, to put that bar back from.
    std::vector<std::string> _cutVoices;
};
