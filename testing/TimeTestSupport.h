// TimeTestSupport.h: a calendar moment as the C library's broken-down time, for tests that fix the clock.
#pragma once

#include <ctime>

// Year and month as written (2026, 3 for March); the other fields stay zero.
inline std::tm Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}
