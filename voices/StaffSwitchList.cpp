// StaffSwitchList.cpp: per-bar show/hide switches of a staff, their edits, walk and binary record.
#include "voices/StaffSwitchList.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"

#include <algorithm>
#include <stdexcept>

namespace {

StaffSwitchList::Entry MakeEntry(int bar, int type)
{
    StaffSwitchList::Entry e;
    e.bar = static_cast<int16_t>(bar);
    e.type = static_cast<int16_t>(type);
    return e;
}

} // namespace

StaffSwitchList::StaffSwitchList()
{
    _entries.push_back(MakeEntry(0, 0));
}

int StaffSwitchList::GetTypeAt(int bar) const
{
    const auto after = std::upper_bound(_entries.begin(), _entries.end(), bar,
                                        [](int b, const Entry& e) { return b < e.bar; });
    if (after == _entries.begin())
        return 0;
    return (after - 1)->type;
}

void StaffSwitchList::SetSwitch(int bar, int type)
{
    if (_entries.empty() || bar > _entries.back().bar) {
        if (_entries.empty() || _entries.back().type != type)
            _entries.push_back(MakeEntry(bar, type));
        return;
    }
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].bar == bar) {
            _entries[i].type = static_cast<int16_t>(type);
            if (i + 1 < _entries.size() && _entries[i + 1].type == type)
                _entries.erase(_entries.begin() + static_cast<long>(i) + 1);
            if (i > 0 && _entries[i - 1].type == type)
                _entries.erase(_entries.begin() + static_cast<long>(i));
            return;
        }
        if (_entries[i].bar > bar) {
            _entries.insert(_entries.begin() + static_cast<long>(i), MakeEntry(bar, type));
            return;
        }
    }
}

void StaffSwitchList::ShiftBars(int from, int delta)
{
    const int lowest = from == 0 ? 1 : from;
    for (Entry& e : _entries)
        if (e.bar >= lowest)
            e.bar = static_cast<int16_t>(e.bar + delta);
}

void StaffSwitchList::GetTypes(std::vector<int>& types) const
{
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = GetTypeAt(static_cast<int>(i));
}

void StaffSwitchList::SetFromTypes(const std::vector<int>& types)
{
    _entries.clear();
    _entries.push_back(MakeEntry(0, types.empty() ? 0 : types[0]));
    for (size_t i = 1; i < types.size(); ++i)
        if (types[i] != types[i - 1])
            _entries.push_back(MakeEntry(static_cast<int>(i), types[i]));
}

std::vector<int> StaffSwitchList::Expand(int minCount) const
{
    const int lastBar = _entries.empty() ? 0 : _entries.back().bar;
    std::vector<int> types(static_cast<size_t>(std::max(minCount, lastBar) + 1));
    GetTypes(types);
    return types;
}

void StaffSwitchList::SetRange(int first, int last, int type)
{
    if (first < 0 || last < first)
        return;
    std::vector<int> types = Expand(last + 1);
    for (int b = first; b <= last; ++b)
        types[static_cast<size_t>(b)] = type;
    SetFromTypes(types);
}

void StaffSwitchList::DeleteBars(int first, int last)
{
    if (first < 0 || last < first)
        return;
    std::vector<int> types = Expand(last + 1);
    types.erase(types.begin() + first, types.begin() + last + 1);
    SetFromTypes(types);
}

void StaffSwitchList::CopyRange(const StaffSwitchList& other, int from, int to, int destination)
{
    if (from < 0 || to < from || destination < 0)
        return;
    const std::vector<int> source = other.Expand(to + 1);
    std::vector<int> types = Expand(destination + (to - from) + 1);
    for (int b = from; b <= to; ++b)
        types[static_cast<size_t>(destination + b - from)] = source[static_cast<size_t>(b)];
    SetFromTypes(types);
}

void StaffSwitchList::BeginSegments(int from, int to)
{
    _cursor = from;
    _segmentEnd = to;
}

bool StaffSwitchList::NextSegment(int& start, int& end, int& type)
{
    if (_cursor < 0 || _cursor >= _segmentEnd)
        return false;
    start = _cursor;
    type = GetTypeAt(_cursor);
    end = _segmentEnd;
    for (const Entry& e : _entries) {
        if (e.bar > _cursor) {
            end = std::min<int>(e.bar, _segmentEnd);
            break;
        }
    }
    _cursor = end;
    return true;
}

void StaffSwitchList::Serialize(BinaryStream& s)
{
    int32_t count = static_cast<int32_t>(_entries.size());
    s.Serialize(count);
    if (!s._writing) {
        if (count < 0 || static_cast<int64_t>(count) * 8 > s.BytesLeft())
            s.Damaged(FormatBounded(96, "staff switch count %d too large", count));
        _entries.assign(static_cast<size_t>(count), Entry{});
    }
    for (Entry& e : _entries) {
        s.Serialize(e.bar);
        s.Serialize(e.type);
        s.Serialize(e.reserved[0]);
        s.Serialize(e.reserved[1]);
    }
    std::stable_sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) { return a.bar < b.bar; });
}

std::string StaffSwitchList::DumpText() const
{
    std::string out = "\nStaffSwitchList:\n";
    for (const Entry& e : _entries)
        out += FormatBounded(64, "[bar %d -> typ %d], ", e.bar, e.type);
    out += "\n\n\n";
    return out;
}
