// BlockBarsCommand.cpp: a block of bars of some staves kept before and after an edit, put back and laid out alone.
#include "commands/undo/BlockBarsCommand.h"

#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/BarTime.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "document/Snapshots.h"
#include "document/UndoRecords.h"
#include "voices/Event.h"
#include "voices/EventLyricLayout.h"
#include "voices/LyricsOwnership.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <exception>

namespace {

bool SameSwitches(const StaffSwitchList& a, const StaffSwitchList& b)
{
    const auto& x = a.Entries();
    const auto& y = b.Entries();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const StaffSwitchList::Entry& p, const StaffSwitchList::Entry& q) {
                          return p.bar == q.bar && p.type == q.type;
                      });
}

// The voice's first event in bar `bar` or after it; null where none is.
const Event* FirstEventFrom(const Voice& voice, int bar)
{
    for (int b = std::max(bar, 0); b < voice.GetBarCount(); ++b)
        if (const BarRecord& r = voice.GetBarRecord(b); r._count > 0 && r._first)
            return r._first;
    return nullptr;
}

} // namespace

BlockBarsCommand::Kept::Kept() = default;
BlockBarsCommand::Kept::~Kept() = default;
BlockBarsCommand::Kept::Kept(Kept&&) noexcept = default;
BlockBarsCommand::Kept& BlockBarsCommand::Kept::operator=(Kept&&) noexcept = default;

size_t BlockBarsCommand::Kept::Size() const
{
    size_t size = (masterBars.size() + (endBar ? 1 : 0)) * sizeof(MasterBarUndoData) + barCounts.size() * sizeof(int16_t)
                  + activeVoices.size() * sizeof(int32_t) + blocks.size() * sizeof(SelectedBlock);
    for (const StaffKept& staff : staves) {
        size += sizeof(staff) + staff.changes.size() * sizeof(ClefChange)
                + staff.bars.size() * (sizeof(StaffBarSnapshot) + sizeof(int16_t));
        for (const std::string& bars : staff.voiceBars)
            size += bars.size();
    }
    return size;
}

BlockBarsCommand::BlockBarsCommand(Piece* piece, const char* caption, int firstStaff, int lastStaff, int first,
                                   int last)
    : WrapCommand(piece ? piece->_pDoc : nullptr, caption), _firstStaff(firstStaff), _lastStaff(lastStaff)
{
    TAVRIN_ASSERT(piece != nullptr && _doc != nullptr);
    if (AppSettings::_noUndo || piece->_placement != VListElement::kFlow || firstStaff < 0 || lastStaff < firstStaff
        || lastStaff >= piece->NumStaves())
        return;
    first = std::max(first, 0);
    last = std::min(last, piece->NumBars() - 1);
    if (first > last)
        return;
    // The records hold what lies wholly in the bars: they take in every object reaching across
    // their ends, until none does.
    for (bool widened = true; widened;) {
        widened = false;
        for (int s = firstStaff; s <= lastStaff; ++s)
            for (const Voice* voice : piece->GetStaff(s)->_voices) {
                int a = first, b = last;
                if (!voice->WidenOverReaches(a, b))
                    return;
                a = std::max(a, 0);
                b = std::min(b, piece->NumBars() - 1);
                if (a < first || b > last) {
                    first = std::min(first, a);
                    last = std::max(last, b);
                    widened = true;
                }
            }
    }
    _pieceIndex = _doc->GetPieceIndex(piece);
    _numBars = piece->NumBars();
    _numStaves = piece->NumStaves();
    for (int s = 0; s < _numStaves; ++s)
        _voices.push_back(piece->GetStaff(s)->NumVoices());
    _first = first;
    _last = last;
    _barsAfter = _numBars;
    _voicesAfter = _voices;
    _lastAfter = last;
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *piece);
    _kept = Take(*piece, _beforeKept, _last);
}

BlockBarsCommand::~BlockBarsCommand() = default;

Piece* BlockBarsCommand::FindPiece(int bars, const std::vector<int>& voices) const
{
    if (!_doc || !_doc->IsValidPieceIndex(_pieceIndex))
        return nullptr;
    Piece* piece = _doc->GetPiece(_pieceIndex);
    if (piece->NumBars() != bars || piece->NumStaves() != _numStaves || voices.size() != _voices.size())
        return nullptr;
    for (int s = 0; s < _numStaves; ++s)
        if (piece->GetStaff(s)->NumVoices() != voices[static_cast<size_t>(s)])
            return nullptr;
    return piece;
}

bool BlockBarsCommand::Take(Piece& piece, Kept& kept, int last) const
{
    kept = Kept();
    for (int s = _firstStaff; s <= _lastStaff; ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        StaffKept k{staff._switches, staff._startClef, staff._clefChanges, {}, {}, {}};
        for (Voice* voice : staff._voices) {
            k.voiceBars.push_back(TheSnapshots().TakeVoiceBarsOnly(*voice, _first, last));
            if (k.voiceBars.back().empty())
                return false;
        }
        for (int b = _first; b <= last; ++b) {
            const StaffBar& bar = *staff.GetStaffBar(b);
            k.bars.push_back(std::make_unique<StaffBarSnapshot>());
            bar.CloneAdditions(*k.bars.back());
            k.shifts.push_back(bar._clefShift);
        }
        kept.clefsAfter.push_back(staff.GetClefAt(BarTime{last + 1, 0}));
        kept.staves.push_back(std::move(k));
    }
    for (int b = _first; b <= last; ++b) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        kept.masterBars.push_back(std::make_unique<MasterBarUndoData>());
        bar.GetUndoData(*kept.masterBars.back());
        kept.barCounts.push_back(bar._barCount);
    }
    // The bar line closing the last bar is the next bar's (or the end bar's).
    if (const MasterBar* after = last + 1 <= piece.NumBars() ? piece.GetBarList().GetBar(static_cast<unsigned>(last + 1))
                                                               : nullptr) {
        kept.barlineAfter = true;
        kept.barlineType = after->_barlineType;
        kept.barlineGroup = after->_barlineGroup;
        if (last + 1 == piece.NumBars()) {
            kept.endBar = std::make_unique<MasterBarUndoData>();
            after->GetUndoData(*kept.endBar);
        }
    }
    for (int s = 0; s < piece.NumStaves(); ++s)
        kept.activeVoices.push_back(piece.GetStaff(s)->_activeVoice);
    kept.activeStaff = piece._activeStaff;
    kept.blocks = piece._selectedBlocks;
    return true;
}

Piece* BlockBarsCommand::MeasureAfter()
{
    // The caller keeps the piece's staves as they were and adds bars only at its end and voices
    // only at the staves' ends, empty ones outside the kept staves (see the class).
    Piece* piece = _doc && _doc->IsValidPieceIndex(_pieceIndex) ? _doc->GetPiece(_pieceIndex) : nullptr;
    if (!piece || piece->NumStaves() != _numStaves || piece->NumBars() < _numBars)
        return nullptr;
    _barsAfter = piece->NumBars();
    bool fits = true;
    for (int s = 0; s < _numStaves; ++s) {
        const MasterStaff& staff = *piece->GetStaff(s);
        int& voices = _voicesAfter[static_cast<size_t>(s)];
        voices = staff.NumVoices();
        fits = fits && voices >= _voices[static_cast<size_t>(s)];
        // No record keeps the voices added outside the kept staves: they must hold nothing.
        if (s < _firstStaff || s > _lastStaff)
            for (int v = _voices[static_cast<size_t>(s)]; fits && v < voices; ++v)
                fits = staff._voices[static_cast<size_t>(v)]->IsEmpty();
    }
    // Bars added at the end are kept with the bars before them, up to the new end.
    _lastAfter = _barsAfter > _numBars ? _barsAfter - 1 : _last;
    return fits ? piece : nullptr;
}

void BlockBarsCommand::TakeAfterSnapshot()
{
    if (!_kept)
        return;
    Piece* piece = MeasureAfter();
    TAVRIN_ASSERT(piece != nullptr);
    _afterTaken = piece && Take(*piece, _afterKept, _lastAfter);
    // A clef that came or went in the bars and holds past them changes the bars after them too;
    // bars added at the end have none after them.
    _told = _afterTaken && (_barsAfter > _numBars || _beforeKept.clefsAfter == _afterKept.clefsAfter);
}

bool BlockBarsCommand::PutBack(Piece& piece, const Kept& kept, int last) const
{
    if (kept.staves.size() != static_cast<size_t>(_lastStaff - _firstStaff + 1)
        || kept.activeVoices.size() != static_cast<size_t>(piece.NumStaves()))
        return false;
    bool voltaMoved = false;
    for (int s = _firstStaff; s <= _lastStaff; ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        const StaffKept& k = kept.staves[static_cast<size_t>(s - _firstStaff)];
        if (k.voiceBars.size() != staff._voices.size())
            return false;
        // Selected notes in the bars put back go with them.
        std::erase_if(piece._selectedRanges, [&](const EventRange& r) {
            return r.first && r.last && r.first->_ibar <= last && r.last->_ibar >= _first
                   && std::find(staff._voices.begin(), staff._voices.end(), r.first->GetVoice()) != staff._voices.end();
        });
        for (size_t v = 0; v < staff._voices.size(); ++v)
            if (!TheSnapshots().PutBackVoiceBars(*staff._voices[v], k.voiceBars[v]))
                return false;
        for (int b = _first; b <= last; ++b) {
            StaffBar& bar = *staff.GetStaffBar(b);
            voltaMoved |= bar.RestoreAdditions(*k.bars[static_cast<size_t>(b - _first)], false);
            bar._clefShift = k.shifts[static_cast<size_t>(b - _first)];
        }
        if (!SameSwitches(staff._switches, k.switches))
            staff._switches = k.switches;
        staff.PutBackClefs(k.start, k.changes);
        staff.SetUpdateFlags(MasterStaff::kAccidentals);
    }
    for (int b = _first; b <= last; ++b) {
        MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(b));
        bar.SetUndoData(*kept.masterBars[static_cast<size_t>(b - _first)]);
        bar._barCount = kept.barCounts[static_cast<size_t>(b - _first)];
    }
    if (kept.barlineAfter) {
        MasterBar& after = *piece.GetBarList().GetBar(static_cast<unsigned>(last + 1));
        after._barlineType = kept.barlineType;
        after._barlineGroup = kept.barlineGroup;
        if (kept.endBar && last + 1 == piece.NumBars()) {
            after.SetUndoData(*kept.endBar);
            // Each staff's closing bar shows the piece's closing bar line too; the bars taken
            // off the end left it the plain one of a bar added there.
            for (MasterStaff* staff : piece._staves)
                staff->SetBarlineTypeOf(last + 1, after._barlineType);
        }
    }
    for (int s = 0; s < piece.NumStaves(); ++s)
        piece.GetStaff(s)->SetActiveVoice(kept.activeVoices[static_cast<size_t>(s)]);
    piece._activeStaff = kept.activeStaff;
    piece._selectedBlocks = kept.blocks;
    if (voltaMoved)
        piece.UpdateAfterLineBreak();
    piece._midiTracksValid = false;
    return true;
}

void BlockBarsCommand::Reshape(Piece& piece, bool after) const
{
    const std::vector<int>& voices = after ? _voicesAfter : _voices;
    if (after) {
        // As the edit added them: the voices first, then the bars, which the new voices get too.
        for (int s = 0; s < _numStaves; ++s)
            while (piece.GetStaff(s)->NumVoices() < voices[static_cast<size_t>(s)])
                piece.AddVoice(s);
        if (piece.NumBars() < _barsAfter) {
            const int before = piece.NumBars();
            piece.AppendBars(_barsAfter - before);
            piece.NoteBarsMoved(before, piece.NumBars() - before);
        }
        return;
    }
    for (int s = 0; s < _numStaves; ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        while (staff.NumVoices() > voices[static_cast<size_t>(s)]) {
            // Selected notes may lie in the voice that goes.
            piece.RemoveVoiceRanges(s, staff.NumVoices() - 1);
            staff.DeleteVoice(staff.NumVoices() - 1);
        }
    }
    // The bar line closing the piece and the end bar's key and meter come back with the records.
    if (piece.NumBars() > _numBars)
        piece.DeleteBars(_numBars, piece.NumBars() - _numBars, 2);
}

bool BlockBarsCommand::Restore(const Kept& kept, bool taken, bool after)
{
    Piece* piece = taken ? (after ? FindPiece(_numBars, _voices) : FindPiece(_barsAfter, _voicesAfter)) : nullptr;
    if (!piece) {
        ShowUndoStepImpossible();
        return false;
    }
    // Only a piece laid out as it stands with nothing waiting has just these bars to lay out.
    const bool onlyTheseBars = _told && StandsLaidOutAndSettled(*_doc, *piece);
    const int last = after ? _lastAfter : _last;
    bool putBack = false;
    try {
        Reshape(*piece, after);
        putBack = PutBack(*piece, kept, last);
    } catch (const std::exception&) {
        putBack = false;
    }
    if (!putBack) {
        // A record that does not fit leaves the piece half put back: the step cannot be trusted.
        piece->SetUpdateFlags(Piece::kAllFormatting);
        ShowUndoStepImpossible();
        return false;
    }
    piece->SetUpdateFlags(Piece::kAllFormatting);
    if (onlyTheseBars) {
        // The hyphens and extenders that run into the bars from outside them, or out of them, are
        // measured out again with them, as after the lyrics tool's keys.
        int first = _first, told = last;
        for (int s = _firstStaff; s <= _lastStaff; ++s)
            for (const Voice* voice : piece->GetStaff(s)->_voices)
                for (const Event* e = FirstEventFrom(*voice, _first); e && e->_ibar <= last; e = e->_next) {
                    if (e->_ibar < _first || !e->_pLyrics
                        || (e->_prev && e->_prev->_ibar >= _first && e->_next && e->_next->_ibar <= last))
                        continue;
                    for (int line = 0; line < LyricLineCount(e->_pLyrics); ++line)
                        WidenOverSyllableLinks(*e, line, first, told);
                }
        // Bars that came or went at the end: the systems from the kept bars on to the new end.
        if (_barsAfter != _numBars)
            told = piece->NumBars() - 1;
        LayOutToldBars(*_doc, *piece, std::max(first, 0), std::min(told, piece->NumBars() - 1));
    }
    _doc->NotifyDocChanged();
    return true;
}

bool BlockBarsCommand::Undo()
{
    // An edit taken back before it finished (a copy that failed after adding voices) is measured
    // as it stands.
    if (_kept && !_afterTaken)
        MeasureAfter();
    return Restore(_beforeKept, _kept, false);
}
bool BlockBarsCommand::Redo() { return Restore(_afterKept, _kept && _afterTaken, true); }

int BlockBarsCommand::GetSize() const
{
    return static_cast<int>(sizeof(*this) + _beforeKept.Size() + _afterKept.Size());
}

bool BlockBarsCommand::BarsOfTheEdit(int& first, int& last) const
{
    first = 0;
    last = -1;
    // Bars added at the end move what the layout keeps by bar: only their adder can tell that.
    if (!_kept || !_told || !_settledAtBegin || _barsAfter != _numBars)
        return false;
    first = _first;
    last = _last;
    return true;
}
