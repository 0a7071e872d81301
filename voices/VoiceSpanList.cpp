// VoiceSpanList.cpp: the voice's spans across system lines (a part per line, joined again
// later), their layout and drawing by bar, and lookups over the list.
#include "voices/Voice.h"

#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "voices/Event.h"

#include <algorithm>
#include <memory>

int Voice::LastBarOfLine(int bar) const
{
    // Line breaking gives every bar the last bar of its system; a bar not laid out yet ends its own line.
    const MasterBar* start = GetMasterBar(bar);
    if (!start || start->_lineNumber < 0 || start->_lastBarnumInLine < bar)
        return bar;
    return std::min<int>(start->_lastBarnumInLine, GetBarCount() - 1);
}

bool EventChainContains(const Event* first, const Event* last, const Event* e)
{
    for (const Event* at = first; at; at = at->_next) {
        if (at == e)
            return true;
        if (at == last)
            break;
    }
    return false;
}

void Voice::BreakSpans()
{
    // Parts appended during the walk are walked too: a span over three lines becomes three parts.
    for (size_t i = 0; i < _spans.size(); ++i) {
        SpannedObject* span = _spans[i];
        if (!span->CrossesBars())
            continue;
        int from = span->GetFromBar();
        if (from < 0) {
            ReportProblem("Voice::BreakSpans -> ibFrom < 0");
            from = 0;
        }
        const int to = span->GetToBar();
        const int lineEnd = LastBarOfLine(from);
        if (to <= lineEnd)
            continue;
        span->PrepareBreak();
        span->Deselect();
        SpannedObject* part = span->Clone().release();
        _spans.push_back(part);
        ++_spanTailCount;
        // A part cut again where the lines moved keeps the parts after it.
        MSpan* after = span->_next;
        span->OnBrokenEnd();
        span->_barto = static_cast<int16_t>(lineEnd);
        span->_next = part;
        part->OnBrokenStart();
        part->_barfrom = static_cast<int16_t>(lineEnd + 1);
        part->_prev = span;
        part->_next = after;
        if (after)
            after->_prev = part;
    }
}

void Voice::AdoptWholeCopies()
{
    size_t primary = _spans.size() - static_cast<size_t>(std::max(_spanTailCount, 0));
    for (size_t i = primary; i < _spans.size(); ++i) {
        if (_spans[i]->IsBroken())
            continue;
        // A part that lost both links stands alone now: it joins the primary spans.
        std::swap(_spans[i], _spans[primary]);
        ++primary;
        --_spanTailCount;
    }
}

void Voice::DumpSpans(int fromBar, int toBar) const
{
    Trace("\nAusgabe der Spans:\n");
    Trace("(nach Behandlung der Takte %d bis %d)\n", fromBar, toBar);
    if (_spans.empty()) {
        Trace(" k e i n e\n");
        return;
    }
    const int copies = std::clamp(_spanTailCount, 0, static_cast<int>(_spans.size()));
    const int primary = static_cast<int>(_spans.size()) - copies;
    Trace("Zuerst die %d Originalb\xf6gen bzw. deren Anf\xe4nge\ndanach die %d durch Umbruch erzeugten.\n",
          primary, copies);
    Trace("=== Originale B\xf6gen:\n");
    for (int i = 0; i < static_cast<int>(_spans.size()); ++i) {
        if (i == primary)
            Trace("=== Durch Umbruch erzeugte B\xf6gen:\n");
        Trace(" %2d: ", i);
        _spans[static_cast<size_t>(i)]->Dump();
    }
}

int Voice::FindSlurFrom(const Event* event, int start) const
{
    for (int i = std::max(start, 0); i < static_cast<int>(_spans.size()); ++i)
        if (dynamic_cast<const Slur*>(_spans[static_cast<size_t>(i)]) && _spans[static_cast<size_t>(i)]->_from == event)
            return i;
    return -1;
}

void Voice::LayoutSpans(int fromBar, int toBar)
{
    for (SpannedObject* span : _spans) {
        const int from = span->GetFromBar();
        if (from < fromBar || (toBar >= 0 && from > toBar))
            continue;
        LayoutSpan(*span);
    }
}

void Voice::LayoutSpan(SpannedObject& span)
{
    // An end fixed at a bar runs from that bar's content, or to that bar's end.
    const MasterBar* start = span._barfrom >= 0 ? GetMasterBar(span._barfrom) : nullptr;
    const MasterBar* end = span._barto >= 0 ? GetMasterBar(span._barto) : nullptr;
    span.Layout(start ? start->GetContentXPos() : 0, end ? end->_endX : 0);
}

void Voice::DrawSpansOfBar(XDC& dc, int bar, int dx) const
{
    for (SpannedObject* span : _spans)
        if (span->GetFromBar() == bar)
            span->Draw(dc, dx);
}
