// VoiceAutoBeams.cpp: which consecutive events of a voice share a beam.
//
// Bar by bar, the main events are walked with the time position in the bar;
// a new group may begin at every multiple of the beat group length c (from the
// meter and the staff bar's beaming grade) and a group closes when it has
// gathered c ticks. User marks on events (bit 0 start, bit 1 end) override the
// beat: a user group runs to its end mark, across barlines when needed. Beams
// that still cover the same events are reused, so that user settings survive.
#include "voices/Voice.h"

#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/Beam.h"
#include "voices/Event.h"
#include "voices/MeterRules.h"
#include "voices/NoteEvent.h"
#include "voices/StaffBar.h"

#include <algorithm>
#include <vector>

namespace {

struct Group
{
    bool open = false;
    bool user = false;
    Event* first = nullptr;
    Event* last = nullptr;
    int duration = 0;
    int count = 0;
};

bool IsBeamable(const Event* e)
{
    return e->_noteValue._nominalValue > 5 || (e->_beamUser & 1);
}

}  // namespace

int Voice::GetBeamGroupLength(int bar) const
{
    const MasterStaff* staff = GetMasterStaff();
    if (staff && staff->_beaming == -127)
        return 1;
    const StaffBar* sb = GetStaffBar(bar);
    if (sb)
        return sb->meter.GetBeamGroupLength(sb->beaminggrade);
    return Meter(1, 4, 4).GetBeamGroupLength(0);
}

void Voice::UnbeamEvent(Event* e)
{
    e->SetStateBits(kFmtHorizontal);
    e->_beamMember = e->_beamStart = e->_beamEnd = 0;
    SetUpdateFlags(4);
    e->ReleaseStemFromBeam();
}

Beam* Voice::CreateBeam(Event* first, Event* last)
{
    auto* beam = new Beam(this, first, last);
    beam->_noteSize = first->_noteSize;
    _beams.push_back(beam);
    return beam;
}

void Voice::CreateOrReuseBeam(Event* first, Event* last, std::vector<Beam*>& reusable)
{
    if (first->_beamUser & 1)
        last->_beamUser |= 2;
    else if (last->_beamUser & 2)
        first->_beamUser |= 1;
    if (first == last) {
        UnbeamEvent(first);
        return;
    }
    auto it = std::find_if(reusable.begin(), reusable.end(), [&](Beam* b) { return b->Covers(first, last); });
    if (it != reusable.end()) {
        Beam* beam = *it;
        beam->CollectEvents();
        // The bar's events let go of their stems before they were beamed again: the beam kept
        // its side, which the placing of beams does not decide anew, so its stems point there
        // again (else they would stand as each chord alone points them).
        if (beam->_location == Beam::ABOVE || beam->_location == Beam::BELOW)
            for (BeamStem& stem : beam->_eventStems)
                stem.event->SetStemByBeam(beam->_location == Beam::ABOVE ? 0 : 1);
        reusable.erase(it);
    } else {
        CreateBeam(first, last);
    }
    // A beam over a barline forbids a system break there.
    for (int b = first->_ibar + 1; b <= last->_ibar; ++b)
        if (MasterBar* mb = GetMasterBar(b))
            mb->_lineBreakWish = -1;
}

void Voice::DropUnusedBeams(std::vector<Beam*>& reusable, bool graces)
{
    for (auto it = reusable.begin(); it != reusable.end();) {
        Beam* b = *it;
        const bool grace = b->_from && b->_from->IsGrace();
        if (grace != graces) {
            ++it;
            continue;
        }
        b->ClearStems();
        _beams.erase(std::remove(_beams.begin(), _beams.end(), b), _beams.end());
        delete b;
        it = reusable.erase(it);
    }
}

void Voice::AutoBeamBar(int bar, int& carry, std::vector<Beam*>& reusable)
{
    const int c = GetBeamGroupLength(bar);
    const MasterStaff* staff = GetMasterStaff();
    const int restMode = staff ? staff->_restBeaming : 1;
    BarRecord& record = GetBarRecord(bar);
    Event* start = record._first;
    if (!start || start->_ibar != bar)
        return;
    bool onlyGraces = true;
    for (Event* e = start; e && e->_ibar == bar; e = e->_next)
        onlyGraces = onlyGraces && e->IsGrace();
    if (onlyGraces)
        return;

    int total = 0;
    if (carry >= 1) {
        const int m = record._count;
        if (carry >= m) {
            carry -= m;
            DropUnusedBeams(reusable, false);
            return;
        }
        int skipped = 0;
        while (start && start->_ibar == bar && skipped < carry) {
            if (!start->IsGrace())
                ++skipped;
            start = start->_next;
        }
        while (start && start->_ibar == bar && start->IsGrace())
            start = start->_next;
        carry = -1;
        if (!start || start->_ibar != bar) {
            DropUnusedBeams(reusable, false);
            return;
        }
        total = start->_time;
    }
    for (Event* e = start; e && e->_ibar == bar; e = e->_next)
        if (!e->IsGrace())
            UnbeamEvent(e);

    Group g;
    auto flush = [&]() {
        if (g.open)
            CreateOrReuseBeam(g.first, g.last, reusable);
        g = Group();
    };
    auto open = [&](Event* e, bool user) {
        g = Group();
        g.open = true;
        g.user = user;
        g.first = g.last = e;
        g.count = 1;
    };
    Event* lastOfBar = nullptr;
    for (Event* e = start; e && e->_ibar == bar; e = e->_next) {
        lastOfBar = e;
        if (e->IsGrace())
            continue;
        if (IsBeamable(e)) {
            if (e->_beamUser & 1) {
                flush();
                open(e, true);
            } else if (c > 0 && total % c == 0 && !g.user) {
                flush();
                if (!(e->IsRest() && restMode != 0))
                    open(e, false);
            } else if (g.open) {
                if (!e->IsRest()) {
                    ++g.count;
                    g.last = e;
                } else if (restMode == 2) {
                    if (g.user)
                        ++g.count;
                    else
                        flush();
                } else if (restMode == 1) {
                    ++g.count;
                } else {
                    ++g.count;
                    g.last = e;
                }
            } else if (!(e->IsRest() && restMode != 0)) {
                open(e, false);
            }
        } else {
            if (e->_beamUser & 2)
                g.last = e;
            else
                flush();
        }
        g.duration += e->_duration;
        if ((e->_beamUser & 2) || (g.duration == c && !g.user)) {
            flush();
            g.duration = 0;
        }
        total += e->_duration;
    }
    if (g.open) {
        carry = 0;
        if (g.first->_beamUser & 1) {
            Event* e = lastOfBar ? lastOfBar->_next : nullptr;
            bool done = false;
            for (; e; e = e->_next) {
                if (e->IsGrace())
                    continue;
                if (e->_beamUser & 2) {
                    ++carry;
                    CreateOrReuseBeam(g.first, e, reusable);
                    g = Group();
                    done = true;
                    break;
                }
                if (e->_noteValue._nominalValue < 6) {
                    flush();
                    done = true;
                    break;
                }
                ++carry;
                g.last = e;
            }
            if (!done)
                flush();
        } else {
            flush();
        }
    }
    DropUnusedBeams(reusable, false);
}

void Voice::AutoBeamGraceNotes(int bar, std::vector<Beam*>& reusable)
{
    Event* first = GetBarRecord(bar)._first;
    if (!first || first->_ibar != bar) {
        DropUnusedBeams(reusable, true);
        return;
    }
    for (Event* e = first; e && e->_ibar == bar; e = e->_next)
        if (e->IsGrace())
            UnbeamEvent(e);
    Event* runFirst = nullptr;
    Event* runLast = nullptr;
    int count = 0;
    int kind = 0;
    auto close = [&]() {
        if (count >= 2)
            CreateOrReuseBeam(runFirst, runLast, reusable);
        runFirst = runLast = nullptr;
        count = 0;
    };
    for (Event* e = first; e && e->_ibar == bar;) {
        const bool member = e->IsGrace() && e->_noteValue._nominalValue > 5 && !e->_beamMember;
        if (member && count == 0) {
            runFirst = runLast = e;
            count = 1;
            kind = e->GetGraceKind();
            e = e->_next;
        } else if (member && e->GetGraceKind() == kind) {
            runLast = e;
            ++count;
            e = e->_next;
        } else if (count > 0) {
            const bool again = count >= 2;
            close();
            if (!again)
                e = e->_next;   // a single grace note: the event that ended it is passed over
        } else {
            e = e->_next;
        }
    }
    close();
    DropUnusedBeams(reusable, true);
}

void Voice::AutoCreateBeams()
{
    // The pieces of beams split at system lines are joined first: the list is rebuilt whole.
    MergeSplitBeams();
    int carry = 0;
    // The beams of each bar, gathered once: one pass over the list, not one per bar.
    std::vector<std::vector<Beam*>> byBar(static_cast<size_t>(GetBarCount()));
    for (Beam* b : _beams) {
        const int from = b->StartBar();
        if (from >= 0 && from < GetBarCount())
            byBar[static_cast<size_t>(from)].push_back(b);
    }
    for (int bar = 0; bar < GetBarCount(); ++bar) {
        std::vector<Beam*>& reusable = byBar[static_cast<size_t>(bar)];
        AutoBeamBar(bar, carry, reusable);
        AutoBeamGraceNotes(bar, reusable);
        GetBarRecord(bar).ClearFlags(BarRecord::kChanged);
    }
}

void Voice::AutoCreateBeams(int& first, int& last)
{
    const int bars = GetBarCount();
    first = std::max(first, 0);
    last = std::min(last, bars - 1);
    // Beamed from its first bar on, each bar's beams depend on the bars before it only
    // through a beam over a bar line; a bar changed outside the window would lose its beams.
    bool whole = first > last;
    for (int bar = 0; bar < bars && !whole; ++bar)
        whole = (bar < first || bar > last) && GetBarRecord(bar).TestFlags(BarRecord::kChanged);
    if (whole) {
        AutoCreateBeams();
        first = 0;
        last = bars - 1;
        return;
    }
    MergeSplitBeams();
    // The beams of each bar, and those over a bar line: their bars are beamed together, as
    // the events of the second bar belong to a beam of the first (the events' own marks may
    // be left from an earlier beaming and do not tell).
    std::vector<std::vector<Beam*>> byBar(static_cast<size_t>(bars));
    std::vector<std::pair<int, int>> over;
    for (Beam* b : _beams) {
        const int from = b->StartBar();
        if (from < 0 || from >= bars)
            continue;
        byBar[static_cast<size_t>(from)].push_back(b);
        const int to = b->EndBar();
        if (to > from)
            over.emplace_back(from, to);
    }
    const auto widen = [&] {
        for (bool widened = true; widened;) {
            widened = false;
            for (const auto& [from, to] : over) {
                if (from < first && to >= first) {
                    first = from;
                    widened = true;
                }
                if (from <= last && to > last) {
                    last = std::min(to, bars - 1);
                    widened = true;
                }
            }
        }
    };
    widen();
    // A beam over the bar line after the window, made now, takes the next bar in too.
    int carry = 0;
    int bar = first;
    for (; bar < bars && bar <= last; ++bar) {
        std::vector<Beam*>& reusable = byBar[static_cast<size_t>(bar)];
        AutoBeamBar(bar, carry, reusable);
        AutoBeamGraceNotes(bar, reusable);
        GetBarRecord(bar).ClearFlags(BarRecord::kChanged);
        if (carry > 0 && bar == last && last < bars - 1) {
            ++last;
            widen();
        }
    }
    last = bar - 1;
}

void Voice::BeamTogether(Event* first, Event* last)
{
    for (Event* e = first; e; e = e->_next) {
        const auto* n = dynamic_cast<const NoteEvent*>(e);
        if (!n || !(e->_noteValue._nominalValue > 5 || n->_tremoloKind == 2))
            return;
        if (e == last)
            break;
    }
    for (Event* e = first; e; e = e->_next) {
        UnbeamEvent(e);
        e->_beamUser = 0;
        if (e == last)
            break;
    }
    first->_beamUser |= 1;
    last->_beamUser |= 2;
    SetUpdateFlags(12);
    GetBarRecord(first->_ibar).SetFlags(BarRecord::kChanged);
    GetBarRecord(last->_ibar).SetFlags(BarRecord::kChanged);
}

void Voice::Unbeam(Event* first, Event* last)
{
    std::vector<const Event*> unbeamed;
    for (Event* e = first; e; e = e->_next) {
        if (dynamic_cast<NoteEvent*>(e) && e->_noteValue._nominalValue > 5) {
            UnbeamEvent(e);
            e->_beamUser = 3;
            unbeamed.push_back(e);
        }
        if (e == last)
            break;
    }
    // A beam none of whose events is beamed any more goes now, as the next beaming would drop it:
    // kept, it would still name its events, and the voice as written here would read back with
    // them beamed again (an undo step's record of the voice would not be the voice).
    const auto gone = [&](const Beam* beam) {
        bool touched = false;
        for (const BeamStem& stem : beam->_eventStems) {
            if (!stem.event || stem.event->_beamMember)
                return false;
            touched = touched || std::find(unbeamed.begin(), unbeamed.end(), stem.event) != unbeamed.end();
        }
        return touched;
    };
    for (auto it = _beams.begin(); it != _beams.end();) {
        Beam* beam = *it;
        if (beam->_eventStems.empty() || !gone(beam)) {
            ++it;
            continue;
        }
        beam->ClearStems();
        it = _beams.erase(it);
        delete beam;
    }
    SetUpdateFlags(12);
    GetBarRecord(first->_ibar).SetFlags(BarRecord::kChanged);
    GetBarRecord(last->_ibar).SetFlags(BarRecord::kChanged);
}
