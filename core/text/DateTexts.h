// DateTexts.h: dates and times as the texts of document properties, logs and
// file names, and the month names of the program languages.
//
// Every function takes the C library's broken-down local time (std::tm); the
// "current" forms read the clock through LocalTimeNow (Trace.h), which tests
// can set.
#pragma once

#include <ctime>
#include <string>

// printf rules into 128 bytes: a longer result is cut to 127 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The name of month 0 to 11 in the current language (English where a
// language has no names of its own); "" for any other number.
const char* MonthName(int month);

// "5. March 2024"
std::string FormatLongDate(const std::tm& time);
// "%4d-%02d-%02d": the year padded with blanks ("2024-03-05").
std::string FormatDate(const std::tm& time);
std::string GetDateString();
// "%04d-%02d-%02d": the year padded with zeros.
std::string FormatDate2(const std::tm& time);
std::string GetTodayString();
// "7:05"
std::string FormatTime(const std::tm& time);
// "07:05"
std::string FormatTime2(const std::tm& time);
std::string GetTimeString();
// "07-05", for file names.
std::string FormatTimeForFileName(const std::tm& time);
std::string GetTimeStringForFileName();
