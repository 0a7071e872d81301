// SpanTest.cpp: bar queries, the binary record with identifier resolution, and the dump of a span.
#include "core/MusicTerms/Span.h"

#include "core/stream/BinaryStream.h"
#include "core/diag/Trace.h"

#include <gtest/gtest.h>

#include <sstream>

// The least event that spans need; the real one lives with the voices.
class Event
{
public:
    int16_t _ibar = 0;
    int32_t _iSyncnode = -1;
    Event* _next = nullptr;
};

namespace {

// The answers the voices library gives, read from the test's events.
class TestSpanEvents : public SpanEvents
{
public:
    int32_t Bar(const Event& e) const override { return e._ibar; }
    int32_t SyncNode(const Event& e) const override { return e._iSyncnode; }
    const Event* Next(const Event& e) const override { return e._next; }
};

const TestSpanEvents theTestEvents;

class SpanTest : public ::testing::Test
{
    ScopedSpanEvents _events{&theTestEvents};
};

// A voice of events in bars 3, 3 and 4, linked in order.
struct Chain
{
    Event events[3];
    Chain()
    {
        events[0]._ibar = 3; events[0]._iSyncnode = 0; events[0]._next = &events[1];
        events[1]._ibar = 3; events[1]._iSyncnode = 2; events[1]._next = &events[2];
        events[2]._ibar = 4; events[2]._iSyncnode = 1;
    }
};

} // namespace

TEST_F(SpanTest, BarsComeFromTheEventsUnlessTheModeFixesThem)
{
    Chain c;
    Span within(&c.events[0], &c.events[1]);
    EXPECT_EQ(within.GetFromBar(), 3);
    EXPECT_EQ(within.GetToBar(), 3);
    EXPECT_FALSE(within.IsAcrossBars());

    Span across(&c.events[0], &c.events[2]);
    EXPECT_TRUE(across.IsAcrossBars());

    across._toMode = 0;
    across._toBar = 2;   // a stored end bar before the start bar
    EXPECT_EQ(across.GetToBar(), 2);
    EXPECT_FALSE(across.IsAcrossBars());
    across._fromMode = 1;
    across._fromBar = 1;
    EXPECT_EQ(across.GetFromBar(), 1);
    EXPECT_TRUE(across.IsAcrossBars());
}

TEST_F(SpanTest, EndEventIsReachedAlongTheChain)
{
    Chain c;
    EXPECT_EQ(Span(&c.events[0], &c.events[2]).GetEndEvent(), &c.events[2]);
    EXPECT_EQ(Span(&c.events[2], &c.events[0]).GetEndEvent(), nullptr);   // not after the start
}

TEST_F(SpanTest, RoundTripThroughTheVoiceIdentifierMap)
{
    Chain c;
    Span span(&c.events[0], &c.events[2]);
    span._fromMode = -1;
    span._toMode = 2;
    span._fromBar = 7;
    span._toBar = -300;

    std::ostringstream out;
    BinaryStream w;
    w.OpenWrite(&out);
    // The voice writes each event under its identifier before the spans refer to it.
    std::unordered_map<uint32_t, Event*> map;
    for (Event& e : c.events)
        map[w.GetObjectId(&e)] = &e;
    span.Serialize(w);
    EXPECT_EQ(out.str().size(), 16u);   // two identifiers and four 16-bit values

    std::istringstream in(out.str());
    BinaryStream r(&in);
    Span back;
    back.Serialize(r);
    EXPECT_EQ(back._from, nullptr);   // identifiers wait for resolution
    back.ResolveEvents(map);
    EXPECT_EQ(back._from, &c.events[0]);
    EXPECT_EQ(back._to, &c.events[2]);
    EXPECT_EQ(back._fromMode, -1);
    EXPECT_EQ(back._toMode, 2);
    EXPECT_EQ(back._fromBar, 7);
    EXPECT_EQ(back._toBar, -300);
}

TEST_F(SpanTest, UnknownIdentifierNamesTheMissingEnd)
{
    Chain c;
    std::istringstream in(std::string("\x01\0\0\0\x09\0\0\0\0\0\0\0\0\0\0\0", 16));
    BinaryStream r(&in);
    Span span;
    span.Serialize(r);
    try {
        span.ResolveEvents({{1, &c.events[0]}});
        FAIL() << "resolved";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "_to");
    }
    try {
        span.ResolveEvents({{9, &c.events[0]}});
        FAIL() << "resolved";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "_from");
    }
}

TEST_F(SpanTest, DumpWritesStartAndEnd)
{
    Chain c;
    std::string traced;
    {
        ScopedDebugOutput output([&](const char* text) { traced += text; });
        Span::DumpHeader();
        Span span(&c.events[0], &c.events[2]);
        span.Dump();
        span._fromMode = 0;
        span._toMode = 0;
        span.Dump();
    }
    EXPECT_EQ(traced, "  (Anfangsevent)->(Endevent)\n"
                      "  ([3:0])->([4:1]) "
                      "  ([3:0],sta)->( end  ) ");
}

// Without the voices library core knows no events: a span then answers from
// its stored bars only and finds no chain, and the installed answers come back
// when a test's own ones go.
TEST(Span, HeadlessDefaultKnowsNoEvents)
{
    Chain c;
    Span span(&c.events[0], &c.events[2]);
    EXPECT_EQ(span.GetFromBar(), -1);
    EXPECT_EQ(span.GetEndEvent(), nullptr);
    EXPECT_EQ(Span(&c.events[1], &c.events[1]).GetEndEvent(), &c.events[1]);
    {
        ScopedSpanEvents events(&theTestEvents);
        EXPECT_EQ(span.GetFromBar(), 3);
        EXPECT_EQ(span.GetEndEvent(), &c.events[2]);
    }
    EXPECT_EQ(span.GetFromBar(), -1);
    EXPECT_EQ(&TheSpanEvents(), &TheSpanEvents());
    SetSpanEvents(nullptr);   // null keeps the default
    EXPECT_EQ(span.GetToBar(), -1);
}
