// Volta.h: one repeat-ending bracket of a piece: a range of bars with a text such as "1." or "1.-3.".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VoltaSegment;

class Volta
{
public:
    Volta() = default;
    Volta(const std::string& text, int from, int to, bool openEnd = false, bool editing = false)
        : _fromBar(static_cast<int16_t>(from)), _toBar(static_cast<int16_t>(to)), _text(text),
          _openEnd(openEnd), _editing(editing)
    {
    }

    int16_t _fromBar = -1;          // first bar, -1 when unset
    int16_t _toBar = -1;            // last bar, inclusive
    int16_t _value1 = 0;            // stored and copied
    int16_t _value2 = 0;
    std::string _text;
    std::vector<VoltaSegment*> _segments;   // one per system line; rebuilt after line breaking
    bool _openEnd = false;
    bool _editing = false;
};
