// BlockCopy.cpp: the block copy between pieces or within one.
#include "document/BlockCopy.h"


#include "core/app/AppSettings.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

using CopyMap = std::unordered_map<const Event*, Event*>;

// The events of source bars first .. first + count - 1 cloned into the same
// distance from `to` in the target voice, which was emptied there; `map`
// learns which copy belongs to which source event.
Event* FirstEventAfterBar(Voice& voice, int bar)
{
    for (int b = bar + 1; b < voice.GetBarCount(); ++b) {
        const BarRecord& record = voice.GetBarRecord(b);
        if (record._count > 0)
            return record._first;
    }
    return nullptr;
}

void CopyBarsTo(const Voice& source, Voice& target, int first, int to, int count, CopyMap& map)
{
    const Event* firstCopied = nullptr;
    const Event* lastCopied = nullptr;
    for (const Event* e = source.GetFirstEvent(); e; e = e->_next) {
        if (e->_ibar < first)
            continue;
        if (e->_ibar >= first + count)
            break;
        Event* copy = e->Clone();
        copy->_pVoice = &target;
        // The copy goes before the events of the later bars: the voice's list
        // keeps the bars' order, which the undo snapshots and files are written in.
        const int into = to + (e->_ibar - first);
        target.AddEvent(copy, into, FirstEventAfterBar(target, into));
        map[e] = copy;
        if (!firstCopied)
            firstCopied = e;
        lastCopied = e;
    }
    // The tuplets come along with their look before the copies are timed, which then keeps them.
    if (firstCopied)
        source.CopyTuplets(firstCopied, lastCopied, map);
    target.CalcEventtimesForBars(to, to + count - 1);
    target.CountLyricLines();
}

// Ties between two copied events tie their copies.
void CopyTies(const Voice& source, Voice& target, const CopyMap& map)
{
    for (const auto& [from, copy] : map) {
        if (!from->_next || !source.FindTieGroupFrom(from))
            continue;
        if (map.count(from->_next) != 0)
            target.TieToNext(copy, false);
    }
}

// The additions of each source staff bar first .. last replace those of the target staff bars from `to`.
// When volta offsets came along, the voltas are cut into the systems again once, after the last bar.
void CopyStaffBars(MasterStaff& into, const MasterStaff& from, int first, int last, int to)
{
    bool voltaMoved = false;
    for (int b = first; b <= last; ++b) {
        const int t = to + (b - first);
        if (b >= from.NumBars() || t >= into.NumBars())
            break;
        StaffBarSnapshot contents;
        from._bars[static_cast<size_t>(b)]->CloneAdditions(contents);
        voltaMoved |= into._bars[static_cast<size_t>(t)]->RestoreAdditions(contents, false);
    }
    if (voltaMoved && into._pPiece)
        into._pPiece->UpdateAfterLineBreak();
}

} // namespace

void SetCurrentVoiceAll(Piece& piece, int number)
{
    if (number < 0)
        return;
    for (int s = 0; s < piece.NumStaves(); ++s) {
        MasterStaff& staff = *piece.GetStaff(s);
        if (staff.NumVoices() == 0)
            continue;
        if (number < staff.NumVoices()) {
            staff.SetActiveVoice(number);
            continue;
        }
        // Too few voices: a new one when the last holds events, else the last.
        if (staff._voices.back()->GetFirstEvent())
            piece.AddVoice(s);
        staff.SetActiveVoice(staff.NumVoices() - 1);
    }
}

void CopyBarlines(Piece& target, const Piece& source, int first, int last, int to)
{
    const MasterBarList& from = source.GetBarList();
    MasterBarList& into = target.GetBarList();
    for (int b = first; b <= last + 1; ++b) {
        const int t = to + (b - first);
        if (b > from.Count() || t > into.Count())
            break;
        const MasterBar* s = from.GetBar(static_cast<unsigned>(b));
        MasterBar* d = into.GetBar(static_cast<unsigned>(t));
        if (!s || !d)
            break;
        // The source's bar 0 passes its barline only when it has one.
        if (b == 0 && s->_barlineType == 0)
            continue;
        d->_barlineType = s->_barlineType;
        d->_barlineGroup = s->_barlineGroup;
    }
    target.SetUpdateFlags(Piece::kAllFormatting);
}

int CopyBlock(Piece& target, Piece& source, int staff, int bar)
{
    if (source._selectedBlocks.empty())
        return kBlockEmpty;
    SelectedBlock& block = source._selectedBlocks.front();
    const int c0 = block.firstStaff, b0 = block.firstBar;
    const int currentVoice = target.GetActiveVoiceNumber();
    const int nStaves = block.lastStaff - c0 + 1;
    int nBars = block.lastBar - b0 + 1;
    if (nStaves < 1 || nBars < 1 || c0 < 0 || b0 < 0)
        return kBlockEmpty;

    // 1. staves are never added
    if (staff < 0 || bar < 0 || staff + nStaves > target.NumStaves() || c0 + nStaves > source.NumStaves())
        return kBlockTooFewStaves;
    // 2. voices the target staves lack
    for (int k = 0; k < nStaves; ++k)
        while (target.GetStaff(staff + k)->NumVoices() < source.GetStaff(c0 + k)->NumVoices())
            target.AddVoice(staff + k);
    // 3. a block onto itself
    if (&source == &target && Overlap(staff, staff + nStaves - 1, c0, c0 + nStaves - 1) &&
        Overlap(bar, bar + nBars - 1, b0, b0 + nBars - 1))
        return kBlockOverlaps;
    // 4. the bar limit clips the block, and the source selection with it
    if (bar + nBars > Piece::kMaxBars) {
        const int excess = bar + nBars - Piece::kMaxBars;
        nBars -= excess;
        block.lastBar -= excess;
        if (nBars < 1)
            return kBlockEmpty;
    }
    const int b1 = b0 + nBars - 1;
    // 5. missing bars
    if (bar + nBars > target.NumBars()) {
        target.AppendBars(bar + nBars - target.NumBars());
        target.SetUpdateFlags(Piece::kAllFormatting);
    }
    // 6.-11. per staff: emptied target, barlines, clefs, events
    if (nStaves == target.NumStaves())
        CopyBarlines(target, source, b0, b1, bar);
    for (int k = 0; k < nStaves; ++k) {
        MasterStaff& from = *source.GetStaff(c0 + k);
        MasterStaff& into = *target.GetStaff(staff + k);
        for (Voice* voice : into._voices)
            voice->ClearBars(bar, bar + nBars - 1);
        into.CopyClefChanges(from, b0, b1, bar);
        into._switches.CopyRange(from._switches, b0, b1, bar);   // the staff-line visibility
        CopyStaffBars(into, from, b0, b1, bar);
        // The master bars' additions travel with the source's top staff, unless
        // the copy lands on the very bars it comes from.
        if (c0 + k == 0 && !(&source == &target && bar == b0))
            for (int b = b0; b <= b1; ++b)
                if (MasterBar* d = target.GetBarList().GetBar(static_cast<unsigned>(bar + (b - b0))))
                    if (const MasterBar* s = source.GetBarList().GetBar(static_cast<unsigned>(b)))
                        d->CopyAdditionsFrom(*s);
        for (size_t v = 0; v < from._voices.size() && v < into._voices.size(); ++v) {
            CopyMap map;
            CopyBarsTo(*from._voices[v], *into._voices[v], b0, bar, nBars, map);
            CopyTies(*from._voices[v], *into._voices[v], map);
            into._voices[v]->CopySpansBetween(*from._voices[v], map);
        }
        into.SetUpdateFlags(32);
    }
    SetCurrentVoiceAll(target, currentVoice);
    target._midiTracksValid = false;
    target.SetUpdateFlags(Piece::kAllFormatting);
    return kBlockCopied;
}

int CopyBlockInPlace(Piece& piece, int staff, int bar)
{
    if (piece._selectedBlocks.empty())
        return kBlockEmpty;
    const SelectedBlock block = piece._selectedBlocks.front();
    const int result = CopyBlock(piece, piece, staff, bar);
    if (result == kBlockCopied && AppSettings::_moveBlockMarksOnCopy) {
        const SelectedBlock& now = piece._selectedBlocks.front();
        piece.SetBlockSelection(bar, staff, now.lastBar - now.firstBar + 1, block.lastStaff - block.firstStaff + 1);
    }
    return result;
}
