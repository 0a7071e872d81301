// MultirestResolution.cpp: a resolved multibar rest taken back and resolved again in the piece that stands.
#include "commands/undo/MultirestResolution.h"

#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "document/Snapshots.h"
#include "voices/Voice.h"

#include <algorithm>
#include <exception>

MultirestResolution::MultirestResolution(Piece* piece, int bar, bool churchStyle, const char* caption)
    : DocCommand(piece->_pDoc), _bar(bar), _churchStyle(churchStyle), _caption(caption ? caption : "")
{
    _piece = _doc->GetPieceIndex(piece);
    if (const MasterBar* master = piece->GetBarList().GetBar(static_cast<unsigned>(bar)))
        _count = master->_barCount;
    _barsBefore = piece->NumBars();
    _before = TheSnapshots().TakeDoc(*_doc);
    _rest.Keep(*piece, bar, bar, false);
}

Piece* MultirestResolution::SettledPiece() const
{
    if (!_doc->IsValidPieceIndex(_piece))
        return nullptr;
    Piece* piece = _doc->GetPiece(_piece);
    return StandsLaidOutAndSettled(*_doc, *piece) ? piece : nullptr;
}

bool MultirestResolution::RestoreWhole(const std::string& bytes)
{
    const std::string current = TheSnapshots().TakeDoc(*_doc);
    TheSnapshots().RestoreDocChanges(*_doc, bytes, current);
    for (int i = 0; i < _doc->NumPieces(); ++i) {
        Piece& restored = *_doc->GetPiece(i);
        if (restored.TestUpdateFlags(Piece::kPrepareBars) || i == _piece) {
            restored._editedBarsKnown = false;
            restored._format.reset();
            restored.SetUpdateFlags(Piece::kAllFormatting);
        }
    }
    return true;
}

void MultirestResolution::LayOut(Piece& piece, int first, int last)
{
    piece._keepLineBreaks = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    for (Voice* voice : piece._voices)
        voice->SetUpdateFlags(12);
    piece.NoteEditedBars(std::clamp(first, 0, piece.NumBars() - 1), std::clamp(last, 0, piece.NumBars() - 1));
    _doc->ReformatActivePiece();
    piece._editedBarsKnown = false;
}

bool MultirestResolution::Undo()
{
    // The piece as the edit laid it out, which the Redo is held against.
    if (_after.empty() && SettledPiece())
        _after = TheSnapshots().TakeDoc(*_doc);
    // A multibar rest made again in the bar would not come out as the one the edit resolved (its
    // record keeps the length it was read with): the bar's own record goes back instead, the bars
    // the rest was resolved into taken out.
    Piece* piece = SettledPiece();
    const int added = _count - 1;
    if (!piece || !_rest.Holds() || _rest.First() != _bar || piece->NumBars() != _barsBefore + added
        || _doc->GetActivePiece() != piece)
        return RestoreWhole(_before);
    try {
        const bool pending = _doc->_reformatPending;
        piece->DeleteBars(_bar, added + 1, 2);
        if (!_rest.PutBack(*piece, _barsBefore - 1))
            return RestoreWhole(_before);
        _doc->_reformatPending = pending;
        LayOut(*piece, _bar - 1, _bar + 1);
    } catch (const std::exception&) {
        return RestoreWhole(_before);
    }
    if (TheSnapshots().TakeDoc(*_doc) != _before)
        return RestoreWhole(_before);
    _doc->NotifyDocChanged();
    return true;
}

bool MultirestResolution::Redo()
{
    Piece* piece = SettledPiece();
    if (_after.empty())
        return false;
    if (!piece || piece->NumBars() != _barsBefore)
        return RestoreWhole(_after);
    try {
        // The bars put in ask the document for a reformat, which the told layout is.
        const bool pending = _doc->_reformatPending;
        piece->ResolveMultirest(_bar);
        _doc->_reformatPending = pending;
        LayOut(*piece, _bar, _bar + _count - 1);
    } catch (const std::exception&) {
        return RestoreWhole(_after);
    }
    if (TheSnapshots().TakeDoc(*_doc) != _after)
        return RestoreWhole(_after);
    _doc->NotifyDocChanged();
    return true;
}
