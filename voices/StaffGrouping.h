// StaffGrouping.h: an ordered list of staff ranges (brackets, braces or barline groups).
#pragma once

#include <cstdint>
#include <vector>

struct StaffGroup
{
    int32_t first = 0;
    int32_t last = 0;
    int32_t kind = 0;               // barline style: 0 "-", 1 "+", 2 "'", 3 "m"
    int32_t maxsize = 0;            // staff with the largest reference height

    friend bool operator==(const StaffGroup&, const StaffGroup&) = default;
};

class StaffGrouping
{
public:
    void Add(int first, int last, int kind = 0) { _groups.push_back({first, last, kind, first}); }
    int Size() const { return static_cast<int>(_groups.size()); }
    void Clear() { _groups.clear(); }
    friend bool operator==(const StaffGrouping& a, const StaffGrouping& b) { return a._groups == b._groups; }

    std::vector<StaffGroup> _groups;
};
