// BarTime.h: a position in a piece: bar index and time in the bar (ticks).
#pragma once

struct BarTime
{
    int bar = 0;
    int time = 0;

    friend bool operator<(const BarTime& a, const BarTime& b)
    {
        return a.bar != b.bar ? a.bar < b.bar : a.time < b.time;
    }
    friend bool operator==(const BarTime& a, const BarTime& b) { return a.bar == b.bar && a.time == b.time; }
};
