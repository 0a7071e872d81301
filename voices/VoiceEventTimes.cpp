// VoiceEventTimes.cpp: the start times of the events of one bar, grace notes and automatic tuplets.
//
// One walk over the bar's events in chain order keeps a running time t. Grace
// notes take no time: a run of g graces is placed at t - 120g .. t - 120 and
// shortens the sounding length of the event before it. Consecutive events with
// the same tuplet ratio form a group; the group's expected untupled length E is
// the base value times the ratio's denominator, and the group closes when the
// accumulated untupled length A reaches E (or doubles once when it runs over).
// Times inside a group are s + (num * A + den / 2) / den, rounded to the tick.
// Each closed group reuses the tuplet that started at its first event or gets a
// new automatic one; tuplets of the bar that no group reused are deleted.
#include "voices/Voice.h"

#include "core/app/Output.h"
#include "core/stream/FileDamage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/StaffBar.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kGraceTicks = 120;

int UntupledOf(const Event& e)
{
    int u = e._noteValue.GetUntupledTicks();
    // Chords are the only events with pitch; the cheap test spares a cast on every event.
    const NoteEvent* n = e.HasPitch() ? static_cast<const NoteEvent*>(&e)
                                      : e.IsRest() ? dynamic_cast<const NoteEvent*>(&e) : nullptr;
    if (n && n->_tremoloKind == 2)
        u /= 2;
    return u;
}

int BaseTicks(int nominal)
{
    return NoteValue(nominal, 0, 1, 1).GetTicks();
}

struct VoiceEventTimesGroup
{
    bool open = false;
    Event* first = nullptr;
    Event* last = nullptr;
    int s = 0;
    int nominal = 0;
    int num = 1;
    int den = 1;
    int expected = 0;
    int accumulated = 0;
    int doublings = 0;
    Tuplet* reused = nullptr;

    int TimeAfter() const { return s + (num * accumulated + den / 2) / den; }
};

}  // namespace

void Voice::CalcEventtimesForBar(int bar)
{
    CalcEventtimesForBarWith(bar, GetTupletsInBar(bar));
}

void Voice::CalcEventtimesForBars(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, GetBarCount() - 1);
    if (first > last)
        return;
    // The tuplets of each bar, gathered once: one pass over the list, not one per bar.
    // A bar's pass touches only tuplets that start in that bar, so the buckets stay valid.
    std::vector<std::vector<Tuplet*>> byBar(static_cast<size_t>(last - first + 1));
    for (Tuplet* t : _tuplets)
        if (t->_from && t->_from->_ibar >= first && t->_from->_ibar <= last)
            byBar[static_cast<size_t>(t->_from->_ibar - first)].push_back(t);
    for (int b = first; b <= last; ++b)
        CalcEventtimesForBarWith(b, std::move(byBar[static_cast<size_t>(b - first)]));
}

void Voice::RecountBarTimes(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, GetBarCount() - 1);
    while (last + 1 < GetBarCount()) {
        const BarRecord& next = GetBarRecord(last + 1);
        if (!next._first || next._first->_ibar != last + 1 || !next._first->IsGrace())
            break;
        ++last;
    }
    CalcEventtimesForBars(first, last);
}

void Voice::CalcEventtimesForBarWith(int bar, std::vector<Tuplet*> unused)
{
    try {
        MasterStaff* staff = GetMasterStaff();
        if (staff)
            staff->SetUpdateFlags(4);
        if (MasterBar* mb = GetMasterBar(bar))
            mb->SetUpdateFlags(2);
        BarRecord& record = GetBarRecord(bar);
        Event* e = record._first;
        if (!e || e->_ibar != bar) {
            record._totalTicks = 0;
            for (Tuplet* tu : unused) {
                _tuplets.erase(std::remove(_tuplets.begin(), _tuplets.end(), tu), _tuplets.end());
                delete tu;
            }
            return;
        }
        const StaffBar* staffBar = GetStaffBar(bar);
        const bool scaled = staffBar && staffBar->IsTimeScaled();

        int t = 0;
        int graceCount = 0;
        Event* graceFirst = nullptr;
        VoiceEventTimesGroup g;

        auto closeGroup = [&](Event* last) {
            if (g.reused) {
                g.reused->_to = last;
                g.reused->_ratio._beat = static_cast<uint8_t>(g.nominal);
                g.reused->CheckComplete();
                unused.erase(std::remove(unused.begin(), unused.end(), g.reused), unused.end());
            } else {
                TupletRatio ratio;
                ratio._norm = static_cast<uint8_t>(g.num);
                ratio._irr = static_cast<uint8_t>(g.den);
                ratio._beat = static_cast<uint8_t>(g.nominal);
                auto* tuplet = new Tuplet(this, g.first, last, ratio);
                tuplet->_moveFlags |= Tuplet::kAutomatic;
                _tuplets.push_back(tuplet);
            }
            g = VoiceEventTimesGroup();
        };
        auto placeGraces = [&](int before) {
            if (graceCount == 0)
                return;
            int k = graceCount;
            for (Event* x = graceFirst; k > 0 && x; x = x->_next, --k) {
                x->_time = before - kGraceTicks * k;
                x->SetPlayEnd(kGraceTicks);
            }
            if (Event* p = graceFirst->_prev)
                p->SetPlayEnd(p->_duration - kGraceTicks * graceCount);
            graceCount = 0;
            graceFirst = nullptr;
        };
        auto startGroup = [&](Event* x) {
            const NoteValue v = x->GetNoteValue();
            Tuplet* existing = nullptr;
            for (Tuplet* tu : unused)
                if (tu->_from == x)
                    existing = tu;
            g = VoiceEventTimesGroup();
            g.open = true;
            g.num = v._tupletNum;
            g.den = v._tupletDen;
            g.nominal = v._nominalValue;
            if (existing && !(existing->_moveFlags & Tuplet::kAutomatic)) {
                if (existing->_ratio._norm == v._tupletNum && existing->_ratio._irr == v._tupletDen &&
                    existing->_ratio._beat != 0)
                    g.nominal = existing->_ratio._beat;
                g.reused = existing;
            } else if (existing) {
                g.reused = existing;
            }
            g.expected = BaseTicks(g.nominal) * g.den;
            g.s = t;
            g.first = g.last = x;
            g.accumulated = UntupledOf(*x);
            t = g.TimeAfter();
        };

        for (; e && e->_ibar == bar; e = e->_next) {
            if (scaled)
                e->UpdateDuration();
            if (e->IsGrace()) {
                if (graceCount == 0)
                    graceFirst = e;
                ++graceCount;
                continue;
            }
            const NoteValue v = e->GetNoteValue();
            const bool tuplet = v._tupletNum != 1 || v._tupletDen != 1;
            const int start = t;
            // closeBefore / closeWith / startHere decide about the tuplet groups at e.
            bool closeBefore = false;
            bool closeWith = false;
            bool startHere = false;
            if (!tuplet) {
                closeBefore = g.open;
            } else if (!g.open) {
                startHere = true;
            } else if (v._tupletNum != g.num || v._tupletDen != g.den) {
                closeBefore = true;
                startHere = true;
            } else {
                g.accumulated += UntupledOf(*e);
                const int e2 = 2 * g.expected;
                if (g.accumulated == g.expected) {
                    closeWith = true;
                } else if (g.accumulated < g.expected) {
                    g.last = e;
                } else if (g.accumulated == e2) {
                    g.nominal -= 1;
                    g.expected = e2;
                    closeWith = true;
                } else if (g.accumulated < e2) {
                    ++g.doublings;
                    if (g.doublings == 1) {
                        g.nominal -= 1;
                        g.expected = e2;
                        g.last = e;
                    } else {
                        g.accumulated -= UntupledOf(*e);
                        closeBefore = true;
                        startHere = true;
                    }
                } else {
                    closeWith = true;
                }
            }
            placeGraces(start);
            e->_time = start;
            if (closeBefore)
                closeGroup(g.last);   // t already stands where the group ended
            if (startHere) {
                startGroup(e);
            } else if (g.open && !closeWith) {
                t = g.TimeAfter();
            } else if (closeWith) {
                t = g.TimeAfter();
                closeGroup(e);
            } else {
                t = e->_time + e->_duration;
            }
        }
        if (g.open) {
            if (g.reused) {
                g.reused->_to = g.last;
                g.reused->CheckComplete();
                unused.erase(std::remove(unused.begin(), unused.end(), g.reused), unused.end());
                g = VoiceEventTimesGroup();
            } else {
                closeGroup(g.last);
            }
        }
        placeGraces(t);
        record._totalTicks = t;
        if (scaled) {
            const int n = staffBar->_meterRatio[0];
            const int d = staffBar->_meterRatio[1];
            for (Event* x = record._first; x && x->_ibar == bar; x = x->_next)
                x->ScaleTime(n, d);
            if (d != 0)
                record._totalTicks = n * record._totalTicks / d;
        }
        for (Tuplet* tu : unused) {
            _tuplets.erase(std::remove(_tuplets.begin(), _tuplets.end(), tu), _tuplets.end());
            delete tu;
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        const std::string text = "Absturz beim CalcEventtimesForBar() in Takt " + std::to_string(bar) +
                                 "\n von System " + std::to_string(_staffIndex) + "/Stimme " +
                                 std::to_string(_voiceIndex);
        ErrorBox(text.c_str());
        throw;
    }
}
