// ChordSymbolLayout.cpp: time columns, room and places of the chord symbols of a bar.
#include "layout/format/ChordSymbolLayout.h"

#include "document/MasterBar.h"
#include "document/Piece.h"
#include "notation/EventChord.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kChordAddition = 4;

Event* FirstInBar(Voice& voice, int bar)
{
    if (bar >= voice.GetBarCount())
        return nullptr;
    Event* e = voice.GetBarRecord(bar)._first;
    return e && e->_ibar == bar ? e : nullptr;
}

// Calls `f` (event, chord) for every chord symbol of the bar's events, voice by voice.
template <typename F>
void ForEachChord(Piece& piece, int bar, F&& f)
{
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (Event* e = FirstInBar(*piece.GetVoice(v), bar); e && e->_ibar == bar; e = e->_next)
            for (EventAddition* a : e->_additions)
                if (a->GetAdditionType() == kChordAddition)
                    f(*e, *static_cast<EventChord*>(a));
}

// The chord's time in the bar; a time beyond its event's end is taken as the event's end.
int ChordTime(const Event& e, const EventChord& chord)
{
    const int offset = chord.GetTimeOffset();
    if (offset <= 0)
        return e._time;
    return e._time + std::min(offset, std::max(0, e.GetDuration()));
}

int NodeAt(const MasterBar& master, int time)
{
    const std::vector<TimeNode>& nodes = master._timeNodes;
    auto at = std::lower_bound(nodes.begin(), nodes.end(), time, [](const TimeNode& n, int t) { return n.time < t; });
    return at != nodes.end() && at->time == time ? static_cast<int>(at - nodes.begin()) : -1;
}

// The x of a time from the bar's start: its column's, else between the columns around it.
int XOfTime(const MasterBar& master, int time)
{
    const int content = master.GetLeadWidth();
    const std::vector<TimeNode>& nodes = master._timeNodes;
    if (nodes.empty())
        return content;
    auto after = std::lower_bound(nodes.begin(), nodes.end(), time, [](const TimeNode& n, int t) { return n.time < t; });
    if (after != nodes.end() && after->time == time)
        return content + after->x;
    if (after == nodes.begin())
        return content + after->x;
    const TimeNode& before = *(after - 1);
    int nextTime = master._workNode.time;
    int nextX = master._endX - master._xPos - content;
    if (after != nodes.end()) {
        nextTime = after->time;
        nextX = after->x;
    }
    if (nextTime <= before.time)
        return content + before.x;
    const long long part = static_cast<long long>(nextX - before.x) * (time - before.time) / (nextTime - before.time);
    return content + before.x + static_cast<int>(part);
}

}  // namespace

bool AddChordSymbolColumns(Piece& piece, int bar)
{
    MasterBar* master = piece.GetBarList().GetBarChecked(bar);
    bool added = false, any = false;
    ForEachChord(piece, bar, [&](Event& e, EventChord& chord) {
        any = true;
        if (chord.GetTimeOffset() <= 0 || e.IsGrace())
            return;
        const int time = ChordTime(e, chord);
        std::vector<TimeNode>& nodes = master->_timeNodes;
        auto at = std::lower_bound(nodes.begin(), nodes.end(), time, [](const TimeNode& n, int t) { return n.time < t; });
        if (at != nodes.end() && at->time == time)
            return;
        // A column no voice has an event at: the voices pass it by, and the springs of the
        // events held over it are shared at it by time.
        nodes.insert(at, TimeNode{time, 0, {}});
        added = true;
    });
    if (!added)
        return any;
    for (int v = 0; v < piece.NumVoices() && v < Piece::kMaxVoices; ++v)
        if (FirstInBar(*piece.GetVoice(v), bar))
            piece.GetVoice(v)->AssignSyncNodes(v, bar);
    return any;
}

void GiveChordSymbolsRoom(Piece& piece, int bar)
{
    MasterBar* master = piece.GetBarList().GetBarChecked(bar);
    std::vector<DynDist>& springs = master->_springs;
    const int nodes = master->NumNodes();
    if (nodes == 0 || static_cast<int>(springs.size()) != nodes + 1)
        return;
    // Per staff and column: how far the chords there reach left and right of it.
    struct Reach
    {
        int left = 0;
        int right = 0;
        int gap = 0;
    };
    std::map<const void*, std::map<int, Reach>> staves;
    ForEachChord(piece, bar, [&](Event& e, EventChord& chord) {
        const int node = NodeAt(*master, ChordTime(e, chord));
        if (node < 0)
            return;
        const CRect box = chord.GetBounds();
        if (box.Width() <= 0)
            return;
        // The chord's place from its time's x: its default place and the user's offset.
        const int shift = chord.GetSymbol()->GetPos().x - chord._timeX;
        auto [it, fresh] = staves[e.GetMasterStaff()].try_emplace(node);
        Reach& r = it->second;
        const int left = shift + box.left;
        const int right = shift + box.right;
        r.left = fresh ? left : std::min(r.left, left);
        r.right = fresh ? right : std::max(r.right, right);
        r.gap = std::max(r.gap, box.Height() / 3);
    });
    auto widen = [&](int from, int to, int need) {
        // Springs from + 1 .. to lie between column `from` and column `to` (the bar's end
        // for `to` = the number of columns).
        int length = 0, minimum = 0;
        for (int k = from + 1; k <= to; ++k) {
            length += springs[static_cast<size_t>(k)]._d;
            minimum += springs[static_cast<size_t>(k)]._min;
        }
        DynDist& last = springs[static_cast<size_t>(to)];
        if (length < need)
            last.AddKeepRatio(need - length);
        if (minimum < need) {
            last._min += need - minimum;
            last.UpdateMinus();
        }
    };
    for (auto& [staff, columns] : staves) {
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            auto next = std::next(it);
            if (next != columns.end())
                widen(it->first, next->first, it->second.right - next->second.left + it->second.gap);
            else
                widen(it->first, nodes, it->second.right);
        }
    }
}

void PlaceChordSymbols(Piece& piece, int bar)
{
    const MasterBar* master = piece.GetBarList().GetBarChecked(bar);
    struct Placed
    {
        int time;
        int top;   // the highest y reached by the chords of that time so far, from the line
    };
    for (int v = 0; v < piece.NumVoices(); ++v)
        for (Event* e = FirstInBar(*piece.GetVoice(v), bar); e && e->_ibar == bar; e = e->_next) {
            std::vector<Placed> placed;
            for (EventAddition* a : e->_additions) {
                if (a->GetAdditionType() != kChordAddition)
                    continue;
                auto& chord = *static_cast<EventChord*>(a);
                const int time = ChordTime(*e, chord);
                const int x = time == e->_time ? 0 : XOfTime(*master, time) - e->_xPos;
                // A chord of a time that has one already stands above it, a fifth of its
                // height apart.
                int raise = 0;
                const CRect box = chord.GetBounds();
                auto below = std::find_if(placed.begin(), placed.end(), [time](const Placed& p) { return p.time == time; });
                if (below != placed.end()) {
                    raise = -below->top + std::max(0, static_cast<int>(box.bottom)) + box.Height() / 5;
                    below->top = -raise + box.top;
                } else {
                    placed.push_back({time, box.top});
                }
                // Placed afresh each time: an event whose symbols nothing else arranges (a
                // rest) would keep the place the chord had when it was made.
                chord._timeX = x;
                chord._stackRaise = raise;
                chord.AlignToEvent();
            }
        }
}
