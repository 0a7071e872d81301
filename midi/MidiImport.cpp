// MidiImport.cpp: import events, their distribution over bars, and the rhythm search.
#include "midi/MidiImport.h"

#include "core/app/ProcessServices.h"
#include "core/diag/ProblemList.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/diag/Trace.h"
#include "midi/MidiTrack.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

// -- divisions and schemes

DivisionTable::DivisionTable()
{
    auto add = [this](int id, std::pair<int, int> tuplet, int divisor, std::vector<int> parts) {
        _entries.push_back({id, tuplet, divisor, std::move(parts)});
    };
    add(0, {1, 1}, 1, {1});
    add(1, {1, 1}, 2, {1, 1});
    add(2, {1, 1}, 3, {1, 1, 1});
    add(3, {3, 2}, 2, {1, 1});
    add(4, {2, 3}, 3, {1, 1, 1});
    add(5, {1, 1}, 5, {1, 1, 1, 1, 1});
    add(6, {4, 5}, 5, {1, 1, 1, 1, 1});
    add(7, {1, 1}, 7, {1, 1, 1, 1, 1, 1, 1});
    add(8, {4, 7}, 7, {1, 1, 1, 1, 1, 1, 1});
    add(9, {2, 3}, 3, {2, 1});
    add(10, {1, 1}, 5, {2, 2, 1});
    add(11, {1, 1}, 1, {1});
}

int DivisionTable::AddEqualDivision(int n)
{
    // Found again rather than appended once more: the table would otherwise grow with every import.
    for (int i = 12; i < Count(); ++i)
        if (_entries[static_cast<size_t>(i)].divisor == n)
            return i;
    _entries.push_back({11, {1, 1}, n, std::vector<int>(static_cast<size_t>(n), 1)});
    return Count() - 1;
}

DivisionTable& TheDivisionTable()
{
    static DivisionTable table;
    return table;
}

const std::vector<int>& QuantisationScheme::Alternatives(int depth) const
{
    static const std::vector<int> none;
    if ((maxDepth != -1 && depth >= maxDepth) || levels.empty())
        return none;
    return levels[static_cast<size_t>(std::min<int>(depth, static_cast<int>(levels.size()) - 1))];
}

namespace {

// A level written with its optional ids: 3 and 4 come with triplets, 6 with quintuplets.
std::vector<int> QuantLevel(std::initializer_list<int> always, std::initializer_list<int> optional,
                            const QuantisationSettings& q)
{
    std::vector<int> level(always);
    for (int id : optional)
        if (((id == 3 || id == 4) && q.triplets) || (id == 6 && q.quintuplets))
            level.push_back(id);
    return level;
}

int QuantSplitDepth(const QuantisationScheme& scheme, int depth, int length, int grid, int found)
{
    const std::vector<std::vector<int>>& levels = scheme.levels;
    if (levels.empty())
        return found;
    const std::vector<int>& alternatives = levels[static_cast<size_t>(std::min<int>(depth, static_cast<int>(levels.size()) - 1))];
    for (int id : alternatives) {
        const Division& d = TheDivisionTable().Get(id);
        const int part = length * d.parts.front() / d.divisor;
        if (part >= grid && part < length)
            found = QuantSplitDepth(scheme, depth + 1, part, grid, std::max(found, depth));
    }
    return found;
}

}  // namespace

int FindMaxDepth(const QuantisationScheme& scheme, int barLength, int gridTicks)
{
    return QuantSplitDepth(scheme, 1, barLength, std::max(gridTicks, 1), 0);
}

void BuildQuantisationSchemes(MidiImportOptions& options, const std::vector<Meter>& meters)
{
    options.schemes.clear();
    const QuantisationSettings& q = options.quantisation;
    for (const Meter& meter : meters) {
        QuantisationScheme scheme;
        auto& L = scheme.levels;
        if (meter._kind != 1) {
            L.push_back(QuantLevel({1}, {4}, q));
        } else if (q.swing) {
            switch (meter._num[0]) {
            case 2: L = {{1}, {1, 9, 4}, {1}}; break;
            case 3: L = {QuantLevel({2}, {3}, q), QuantLevel({1}, {4}, q), {1}}; break;
            case 4: L = {{1}, {1}, {1, 9, 4}, {1}}; break;
            default: L = {{1}}; break;
            }
        } else {
            const int n = meter._num[0];
            switch (n) {
            case 1: break;
            case 2:
            case 4: L.push_back(QuantLevel({1}, {4, 6}, q)); break;
            case 3: L = {QuantLevel({2}, {3}, q), QuantLevel({1}, {4}, q)}; break;
            case 5: L = {{5}}; break;
            case 6: L = {{1}, QuantLevel({2}, {3}, q)}; break;
            case 7: L = {{7}}; break;
            case 8: L = {{1}}; break;
            case 10: L = {{10}}; break;
            case 48: L = {{2}, {1}, {1}}; break;
            default: {
                // One level per prime factor, the largest first.
                std::vector<int> factors;
                int rest = n;
                for (int p = 2; rest > 1 && p <= rest; ++p)
                    while (rest % p == 0) {
                        factors.push_back(p);
                        rest /= p;
                    }
                std::sort(factors.rbegin(), factors.rend());
                for (int p : factors)
                    L.push_back({p == 2 ? 1 : p == 3 ? 2 : TheDivisionTable().AddEqualDivision(p)});
                break;
            }
            }
            L.push_back(QuantLevel({1}, {4, 6}, q));
            L.push_back(QuantLevel({1}, {4, 6}, q));
        }
        scheme.maxDepth = FindMaxDepth(scheme, meter.GetBarLength(), q.gridTicks);
        options.schemes[meter] = std::move(scheme);
    }
}

// -- measures

int CalcCongruence(int a, int b, int c, int d)
{
    const int64_t lo = std::min(a, c), hi = std::max(a, c);
    const int64_t lo2 = std::min(b, d), hi2 = std::max(b, d);
    if (hi < lo2 && hi2 > lo)
        return static_cast<int>((lo2 - hi) * 100 / (hi2 - lo));
    return 0;
}

int EventCoverage(int start, int length, const ImportEvent& e)
{
    const int overlap = std::min(e.start + e.duration, start + length) - std::max(start, e.start);
    if (overlap <= 0 || e.duration <= 0)
        return 0;
    return (overlap * 100 + e.duration / 2) / e.duration;
}

int SpanCoverage(int start, int length, const ImportEvent& e)
{
    const int overlap = std::min(e.start + e.duration, start + length) - std::max(start, e.start);
    if (overlap <= 0 || length <= 0)
        return 0;
    return (overlap * 100 + length / 2) / length;
}

NoteValue AddNoteValues(const NoteValue& x, const NoteValue& y)
{
    if (x._tupletNum != y._tupletNum || x._tupletDen != y._tupletDen)
        throw std::logic_error("Incompatible ternary values");
    NoteValue sum = x;
    if (x._augmentation == 0 && y._augmentation == 0) {
        if (x._nominalValue == y._nominalValue) {
            sum._nominalValue = static_cast<uint8_t>(x._nominalValue - 1);
            return sum;
        }
        if (std::abs(x._nominalValue - y._nominalValue) == 1) {
            sum._nominalValue = std::min(x._nominalValue, y._nominalValue);
            sum._augmentation = 1;
            return sum;
        }
        throw std::logic_error("Non-addable nominal values");
    }
    if (x._augmentation == 1 && y._augmentation == 1 && x._nominalValue == y._nominalValue) {
        sum._nominalValue = static_cast<uint8_t>(x._nominalValue - 1);
        return sum;
    }
    throw std::logic_error("Non-addable values");
}

// -- import events

bool ImportEvent::AddNote(const MidiNote& note)
{
    for (const MidiNote& n : notes)
        if (n.key == note.key)
            return false;
    notes.push_back(note);
    duration = std::max(duration, note.start + note.duration - start);
    return true;
}

std::unique_ptr<ImportEventList> GroupNotesIntoEvents(const std::vector<MidiNote>& notes, int gridTicks)
{
    auto list = std::make_unique<ImportEventList>();
    list->gridTicks = gridTicks;
    list->events.reserve(notes.size());
    const int half = gridTicks / 2;
    int reference = 0;
    for (const MidiNote& note : notes) {
        if (!list->events.empty() && std::abs(note.start - reference) < half) {
            list->events.back().AddNote(note);
            continue;
        }
        ImportEvent e;
        e.notes.push_back(note);
        e.start = note.start;
        e.duration = note.duration;
        list->events.push_back(std::move(e));
        reference = note.start;
    }
    // An event that overlaps its successor by half a grid or more ends where the successor starts.
    for (size_t i = 0; i + 1 < list->events.size(); ++i) {
        ImportEvent& p = list->events[i];
        const ImportEvent& next = list->events[i + 1];
        const int gap = next.start - (p.start + p.duration);
        if (std::abs(gap) >= half && next.start <= p.start + p.duration)
            p.duration += gap;
    }
    return list;
}

std::unique_ptr<ImportEventList> BuildImportEventList(MidiTrack& track, int gridTicks)
{
    if (track.NumEvents() < 1)
        return nullptr;
    const bool wasDelta = track.IsDeltaMode();
    track.EnsureAbsolute();
    std::vector<MidiNote> notes;
    PairNotes(track.Events(), notes);
    DropUnendedNotes(notes);
    std::unique_ptr<ImportEventList> list;
    if (!notes.empty()) {
        list = GroupNotesIntoEvents(notes, gridTicks);
        // Lyrics of the track's channel go to the event nearest to them.
        bool spaced = false;
        for (const std::string& t : track.Texts())
            if (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) {
                spaced = true;
                break;
            }
        size_t at = 0;
        for (const MidiEvent& e : track.Events()) {
            if (e.status != kText || list->events.empty())
                continue;
            const size_t index = (size_t(e.data1) << 8) | e.data2;
            if (index >= track.Texts().size() || (e.data3 != 255 && e.data3 != track.GetChannel()))
                continue;
            std::string text = track.Texts()[index];
            if (spaced && !text.empty()) {
                if (std::isspace(static_cast<unsigned char>(text.back()))) {
                    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
                        text.pop_back();
                } else {
                    text += "-";
                }
            }
            while (at + 1 < list->events.size() && list->events[at + 1].start < e.time)
                ++at;
            size_t target = at;
            if (at + 1 < list->events.size() &&
                list->events[at + 1].start - e.time < e.time - list->events[at].start)
                target = at + 1;
            list->events[target].lyrics.push_back(text);
        }
    }
    if (wasDelta)
        track.ToDeltaTimes();
    return list;
}

bool ImportEventList::FindBarRange(int barStart, int barLength, ImportRange& range, int grid) const
{
    const int n = Count();
    while (range.begin < n && events[static_cast<size_t>(range.begin)].bar >= 0)
        ++range.begin;
    if (range.begin >= n) {
        range.end = n;
        return false;
    }
    const int barEnd = barStart + barLength;
    range.end = range.begin;
    while (range.end < n && events[static_cast<size_t>(range.end)].start <= barEnd - grid / 2)
        ++range.end;
    while (range.end < n) {
        const ImportEvent& e = events[static_cast<size_t>(range.end)];
        if (e.start + e.duration / 2 >= barEnd)
            break;
        ++range.end;
    }
    return true;
}

bool ImportEventList::FindSpanEvents(int spanStart, int spanLength, ImportRange& range, int halfGrid) const
{
    const int limit = std::min(range.end, Count());
    while (range.begin < limit) {
        const ImportEvent& e = events[static_cast<size_t>(range.begin)];
        if (!(e.start < spanStart && e.start + e.duration / 2 < spanStart && e.start + e.duration <= spanStart + halfGrid))
            break;
        ++range.begin;
    }
    if (range.begin >= limit) {
        range.end = limit;
        range.begin = limit;
        return false;
    }
    const int spanEnd = spanStart + spanLength;
    range.end = range.begin;
    while (range.end < limit) {
        const ImportEvent& e = events[static_cast<size_t>(range.end)];
        if (e.start > spanEnd - halfGrid && e.start + e.duration / 2 > spanEnd)
            break;
        ++range.end;
    }
    return true;
}

bool ImportEventList::NarrowByMidpoints(int spanStart, int spanLength, ImportRange& range) const
{
    const int limit = std::min(range.end, Count());
    auto mid = [this](int i) {
        const ImportEvent& e = events[static_cast<size_t>(i)];
        return e.start + e.duration / 2;
    };
    while (range.begin < limit && mid(range.begin) <= spanStart)
        ++range.begin;
    if (range.begin >= limit) {
        range.end = limit;
        return false;
    }
    range.end = range.begin;
    while (range.end < limit && mid(range.end) <= spanStart + spanLength)
        ++range.end;
    return true;
}

bool FindEventRange(const ImportEventList& list, int bar, ImportRange& range)
{
    const int n = list.Count();
    while (range.begin < n && list.events[static_cast<size_t>(range.begin)].bar < bar)
        ++range.begin;
    if (range.begin >= n) {
        range.end = n;
        return false;
    }
    range.end = range.begin;
    while (range.end < n && list.events[static_cast<size_t>(range.end)].bar <= bar)
        ++range.end;
    return true;
}

bool ImportEventList::FindEventRange(int bar, ImportIndexRange& range) const
{
    ImportRange r{std::clamp(range.iBegin, 0, Count()), 0};
    const bool found = ::FindEventRange(*this, bar, r);
    range = {r.begin, r.end};
    return found;
}

void ImportEventList::RepairBarIndices(int track)
{
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].bar >= 0)
            continue;
        const int bar = i == 0 ? 0 : events[i - 1].bar;
        ReportProblem("Probleme mit Event in Takt %d (Spur %d)", bar, track);
        events[i].bar = bar;
    }
}

void ImportEventList::MergeIntoPrevious(int i)
{
    if (i <= 0 || i >= Count())
        return;
    ImportEvent& previous = events[static_cast<size_t>(i - 1)];
    for (const MidiNote& n : events[static_cast<size_t>(i)].notes) {
        bool present = false;
        for (const MidiNote& p : previous.notes)
            present = present || p.key == n.key;
        if (!present)
            previous.notes.push_back(n);
    }
    events.erase(events.begin() + i);
}

void ImportEventList::SplitAtSegment(int i, int bar, const NoteSegment& segment)
{
    ImportEvent copy = events[static_cast<size_t>(i)];
    copy.lyrics.clear();
    const int segmentEnd = segment.start + segment.length;
    const int end = copy.start + copy.duration;
    copy.start = segmentEnd;
    copy.duration = std::max(0, end - segmentEnd);
    for (MidiNote& n : copy.notes) {
        n.duration = std::max(0, n.start + n.duration - segmentEnd);
        n.start = segmentEnd;
    }
    copy.tiedFromPrevious = true;
    ImportEvent& e = events[static_cast<size_t>(i)];
    e.value = segment.value;
    e.start = segment.start;
    e.duration = segment.length;
    e.bar = bar;
    for (MidiNote& n : e.notes)
        n.duration = std::max(0, segmentEnd - n.start);
    e.tieToNext = true;
    events.insert(events.begin() + i + 1, std::move(copy));
}

void ImportEventList::SplitAtTime(int i, int length)
{
    ImportEvent copy = events[static_cast<size_t>(i)];
    copy.lyrics.clear();
    const int cut = copy.start + length;
    const int end = copy.start + copy.duration;
    copy.start = cut;
    copy.duration = std::max(0, end - cut);
    for (MidiNote& n : copy.notes) {
        n.duration = std::max(0, n.start + n.duration - cut);
        n.start = cut;
    }
    copy.tiedFromPrevious = true;
    ImportEvent& e = events[static_cast<size_t>(i)];
    e.duration = std::min(e.duration, length);
    for (MidiNote& n : e.notes)
        n.duration = std::max(0, e.start + length - n.start);
    e.tieToNext = true;
    events.insert(events.begin() + i + 1, std::move(copy));
}

void ImportEventList::AppendMarker(int bar)
{
    ImportEvent e;
    e.bar = bar;
    events.push_back(std::move(e));
}

// -- the search tree of one bar

namespace {

constexpr int kNoTuplet = 255;
constexpr int kManyEventsLeaf = 13;
constexpr int kSwingDivision = 9;

// Every node gets a serial number of the run, which names it in the tree's graph.
int NextQuantNodeId()
{
    static int next = 0;
    return ++next;
}

struct QuantNode
{
    int id = NextQuantNodeId();
    bool inner = false;
    int first = 0, end = 0, start = 0, length = 0, splitPoint = 0;
    int divisionId = 0;
    std::pair<int, int> tuplet{1, 1};
    int count = 0, score = 0, bonus = 0;
    int tupletDistance = kNoTuplet;
    int maxDepth = 0, leafDistance = 0, depth = 0;
    std::vector<std::unique_ptr<QuantNode>> children;

    int Total() const { return static_cast<int16_t>(score + bonus); }
    void AddChild(std::unique_ptr<QuantNode> child)
    {
        bonus += child->bonus + child->score;
        maxDepth = std::max(maxDepth, child->maxDepth);
        count += child->count;
        if (tupletDistance == kNoTuplet && child->tupletDistance != kNoTuplet)
            tupletDistance = child->tupletDistance + 1;
        children.push_back(std::move(child));
    }
};

std::unique_ptr<QuantNode> QuantLeaf(int first, int end, int start, int length, int depth, int count, int score,
                                     int splitPoint, int id = 0)
{
    auto leaf = std::make_unique<QuantNode>();
    leaf->first = first;
    leaf->end = end;
    leaf->start = start;
    leaf->length = length;
    leaf->depth = leaf->maxDepth = depth;
    leaf->count = count;
    leaf->score = score;
    leaf->divisionId = id;
    // Only a leaf covering the whole bar uses the meter's split point.
    leaf->splitPoint = depth == 0 ? splitPoint : 0;
    return leaf;
}

bool QuantIsBetter(const QuantNode& a, const QuantNode& b)
{
    const int ta = a.Total(), tb = b.Total();
    if (std::abs(tb - ta) >= a.count)
        return ta > tb;
    if (std::abs(a.maxDepth + a.count - b.maxDepth - b.count) > 1)
        return a.maxDepth < b.maxDepth;
    const bool hasA = a.tupletDistance != kNoTuplet, hasB = b.tupletDistance != kNoTuplet;
    if (hasA && hasB && a.tupletDistance != b.tupletDistance)
        return b.tupletDistance < a.tupletDistance;
    if (hasB && !hasA)
        return true;
    if (hasA && !hasB)
        return false;
    if (a.maxDepth != b.maxDepth)
        return a.maxDepth < b.maxDepth;
    return a.count < b.count;
}

struct QuantBuilder
{
    const ImportEventList& list;
    const QuantisationScheme& scheme;
    int grid;

    std::unique_ptr<QuantNode> Build(int first, int end, int start, int length, int splitPoint, int depth,
                                     bool inTuplet, int& next) const
    {
        ImportRange range{first, end};
        list.FindSpanEvents(start, length, range, grid / 2);
        const int h = static_cast<int>(scheme.Alternatives(depth).size());
        const auto& ev = list.events;
        next = range.begin;
        if (h == 0 && range.end - range.begin >= 2) {
            if (range.end - range.begin == 2) {
                ImportRange copy = range;
                if (!list.NarrowByMidpoints(start, length, copy) || copy.begin == copy.end) {
                    if (SpanCoverage(start, length, ev[static_cast<size_t>(range.begin)]) <= 50)
                        ++range.begin;
                    range.end = range.begin + 1;
                    next = range.end;
                } else {
                    range = copy;
                    next = range.end;
                }
            } else {
                list.NarrowByMidpoints(start, length, range);
                next = range.end;
            }
        }
        const int n = range.end - range.begin;
        if (n <= 0)
            return QuantLeaf(range.begin, range.begin, start, length, depth, 0, 0, splitPoint);
        // The event nearest to the span's start.
        int g = range.begin;
        int deviation = ev[static_cast<size_t>(g)].start - start;
        if (n > 1 && std::abs(ev[static_cast<size_t>(g + 1)].start - start) < std::abs(deviation)) {
            g = g + 1;
            deviation = ev[static_cast<size_t>(g)].start - start;
        }
        const bool continuation = ev[static_cast<size_t>(g)].tiedFromPrevious;
        bool wantsDivision = false;
        if (n == 1) {
            const ImportEvent& e = ev[static_cast<size_t>(range.begin)];
            const int t = SpanCoverage(start, length, e);
            const int v = EventCoverage(start, length, e);
            auto leaf = [&] { return QuantLeaf(range.begin, range.end, start, length, depth, 1, v, splitPoint); };
            if (std::abs(deviation) < grid / 2 && !continuation) {
                if ((length <= 960 && t > 37) || (length <= 1920 && t > 65) || t > 88)
                    return leaf();
                wantsDivision = true;
            }
            if (t == 100)
                return leaf();
            if (e.start < start && t > 80)
                return leaf();
            if (h == 0) {
                auto l = leaf();
                if (v < 50 && deviation > length / 2) {
                    l->end = l->first;
                    next = range.begin + 1;
                }
                return l;
            }
        } else if (h == 0) {
            return QuantLeaf(range.begin, range.end, start, length, depth, n, 100, splitPoint, kManyEventsLeaf);
        }
        std::unique_ptr<QuantNode> best;
        for (int id : scheme.Alternatives(depth)) {
            const Division& d = TheDivisionTable().Get(id);
            const bool isTuplet = d.tuplet != std::pair<int, int>(1, 1);
            if (isTuplet && (inTuplet || wantsDivision))
                continue;
            auto node = std::make_unique<QuantNode>();
            node->inner = true;
            node->first = range.begin;
            node->end = range.end;
            node->start = start;
            node->length = length;
            node->divisionId = d.id;
            node->tuplet = d.tuplet;
            node->depth = node->maxDepth = depth;
            if (isTuplet)
                node->tupletDistance = 0;
            int w = start;
            int childBegin = range.begin;
            for (size_t j = 0; j < d.parts.size(); ++j) {
                const int part = (d.id == 11 ? length : d.parts[j] * length) / d.divisor;
                int childNext = childBegin;
                node->AddChild(Build(childBegin, range.end, w, part, 0, depth + 1, inTuplet || isTuplet, childNext));
                childBegin = childNext;
                w += part;
            }
            if (!best || QuantIsBetter(*node, *best))
                best = std::move(node);
        }
        if (!best) {
            const ImportEvent& e = ev[static_cast<size_t>(range.begin)];
            return n == 1 ? QuantLeaf(range.begin, range.end, start, length, depth, 1, EventCoverage(start, length, e), splitPoint)
                          : QuantLeaf(range.begin, range.end, start, length, depth, n, 100, splitPoint, kManyEventsLeaf);
        }
        return best;
    }
};

void QuantSetLeafDistances(QuantNode& node, int& previousDepth, int& common, bool& firstLeaf)
{
    if (!node.inner) {
        if (!firstLeaf)
            node.leafDistance = previousDepth + node.depth - 2 * common;
        firstLeaf = false;
        previousDepth = node.depth;
        return;
    }
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (i > 0)
            common = node.depth;
        QuantSetLeafDistances(*node.children[i], previousDepth, common, firstLeaf);
    }
}

struct QuantEmitter
{
    std::vector<EventSegments> out;
    int lastEventEnd = -1;
    int lastCount = -1;

    void Add(int eventIndex, const NoteSegment& s)
    {
        if (!out.empty() && out.back().eventIndex == eventIndex) {
            out.back().segments.push_back(s);
            return;
        }
        out.push_back({{s}, eventIndex});
    }

    void AddForRange(int first, int end, const NoteSegment& s)
    {
        if (first == end)
            Add(-1, s);
        for (int i = first; i < end; ++i)
            Add(i, s);
    }

    void Emit(const QuantNode& node, std::pair<int, int> pair)
    {
        if (node.inner && node.divisionId == kSwingDivision && node.children.size() == 2) {
            for (int part = 0; part < 2; ++part) {
                const QuantNode& child = *node.children[static_cast<size_t>(part)];
                NoteSegment s;
                s.value.SetFromTicksWithRatio(part == 0 ? child.length * 3 / 4 : child.length * 3 / 2, 1, 1);
                s.start = child.start;
                s.length = child.length / 2;
                s.kind = part + 1;
                AddForRange(child.first, child.end, s);
                lastEventEnd = child.end;
            }
            return;
        }
        if (node.inner) {
            const std::pair<int, int> childPair = node.tuplet != std::pair<int, int>(1, 1) ? node.tuplet : pair;
            for (const auto& child : node.children)
                Emit(*child, childPair);
            return;
        }
        int first = node.first;
        int d = node.end - node.first;
        if (lastEventEnd != -1 && lastEventEnd != first && lastEventEnd != first + 1)
            throw std::runtime_error("Index-error #1 occurred while computing notevalues");
        if (lastEventEnd == first + 1) {
            if (lastCount > 1 && !out.empty())
                out.pop_back();
            else if (d > 2) {
                ++first;
                --d;
            }
        }
        if (node.splitPoint == 0) {
            NoteSegment s;
            s.value.SetFromTicksWithRatio(node.length, pair.first, pair.second);
            s.start = node.start;
            s.length = node.length;
            s.leafDistance = node.leafDistance;
            AddForRange(first, first + d, s);
        } else if (node.splitPoint == -1) {
            int at = node.start;
            for (const NoteValue& v : Ticks2NoteValue(node.length)) {
                NoteSegment s;
                s.value = v;
                s.start = at;
                s.length = v.GetTicks();
                s.leafDistance = node.leafDistance;
                Add(d > 0 ? first : -1, s);
                at += s.length;
            }
        } else {
            const int p = node.splitPoint;
            NoteSegment a, b;
            a.value.SetFromTicks(p);
            a.start = node.start;
            a.length = p;
            a.leafDistance = node.leafDistance;
            b.value.SetFromTicks(node.length - p);
            b.start = node.start + p;
            b.length = node.length - p;
            b.leafDistance = 2;
            Add(d > 0 ? first : -1, a);
            Add(d > 0 ? first : -1, b);
        }
        lastEventEnd = node.end;
        lastCount = d;
    }
};

bool QuantIsSwing(const NoteSegment& s)
{
    return s.kind != 0;
}

constexpr int kTripletDivision = 4;
constexpr int kGraphTimeoutMs = 60000;

void QuantGraphNode(const QuantNode& node, std::string& out)
{
    const std::string name = "n" + std::to_string(node.id);
    if (node.inner)
        out += name + "[shape=box" +
               (node.divisionId == kSwingDivision ? ", color=red" : node.divisionId == kTripletDivision ? ", color=blue" : "");
    else
        out += name + (node.first % 2 != 0 ? "[style=filled, color=lightblue" : "[style=filled, color=peachpuff");
    // Length and id, then the events the span holds ("p": none) and the score.
    std::string events = node.end <= node.first          ? "p"
                         : node.end - node.first == 1 ? std::to_string(node.first)
                                                      : std::to_string(node.first) + "-" + std::to_string(node.end - 1);
    out += ",label=\"" + std::to_string(node.length) + " id=" + std::to_string(node.id) + "\\n" + events + " $" +
           std::to_string(node.score) + "\"];\n";
    for (const auto& child : node.children) {
        out += name + " -> n" + std::to_string(child->id) + "; \n";
        QuantGraphNode(*child, out);
    }
}

std::string QuantGraph(const QuantNode& root)
{
    std::string out = "digraph g { \n size=\"8,8\"; node[fontsize=36]; ";
    QuantGraphNode(root, out);
    return out + "}";
}

// The tree as a graph description beside `path` (extension "dot"), drawn into `path`
// as a GIF by graphviz's "dot" where that program is installed.
void WriteQuantGraph(const QuantNode& root, const std::string& path)
{
    if (path.empty())
        return;
    std::string dotPath = path;
    ReplaceExtension(dotPath, "dot");
    {
        std::ofstream file(ToDiskPath(dotPath), std::ios::binary | std::ios::trunc);
        file << QuantGraph(root);
        if (!file) {
            Trace("Quantisation tree: %s could not be written\n", dotPath.c_str());
            return;
        }
    }
    // The program gets its arguments apart: no shell ever reads the paths.
    const std::string result = RunProgramAndWait("dot", {"-Tgif", dotPath, "-o" + path}, kGraphTimeoutMs, true);
    if (!result.empty())
        Trace("Quantisation tree: dot did not draw %s (%s)\n", path.c_str(), result.c_str());
}

}  // namespace

int CheckBarLength(const std::vector<EventSegments>& out, int barLength, int bar)
{
    // A lone segment at the place of the one before is a chord note: it adds no time.
    int sum = 0;
    int lastStart = INT_MIN;
    for (const EventSegments& entry : out)
        for (const NoteSegment& s : entry.segments)
            if (entry.segments.size() > 1 || s.start > lastStart) {
                sum += s.value.GetTicks();
                lastStart = s.start;
            }
    if (sum != barLength)
        Trace(" * * * * Takt %d hat einen Fehler in der Taktl\xE4nge: %d\n", bar, sum - barLength);
    return sum - barLength;
}

int ImportEventList::QuantiseBar(ImportRange range, const ImportBar& bar, const MidiImportOptions& options)
{
    const int grid = std::max(options.quantisation.gridTicks, 1);
    const int half = grid / 2;
    const int barEnd = bar.start + bar.length;
    // The part of the last event beyond the bar line goes on as a tied event.
    if (range.end > range.begin) {
        ImportEvent& last = events[static_cast<size_t>(range.end - 1)];
        if (last.start + last.duration - barEnd >= half) {
            const int inside = barEnd - last.start;
            if (inside < half)
                --range.end;
            else
                SplitAtTime(range.end - 1, inside);
        }
    }
    if (range.end <= range.begin) {
        ImportEvent rest;
        rest.start = bar.start;
        rest.duration = bar.length;
        rest.bar = bar.index;
        rest.isBarRest = true;
        rest.value.SetFromTicksNoThrow(bar.length);
        events.insert(events.begin() + range.begin, std::move(rest));
        if (range.begin == 0)
            ++leadingInserts;
        return 1;
    }
    static const QuantisationScheme kNoScheme;
    QuantBuilder builder{*this, bar.scheme ? *bar.scheme : kNoScheme, grid};
    int next = range.end;
    std::unique_ptr<QuantNode> root =
        builder.Build(range.begin, range.end, bar.start, bar.length, bar.splitPoint, 0, false, next);
    int previousDepth = 0, common = 0;
    bool firstLeaf = true;
    QuantSetLeafDistances(*root, previousDepth, common, firstLeaf);
    QuantEmitter emitter;
    emitter.Emit(*root, {1, 1});
    CheckBarLength(emitter.out, bar.length, bar.index);
    if (options.graphTree && options.graphStaff == options.currentStaff && bar.index == options.graphBar)
        WriteQuantGraph(*root, options.graphPath);
    root.reset();

    int added = 0;
    int lastStart = INT_MIN;
    for (size_t k = 0; k < emitter.out.size(); ++k) {
        const EventSegments& entry = emitter.out[k];
        const int g = range.begin + static_cast<int>(k) + added;
        const std::vector<NoteSegment>& s = entry.segments;
        if (entry.eventIndex == -1) {
            // Rests are inserted also after the last event of the list: the bar must be full.
            for (size_t i = 0; i < s.size(); ++i) {
                ImportEvent rest;
                rest.start = s[i].start;
                rest.duration = s[i].length;
                rest.value = s[i].value;
                rest.bar = bar.index;
                events.insert(events.begin() + std::min(g + static_cast<int>(i), Count()), std::move(rest));
                if (g == 0)
                    ++leadingInserts;
                lastStart = s[i].start;
            }
            added += static_cast<int>(s.size()) - 1;
            continue;
        }
        if (g >= Count())
            break;
        ImportEvent& e = events[static_cast<size_t>(g)];
        auto take = [&](ImportEvent& target, const NoteSegment& seg, bool moveNotes) {
            target.value = seg.value;
            target.start = seg.start;
            target.duration = seg.length;
            target.bar = bar.index;
            if (moveNotes)
                for (MidiNote& n : target.notes)
                    n.start = seg.start;
        };
        if (s.size() == 1) {
            if (lastStart < s[0].start) {
                take(e, s[0], false);
                lastStart = s[0].start;
            } else {
                MergeIntoPrevious(g);
                --added;
            }
        } else if (s.size() == 2) {
            const NoteSegment& s0 = s[0];
            const NoteSegment& s1 = s[1];
            bool join;
            if (s0.value == s1.value && QuantIsSwing(s0) == QuantIsSwing(s1))
                join = !(options.splitSyncopations && s1.leafDistance >= 3 && s0.value._nominalValue >= NVEighth);
            else
                join = s0.kind == s1.kind && s0.value._tupletNum == s1.value._tupletNum &&
                       s0.value._tupletDen == s1.value._tupletDen && s0.value._augmentation == 0 &&
                       s1.value._augmentation == 0 && std::abs(s0.value._nominalValue - s1.value._nominalValue) <= 1;
            if (join) {
                NoteSegment joined = s0;
                joined.value = AddNoteValues(s0.value, s1.value);
                joined.length = s0.length + s1.length;
                take(e, joined, false);
            } else {
                SplitAtSegment(g, bar.index, s0);
                take(events[static_cast<size_t>(g + 1)], s1, true);
                ++added;
            }
            lastStart = s1.start;
        } else {
            const int n = static_cast<int>(s.size());
            for (int i = 0; i + 1 < n; ++i)
                SplitAtSegment(g + i, bar.index, s[static_cast<size_t>(i)]);
            take(events[static_cast<size_t>(g + n - 1)], s.back(), true);
            added += n - 1;
            lastStart = s.back().start;
        }
    }
    return added;
}

// -- analyses

int SuggestGridFromHistogram(const std::map<int, int>& histogram)
{
    if (histogram.size() <= 1)
        return 0;
    bool all60 = true;
    for (const auto& [gap, count] : histogram)
        all60 = all60 && gap % 60 == 0;
    if (all60) {
        int g = 60;
        for (;;) {
            for (const auto& [gap, count] : histogram)
                if (gap % (2 * g) != 0)
                    return g;
            if (2 * g > 7678)
                return 7680;
            g *= 2;
        }
    }
    int off = 0, on = 0, smallest = 0;
    for (const auto& [gap, count] : histogram) {
        if (gap % 60 == 0) {
            on += count;
            if (smallest == 0 && gap > 0)
                smallest = gap;
        } else {
            off += count;
        }
    }
    if (on == 0 || smallest == 0 || static_cast<float>(off) / static_cast<float>(on) >= 0.07f)
        return 0;
    int power = 1;
    int q = smallest / 30;
    while (q % 2 == 0 && power < 512) {
        q /= 2;
        power *= 2;
    }
    return 30 * power;
}

void DumpDeltaHistogram(const std::map<int, int>& histogram, int track)
{
    Trace("\n\n ***  Ausgabe des Delta-T-Histogramms (Track %d):\n", track);
    for (const auto& [gap, count] : histogram) {
        Trace("%5d - %3d\n", gap, count);
        if (gap > 3840)
            break;
    }
}

void DumpIntList(const char* head, const char* format, const std::vector<int>& list, const char* tail)
{
    std::string text = head;
    for (int n : list) {
        char item[32];
        std::snprintf(item, sizeof item, format, n);
        text += item;
    }
    text += tail;
    TraceWhole(text);
}
