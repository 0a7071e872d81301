// MultirestResolution.h: the step of a multibar rest resolved into empty bars.
#pragma once

#include "commands/undo/DocCommand.h"
#include "commands/undo/TakenOutBars.h"

#include <string>

class Piece;

// Constructed before the multibar rest of bar `bar` of `piece` is resolved (Piece::ResolveMultirest):
// the bar takes a bar rest and the empty bars the rest stood for follow it across every staff. The
// step keeps the document's snapshot before the edit and, at its first Undo, as the edit left it,
// and the rest's bar as it stood. Its Undo takes out the bars the rest was resolved into, puts that
// bar back and lays out only it and its neighbours; where the document then does not come out as
// the snapshot before holds it, or the piece is not laid out with nothing waiting, that snapshot
// is put back and the piece laid out whole. Its Redo resolves the rest
// again in the piece that stands and lays out only the rest's bar and the bars put in (the layout
// moves what it keeps of the later bars with them); where the document then does not come out as
// the snapshot after holds it, or the piece is not laid out with nothing waiting, that snapshot is
// put back and the piece laid out whole.
class MultirestResolution : public DocCommand
{
public:
    MultirestResolution(Piece* piece, int bar, bool churchStyle, const char* caption);

    bool Execute() override { return true; }
    bool Undo() override;
    bool Redo() override;
    const char* GetName() const override { return _caption.c_str(); }
    int GetSize() const override
    {
        return static_cast<int>(_before.size() + _after.size() + (_rest.Holds() ? _rest.Size() : 0));
    }

private:
    Piece* SettledPiece() const;
    bool RestoreWhole(const std::string& bytes);
    // Bars first .. last of `piece` laid out again, with what the layout keeps moved with the bars.
    void LayOut(Piece& piece, int first, int last);

    int _piece = -1;
    int _bar = 0;
    int _count = 1;                   // the bars the rest stood for
    bool _churchStyle = false;
    int _barsBefore = 0;
    std::string _after;               // taken at the first Undo, from the piece as the edit laid it out
    // The rest's bar as it stood, across every staff, which the Undo puts back in the piece that
    // stands in place of the bars the rest was resolved into.
    TakenOutBars _rest;
    std::string _caption;
};
