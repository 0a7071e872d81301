#include "notation/EventLyrics.h"

#include "core/stream/BinaryStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

EventLyrics ThreeLines()
{
    EventLyrics lyrics;
    const char* texts[] = {"Hal", "le", "lu"};
    for (const char* t : texts) {
        lyrics.AppendLine();
        lyrics.GetSyllable(lyrics.GetCount() - 1)->Set(t, 10, LyricSyllable::kHyphen);
    }
    return lyrics;
}

std::string Bytes(EventLyrics& lyrics)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    lyrics.Write(s);
    return out.str();
}

EventLyrics FromBytes(const std::string& bytes, int version = BinaryStream::kCurrentVersion)
{
    std::istringstream in(bytes);
    BinaryStream s(&in);
    s._version = static_cast<int16_t>(version);
    EventLyrics lyrics;
    const int count = s.ReadUChar();
    if (count)
        lyrics.Read(s, count);
    return lyrics;
}

}  // namespace

TEST(EventLyrics, PrefixesOnAndOff)
{
    EventLyrics lyrics = ThreeLines();
    lyrics.EnablePrefixes();
    EXPECT_EQ(lyrics.EntryCount(), 6);
    EXPECT_EQ(lyrics.GetCount(), 3);
    EXPECT_EQ(lyrics.GetSyllable(1)->_syllableText, "le");
    EXPECT_FALSE(lyrics.GetPrefix(1)->HasText());
    lyrics.GetPrefix(0)->SetText("1.");
    EXPECT_EQ(lyrics.LineToText(0), "1.&Hal-");
    EXPECT_EQ(lyrics.LineToText(1), "le-");
    lyrics.GetPrefix(0)->SetText("a b\\");
    EXPECT_EQ(lyrics.LineToText(0), "\\relax{a~b\\backslash }&Hal-");
    lyrics.DropPrefixes();
    EXPECT_EQ(lyrics.EntryCount(), 3);
    EXPECT_EQ(lyrics.GetSyllable(2)->_syllableText, "lu");
    EXPECT_EQ(lyrics.GetPrefix(0), nullptr);
}

TEST(EventLyrics, ClearingTheLastPrefixTextDropsPrefixes)
{
    EventLyrics lyrics = ThreeLines();
    lyrics.EnablePrefixes();
    lyrics.GetPrefix(0)->SetText("1.");
    lyrics.GetPrefix(1)->SetText("2.");
    lyrics.ClearPrefix(0);
    EXPECT_TRUE(lyrics.HasPrefix());
    lyrics.ClearPrefix(1);
    EXPECT_FALSE(lyrics.HasPrefix());
    EXPECT_EQ(lyrics.EntryCount(), 3);
}

TEST(EventLyrics, EmptyLines)
{
    EventLyrics lyrics;
    lyrics.AppendLine();
    lyrics.AppendLine();
    lyrics.GetSyllable(1)->Clear(LyricSyllable::kExtender);
    EXPECT_TRUE(lyrics.IsLineEmpty(0));
    EXPECT_FALSE(lyrics.IsLineEmpty(1));   // a link alone is content
    EXPECT_TRUE(lyrics.IsLineEmpty(5));
    EXPECT_EQ(lyrics.GetFirstUsedLine(), 1);
    lyrics.RemoveLeadingEmptyLine();
    EXPECT_EQ(lyrics.GetCount(), 1);
    lyrics.RemoveLeadingEmptyLine();
    EXPECT_EQ(lyrics.GetCount(), 1);
    lyrics.InsertLineAtStart();
    EXPECT_EQ(lyrics.GetCount(), 2);
    EXPECT_FALSE(lyrics.GetSyllable(0)->HasText());
    lyrics.RemoveSyllable(7);   // ignored
    lyrics.RemoveLastLine();
    EXPECT_EQ(lyrics.GetCount(), 1);
}

TEST(EventLyrics, OffsetsAndShifts)
{
    EventLyrics lyrics = ThreeLines();
    lyrics.GetSyllable(0)->_userX = 20;
    lyrics._xOffset = 5;
    lyrics._yOffset = -7;
    lyrics.SetHalfSteps(-200);
    EXPECT_EQ(lyrics.GetSyllable(2)->_halfSteps, -127);
    lyrics.ResetOffsets();
    EXPECT_EQ(lyrics.GetSyllable(0)->_userX, 0);
    EXPECT_EQ(lyrics._xOffset, 0);
    EXPECT_EQ(lyrics._yOffset, 0);
    int visited = 0;
    lyrics.ForEachSyllable([&](Syllable&) { ++visited; });
    EXPECT_EQ(visited, 3);
    lyrics.GetSyllable(1)->_editing = true;
    EXPECT_TRUE(lyrics.IsEditing(1));
    EXPECT_TRUE(lyrics.IsAnyEditing());
}

TEST(EventLyrics, RecordRoundTrip)
{
    EventLyrics lyrics = ThreeLines();
    lyrics.EnablePrefixes();
    lyrics.GetPrefix(2)->SetText("3.");
    lyrics._leftAligned = true;
    lyrics._yOffset = -40;
    const std::string bytes = Bytes(lyrics);
    EventLyrics back = FromBytes(bytes);
    EXPECT_EQ(back.GetCount(), 3);
    EXPECT_TRUE(back.HasPrefix());
    EXPECT_TRUE(back._leftAligned);
    EXPECT_EQ(back._yOffset, -40);
    EXPECT_EQ(back.LineToText(2), "3.&lu-");
    EXPECT_EQ(Bytes(back), bytes);
    EventLyrics copy(back);
    EXPECT_EQ(Bytes(copy), bytes);
}

TEST(EventLyrics, OldFilesHaveNoLeftAlignedField)
{
    EventLyrics lyrics = ThreeLines();
    lyrics._leftAligned = true;
    std::string bytes = Bytes(lyrics);
    bytes.erase(1 + 4 + 2 + 2, 4);   // what a version 127 writer wrote
    EventLyrics back = FromBytes(bytes, 127);
    EXPECT_FALSE(back._leftAligned);
    EXPECT_EQ(back.LineToText(1), "le-");
}
