// KeyIntervalTable.h: for each key difference -11 .. 11, the interval that moves a tonic by it.
#pragma once

#include "core/MusicTerms/Interval.h"

// up(d) is the interval from C up to the tonic of key d within one octave;
// down(d) its complement downward; nearest(d) whichever is at most 6
// semitones (up(d) when it is). Steps are reduced modulo 7 in every column.
class KeyIntervalTable
{
public:
    static constexpr int kMin = -11;
    static constexpr int kMax = 11;

    KeyIntervalTable();

    // `d` outside -11 .. 11 gives the unison.
    const Interval& Nearest(int d) const;
    const Interval& Upward(int d) const;
    const Interval& Downward(int d) const;

    // The key difference whose entry equals `interval` (upward column for
    // upward intervals, downward column for downward ones; steps compared
    // modulo 7); 12 when none does.
    int GetKeyDistance(const Interval& interval) const;

private:
    static const Interval& Pick(const Interval (&column)[23], int d);

    Interval _nearest[23];
    Interval _upward[23];
    Interval _downward[23];
};

const KeyIntervalTable& TheKeyIntervalTable();
