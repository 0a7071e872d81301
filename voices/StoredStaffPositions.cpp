// StoredStaffPositions.cpp: capture, restore, the binary record and the two text forms of hand-set staff positions.
#include "voices/StoredStaffPositions.h"

#include "core/stream/BinaryStream.h"
#include "voices/OxelWriter.h"

#include <cstdio>
#include <stdexcept>

void StoredStaffPositions::Capture(int system, const SystemRowAccess& systems)
{
    int first = 0;
    int last = 0;
    std::vector<int> y;
    if (!systems.GetSystemRows(system, first, last, y))
        return;
    Entry e;
    e.y.assign(y.begin(), y.end());
    e.firstBar = static_cast<int16_t>(first);
    e.lastBar = static_cast<int16_t>(last);
    e.staffCount = static_cast<int16_t>(y.size());
    _entries[system] = std::move(e);
}

void StoredStaffPositions::Restore(int system, SystemRowAccess& systems)
{
    auto it = _entries.find(system);
    if (it == _entries.end())
        return;
    int first = 0;
    int last = 0;
    std::vector<int> y;
    const Entry& e = it->second;
    if (!systems.GetSystemRows(system, first, last, y) || first != e.firstBar || last != e.lastBar ||
        static_cast<int>(y.size()) != e.staffCount || e.y.size() != y.size()) {
        _entries.erase(it);
        return;
    }
    for (size_t row = 0; row < e.y.size(); ++row)
        systems.SetRowY(system, static_cast<int>(row), e.y[row]);
}

void StoredStaffPositions::StoreFromList(const std::vector<int>& list, const SystemRowAccess& systems)
{
    if (list.empty())
        return;
    const int system = list[0];
    int first = 0;
    int last = 0;
    std::vector<int> y;
    if (!systems.GetSystemRows(system, first, last, y) || y.size() != list.size() || Contains(system))
        return;
    Entry e;
    e.y.assign(list.begin(), list.end());
    e.y[0] = 0;
    e.firstBar = static_cast<int16_t>(first);
    e.lastBar = static_cast<int16_t>(last);
    e.staffCount = static_cast<int16_t>(list.size());
    _entries[system] = std::move(e);
}

void StoredStaffPositions::Serialize(BinaryStream& s)
{
    if (s._writing) {
        int32_t count = static_cast<int32_t>(_entries.size());
        s.Serialize(count);
        for (auto& [system, e] : _entries) {
            int32_t index = system;
            s.Serialize(index);
            s.Serialize(e.firstBar);
            s.Serialize(e.lastBar);
            s.Serialize(e.staffCount);
            s.SerializeVector(e.y);
        }
        return;
    }
    _entries.clear();
    int32_t count = 0;
    s.Serialize(count);
    if (count < 0)
        s.Damaged("stored staff positions: count " + std::to_string(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t system = 0;
        Entry e;
        s.Serialize(system);
        s.Serialize(e.firstBar);
        s.Serialize(e.lastBar);
        s.Serialize(e.staffCount);
        s.SerializeVector(e.y);
        _entries[system] = std::move(e);
    }
}

void StoredStaffPositions::WriteOxel(OxelWriter& w) const
{
    if (_entries.empty())
        return;
    w << "Set staffpositions {";
    for (const auto& [system, e] : _entries) {
        w << "{" << static_cast<int>(system);
        for (size_t i = 1; i < e.y.size(); ++i)
            w << "," << static_cast<int>(e.y[i]);
        w << "}";
    }
    w << "}\n";
}

void StoredStaffPositions::WriteParameters(std::ostream& out, int indent) const
{
    out << std::string(static_cast<size_t>(std::max(indent, 0)), ' ') << "staffpositions={";
    for (const auto& [system, e] : _entries) {
        out << "{" << system;
        for (size_t i = 1; i < e.y.size(); ++i)
            out << "," << e.y[i];
        out << "},";
    }
    out << "},\n";
}

std::string StoredStaffPositions::Dump() const
{
    if (_entries.empty())
        return "Keine Staffpositionen gespeichert\n";
    std::string out = "Gespeicherte Staffpositionen:\nSystem - y1    y2 ... \n";
    char buffer[32];
    for (const auto& [system, e] : _entries) {
        std::snprintf(buffer, sizeof buffer, " %3d - ", static_cast<int>(system));
        out += buffer;
        for (int32_t v : e.y)
            out += std::to_string(v) + " ";
        out += "\n";
    }
    return out;
}
