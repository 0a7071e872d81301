// DateTexts.cpp: dates and times as texts, and the month names.
#include "core/text/DateTexts.h"

#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/diag/Trace.h"

#include <cstdarg>

namespace {

constexpr std::size_t kFormatBuffer = 128;

// The fields widened first: a date read from a damaged file may hold any int.
long long Year(const std::tm& t) { return static_cast<long long>(t.tm_year) + 1900; }
long long Month(const std::tm& t) { return static_cast<long long>(t.tm_mon) + 1; }

} // namespace

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatBounded(kFormatBuffer, format, args);
    va_end(args);
    return text;
}

const char* MonthName(int month)
{
    // Dutch and Swedish have no names of their own, French and Czech none
    // given: all four show the English ones.
    switch (month) {
    case 0: return _7_("January", "Januar", "", "januar", "", "", "");
    case 1: return _7_("February", "Februar", "", "februar", "", "", "");
    case 2: return _7_("March", "M\xE4rz", "", "marts", "", "", "");
    case 3: return _7_("April", "April", "", "april", "", "", "");
    case 4: return _7_("May", "Mai", "", "maj", "", "", "");
    case 5: return _7_("June", "Juni", "", "juni", "", "", "");
    case 6: return _7_("July", "Juli", "", "juli", "", "", "");
    case 7: return _7_("August", "August", "", "august", "", "", "");
    case 8: return _7_("September", "September", "", "september", "", "", "");
    case 9: return _7_("October", "Oktober", "", "oktober", "", "", "");
    case 10: return _7_("November", "November", "", "november", "", "", "");
    case 11: return _7_("December", "Dezember", "", "december", "", "", "");
    default: return "";
    }
}

std::string FormatLongDate(const std::tm& time)
{
    return FormatString("%d. %s %lld", time.tm_mday, MonthName(time.tm_mon), Year(time));
}

std::string FormatDate(const std::tm& time)
{
    return FormatString("%4lld-%02lld-%02d", Year(time), Month(time), time.tm_mday);
}

std::string GetDateString()
{
    return FormatDate(LocalTimeNow());
}

std::string FormatDate2(const std::tm& time)
{
    return FormatString("%04lld-%02lld-%02d", Year(time), Month(time), time.tm_mday);
}

std::string GetTodayString()
{
    return FormatDate2(LocalTimeNow());
}

std::string FormatTime(const std::tm& time)
{
    return FormatString("%d:%02d", time.tm_hour, time.tm_min);
}

std::string FormatTime2(const std::tm& time)
{
    return FormatString("%02d:%02d", time.tm_hour, time.tm_min);
}

std::string GetTimeString()
{
    return FormatTime2(LocalTimeNow());
}

std::string FormatTimeForFileName(const std::tm& time)
{
    return FormatString("%02d-%02d", time.tm_hour, time.tm_min);
}

std::string GetTimeStringForFileName()
{
    return FormatTimeForFileName(LocalTimeNow());
}
