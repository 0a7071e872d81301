#include "notation/Syllable.h"

#include "core/diag/ProblemList.h"
#include "core/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

Syllable Make(const std::string& text, std::vector<uint8_t> styles, int link)
{
    std::vector<LyricCharAttr> attrs;
    for (uint8_t style : styles)
        attrs.push_back({3, style});
    Syllable s;
    s.Set(text, attrs, 100, link);
    return s;
}

// Serialized() takes its record by value, and a copied syllable forgets its
// style; this writes the syllable itself.
std::string Bytes(Syllable& s)
{
    std::ostringstream out;
    BinaryStream stream;
    stream.OpenWrite(&out);
    s.Serialize(stream);
    return out.str();
}

}  // namespace

TEST(Syllable, TextFormEscapes)
{
    struct Case { std::string text; std::vector<uint8_t> styles; int link; const char* expected; };
    const Case cases[] = {
        {"Hal", {}, LyricSyllable::kHyphen, "Hal-"},
        {"", {}, LyricSyllable::kExtender, "_"},
        {"", {}, LyricSyllable::kElision, "="},
        {"ab", {Syllable::kBold, 0}, 0, "\\b a\\n b"},
        {"ab", {0, Syllable::kItalic}, 0, "a\\i b"},
        {"ab", {Syllable::kBold | Syllable::kUnderline, Syllable::kBold | Syllable::kUnderline}, 0, "\\b \\u ab"},
        {"a b", {}, 0, "a~b"},
        {"a~b", {}, 0, "a\\~b"},
        {"R&B", {}, 0, "R\\&B"},
        {"%-=_{}", {}, 0, "\\%\\-\\=\\_\\{\\}"},
        {"say \"hi\"", {}, 0, "say~\\\"hi\\\""},
        {"a\\b", {}, 0, "a\\backslash b"},
        {"\t", {}, 0, "\\t "},
        {"\x07", {Syllable::kSymbol}, 0, "\\symbol{007}"},
        {"\x2d", {Syllable::kSymbol | Syllable::kHighSymbol}, 0, "\\symbol{300}"},
        {"\x03\x04", {Syllable::kNoteSign, Syllable::kNoteSign}, 0, "\\note{2.}\\note{4}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Make(c.text, c.styles, c.link).ToText(), c.expected);
    }
}

TEST(Syllable, LinkFlagsFollowTextAndLink)
{
    Syllable s;
    s.Set("la", 10, LyricSyllable::kHyphen);
    EXPECT_TRUE(s._startsLink);
    EXPECT_FALSE(s._continuesLink);
    s.Clear(LyricSyllable::kExtender);
    EXPECT_FALSE(s._startsLink);
    EXPECT_TRUE(s._continuesLink);
    s.Clear(LyricSyllable::kNoLink);
    EXPECT_FALSE(s._startsLink || s._continuesLink);
}

TEST(Syllable, CopyKeepsContentAndClearsLayout)
{
    Syllable s = Make("lu", {1, 1}, LyricSyllable::kHyphen);
    s._style = TextStyleRef(23, 100);
    s._x = 40;
    s._x1 = 80;
    s._userX = 7;
    s._linkEnd = true;
    s._editing = true;
    s.SetHalfsteps(300);
    const Syllable copy(s);
    EXPECT_EQ(copy._syllableText, "lu");
    EXPECT_EQ(copy._attrs, s._attrs);
    EXPECT_EQ(copy._userX, 7);
    EXPECT_EQ(copy._halfSteps, 127);
    EXPECT_EQ(copy._style.slot, -1);
    EXPECT_EQ(copy._x, 0);
    EXPECT_EQ(copy._x1, 0);
    EXPECT_FALSE(copy._linkEnd);
    EXPECT_FALSE(copy._editing);
}

TEST(Syllable, RecordRoundTripPadsShortAttributeLists)
{
    Syllable s = Make("Hal", {1}, LyricSyllable::kHyphen);
    s._style = TextStyleRef(22, 100);
    s._userX = -30;
    s.SetHalfsteps(-2);
    const std::string bytes = Bytes(s);
    const Syllable back = Deserialized<Syllable>(bytes);
    EXPECT_EQ(back._syllableText, "Hal");
    EXPECT_EQ(back._attrs.size(), 3u);
    EXPECT_EQ(back._attrs[2], (LyricCharAttr{3, 1}));
    EXPECT_EQ(back._style, TextStyleRef(22, 100));
    EXPECT_EQ(back._userX, -30);
    EXPECT_EQ(back._halfSteps, -2);
    EXPECT_TRUE(back._startsLink);
    Syllable again = Deserialized<Syllable>(bytes);
    EXPECT_EQ(Bytes(again), bytes);
}

TEST(Syllable, TextWithoutAttributesIsWrittenWithoutAny)
{
    Syllable s;
    s.Set("ab", 10, 0);
    const std::string bytes = Serialized(s);
    // The record ends with an attribute count of 0 and nothing after it.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
    Syllable withOne;
    withOne.Set("ab", {LyricCharAttr{0, 0}}, 10, 0);
    EXPECT_EQ(Serialized(withOne).size(), bytes.size() + 4);   // padded to one attribute per character
}

TEST(Syllable, RecordWithoutAttributesForItsTextKeepsItsBytes)
{
    Syllable s;
    s.Set("ab", 10, 0);
    const std::string bytes = Serialized(s);
    SetDebugProblemReports(true);
    const size_t before = TheProblemList().Count();
    Syllable back = Deserialized<Syllable>(bytes);
    SetDebugProblemReports(false);
    // Plain characters: no attributes, and the record is written again as it was read.
    EXPECT_TRUE(back._attrs.empty());
    EXPECT_EQ(Bytes(back), bytes);
    ASSERT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_EQ(TheProblemList().Newest(), "Lyrics error #17 while loading.");
}

TEST(Syllable, RecordWithAnImpossibleAttributeCountFails)
{
    Syllable s = Make("ab", {0, 0}, 0);
    std::string bytes = Serialized(s);
    bytes[bytes.size() - 8] = '\x7f';   // the count's low byte, far beyond the data
    bytes[bytes.size() - 5] = '\x10';
    EXPECT_THROW(Deserialized<Syllable>(bytes), std::runtime_error);
}
