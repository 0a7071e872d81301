// MeterChangeCommand.cpp: a meter change undone and redone by the bars it reaches.
#include "commands/undo/MeterChangeCommand.h"

#include "commands/undo/DocCommand.h"
#include "commands/undo/MeterReach.h"
#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/Snapshots.h"
#include "document/UndoRecords.h"
#include "notation/SpannedObject.h"
#include "voices/BarRecord.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <exception>

namespace {

// The whole-bar rests whose bar lies in first..last, voice by voice in the piece's order.
std::vector<BarRest*> RestsInBars(Piece& piece, int first, int last)
{
    std::vector<BarRest*> rests;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice* voice = piece.GetVoice(v);
        const int end = std::min(last, voice->GetBarCount() - 1);
        for (int b = std::max(first, 0); b <= end; ++b) {
            const BarRecord& r = voice->GetBarRecord(b);
            Event* e = r._first;
            // Only a rest may be a whole-bar rest: the cheap question first, for the many notes.
            for (int i = 0; e && i < r._count; ++i, e = e->_next)
                if (e->_ibar == b && e->IsRest())
                    if (auto* rest = dynamic_cast<BarRest*>(e))
                        rests.push_back(rest);
        }
    }
    return rests;
}

// The staff bars of first..last, staff by staff, where the staff has them.
std::vector<StaffBar*> StaffBarsIn(Piece& piece, int first, int last)
{
    std::vector<StaffBar*> bars;
    for (MasterStaff* staff : piece._staves)
        for (int b = first; b <= last && b <= staff->NumBars(); ++b)
            if (StaffBar* bar = staff->GetStaffBar(b))
                bars.push_back(bar);
    return bars;
}

} // namespace

MeterChangeCommand::MeterChangeCommand(Piece* piece, int first, int last, const char* caption)
    : PieceBarsCommand(piece, caption)
{
    // The meter reaches up to the next bar with a change of its own, which may lose it, or up to
    // the end bar, which takes it too.
    if (!HoldBarsToNextChange(*piece, first, last, [](const MasterBar& b) { return b._meterChange; }))
        return;
    if (!AppSettings::_noUndo)
        _stateBefore = Take(*piece);
}

MeterChangeCommand::State MeterChangeCommand::Take(Piece& piece) const
{
    State state;
    for (int b = _first; b <= _last; ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        state.bars.push_back({bar._meter, bar._meterChange, bar._nominalLength});
    }
    for (const StaffBar* bar : StaffBarsIn(piece, _first, _last))
        state.staffBars.push_back({bar->meter, bar->meterchange, {bar->_meterRatio[0], bar->_meterRatio[1]}});
    for (const BarRest* rest : RestsInBars(piece, _first, _last))
        state.rests.push_back({rest->_noteValue, rest->_numBeats});
    return state;
}

void MeterChangeCommand::TakeAfterSnapshot()
{
    Piece* piece = FindPiece();
    if (!AppSettings::_noUndo && piece && _first <= _last)
        _stateAfter = Take(*piece);
}

bool MeterChangeCommand::IsUnchanged() const
{
    return _stateBefore == _stateAfter;
}

int MeterChangeCommand::GetSize() const
{
    size_t size = 0;
    for (const State* state : {&_stateBefore, &_stateAfter})
        size += state->bars.size() * sizeof(BarMeter) + state->staffBars.size() * sizeof(StaffMeter)
                + state->rests.size() * sizeof(RestLength);
    return static_cast<int>(size);
}

bool MeterChangeCommand::Put(const State& state)
{
    Piece* piece = AppSettings::_noUndo || _first > _last ? nullptr : FindPiece();
    // The piece must hold the bars and rests the step found: the steps after it were undone, so
    // it stands as the change left it (or as it was before).
    std::vector<StaffBar*> staffBars;
    std::vector<BarRest*> rests;
    if (piece) {
        staffBars = StaffBarsIn(*piece, _first, _last);
        rests = RestsInBars(*piece, _first, _last);
    }
    if (!piece || state.bars.size() != static_cast<size_t>(_last - _first + 1)
        || staffBars.size() != state.staffBars.size() || rests.size() != state.rests.size()) {
        ShowUndoStepImpossible();
        return false;
    }
    // Laid out as it stands, only the bars of the step need their layout again (the layout
    // finds the later bars it numbers otherwise itself).
    const bool onlyTheseBars = _doc->GetActivePieceIndex() == _pieceIndex && StandsLaidOutAndSettled(*_doc, *piece);
    const MeterReach reach(*piece, _first, _last);
    // The bars that take another length: only their events' times and the bars' fill change.
    int lengthFirst = 0, lengthLast = -1;
    for (int b = _first; b <= _last; ++b) {
        MasterBar& bar = *piece->GetBarList().GetBar(static_cast<unsigned>(b));
        const BarMeter& kept = state.bars[static_cast<size_t>(b - _first)];
        if (bar._meter.GetBarLength() != kept.meter.GetBarLength()) {
            lengthFirst = lengthFirst > lengthLast ? b : lengthFirst;
            lengthLast = b;
        }
        bar._meter = kept.meter;
        bar._meterChange = kept.change;
        bar._nominalLength = kept.nominal;
    }
    for (size_t i = 0; i < staffBars.size(); ++i) {
        StaffBar& bar = *staffBars[i];
        const StaffMeter& kept = state.staffBars[i];
        bar.meter = kept.meter;
        bar.meterchange = kept.change;
        bar._meterRatio[0] = kept.ratio[0];
        bar._meterRatio[1] = kept.ratio[1];
        // As the change itself marks them: the staff bars measure their leads again (those of
        // the bars it left as they were are taken back below).
        bar.SetUpdateFlags(1);
    }
    for (size_t i = 0; i < rests.size(); ++i)
        rests[i]->SetNoteValue(state.rests[i].value, state.rests[i].beats);
    // What the change derives from the meters, derived again: the events stay in their bars,
    // whose times count from their own start and length, so only the bars of another length
    // count them again; a staff's voices are beamed anew where its beam groups changed.
    int first = 0, last = -1;
    reach.FindChangedBars(*piece, first, last, onlyTheseBars);
    piece->GetBarList().RecomputeStartTimes();
    if (lengthFirst <= lengthLast) {
        for (Voice* voice : piece->_voices)
            voice->RecountBarTimes(lengthFirst, lengthLast);
        piece->UpdateBarMaxima();
    }
    piece->_midiTracksValid = false;
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (onlyTheseBars)
        LayOutToldBars(*_doc, *piece, first, last);
    return true;
}

bool MeterChangeCommand::Undo() { return Put(_stateBefore); }
bool MeterChangeCommand::Redo() { return Put(_stateAfter); }

// ---------------------------------------------------------------- MeterResortCommand

MeterResortCommand::MeterResortCommand(Piece* piece, int bar, const Meter& meter, const char* caption)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _bar(bar), _meter(meter)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    _pieceIndex = _doc->GetPieceIndex(piece);
    _barsBefore = piece->NumBars();
    if (AppSettings::_noUndo)
        return;
    _before = TheSnapshots().TakePiece(*piece);
    if (!Keep(*piece))
        _beforeKept = Records();
}

MeterResortCommand::~MeterResortCommand() = default;

size_t MeterResortCommand::Records::Size() const
{
    size_t size = bars.size() * sizeof(MasterBarUndoData) + staffBars.size() * sizeof(KeptStaffBar);
    for (const KeptVoice& k : voices)
        size += k.bars.size();
    for (const KeptStaff& staff : staves)
        size += (staff.changes.size() + 1) * sizeof(ClefChange);
    return size;
}

bool MeterResortCommand::Keep(Piece& piece)
{
    const int bars = piece.NumBars();
    // A pickup keeps its notes: they move from the bar after it on.
    const int from = std::max(piece.ResortStartBar(), std::min(_bar, bars));
    if (_bar < 0 || from < 1 || from >= bars || piece._placement != VListElement::kFlow || piece.HasFixedLines()
        || piece.HasMultibarRests())
        return false;
    Records records;
    int keptFirst = from;
    for (Voice* voice : piece._voices) {
        KeptVoice k;
        k.tail = voice->SpanTailOrder();
        const std::vector<const SpannedObject*> cut = voice->CutSpans();
        // The ties are joined throughout and the spans reaching the bars whose notes move, as
        // the Undo and the Redo join them; the layout cuts them anew.
        voice->UnbreakTies();
        voice->UnbreakSpansReaching(from - 1, bars);
        k.first = from;
        int last = bars - 1;
        for (int tries = 0; k.bars.empty(); ++tries) {
            if (tries > 8 || voice->GetBarCount() != bars || !voice->WidenOverReaches(k.first, last))
                return false;
            k.bars = TheSnapshots().TakeVoiceBarsOnly(*voice, k.first, last);
            if (k.bars.empty()) {
                const int parts = voice->_spanTailCount;
                voice->UnbreakSpansReaching(k.first - 1, bars);
                if (voice->_spanTailCount == parts)
                    return false;   // a beam's system parts stay as they were cut
            }
        }
        keptFirst = std::min(keptFirst, k.first);
        for (const SpannedObject* span : cut)
            if (!span->_next)
                keptFirst = std::min(keptFirst, std::max(span->GetFromBar(), 0));
        records.voices.push_back(std::move(k));
    }
    // The records reach back no further than the system the moved notes begin in, which is laid
    // out anyway (ties from bar to bar would take in every bar before): beyond it the Undo puts
    // the piece back whole.
    int lineStart = from;
    const int line = piece.GetBarList().GetBar(static_cast<unsigned>(from))->_lineNumber;
    while (line >= 0 && lineStart > 0 && piece.GetBarList().GetBar(static_cast<unsigned>(lineStart - 1))->_lineNumber == line)
        --lineStart;
    if (keptFirst < lineStart || !KeepBars(piece, records))
        return false;
    records.first = keptFirst;
    _beforeKept = std::move(records);
    return true;
}

bool MeterResortCommand::KeepAfter(Piece& piece)
{
    const int bars = piece.NumBars();
    if (_beforeKept.voices.size() != piece._voices.size() || _beforeKept.voices.empty() || bars < _barsBefore
        || piece._placement != VListElement::kFlow || piece.HasFixedLines())
        return false;
    Records records;
    records.first = _beforeKept.first;
    for (size_t v = 0; v < piece._voices.size(); ++v) {
        Voice& voice = *piece._voices[v];
        // The same bars as before the change, widened over what the moved notes reach in with:
        // the spans the step joined still stand joined, as the Redo joins them again. Reaching
        // back before the bars the change is laid out from, the Redo puts the piece back whole.
        KeptVoice k;
        k.first = _beforeKept.voices[v].first;
        int last = bars - 1;
        if (voice.GetBarCount() != bars || !voice.WidenOverReaches(k.first, last) || k.first < records.first)
            return false;
        k.bars = TheSnapshots().TakeVoiceBarsOnly(voice, k.first, last);
        if (k.bars.empty())
            return false;
        records.voices.push_back(std::move(k));
    }
    if (!KeepBars(piece, records))
        return false;
    _afterKept = std::move(records);
    return true;
}

bool MeterResortCommand::KeepBars(Piece& piece, Records& records) const
{
    const int bars = piece.NumBars();
    for (int b = _bar; b <= bars; ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        KeptBar k;
        k.record = std::make_unique<MasterBarUndoData>();
        bar.GetUndoData(*k.record);
        k.nominal = bar._nominalLength;
        k.actual = bar._actualLength;
        k.count = bar._barCount;
        records.bars.push_back(std::move(k));
    }
    for (const MasterStaff* staff : piece._staves) {
        for (int b = _bar; b <= bars; ++b) {
            const StaffBar* sb = b <= staff->NumBars() ? staff->GetStaffBar(b) : nullptr;
            if (!sb)
                return false;
            records.staffBars.push_back({sb->meter, sb->meterchange, {sb->_meterRatio[0], sb->_meterRatio[1]}});
        }
        records.staves.push_back({staff->_startClef, staff->_clefChanges, staff->_switches});
    }
    return true;
}

void MeterResortCommand::JoinKeptParts(Piece& piece, const Records& records) const
{
    for (size_t v = 0; v < records.voices.size() && v < piece._voices.size(); ++v) {
        piece._voices[v]->UnbreakTies();
        piece._voices[v]->UnbreakSpansReaching(records.voices[v].first - 1, piece.NumBars());
    }
}

void MeterResortCommand::TakeAfterSnapshot()
{
    if (!_doc->IsValidPieceIndex(_pieceIndex))
        return;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    _barsAfter = piece.NumBars();
    if (AppSettings::_noUndo)
        return;
    // The Redo puts the records back in place and falls back on this snapshot, taken before the
    // change is laid out, as the records are.
    _after = TheSnapshots().TakePiece(piece);
    if (!KeepAfter(piece))
        _afterKept = Records();
}

int MeterResortCommand::GetSize() const
{
    return static_cast<int>(_before.size() + _after.size() + _beforeKept.Size() + _afterKept.Size());
}

bool MeterResortCommand::RestoreWhole(const std::string& target, const std::string& current)
{
    if (AppSettings::_noUndo || target.empty())
        return false;
    if (TheSnapshots().RestorePieceChanges(*_doc, target, current))
        return true;
    ShowUndoStepImpossible();
    return false;
}

bool MeterResortCommand::RestoreWholeInPlaceOf(const std::string& target, std::string& current)
{
    if (current.empty() && _doc->IsValidPieceIndex(_pieceIndex))
        current = TheSnapshots().TakePiece(*_doc->GetPiece(_pieceIndex));
    if (!RestoreWhole(target, current))
        return false;
    if (_doc->IsValidPieceIndex(_pieceIndex)) {
        Piece& restored = *_doc->GetPiece(_pieceIndex);
        restored._editedBarsKnown = false;
        restored._format.reset();
        restored.SetUpdateFlags(Piece::kAllFormatting);
    }
    return true;
}

Piece* MeterResortCommand::PieceToPutInPlace(const Records& records, int barsNow) const
{
    if (AppSettings::_noUndo || records.voices.empty() || _before.empty() || _after.empty()
        || !_doc->IsValidPieceIndex(_pieceIndex) || _doc->GetActivePieceIndex() != _pieceIndex)
        return nullptr;
    Piece& piece = *_doc->GetPiece(_pieceIndex);
    // The piece stands as the other side of the step left it, laid out.
    if (piece.NumBars() != barsNow || _barsAfter < _barsBefore
        || records.voices.size() != static_cast<size_t>(piece.NumVoices())
        || records.staves.size() != static_cast<size_t>(piece.NumStaves()) || piece._placement != VListElement::kFlow
        || piece.HasFixedLines() || !StandsLaidOutAndSettled(*_doc, piece))
        return nullptr;
    return &piece;
}

bool MeterResortCommand::PutBack(Piece& piece, const Records& records, int barCount) const
{
    if (piece.NumBars() != barCount || records.bars.size() != static_cast<size_t>(barCount - _bar + 1))
        return false;
    for (size_t i = 0; i < records.bars.size(); ++i) {
        MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(_bar + static_cast<int>(i)));
        bar.SetUndoData(*records.bars[i].record);
        bar._nominalLength = records.bars[i].nominal;
        bar._actualLength = records.bars[i].actual;
        bar._barCount = records.bars[i].count;
        bar.SetUpdateFlags(1);
    }
    size_t at = 0;
    for (size_t s = 0; s < records.staves.size(); ++s) {
        MasterStaff& staff = *piece._staves[s];
        for (int b = _bar; b <= barCount; ++b, ++at) {
            StaffBar* sb = b <= staff.NumBars() ? staff.GetStaffBar(b) : nullptr;
            if (!sb || at >= records.staffBars.size())
                return false;
            const KeptStaffBar& kept = records.staffBars[at];
            sb->meter = kept.meter;
            sb->meterchange = kept.change;
            sb->_meterRatio[0] = kept.ratio[0];
            sb->_meterRatio[1] = kept.ratio[1];
            sb->SetUpdateFlags(1);
        }
        // Clefs that stand as they stood keep what the layout made of them.
        const KeptStaff& kept = records.staves[s];
        staff._switches = kept.switches;
        staff.PutBackClefs(kept.start, kept.changes);
    }
    piece.GetBarList().RecomputeStartTimes();
    JoinKeptParts(piece, records);
    for (size_t v = 0; v < records.voices.size(); ++v)
        if (!TheSnapshots().PutBackVoiceBars(*piece._voices[v], records.voices[v].bars))
            return false;
    piece.GetBarList().RecomputeStartTimes();
    piece.UpdateBarMaxima();
    piece._midiTracksValid = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

bool MeterResortCommand::UndoInPlace()
{
    Piece* standing = PieceToPutInPlace(_beforeKept, _barsAfter);
    if (!standing)
        return false;
    Piece& piece = *standing;
    std::string current;
    try {
        JoinKeptParts(piece, _beforeKept);
        // The bars the notes ran over into go; the bars from the change on take back their
        // records, and each voice its bars from there on.
        // A beam cut at a system's end leaves no piece behind the bars that go, and none
        // reaching the bars put back: the layout cuts the beams anew.
        for (Voice* voice : piece._voices)
            voice->MergeSplitBeams();
        if (_barsAfter > _barsBefore)
            piece.DeleteBars(_barsBefore, _barsAfter - _barsBefore, 0);
        if (!PutBack(piece, _beforeKept, _barsBefore))
            return RestoreWholeInPlaceOf(_before, current);
        _doc->_reformatPending = false;
        // As the change itself: the bars from the first whose notes moved (or whose objects
        // reach them) to the piece's end.
        LayOutToldBars(*_doc, piece, std::min(_beforeKept.first, piece.NumBars() - 1), piece.NumBars() - 1);
        // The layout appends the span parts it cut anew at the end of each voice's list: they
        // stand in the order they stood in before the change.
        for (size_t v = 0; v < _beforeKept.voices.size() && v < piece._voices.size(); ++v)
            piece._voices[v]->PutSpanTailInOrder(_beforeKept.voices[v].tail);
    } catch (const std::exception&) {
        return RestoreWholeInPlaceOf(_before, current);
    }
    // With the window showing a page, the systems past it wait for their layout, and their marks
    // stand where the bars' preparation put them until then (a mark above a beam takes its
    // place from the beam the lines place): the piece is held against the snapshot as it will
    // stand, or a mark not yet placed would put the whole piece back.
    if (_doc->LayoutWaits())
        _doc->FinishLayout();
    if ((current = TheSnapshots().TakePiece(piece)) != _before)
        return RestoreWholeInPlaceOf(_before, current);
    _doc->NotifyDocChanged();
    return true;
}

bool MeterResortCommand::RedoInPlace()
{
    Piece* standing = PieceToPutInPlace(_afterKept, _barsBefore);
    if (!standing)
        return false;
    Piece& piece = *standing;
    std::string current;
    try {
        // The parts the change joined are joined again, and the beams cut at the systems' ends
        // (the layout cuts them anew); the bars the notes run over into come back at the end,
        // empty, as the change appended them, and the bars from the change on take the records
        // the change left them.
        JoinKeptParts(piece, _afterKept);
        for (Voice* voice : piece._voices)
            voice->MergeSplitBeams();
        if (_barsAfter > _barsBefore) {
            if (!piece.AppendBars(_barsAfter - _barsBefore))
                return RestoreWholeInPlaceOf(_after, current);
            piece.NoteBarsMoved(_barsBefore, _barsAfter - _barsBefore);
        }
        if (!PutBack(piece, _afterKept, _barsAfter))
            return RestoreWholeInPlaceOf(_after, current);
    } catch (const std::exception&) {
        return RestoreWholeInPlaceOf(_after, current);
    }
    // The snapshot after the change was taken before its layout, as the records were: the piece
    // is held against it before it is laid out.
    if ((current = TheSnapshots().TakePiece(piece)) != _after)
        return RestoreWholeInPlaceOf(_after, current);
    try {
        _doc->_reformatPending = false;
        // As the change itself: the bars from the first the records hold to the piece's end.
        LayOutToldBars(*_doc, piece, std::min(_afterKept.first, piece.NumBars() - 1), piece.NumBars() - 1);
    } catch (const std::exception&) {
        current.clear();
        return RestoreWholeInPlaceOf(_after, current);
    }
    _doc->NotifyDocChanged();
    return true;
}

bool MeterResortCommand::Undo()
{
    return UndoInPlace() || RestoreWhole(_before, _after);
}

bool MeterResortCommand::Redo()
{
    return RedoInPlace() || RestoreWhole(_after, _before);
}
