// PiecePlacementDialog.h: where the active piece stands: in the document's
// flow of pieces (margins, distance to the element before it, no new page)
// or placed freely on a page (page, position and width; only for a piece of
// one page frame). A change is one undo step "change piece-positioning"; OK
// without a change and Cancel leave no step.
#pragma once

#include "Lib/Dialog.h"

class Piece;

class DlgPiecePosition : public TDialog<DlgPiecePosition>
{
public:
    explicit DlgPiecePosition(Piece& piece);
    bool OnInitDialog() override;
    void DataExchange() override;
    bool OnCommand(int id, int notifyCode) override;

    // The top of the piece's first page frame below the top margin, which a
    // free piece keeps as its y.
    static int FrameTopBelowMargin(const Piece& piece);

private:
    void UpdateEnabled();
    void Apply();

    Piece& _piece;
    bool _oneFrame;
};

// Runs the dialog; after OK the document is formatted again.
int RunPiecePosition(Piece& piece);
