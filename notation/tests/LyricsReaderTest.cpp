// LyricsReaderTest.cpp: lyrics markup placed on events and verse lines.
#include "notation/LyricsReader.h"

#include "notation/LyricsList.h"
#include "files/tests/OxelTestParser.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/TeXStreamParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// "event.line=text" for every syllable, link signs written after the text.
std::string Describe(const LyricsList& list)
{
    std::string out;
    for (int e = 0; e < list.EventCount(); ++e) {
        const EventLyrics* lyrics = list.Get(e);
        if (!lyrics)
            continue;
        for (int line = 0; line < lyrics->GetCount(); ++line) {
            if (lyrics->IsLineEmpty(line))
                continue;
            if (!out.empty())
                out += ' ';
            out += std::to_string(e) + "." + std::to_string(line) + "=" +
                   EscapeAmpersands(*lyrics->GetSyllable(line));
        }
    }
    return out;
}

std::string ReadString(const std::string& text)
{
    LyricsList list;
    TeXStreamParser in(text);
    ReadLyrics(in, list);
    return Describe(list);
}

} // namespace

TEST(LyricsReader, SyllablesGoToSuccessiveEvents)
{
    struct Case { const char* text; const char* placed; };
    const Case cases[] = {
        {"Hal-le-lu-ja", "0.0=Hal- 1.0=le- 2.0=lu- 3.0=ja"},
        {"\\skip a", "1.0=a"},
        {"\\s a \\s b", "1.0=a 3.0=b"},
        {"\\skipnum 3 a", "3.0=a"},
        {"a \\r b", "0.0=a 0.1=b"},
        {"a\\\\b", "0.0=a 0.1=b"},
        {"a_ b= c", "0.0=a_ 1.0=b= 2.0=c"},
        {"a\\-b c", "0.0=a-b 1.0=c"},          // an escaped hyphen stays in the syllable
        {"a~b c", "0.0=a b 1.0=c"},
        {"a - b", "0.0=a 1.0=- 2.0=b"},        // a lone hyphen continues the link on its own event
        {"\\foo x", "0.0=\\foox"},             // one blank after a command word is swallowed
        {"\\foo{} x", "0.0=\\foo 1.0=x"},
        {"\\nb{} x", "0.0=\\nb 1.0=x"},        // no "off" switches in lyrics
        {"a\\&b", "0.0=a\\&b"},
        {"  a\n\nb", "0.0=a 1.0=b"},
        {"a % comment\nb", "0.0=a 1.0=b"},
        {"a\\End b", "0.0=a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadString(c.text), c.placed) << c.text;
}

TEST(LyricsReader, CommandsMoveTheSyllablesTheyPrecede)
{
    LyricsList list;
    TeXStreamParser in("\\dy -300 \\dx 40 \\alignleft a \\ddx 25 \\hs 2 b \\! c d");
    ReadLyrics(in, list);
    ASSERT_EQ(list.EventCount(), 4);
    EXPECT_EQ(list.Get(0)->_yOffset, -300);
    EXPECT_EQ(list.Get(0)->_xOffset, 40);
    EXPECT_TRUE(list.Get(0)->_leftAligned);
    EXPECT_FALSE(list.Get(1)->_leftAligned);
    EXPECT_EQ(list.Get(1)->GetSyllable(0)->_userX, 25);
    EXPECT_EQ(list.Get(1)->GetSyllable(0)->_halfSteps, 2);
    // "\!" marks the next syllable for an event without pitch; it links nothing.
    EXPECT_EQ(list.Get(2)->GetSyllable(0)->_link, LyricSyllable::kNoLink);
    EXPECT_EQ(std::vector<bool>({list.IsForUnpitched(0), list.IsForUnpitched(1), list.IsForUnpitched(2),
                                 list.IsForUnpitched(3)}),
              std::vector<bool>({false, false, true, false}));
    EXPECT_EQ(list.Get(3)->GetSyllable(0)->_link, LyricSyllable::kNoLink);
    EXPECT_EQ(list.Get(3)->_yOffset, 0);
}

TEST(LyricsReader, FormatsAndSymbolsTravelWithTheCharacters)
{
    LyricsList list;
    TeXStreamParser in("\\b x\\n y \\note{4.} \\note{16} \\symbol{300}");
    ReadLyrics(in, list);
    const Syllable& first = *list.Get(0)->GetSyllable(0);
    ASSERT_EQ(first._syllableText, "xy");
    EXPECT_EQ(first._attrs[0].style, Syllable::kBold);
    EXPECT_EQ(first._attrs[1].style, 0);
    const Syllable& note = *list.Get(1)->GetSyllable(0);
    ASSERT_EQ(note._syllableText.size(), 1u);
    EXPECT_EQ(note._syllableText[0], 5);
    EXPECT_EQ(note._attrs[0].style, Syllable::kNoteSign);
    // Sixteenths are no lyrics notes: nothing is stored and the symbol takes the next event.
    const Syllable& symbol = *list.Get(2)->GetSyllable(0);
    ASSERT_EQ(symbol._syllableText.size(), 1u);
    EXPECT_EQ(symbol._syllableText[0], 45);
    EXPECT_EQ(symbol._attrs[0].style, Syllable::kHighSymbol);
    EXPECT_EQ(list.EventCount(), 3);
}

TEST(LyricsReader, DelimitersOfAnOxelFile)
{
    struct Case { const char* text; const char* placed; const char* rest; };
    const Case cases[] = {
        {"{a b} rest", "0.0=a 1.0=b", " rest"},
        {"\"a b\" rest", "0.0=a 1.0=b", " rest"},
        {"[[a ]b]] rest", "0.0=a 1.0=]b", " rest"},
        {"[=[a b]] rest", "0.0=a 1.0=b", " rest"},
        {"{a {b} c} rest", "0.0=a 1.0=b 2.0=c", " rest"},
    };
    for (const Case& c : cases) {
        OxelTestParser p(c.text);
        LyricsList list;
        ReadLyrics(p, list);
        EXPECT_EQ(Describe(list), c.placed) << c.text;
        EXPECT_EQ(p.ReadLine(), c.rest) << c.text;
    }
}

TEST(LyricsReader, WildEventNumbersAreReportedNotAllocated)
{
    LyricsList list;
    TeXStreamParser in("\\skipnum 2000000000 a \\skipnum -5 b c \\skipnum -2000000000 d \\skipnum -2000000000 e");
    ReadLyrics(in, list);
    EXPECT_EQ(list.EventCount(), 0);
}

TEST(LyricsReader, DeletingTheListCountsWhatWasLeft)
{
    LyricsList list;
    TeXStreamParser in("a b \\r c");
    ReadLyrics(in, list);
    std::unique_ptr<EventLyrics> first = list.Take(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_EQ(DeleteSyllables(list), 1);
    EXPECT_EQ(list.EventCount(), 0);
    EXPECT_EQ(list.Take(7), nullptr);
}
