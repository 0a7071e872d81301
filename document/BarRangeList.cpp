// BarRangeList.cpp: bar ranges by displayed numbers, and number and colour lists read from text.
#include "document/BarRangeList.h"

#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/StringUtils.h"
#include "document/MasterBar.h"
#include "document/Piece.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

bool BarRangeList::Intersects(int a, int b) const
{
    for (const BarRange& r : _ranges)
        if (r.last >= a && r.first <= b)
            return true;
    return false;
}

std::string BarRangeList::ToText(const Piece& piece) const
{
    std::string text;
    for (const BarRange& r : _ranges) {
        if (!text.empty())
            text += ',';
        text += IntToString(piece._barList.GetBar(static_cast<unsigned>(r.first))->_number);
        if (r.last != r.first)
            text += "-" + IntToString(piece._barList.GetBar(static_cast<unsigned>(r.last))->_number);
    }
    return text;
}

void BarRangeList::FromText(const std::string& text, const Piece& piece)
{
    _ranges.clear();
    const MasterBarList& bars = piece._barList;
    if (bars.Count() == 0)
        return;
    const int lowest = bars.GetBar(0)->_number;
    const int highest = bars.GetBar(static_cast<unsigned>(bars.Count() - 1))->_number;
    auto toIndex = [&](int number) {
        const int i = bars.FindBarCoveringNumber(std::clamp(number, lowest, highest));
        return i < 0 ? 0 : i;
    };
    std::vector<std::string> items;
    Split(text, ',', items);
    for (std::string item : items) {
        // An empty item names no bar (an empty text is an empty list).
        Trim(item);
        if (item.empty())
            continue;
        const size_t dash = item.find('-');
        BarRange r;
        if (dash == std::string::npos) {
            r.first = r.last = toIndex(Val(item));
        } else {
            r.first = toIndex(Val(item.substr(0, dash)));
            r.last = toIndex(Val(item.substr(dash + 1)));
        }
        _ranges.push_back(r);
    }
}

void BarRangeList::ClipTo(int lastValidBar)
{
    _ranges.erase(std::remove_if(_ranges.begin(), _ranges.end(),
                                 [&](const BarRange& r) { return r.first > lastValidBar; }),
                  _ranges.end());
    for (BarRange& r : _ranges)
        r.last = std::min(r.last, lastValidBar);
}

void BarRangeList::Serialize(BinaryStream& s)
{
    int32_t count = static_cast<int32_t>(_ranges.size());
    if (s._writing) {
        s.WriteInt(count);
    } else {
        count = s.ReadInt();
        const int64_t left = s.BytesLeft();
        if (count < 0 || (left >= 0 && int64_t{count} * 8 > left))
            s.Damaged(FormatBounded(96, "bar ranges: count %d out of range", count));
        _ranges.assign(static_cast<size_t>(count), BarRange());
    }
    for (BarRange& r : _ranges) {
        s.Serialize(r.first);
        s.Serialize(r.last);
    }
}

void FlaggedShort::Serialize(BinaryStream& s)
{
    s.Serialize(set);
    s.Serialize(value);
}

std::vector<int> ParseNumberList(const std::string& text)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9') {
            // A run too long for an int stays at the largest int.
            long long n = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                n = std::min<long long>(n * 10 + (text[i++] - '0'), INT_MAX);
            }
            numbers.push_back(static_cast<int>(n));
        } else {
            ++i;
        }
    }
    return numbers;
}

std::vector<uint32_t> ParseColorList(const std::string& text)
{
    const std::vector<int> n = ParseNumberList(text);
    std::vector<uint32_t> colors;
    for (size_t i = 0; i + 2 < n.size(); i += 3)
        colors.push_back(static_cast<uint32_t>(n[i] + n[i + 1] * 256 + n[i + 2] * 65536));
    return colors;
}

bool NextColor(const std::string& text, uint32_t& color)
{
    if (text.empty())
        return false;
    std::vector<uint32_t> colors = ParseColorList(text);
    colors.insert(colors.begin(), 0);
    const auto it = std::find(colors.begin(), colors.end(), color);
    if (it == colors.end())
        return false;
    color = (it + 1 == colors.end()) ? colors.front() : *(it + 1);
    return true;
}
