// MeterTest.cpp: equality and order of time signatures by the bytes each kind uses.
#include "core/MusicTerms/Meter.h"

#include <gtest/gtest.h>

#include <string>

TEST(Meter, EqualityComparesOnlyTheBytesTheKindUses)
{
    struct Case { Meter a, b; bool equal; const char* what; };
    const Case cases[] = {
        {Meter(1, 3, 4, 5, 6), Meter(1, 3, 4, 7, 8), true, "kind 1: one numerator, one denominator"},
        {Meter(1, 3, 4), Meter(1, 2, 4), false, "kind 1, numerator differs"},
        {Meter(1, 3, 4), Meter(1, 3, 8), false, "kind 1, denominator differs"},
        {Meter(0, 1, 2, 3), Meter(0, 4, 5, 6), true, "free meter"},
        {Meter(2, 4, 4), Meter(2, 4, 4, 1, 1), true, "common time"},
        {Meter(5, 2, 8, 3, 4), Meter(5, 2, 8, 3, 16), true, "kind 5: two numerators, one denominator"},
        {Meter(5, 2, 8, 3), Meter(5, 2, 8, 2), false, "kind 5, second numerator differs"},
        {Meter(7, 3, 8, 2, 4), Meter(7, 3, 8, 2, 8), false, "kind 7, second denominator differs"},
        {Meter(8, 1, 2, 3, 4, 5, 6), Meter(8, 1, 2, 3, 4, 5, 6), true, "kind 8, all equal"},
        {Meter(8, 1, 2, 3, 4, 5, 6), Meter(8, 1, 2, 3, 4, 5, 7), false, "kind 8, third denominator"},
        {Meter(11, 1, 2, 3, 4, 5, 6), Meter(11, 9, 2, 9, 4, 9, 6), true, "kind 11: denominators only"},
        {Meter(13, 1, 2, 3, 4, 5, 6), Meter(13, 1, 2, 3, 4, 5, 7), false, "kind 13: all three denominators"},
        {Meter(15, 1, 2), Meter(15, 3, 4), true, "kind 15 compares nothing"},
        {Meter(1, 3, 4), Meter(5, 3, 4), false, "different kinds"},
        {Meter(200, 1, 2), Meter(200, 3, 4), true, "unknown kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

// Two meters are ordered one way or the other exactly when they are unequal, for every kind,
// so sorted lists and sets keep apart what equality keeps apart.
TEST(Meter, OrderSeparatesExactlyTheUnequalMeters)
{
    const Meter meters[] = {
        Meter(1, 3, 4), Meter(1, 3, 8), Meter(1, 3, 4, 5, 6), Meter(5, 2, 8, 3), Meter(7, 3, 8, 2, 4),
        Meter(7, 3, 8, 2, 8), Meter(11, 1, 2, 3, 4, 5, 6), Meter(11, 9, 2, 9, 4, 9, 6), Meter(11, 1, 3, 3, 4, 5, 6),
        Meter(13, 1, 2, 3, 4, 5, 6), Meter(13, 1, 2, 3, 4, 5, 7), Meter(15, 1, 2), Meter(15, 3, 4), Meter(200, 1, 2),
    };
    for (const Meter& a : meters)
        for (const Meter& b : meters) {
            SCOPED_TRACE(a.ToString() + " / " + b.ToString() + " kinds " + std::to_string(a._kind) + ", "
                         + std::to_string(b._kind));
            EXPECT_EQ(!(a < b) && !(b < a), a == b);
            EXPECT_FALSE(a < b && b < a);
        }
}
