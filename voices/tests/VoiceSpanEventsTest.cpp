// VoiceSpanEventsTest.cpp: core's span reads bars and successors of events through the voices' answers.
#include "voices/VoiceSpanEvents.h"

#include "voices/SORest.h"

#include <gtest/gtest.h>

TEST(VoiceSpanEvents, SpanFollowsTheChain)
{
    VoiceSpanEvents answers;
    ScopedSpanEvents scope(&answers);
    SORest a(nullptr), b(nullptr), c(nullptr);
    a._next = &b;
    b._next = &c;
    a._ibar = 1;
    c._ibar = 3;
    c._iSyncnode = 5;
    Span span(&a, &c);
    EXPECT_EQ(span.GetFromBar(), 1);
    EXPECT_EQ(span.GetToBar(), 3);
    EXPECT_TRUE(span.IsAcrossBars());
    EXPECT_EQ(span.GetEndEvent(), &c);
    EXPECT_EQ(TheSpanEvents().SyncNode(c), 5);
    Span broken(&c, &a);   // the chain ends before the end event
    EXPECT_EQ(broken.GetEndEvent(), nullptr);
}
