// MeterChangeCommand.cpp: a meter change undone and redone by the bars it reaches.
#include "commands/undo/MeterChangeCommand.h"

#include "commands/undo/DocCommand.h"
#include "commands/undo/MeterReach.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/BarRecord.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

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
