// KeyChangeCommand.h: the undo step of a key change, holding only the key records of the bars the
// new key reaches and the spelling of the chords in them.
#pragma once

#include "commands/undo/PieceBarsCommand.h"
#include "voices/Note.h"

#include <cstddef>
#include <vector>

class Piece;

// A new key holds from its bar up to and including the next bar with a key of its own: only
// those bars' keys change, and only the heads in them are spelled again (their accidentals, or
// with the accidentals kept their pitches). Undo and redo write those records back into the
// objects that stand, and lay out again only those bars; the rest of the piece is untouched.
// Construct before the change, with the bar it starts at.
class KeyChangeCommand : public PieceBarsCommand
{
public:
    KeyChangeCommand(Piece* piece, int bar, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool IsUnchanged() const override;


private:
    struct BarKey
    {
        int key = 0, previous = 0;
        bool change = false;
    };
    // The heads of every chord in those bars, voice by voice, one after the other in one
    // list: a key change holds the chords of many bars on every staff, and one list is read
    // through and filled in one go where a list per chord is allocated and fetched apiece.
    struct State
    {
        std::vector<BarKey> keys;        // bars _first.._last
        std::vector<Note> heads;         // the chords' heads in turn
        std::vector<std::size_t> ends;   // where each chord's heads end in `heads`
        std::size_t NumChords() const { return ends.size(); }
        std::size_t Begin(std::size_t chord) const { return chord == 0 ? 0 : ends[chord - 1]; }
        std::size_t Count(std::size_t chord) const { return ends[chord] - Begin(chord); }
    };

    State Take(Piece& piece) const;
    bool Put(const State& state);

    State _stateBefore, _stateAfter;
};
