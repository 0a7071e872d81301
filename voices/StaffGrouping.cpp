// StaffGrouping.cpp: editing, storing and dumping a list of staff groups.
#include "voices/StaffGrouping.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <stdexcept>

namespace {

// More groups than this cannot come from a piece of at most 128 staves in three groupings.
constexpr int32_t kMaxStoredGroups = 128 * 4;

} // namespace

int StaffGrouping::FindGroup(int staff, bool byFirst) const
{
    for (size_t i = 0; i < _groups.size(); ++i)
        if ((byFirst ? _groups[i].first : _groups[i].last) == staff)
            return static_cast<int>(i);
    return -1;
}

int StaffGrouping::FindGroupOf(int staff) const
{
    for (size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].Contains(staff))
            return static_cast<int>(i);
    return -1;
}

bool StaffGrouping::ConnectsToNext(int staff) const
{
    return std::any_of(_groups.begin(), _groups.end(),
                       [staff](const StaffGroup& g) { return g.Contains(staff) && g.Contains(staff + 1); });
}

bool StaffGrouping::IsFree(int staff, int exceptIndex) const
{
    for (size_t i = 0; i < _groups.size(); ++i)
        if (static_cast<int>(i) != exceptIndex && _groups[i].Contains(staff))
            return false;
    return true;
}

char StaffGrouping::KindChar(int kind)
{
    switch (kind) {
    case 0: return '-';
    case 1: return '+';
    case 2: return '\'';
    case 3: return 'm';
    default: return '?';
    }
}

void StaffGrouping::AddSingleGroups(int from, int to, int kind)
{
    for (int i = from; i <= to; ++i)
        Add(i, i, kind);
}

void StaffGrouping::SetSingleGroup(int count, int kind)
{
    _groups.assign(1, StaffGroup{0, count - 1, kind, 0});
}

void StaffGrouping::SetSingleStaffGroups(int count, int kind)
{
    _groups.clear();
    AddSingleGroups(0, count - 1, kind);
}

void StaffGrouping::AppendShifted(const StaffGrouping& other, int offset)
{
    // A copy first: `other` may be this list.
    const std::vector<StaffGroup> from = other._groups;
    for (StaffGroup g : from) {
        g.Shift(offset);
        _groups.push_back(g);
    }
}

void StaffGrouping::Rebuild(int count, const StaffGrouping& preferred, const StaffGrouping& other)
{
    const std::vector<StaffGroup> first = preferred._groups;
    const std::vector<StaffGroup> second = other._groups;
    _groups.clear();
    std::vector<bool> covered(static_cast<size_t>(std::max(count, 0)), false);
    auto mark = [&](const StaffGroup& g) {
        for (int s = std::max(g.first, 0); s <= g.last && s < count; ++s)
            covered[static_cast<size_t>(s)] = true;
    };
    for (const StaffGroup& g : first) {
        Add(g.first, g.last, 0);
        mark(g);
    }
    for (const StaffGroup& g : second) {
        bool free = true;
        for (int s = std::max(g.first, 0); s <= g.last && s < count; ++s)
            free = free && !covered[static_cast<size_t>(s)];
        if (!free)
            continue;
        Add(g.first, g.last, 0);
        mark(g);
    }
    for (int s = 0; s < count; ++s)
        if (!covered[static_cast<size_t>(s)])
            Add(s, s, 0);
}

void StaffGrouping::InsertStaffAtTop()
{
    for (StaffGroup& g : _groups)
        g.Shift(1);
    const size_t n = _groups.size();
    for (size_t i = 0; i < n; ++i) {
        if (_groups[i].first != 1)
            continue;
        if (_groups[i].last == 1)
            _groups.push_back(StaffGroup{0, 0, _groups[i].kind, 0});
        else
            _groups[i].first = 0;
    }
}

void StaffGrouping::InsertStaff(int index)
{
    InsertStaff(index, TheUi().IsShiftDown());
}

void StaffGrouping::InsertStaff(int index, bool shiftHeld)
{
    Trace("index=%d\n", index);
    if (index == 0) {
        InsertStaffAtTop();
        return;
    }
    const int r = shiftHeld ? index - 1 : index;
    for (StaffGroup& g : _groups) {
        if (g.first == r && g.last == r) {
            ++g.last;
        } else if (g.first > r) {
            g.Shift(1);
        } else if (r <= g.last) {
            if (r != g.last && r < g.maxsize)
                ++g.maxsize;
            ++g.last;
        }
    }
}

void StaffGrouping::ExtendForNewStaff(int staff)
{
    const int i = FindGroup(staff - 1, false);
    if (i < 0)
        return;
    StaffGroup& g = _groups[static_cast<size_t>(i)];
    if (g.kind != 0 || g.first == g.last)
        Add(staff, staff, g.kind);
    else
        g.last = staff;
}

void StaffGrouping::RemoveStaves(const std::vector<bool>& kept, bool join)
{
    auto removed = [&kept](int s) { return s >= 0 && s < static_cast<int>(kept.size()) && !kept[static_cast<size_t>(s)]; };
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
        if (!removed(i))
            continue;
        for (size_t k = 0; k < _groups.size();) {
            StaffGroup& g = _groups[k];
            if (g.first == i) {
                if (g.last == i) {
                    _groups.erase(_groups.begin() + static_cast<std::ptrdiff_t>(k));
                    continue;
                }
                if (!join || i == 0 || removed(i - 1))
                    ++g.first;
            } else if (g.last == i) {
                --g.last;
            } else if (g.first < i && i < g.last) {
                const StaffGroup tail{i + 1, g.last, 0, i + 1};
                g.last = i - 1;
                _groups.push_back(tail);
            }
            ++k;
        }
    }
}

void StaffGrouping::RemapStaves(const std::vector<int>& map)
{
    auto mapped = [&map](int s) {
        if (s < 0 || s >= static_cast<int>(map.size()))
            throw std::out_of_range(FormatBounded(64, "staff %d outside the map of %d staves", s,
                                                  static_cast<int>(map.size())));
        return map[static_cast<size_t>(s)];
    };
    for (StaffGroup& g : _groups) {
        g.first = mapped(g.first);
        g.last = mapped(g.last);
        g.maxsize = g.first;
    }
}

void StaffGrouping::RemoveStaff(int index, bool keepSingle)
{
    std::vector<StaffGroup> kept;
    for (StaffGroup g : _groups) {
        if (g.first == index && g.last == index)
            continue;
        if (g.last >= index)
            --g.last;
        if (g.first > index)
            --g.first;
        if (g.maxsize > index)
            --g.maxsize;
        if (g.maxsize < g.first || g.maxsize > g.last)
            g.maxsize = g.first;
        if (!keepSingle && g.first == g.last)
            continue;
        kept.push_back(g);
    }
    _groups = std::move(kept);
}

void StaffGrouping::TrimTo(int last)
{
    std::vector<StaffGroup> kept;
    for (StaffGroup g : _groups) {
        if (g.first > last)
            continue;
        g.last = std::min(g.last, last);
        if (g.maxsize > g.last)
            g.maxsize = g.first;
        kept.push_back(g);
    }
    _groups = std::move(kept);
}

void StaffGrouping::UpdateMaxSize(const std::vector<int>& heights)
{
    const int n = static_cast<int>(heights.size());
    for (StaffGroup& g : _groups) {
        g.maxsize = g.first;
        if (g.first >= g.last || g.first < 0 || g.first >= n)
            continue;
        for (int s = g.first + 1; s <= g.last && s < n; ++s)
            if (heights[static_cast<size_t>(s)] > heights[static_cast<size_t>(g.maxsize)])
                g.maxsize = s;
    }
}

void StaffGrouping::RemoveGroupOf(int staff)
{
    const int i = FindGroupOf(staff);
    if (i >= 0)
        _groups.erase(_groups.begin() + i);
}

void StaffGrouping::RemoveJoin(int staff)
{
    for (size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].Contains(staff) && _groups[i].Contains(staff + 1)) {
            _groups.erase(_groups.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void StaffGrouping::SplitAfter(int staff)
{
    for (size_t i = 0; i < _groups.size(); ++i) {
        const StaffGroup g = _groups[i];
        if (!(g.Contains(staff) && g.Contains(staff + 1)))
            continue;
        _groups[i] = StaffGroup{staff + 1, g.last, g.kind, g.maxsize};
        _groups.insert(_groups.begin() + static_cast<std::ptrdiff_t>(i), StaffGroup{g.first, staff, g.kind, g.maxsize});
        return;
    }
}

void StaffGrouping::Normalize(int lastStaff, bool fill)
{
    std::stable_sort(_groups.begin(), _groups.end(),
                     [](const StaffGroup& a, const StaffGroup& b) { return a.first < b.first; });
    std::vector<StaffGroup> merged;
    for (const StaffGroup& g : _groups) {
        if (!merged.empty() && g.first <= merged.back().last) {
            merged.back().last = std::max(merged.back().last, g.last);
            continue;
        }
        merged.push_back(g);
    }
    if (fill) {
        std::vector<StaffGroup> filled;
        int next = 0;
        for (const StaffGroup& g : merged) {
            for (; next < g.first && next <= lastStaff; ++next)
                filled.push_back(StaffGroup{next, next, 0, next});
            filled.push_back(g);
            next = std::max(next, g.last + 1);
        }
        for (; next <= lastStaff; ++next)
            filled.push_back(StaffGroup{next, next, 0, next});
        merged = std::move(filled);
    }
    _groups = std::move(merged);
}

void StaffGrouping::Serialize(BinaryStream& s)
{
    int32_t n = Size();
    s.Serialize(n);
    if (!s._writing) {
        const int64_t left = s.BytesLeft();
        if (n < 0 || n > kMaxStoredGroups || (left >= 0 && int64_t{n} * 16 > left))
            s.Damaged(FormatBounded(128, "staff groups: count %d out of range", n));
        _groups.assign(static_cast<size_t>(n), StaffGroup());
    }
    for (StaffGroup& g : _groups) {
        s.Serialize(g.first);
        s.Serialize(g.last);
        s.Serialize(g.kind);
        s.Serialize(g.maxsize);
    }
}

std::string StaffGrouping::DumpText() const
{
    std::string text = FormatBounded(64, "\n Staffgrouping mit %d Elementen: \n", Size());
    for (const StaffGroup& g : _groups)
        text += FormatBounded(96, "%d-%d[typ %d %c, maxsize %d] ", g.first, g.last, g.kind, KindChar(g.kind),
                              g.maxsize);
    return text + "\n\n";
}

void StaffGrouping::Dump() const
{
    Trace("%s", DumpText().c_str());
}
