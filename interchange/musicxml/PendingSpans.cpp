// PendingSpans.cpp: wedges and lines waiting for their notes, and how a finished record becomes a
// wedge or a dash line of the voice.
#include "interchange/musicxml/PendingSpans.h"

#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>

Voice* SpanInfo::SpanVoice(Event*& end) const
{
    Voice* voice = startEvent ? startEvent->GetVoice() : nullptr;
    if (!voice)
        return nullptr;
    if (!end || end->GetVoice() != voice)
        end = voice->GetLastEvent();
    if (!end || Event::IsAfter(startEvent, end))
        end = startEvent;
    return voice;
}

bool WedgeInfo::Create(Event* end)
{
    Voice* voice = SpanVoice(end);
    if (!voice)
        return false;
    auto* wedge = new Crescendo(voice, startEvent, end, kind == 0 ? Crescendo::kCrescendo : Crescendo::kDiminuendo,
                                above);
    wedge->_start = CPoint(startX, -startY);
    wedge->_end = CPoint(endX, -endY);
    wedge->_posMode |= Crescendo::kFromOxel;
    voice->AddSpan(wedge);
    return true;
}

bool LineInfo::Create(Event* end)
{
    Voice* voice = SpanVoice(end);
    if (!voice)
        return false;
    DashLine* line = voice->CreateDashLine(startEvent, end);
    line->SetStyle(style);
    line->_above = above;
    return true;
}

PendingSpans::PendingSpans() = default;
PendingSpans::~PendingSpans() = default;

int PendingSpans::Open(std::unique_ptr<SpanInfo> record)
{
    // A stopped record waiting for its last note no longer holds its number.
    for (const auto& r : _records)
        if (r->number == record->number && !r->ended)
            return -1;
    _records.push_back(std::move(record));
    ++_startsPending;
    return static_cast<int>(_records.size()) - 1;
}

int PendingSpans::OpenWedge(int kind, int number)
{
    auto w = std::make_unique<WedgeInfo>();
    w->kind = kind;
    w->number = number;
    return Open(std::move(w));
}

int PendingSpans::OpenLine(int number)
{
    auto line = std::make_unique<LineInfo>();
    line->number = number;
    return Open(std::move(line));
}

SpanInfo* PendingSpans::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(_records.size()))
        return nullptr;
    return _records[static_cast<size_t>(index)].get();
}

WedgeInfo* PendingSpans::WedgeAt(int index) const
{
    return dynamic_cast<WedgeInfo*>(At(index));
}

LineInfo* PendingSpans::LineAt(int index) const
{
    return dynamic_cast<LineInfo*>(At(index));
}

SpanInfo* PendingSpans::MarkEnded(int number)
{
    for (const auto& r : _records)
        if (r->number == number && !r->ended) {
            r->ended = true;
            ++_ended;
            return r.get();
        }
    return nullptr;
}

int PendingSpans::BindStarts(int staff, Event* e)
{
    int bound = 0;
    for (const auto& r : _records)
        if (r->dynamicPending && r->staff == staff && e && e->GetVoice() == r->startEvent->GetVoice()) {
            r->dynamicPending = false;
            r->dynamicNote = e;
        }
    if (_startsPending == 0)
        return 0;
    for (const auto& r : _records)
        if (r->startPending && r->staff == staff) {
            r->startEvent = e;
            r->startPending = false;
            --_startsPending;
            ++bound;
        }
    return bound;
}

template <typename EndOf>
int PendingSpans::CreateEndedWhere(EndOf endOf)
{
    int made = 0;
    if (_ended == 0)
        return 0;
    for (size_t i = 0; i < _records.size();) {
        SpanInfo& r = *_records[i];
        Event* end = nullptr;
        if (!r.ended || r.startPending || !endOf(r, end)) {
            ++i;
            continue;
        }
        if (r.Create(end))
            ++made;
        --_ended;
        _records.erase(_records.begin() + static_cast<long>(i));
    }
    return made;
}

int PendingSpans::CreateEnded(int staff, Event* e)
{
    return CreateEndedWhere([&](const SpanInfo& r, Event*& end) {
        end = e;
        return r.staff == staff;
    });
}

int PendingSpans::CreateEndedAtBarEnd()
{
    for (const auto& r : _records)
        if (!r->ended && !r->startBarEnd && r->startEvent && r->startEvent->GetVoice())
            r->startBarEnd = r->startEvent->GetVoice()->GetLastEvent();
    return CreateEndedWhere([](const SpanInfo& r, Event*& end) {
        end = r.endAtBarEnd;
        return end != nullptr;
    });
}

void PendingSpans::DynamicRead(int staff)
{
    for (const auto& r : _records)
        if (r->staff == staff && !r->ended && !r->startPending && !r->dynamicNote)
            r->dynamicPending = true;
}

bool PendingSpans::EndUnstopped(int number)
{
    for (size_t i = 0; i < _records.size(); ++i) {
        SpanInfo& r = *_records[i];
        if (r.number != number || r.ended)
            continue;
        if (r.startPending) {
            --_startsPending;
        } else {
            // Without either the wedge ends on the last note its voice has read.
            r.Create(r.dynamicNote ? r.dynamicNote : r.startBarEnd);
        }
        _records.erase(_records.begin() + static_cast<long>(i));
        return true;
    }
    return false;
}

void PendingSpans::Clear()
{
    _records.clear();
    _startsPending = 0;
    _ended = 0;
}
