// RehearsalPlacesCommand.h: the piece's place for its rehearsal marks and every mark's place in its
// bar, as one undo step that puts back those places alone and lays out only the marked bars.
#pragma once

#include "commands/undo/WrapCommand.h"
#include "core/stream/CPoint.h"
#include "document/SmallRecords.h"

#include <vector>

class Piece;

// Constructed before the edit, which changes nothing of the piece but its marks' place
// (`Piece::_rehearsalStyle`'s x and y) and the places of the marks in their bars.
class RehearsalPlacesCommand : public WrapCommand
{
public:
    RehearsalPlacesCommand(Piece* piece, const char* caption);

    bool Undo() override;
    bool Redo() override;
    int GetSize() const override { return static_cast<int>(64 + 24 * _marks.size()); }
    void TakeAfterSnapshot() override;
    // The bars from the first marked bar's neighbour before to the last's after, where the step
    // began on the active piece laid out with nothing waiting; false otherwise.
    bool BarsOfTheEdit(int& first, int& last) const override;

private:
    struct MarkPlace
    {
        int bar = 0;
        CPoint before, after;
    };
    bool Restore(bool after);
    // The marked bars' span with a bar on either side; false where the piece holds no mark.
    bool MarkedBars(const Piece& piece, int& first, int& last) const;

    Piece* _piece;   // not owned; invalid once the command is stored
    int _pieceIndex = -1;
    int _numBars = 0;
    bool _settledAtBegin = false;
    RehearsalMarkStyle _styleBefore, _styleAfter;
    std::vector<MarkPlace> _marks;
};
