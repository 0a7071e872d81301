// MeterResortCommand.cpp: the meter change with its notes moved, done again on the piece that stands.
#include "commands/undo/MeterResortCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/Snapshots.h"

#include <algorithm>
#include <exception>

MeterResortCommand::MeterResortCommand(Piece* piece, int bar, const Meter& meter, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece), _bar(bar), _meter(meter)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _wholeDoc = piece->_placement != VListElement::kFlow;
    _pieceIndex = _doc->GetPieceIndex(piece);
    _barsBefore = piece->NumBars();
    if (!AppSettings::_noUndo)
        _before = _wholeDoc ? TheSnapshots().TakeDoc(*_doc) : TheSnapshots().TakePiece(*piece);
}

void MeterResortCommand::TakeAfterSnapshot()
{
    if (!AppSettings::_noUndo)
        _after = _wholeDoc ? TheSnapshots().TakeDoc(*_doc) : TheSnapshots().TakePiece(*_piece);
}

bool MeterResortCommand::Restore(const std::string& target, const std::string& current)
{
    if (AppSettings::_noUndo || target.empty())
        return false;
    if (_wholeDoc) {
        TheSnapshots().RestoreDocChanges(*_doc, target, current);
        return true;
    }
    if (TheSnapshots().RestorePieceChanges(*_doc, target, current))
        return true;
    ShowUndoStepImpossible();
    return false;
}

bool MeterResortCommand::RedoInPlace()
{
    if (AppSettings::_noUndo || _wholeDoc || _before.empty() || _after.empty() || _pieceIndex < 0
        || _pieceIndex >= _doc->NumPieces() || _doc->GetActivePieceIndex() != _pieceIndex)
        return false;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    if (piece.NumBars() != _barsBefore || _bar < 0 || _bar >= piece.NumBars() || piece.HasFixedLines()
        || !StandsLaidOutAndSettled(*_doc, piece))
        return false;
    std::string current;
    const auto whole = [&]() {
        if (current.empty())
            current = TheSnapshots().TakePiece(piece);
        if (!Restore(_after, current))
            return false;
        if (_pieceIndex < _doc->NumPieces()) {
            Piece& restored = *_doc->GetPiece(_pieceIndex);
            restored._editedBarsKnown = false;
            restored._format.reset();
            restored.SetUpdateFlags(Piece::kAllFormatting);
        }
        return true;
    };
    try {
        int from = -1;
        piece.ChangeMeter(_bar, _meter, true, &from);
        piece.SetUpdateFlags(Piece::kAllFormatting);
        // The step's snapshot was taken right after the change, before its layout.
        if ((current = TheSnapshots().TakePiece(piece)) != _after || from < 0)
            return whole();
        current.clear();
        // The notes moved across every bar from there on, and the end bar closes the last of them.
        _doc->_reformatPending = false;
        LayOutToldBars(*_doc, piece, std::min(from, piece.NumBars() - 1), piece.NumBars() - 1);
    } catch (const std::exception&) {
        return whole();
    }
    _doc->NotifyDocChanged();
    return true;
}

bool MeterResortCommand::Undo() { return Restore(_before, _after); }

bool MeterResortCommand::Redo() { return RedoInPlace() || Restore(_after, _before); }
