// VoltaListCommand.h: the undo step of a volta put in, moved or removed, or of a staff's voltas
// shown or hidden, holding only the piece's voltas and which staves show them.
#pragma once

#include "commands/undo/PieceBarsCommand.h"
#include "voices/Volta.h"

#include <cstdint>
#include <memory>
#include <vector>

class Piece;

// The voltas of a piece live in its own list, and each staff says whether it shows them: the step
// keeps the list and the staves' say before and after the edit. Undo and redo put them back and
// lay out again only the bars of the voltas that differ between the two lists, or of every volta
// where a staff shows them or hides them, where the piece stood laid out with nothing waiting;
// otherwise the whole piece waits for its layout. Construct before the change.
//
// With `heights` the step keeps too each staff's side of its brackets and the heights its staff
// bars give them (dragged with the mouse, or reset when the side changes), and lays out again
// the bars whose heights differ, or every volta's where a staff's side does.
class VoltaListCommand : public PieceBarsCommand
{
public:
    VoltaListCommand(Piece* piece, const char* caption, bool heights = false);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override;
    void TakeAfterSnapshot() override;
    bool IsUnchanged() const override;

private:
    using List = std::vector<std::unique_ptr<Volta>>;
    // Each staff's side of its brackets (below) and its bars' heights of them, end bar included.
    struct Heights
    {
        std::vector<char> below;
        std::vector<std::vector<int16_t>> bars;
        bool operator==(const Heights&) const = default;
    };
    List Take(const Piece& piece) const;
    static std::vector<char> TakeShown(const Piece& piece);
    Heights TakeHeights(const Piece& piece) const;
    bool Put(const List& voltas, const std::vector<char>& shown, const Heights& heights);
    // The piece as the step found it, with as many staves as it holds the say of.
    Piece* FindPiece() const;

    List _before, _after;
    std::vector<char> _shownBefore, _shownAfter;   // each staff's voltas shown
    bool _keepsHeights = false;
    Heights _heightsBefore, _heightsAfter;         // empty without `heights`
};
