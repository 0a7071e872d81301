// IndexRange.h: a pair of indexes (begin, end); -1 and -1 mean no range is set.
#pragma once

struct IndexRange
{
    int begin = -1;
    int end = -1;

    void Set(int b, int e)
    {
        begin = b;
        end = e;
    }
    void Reset() { Set(-1, -1); }
    bool IsSet() const { return begin != -1 || end != -1; }

    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};
