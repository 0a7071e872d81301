// RehearsalPlacesCommand.cpp: the rehearsal marks' places put back on the piece that stands.
#include "commands/undo/RehearsalPlacesCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "text/MBarText.h"

#include <algorithm>

RehearsalPlacesCommand::RehearsalPlacesCommand(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _numBars = piece->NumBars();
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *piece);
    _styleBefore = piece->_rehearsalStyle;
    for (int b = 0; b < _numBars; ++b) {
        const MasterBar& bar = *piece->GetBarList().GetBar(static_cast<unsigned>(b));
        if (bar._rehearsalMark != 0 && bar._rehearsalText)
            _marks.push_back({b, bar._rehearsalText->GetPos(), {}});
    }
}

void RehearsalPlacesCommand::TakeAfterSnapshot()
{
    _styleAfter = _piece->_rehearsalStyle;
    for (MarkPlace& mark : _marks) {
        const MasterBar& bar = *_piece->GetBarList().GetBar(static_cast<unsigned>(mark.bar));
        mark.after = bar._rehearsalText ? bar._rehearsalText->GetPos() : mark.before;
    }
}

bool RehearsalPlacesCommand::MarkedBars(const Piece& piece, int& first, int& last) const
{
    first = 0;
    last = -1;
    if (_marks.empty())
        return false;
    first = std::max(0, _marks.front().bar - 1);
    last = std::min(piece.NumBars() - 1, _marks.back().bar + 1);
    return true;
}

bool RehearsalPlacesCommand::BarsOfTheEdit(int& first, int& last) const
{
    if (!_settledAtBegin || _pieceIndex != _doc->GetActivePieceIndex() || !MarkedBars(*_piece, first, last)) {
        first = 0;
        last = -1;
        return false;
    }
    return true;
}

bool RehearsalPlacesCommand::Restore(bool after)
{
    if (!_doc->IsValidPieceIndex(_pieceIndex) || _doc->GetPiece(_pieceIndex)->NumBars() != _numBars) {
        ShowUndoStepImpossible();
        return false;
    }
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    // Every mark must stand in its bar as the step found it; a bar that lost its mark since cannot
    // take its place back.
    for (const MarkPlace& mark : _marks) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(mark.bar));
        if (bar._rehearsalMark == 0 || !bar._rehearsalText) {
            ShowUndoStepImpossible();
            return false;
        }
    }
    const bool settled = StandsLaidOutAndSettled(*_doc, piece);
    const RehearsalMarkStyle& style = after ? _styleAfter : _styleBefore;
    piece._rehearsalStyle.x = style.x;
    piece._rehearsalStyle.y = style.y;
    for (const MarkPlace& mark : _marks)
        piece.GetBarList().GetBar(static_cast<unsigned>(mark.bar))->MoveRehearsalText(after ? mark.after : mark.before);
    // A mark moved in its bar takes room over its system alone: only the systems of the marked
    // bars and their neighbours are laid out again, on a piece laid out with nothing waiting.
    int first = 0, last = -1;
    if (settled && MarkedBars(piece, first, last))
        LayOutToldBars(*_doc, piece, first, last);
    else
        piece.SetUpdateFlags(Piece::kAllFormatting);
    _doc->NotifyDocChanged();
    return true;
}

bool RehearsalPlacesCommand::Undo() { return Restore(false); }

bool RehearsalPlacesCommand::Redo() { return Restore(true); }
