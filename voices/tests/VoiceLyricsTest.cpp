// VoiceLyricsTest.cpp: lyrics across the events of a voice: copying, setting, pasting from the
// clipboard, the plain text, placeholders under open links and linking.
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/TextBase.h"
#include "voices/LyricEntry.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

namespace {

class VoiceLyricsTest : public ::testing::Test
{
protected:
    std::string Line(int line)
    {
        std::string out;
        for (const Event* e = p.V().GetFirstEvent(); e; e = e->_next) {
            out += "[";
            if (e->_pLyrics && line < e->_pLyrics->GetCount())
                out += e->_pLyrics->GetSyllable(line)->ToText();
            out += "]";
        }
        return out;
    }

    VoicePiece p{2};
};

} // namespace

TEST_F(VoiceLyricsTest, PlainTextJoinsHyphenatedSyllables)
{
    std::vector<SONote*> chords;
    for (const char* s : {"Hal-", "le-", "lu-", "ja"}) {
        chords.push_back(p.Chord(0, kQuarterValue));
        p.V().SetSyllableText(chords.back(), s, 0);
    }
    p.V().CountLyricLines();
    EXPECT_EQ(p.V().GetLyricsPlainText(), "Halleluja\n");

    SONote* after = p.Chord(1, kQuarterValue);
    p.V().SetSyllableText(after, "und_", 0);
    SONote* last = p.Chord(1, kQuarterValue);
    p.V().SetSyllableText(last, "so", 0);
    EXPECT_EQ(p.V().GetLyricsPlainText(), "Halleluja und so\n");

    VoicePiece empty;
    EXPECT_EQ(empty.V().GetLyricsPlainText(), "");
}

TEST_F(VoiceLyricsTest, SettingALineCreatesTheLinesBeforeIt)
{
    SONote* c = p.Chord(0, kQuarterValue);
    p.V().SetSyllableText(c, "la", 3);
    ASSERT_NE(c->_pLyrics, nullptr);
    EXPECT_EQ(c->_pLyrics->GetCount(), 4);
    EXPECT_TRUE(c->_pLyrics->IsLineEmpty(0));
    EXPECT_EQ(c->_pLyrics->GetSyllable(3)->_syllableText, "la");

    SONote* other = p.Chord(0, kQuarterValue);
    p.V().CopyLyrics(c, other);
    ASSERT_NE(other->_pLyrics, nullptr);
    EXPECT_NE(other->_pLyrics, c->_pLyrics);
    EXPECT_EQ(other->_pLyrics->GetSyllable(3)->_syllableText, "la");
    p.V().SetHyphenSyllable(other);
    EXPECT_EQ(other->_pLyrics->GetSyllable(0)->_link, LyricSyllable::kHyphen);
}

TEST_F(VoiceLyricsTest, PlaceholdersFillOpenLinksUntilARest)
{
    SONote* a = p.Chord(0, kQuarterValue);
    p.Chord(0, kQuarterValue);
    p.Chord(0, kQuarterValue);
    p.Rest(0, kQuarterValue);
    p.Chord(1, kQuarterValue);
    p.V().SetSyllableText(a, "Ju-", 0);
    p.V().FillLinkPlaceholders();
    EXPECT_EQ(Line(0), "[Ju-][-][-][][]");
}

TEST_F(VoiceLyricsTest, PastedSyllablesSkipRestsAndReplace)
{
    p.Rest(0, kQuarterValue);
    SONote* a = p.Chord(0, kQuarterValue);
    p.Chord(0, kQuarterValue);
    p.Chord(0, kQuarterValue);
    p.V().SetSyllableText(a, "old", 0);

    MemoryTextClipboard clipboard;
    ScopedTextClipboard scoped(&clipboard);
    EXPECT_FALSE(p.V().PasteLyrics(nullptr));
    clipboard.Set("eins zwei drei vier", "");
    EXPECT_TRUE(p.V().PasteLyrics(nullptr));
    EXPECT_EQ(Line(0), "[][eins][zwei][drei]");

    // An entry meant for an event without pitch goes to the rest.
    std::vector<LyricEntry> list;
    list.push_back(LyricEntry{std::make_unique<EventLyrics>(), true});
    list.back().lyrics->AppendLine();
    list.back().lyrics->GetSyllable(0)->SetText("Ah");
    p.V().AssignSyllables(list, true, nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Line(0), "[Ah][eins][zwei][drei]");
}

TEST_F(VoiceLyricsTest, LinkingEndsEveryLineAtItsLastSyllable)
{
    SONote* a = p.Chord(0, kQuarterValue);
    SONote* b = p.Chord(0, kQuarterValue);
    p.V().SetSyllableText(a, "A-", 0);
    p.V().SetSyllableText(b, "men", 0);
    p.V().SetSyllableText(a, "so", 1);
    p.V().LinkSyllables();
    EXPECT_TRUE(b->_pLyrics->GetSyllable(0)->_linkEnd);
    EXPECT_EQ(b->_pLyrics->GetSyllable(0)->_linkTarget, nullptr);
    EXPECT_TRUE(a->_pLyrics->GetSyllable(1)->_linkEnd);
    EXPECT_EQ(a->_pLyrics->GetSyllable(0)->_linkTarget, b);
    EXPECT_NO_THROW(p.V().PlaceLyrics(0, 1));
    EXPECT_NO_THROW(p.V().RefreshLyrics());
}
