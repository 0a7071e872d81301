// BarlineMoveCommand.cpp: the bar split, empty bars put in (across every staff or on one), the barline
// or bars taken out, undone and redone on the piece that stands.
#include "commands/undo/BarlineMoveCommand.h"

#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/DocCommandMethods.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Snapshots.h"
#include "document/UndoRecords.h"
#include "notation/SpannedObject.h"
#include "voices/Voice.h"

#include <algorithm>
#include <exception>

namespace {

// The kept bars first .. last (numbered as before the edit) as the piece numbers them after the
// edit (`after`) or before it.
void MapKeptBars(BarlineMoveCommand::Kind kind, int bar, bool after, int& first, int& last)
{
    if (!after || (kind != BarlineMoveCommand::Kind::kSplit && kind != BarlineMoveCommand::Kind::kJoin))
        return;
    // A split's second half and the bars after it move on by one; a join's bar and those after
    // it move back by one.
    const auto move = [&](int b) {
        if (kind == BarlineMoveCommand::Kind::kSplit)
            return b > bar ? b + 1 : b;
        return b >= bar ? b - 1 : b;
    };
    if (kind == BarlineMoveCommand::Kind::kSplit && last == bar)
        ++last;
    else
        last = move(last);
    first = move(first);
}

bool HoldsJumpLists(const Piece& piece)
{
    for (int b = 0; b <= piece.NumBars(); ++b)
        if (piece.GetBarList().GetBar(static_cast<unsigned>(b))->HasJumpList())
            return true;
    return false;
}

// How many bars the edit puts in (or, below zero, takes out).
int BarsMovedBy(BarlineMoveCommand::Kind kind, int length)
{
    switch (kind) {
    case BarlineMoveCommand::Kind::kSplit: return 1;
    case BarlineMoveCommand::Kind::kEmptyBar:
    case BarlineMoveCommand::Kind::kStaffBars: return std::max(length, 1);
    case BarlineMoveCommand::Kind::kJoin: return -1;
    case BarlineMoveCommand::Kind::kTakeOut: return -length;
    }
    return 0;
}

} // namespace

BarlineMoveCommand::BarlineMoveCommand(Piece* piece, Kind kind, int bar, int length, const char* caption, int staff)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _piece(piece), _kind(kind), _bar(bar), _length(length),
      _staff(staff)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _wholeDoc = piece->_placement != VListElement::kFlow;
    _pieceIndex = _doc->GetPieceIndex(piece);
    _barsBefore = piece->NumBars();
    _blocksBefore = piece->_selectedBlocks;
    for (int b = 0; b <= _barsBefore; ++b) {
        const MasterBar& record = *piece->GetBarList().GetBar(static_cast<unsigned>(b));
        _keysBefore.push_back({record._key, record._previousKey, record._keyChange, record._meterChange,
                               record._barlineType, record._rehearsalMark});
    }
    _barRecordsFirst = std::max(kind == Kind::kJoin ? bar - 1 : bar, 0);
    int barRecordsLast = std::min(bar, _barsBefore - 1);
    // Bars appended after the last one keep the closing bar's record: the bars added take its
    // place, and a new closing bar follows them. Bars taken out keep the record of the bar after
    // them, whose bar line stays (the closing bar's at the end, which their putting back moves on).
    if (kind == Kind::kEmptyBar && bar == _barsBefore)
        barRecordsLast = bar;
    if (kind == Kind::kTakeOut)
        _barRecordsFirst = barRecordsLast = bar + length;
    for (int b = _barRecordsFirst; b <= barRecordsLast && b <= _barsBefore; ++b) {
        auto record = std::make_shared<MasterBarUndoData>();
        piece->GetBarList().GetBar(static_cast<unsigned>(b))->GetUndoData(*record);
        _barRecordsBefore.push_back(std::move(record));
    }
    // The bar joined to the one before comes back from it at the Undo: the one before keeps its
    // length.
    if (kind == Kind::kJoin && bar >= 1 && bar < _barsBefore)
        _length = piece->GetBarList().GetBar(static_cast<unsigned>(bar - 1))->GetLength();
    if (AppSettings::_noUndo)
        return;
    if (kind == Kind::kStaffBars)
        _staffFrom = DocCommands::FirstBarReachedByStaffMove(*piece, staff, staff, bar);
    if (CanKeepRecordsOnly(*piece)) {
        // The records are taken with the ties and spans beside the place joined; where they
        // cannot be, the snapshot is taken as the records left the piece, and the Undo that puts
        // it back lays the piece out whole, cutting those parts anew.
        _recordsOnly = kind == Kind::kEmptyBar || kind == Kind::kStaffBars
                       || (kind == Kind::kTakeOut ? _takenOut.Keep(*piece, bar, bar + length - 1) : KeepVoices(*piece));
        if (_recordsOnly) {
            if (kind != Kind::kTakeOut)
                for (const auto& volta : piece->_voltas)
                    _voltasBefore.push_back(std::make_unique<Volta>(*volta));
            return;
        }
        _kept.clear();
        _takenOut.Clear();
        _before = TheSnapshots().TakePiece(*piece);
        return;
    }
    _before = _wholeDoc ? TheSnapshots().TakeDoc(*_doc) : TheSnapshots().TakePiece(*piece);
    // The piece's snapshot keeps the parts cut as the layout left them; the voices' records are
    // taken with them joined.
    if (kind == Kind::kStaffBars)
        return;
    if (kind == Kind::kTakeOut) {
        // What stands in the bars taken out comes back from what the step keeps of them.
        if (!_wholeDoc && length >= 1 && bar + length <= _barsBefore)
            _takenOut.Keep(*piece, bar, bar + length - 1);
        return;
    }
    if (kind != Kind::kEmptyBar && !_wholeDoc && !KeepVoices(*piece))
        _kept.clear();
}

bool BarlineMoveCommand::CanKeepRecordsOnly(const Piece& piece) const
{
    if (_wholeDoc || !StandsLaidOutAndSettled(*_doc, piece) || piece.HasFixedLines()
        || piece._fixedPageFrames.NumFrames() != 0 || HoldsJumpLists(piece))
        return false;
    // As the Undo in place asks: the bars the edit puts in all fit, and the place is one the Undo
    // lays out by its bars.
    const int moved = BarsMovedBy(_kind, _length);
    const int barsAfter = _barsBefore + moved;
    if (barsAfter > Piece::kMaxBars || barsAfter < 1)
        return false;
    const int place = _kind == Kind::kJoin ? _bar - 1 : _bar;
    const bool atEnd = (_kind == Kind::kEmptyBar && _bar == _barsBefore)
                       || (_kind == Kind::kTakeOut && _bar + _length == _barsBefore && _bar >= 1);
    if (place < 0 || (place >= barsAfter - 1 && !atEnd))
        return false;
    switch (_kind) {
    case Kind::kSplit: return _bar < _barsBefore && _length > 0;
    case Kind::kJoin: return _bar >= 1 && _bar < _barsBefore;
    case Kind::kEmptyBar: return _bar <= _barsBefore;
    case Kind::kStaffBars: return _staff >= 0 && _staff < piece.NumStaves() && _bar <= _barsBefore;
    case Kind::kTakeOut: return _length >= 1 && _bar + _length <= _barsBefore;
    }
    return false;
}

bool BarlineMoveCommand::KeepVoices(Piece& piece)
{
    _kept.clear();
    const int first = _kind == Kind::kJoin ? _bar - 1 : _bar;
    const int last = _bar;
    if (first < 0 || last >= _barsBefore)
        return false;
    std::vector<KeptVoice> kept;
    int keptFirst = first, keptLast = last;
    for (Voice* voice : piece._voices) {
        KeptVoice k;
        k.tail = voice->SpanTailOrder();
        // The ties cut at the ends of systems are joined throughout, as the bars' moves join
        // them, and cut anew by the layout in the order of their groups; the spans only where
        // their parts reach the bars beside the place: the others keep the parts they stand in.
        const std::vector<const SpannedObject*> cut = voice->CutSpans();
        voice->UnbreakTies();
        voice->UnbreakSpansReaching(first - 1, last + 1);
        k.first = first;
        k.last = std::min(last, voice->GetBarCount() - 1);
        if (k.first > k.last)
            return false;
        // The record takes in every bar an object reaching into the bars reaches; a span's parts
        // beside those bars are joined too, and the record widened over that span.
        for (int tries = 0; k.bars.empty(); ++tries) {
            if (tries > 8 || !voice->WidenOverReaches(k.first, k.last))
                return false;
            k.bars = TheSnapshots().TakeVoiceBarsOnly(*voice, k.first, k.last);
            if (k.bars.empty()) {
                const int before = voice->_spanTailCount;
                voice->UnbreakSpansReaching(k.first - 1, k.last + 1);
                if (voice->_spanTailCount == before)
                    return false;   // a beam's system parts, which stay as they were cut
            }
        }
        // A span joined beside the bars is cut anew where its bars are laid out.
        keptFirst = std::min(keptFirst, k.first);
        keptLast = std::max(keptLast, k.last);
        for (const SpannedObject* span : cut)
            if (!span->_next) {
                keptFirst = std::min(keptFirst, std::max(span->GetFromBar(), 0));
                keptLast = std::max(keptLast, std::min(span->GetToBar(), voice->GetBarCount() - 1));
            }
        kept.push_back(std::move(k));
    }
    _kept = std::move(kept);
    _keptFirst = keptFirst;
    _keptLast = keptLast;
    return true;
}

void BarlineMoveCommand::JoinKeptParts(Piece& piece, int shift) const
{
    for (size_t v = 0; v < _kept.size() && v < piece._voices.size(); ++v) {
        Voice& voice = *piece._voices[v];
        const KeptVoice& k = _kept[v];
        voice.UnbreakTies();
        // Before the edit's reverse the spans beside the bars moved by the edit are joined over
        // both numberings.
        voice.UnbreakSpansReaching(k.first - 1 - std::max(-shift, 0), k.last + 1 + std::max(shift, 0));
    }
}

void BarlineMoveCommand::ToldBarsOf(bool forward, int& first, int& last) const
{
    ToldBars(_kind, _bar, _length, forward, first, last);
    // Bars appended after the last one: that bar's line was the final one, and its bar is told
    // with them; back, it is the last bar again.
    if (_kind == Kind::kEmptyBar && _bar >= _barsBefore) {
        first = std::max(_barsBefore - 1, 0);
        if (!forward)
            last = first;
    }
    // Bars taken out: the bar before the place and the one now after it; put back, those bars
    // and the bars beside them whose voices came back with them.
    // On one staff: from the first bar its moved events reach to the piece's end.
    if (_kind == Kind::kStaffBars) {
        const int bars = forward ? _barsBefore + _length : _barsBefore;
        first = std::clamp(_staffFrom, 0, std::max(bars - 1, 0));
        last = bars - 1;
        return;
    }
    if (_kind == Kind::kTakeOut) {
        const int bars = forward ? _barsBefore - _length : _barsBefore;
        first = std::clamp(_bar - 1, 0, std::max(bars - 1, 0));
        last = std::min(forward ? _bar : _bar + _length, bars - 1);
        if (!forward && _takenOut.Holds()) {
            first = std::clamp(std::min(first, _takenOut.KeptFirst()), 0, first);
            last = std::min(std::max(last, _takenOut.KeptLast()), bars - 1);
        }
        return;
    }
    if (_kept.empty())
        return;
    int keptFirst = _keptFirst, keptLast = _keptLast;
    MapKeptBars(_kind, _bar, forward, keptFirst, keptLast);
    first = std::min(first, keptFirst);
    last = std::max(last, keptLast);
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

void BarlineMoveCommand::Apply(Piece& piece, Kind kind, int bar, int length, int staff)
{
    switch (kind) {
    case Kind::kSplit:
        piece.SplitBar(bar, length);
        break;
    case Kind::kEmptyBar:
        piece.InsertBars(bar, std::max(length, 1));
        break;
    case Kind::kJoin:
        piece.RemoveBarline(bar);
        break;
    case Kind::kTakeOut:
        // The bar after them keeps its own bar line (the piece's closing one at its end).
        piece.DeleteBars(bar, length, 2);
        break;
    case Kind::kStaffBars: {
        // The bars the piece takes at its end move nothing the layout keeps of the bars before.
        const int before = piece.NumBars();
        if (piece.InsertStaffBars(bar, length, staff) && piece.NumBars() > before)
            piece.NoteBarsMoved(before, piece.NumBars() - before);
        break;
    }
    }
}

void BarlineMoveCommand::ToldBars(Kind kind, int bar, int length, bool forward, int& first, int& last)
{
    switch (kind) {
    case Kind::kSplit:
        // The two halves; back, the bar joined again.
        first = bar;
        last = forward ? bar + 1 : bar;
        return;
    case Kind::kEmptyBar:
        // The new bars; back, the bars either side of the place.
        first = forward ? bar : std::max(bar - 1, 0);
        last = forward ? bar + std::max(length, 1) - 1 : bar;
        return;
    case Kind::kJoin:
        // The bar joined; back, the two bars it was.
        first = bar - 1;
        last = forward ? bar - 1 : bar;
        return;
    case Kind::kStaffBars:
        first = bar;
        last = bar + std::max(length, 1) - 1;
        return;
    case Kind::kTakeOut:
        // The bars beside the place; back, the bars put back and one on either side.
        first = std::max(bar - 1, 0);
        last = forward ? bar : bar + length;
        return;
    }
    first = 0;
    last = -1;
}

bool BarlineMoveCommand::RestoreWhole(const std::string& target, const std::string& current)
{
    if (_recordsOnly) {
        // Without a snapshot nothing else can put the piece back.
        ShowUndoStepImpossible();
        return false;
    }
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
    if (AppSettings::_noUndo || _wholeDoc || (!_recordsOnly && (_before.empty() || _after.empty())) || _pieceIndex < 0
        || _pieceIndex >= _doc->NumPieces())
        return false;
    if (_doc->GetActivePieceIndex() != _pieceIndex && !_recordsOnly)
        return false;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    const int standing = forward ? _barsBefore : _barsAfter;
    // Empty bars the bar limit cut short are not put in again so.
    if ((_kind == Kind::kEmptyBar || _kind == Kind::kStaffBars) && _barsAfter - _barsBefore != std::max(_length, 1))
        return false;
    if (_kind == Kind::kStaffBars && (_staff < 0 || _staff >= piece.NumStaves()))
        return false;
    if (piece.NumBars() != standing || piece._placement != VListElement::kFlow || piece.HasFixedLines())
        return false;
    // A step that keeps only its records does its reverse on a piece that waits for its layout
    // too (or is not the active one), and leaves the piece to its whole layout then.
    const bool told = StandsLaidOutAndSettled(*_doc, piece);
    if (!told && !_recordsOnly)
        return false;
    // As the edit itself: the bars at the piece's end wait for the whole layout.
    const int place = _kind == Kind::kJoin ? _bar - 1 : _bar;
    // Bars appended after the last one, or taken out up to the end, are told with the last bar.
    const bool atEnd = (_kind == Kind::kEmptyBar && _bar == _barsBefore)
                       || (_kind == Kind::kTakeOut && _bar + _length == _barsBefore && _bar >= 1);
    if (place < 0 || (place >= _barsAfter - 1 && !atEnd))
        return false;
    if (_kind == Kind::kTakeOut && (!_takenOut.Holds() || _barsBefore - _barsAfter != _length))
        return false;
    const std::string& target = forward ? _after : _before;
    std::string current;
    const auto whole = [&]() {
        if (_recordsOnly) {
            // Without a snapshot nothing else can put the piece back: it is laid out whole as
            // it stands.
            ShowUndoStepImpossible();
            piece._editedBarsKnown = false;
            piece.SetUpdateFlags(Piece::kAllFormatting);
            return true;
        }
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
    // A split or join undone puts the bars beside the place back from the voices' records.
    const bool keepsVoices = _kind == Kind::kSplit || _kind == Kind::kJoin;
    if (keepsVoices && _kept.size() != static_cast<size_t>(piece.NumVoices()))
        return false;
    try {
        // The ties and the spans the edit's record joined are joined again, as before the edit:
        // the bars joined again or split again come back from the voices as the layout left them,
        // and the layout cuts those parts anew.
        if (keepsVoices)
            JoinKeptParts(piece, forward ? 0 : (_kind == Kind::kSplit ? 1 : -1));
        if (forward) {
            Apply(piece, _kind, _bar, _length, _staff);
        } else if (_kind == Kind::kSplit) {
            piece.RemoveBarline(_bar + 1);
        } else if (_kind == Kind::kStaffBars) {
            // The staff's events move back, and the bars the piece took at its end go: the
            // closing bar line stays the piece's last.
            const int added = _barsAfter - _barsBefore;
            piece.RemoveStaffBars(_bar, _bar + added - 1, _staff);
            piece.DeleteBars(piece.NumBars() - added, added, 2);
        } else if (_kind == Kind::kTakeOut) {
            if (!_takenOut.PutBack(piece, _barsAfter))
                return whole();
        } else if (_kind == Kind::kEmptyBar) {
            // The bar that stood at the place keeps its own bar line.
            piece.DeleteBars(_bar, _barsAfter - _barsBefore, 2);
        } else {
            piece.SplitBar(_bar - 1, _length);
        }
        // Back, the bars beside the place take the events and objects they held: the split cut
        // notes into tied halves, and events moved to other times lose marks that fit only
        // their own.
        if (!forward && keepsVoices) {
            JoinKeptParts(piece, 0);
            for (size_t v = 0; v < _kept.size(); ++v)
                if (!TheSnapshots().PutBackVoiceBars(*piece._voices[v], _kept[v].bars))
                    return whole();
        }
        if (!forward && piece.NumBars() == _barsBefore)
            for (size_t i = 0; i < _barRecordsBefore.size(); ++i) {
                const int b = _barRecordsFirst + static_cast<int>(i);
                MasterBar& record = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
                record.SetUndoData(*_barRecordsBefore[i]);
                // Each staff's closing bar shows the piece's closing bar line too; the bars taken
                // off the end left it the plain one of a bar added there.
                if (b == _barsBefore)
                    for (MasterStaff* staff : piece._staves)
                        staff->SetBarlineTypeOf(b, record._barlineType);
            }
        // The staves' bars put back show the lines their records hold: the taking out gave the
        // bar after them the line it kept.
        if (!forward && _kind == Kind::kTakeOut && piece.NumBars() == _barsBefore)
            for (int b = _bar; b <= _bar + _length; ++b)
                for (MasterStaff* staff : piece._staves)
                    staff->SetBarlineTypeOf(b, piece.GetBarList().GetBar(static_cast<unsigned>(b))->_barlineType);
        if (!forward && _keysBefore.size() == static_cast<size_t>(piece.NumBars()) + 1)
            for (int b = 0; b <= piece.NumBars(); ++b) {
                MasterBar& record = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
                const BarKeys& keys = _keysBefore[static_cast<size_t>(b)];
                record._key = keys.key;
                record._previousKey = keys.previous;
                record._keyChange = keys.change;
                record._meterChange = keys.meterChange;
                record._rehearsalMark = keys.rehearsal;
                if (record._barlineType != keys.barline)
                    piece.SetBarlineType(b, keys.barline);
            }
        if (!forward && !_voltasBefore.empty()) {
            piece._voltas.clear();
            for (const auto& volta : _voltasBefore)
                piece._voltas.push_back(std::make_unique<Volta>(*volta));
        }
        piece._selectedBlocks = forward ? _blocksAfter : _blocksBefore;
        int first = 0, last = -1;
        ToldBarsOf(forward, first, last);
        if (told) {
            _doc->_reformatPending = false;
            LayOutToldBars(*_doc, piece, first, last);
        } else {
            piece._keepLineBreaks = false;
            piece._editedBarsKnown = false;
            piece.SetUpdateFlags(Piece::kAllFormatting);
        }
        // The layout appends the span parts it cut anew at the end of each voice's list: they
        // stand in the order they stood in before the edit, or after it as its snapshot holds it.
        for (size_t v = 0; v < _kept.size() && v < piece._voices.size(); ++v)
            if (!forward)
                piece._voices[v]->PutSpanTailInOrder(_kept[v].tail);
            else if (v < _tailsAfter.size())
                piece._voices[v]->PutSpanTailInOrder(_tailsAfter[v]);
        // The numbers shown at the systems' starts follow the lines the layout kept or made, as
        // they stood before the edit; done again, the edit leaves them as its layout left them.
        if (!forward)
            piece.UpdateBarNumberVisibility();
    } catch (const std::exception&) {
        return whole();
    }
    // The snapshots also hold what the layout gives the bars (the numbers shown at the systems'
    // starts): they are held against the piece laid out.
    if (!_recordsOnly && (current = TheSnapshots().TakePiece(piece)) != target)
        return whole();
    _doc->NotifyDocChanged();
    return true;
}

bool BarlineMoveCommand::Undo()
{
    if (_after.empty() && _tailsAfter.empty() && !AppSettings::_noUndo && !_wholeDoc
        && _doc->IsValidPieceIndex(_pieceIndex)) {
        Piece& piece = *_doc->GetPiece(_pieceIndex);
        if (!_recordsOnly)
            _after = TheSnapshots().TakePiece(piece);
        if (!_kept.empty())
            for (const Voice* voice : piece._voices)
                _tailsAfter.push_back(voice->SpanTailOrder());
    }
    return StepInPlace(false) || RestoreWhole(_before, _after);
}

bool BarlineMoveCommand::Redo() { return StepInPlace(true) || RestoreWhole(_after, _before); }
