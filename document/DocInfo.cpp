// DocInfo.cpp: date texts and binary forms of the document's information records.
#include "document/DocInfo.h"

#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/text/DateTexts.h"
#include "core/text/Language.h"

void DateTime::SetNow()
{
    SetFrom(LocalTimeNow());
}

void DateTime::SetFrom(const std::tm& t)
{
    sec = t.tm_sec; min = t.tm_min; hour = t.tm_hour; mday = t.tm_mday; mon = t.tm_mon;
    year = t.tm_year; wday = t.tm_wday; yday = t.tm_yday; isdst = t.tm_isdst;
}

std::tm DateTime::ToTm() const
{
    std::tm t{};
    t.tm_sec = sec; t.tm_min = min; t.tm_hour = hour; t.tm_mday = mday; t.tm_mon = mon;
    t.tm_year = year; t.tm_wday = wday; t.tm_yday = yday; t.tm_isdst = isdst;
    return t;
}

std::string DateTime::ToString() const
{
    return FormatLongDate(ToTm()) + " " + FormatTime(ToTm());
}

std::string DateTime::ToIsoString() const
{
    return FormatDate(ToTm()) + " " + FormatTime2(ToTm());
}

std::string DateTime::GetDateText() const
{
    return FormatLongDate(ToTm());
}

std::string DateTime::GetTimeText() const
{
    return FormatTime(ToTm());
}

std::string DateTime::GetRelativeDateText() const
{
    return GetRelativeDateText(LocalTimeNow());
}

std::string DateTime::GetRelativeDateText(const std::tm& now) const
{
    if (now.tm_year != year)
        return GetDateText();
    if (now.tm_yday == yday)
        return _7_(" today ", " heute ", " vandaag ", " i dag ", " i dag ", "", " dnes ");
    if (now.tm_yday == yday + 1)
        return _7_(" yesterday ", " gestern ", " gisteren ", " i g\xe5r ", " i g\xe5r ", "", " v\xe8" "era ");
    return GetDateText();
}

std::string DateTime::ToRelativeString() const
{
    return GetRelativeDateText() + " " + GetTimeText();
}

// Nine 32-bit fields, seconds first: the 36 bytes the format has always held.
void DateTime::Serialize(BinaryStream& s)
{
    for (int32_t* field : {&sec, &min, &hour, &mday, &mon, &year, &wday, &yday, &isdst})
        s.Serialize(*field);
}

void DocStamp::SetNow(int majorVersion, int minorVersion, int buildNumber)
{
    major = static_cast<int16_t>(majorVersion);
    minor = static_cast<int16_t>(minorVersion);
    build = static_cast<int16_t>(buildNumber);
    reserved[0] = reserved[1] = 0;
    time.SetNow();
}

void DocStamp::Serialize(BinaryStream& s)
{
    s.Serialize(major);
    s.Serialize(minor);
    s.Serialize(build);
    s.Serialize(reserved[0]);
    s.Serialize(reserved[1]);
    time.Serialize(s);
}

void DocStatistics::Serialize(BinaryStream& s)
{
    s.Serialize(pages);
    s.Serialize(pieces);
    for (int16_t* v : {&staves.min, &staves.max, &staves.sum, &bars.min, &bars.max, &bars.sum})
        s.Serialize(*v);
    for (uint16_t* v : {&events.min, &events.max, &events.sum})
        s.Serialize(*v);
    for (int32_t* v : {&duration.min, &duration.max, &duration.sum})
        s.Serialize(*v);
}

StreamEndMark::StreamEndMark(BinaryStream& s)
    : _s(s)
{
    _pos = s.GetPos();
    if (s._writing)
        s.WriteInt(0);
}

void StreamEndMark::End()
{
    if (!_s._writing)
        return;
    const int32_t end = _s.GetPos();
    _s.Seek(_pos);
    _s.WriteInt(end);
    _s.Seek(end);
}
