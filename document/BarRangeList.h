// BarRangeList.h: a list of bar ranges (bars excluded from system optimisation) and small number/colour lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinaryStream;
class Piece;

struct BarRange
{
    int32_t first = 0;
    int32_t last = 0;
};

class BarRangeList
{
public:
    bool Intersects(int a, int b) const;
    std::string ToText(const Piece& piece) const;
    void FromText(const std::string& text, const Piece& piece);
    void ClipTo(int lastValidBar);
    void Serialize(BinaryStream& s);

    std::vector<BarRange> _ranges;
};

// A 16-bit value and whether it is set.
struct FlaggedShort
{
    bool set = false;
    int16_t value = 0;
    void Serialize(BinaryStream& s);
};

std::vector<int> ParseNumberList(const std::string& text);
std::vector<uint32_t> ParseColorList(const std::string& text);
// Cycles `color` through 0 and the listed colours; false when it is not among them.
bool NextColor(const std::string& text, uint32_t& color);
