// VoiceFormatBar.cpp: a voice's share of the horizontal layout of a bar: the
// springs of its events and grace runs, its entries in the bar's sync nodes, and
// the x positions of its events once the piece has spaced those nodes.
#include "voices/Voice.h"

#include "core/app/ProcessServices.h"
#include "core/diag/ProblemList.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/AttachedShapes.h"
#include "voices/DistanceTable.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const DistanceTable& TableOf(const Voice* voice)
{
    static const DistanceTable defaults;
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    return piece ? piece->GetDistanceTable() : defaults;
}

double ScaleOf(const Voice* voice)
{
    const MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
    return staff ? staff->_scale : 1.0;
}

// A staff setting: scaled and rounded half away from zero.
int StaffScaled(const Voice* voice, int value)
{
    return Round(value * ScaleOf(voice));
}

// A table length for the event: scaled by the staff's music font for the event's note
// size and truncated, so that grace and cue notes take less room.
int EventScaled(const Event& e, int value)
{
    const Voice* voice = e.GetVoice();
    const MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
    if (!staff)
        return value;
    return static_cast<int>(value * static_cast<double>(StaffFont::SizeFactor(staff, e._noteSize)));
}

// Component k of the inside width record of the bar after `bar` (0 for the last bar):
// 8 the room of a clef change at the barline, 13 the room the next bar's lead needs.
int NextLeadComponent(const Voice& voice, int bar, int k)
{
    if (bar + 1 >= voice.GetBarCount())
        return 0;
    const MasterBar* next = voice.GetMasterBar(bar + 1);
    return next ? next->_layout[MasterBar::kInsideRecord + k] : 0;
}

bool InBar(const Event* e, int bar)
{
    return e && e->_ibar == bar;
}

// The room a glissando line needs between its note and the next: a line squeezed between
// two heads is a stroke that reads as nothing, and a wave of one glyph no wave at all.
constexpr int kGlissandoSteps = 6;

int GlissandoRoom(const Event& e)
{
    for (const EventAddition* a : e._additions)
        if (a && TheAttachedShapes().IsGlissando(*a))
            return e.ToStaffUnits(kGlissandoSteps);
    return 0;
}

// The voice's spacing lengths for its events, with the distance table and the staff found
// once for a bar: each event asked for them alone finds the piece and the staff again. An
// event of another voice (none should be in the bar) is asked itself.
class BarSpacing
{
public:
    explicit BarSpacing(const Voice& voice)
        : _voice(&voice), _table(TableOf(&voice)), _staff(voice.GetMasterStaff())
    {
    }
    int Distance(const Event& e) const
    {
        return Own(e) ? Scaled(e, _table.GetDistance(e.GetShownValue())) : e.GetSpacingDistance();
    }
    int BarEnd(const Event& e) const
    {
        return Own(e) ? Scaled(e, _table.GetBarEndDistance(e.GetShownValue())) : e.GetBarEndSpacing();
    }
    int BarStart(const Event& e) const
    {
        return Own(e) ? Scaled(e, _table.GetMinGap(e.GetShownValue()._nominalValue)) : e.GetBarStartSpacing();
    }

private:
    bool Own(const Event& e) const { return e.GetVoice() == _voice; }
    // As EventScaled does for the event's own voice.
    int Scaled(const Event& e, int value) const
    {
        if (!_staff)
            return value;
        return static_cast<int>(value * static_cast<double>(StaffFont::SizeFactor(_staff, e._noteSize)));
    }

    const Voice* _voice;
    const DistanceTable& _table;
    const MasterStaff* _staff;
};

int XOf(const Event* e)
{
    return e->_xPos + e->_xShift + e->_dxUser;
}

}  // namespace

int Event::GetSpacingDistance() const
{
    return EventScaled(*this, TableOf(_pVoice).GetDistance(GetShownValue()));
}

int Event::GetBarEndSpacing() const
{
    return EventScaled(*this, TableOf(_pVoice).GetBarEndDistance(GetShownValue()));
}

int Event::GetBarStartSpacing() const
{
    return GetMinGap();
}

int Event::GetMinGap() const
{
    return EventScaled(*this, TableOf(_pVoice).GetMinGap(GetShownValue()._nominalValue));
}

void Voice::FormatBars(int first, int last)
{
    for (int b = std::max(first, 0); b <= last && b < GetBarCount(); ++b)
        FormatBar(b);
}

void Voice::FormatBar(int bar)
{
    BarRecord& record = GetBarRecord(bar);
    const DistanceTable& table = TableOf(this);
    const int startGap = StaffScaled(this, table._startMinGap);
    const int endGap = StaffScaled(this, table._endMinGap);
    Event* first = record._first;
    if (record._count == 0 || !InBar(first, bar)) {
        if (record._count != 0)
            ReportProblem("Error #49 fixed while formatting voice in bar %d.", bar);
        const int w = StaffScaled(this, table.GetEmptyBarWidth());
        record._dist = DynDist::DynDistFromLength(w, w / 2);
        return;
    }
    for (Event* e = first; InBar(e, bar); e = e->_next)
        e->_dist.Reset();

    const BarSpacing spacing(*this);
    auto setSpring = [&spacing](Event* r, Event* e) {
        r->_dist = DynDist::DynDistFromLength(spacing.Distance(*r),
                                              r->GetRightExtent() + GlissandoRoom(*r) + e->GetLeftExtent());
    };

    Event* r = nullptr;   // the last main event
    Event* e = first;
    while (InBar(e, bar)) {
        if (!e->IsGrace()) {
            if (!r)
                record._dist = DynDist::DynDistFromLength(spacing.BarStart(*e), e->GetLeftExtent() + startGap);
            else
                setSpring(r, e);
            r = e;
            e = e->_next;
            continue;
        }

        // A run of grace notes: its accumulated spring S, and the spring P of a
        // post-grace that follows the main note it belongs to.
        Event* const g0 = e;
        int kind = g0->GetGraceKind();
        bool post = kind == 2;
        DynDist sum, postSpring;
        Event* firstPartEnd = nullptr;
        const int left0 = g0->GetFullLeftWidth();
        if (r) {
            const int right = r->GetFullRightWidth();
            const DynDist d(right + left0 + 150, 50, 150, right + left0);
            sum.Add(d);
            if (post)
                postSpring = d;
        } else {
            sum.Add(DynDist(left0 + 50, 100, 50, left0));
        }
        Event* q = g0;
        while (InBar(q->_next, bar) && q->_next->IsGrace()) {
            Event* c = q->_next;
            const int right = q->GetFullRightWidth(), left = c->GetFullLeftWidth();
            q->_dist = DynDist(right + left + 50, 50, 50, right + left);
            sum.Add(q->_dist);
            if (c->GetGraceKind() != kind) {
                firstPartEnd = q;
                kind = c->GetGraceKind();
                post = false;
            }
            q = c;
        }
        Event* main = InBar(q->_next, bar) ? q->_next : nullptr;
        if (main) {
            const int right = q->GetFullRightWidth(), left = main->GetFullLeftWidth();
            q->_dist = DynDist(right + left + 50, 50, 50, right + left);
            sum.AddFixed(right + left);
            if (r) {
                setSpring(r, main);
                const int c = std::max(sum._min, r->_dist._min);
                const int g = std::max(sum._d, r->_dist._d);
                r->_dist = DynDist(g, 2 * r->_dist._d, g - c, c);
                if (post)
                    q->_dist = postSpring;
                else if (firstPartEnd)
                    firstPartEnd->_dist = postSpring;
            } else {
                record._dist = DynDist::DynDistFromLength(std::max(sum._d, spacing.BarStart(*main) + sum._min / 10),
                                                          sum._min + startGap);
            }
            r = main;
            e = main->_next;
            continue;
        }

        // The run ends the bar.
        const int right = q->GetFullRightWidth();
        q->_dist = DynDist(right + 50, 50, 50, right);
        sum.Add(q->_dist);
        if (!r) {
            // Only grace notes: they are spaced as ordinary notes.
            for (Event* x = first; InBar(x, bar); x = x->_next)
                x->_grace = static_cast<uint8_t>(x->_grace & ~3);
            CalcEventtimesForBar(bar);
            FormatBar(bar);
            return;
        }
        if (kind == 1)
            for (Event* x = g0; x != q->_next; x = x->_next)
                x->_grace = static_cast<uint8_t>((x->_grace & ~3) | 3);
        const int f = std::max(r->GetFullRightWidth() + NextLeadComponent(*this, bar, 13), sum._min);
        const int h = spacing.BarEnd(*r);
        const int l = std::max(sum._d, h);
        r->_dist = DynDist(l, 2 * h, l - f, f);
        if (post)
            q->_dist = postSpring;
        return;
    }
    if (r)
        r->_dist = DynDist::DynDistFromLength(spacing.BarEnd(*r), r->GetRightExtent() + GlissandoRoom(*r) + endGap
                                                                         + NextLeadComponent(*this, bar, 8));
}

void Voice::StretchUnderfullBar(int bar)
{
    const BarRecord& record = GetBarRecord(bar);
    MasterBar* master = GetMasterBar(bar);
    if (!master || record._count == 0 || !InBar(record._first, bar) || master->_timeNodes.empty())
        return;
    const int missing = master->_nominalLength - record._totalTicks;
    if (missing < 1 || master->_nominalLength <= 0)
        return;
    Event* last = record._first;
    while (InBar(last->_next, bar))
        last = last->_next;
    if (last->_time != master->_timeNodes.back().time)
        return;
    const int width = StaffScaled(this, TableOf(this).GetEmptyBarWidth());
    const int length = std::max(static_cast<int>(static_cast<int64_t>(missing) * width / master->_nominalLength),
                                StaffScaled(this, 1000));
    const int minimum = last->GetFullRightWidth() + NextLeadComponent(*this, bar, 13);
    last->_dist = DynDist::DynDistFromLength(length, minimum);
}

void Voice::RegisterSyncNodes(int bar, int voiceBit)
{
    MasterBar* master = GetMasterBar(bar);
    if (!master)
        return;
    const BarRecord& record = GetBarRecord(bar);
    std::vector<TimeNode>& nodes = master->_timeNodes;
    for (Event* e = record._first; InBar(e, bar); e = e->_next) {
        if (e->IsGrace())
            continue;
        auto at = std::lower_bound(nodes.begin(), nodes.end(), e->_time,
                                   [](const TimeNode& n, int t) { return n.time < t; });
        if (at == nodes.end() || at->time != e->_time)
            at = nodes.insert(at, TimeNode{e->_time, 0, {}});
        at->voices.set(static_cast<size_t>(voiceBit));
    }
    TimeNode& end = master->_workNode;
    if (record._totalTicks < end.time)
        return;
    if (record._totalTicks > end.time) {
        end.time = record._totalTicks;
        end.voices.reset();
    }
    end.voices.set(static_cast<size_t>(voiceBit));
}

void Voice::AssignSyncNodes(int voiceBit, int bar)
{
    const MasterBar* master = GetMasterBar(bar);
    if (!master)
        return;
    Event* cursor = GetBarRecord(bar)._first;
    auto skipGraces = [bar](Event* e) {
        while (InBar(e, bar) && e->IsGrace())
            e = e->_next;
        return InBar(e, bar) ? e : nullptr;
    };
    cursor = skipGraces(cursor);
    for (size_t i = 0; i < master->_timeNodes.size() && cursor; ++i) {
        if (!master->_timeNodes[i].voices.test(static_cast<size_t>(voiceBit)))
            continue;
        cursor->_iSyncnode = static_cast<int32_t>(i);
        cursor = skipGraces(cursor->_next);
    }
}

void Voice::PlaceEventsInBar(int bar)
{
    const MasterBar* master = GetMasterBar(bar);
    const BarRecord& record = GetBarRecord(bar);
    Event* first = record._first;
    if (!master || !InBar(first, bar))
        return;
    const int barX = master->_xPos;
    const int content = master->GetLeadWidth();
    if (!InBar(first->_next, bar) && (first->_display & kBarCentered)) {
        first->_xLine = master->_centreX;
        first->_xPos = first->_xLine - barX;
        first->CalcAdditionPositions();
        return;
    }
    std::vector<Event*> pending;   // grace notes placed but not yet moved to their note
    bool post = false;
    int s = 0, lastLength = 0, kind = 0;
    Event* previous = nullptr;
    auto move = [&](int m) {
        for (Event* g : pending) {
            g->_xPos += m;
            g->_xLine += m;
        }
        pending.clear();
    };
    for (Event* e = first; InBar(e, bar); e = e->_next) {
        if (!e->IsGrace()) {
            const int node = e->_iSyncnode;
            const int x = content + (node >= 0 && node < master->NumNodes() ? master->_timeNodes[static_cast<size_t>(node)].x : 0);
            e->_xPos = x;
            e->_xLine = x + barX;
            if (!pending.empty())
                move(post ? lastLength : x - s);
            previous = e;
            continue;
        }
        if (pending.empty()) {
            kind = e->GetGraceKind();
            post = kind == 2 && previous;
            s = post ? XOf(previous) : 0;
        } else if (e->GetGraceKind() != kind) {
            move(lastLength);
            kind = e->GetGraceKind();
            post = false;
            s = 0;
        }
        e->_xPos = s;
        e->_xLine = s + barX;
        lastLength = e->_dist.GetForStretch(master->_stretchResult);
        s += lastLength;
        pending.push_back(e);
    }
    if (!pending.empty())
        move(post ? lastLength : master->_endX - s - barX);
    // A clef change that stands at an event takes the event's x.
    for (Event* e = first; InBar(e, bar); e = e->_next) {
        if (!e->GetAuxFlag())
            continue;
        MasterStaff* staff = e->GetMasterStaff();
        const int index = staff ? staff->FindClefChange({bar, e->_time}) : -1;
        if (index >= 0)
            staff->_clefChanges[static_cast<size_t>(index)].pos = e->_xPos + e->_xShift + e->_dxUser;
    }
    for (Event* e = first; InBar(e, bar); e = e->_next)
        e->CalcAdditionPositions();
}

void Voice::CalcBarExtents(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, GetBarCount() - 1);
    if (first > last)
        return;
    const bool whole = first == 0 && last == GetBarCount() - 1;
    for (int b = first; b <= last; ++b) {
        BarRecord& record = GetBarRecord(b);
        record._top = record._bottom = 0;
    }
    Event* start = GetFirstEvent();
    if (!whole) {
        // Bar records can be stale for empty bars: the walk starts at the first bar that has events.
        start = nullptr;
        for (int b = first; b <= last && !start; ++b) {
            const BarRecord& r = GetBarRecord(b);
            if (r._count > 0 && r._first && r._first->_ibar == b)
                start = r._first;
        }
    }
    for (Event* e = start; e && (whole || e->_ibar <= last); e = e->_next) {
        if (e->_extern != 0 || e->_ibar < first || e->_ibar >= GetBarCount())
            continue;
        int top = 0, bottom = 0;
        e->GetYRange(top, bottom);
        BarRecord& record = GetBarRecord(e->_ibar);
        record._top = std::min(record._top, top);
        record._bottom = std::max(record._bottom, bottom);
    }
}
