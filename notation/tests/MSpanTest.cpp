#include "notation/MSpan.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Stand-ins for events: the record only stores and maps their identities.
int gEvents[4];
Event* E(int i)
{
    return reinterpret_cast<Event*>(&gEvents[i]);
}

std::string Bytes(MSpan& span)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    span.Serialize(s);
    return out.str();
}

MSpan Read(const std::string& bytes)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = BinaryStream::kCurrentVersion;
    MSpan span;
    span.Serialize(s);
    return span;
}

}  // namespace

TEST(MSpan, RecordAndResolve)
{
    MSpan span(E(0), E(2));
    span.AddInnerPart(E(1));
    const std::string bytes = Bytes(span);
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 4 + 4 + 2 + 2);
    MSpan back = Read(bytes);
    // the writer numbered the events 1, 2, 3 in the order it met them
    back.ResolveEvents({{1, E(0)}, {2, E(2)}, {3, E(1)}});
    EXPECT_EQ(back._from, E(0));
    EXPECT_EQ(back._to, E(2));
    EXPECT_EQ(back.FindInner(E(1)), 0);
    EXPECT_EQ(back._barfrom, -1);
    EXPECT_EQ(back._barto, -1);
    bool ok = true;
    back.ResolveLinks({}, ok);
    EXPECT_TRUE(ok);
}

TEST(MSpan, UnresolvedReferences)
{
    MSpan span(E(0), E(2));
    MSpan next;
    span._next = &next;
    const std::string bytes = Bytes(span);
    MSpan missingTo = Read(bytes);
    try {
        missingTo.ResolveEvents({{1, E(0)}});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "_to");
    }
    MSpan back = Read(bytes);
    bool ok = true;
    back.ResolveLinks({}, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(back._next, nullptr);
}

TEST(MSpan, BarEnds)
{
    MSpan span(nullptr, 3, nullptr, 5);
    EXPECT_EQ(span.GetFromBar(), 3);
    EXPECT_EQ(span.GetToBar(), 5);
    EXPECT_TRUE(span.CrossesBars());
    span.SetToBar(4);   // no inner events: nothing else changes
    EXPECT_EQ(span._innerLast, MSpan::kInnerToEnd);
    MSpan part(span);
    EXPECT_FALSE(part.IsBroken());
}

TEST(MSpan, SystemPartsShareTheInnerListAndCopiesCanTakeTheirOwn)
{
    MSpan span(E(0), E(3));
    span.AddInnerPart(E(1));
    {
        MSpan part(span);
        EXPECT_EQ(part.Inner(), span.Inner());
    }   // the part goes, the list stays
    EXPECT_EQ(span.InnerCount(), 1);
    MSpan copy(span);
    copy.UnshareInner();
    copy.AddInnerPart(E(2));
    EXPECT_EQ(span.InnerCount(), 1);
    EXPECT_EQ(copy.InnerCount(), 2);
}

TEST(MSpan, RecordWithAnImpossibleInnerCountIsRefused)
{
    MSpan span(E(0), E(2));
    std::string bytes = Bytes(span);
    bytes[11] = 0x7f;
    EXPECT_THROW(Read(bytes), std::runtime_error);
}
