// BarlineMoveCommand.cpp: the bar split, the empty bar put in and the barline taken out, undone
// and redone on the piece that stands.
#include "commands/undo/BarlineMoveCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Snapshots.h"
#include "voices/BarRecord.h"
#include "voices/BarWideEvent.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace {

bool TiesCutAtSystemEnds(const Piece& piece)
{
    for (const Voice* voice : piece._voices)
        if (voice->_tieTailCount > 0)
            return true;
    return false;
}

// Slurs and lines the last line breaking cut into parts at the ends of systems: a voice that holds
// such parts does not come back bar by bar from a snapshot taken before the edit (the layout cuts
// them anew in another order).
bool SpansCutAtSystemEnds(const Piece& piece)
{
    for (const Voice* voice : piece._voices)
        if (voice->_spanTailCount > 0)
            return true;
    return false;
}

void UnbreakAllTies(Piece& piece)
{
    for (Voice* voice : piece._voices)
        voice->UnbreakTies();
}

} // namespace

BarlineMoveCommand::BarlineMoveCommand(Piece* piece, Kind kind, int bar, int length, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece), _kind(kind), _bar(bar), _length(length)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _wholeDoc = piece->_placement != VListElement::kFlow;
    _pieceIndex = _doc->GetPieceIndex(piece);
    _barsBefore = piece->NumBars();
    _blocksBefore = piece->_selectedBlocks;
    for (int b = 0; b <= _barsBefore; ++b) {
        const MasterBar& record = *piece->GetBarList().GetBar(static_cast<unsigned>(b));
        _keysBefore.push_back({record._key, record._previousKey, record._keyChange});
    }
    // The bar joined to the one before comes back from it at the Undo: the one before keeps its
    // length.
    if (kind == Kind::kJoin && bar >= 1 && bar < _barsBefore)
        _length = piece->GetBarList().GetBar(static_cast<unsigned>(bar - 1))->GetLength();
    if (AppSettings::_noUndo)
        return;
    _before = _wholeDoc ? TheSnapshots().TakeDoc(*_doc) : TheSnapshots().TakePiece(*piece);
    // Ties the last line breaking cut at the ends of systems are joined again before the voices
    // are kept, as the Undo joins them before it puts the bar back: the voices then compare bar
    // by bar, and the layout cuts the ties anew in the order of their groups. (The piece's
    // snapshot keeps them cut, as the layout left them.)
    if (kind != Kind::kEmptyBar && !_wholeDoc && TiesCutAtSystemEnds(*piece) && !SpansCutAtSystemEnds(*piece))
        UnbreakAllTies(*piece);
    if (kind == Kind::kSplit && !_wholeDoc && bar >= 0 && bar < _barsBefore)
        for (Voice* voice : piece->_voices) {
            if (bar >= voice->GetBarCount())
                continue;
            bool cut = false;
            for (const Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar && !cut; e = e->_next)
                cut = dynamic_cast<const BarWideEvent*>(e) != nullptr
                      || (e->_time < length && e->_time + e->GetDuration() > length);
            if (cut)
                _cutVoices.push_back(TheSnapshots().TakeVoice(*voice));
        }
}

void BarlineMoveCommand::TakeAfterSnapshot()
{
    _barsAfter = _piece->NumBars();
    _blocksAfter = _piece->_selectedBlocks;
    // A piece's snapshot after the edit waits for the first Undo, where the piece stands as the
    // edit and its layout left it: the edit itself takes one snapshot, not two.
    if (!AppSettings::_noUndo && _wholeDoc)
        _after = TheSnapshots().TakeDoc(*_doc);
}

void BarlineMoveCommand::Apply(Piece& piece, Kind kind, int bar, int length)
{
    switch (kind) {
    case Kind::kSplit:
        piece.SplitBar(bar, length);
        break;
    case Kind::kEmptyBar:
        piece.InsertBars(bar, 1);
        break;
    case Kind::kJoin:
        piece.RemoveBarline(bar);
        break;
    }
}

void BarlineMoveCommand::ToldBars(Kind kind, int bar, bool forward, int& first, int& last)
{
    switch (kind) {
    case Kind::kSplit:
        // The two halves; back, the bar joined again.
        first = bar;
        last = forward ? bar + 1 : bar;
        return;
    case Kind::kEmptyBar:
        // The new bar; back, the bars either side of the place.
        first = forward ? bar : std::max(bar - 1, 0);
        last = bar;
        return;
    case Kind::kJoin:
        // The bar joined; back, the two bars it was.
        first = bar - 1;
        last = forward ? bar - 1 : bar;
        return;
    }
    first = 0;
    last = -1;
}

bool BarlineMoveCommand::RestoreWhole(const std::string& target, const std::string& current)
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

bool BarlineMoveCommand::StepInPlace(bool forward)
{
    if (AppSettings::_noUndo || _wholeDoc || _before.empty() || _after.empty() || _pieceIndex < 0
        || _pieceIndex >= _doc->NumPieces() || _doc->GetActivePieceIndex() != _pieceIndex)
        return false;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    const int standing = forward ? _barsBefore : _barsAfter;
    if (piece.NumBars() != standing || piece._placement != VListElement::kFlow || piece.HasFixedLines()
        || !StandsLaidOutAndSettled(*_doc, piece))
        return false;
    // As the edit itself: the bars at the piece's end wait for the whole layout.
    const int place = _kind == Kind::kJoin ? _bar - 1 : _bar;
    if (place < 0 || place >= _barsAfter - 1)
        return false;
    const std::string& target = forward ? _after : _before;
    std::string current;
    const auto whole = [&]() {
        if (current.empty())
            current = TheSnapshots().TakePiece(piece);
        if (!RestoreWhole(target, current))
            return false;
        if (_pieceIndex < _doc->NumPieces()) {
            Piece& restored = *_doc->GetPiece(_pieceIndex);
            restored._editedBarsKnown = false;
            restored._format.reset();
            restored.SetUpdateFlags(Piece::kAllFormatting);
        }
        return true;
    };
    // Where slurs stand cut at the ends of systems too, the bars joined again or split again do
    // not come back so, and such a piece is put back whole at once.
    if (!forward && _kind != Kind::kEmptyBar && TiesCutAtSystemEnds(piece) && SpansCutAtSystemEnds(piece))
        return false;
    int reachFirst = INT_MAX, reachLast = INT_MIN;
    try {
        // The bars joined again or split again come back from the voices as the layout left them:
        // the ties it cut at the ends of systems are joined first, as before the edit, and the
        // layout cuts them anew.
        if (_kind != Kind::kEmptyBar && !SpansCutAtSystemEnds(piece))
            UnbreakAllTies(piece);
        if (forward) {
            Apply(piece, _kind, _bar, _length);
        } else if (_kind == Kind::kSplit) {
            piece.RemoveBarline(_bar + 1);
            // A voice comes back in the bars in which it differs from the one kept (a tie's
            // groups reach further than the bar): those bars are laid out with the bar.
            for (const std::string& voice : _cutVoices) {
                int changedFirst = 0, changedLast = -1;
                if (!TheSnapshots().RestoreVoiceChangedBars(*_doc, voice, changedFirst, changedLast))
                    return whole();
                if (changedFirst <= changedLast) {
                    reachFirst = std::min(reachFirst, changedFirst);
                    reachLast = std::max(reachLast, changedLast);
                }
            }
        } else if (_kind == Kind::kEmptyBar) {
            // The bar that stood at the place keeps its own bar line.
            piece.DeleteBars(_bar, 1, 2);
        } else {
            piece.SplitBar(_bar - 1, _length);
        }
        if (!forward && _keysBefore.size() == static_cast<size_t>(piece.NumBars()) + 1)
            for (int b = 0; b <= piece.NumBars(); ++b) {
                MasterBar& record = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
                const BarKeys& keys = _keysBefore[static_cast<size_t>(b)];
                record._key = keys.key;
                record._previousKey = keys.previous;
                record._keyChange = keys.change;
            }
        piece._selectedBlocks = forward ? _blocksAfter : _blocksBefore;
        int first = 0, last = -1;
        ToldBars(_kind, _bar, forward, first, last);
        first = std::min(first, reachFirst);
        last = std::max(last, reachLast);
        _doc->_reformatPending = false;
        LayOutToldBars(*_doc, piece, first, last);
        // The numbers shown at the systems' starts follow the lines the layout kept or made, as
        // they stood before the edit; done again, the edit leaves them as its layout left them.
        if (!forward)
            piece.UpdateBarNumberVisibility();
    } catch (const std::exception&) {
        return whole();
    }
    // The snapshots also hold what the layout gives the bars (the numbers shown at the systems'
    // starts): they are held against the piece laid out.
    if ((current = TheSnapshots().TakePiece(piece)) != target)
        return whole();
    _doc->NotifyDocChanged();
    return true;
}

bool BarlineMoveCommand::Undo()
{
    if (_after.empty() && !AppSettings::_noUndo && !_wholeDoc && _doc->IsValidPieceIndex(_pieceIndex))
        _after = TheSnapshots().TakePiece(*_doc->GetPiece(_pieceIndex));
    return StepInPlace(false) || RestoreWhole(_before, _after);
}

bool BarlineMoveCommand::Redo() { return StepInPlace(true) || RestoreWhole(_after, _before); }
