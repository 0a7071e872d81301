// VoiceBarParts.cpp: the lines, beams, ties and tuplets of a voice handed to the bars of a
// system in one walk over the voice's lists, and one bar's parts drawn, all of them or one kind.
#include "voices/Voice.h"

#include "core/app/AppSettings.h"
#include "document/MasterStaff.h"
#include "layout/xdc/XDC.h"
#include "notation/Beam.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"

#include <algorithm>
#include <functional>

std::vector<const Event*> Voice::EventsOfBarsByAddress(int first, int last) const
{
    // The first event is found by the bars' records; from there the list runs in bar order.
    const Event* start = nullptr;
    for (int b = std::max(first, 0); b <= last && b < GetBarCount() && !start; ++b) {
        const BarRecord& record = GetBarRecord(b);
        if (record._count > 0 && record._first && record._first->_ibar >= first)
            start = record._first;
    }
    std::vector<const Event*> events;
    for (const Event* e = start; e && e->_ibar <= last; e = e->_next)
        if (e->_ibar >= first)
            events.push_back(e);
    // A voice read in one go holds its events in memory in their order: the list is mostly in
    // order already, and a sort of a list in order still compares each event many times.
    if (!std::is_sorted(events.begin(), events.end()))
        std::sort(events.begin(), events.end());
    return events;
}

std::vector<Voice::BarParts> Voice::GetBarParts(int first, int last) const
{
    std::vector<BarParts> bars(static_cast<size_t>(std::max(last - first + 1, 0)));
    const auto at = [&](int bar) -> BarParts* {
        return bar >= first && bar <= last ? &bars[static_cast<size_t>(bar - first)] : nullptr;
    };
    // A part that starts at an event starts in these bars when the event lies in them. The
    // events are gathered first and a part's event is looked up among them: only the events of
    // these bars are read, not the first event of every slur, beam, tie and tuplet of the voice,
    // which would fetch each from memory (a voice has a beam or tie in almost every bar).
    // An address outside the lowest and highest of them is none of them, which tells most parts
    // of a long voice apart by two comparisons (its events mostly lie in memory as they were read).
    const std::vector<const Event*> events = EventsOfBarsByAddress(first, last);
    const auto in = [&](const Event* e) -> BarParts* {
        const bool within = e && !events.empty() && !std::less<const Event*>()(e, events.front())
                            && !std::less<const Event*>()(events.back(), e);
        return within && std::binary_search(events.begin(), events.end(), e) ? at(e->_ibar) : nullptr;
    };
    for (SpannedObject* span : _spans) {
        if (!span)
            continue;
        // Anchored at a bar (or at nothing), the span starts in that bar.
        BarParts* parts = span->_barfrom != -1 || !span->_from ? at(span->_barfrom) : in(span->_from);
        if (parts)
            (dynamic_cast<const Slur*>(span) ? parts->slurs : parts->lines).push_back(span);
    }
    // A beam starts at its first event (or, a piece of a beam cut at a line, in its own bar).
    for (Beam* beam : _beams) {
        BarParts* parts = beam->_fromMode >= 0 ? at(beam->StartBar()) : in(beam->_from);
        if (parts)
            parts->beams.push_back(beam);
    }
    // A tie group starts at its first note's event, or, a part on the next line, at its last.
    for (TieGroup* group : _tieGroups)
        if (BarParts* parts = in(group->_fromEvent ? group->_fromEvent : group->_toEvent))
            parts->ties.push_back(group);
    for (Tuplet* tuplet : _tuplets)
        if (BarParts* parts = in(tuplet->_from))
            parts->tuplets.push_back(tuplet);
    return bars;
}

void Voice::DrawBarParts(XDC& dc, const BarParts& parts, int dx, bool activeVoiceOnly) const
{
    if (!AppSettings::_dontDrawSpans && !AppSettings::_dontDrawSlurs)
        DrawSpanParts(dc, parts.slurs, dx);
    if (!AppSettings::_dontDrawBeams)
        DrawBeamParts(dc, parts.beams, dx);
    if (!AppSettings::_dontDrawTies)
        DrawTieParts(dc, parts.ties, dx, activeVoiceOnly);
    if (!AppSettings::_dontDrawTuplets)
        DrawTupletParts(dc, parts.tuplets, dx, activeVoiceOnly);
    if (!AppSettings::_dontDrawSpans)
        DrawSpanParts(dc, parts.lines, dx);
}

void Voice::DrawSpanParts(XDC& dc, const std::vector<SpannedObject*>& spans, int dx) const
{
    for (SpannedObject* span : spans)
        span->Draw(dc, dx);
}

void Voice::DrawBeamParts(XDC& dc, const std::vector<Beam*>& beams, int dx) const
{
    const MasterStaff* staff = GetMasterStaff();
    if (staff && staff->_hideStems)
        return;
    for (Beam* beam : beams)
        beam->Draw(dc, dx);
}

void Voice::DrawTieParts(XDC& dc, const std::vector<TieGroup*>& ties, int dx, bool activeVoiceOnly) const
{
    // Another voice than the staff's active one draws its ties pale on screen.
    const bool screen = !dc._printing && !AppSettings::_displayAsPrinted;
    const int mode = activeVoiceOnly && !IsActiveVoice() && screen ? 1 : 0;
    for (TieGroup* group : ties)
        group->Draw(dc, dx, mode);
}

void Voice::DrawTupletParts(XDC& dc, const std::vector<Tuplet*>& tuplets, int dx, bool activeVoiceOnly) const
{
    for (Tuplet* tuplet : tuplets)
        tuplet->Draw(dc, dx, activeVoiceOnly);
}

// -- one bar's parts of one kind, for the bar-by-bar draws

void Voice::DrawSlursOfBar(XDC& dc, int bar, int dx) const
{
    DrawSpanParts(dc, GetBarParts(bar, bar).front().slurs, dx);
}

void Voice::DrawLinesOfBar(XDC& dc, int bar, int dx) const
{
    DrawSpanParts(dc, GetBarParts(bar, bar).front().lines, dx);
}

void Voice::DrawBeamsOfBar(XDC& dc, int bar, int dx) const
{
    DrawBeamParts(dc, GetBarParts(bar, bar).front().beams, dx);
}

void Voice::DrawTiesOfBar(XDC& dc, int bar, int dx, bool activeVoiceOnly) const
{
    DrawTieParts(dc, GetBarParts(bar, bar).front().ties, dx, activeVoiceOnly);
}

void Voice::DrawTupletsOfBar(XDC& dc, int bar, int dx, bool activeVoiceOnly) const
{
    DrawTupletParts(dc, GetBarParts(bar, bar).front().tuplets, dx, activeVoiceOnly);
}
