// LeadRecord.h: the widths of what stands at the start of a bar on a staff (gap, clef,
// key, meter, barline parts), and the hit tests of a merged record.
#pragma once

#include <cstdint>

struct LeadRecord
{
    // Components. At a line start the barline's own parts sit in 7, 9 and 10; elsewhere
    // they are 4 to 7 and 8 holds the x of a clef change drawn at the barline.
    enum : int {
        kGap = 0,
        kClef = 1,
        kKey = 2,
        kMeter = 3,
        kPartA = 4,
        kPartB = 5,
        kPartC = 6,
        kPartD = 7,
        kClefChangeX = 8,
        kStartPartA = 9,
        kStartPartB = 10,
        kAccidentalStep = 11,
        kTotal = 12,
        kPartACopy = 13,
        kCount = 14
    };

    int32_t c[kCount] = {};

    int32_t& operator[](int i) { return c[i]; }
    int32_t operator[](int i) const { return c[i]; }
    void Clear() { *this = LeadRecord(); }
    friend bool operator==(const LeadRecord&, const LeadRecord&) = default;

    // Components 0 to 11 become the larger of both; total and the copy stay.
    void MergeMax(const LeadRecord& other);

    // Hit tests for x relative to the bar start.
    bool IsOnClef(int x) const;
    bool IsOnKey(int x) const;
    bool IsOnMeter(int x) const;
    bool IsOnBarlineDecoration(int x) const;
    bool IsOnBarlineDecoration(int x, int tolerance) const;
    bool IsOnBarlineClefChange(int x) const;

private:
    int ItemsWidth() const { return c[kGap] + c[kClef] + c[kKey] + c[kMeter] + c[kPartB] + c[kStartPartB]; }
};
