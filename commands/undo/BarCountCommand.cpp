// BarCountCommand.cpp: a step over the count of one bar.
#include "commands/undo/BarCountCommand.h"

#include "commands/undo/DocCommand.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include <algorithm>

BarCountCommand::BarCountCommand(MasterBar* bar, const char* caption)
    : WrapCommand(bar && bar->_piece ? bar->_piece->_pDoc : nullptr, caption), _bar(bar)
{
    if (!_doc || !bar)
        return;
    _piece = _doc->GetPieceIndex(bar->_piece);
    _index = bar->GetIndex();
    _countBefore = _countAfter = bar->_barCount;
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *bar->_piece);
}

void BarCountCommand::TakeAfterSnapshot()
{
    if (_bar)
        _countAfter = _bar->_barCount;
}

bool BarCountCommand::BarsOfTheEdit(int& first, int& last) const
{
    first = 0;
    last = -1;
    if (!_settledAtBegin || !_doc || _piece != _doc->GetActivePieceIndex() || !_doc->IsValidBarIndex(_piece, _index))
        return false;
    first = std::max(0, _index - 1);
    last = std::min(_doc->GetPiece(_piece)->NumBars() - 1, _index + 1);
    return true;
}

bool BarCountCommand::Restore(int count)
{
    if (!_doc || !_doc->IsValidBarIndex(_piece, _index)) {
        ShowUndoStepImpossible();
        return false;
    }
    Piece& piece = *_doc->GetPiece(_piece);
    const bool told = StandsLaidOutAndSettled(*_doc, piece);
    piece.GetBarList().GetBar(static_cast<unsigned>(_index))->_barCount = static_cast<int16_t>(count);
    piece.GetBarList().RecomputeStartTimes();
    if (told)
        LayOutToldBars(*_doc, piece, std::max(0, _index - 1), std::min(piece.NumBars() - 1, _index + 1));
    else
        piece.SetUpdateFlags(Piece::kAllFormatting);
    return true;
}
