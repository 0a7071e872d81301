// StaffLineList.h: individual staff lines of a staff (full or dashed), stored with the staff.
#pragma once

#include <cstdint>
#include <vector>

class BinaryStream;

struct StaffLine
{
    explicit StaffLine(int step = 0) : step(static_cast<uint8_t>(step)) {}

    uint8_t step = 0;
    uint8_t kind = 0;              // 0 full, 1 dashed
    uint8_t extra[2] = {0, 0};
    uint32_t value = 0;

    bool operator==(const StaffLine&) const = default;
};

class StaffLineList
{
public:
    void Serialize(BinaryStream& s);

    std::vector<StaffLine> _lines;
};
