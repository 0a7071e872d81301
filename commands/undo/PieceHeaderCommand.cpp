// PieceHeaderCommand.cpp: a piece's heading texts copied before and after an edit and written back.
#include "commands/undo/PieceHeaderCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/diag/Assert.h"
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/Piece.h"


namespace {

std::string HeaderBytes(Piece& piece)
{
    BinaryStream s;
    s.OpenWriteBuffer(0);
    piece.SerializeAdditions(s);
    return s.TakeBuffer();
}

} // namespace

PieceHeaderCommand::PieceHeaderCommand(Piece* piece, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _before = HeaderBytes(*piece);
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *piece);
}

void PieceHeaderCommand::TakeAfterSnapshot() { _after = HeaderBytes(*_piece); }

bool PieceHeaderCommand::BarsOfTheEdit(int& first, int& last) const
{
    first = 0;
    last = -1;
    return _settledAtBegin && _pieceIndex == _doc->GetActivePieceIndex();
}

bool PieceHeaderCommand::Restore(const std::string& bytes)
{
    if (bytes.empty() || !_doc->IsValidPieceIndex(_pieceIndex)) {
        ShowUndoStepImpossible();
        return false;
    }
    Piece* piece = _doc->GetPiece(_pieceIndex);
    const bool settled = StandsLaidOutAndSettled(*_doc, *piece);
    BinaryStream s;
    s.OpenReadMemory(bytes);
    s._version = BinaryStream::kCurrentVersion;
    piece->SerializeAdditions(s);
    piece->SetHeaderTextWidth();
    piece->ArrangeHeaderTexts();
    piece->SetUpdateFlags(Piece::kPages);
    // No bar changed: the systems are placed on the pages again below the header, and nothing else.
    if (settled) {
        LayOutToldBars(*_doc, *piece, 0, -1);
        return true;
    }
    piece->SetUpdateFlags(Piece::kAllFormatting);
    _doc->RequestReformat();
    return true;
}

bool PieceHeaderCommand::Undo() { return Restore(_before); }

bool PieceHeaderCommand::Redo() { return Restore(_after); }
