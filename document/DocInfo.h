// DocInfo.h: the document's information records: date-time, creation and change stamps, statistics.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class BinaryStream;

// A broken-down local time stored as nine 32-bit fields, in the order of the C
// library's record (seconds first); the layout never depends on the platform's struct.
struct DateTime
{
    int32_t sec = 0, min = 0, hour = 0, mday = 1, mon = 0, year = 70, wday = 0, yday = 0, isdst = 0;

    void SetNow();
    void SetFrom(const std::tm& t);
    std::tm ToTm() const;
    std::string ToString() const;
    std::string ToIsoString() const;
    std::string GetDateText() const;
    std::string GetTimeText() const;
    std::string GetRelativeDateText() const;                 // against the current local time
    std::string GetRelativeDateText(const std::tm& now) const;
    std::string ToRelativeString() const;
    void Serialize(BinaryStream& s);
};

struct DocStamp
{
    int16_t major = 0, minor = 0, build = 0;
    int32_t reserved[2] = {0, 0};
    DateTime time;

    void SetNow(int major, int minor, int build);
    void Serialize(BinaryStream& s);
};

template <typename T>
struct StatTriple
{
    T min = 0x7fff, max = 0, sum = 0;
    void Add(T v)
    {
        if (v < min) min = v;
        if (v > max) max = v;
        sum = static_cast<T>(sum + v);
    }
};

struct DocStatistics
{
    int16_t pages = 0, pieces = 0;
    StatTriple<int16_t> staves, systems, bars;
    StatTriple<uint16_t> events;
    StatTriple<int32_t> duration;

    void Reset() { *this = DocStatistics(); }
    void Serialize(BinaryStream& s);
};

// Marks the end of a stored block: a 32-bit placeholder is written at construction
// and patched with the end position by End() when writing.
class StreamEndMark
{
public:
    explicit StreamEndMark(BinaryStream& s);
    void End();
private:
    BinaryStream& _s;
    int32_t _pos = 0;
};
