// Voice.cpp: the voice's event chain, bar records, staff range, update flags and queries.
#include "voices/Voice.h"

#include "core/stream/BinaryStream.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/EventIterator.h"
#include "voices/LyricsOwnership.h"
#include "voices/SONote.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace {

[[noreturn]] void VoiceBadSubscript()
{
    throw std::out_of_range("invalid vector<T> subscript");
}

}  // namespace

Voice::Voice(MasterBarList* bars, std::vector<MasterStaff*>* staves)
    : _masterStaves(staves), _barList(bars), _events(this)
{
}

Voice::~Voice()
{
    DeleteOwnedObjects();
    DestroyLyricSettings(_pLyricSettings);
    _pLyricSettings = nullptr;
    _events.DeleteAll();
    _bars.clear();
}

void Voice::Init(int staff, int voice)
{
    SetIndices(staff, voice);
    ResetLyricSettings();
}

void Voice::SetIndices(int staff, int voice)
{
    _staffIndex = _lowestStaff = _highestStaff = staff;
    _voiceIndex = voice;
}

void Voice::ResetLyricSettings()
{
    DestroyLyricSettings(_pLyricSettings);
    _pLyricSettings = CopyStaffLyricSettings(GetMasterStaff());
}

void Voice::DeleteOwnedObjects()
{
    UnregisterOttavas();   // the staff's list must not keep the lines deleted here
    for (SpannedObject* s : _spans)
        delete s;
    for (Beam* b : _beams)
        delete b;
    for (Tuplet* t : _tuplets)
        delete t;
    for (TieGroup* g : _tieGroups)
        delete g;
    _spans.clear();
    _beams.clear();
    _tuplets.clear();
    _tieGroups.clear();
    _spanTailCount = _beamTailCount = _tieTailCount = 0;
}

void Voice::Clear()
{
    _updateFlags = 0;
    SetUpdateFlags(12);
    DeleteOwnedObjects();
    _events.DeleteAll();
    for (BarRecord& r : _bars)
        r.Reset();
}

// -- queries

int Voice::CountEvents() const
{
    return EventIterator::FromRange(_events).Count();
}

void Voice::BadSubscript()
{
    VoiceBadSubscript();
}

MasterBar* Voice::GetMasterBar(int bar) const
{
    return _barList ? _barList->GetBar(static_cast<unsigned>(bar)) : nullptr;
}

Piece* Voice::GetPiece() const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff ? staff->_pPiece : nullptr;
}

StaffBar* Voice::GetStaffBar(int bar, int offset) const
{
    const MasterStaff* staff = GetMasterStaffAt(offset);
    return staff ? staff->GetStaffBar(bar) : nullptr;
}

int Voice::GetStaffType() const
{
    const MasterStaff* staff = GetMasterStaff();
    return staff ? staff->_type : 0;
}

Event* Voice::FindEventAtTime(int bar, int time) const
{
    EventIterator it = EventIterator::FromBar(_events, bar);
    for (Event* e = it.Current(); e && !it.AtEnd(); e = it.Next())
        if (e->_time == time)
            return e;
    return nullptr;
}

Event* Voice::GetEventAt(const EventAddress& address) const
{
    EventIterator it = EventIterator::FromBar(_events, address.bar);
    if (it.IsEmpty())
        return nullptr;
    Event* e = it.Current();
    for (int i = 0; i < address.index && e; ++i)
        e = it.Next();
    return it.AtEnd() && address.index > 0 ? nullptr : e;
}

void Voice::GetEventRange(int fromBar, int toBar, Event*& first, Event*& last) const
{
    EventIterator it = EventIterator::FromBars(_events, fromBar, toBar);
    first = it._first;
    last = it._last;
}

EventAddress Voice::GetEventAddress(const Event* e) const
{
    EventAddress a = GetBarAddress(e->_ibar);
    int index = 0;
    for (const Event* p = _bars.at(static_cast<size_t>(e->_ibar))._first; p && p != e; p = p->_next)
        ++index;
    a.index = static_cast<int16_t>(index);
    return a;
}

EventAddress Voice::GetBarAddress(int bar) const
{
    EventAddress a;
    a.piece = static_cast<int16_t>(PieceIndexOf(GetPiece()));
    a.staff = static_cast<uint8_t>(_staffIndex);
    a.voice = static_cast<uint8_t>(_voiceIndex);
    a.bar = static_cast<int16_t>(bar);
    a.index = -1;
    return a;
}

int Voice::GetTimeAtX(int bar, int x) const
{
    EventIterator it = EventIterator::FromBar(_events, bar);
    if (it.IsEmpty())
        return 0;
    Event* last = nullptr;
    for (Event* e = it.Current(); e && !it.AtEnd(); e = it.Next()) {
        if (e->_xPos + e->_xShift + e->_dxUser + e->GetRightWidth() >= x)
            return e->_time;
        last = e;
    }
    if (!it.AtEnd() || !last)
        last = it._last;
    return last->_time + last->_duration;
}

int Voice::FindTimeAtX(int bar, int x) const
{
    EventIterator it = EventIterator::FromBar(_events, bar);
    for (Event* e = it.Current(); e && !it.AtEnd(); e = it.Next())
        if (e->_xPos + e->_xShift + e->_dxUser + e->GetRightWidth() >= x)
            return e->_time;
    return -1;
}

int Voice::GetBarLength(int bar) const
{
    const MasterBar* mb = GetMasterBar(bar);
    return mb ? mb->GetLength() : kTicksPerWhole;
}

int Voice::GetBarFillState(int bar) const
{
    const MasterBar* mb = GetMasterBar(bar);
    if (mb && mb->_barCount > 1)
        return 0;
    const BarRecord& r = GetBarRecord(bar);
    if (!r._first)
        return -2;
    const int length = GetBarLength(bar);
    if (length == r._totalTicks)
        return 0;
    return r._totalTicks > length ? 1 : -1;
}

int Voice::GetMissingTicks(int bar) const
{
    const MasterBar* mb = GetMasterBar(bar);
    const BarRecord& r = GetBarRecord(bar);
    if ((mb && mb->_barCount >= 2) || !r._first)
        return 0;
    return GetBarLength(bar) - r._totalTicks;
}

bool Voice::HasOnlyRests()
{
    if (IsEmpty())
        return true;
    for (BarRecord& r : _bars)
        if (!r.HasOnlyRests())
            return false;
    return true;
}

int Voice::FindFirstEmptyBar() const
{
    for (size_t i = 0; i < _bars.size(); ++i)
        if (!_bars[i]._first)
            return static_cast<int>(i);
    return -1;
}

int Voice::RaiseLyricLineCount(int n)
{
    const int old = _lyricLineCount;
    _lyricLineCount = std::max(_lyricLineCount, n);
    return old;
}

namespace {

// The lyric lines (and the empty ones) `lines` holds, raised to those of the event's syllables.
void HoldLyricLines(std::pair<int, int>& lines, const Event& e)
{
    if (e._pLyrics) {
        lines.first = std::max(lines.first, LyricLineCount(e._pLyrics));
        lines.second = std::max(lines.second, EmptyLyricLineCount(e._pLyrics));
    }
}

}  // namespace

std::pair<int, int> Voice::LyricLinesHeld() const
{
    std::pair<int, int> lines{0, 0};
    for (const Event* e = _events._first; e; e = e->_next)
        HoldLyricLines(lines, *e);
    return lines;
}

void Voice::CountLyricLines()
{
    std::tie(_lyricLineCount, _emptyLyricLines) = LyricLinesHeld();
}

int Voice::GetLastEventBar() const
{
    return _events._last ? _events._last->_ibar : -1;
}

// -- event chain

void Voice::AddEventToBar(Event* e, int bar)
{
    if (bar < 0)
        bar = GetBarCount() - 1;
    BarRecord& r = GetBarRecord(bar);
    e->_pVoice = this;
    _events.Append(e);
    e->_ibar = static_cast<int16_t>(bar);
    if (r._count == 0)
        r._first = e;
    r.IncCount();
}

void Voice::InsertEventBefore(Event* e, int bar, Event* next)
{
    BarRecord& r = GetBarRecord(bar);
    e->_pVoice = this;
    _events.InsertBefore(next, e);
    e->_ibar = static_cast<int16_t>(bar);
    // A new first event of the bar: the record must name it, not the event after it.
    if (r._count == 0 || r._first == next)
        r._first = e;
    r.IncCount();
}

void Voice::AddEvent(Event* e, int bar, Event* next)
{
    if (next)
        InsertEventBefore(e, bar, next);
    else
        AddEventToBar(e, bar);
    const MasterStaff* staff = GetMasterStaff();
    if (staff && staff->_hideStems)
        e->_display |= kHideStem;
}

void Voice::InsertEvent(int bar, Event* e, Event* next)
{
    BarRecord& r = GetBarRecord(bar);
    e->_ibar = static_cast<int16_t>(bar);
    e->_pVoice = this;
    if ((next && next == r._first) || !r._first)
        r._first = e;
    r.IncCount();
    if (!next) {
        next = _events._first;
        while (next && next->_ibar <= bar)
            next = next->_next;
    }
    if (!next) {
        _events.Append(e);
    } else {
        _events.InsertBefore(next, e);
        if (auto* chord = dynamic_cast<SONote*>(next); chord && chord->_tieEnds > 0)
            DeleteTiesTo(chord);
    }
    // A first event set before the walk may now stand behind the new one.
    if (r._first != e && e->_next == r._first)
        r._first = e;
    CalcEventtimesForBar(bar);
    SetUpdateFlagsForBar(2, bar);
    if (MasterStaff* staff = GetMasterStaff())
        staff->SetUpdateFlags(28);
    SetUpdateFlags(12);
}

void Voice::InsertEventAtTime(Event* e, int bar, int time)
{
    Event* next = nullptr;
    const BarRecord& r = GetBarRecord(bar);
    if (!IsEmpty() && r._first) {
        Event* p = r._first;
        if (time != 0) {
            while (p->_next && p->_ibar == bar && p->_time + p->_duration < time)
                p = p->_next;
            Event* q = p->_next;
            if (q && q->_ibar <= bar) {
                while (q->_time < time && q->_next && q->_next->_ibar == q->_ibar)
                    q = q->_next;
                next = q;
            }
        } else {
            next = r._first;
        }
    }
    InsertEvent(bar, e, next);
}

void Voice::DeleteEvent(Event* e, int staffFlags)
{
    DeleteEventAmong(e, staffFlags, nullptr);
}

void Voice::DeleteEventAmong(Event* e, int staffFlags, SpanReach* reach)
{
    const int b = e->_extern;
    const int c = e->_ibar;
    BarRecord& r = GetBarRecord(c);
    if (e->_beamMember) {
        r._autoBeam = true;
        DeleteBeamOf(e);
    }
    if (auto* chord = dynamic_cast<SONote*>(e))
        DeleteTiesOf(chord);
    if (e->IsRest() && dynamic_cast<MultibarRest*>(e))
        if (MasterBar* mb = GetMasterBar(c))
            mb->_barCount = 1;
    if (reach)
        DetachEventFromSpans(e, *reach);
    else
        DetachEventFromSpans(e);
    if (r._count == 1) {
        r._first = nullptr;
        r.ResetCount();
    } else {
        if (r._first == e)
            r._first = e->_next;
        r.DecCount();
    }
    _events.Remove(e);
    CalcEventtimesForBar(c);
    delete e;
    SetUpdateFlagsForBar(2, c);
    if (b != 0) {
        SetUpdateFlags(1);
        if (MasterStaff* other = GetMasterStaffAt(b))
            other->SetUpdateFlags(static_cast<unsigned char>(staffFlags | 12));
    }
    if (MasterStaff* staff = GetMasterStaff())
        staff->SetUpdateFlags(static_cast<unsigned char>(staffFlags | 12));
    SetUpdateFlags(12);
}

void Voice::ShiftBarIndices(int fromBar, int delta)
{
    for (Event* e = _events._first; e; e = e->_next)
        if (e->_ibar >= fromBar)
            e->_ibar = static_cast<int16_t>(e->_ibar + delta);
}

void Voice::InsertEventListAt(EventList& list, int bar, int time)
{
    if (list.IsEmpty())
        return;
    Event* position = _events._first;
    while (position && position->IsBeforePos(bar, time))
        position = position->_next;
    if (auto* chord = dynamic_cast<SONote*>(position); chord && chord->_tieEnds > 0 && position->_prev)
        DeleteTiesFrom(position->_prev);
    for (Event* e = list._first; e; e = e->_next)
        e->_pVoice = this;
    _events.InsertListBefore(position, list);
}

// -- bar records

void Voice::AppendBars(int n)
{
    // A voice added to a piece takes all its bars at once: one allocation, not a doubling
    // for each power of two. Single bars keep the vector's own growth.
    if (n > 1)
        _bars.reserve(_bars.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        _bars.emplace_back();
}

void Voice::InsertFirstBar()
{
    _bars.insert(_bars.begin(), BarRecord());
    ShiftBarIndices(0, 1);
}

void Voice::InsertBars(int position, int n)
{
    if (position < 0 || position > GetBarCount())
        VoiceBadSubscript();
    _bars.insert(_bars.begin() + position, static_cast<size_t>(n), BarRecord());
    ShiftBarIndices(position, n);
}

void Voice::InsertBarsDroppingLast(int position, int n)
{
    if (IsEmpty())
        return;
    const int count = GetBarCount();
    for (int b = std::max(count - n, 0); b < count; ++b)
        ClearBar(b);
    _bars.erase(_bars.end() - std::min(n, count), _bars.end());
    InsertBars(position, n);
}

void Voice::DeleteBars(int end, int start)
{
    if (IsEmpty())
        return;
    const int n = end - start;
    // Lines and ties cut at system lines are whole again before their bars go.
    UnbreakSpans();
    UnbreakTies();
    DeleteSpansInBars(start, n);
    ClampSpansToBars(start, n);
    for (int b = start; b < end; ++b)
        ClearBar(b);
    _bars.erase(_bars.begin() + start, _bars.begin() + end);
    AppendBars(n);
    ShiftSpanBars(start, n);
    ShiftBarIndices(end, -n);
}

void Voice::RemoveBarRecords(int position, int n)
{
    _bars.erase(_bars.begin() + position, _bars.begin() + position + n);
    ShiftBarIndices(position + n, -n);
}

void Voice::TruncateBars(int bar)
{
    if (bar + 1 < GetBarCount())
        _bars.erase(_bars.begin() + bar + 1, _bars.end());
}

void Voice::ClearBar(int bar)
{
    DeleteTupletsInBar(bar);
    while (GetBarRecord(bar)._first) {
        Event* e = GetBarRecord(bar)._first;
        ForgetEventInPiece(e);
        DeleteEvent(e, 16);
    }
}

void Voice::ClearBars(int from, int to)
{
    for (int b = from; b <= to && b < GetBarCount(); ++b)
        ClearBar(b);
}

void Voice::RebuildBarRecords()
{
    for (BarRecord& r : _bars) {
        r._count = 0;
        r._first = nullptr;
        r._totalTicks = 0;
        r._flags |= BarRecord::kRestsStale | BarRecord::kContentStale;
    }
    int current = -1;
    for (Event* e = _events._first; e; e = e->_next) {
        if (e->_ibar != current) {
            if (current >= 0)
                CalcEventtimesForBar(current);
            current = e->_ibar;
            GetBarRecord(current)._first = e;
        }
        ++GetBarRecord(current)._count;
    }
    if (current >= 0)
        CalcEventtimesForBar(current);
}

// -- staff range

void Voice::RecalcStaffRange()
{
    _lowestStaff = _highestStaff = _staffIndex;
    for (const Event* e = _events._first; e; e = e->_next)
        if (e->_extern != 0) {
            _lowestStaff = std::min(_lowestStaff, _staffIndex + e->_extern);
            _highestStaff = std::max(_highestStaff, _staffIndex + e->_extern);
        }
}

void Voice::ExtendStaffRange(int offset)
{
    if (offset < 0 && _staffIndex + offset < _lowestStaff) {
        _lowestStaff = _staffIndex + offset;
        SetUpdateFlags(1);
    } else if (offset > 0 && _staffIndex + offset > _highestStaff) {
        _highestStaff = _staffIndex + offset;
        SetUpdateFlags(1);
    } else if (offset == 0) {
        RecalcStaffRange();
        SetUpdateFlags(1);
    }
}

void Voice::SerializeStaffRange(BinaryStream& s)
{
    s.Serialize(_lowestStaff);
    s.Serialize(_highestStaff);
}

void Voice::MoveEventsToOwnStaff()
{
    for (Event* e = _events._first; e; e = e->_next)
        if (e->_extern != 0) {
            e->_extern = 0;
            e->SetStateBits(kFmtLayoutMask);
        }
    _lowestStaff = _highestStaff = _staffIndex;
    SetUpdateFlags(1);
    RecalcAll();
}

// -- refresh

void Voice::SetUpdateFlagsForBar(uint8_t flags, int bar)
{
    SetUpdateFlags(flags);
    GetBarRecord(bar).SetFlags(BarRecord::kChanged);
}

void Voice::ArrangeEventAdditions(int first, int last)
{
    if (IsEmpty())
        return;
    Event* e = _events._first;
    if (first > 0) {
        e = nullptr;
        const int end = std::min(last, GetBarCount() - 1);
        for (int b = first; b <= end && !e; ++b) {
            const BarRecord& r = GetBarRecord(b);
            if (r._count > 0)
                e = r._first;
        }
    }
    for (; e && e->_ibar <= last; e = e->_next)
        if (e->_ibar >= first && (e->_fmtflags & kFmtLayoutMask))
            e->Layout();
    ClearUpdateFlags(4);
}

void Voice::RecalcAll()
{
    SetUpdateFlags(26);
    // The lyric lines held, the breaks the bar repeats forbid and the durations in one walk
    // over the events, not one walk each: none of them reads what another sets, and the walk
    // over a long voice's events costs more than what it does at each.
    std::pair<int, int> lines{0, 0};
    for (Event* e = _events._first; e; e = e->_next) {
        HoldLyricLines(lines, *e);
        MarkRepeatBarBreak(*e);
        e->UpdateDuration();
    }
    std::tie(_lyricLineCount, _emptyLyricLines) = lines;
    ResetSlurDirections();
    CalcEventtimesForBars(0, GetBarCount() - 1);
    for (Event* e = _events._first; e; e = e->_next)
        e->SetStateBits(kFmtLayoutMask);
}

// -- playback helpers

int Voice::CombineVelocity(int a, int b)
{
    a = std::clamp(a, 0, 127);
    b = std::clamp(b, 0, 127);
    const int v = static_cast<int>(std::floor(std::sqrt(static_cast<double>(a) * b) + 0.5));
    return std::clamp(v, 0, 127);
}

std::string Voice::PathText(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}
