// LyricLayoutTest.cpp: lyric entry, placement under the notes, links across
// events and systems, and drawing through the recording device.
#include "notation/EventLyrics.h"
#include "core/stream/FileDamage.h"
#include "notation/LyricsEntry.h"
#include "notation/LyricsLineSettings.h"

#include "core/app/DebugSwitches.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/tests/NotationTestSupport.h"
#include "testing/Golden.h"
#include "text/TextFontManager.h"
#include "text/TextFontMeasurer.h"
#include "text/TextStyleManager.h"
#include "voices/EventLyricLayout.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LyricLayoutTest : public ::testing::Test
{
protected:
    LyricLayoutTest()
    {
        TheTextFontManager().Clear();   // measured again with the fixed metrics
        voice.AppendBars(4);
        if (!voice._pLyricSettings)
            voice._pLyricSettings = new LyricsLineSettings();   // the voice deletes it
        LyricsLineSettings& s = *voice._pLyricSettings;
        s._toplineDist = 200;
        s._baselineSkip = 500;
        s._wordSpace = 100;
        s._hyphenSpace = 150;
        s._penWidth = 20;
    }

    // An event of width 200 at x, centre 100 to the right of it.
    Event* At(int bar, int x)
    {
        auto* e = new SORest(&voice);
        e->_xLeft = 0;
        e->_xRight = 200;
        e->_xLine = x;
        voice.AddEventToBar(e, bar);
        return e;
    }
    // The syllable text of line 0 as entered ("Hal-", "_", "ja").
    Event* Sung(int bar, int x, const std::string& text, int width)
    {
        Event* e = At(bar, x);
        e->SetLyricText(text, 0);
        if (Syllable* s = e->GetSyllable(0))
            s->_width = static_cast<int16_t>(s->HasText() ? width : 0);
        e->CalcLyricsExtent();
        return e;
    }

    FixedTextMetrics metrics;
    ScopedTextFontMeasurer scopedMetrics{&metrics};
    Voice voice{nullptr, nullptr};
};

}  // namespace

TEST_F(LyricLayoutTest, EnteredTextsGiveSyllablesAndLinks)
{
    struct Case { const char* text; const char* syllable; int link; bool prefixes; const char* prefix; };
    const Case cases[] = {
        {"Hal-", "Hal", LyricSyllable::kHyphen, false, ""},
        {"Wort_", "Wort", LyricSyllable::kExtender, false, ""},
        {"so=", "so", LyricSyllable::kElision, false, ""},
        {"-", "", LyricSyllable::kHyphen, false, ""},
        {"_", "", LyricSyllable::kExtender, false, ""},
        {"&text", "text", 0, false, ""},
        {"1.&Ky-", "Ky", LyricSyllable::kHyphen, true, "1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Event* e = At(0, 0);
        e->SetLyricText(c.text, 0);
        const Syllable* s = e->GetSyllable(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->_syllableText, c.syllable);
        EXPECT_EQ(s->_link, c.link);
        EXPECT_EQ(s->_continuesLink, s->_syllableText.empty() && c.link != 0);
        EXPECT_EQ(e->_pLyrics->HasPrefix(), c.prefixes);
        if (c.prefixes) {
            EXPECT_EQ(e->_pLyrics->GetPrefix(0)->_syllableText, c.prefix);
        }
        // Measured in the lyric style: 500 per character of a one-em font.
        if (s->HasText()) {
            EXPECT_GT(s->_width, 0);
        }
    }
    EXPECT_EQ(voice._lyricLineCount, 1);
}

TEST_F(LyricLayoutTest, EmptyEntriesRemoveTheLastLineAndThenTheLyrics)
{
    Event* e = At(0, 0);
    e->SetLyricText("eins", 0);
    e->SetLyricText("zwei", 1);
    EXPECT_EQ(e->GetLyricLineCount(), 2);
    EXPECT_EQ(voice._lyricLineCount, 2);
    e->SetLyricText("", 1);
    EXPECT_EQ(e->GetLyricLineCount(), 1);
    e->SetLyricText("", 0);
    EXPECT_EQ(e->_pLyrics, nullptr);
    e->SetLyricText("", 0);   // nothing to clear
    EXPECT_EQ(e->_pLyrics, nullptr);
}

TEST_F(LyricLayoutTest, StyledEntryKeepsAnAmpersandAtTheEdgesAndInSymbols)
{
    Event* e = At(0, 0);
    e->SetLyricTextStyled("&text", std::vector<LyricCharAttr>(5), 0);
    EXPECT_EQ(e->GetSyllable(0)->_syllableText, "&text");
    EXPECT_FALSE(e->_pLyrics->HasPrefix());
    std::vector<LyricCharAttr> attrs(6);
    attrs[2].style = Syllable::kBold;
    e->SetLyricTextStyled("2.&Wo-", attrs, 0);
    EXPECT_TRUE(e->_pLyrics->HasPrefix());
    EXPECT_EQ(e->_pLyrics->GetPrefix(0)->_syllableText, "2.");
    EXPECT_EQ(e->GetSyllable(0)->_syllableText, "Wo");
    EXPECT_EQ(e->GetSyllable(0)->_attrs.size(), 2u);
    EXPECT_EQ(e->GetSyllable(0)->_link, LyricSyllable::kHyphen);
    // A music symbol "&" separates nothing.
    std::vector<LyricCharAttr> symbol(3);
    symbol[1].style = Syllable::kSymbol;
    Event* f = At(0, 1000);
    f->SetLyricTextStyled("a&b", symbol, 0);
    EXPECT_FALSE(f->_pLyrics->HasPrefix());
    EXPECT_EQ(f->GetSyllable(0)->_syllableText, "a&b");
}

TEST(LyricsEntry, ReadersTakeTheTextFormatBack)
{
    // Written by Syllable::ToText, read back by LyricsFromText to the same syllable.
    struct Case { std::string text; std::vector<uint8_t> styles; int link; };
    const Case cases[] = {
        {"Hal", {0, 0, 0}, LyricSyllable::kHyphen},
        {"a b", {0, 0, 0}, 0},
        {"R&B", {0, 0, 0}, LyricSyllable::kExtender},
        {"x-y", {0, 0, 0}, 0},
        {"ab", {Syllable::kBold, 0}, 0},
        {"abc", {0, Syllable::kItalic | Syllable::kUnderline, Syllable::kBold | Syllable::kItalic}, 0},
        {"a\\b", {0, 0, 0}, LyricSyllable::kElision},
        {std::string("\x05", 1), {Syllable::kSymbol}, 0},
        {std::string("\x05", 1), {Syllable::kSymbol | Syllable::kHighSymbol}, 0},
        {std::string("\x04\x05", 2), {Syllable::kNoteSign, Syllable::kNoteSign}, 0},
        {"{%}\"", {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Syllable s;
        std::vector<LyricCharAttr> attrs;
        for (uint8_t style : c.styles)
            attrs.push_back({0, style});
        s.Set(c.text, attrs, 0, c.link);
        const std::string written = s.ToText();
        SCOPED_TRACE(written);
        EventLyrics lyrics;
        LyricsFromText(written, lyrics, 0);
        const Syllable& back = *lyrics.GetSyllable(0);
        EXPECT_EQ(back._syllableText, c.text);
        EXPECT_EQ(back._attrs, attrs);
        EXPECT_EQ(back._link, c.link);
        EXPECT_FALSE(lyrics.HasPrefix());
    }
}

TEST(LyricsEntry, ReaderPrefixesAndListItems)
{
    EventLyrics lyrics;
    LyricsFromText("1.&Ky-", lyrics, 1);
    EXPECT_EQ(lyrics.GetCount(), 2);
    EXPECT_TRUE(lyrics.HasPrefix());
    EXPECT_EQ(lyrics.GetPrefix(1)->_syllableText, "1.");
    EXPECT_EQ(lyrics.GetSyllable(1)->_syllableText, "Ky");
    EXPECT_EQ(lyrics.LineToText(1), "1.&Ky-");
    LyricsFromText("=", lyrics, 0);
    EXPECT_TRUE(lyrics.GetSyllable(0)->_continuesLink);
    EXPECT_EQ(lyrics.GetSyllable(0)->_link, LyricSyllable::kElision);
    // A prefix with escapes comes back from its wrapped form.
    lyrics.GetPrefix(1)->SetText("a&b");
    const std::string wrapped = lyrics.LineToText(1);
    EXPECT_EQ(wrapped, "\\relax{a\\&b}&Ky-");
    EventLyrics again;
    LyricsFromText(wrapped, again, 0);
    EXPECT_EQ(again.GetPrefix(0)->_syllableText, "a&b");
    EXPECT_EQ(again.GetSyllable(0)->_syllableText, "Ky");

    std::vector<std::unique_ptr<EventLyrics>> list;
    Syllable& s = GetLyricsSyllableAt(list, 2, 1);
    s.SetText("x");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->GetCount(), 2);
    EXPECT_EQ(list[2]->GetSyllable(1)->_syllableText, "x");
    EXPECT_EQ(list[0]->GetCount(), 0);
}

TEST(LyricsEntry, StyledReaderSplitsAtTheFirstPlainAmpersand)
{
    EventLyrics lyrics;
    std::vector<LyricCharAttr> attrs(5);
    attrs[0].style = Syllable::kItalic;
    LyricsFromStyledText("2.&a_", attrs, lyrics, 0);
    EXPECT_EQ(lyrics.GetPrefix(0)->_syllableText, "2.");
    EXPECT_EQ(lyrics.GetPrefix(0)->_attrs[0].style, Syllable::kItalic);
    EXPECT_EQ(lyrics.GetSyllable(0)->_syllableText, "a");
    EXPECT_EQ(lyrics.GetSyllable(0)->_attrs.size(), 1u);
    EXPECT_EQ(lyrics.GetSyllable(0)->_link, LyricSyllable::kExtender);
    EXPECT_EQ(lyrics.GetSyllable(0)->_width, 0);
}

TEST(LyricsEntry, TypedVerseNumbersAreStripped)
{
    EXPECT_EQ(StripLyricsNumber("2.~Wort"), "Wort");
    EXPECT_EQ(StripLyricsNumber("12 . Wort"), "Wort");
    EXPECT_EQ(StripLyricsNumber("Wort"), "Wort");
}

TEST_F(LyricLayoutTest, VerseNumbersAreGeneratedAndDeleted)
{
    Event* e = At(0, 0);
    e->SetLyricText("Herr", 0);
    e->SetLyricText("2. Gott", 1);
    e->SetLyricText("Geist-", 2);
    e->GenerateVerseNumbers();
    ASSERT_TRUE(e->_pLyrics->HasPrefix());
    EXPECT_EQ(e->GetLyricText(0), "1.&Herr");
    EXPECT_EQ(e->GetLyricText(1), "2.&Gott");
    EXPECT_EQ(e->GetLyricText(2), "3.&Geist-");
    e->DeleteVerseNumbers();
    EXPECT_FALSE(e->_pLyrics->HasPrefix());
    EXPECT_EQ(e->GetLyricText(1), "Gott");
    EXPECT_EQ(e->GetLyricText(2), "Geist-");
}

TEST_F(LyricLayoutTest, JoiningTrimmingAndQueries)
{
    Event* hidden = At(0, 0);
    hidden->SetLyricText("O", 0);
    Event* e = At(0, 500);
    e->SetLyricText("Herr", 0);
    e->SetLyricText("", 1);
    EXPECT_FALSE(e->CanJoinLyrics());
    hidden->_display |= kInvisible;
    EXPECT_TRUE(e->CanJoinLyrics());
    e->JoinLyrics();
    EXPECT_EQ(voice.GetFirstEvent(), e);
    EXPECT_EQ(e->GetLyricText(0), "O&Herr");

    e->_pLyrics->AppendLine();
    e->_pLyrics->AppendLine();
    EXPECT_EQ(e->GetLyricLineCount(), 3);
    e->TrimLyrics();
    EXPECT_EQ(e->GetLyricLineCount(), 1);
    EXPECT_TRUE(e->HasLyricAt(0));
    EXPECT_FALSE(e->HasSyllable(1));
    e->SetLyricsYOffset(30);
    e->AddLyricsYOffset(-10);
    EXPECT_EQ(e->_pLyrics->_yOffset, 20);
    EXPECT_EQ(e->DumpLyrics(), "\nprefix\nlyr-y-offs = 20\n");
    e->ResetLyricsOffsets();
    EXPECT_EQ(e->_pLyrics->_yOffset, 0);
    e->GetSyllable(0)->Clear(0);
    e->TrimLyrics();
    EXPECT_EQ(e->_pLyrics, nullptr);
}

TEST_F(LyricLayoutTest, PlacementUnderTheNote)
{
    Event* none = At(0, 0);
    none->CalcLyricsExtent();
    EXPECT_EQ(none->_wLyrL, 0);
    EXPECT_EQ(none->_wLyrR, 0);

    // Centre 100 (event 0..200): a syllable 300 wide starts at -50.
    Event* e = Sung(0, 0, "Wort", 300);
    EXPECT_EQ(e->GetSyllable(0)->_x, -50);
    EXPECT_EQ(e->_wLyrL, -50);
    EXPECT_EQ(e->_wLyrR, 250 + 100);   // right end plus the word space
    Event* h = Sung(0, 1000, "Hal-", 300);
    EXPECT_EQ(h->_wLyrR, 250 + 150);   // the hyphen space
    Event* x = Sung(0, 2000, "Wort_", 300);
    EXPECT_EQ(x->_wLyrR, 250);         // an extender needs no space

    // Left aligned: a wide syllable starts 40 left of the note, and the
    // right extent is 90.
    e->_pLyrics->_leftAligned = true;
    e->CalcLyricsExtent();
    EXPECT_EQ(e->GetSyllable(0)->_x, -40);
    EXPECT_EQ(e->_wLyrL, -40);
    EXPECT_EQ(e->_wLyrR, 90);
    e->GetSyllable(0)->_width = 100;   // g = -30: half of it to the right
    e->CalcLyricsExtent();
    EXPECT_EQ(e->GetSyllable(0)->_x, 15);
    e->GetSyllable(0)->_width = 150;   // 0 < g = 20 <= 40
    e->CalcLyricsExtent();
    EXPECT_EQ(e->GetSyllable(0)->_x, 0);
    EXPECT_EQ(voice._updateFlags & 12, 12);
}

// Each way a note loses its last syllable leaves it with no lyric extent, so that the bar's spacing
// no longer makes room for the syllable it had.
TEST_F(LyricLayoutTest, ANoteThatLosesItsSyllablesKeepsNoLyricExtent)
{
    const struct
    {
        const char* name;
        std::function<void(Event&)> drop;
    } cases[] = {
        {"deleted", [](Event& e) { e.DeleteLyrics(); }},
        {"deleted and the voice linked again", [](Event& e) { e.DeleteLyricsAndRelink(); }},
        {"set to none", [](Event& e) { e.SetLyrics(nullptr); }},
        {"its last line emptied and trimmed",
         [](Event& e) {
             e.GetSyllable(0)->Clear(0);
             e.TrimLyrics();
         }},
    };
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event* e = Sung(0, x += 1000, "Wort", 300);
        ASSERT_LT(e->_wLyrL, e->_wLyrR);
        c.drop(*e);
        EXPECT_EQ(e->_pLyrics, nullptr);
        EXPECT_EQ(e->_wLyrL, 0);
        EXPECT_EQ(e->_wLyrR, 0);
    }
}

TEST_F(LyricLayoutTest, PrefixesEndFlushOneWordSpaceLeftOfTheSyllables)
{
    Event* e = At(0, 0);
    e->SetLyricText("1.&a", 0);
    e->SetLyricText("10.&b", 1);
    e->_pLyrics->GetPrefix(0)->_width = 200;
    e->_pLyrics->GetPrefix(1)->_width = 120;
    e->GetSyllable(0)->_width = 300;
    e->GetSyllable(1)->_width = 200;
    e->CalcLyricsExtent();
    const int leftmost = std::min(e->GetSyllable(0)->_x, e->GetSyllable(1)->_x);
    EXPECT_EQ(leftmost, -50);
    const EventLyrics& l = *e->_pLyrics;
    EXPECT_EQ(l.GetPrefix(0)->_x + 200, l.GetPrefix(1)->_x + 120);
    EXPECT_EQ(l.GetPrefix(0)->_x + 200, leftmost - 100);
    EXPECT_EQ(e->_wLyrL, leftmost - 100 - 200);
}

TEST_F(LyricLayoutTest, LinkingAcrossEvents)
{
    Event* a = Sung(0, 0, "Hal-", 300);
    Event* b = Sung(0, 1000, "le-", 200);
    Event* c = Sung(0, 2000, "lu_", 200);
    Event* d = Sung(0, 3000, "_", 0);
    Event* e = Sung(1, 4000, "-", 0);   // a hyphen cannot continue an extender
    Event* f = Sung(1, 5000, "ja", 200);
    LinkVoiceLyrics(voice);
    EXPECT_EQ(a->GetSyllable(0)->_linkTarget, b);
    EXPECT_TRUE(a->GetSyllable(0)->_linkEnd);
    EXPECT_EQ(c->GetSyllable(0)->_linkTarget, d);
    EXPECT_FALSE(c->GetSyllable(0)->_linkEnd);   // runs on over the continuation
    EXPECT_EQ(d->GetSyllable(0)->_linkTarget, e);
    EXPECT_TRUE(d->GetSyllable(0)->_linkEnd);
    EXPECT_TRUE(e->GetSyllable(0)->_linkOwn);
    EXPECT_EQ(e->GetSyllable(0)->_linkTarget, f);
    EXPECT_TRUE(e->GetSyllable(0)->_linkEnd);
    EXPECT_EQ(f->GetSyllable(0)->_linkTarget, nullptr);
    EXPECT_TRUE(c->IsLyricLinkEnd(0));
    EXPECT_TRUE(d->GetLyricLinkEnd(0));
    Event* bare = At(2, 0);
    TraceRecorder trace;
    EXPECT_FALSE(bare->IsLyricLinkEnd(0));
    EXPECT_NE(trace.Text().find("Fehler in Event::IsLyricLinkEnd() bei "), std::string::npos);
    EXPECT_EQ(a->EndLyricLink(0)->_linkTarget, nullptr);
}

TEST_F(LyricLayoutTest, LinkEndsInOneSystem)
{
    // Syllables 200 wide centred under events 0..200: text from 0 to 200 + x.
    Event* near1 = Sung(0, 0, "ab-", 200);
    Event* near2 = Sung(0, 240, "cd", 200);   // gap 40 < 50: no hyphen
    Event* far1 = Sung(0, 1000, "ef-", 200);
    Event* far2 = Sung(0, 1400, "gh_", 200);  // gap 200: hyphen midway
    Event* ext = Sung(0, 2000, "ij", 200);    // extender gap 400: stops 120 before
    Event* tight = Sung(1, 2300, "kl_", 200);
    Event* tight2 = Sung(1, 2600, "mn", 200); // extender gap 100 < 150: none
    LinkVoiceLyrics(voice);
    LyricLinkFrame frame;
    frame.lastBar = 3;
    frame.endX = 20000;
    CalcVoiceLyricLinkEnds(voice, 0, frame);
    EXPECT_EQ(near1->GetSyllable(0)->_x1, Syllable::kNoLinkLine);
    EXPECT_EQ(far1->GetSyllable(0)->_x1, (1200 + 1400) / 2 - 1000);
    EXPECT_EQ(far2->GetSyllable(0)->_x1, 2000 - 120 - 1400);
    EXPECT_EQ(tight->GetSyllable(0)->_x1, Syllable::kNoLinkLine);
    (void)near2;
    (void)ext;
    (void)tight2;
}

TEST_F(LyricLayoutTest, HyphenIntoTheNextSystemIsDrawnTwice)
{
    Event* a = Sung(0, 1000, "Hal-", 200);
    Event* b = Sung(1, 500, "-", 0);   // first event of the next system continues
    Event* c = Sung(1, 1500, "le", 200);
    LinkVoiceLyrics(voice);
    LyricLinkFrame first;
    first.lastBar = 0;
    first.endX = 3000;
    std::vector<bool> open;
    a->CalcLyricLinkEnds(first, open);
    EXPECT_EQ(a->GetSyllable(0)->_x1, (1200 + 3000) / 2 - 1000);
    LyricLinkFrame second;
    second.lastBar = 3;
    second.startX = 200;
    second.endX = 9000;
    CalcVoiceLyricLinkEnds(voice, 1, second);
    const Syllable& cont = *b->GetSyllable(0);
    EXPECT_TRUE(cont._drawCont);
    EXPECT_EQ(cont._x, 200 - 500);
    // From the system start (G = 200) to the next syllable (1500 + 0).
    EXPECT_EQ(cont._x1, (1500 + 200) / 2 - 500);
    (void)c;
}

TEST_F(LyricLayoutTest, ExtenderOverSeveralNotesEndsAtTheLastOne)
{
    Event* a = Sung(0, 0, "lu_", 200);
    Event* b = Sung(0, 1000, "_", 0);
    Sung(0, 2000, "_", 0);
    Event* d = Sung(0, 3000, "ja", 200);
    Event* tail = Sung(1, 500, "Ende_", 200);   // last of its bar, next bar empty
    LinkVoiceLyrics(voice);
    LyricLinkFrame frame;
    frame.lastBar = 3;
    frame.endX = 9000;
    frame.barEndX = [](int bar) { return 1000 * (bar + 1); };
    CalcVoiceLyricLinkEnds(voice, 0, frame);
    // The melisma's last note is c: the line stops at its right edge.
    EXPECT_EQ(a->GetSyllable(0)->_x1, 2200 - 0);
    // An extender at the bar's last event with no note after it: the bar's end.
    EXPECT_EQ(tail->GetSyllable(0)->_x1, 2000 - 500);
    (void)b;
    (void)d;
}

TEST_F(LyricLayoutTest, LyricsThroughTheRecordingDevice)
{
    Event* a = Sung(0, 1000, "Hal-", 900);
    Event* b = Sung(0, 3000, "le=", 600);
    Event* c = Sung(0, 6000, "lu_", 600);
    Event* d = Sung(0, 8000, "ja", 600);
    d->SetLyricText("2.&Amen", 1);
    d->MeasureLyrics();
    d->CalcLyricsExtent();
    for (Event* e : {a, b, c})
        e->MeasureLyrics(), e->CalcLyricsExtent();
    LinkVoiceLyrics(voice);
    LyricLinkFrame frame;
    frame.lastBar = 3;
    frame.endX = 20000;
    CalcVoiceLyricLinkEnds(voice, 0, frame);
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    for (Event* e : {a, b, c, d}) {
        dc.Note("event at " + std::to_string(e->_xLine));
        e->DrawLyrics(dc, e->_xLine);
    }
    dc.Note("inactive voice");
    c->DrawLyrics(dc, c->_xLine, 2);
    dc.Note("an empty line shown with the lyric layout check");
    a->_pLyrics->AppendLine();
    DebugSwitches::_lyricsex = 1;
    a->DrawLyrics(dc, a->_xLine);
    DebugSwitches::_lyricsex = 0;
    ExpectMatchesGolden(dc.Text(), "notation/tests/data/lyrics-ref.draw");
}

TEST_F(LyricLayoutTest, SettingsFromTheLyricStyle)
{
    TextStyleManager styles;
    LyricsLineSettings s;
    s._userstretch = 3.0f;
    s.Init(400, 0, styles);
    EXPECT_EQ(s._style.slot, styles.GetStyleRefAt(LyricsLineSettings::kStyleSlot).slot);
    EXPECT_EQ(s._userstretch, 1.0f);
    const int h = TheTextFontManager().GetFontHeight(styles.GetFontID(s._style));
    EXPECT_EQ(s._fontHeight, h);
    EXPECT_EQ(s._toplineDist, 200);
    EXPECT_EQ(s._baselineSkip, static_cast<int>(1.2f * static_cast<float>(h) + 0.5f));
    EXPECT_EQ(s._penWidth, h / 20);
    EXPECT_GT(s._fontSpace, 0);
    EXPECT_EQ(s._hyphenSpace, s._fontSpace * 3 / 2);
    EXPECT_EQ(s._wordSpace, s._fontSpace);
    // The second kind keeps its slot through an update; others go back to the first.
    s.SetStyleKind(1, styles);
    EXPECT_EQ(s._style.slot, styles.GetStyleRefAt(LyricsLineSettings::kStyleSlot + 1).slot);
    s.Update(400, 0, styles);
    EXPECT_EQ(s._style.slot, styles.GetStyleRefAt(LyricsLineSettings::kStyleSlot + 1).slot);
    s.SetStyleKind(2, styles);
    s.Update(400, 0, styles);
    EXPECT_EQ(s._style.slot, styles.GetStyleRefAt(LyricsLineSettings::kStyleSlot).slot);
    // A user line distance is kept as a factor of the font height.
    s.SetBaselineSkip(2 * s._baselineSkip);
    s.UpdateBaselineSkip();
    EXPECT_NEAR(s._baselineSkip, static_cast<int>(2.4f * static_cast<float>(h)), 1);
    // Scaling doubles the font and, when asked, the first line's distance.
    const int before = s._fontHeight;
    s.Scale(2.0, styles, true);
    EXPECT_EQ(s._toplineDist, 400);
    EXPECT_NEAR(s._fontHeight, 2 * before, 2);
    EXPECT_FLOAT_EQ(s._scale, 2.0f);
}

TEST_F(LyricLayoutTest, ABrokenLinkChainLosesItsSignNotTheProgram)
{
    Event* a = Sung(0, 0, "la_", 200);
    Event* b = Sung(0, 1000, "_", 0);
    LinkVoiceLyrics(voice);
    // Damaged layout results: the chain runs in a circle.
    a->GetSyllable(0)->_linkTarget = b;
    b->GetSyllable(0)->_linkTarget = a;
    b->GetSyllable(0)->_linkEnd = false;
    a->GetSyllable(0)->_link = LyricSyllable::kHyphen;
    LyricLinkFrame frame;
    frame.lastBar = 3;
    frame.endX = 9000;
    TraceRecorder trace;
    std::vector<bool> open;
    if (kOwnBugsPassOn) {   // a checked build lets the broken chain go on up
        EXPECT_THROW(a->CalcLyricLinkEnds(frame, open), std::runtime_error);
    }
    ScopedCarryOnPastOwnBugs asReleased;
    a->CalcLyricLinkEnds(frame, open);
    EXPECT_EQ(a->GetSyllable(0)->_x1, Syllable::kNoLinkLine);
    EXPECT_NE(trace.Text().find("Event::CalcLyricLinkEnds"), std::string::npos);
}

TEST_F(LyricLayoutTest, HitTestFindsTheLineAndItsPrefix)
{
    Event* e = At(0, 0);
    e->SetLyricText("Herr", 0);
    e->SetLyricText("2.&Gott", 1);
    e->MeasureLyrics();
    e->CalcLyricsExtent();
    int line = -1;
    bool prefix = true;
    const Syllable& first = *e->GetSyllable(0);
    // Line 0: baseline 200; line 1: 700 (skip 500).
    ASSERT_TRUE(e->HitLyrics(CPoint(first._x + 10, 150), line, prefix));
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(prefix);
    ASSERT_TRUE(e->HitLyrics(CPoint(e->_pLyrics->GetPrefix(1)->_x + 10, 650), line, prefix));
    EXPECT_EQ(line, 1);
    EXPECT_TRUE(prefix);
    EXPECT_FALSE(e->HitLyrics(CPoint(first._x - 500, 150), line, prefix));
    EXPECT_FALSE(At(0, 2000)->HitLyrics(CPoint(0, 0), line, prefix));
}

TEST_F(LyricLayoutTest, AttachedLyricsAreCountedMeasuredAndPlaced)
{
    Event* e = At(0, 0);
    auto* lyrics = new EventLyrics();
    LyricsFromText("eins", *lyrics, 0);
    LyricsFromText("zwei-", *lyrics, 2);
    e->SetLyrics(lyrics);
    EXPECT_EQ(voice._lyricLineCount, 3);
    const Syllable& s = *e->GetSyllable(2);
    EXPECT_GT(s._width, 0);
    EXPECT_EQ(s._x, 100 - s._width / 2);
    EXPECT_EQ(e->_wLyrL, std::min(e->GetSyllable(0)->_x, s._x));
    e->SetLyrics(nullptr);
    EXPECT_EQ(e->_pLyrics, nullptr);
}
