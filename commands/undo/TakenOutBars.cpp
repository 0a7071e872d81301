// TakenOutBars.cpp: bars taken out across every staff, kept and put back.
#include "commands/undo/TakenOutBars.h"

#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/Snapshots.h"
#include "document/UndoRecords.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>

TakenOutBars::TakenOutBars() = default;
TakenOutBars::~TakenOutBars() = default;

void TakenOutBars::Clear()
{
    _count = 0;
    _firstStaff = _lastStaff = -1;
    _keptFirst = 0;
    _keptLast = -1;
    _masterBars.clear();
    _barCounts.clear();
    _staves.clear();
    _voiceBars.clear();
    _widened.clear();
    _voltas.clear();
}

bool TakenOutBars::KeepStaves(Piece& piece, int first, int last, int firstStaff, int lastStaff)
{
    Clear();
    if (firstStaff < 0 || lastStaff < firstStaff || lastStaff >= piece.NumStaves())
        return false;
    _firstStaff = firstStaff;
    _lastStaff = lastStaff;
    if (!Keep(piece, first, last, true)) {
        Clear();
        return false;
    }
    return true;
}

bool TakenOutBars::Keep(Piece& piece, int first, int last, bool widen)
{
    // KeepStaves sets the staves before it keeps their bars here.
    const int firstStaff = _firstStaff, lastStaff = _lastStaff;
    Clear();
    _firstStaff = firstStaff;
    _lastStaff = lastStaff;
    const bool scoped = firstStaff >= 0;
    if (first < 0 || last < first || last >= piece.NumBars() || last - first + 1 >= piece.NumBars())
        return false;
    std::vector<std::string> voiceBars;
    std::vector<WidenedVoice> widened;
    int keptFirst = first, keptLast = last;
    for (int v = 0; v < piece.NumVoices(); ++v) {
        Voice& voice = *piece.GetVoice(v);
        if (scoped && (voice.GetStaffIndex() < firstStaff || voice.GetStaffIndex() > lastStaff)) {
            voiceBars.emplace_back();
            continue;
        }
        voiceBars.push_back(TheSnapshots().TakeVoiceBarsOnly(voice, first, last));
        if (!voiceBars.back().empty())
            continue;
        if (!widen)
            return false;
        // The parts the last line breaking cut ties and spans into are never taken apart from
        // each other: those beside the bars or reaching into them are joined first, as the taking
        // out joins them next, and as the Undo joins them before the record goes back.
        voice.UnbreakSpansReaching(first, last);
        voice.UnbreakTies();
        voiceBars.back() = TheSnapshots().TakeVoiceBarsOnly(voice, first, last);
        if (!voiceBars.back().empty())
            continue;
        // A slur, tie, tuplet or beam reaches into the bars from outside: the voice's record
        // takes in every bar such objects reach, so that the Undo puts them back whole with the
        // events at their ends (the bars beside the ones taken out stay in the piece, and what
        // the taking out changed in them goes back with the record).
        int lo = first, hi = last;
        if (!voice.WidenOverReaches(lo, hi) || (lo == first && hi == last))
            return false;
        voiceBars.back() = TheSnapshots().TakeVoiceBarsOnly(voice, lo, hi);
        if (voiceBars.back().empty())
            return false;
        keptFirst = std::min(keptFirst, lo);
        keptLast = std::max(keptLast, hi);
        widened.push_back({v, lo, hi});
    }
    _voiceBars = std::move(voiceBars);
    _widened = std::move(widened);
    _keptFirst = keptFirst;
    _keptLast = keptLast;
    for (int b = first; b <= last && !scoped; ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        _masterBars.push_back(std::make_unique<MasterBarUndoData>());
        bar.GetUndoData(*_masterBars.back());
        _barCounts.push_back(bar._barCount);
    }
    for (int s = scoped ? firstStaff : 0; s <= (scoped ? lastStaff : piece.NumStaves() - 1); ++s) {
        const MasterStaff& staff = *piece.GetStaff(s);
        StaffKept kept{staff._switches, staff._startClef, staff._clefChanges, {}, {}};
        for (int b = first; b <= last; ++b) {
            const StaffBar& bar = *staff.GetStaffBar(b);
            kept.bars.push_back(std::make_unique<StaffBarSnapshot>());
            bar.CloneAdditions(*kept.bars.back());
            kept.shifts.push_back(bar._clefShift);
        }
        _staves.push_back(std::move(kept));
    }
    for (const auto& volta : piece._voltas)
        if (!scoped)
            _voltas.push_back(std::make_unique<Volta>(*volta));
    _first = first;
    _count = last - first + 1;
    return true;
}

void TakenOutBars::PutBackStaff(MasterStaff& staff, const StaffKept& kept) const
{
    for (int i = 0; i < _count; ++i) {
        StaffBar& bar = *staff.GetStaffBar(_first + i);
        bar.RestoreAdditions(*kept.bars[static_cast<size_t>(i)], false);
        bar._clefShift = kept.shifts[static_cast<size_t>(i)];
    }
    staff._switches = kept.switches;
    // Clefs that stand as they stood keep what the layout made of them; the staff's bars are
    // prepared again only where a change came back.
    staff.PutBackClefs(kept.start, kept.changes);
}

bool TakenOutBars::PutBackStaves(Piece& piece)
{
    if (!HoldsStaves() || _lastStaff >= piece.NumStaves() || _first + _count > piece.NumBars()
        || _voiceBars.size() != static_cast<size_t>(piece.NumVoices())
        || _staves.size() != static_cast<size_t>(_lastStaff - _firstStaff + 1))
        return false;
    const auto scoped = [this](const Voice& voice) {
        return voice.GetStaffIndex() >= _firstStaff && voice.GetStaffIndex() <= _lastStaff;
    };
    // As the events' moving back did, the parts the last line breaking cut the staves' spans and
    // ties into are joined again: the layout cuts them anew.
    for (int v = 0; v < piece.NumVoices(); ++v)
        if (scoped(*piece.GetVoice(v))) {
            piece.GetVoice(v)->UnbreakSpans();
            piece.GetVoice(v)->UnbreakTies();
        }
    for (int s = _firstStaff; s <= _lastStaff; ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        const StaffKept& kept = _staves[static_cast<size_t>(s - _firstStaff)];
        // The staff's events move on again, the empty bars their moving back left at its end go.
        staff.InsertBarContents(_first, _count);
        PutBackStaff(staff, kept);
    }
    for (const WidenedVoice& widened : _widened)
        if (widened.voice < piece.NumVoices())
            piece.GetVoice(widened.voice)->UnbreakSpansReaching(widened.first, widened.last);
    for (int v = 0; v < piece.NumVoices(); ++v)
        if (scoped(*piece.GetVoice(v))
            && !TheSnapshots().PutBackVoiceBars(*piece.GetVoice(v), _voiceBars[static_cast<size_t>(v)]))
            return false;
    piece.GetBarList().RecomputeStartTimes();
    return true;
}

bool TakenOutBars::PutBack(Piece& piece, int barsAfter)
{
    if (_count <= 0 || HoldsStaves() || piece.NumBars() != barsAfter || _first > piece.NumBars()
        || _voiceBars.size() != static_cast<size_t>(piece.NumVoices())
        || _staves.size() != static_cast<size_t>(piece.NumStaves()))
        return false;
    // As the bars' taking out did, the ties the last line breaking cut at the systems' ends are
    // joined again: the layout cuts them anew in the order of their groups, the bars put back
    // among them.
    for (int v = 0; v < piece.NumVoices(); ++v)
        piece.GetVoice(v)->UnbreakTies();
    if (!piece.InsertBars(_first, _count) || piece.NumBars() != barsAfter + _count)
        return false;
    for (int i = 0; i < _count; ++i) {
        MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(_first + i));
        bar.SetUndoData(*_masterBars[static_cast<size_t>(i)]);
        bar._barCount = _barCounts[static_cast<size_t>(i)];
    }
    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        PutBackStaff(staff, _staves[static_cast<size_t>(s)]);
    }
    // A span the bars' taking out cut back to the bars beside them may have been cut into parts
    // at a system's end since: it goes out whole for the span its voice's record holds.
    for (const WidenedVoice& widened : _widened)
        if (widened.voice < piece.NumVoices())
            piece.GetVoice(widened.voice)->UnbreakSpansReaching(widened.first, widened.last);
    for (int v = 0; v < piece.NumVoices(); ++v)
        if (!TheSnapshots().PutBackVoiceBars(*piece.GetVoice(v), _voiceBars[static_cast<size_t>(v)]))
            return false;
    piece._voltas.clear();
    for (const auto& volta : _voltas)
        piece._voltas.push_back(std::make_unique<Volta>(*volta));
    piece.GetBarList().RecomputeStartTimes();
    piece.RenumberRehearsalMarks();
    return true;
}

size_t TakenOutBars::Size() const
{
    size_t size = sizeof(*this) + _masterBars.size() * sizeof(MasterBarUndoData)
                  + _widened.size() * sizeof(WidenedVoice);
    for (const std::string& bars : _voiceBars)
        size += bars.size();
    for (const StaffKept& kept : _staves)
        size += sizeof(kept) + kept.changes.size() * sizeof(ClefChange) + kept.bars.size() * sizeof(StaffBarSnapshot);
    return size;
}
