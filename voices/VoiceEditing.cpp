// VoiceEditing.cpp: the editing operations of a voice: inserting notes, rests and whole-bar
// objects, stepping and halving values, normalising rests, written-out ornaments, copying bars,
// and the reader's end of a bar.
//
// Every operation goes through the chain operations of Voice.cpp, so the chain, the bar
// records and the update flags stay consistent, and recomputes the times of the bars it touched.
#include "voices/Voice.h"

#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventSymbol.h"
#include "notation/Ottava.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/EventData.h"
#include "voices/EventIterator.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

namespace {

// A pitch in semitones from step and alteration, to measure how far apart two pitches are.
int Semitones(int step, int alter)
{
    static const int kScale[7] = {0, 2, 4, 5, 7, 9, 11};
    return (step / 7) * 12 + kScale[step % 7] + alter;
}

bool IsPlainRest(const Event* e)
{
    return dynamic_cast<const SORest*>(e) != nullptr;
}

bool IsSingleBarRest(const Event* e)
{
    return dynamic_cast<const BarRest*>(e) != nullptr && dynamic_cast<const MultibarRest*>(e) == nullptr;
}

// Music symbols of a written-out ornament: trill, short trill, turn.
constexpr int kSymbolTrillDown = 35;
constexpr int kSymbolTrillUp = 36;
constexpr int kSymbolTrillLong = 41;

}  // namespace

// -- positions on the staff

int Voice::GetOttavaShiftAt(int bar, int time) const
{
    const MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return 0;
    for (const Ottava* o : staff->_octChange) {
        if (!o || !o->_from || !o->_to)
            continue;
        const bool started = !o->_from->IsAfterPos(bar, time);
        const bool ended = o->_to->IsBeforePos(bar, time);
        if (started && !ended)
            return o->_ottavaKind;
    }
    return 0;
}

Event* Voice::ReplaceEvent(Event* old, Event* replacement)
{
    const int bar = old->_ibar;
    replacement->_time = old->_time;
    InsertEventBefore(replacement, bar, old);
    ForgetEventInPiece(old);
    DeleteEvent(old, 16);
    CalcEventtimesForBar(bar);
    return replacement;
}

// -- insertion

SONote* Voice::InsertNote(int bar, Event* next, int line, EventData& data)
{
    const int atBar = next ? next->_ibar : bar;
    const int atTime = next ? next->_time : INT_MAX;
    int ottava = 0;
    if (const MasterStaff* staff = GetMasterStaff()) {
        data.clef = staff->GetClefAt(BarTime{atBar, atTime}).Kind();
        ottava = GetOttavaShiftAt(atBar, atTime);
    }
    const uint16_t shape = data.notes.empty() ? 0 : data.notes[0]._head;
    Note head(line, line + Clef(data.clef).BottomStep() + 7 * ottava, 0);
    head._head = shape;
    if (data.notes.empty())
        data.notes.push_back(head);
    else
        data.notes[0] = head;
    if (data.noteCount == 0)
        data.noteCount = 1;

    if (data.dottedCompletion && !data.dottedCompletionHold && atTime > 0) {
        Event* before = next ? next->_prev : nullptr;
        if (!next && atBar >= 0 && atBar < GetBarCount()) {
            EventIterator it = EventIterator::FromBar(_events, atBar);
            before = it.IsEmpty() ? nullptr : it._last;
        }
        if (before) {
            const NoteValue v = before->GetNoteValue();
            if (v._augmentation > 0)
                data.noteValue = NoteValue(v._nominalValue + v._augmentation, 0, v._tupletNum, v._tupletDen);
        }
    }

    auto* chord = new SONote(this, data, true);
    chord->SetOttava(ottava);
    InsertEvent(atBar, chord, next);
    return chord;
}

SORest* Voice::InsertRest(int bar, Event* next, EventData& data)
{
    auto* rest = new SORest(this, data);
    InsertEvent(next ? next->_ibar : bar, rest, next);
    return rest;
}

namespace {

// The record of a whole-bar object: the bar's beat unit, as many beats as the bar holds, centred.
void WholeBarData(EventData& data, int barLength)
{
    int beats = 1;
    int nominal = NVWhole;
    if (!CountBeatsNoThrow(barLength, beats, nominal)) {
        beats = 1;
        nominal = NVWhole;
    }
    data.noteValue = NoteValue(nominal, 0, 1, 1);
    data.numBeats = static_cast<int16_t>(beats);
    data.display |= kBarCentered;
}

}  // namespace

BarRest* Voice::InsertBarRest(int bar)
{
    EventData data;
    WholeBarData(data, GetBarLength(bar));
    auto* rest = new BarRest(this, data);
    InsertEventAtTime(rest, bar, 0);
    return rest;
}

MultibarRest* Voice::InsertMultibarRest(int bar, int n, bool churchStyle)
{
    EventData data;
    WholeBarData(data, GetBarLength(bar));
    auto* rest = new MultibarRest(this, data, n, churchStyle);
    InsertEventAtTime(rest, bar, 0);
    return rest;
}

BarRepeat* Voice::InsertBarRepeat(int bar, int kind)
{
    EventData data;
    WholeBarData(data, GetBarLength(bar));
    auto* sign = new BarRepeat(this, data, kind);
    InsertEventAtTime(sign, bar, 0);
    return sign;
}

void Voice::InsertTwoBarRepeat(int bar)
{
    InsertBarRepeat(bar, BarRepeat::DOUBLEBAR1);
    if (bar + 1 >= GetBarCount())
        return;
    InsertBarRepeat(bar + 1, BarRepeat::DOUBLEBAR2);
    if (MasterBar* mb = GetMasterBar(bar + 1))
        mb->_lineBreakWish = -1;   // the sign is drawn across the barline: never a break there
}

void Voice::PrependRests(int ticks, int bar)
{
    if (IsEmpty() || bar < 0 || bar >= GetBarCount())
        return;
    std::vector<NoteValue> values = Ticks2NoteValue(ticks);
    std::stable_sort(values.begin(), values.end(),
                     [](const NoteValue& a, const NoteValue& b) { return a.GetTicks() < b.GetTicks(); });
    BarRecord& r = GetBarRecord(bar);
    for (const NoteValue& v : values) {
        auto* rest = new SORest(this);
        rest->SetNoteValue(v, 1);
        const int length = rest->_duration;
        for (Event* e = r._first; e && e->_ibar == bar; e = e->_next)
            e->_time += length;
        rest->_pVoice = this;
        rest->_ibar = static_cast<int16_t>(bar);
        rest->_time = 0;
        _events.InsertBefore(_events._first, rest);
        r._first = rest;
        r.IncCount();
        r._totalTicks += length;
    }
    SetUpdateFlags(12);
}

// -- values

void Voice::StepNoteValue(Event* e, int step)
{
    NoteValue v = e->GetNoteValue();
    int n = v._nominalValue;
    int d = v._augmentation;
    switch (step) {
    case -1:
        if (n < NV128th)
            ++n;
        break;
    case 1:
        if (n > NVLonga)
            --n;
        break;
    case -2:
        if (d > 0) {
            d = 0;
        } else if (n < NV128th) {
            ++n;
            d = 1;
        }
        break;
    case 2:
        if (d == 0) {
            d = 1;
        } else if (n > NVLonga) {
            d = 0;
            --n;
        }
        break;
    default:
        return;
    }
    v._nominalValue = static_cast<uint8_t>(n);
    v._augmentation = static_cast<uint8_t>(d);
    e->SetNoteValue(v, 1);
    const auto* withTremolo = dynamic_cast<const NoteEvent*>(e);
    if (!withTremolo || withTremolo->_tremoloKind != 2)
        e->_beamUser = 0;
    const int bar = e->_ibar;
    CalcEventtimesForBar(bar);
    NormalizeRestsInBar(bar);
    MarkPlaybackOutdated();
    SetUpdateFlags(12);
}

Event* Voice::DoubleOrSplitEvent(Event* e, int direction)
{
    const int bar = e->_ibar;
    if (direction > 0) {
        e->SetNoteValue(e->GetNoteValue(), 2 * e->_numBeats);
    } else if (direction < 0) {
        const std::vector<NoteValue> halves = Ticks2NoteValue(e->_duration / 2);
        if (halves.empty())
            return e;
        if (auto* chord = dynamic_cast<SONote*>(e)) {
            // A chord keeps its heads; only rests become a rest of half the length.
            chord->SetNoteValue(halves.front(), 1);
        } else {
            EventData data;
            e->GetData(data);
            data.noteValue = halves.front();
            data.numBeats = 1;
            data.display &= static_cast<uint8_t>(~kBarCentered);
            e = ReplaceEvent(e, new SORest(this, data));
        }
    } else {
        return e;
    }
    CalcEventtimesForBar(bar);
    NormalizeRestsInBar(bar);
    SetUpdateFlags(12);
    return e;
}

void Voice::NormalizeRestsInBar(int bar)
{
    if (bar < 0 || bar >= GetBarCount())
        return;
    const int length = GetBarLength(bar);
    for (;;) {
        BarRecord& r = GetBarRecord(bar);
        if (r._count == 1 && r._first && IsPlainRest(r._first)) {
            if (r._first->_duration == length) {
                EventData data;
                r._first->GetData(data);
                data.display |= kBarCentered;
                ReplaceEvent(r._first, new BarRest(this, data));
            }
            return;
        }
        Event* split = nullptr;
        std::vector<NoteValue> values;
        for (Event* e = r._first; e && e->_ibar == bar; e = e->_next) {
            if (!IsSingleBarRest(e) || e->_duration == length)
                continue;
            values = Ticks2NoteValue(e->_duration);
            if (!values.empty()) {
                split = e;
                break;
            }
        }
        if (!split)
            return;
        EventData data;
        split->GetData(data);
        data.display &= static_cast<uint8_t>(~kBarCentered);
        data.noteValue = values.back();
        data.numBeats = 1;
        SORest* last = new SORest(this, data);
        ReplaceEvent(split, last);
        for (size_t i = values.size() - 1; i-- > 0;) {
            auto* rest = new SORest(this);
            rest->SetNoteValue(values[i], 1);
            InsertEvent(bar, rest, last);
        }
    }
}

void Voice::NormalizeRestsAll()
{
    for (int b = 0; b < GetBarCount(); ++b)
        NormalizeRestsInBar(b);
}

bool Voice::ConvertToOrnament(Event* first, Event* last)
{
    if (!first || !last || Event::IsAfter(first, last))
        return false;
    std::map<std::pair<int, int>, int> counts;   // (step, alteration) -> heads
    int total = 0;
    for (Event* e = first; e; e = e->_next) {
        if (const auto* chord = dynamic_cast<const SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                const Note& n = chord->GetNote(i);
                ++counts[{n._step, n._alter}];
                ++total;
            }
        if (e == last)
            break;
    }
    if (counts.size() < 2 || counts.size() > 3)
        return false;
    std::vector<std::pair<std::pair<int, int>, int>> pitches(counts.begin(), counts.end());
    for (size_t i = 1; i < pitches.size(); ++i) {
        const auto& lo = pitches[i - 1].first;
        const auto& hi = pitches[i].first;
        if (Semitones(hi.first, hi.second) - Semitones(lo.first, lo.second) > 2)
            return false;
    }
    size_t main = 1;
    if (pitches.size() == 2 && pitches[0].second > pitches[1].second)
        main = 0;
    const bool upper = main == pitches.size() - 1;

    int sum = 0;
    for (Event* e = first; e; e = e->_next) {
        sum += e->_duration;
        if (e == last)
            break;
    }
    const std::vector<NoteValue> values = Ticks2NoteValue(sum);
    auto* head = dynamic_cast<SONote*>(first);
    if (values.size() != 1 || !head)
        return false;

    // The head that stays takes the main pitch as some head of the run spelled it.
    Note kept;
    for (Event* e = first; e; e = e->_next) {
        if (const auto* chord = dynamic_cast<const SONote*>(e))
            for (int i = 0; i < chord->GetNoteCount(); ++i) {
                const Note& n = chord->GetNote(i);
                if (std::make_pair(static_cast<int>(n._step), static_cast<int>(n._alter)) == pitches[main].first) {
                    kept = n;
                    e = last;
                    break;
                }
            }
        if (e == last)
            break;
    }
    const int bar = first->_ibar;
    head->SetNoteValue(values.front(), 1);
    while (head->GetNoteCount() > 1)
        head->DeleteHead(head->GetNoteCount() - 1, 16);
    if (head->GetNoteCount() == 1) {
        Note& n = head->GetNote(0);
        kept._flags = static_cast<uint8_t>(kept._flags & ~(Note::kTieStart | Note::kTieEnd));
        n = kept;
        head->SetStateBits(kFmtPitch | kFmtHorizontal);
    }
    for (Event* e = last; e && e != first;) {
        Event* before = e->_prev;
        ForgetEventInPiece(e);
        DeleteEvent(e, 16);
        e = before;
    }
    const int symbol = total > 3 ? kSymbolTrillLong : upper ? kSymbolTrillUp : kSymbolTrillDown;
    head->AddAddition(new EventSymbol(symbol));
    CalcEventtimesForBar(bar);
    MarkPlaybackOutdated();
    SetUpdateFlags(12);
    return true;
}

// -- bars

void Voice::CopyBars(int from, int to, int count, Voice& target, std::unordered_map<const Event*, Event*>& map)
{
    if (count <= 0)
        return;
    Event* first = nullptr;
    Event* last = nullptr;
    GetEventRange(from, from + count - 1, first, last);
    Event* previousClone = nullptr;
    int i = 0;
    for (Event* e = first; e; e = e->_next, ++i) {
        Event* clone = e->Clone();
        clone->UpdateDuration();
        map[e] = clone;
        const int bar = e->_ibar + to - from;
        if (bar < 0 || bar >= target.GetBarCount()) {
            delete clone;
            if (e == last)
                break;
            continue;
        }
        target.InsertEvent(bar, clone, nullptr);
        for (EventAddition* a : clone->_additions)
            a->SetOwner(clone);
        // The copy takes the target staff's kind of notation, coming from this voice's.
        clone->MoveToStaff(GetStaffType());
        if (const auto* rest = dynamic_cast<const MultibarRest*>(e))
            if (MasterBar* mb = target.GetMasterBar(bar))
                mb->_barCount = rest->_n;
        const auto* chord = dynamic_cast<const SONote*>(e);
        if (i > 0 && chord && chord->_tieEnds > 0 && previousClone && previousClone->_next == clone)
            target.TieToNextIfFree(previousClone);
        previousClone = clone;
        if (e == last)
            break;
    }
    for (int b = to; b < to + count && b < target.GetBarCount(); ++b)
        target.DeleteTupletsInBar(b);
    target.CountLyricLines();
}

void Voice::RegisterClefChanges(int bar)
{
    EventIterator it = EventIterator::FromBar(_events, bar);
    for (Event* e = it.Current(); e && !it.AtEnd(); e = it.Next()) {
        if (!e->GetAuxFlag() || !_masterStaves)
            continue;
        const int staff = _staffIndex + e->_extern;
        if (staff < 0 || staff >= static_cast<int>(_masterStaves->size()))
            continue;
        (*_masterStaves)[static_cast<size_t>(staff)]->AddClefChange(Clef(e->GetClef()), BarTime{bar, e->_time},
                                                                   e->_clefChangeDx);
    }
}

void Voice::FinishBar(int bar, bool autoBeam)
{
    if (bar < 0 || bar >= GetBarCount())
        return;
    GetBarRecord(bar)._autoBeam = autoBeam;
    CalcEventtimesForBar(bar);
    SetUpdateFlagsForBar(2, bar);
    RegisterClefChanges(bar);
}

void Voice::EnsureBars(int n, const Meter& meter, Key key)
{
    if (!_barList)
        return;
    const MasterStaff* staff = GetMasterStaff();
    if (staff && staff->_keyDiff.Value() != 0) {
        int rest = 0;
        key.Transpose(staff->_keyDiff.Value(), rest);   // wrapped into -6 .. 6
    }
    const int limit = std::min(n, Piece::kMaxBars - 1);
    while (_barList->Count() <= limit)
        _barList->AppendBarEx(0, key, meter);
    // The very first bar of a list comes without staff bars and bar records.
    if (_masterStaves)
        for (MasterStaff* s : *_masterStaves)
            while (s->NumBars() < _barList->Count())
                s->AppendStaffBar();
    while (GetBarCount() < _barList->Count())
        AppendBar();
}

void Voice::SetBarlineType(int type, int bar)
{
    const MasterStaff* staff = GetMasterStaff();
    if (!staff)
        return;
    const int count = staff->NumBars();
    if (bar < 0)
        bar += count;
    if (bar < 0)
        return;
    if (StaffBar* sb = staff->GetStaffBar(std::min(bar, count)))
        sb->SetBarlineType(type);
}
