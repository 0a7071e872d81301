// PieceRollView.cpp: drawing a piece in roll view, its whole music in the one
// system of unbounded width that the window scrolls along.
#include "document/Piece.h"

#include "layout/format/SystemLine.h"
#include "layout/xdc/XDC.h"

void Piece::DrawRollView(XDC& dc)
{
    PrepareDraw(dc);
    GetRollViewSystem()->Draw(dc, CPoint(0, 0), true, false);
}
