// StaffVoices.cpp: a staff's bar contents and voices: moving bar contents, own meters, deleting,
// merging and splitting voices, rests of two voices, stems per bar, vertical extents.
#include "document/MasterStaff.h"

#include "core/app/Output.h"
#include "core/text/BoundedFormat.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "document/RestOffsets.h"
#include "notation/Ottava.h"
#include "voices/BarRecord.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace {

bool VoiceHasContent(Voice& v)
{
    for (int b = 0; b < v.GetBarCount(); ++b)
        if (!v.GetBarRecord(b).IsEmptyOfContent())
            return true;
    return false;
}

// The same answer, looked for from `bar` on first: a voice with content in the bars an edit
// reached answers there, where one that enters late in a long score would walk every empty
// bar before them.
bool VoiceHasContentFrom(Voice& v, int bar)
{
    const int count = v.GetBarCount();
    const int from = std::clamp(bar, 0, count);
    for (int b = from; b < count; ++b)
        if (!v.GetBarRecord(b).IsEmptyOfContent())
            return true;
    for (int b = 0; b < from; ++b)
        if (!v.GetBarRecord(b).IsEmptyOfContent())
            return true;
    return false;
}

bool VoiceBarHasEvents(const Voice& v, int bar)
{
    return bar >= 0 && bar < v.GetBarCount() && v.GetBarRecord(bar)._count > 0;
}

// The event of the other voice's bar that starts at `time`; null when none.
Event* EventAt(const Voice& v, int bar, int time)
{
    if (!VoiceBarHasEvents(v, bar))
        return nullptr;
    const BarRecord& r = v.GetBarRecord(bar);
    Event* e = r._first;
    for (int i = 0; e && i < r._count; ++i, e = e->_next)
        if (e->_time == time)
            return e;
    return nullptr;
}

// The chords of `target` in the bar take the heads of the chords of `source` at the same time.
void MergeChordsOfBar(Voice& target, const Voice& source, int bar)
{
    if (!VoiceBarHasEvents(target, bar))
        return;
    const BarRecord& r = target.GetBarRecord(bar);
    Event* e = r._first;
    for (int i = 0; e && i < r._count; ++i, e = e->_next) {
        auto* chord = dynamic_cast<SONote*>(e);
        if (!chord)
            continue;
        if (auto* other = dynamic_cast<const SONote*>(EventAt(source, bar, e->_time)))
            chord->MergeHeads(*other);
    }
    target.SetUpdateFlags(12);
}

// Every chord of the voice keeps one head (1 first, 2 second, -1 last, -2 second-to-last).
void KeepStaffChordNote(Voice& v, int rank)
{
    for (Event* e = v.GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            chord->KeepHeadByRank(rank);
    v.SetUpdateFlags(12);
}

// A copy of every event of `from`, bar by bar, appended to the empty voice `to`.
void CopyEvents(const Voice& from, Voice& to)
{
    for (Event* e = from.GetFirstEvent(); e; e = e->_next) {
        Event* copy = e->Clone();
        const int bar = e->_ibar;
        to.AddEventToBar(copy, bar);
        copy->_time = e->_time;
    }
    for (int b = 0; b < to.GetBarCount(); ++b)
        if (VoiceBarHasEvents(to, b))
            to.CalcEventtimesForBar(b);
}

// The chord of `v`'s bar at `time` in the same staff as `chord`; null when there is none.
const SONote* ChordAt(const Voice& v, int bar, const Event& chord)
{
    if (!VoiceBarHasEvents(v, bar))
        return nullptr;
    const BarRecord& r = v.GetBarRecord(bar);
    Event* e = r._first;
    for (int i = 0; e && i < r._count; ++i, e = e->_next)
        if (e->_time == chord._time && e->_extern == chord._extern)
            return dynamic_cast<const SONote*>(e);
    return nullptr;
}

bool HeadsShown(const SONote& c)
{
    return !c._notes.empty() && !(c._display & (kHideHeads | kInvisible));
}

// Whether a head of `chord` stands on or right beside a head of `placed`: a second apart, or
// one line but not drawn as one head (the same shape and dots at the same place read as one
// note the two voices share).
bool MeetsHeadsOf(const SONote& chord, const SONote& placed)
{
    const int count = std::min<int>(chord._noteCount, static_cast<int>(chord._notes.size()));
    const int placedCount = std::min<int>(placed._noteCount, static_cast<int>(placed._notes.size()));
    const bool sameDots = chord._noteValue._augmentation == placed._noteValue._augmentation;
    for (int i = 0; i < count; ++i) {
        const Note& n = chord._notes[static_cast<size_t>(i)];
        for (int j = 0; j < placedCount; ++j) {
            const Note& m = placed._notes[static_cast<size_t>(j)];
            const int apart = std::abs(n._line - m._line);
            if (apart > 1)
                continue;
            const bool oneHead = apart == 0 && sameDots && placed._xShift == 0 && !(n._flags & Note::kShifted)
                                 && !(m._flags & Note::kShifted) && chord.GetHeadGlyph(i) == placed.GetHeadGlyph(j);
            if (!oneHead)
                return true;
        }
    }
    return false;
}

// A further voice's chord at a time the voices before it have arranged goes past them all
// where its heads would stand on or beside theirs: right of their widest column, heads and
// dots, its accidentals with it. Its own heads and dots then stand clear of the shifted heads
// and moved dots of the pair, whose places it cannot know from its own place.
void ArrangeFurtherVoice(const std::vector<Voice*>& filled, size_t k, int first, int last)
{
    Voice& voice = *filled[k];
    for (int b = std::max(first, 0); b <= last && b < voice.GetBarCount(); ++b) {
        if (!VoiceBarHasEvents(voice, b))
            continue;
        const BarRecord& r = voice.GetBarRecord(b);
        bool moved = false;
        Event* e = r._first;
        for (int i = 0; e && i < r._count; ++i, e = e->_next) {
            auto* chord = dynamic_cast<SONote*>(e);
            if (!chord)
                continue;
            chord->_xShift = 0;
            if (!HeadsShown(*chord))
                continue;
            bool meets = false;
            int right = INT_MIN;
            for (size_t j = 0; j < k; ++j) {
                const SONote* placed = ChordAt(*filled[j], b, *chord);
                if (!placed || !HeadsShown(*placed))
                    continue;
                right = std::max(right, placed->_xShift + placed->_xRight);
                meets = meets || MeetsHeadsOf(*chord, *placed);
            }
            if (!meets)
                continue;
            chord->_xShift = static_cast<int16_t>(right - chord->_xLeft);
            moved = true;
        }
        // The shifted chord is wider: the voice's springs of the bar follow it.
        if (moved)
            voice.FormatBar(b);
    }
}

} // namespace

// -- bar contents

void MasterStaff::SetBarMeter(const Meter& meter, int bar)
{
    if (bar < 0 || bar >= NumBars())
        throw std::out_of_range(FormatBounded(96, "no bar %d for a staff meter (%d bars)", bar, NumBars()));
    StaffBar* sb = _bars[static_cast<size_t>(bar)].get();
    if (sb->meter == meter)
        return;
    auto take = [&](int b) {
        StaffBar* target = _bars[static_cast<size_t>(b)].get();
        target->SetMeter(meter);
        target->SetUpdateFlags(1);
        for (Voice* v : _voices)
            if (b < v->GetBarCount())
                v->CalcEventtimesForBar(b);
    };
    take(bar);
    if (bar > 0)
        sb->meterchange = !(meter == _bars[static_cast<size_t>(bar - 1)]->meter);
    else
        sb->meterchange = true;
    for (int b = bar + 1; b < NumBars(); ++b) {
        StaffBar* next = _bars[static_cast<size_t>(b)].get();
        if (next->meterchange) {
            if (next->meter == meter)
                next->meterchange = false;
            break;
        }
        take(b);
    }
}

void MasterStaff::RemoveBarContents(int start, int end)
{
    if (start < 0 || end < start || end > NumBars())
        throw std::out_of_range(FormatBounded(96, "cannot remove bar contents %d..%d of %d bars", start, end, NumBars()));
    const int n = end - start;
    if (n == 0)
        return;
    for (auto it = _clefChanges.begin(); it != _clefChanges.end();) {
        if (it->bar >= start && it->bar < end)
            it = _clefChanges.erase(it);
        else {
            if (it->bar >= end)
                it->bar -= n;
            ++it;
        }
    }
    _switches.DeleteBars(start, end - 1);
    for (int b = start; b < end; ++b)
        _bars[static_cast<size_t>(b)]->DeleteAllAdditions();
    for (int b = start; b + n < NumBars(); ++b)
        _bars[static_cast<size_t>(b)]->SwapAdditions(*_bars[static_cast<size_t>(b + n)]);
    for (Voice* v : _voices)
        v->DeleteBars(end, start);
}

void MasterStaff::InsertBarContents(int at, int count)
{
    if (at < 0 || at > NumBars() || count < 0)
        throw std::out_of_range(FormatBounded(96, "cannot insert %d bar contents at %d of %d bars", count, at, NumBars()));
    if (count == 0)
        return;
    for (ClefChange& c : _clefChanges)
        c.ShiftBar(at, count);
    _switches.ShiftBars(at, count);
    for (int b = std::max(NumBars() - count, at); b < NumBars(); ++b)
        _bars[static_cast<size_t>(b)]->DeleteAllAdditions();
    for (int b = NumBars() - 1; b - count >= at; --b)
        _bars[static_cast<size_t>(b)]->SwapAdditions(*_bars[static_cast<size_t>(b - count)]);
    for (Voice* v : _voices)
        v->InsertBarsDroppingLast(at, count);
}

void MasterStaff::CopyBarsFrom(const MasterStaff& source, int first, int last, int to)
{
    for (int b = first; b <= last; ++b) {
        const int target = to + (b - first);
        if (b < 0 || b >= source.NumBars() || target < 0 || target >= NumBars())
            continue;
        _bars[static_cast<size_t>(target)]->CopyFrom(*source._bars[static_cast<size_t>(b)]);
    }
}

void MasterStaff::CopyAllBarsFrom(const MasterStaff& source)
{
    // The contents come from the source, but each bar stays on this staff's own
    // master bar: the source may belong to another piece that is deleted next.
    auto copyKeepingMasterBar = [](StaffBar& to, const StaffBar& from) {
        MasterBar* own = to._pMB;
        to.CopyFrom(from);
        to._pMB = own;
    };
    for (int b = 0; b < NumBars() && b < source.NumBars(); ++b)
        copyKeepingMasterBar(*_bars[static_cast<size_t>(b)], *source._bars[static_cast<size_t>(b)]);
    if (_endBar && source._endBar)
        copyKeepingMasterBar(*_endBar, *source._endBar);
}

void MasterStaff::ClearVoiceBars(int first, int last)
{
    for (Voice* v : _voices)
        v->ClearBars(first, last);
    for (int b = std::max(first, 0); b <= last && b < NumBars(); ++b)
        _bars[static_cast<size_t>(b)]->DeleteAllAdditions();
}

// -- voices

void MasterStaff::DeleteVoice(int i)
{
    if (i < 0 || i >= NumVoices())
        throw std::out_of_range(FormatBounded(96, "cannot delete voice %d of %d", i, NumVoices()));
    Voice* voice = _voices[static_cast<size_t>(i)];
    _octChange.erase(std::remove_if(_octChange.begin(), _octChange.end(),
                                    [voice](Ottava* o) { return o && o->_pVoice == voice; }),
                     _octChange.end());
    _voices.erase(_voices.begin() + i);
    _shownVoices.erase(std::remove(_shownVoices.begin(), _shownVoices.end(), voice), _shownVoices.end());
    if (_pPiece) {
        auto& all = _pPiece->_voices;
        all.erase(std::remove(all.begin(), all.end(), voice), all.end());
    }
    delete voice;
    RenumberVoices();
    if (_activeVoice >= NumVoices() - 1)
        _activeVoice = std::max(NumVoices() - 1, 0);
    if (_type == 1 && NumVoices() == 1)
        for (Event* e = _voices[0]->GetFirstEvent(); e; e = e->_next)
            e->ResetStemDirection();
}

void MasterStaff::DeleteEmptyVoices()
{
    for (int i = NumVoices() - 1; i >= 0 && NumVoices() > 1; --i) {
        if (VoiceHasContent(*_voices[static_cast<size_t>(i)]))
            continue;
        DeleteVoice(i);
        for (Voice* v : _voices)
            v->SetUpdateFlags(12);
    }
}

void MasterStaff::DeleteEmptyVoicesExceptLast()
{
    for (int i = NumVoices() - 2; i >= 0 && NumVoices() >= 2; --i)
        if (!VoiceHasContent(*_voices[static_cast<size_t>(i)]))
            DeleteVoice(i);
}

void MasterStaff::MergeVoices()
{
    while (NumVoices() >= 2) {
        Voice& target = *_voices[0];
        const Voice& source = *_voices[1];
        for (int b = 0; b < target.GetBarCount(); ++b)
            MergeChordsOfBar(target, source, b);
        DeleteVoice(1);
    }
    DeleteEmptyVoices();
}

void MasterStaff::JoinVoicesInBar(int bar)
{
    if (NumVoices() == 0)
        return;
    Voice& target = *_voices[0];
    for (int i = 1; i < NumVoices(); ++i) {
        Voice& source = *_voices[static_cast<size_t>(i)];
        MergeChordsOfBar(target, source, bar);
        if (bar >= 0 && bar < source.GetBarCount())
            source.ClearBar(bar);
    }
}

int MasterStaff::ProposeSplitCount() const
{
    if (_voices.empty())
        return 2;
    int largest = 0;
    for (Event* e = _voices[0]->GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            largest = std::max(largest, chord->GetNoteCount());
    return std::clamp(largest, 2, 4);
}

std::vector<Voice*> MasterStaff::SplitVoice(int n, bool afterActive)
{
    std::vector<Voice*> created;
    if (!_pPiece || _voices.empty())
        return created;
    if (n == 0)
        n = ProposeSplitCount();
    if (n < 2 || n > 4)
        throw std::out_of_range(FormatBounded(64, "a voice splits into 2 to 4 voices, not %d", n));
    const int staffIndex = GetIndex();
    const int sourceIndex = afterActive ? std::clamp(_activeVoice, 0, NumVoices() - 1) : 0;
    Voice* source = _voices[static_cast<size_t>(sourceIndex)];
    const CommentedBool room = _pPiece->CheckStaffLimits(n - 1);
    if (!room.ok) {
        ShowMessageStr(room.comment);
        return created;
    }
    for (int k = 1; k < n; ++k) {
        Voice* v = _pPiece->AddVoice(staffIndex);
        if (afterActive) {
            _voices.pop_back();
            _voices.insert(_voices.begin() + sourceIndex + k, v);
        }
        CopyEvents(*source, *v);
        created.push_back(v);
    }
    static const int kRanks[5][3] = {{}, {}, {1}, {2, 1}, {-2, 2, 1}};
    for (int k = 0; k < n - 1; ++k)
        KeepStaffChordNote(*created[static_cast<size_t>(k)], kRanks[n][k]);
    KeepStaffChordNote(*source, -1);
    RenumberVoices();
    return created;
}

std::vector<Voice*> MasterStaff::SplitActiveVoice(int n)
{
    std::vector<Voice*> created = SplitVoice(n, true);
    if (_pPiece)
        _pPiece->RebuildVoiceList();
    return created;
}

void MasterStaff::KeepOnlyVoice(int i)
{
    if (i < 0 || i >= NumVoices())
        throw std::out_of_range(FormatBounded(96, "cannot keep voice %d of %d", i, NumVoices()));
    KeepNamePart(i);
    CreateNameTexts();
    while (NumVoices() > i + 1)
        DeleteVoice(NumVoices() - 1);
    while (NumVoices() > 1)
        DeleteVoice(0);
    SetUpdateFlags(kAccidentals);
    _voices[0]->SetUpdateFlags(13);
}

void MasterStaff::TakeVoicesFrom(MasterStaff& other)
{
    const int staffIndex = GetIndex();
    for (Voice* v : other._voices) {
        _voices.push_back(v);
        v->SetIndices(staffIndex, NumVoices() - 1);
        v->SetUpdateFlags(1 | 12);
    }
    other._voices.clear();
    other._shownVoices.clear();
    if (_type == 1 && NumVoices() >= 2) {
        _voices[0]->_stemOptions.mode = 3;
        _voices[0]->_stemOptions.direction = 1;
        _voices[1]->_stemOptions.mode = 3;
        _voices[1]->_stemOptions.direction = 2;
    }
    AppendNamesOf(other);
}

bool MasterStaff::AllVoicesEmptyInBar(int bar) const
{
    for (const Voice* v : _voices)
        if (VoiceBarHasEvents(*v, bar))
            return false;
    return true;
}

bool MasterStaff::VoiceBarIsEmpty(int voice, int bar) const
{
    if (voice < 0 || voice >= NumVoices())
        throw std::out_of_range(FormatBounded(64, "no voice %d of %d", voice, NumVoices()));
    return !VoiceBarHasEvents(*_voices[static_cast<size_t>(voice)], bar);
}

void MasterStaff::FillEmptyBarWithRest(int bar)
{
    if (_voices.empty() || !AllVoicesEmptyInBar(bar) || bar < 0 || bar >= _voices[0]->GetBarCount())
        return;
    // The rest goes into its bar's place in the chain, sized by the bar's meter.
    Voice& v = *_voices[0];
    v.InsertBarRest(bar);
    v.CalcEventtimesForBar(bar);
    v.SetUpdateFlags(12);
}

int MasterStaff::ExtraEventCount() const
{
    if (_voices.empty())
        return 0;
    int extra = 0;
    const Voice& first = *_voices[0];
    for (int b = 0; b < first.GetBarCount(); ++b) {
        const int base = first.GetBarRecord(b)._count;
        for (size_t i = 1; i < _voices.size(); ++i)
            if (b < _voices[i]->GetBarCount())
                extra += std::max(_voices[i]->GetBarRecord(b)._count - base, 0);
    }
    return extra;
}

bool MasterStaff::HasLyrics() const
{
    for (const Voice* v : _voices)
        if (v->_lyricLineCount > 0)
            return true;
    return false;
}

int MasterStaff::CountUpToLastFilledVoice() const
{
    if (_voices.empty())
        return 0;
    if (NumVoices() == 1)
        return VoiceHasContent(*_voices[0]) ? 1 : 0;
    return NumVoices() - (VoiceHasContent(*_voices.back()) ? 0 : 1);
}

bool MasterStaff::IsEmpty() const
{
    for (Voice* v : _voices)
        if (VoiceHasContent(*v))
            return false;
    for (const auto& bar : _bars)
        if (!bar->_additions.empty())
            return false;
    return true;
}

// -- beaming

void MasterStaff::SetBeaming(int mode)
{
    _beaming = static_cast<signed char>(mode);
    for (auto& bar : _bars)
        bar->beaminggrade = static_cast<int8_t>(mode);
    for (Voice* v : _voices) {
        v->SetUpdateFlags(12);
        for (int b = 0; b < v->GetBarCount(); ++b)
            v->GetBarRecord(b)._autoBeam = true;
    }
}

void MasterStaff::SetRestBeaming(int mode)
{
    if (mode == _restBeaming)
        return;
    _restBeaming = static_cast<signed char>(mode);
    for (Voice* v : _voices) {
        v->SetUpdateFlags(12);
        for (int b = 0; b < v->GetBarCount(); ++b)
            v->GetBarRecord(b)._autoBeam = true;
    }
}

// -- rests of two voices and stems per bar

void MasterStaff::ArrangeRestsOfTwoVoices(int first, int last)
{
    std::vector<Voice*> filled;
    for (Voice* v : _voices)
        if (VoiceHasContentFrom(*v, first))
            filled.push_back(v);
    // The shifts of the bars arranged again start from nothing.
    auto resetAll = [first, last](Voice& v) {
        for (int b = std::max(first, 0); b <= last && b < v.GetBarCount(); ++b) {
            const BarRecord& r = v.GetBarRecord(b);
            for (Event* e = r._first; e && e->_ibar == b; e = e->_next) {
                e->_xShift = 0;
                if (e->IsRest())
                    ResetRestShift(*e);
            }
        }
    };
    if (filled.size() < 2) {
        for (Voice* v : _voices)
            resetAll(*v);
        return;
    }
    Voice& upper = *filled[0];
    Voice& lower = *filled[1];
    resetAll(upper);
    resetAll(lower);
    const bool merge = _pPiece ? _pPiece->_joinRests : false;
    const int bars = std::min(upper.GetBarCount(), lower.GetBarCount());
    for (int b = std::max(first, 0); b < bars && b <= last; ++b) {
        if (!VoiceBarHasEvents(upper, b) || !VoiceBarHasEvents(lower, b))
            continue;
        const BarRecord& ru = upper.GetBarRecord(b);
        const BarRecord& rl = lower.GetBarRecord(b);
        Event* a = ru._first;
        Event* z = rl._first;
        int ia = 0, iz = 0;
        bool chordsMoved = false;
        while (a && z && ia < ru._count && iz < rl._count) {
            if (a->_time == z->_time && a->_extern == z->_extern) {
                auto* upperChord = dynamic_cast<SONote*>(a);
                auto* lowerChord = dynamic_cast<SONote*>(z);
                if (upperChord && lowerChord) {
                    // The lower chord's dots belong to it again until the heads are found joined.
                    lowerChord->_flag &= static_cast<uint8_t>(~0x80);
                    chordsMoved = upperChord->ResolveCollision(*lowerChord) != 0 || chordsMoved;
                } else {
                    ShiftRestsOfPair(*a, *z, merge, _size);
                }
                a = a->_next, ++ia;
                z = z->_next, ++iz;
            } else if (a->_time < z->_time) {
                a = a->_next, ++ia;
            } else {
                z = z->_next, ++iz;
            }
        }
        // A shifted chord is wider: both voices' springs of the bar follow it.
        if (chordsMoved) {
            upper.FormatBar(b);
            lower.FormatBar(b);
        }
    }
    for (size_t k = 2; k < filled.size(); ++k)
        ArrangeFurtherVoice(filled, k, first, last);
}

void MasterStaff::SetStemDirectionsPerBar(int first, int last)
{
    // Voices with automatic stems take the rule by bar, with a direction by their place.
    const int n = NumVoices();
    bool ruleChanged = false;
    for (int i = 0; i < n; ++i) {
        StemOptions& o = _voices[static_cast<size_t>(i)]->_stemOptions;
        if (o.mode == 2) {
            o.mode = 1;
            o.direction = i < n / 2 || n == 1 ? 1 : 2;
            ruleChanged = true;
        }
    }
    // Only the bars whose direction changes lay out their stems again: the preparation runs
    // this before every formatting, and an unchanged piece must not be laid out anew.
    const int bars = NumBars();
    if (ruleChanged) {
        first = 0;
        last = bars - 1;
    }
    std::vector<Voice*> present;
    for (int b = std::max(first, 0); b < bars && b <= last; ++b) {
        present.clear();
        for (Voice* v : _voices)
            if (v->_stemOptions.mode == 1 && b < v->GetBarCount() && VoiceBarHasEvents(*v, b))
                present.push_back(v);
        const int count = static_cast<int>(present.size());
        for (int k = 0; k < count; ++k) {
            Voice& voice = *present[static_cast<size_t>(k)];
            BarRecord& r = voice.GetBarRecord(b);
            const uint8_t direction = count >= 2 ? (k < count / 2 ? 0 : 1) : 2;
            if (r._stemDirection == direction)
                continue;
            r._stemDirection = direction;
            for (Event* e = r._first; e && e->_ibar == b; e = e->_next)
                e->SetStateBits(kFmtAutoStem | kFmtAdditions);
            voice.SetUpdateFlags(4 | 8);
        }
    }
}

// -- vertical extents

void MasterStaff::UpdateBarExtents(int first, int last)
{
    for (int b = std::max(first, 0); b <= last && b < NumBars(); ++b) {
        int top = 0, bottom = 0;
        for (const Voice* v : _voices) {
            if (b >= v->GetBarCount())
                continue;
            const BarRecord& r = v->GetBarRecord(b);
            top = std::min(top, static_cast<int>(r._top));
            bottom = std::max(bottom, static_cast<int>(r._bottom));
        }
        StaffBar* sb = _bars[static_cast<size_t>(b)].get();
        sb->_extentTop = top;
        sb->_extentBottom = bottom;
    }
    ClearUpdateFlags(kExtents);
}

bool MasterStaff::ExtentsValid() const
{
    if (TestUpdateFlags(kExtents))
        return false;
    for (const Voice* v : _voices)
        if (v->TestUpdateFlags(8))
            return false;
    return true;
}

int MasterStaff::GetTopExtent(int first, int last) const
{
    int top = 0;
    for (int b = std::max(first, 0); b <= last && b < NumBars(); ++b)
        top = std::min(top, static_cast<int>(_bars[static_cast<size_t>(b)]->_extentTop));
    return top;
}

int MasterStaff::GetBottomExtent(int first, int last) const
{
    int bottom = 0;
    for (int b = std::max(first, 0); b <= last && b < NumBars(); ++b)
        bottom = std::max(bottom, static_cast<int>(_bars[static_cast<size_t>(b)]->_extentBottom));
    return bottom;
}

void MasterStaff::SetBarsY(int y, int first, int last)
{
    for (int b = std::max(first, 0); b <= last && b < NumBars(); ++b)
        _bars[static_cast<size_t>(b)]->_staffY = y;
}
