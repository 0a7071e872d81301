// KeyChangeCommand.h: the undo step of a key change, holding only the key records of the bars the
// new key reaches and the spelling of the chords in them.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "voices/Note.h"

#include <vector>

class Piece;

// A new key holds from its bar up to and including the next bar with a key of its own: only
// those bars' keys change, and only the heads in them are spelled again (their accidentals, or
// with the accidentals kept their pitches). Undo and redo write those records back into the
// objects that stand, and lay out again only those bars; the rest of the piece is untouched.
// Construct before the change, with the bar it starts at.
class KeyChangeCommand : public WrapCommand
{
public:
    KeyChangeCommand(Piece* piece, int bar, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool IsUnchanged() const override;

    // The bars whose keys and chords the step holds (the last may be the piece's end bar).
    int FirstBar() const { return _first; }
    int LastBar() const { return _last; }

private:
    struct BarKey
    {
        int key = 0, previous = 0;
        bool change = false;
    };
    struct State
    {
        std::vector<BarKey> keys;                 // bars _first.._last
        std::vector<std::vector<Note>> chords;    // every chord in those bars, voice by voice
    };

    Piece* FindPiece() const;
    State Take(Piece& piece) const;
    bool Put(const State& state);

    int _pieceIndex = -1;
    int _numBars = 0;
    int _first = 0, _last = -1;
    State _stateBefore, _stateAfter;
};
