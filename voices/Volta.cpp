// Volta.cpp: volta bars, segments per line, pass numbers and the file record.
#include "voices/Volta.h"

#include "core/stream/BinaryStream.h"

#include <algorithm>
#include <cstdio>

bool VoltaSegment::IsContinuation() const
{
    return volta && firstBar > volta->_fromBar;
}

bool VoltaSegment::IsLast() const
{
    return volta && lastBar == volta->_toBar;
}

Volta::Volta(std::string text, int from, int to, bool openEnd, bool editing)
    : _fromBar(static_cast<int16_t>(from)), _toBar(static_cast<int16_t>(to)), _text(std::move(text)),
      _openEnd(openEnd), _editing(editing)
{
}

Volta::Volta(const Volta& other)
    : _fromBar(other._fromBar), _toBar(other._toBar), _value1(other._value1), _value2(other._value2),
      _text(other._text), _openEnd(other._openEnd), _editing(other._editing)
{
}

Volta::~Volta()
{
    DeleteSegments();
}

void Volta::DeleteSegments()
{
    // A shape points at its segment: it goes before the segment does.
    DeleteShapes();
    for (VoltaSegment* s : _segments)
        delete s;
    _segments.clear();
}

void Volta::Shift(int n)
{
    _fromBar = static_cast<int16_t>(_fromBar + n);
    _toBar = static_cast<int16_t>(_toBar + n);
}

void Volta::InsertBars(int at, int n)
{
    if (_fromBar >= at)
        _fromBar = static_cast<int16_t>(_fromBar + n);
    if (_toBar >= at)
        _toBar = static_cast<int16_t>(_toBar + n);
}

bool Volta::RemoveBars(int a, int b)
{
    if (_toBar < a)
        return false;
    const int n = b - a + 1;
    if (b < _fromBar)
        _fromBar = static_cast<int16_t>(_fromBar - n);
    else if (a < _fromBar)
        _fromBar = static_cast<int16_t>(a);
    if (b <= _toBar)
        _toBar = static_cast<int16_t>(_toBar - n);
    else
        _toBar = static_cast<int16_t>(a - 1);
    return _toBar < _fromBar;
}

std::string Volta::Dump() const
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "Volta von Takt %d bis %d\n", _fromBar, _toBar);
    return buf;
}

void Volta::Serialize(BinaryStream& s)
{
    s.Serialize(_fromBar);
    s.Serialize(_toBar);
    s.Serialize(_text);
    s.Serialize(_openEnd);
    s.Serialize(_value1);
    s.Serialize(_value2);
}

void ParseNumberList(const std::string& text, std::vector<int>& list)
{
    constexpr int kRange = -1;
    std::vector<int> raw;
    int number = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            number = (number < 0 ? 0 : number * 10) + (c - '0');
            continue;
        }
        if (number >= 0) {
            raw.push_back(number);
            number = -1;
        }
        if (c == '-' && !raw.empty())
            raw.push_back(kRange);
    }
    if (number >= 0)
        raw.push_back(number);
    list.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == kRange)
            continue;
        if (i > 0 && raw[i - 1] == kRange && !list.empty())
            for (int v = list.back() + 1; v < raw[i]; ++v)
                list.push_back(v);
        list.push_back(raw[i]);
    }
    std::stable_sort(list.begin(), list.end());
}

void GetVoltaPasses(const std::string& text, std::vector<int>& passes, int& highest)
{
    ParseNumberList(text, passes);
    for (int& p : passes)
        p -= 1;
    if (passes.empty())
        passes.push_back(0);
    for (int p : passes)
        highest = std::max(highest, p);
}

std::string FormatPassList(const std::string& text)
{
    std::vector<int> passes;
    int highest = 0;
    GetVoltaPasses(text, passes, highest);
    std::string out;
    for (size_t i = 0; i < passes.size(); ++i) {
        if (i)
            out += ",";
        out += std::to_string(passes[i] + 1);
    }
    return out;
}
