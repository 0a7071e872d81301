// OrnamentPattern.cpp: ornament patterns: parsing, rendering into notes, the table by symbol id.
#include "notation/OrnamentPattern.h"

#include "core/MusicTerms/AlterationTable.h"

namespace {

constexpr int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

OrnamentPattern::OrnamentPattern(const std::string& pattern)
{
    for (char c : pattern) {
        if (c == '~') {
            if (_steps.size() >= 2)
                _steps.emplace_back(kRepeat, kUnit);
        } else if (c >= '0' && c <= '9') {
            const int step = c - '5';
            if (!_steps.empty() && _steps.back().first == step)
                _steps.back().second *= 2;
            else
                _steps.emplace_back(step, kUnit);
        }
    }
}

void OrnamentPattern::Render(int unit, int available, int step, const AlterationTable& alterations,
                             int basePitch, std::vector<std::pair<int, int>>& out) const
{
    out.clear();
    int t = 0;
    size_t i = 0;
    while (i < _steps.size()) {
        const auto [s, length] = _steps[i];
        if (s == kRepeat) {
            // Without time per unit nothing would ever use the time up: no repeat.
            if (unit > 0 && i >= 2 &&
                available >= unit * (_steps[i - 1].second + _steps[i - 2].second) / kUnit + t) {
                i -= 2;
                continue;
            }
            ++i;
            continue;
        }
        const int k = step + s;
        const int octave = FloorDiv(k, 7);
        const int pitch = basePitch + kMajorScale[k - 7 * octave] + alterations.GetAt(k) + 12 * octave;
        const int ticks = unit * length / kUnit;
        out.emplace_back(pitch, ticks);
        t += ticks;
        ++i;
    }
}

OrnamentPatterns& OrnamentPatterns::Instance()
{
    static OrnamentPatterns patterns;
    return patterns;
}

OrnamentPatterns::OrnamentPatterns()
{
    const std::pair<int, const char*> table[] = {
        {35, "565"},      {36, "545"},      {37, "6545"},     {38, "4565"},     {41, "5565~"},
        {42, "5565~"},    {43, "5565~"},    {44, "5565~"},    {46, "656565"},   {47, "665656"},
        {48, "65456565"}, {49, "45656565"}, {50, "56565656"}, {51, "65654565"}, {52, "65656545"},
    };
    for (const auto& [id, pattern] : table)
        Add(id, pattern);
}

void OrnamentPatterns::Add(int symbolId, const std::string& pattern)
{
    _patterns.insert_or_assign(symbolId, OrnamentPattern(pattern));
}

const OrnamentPattern* OrnamentPatterns::Find(int symbolId) const
{
    const auto it = _patterns.find(symbolId);
    return it == _patterns.end() ? nullptr : &it->second;
}
