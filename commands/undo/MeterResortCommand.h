// MeterResortCommand.h: a new meter from one bar on with the notes moved to fill the bars anew, as
// one undo step whose Redo moves them again on the piece that stands and lays out only the bars
// from the first one they moved in.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "core/MusicTerms/Meter.h"

#include <string>

class Piece;

// Constructed before the change, which the caller makes by Piece::ChangeMeter(bar, meter, true).
// The Undo puts the piece back whole from its snapshot: the notes moved back do not come back as
// they stood (those cut into tied halves at the new bar lines stay cut, and the bars the notes
// appended stay), so that only a snapshot holds the piece before.
class MeterResortCommand : public WrapCommand
{
public:
    MeterResortCommand(Piece* piece, int bar, const Meter& meter, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(_before.size() + _after.size()); }
    void TakeAfterSnapshot() override;

private:
    // The change made again on the piece that stands as the step found it, laid out from the
    // first bar whose notes moved to the piece's end; false (nothing changed) where the piece
    // does not stand laid out. Where the piece then differs from the step's snapshot after the
    // change, that snapshot comes back and the piece is laid out whole.
    bool RedoInPlace();
    bool Restore(const std::string& target, const std::string& current);

    std::string _after;
    Piece* _piece;   // not owned; invalid once the command is stored
    bool _wholeDoc = false;
    int _pieceIndex = -1;
    int _bar = 0;
    Meter _meter;
    int _barsBefore = 0;
};
