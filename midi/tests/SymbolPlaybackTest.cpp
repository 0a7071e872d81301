// SymbolPlaybackTest.cpp: the default symbol playback effects and their stored form.
#include "midi/SymbolPlayback.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Written(SymbolPlaybackTable& table)
{
    std::string bytes;
    BinaryStream s;
    s.OpenWriteMemory(&bytes);
    table.Serialize(s);
    s.Close();
    return bytes;
}

}  // namespace

TEST(SymbolPlayback, DefaultsByName)
{
    const SymbolPlaybackTable table;
    struct { int symbol, kind, persistent, value; } cases[] = {
        {0, 3, 0, 20},   {1, 0, 0, 0},     {2, 4, 0, 50},   {3, 4, 0, 50},    {59, 5, 1, 127}, {60, 5, 1, 127},
        {61, 5, 1, 0},   {112, 1, 1, 84},  {113, 1, 1, 98}, {115, 1, 1, 112}, {116, 1, 1, 42}, {117, 1, 1, 28},
        {119, 1, 1, 14}, {120, 1, 1, 70},  {121, 1, 1, 56}, {122, 4, 0, 50},  {128, 4, 0, 50}, {129, 0, 0, 0},
        {173, 0, 0, 0},  {174, 0, 0, 0},   {-1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const SymbolPlayback e = table.At(c.symbol);
        EXPECT_EQ(e.kind, c.kind) << c.symbol;
        EXPECT_EQ(e.persistent, c.persistent) << c.symbol;
        EXPECT_EQ(e.value, c.value) << c.symbol;
    }
}

TEST(SymbolPlayback, StoredFormRoundTrips)
{
    SymbolPlaybackTable table;
    const std::string bytes = Written(table);
    ASSERT_EQ(bytes.size(), 2u + 23u * 5u);
    EXPECT_EQ(bytes.substr(2, 5), std::string("\0\0\3\0\24", 5));   // symbol 0 {3, 0, 20}

    SymbolPlaybackTable read;
    read.Set(5, {1, 1, 1});
    BinaryStream in;
    in.OpenReadMemory(bytes);
    read.Serialize(in);
    EXPECT_EQ(Written(read), bytes);
    EXPECT_EQ(read.At(5).kind, 0);

    // A count of 0 leaves every symbol without an effect.
    SymbolPlaybackTable none;
    const std::string empty("\0\0", 2);   // the stream reads it in place: it must outlive the reading
    BinaryStream zero;
    zero.OpenReadMemory(empty);
    none.Serialize(zero);
    EXPECT_EQ(none.At(113).kind, 0);
    EXPECT_EQ(none.At(0).kind, 0);
}
