// Lyrics as the formatting leaves them: every verse on its own baseline, the
// syllables centred under their notes by their measured widths, hyphens between
// the syllables they join, extenders that stop at the bar end, and the staff
// below moved out of the verses' way.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "layout/format/PlacementStore.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "notation/Syllable.h"
#include "notation/Tuplet.h"
#include "text/TextAttributes.h"
#include "text/TextFontManager.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "voices/Event.h"
#include "voices/EventLyricLayout.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Two verses over a bar of four crotchets: a hyphenated word, two words and a
// word held by an extender on the bar's last note, then a bar without lyrics.
const char* const kTwoVerses =
    "Music\nVoice\n Time{4/4} L{Tra-\\\\tra-} 4g L{la\\\\la} g L{la,\\\\LA,} g L{ja!_\\\\JA!_} g | c d e f |\n"
    "End\nEnd\n";

std::vector<Event*> EventsWithLyrics(Voice& voice)
{
    std::vector<Event*> events;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        if (e->_pLyrics)
            events.push_back(e);
    return events;
}

int SyllableLeft(const Event& e, int line)
{
    return e._xLine + e._pLyrics->_xOffset + e._pLyrics->GetSyllable(line)->_x;
}

TEST(LyricsPlacement, VersesHaveTheirOwnBaselinesAndSyllablesAreCentredByTheirWidths)
{
    FormattedPiece f(kTwoVerses);
    Voice& voice = *f.P().GetVoice(0);
    ASSERT_NE(voice._pLyricSettings, nullptr);
    const LyricsLineSettings& settings = *voice._pLyricSettings;
    // Measured in the lyric font: a skip between verses, room for hyphens and words.
    EXPECT_GT(settings._fontHeight, 0);
    EXPECT_GT(settings._baselineSkip, 0);
    EXPECT_GT(settings._hyphenSpace, 0);
    EXPECT_GT(settings._wordSpace, 0);
    EXPECT_EQ(voice._lyricLineCount, 2);

    const std::vector<Event*> events = EventsWithLyrics(voice);
    ASSERT_EQ(events.size(), 4u);
    for (const Event* e : events) {
        for (int line = 0; line < 2; ++line) {
            const Syllable& syl = *e->_pLyrics->GetSyllable(line);
            EXPECT_GT(syl._width, 0) << syl._syllableText;
            // Centred under the note, to a unit of rounding.
            EXPECT_NEAR(syl._x + syl._width / 2, e->GetCenterX(), 1) << syl._syllableText;
        }
    }
    // The wider capitals of the second verse's last word stand further left.
    EXPECT_LT(events[3]->_pLyrics->GetSyllable(1)->_x, events[3]->_pLyrics->GetSyllable(0)->_x);
}

TEST(LyricsPlacement, HyphensStandBetweenTheirSyllablesAndExtendersStopAtTheBarEnd)
{
    FormattedPiece f(kTwoVerses);
    Voice& voice = *f.P().GetVoice(0);
    const std::vector<Event*> events = EventsWithLyrics(voice);
    ASSERT_EQ(events.size(), 4u);
    const MasterBar& bar = *f.P().GetBarList().GetBar(0);
    for (int line = 0; line < 2; ++line) {
        const Event& first = *events[0];
        const Syllable& tra = *first._pLyrics->GetSyllable(line);
        ASSERT_NE(tra._x1, Syllable::kNoLinkLine);
        const int hyphen = first._xLine + tra._x1;
        EXPECT_GT(hyphen, SyllableLeft(first, line) + tra._width) << "line " << line;
        EXPECT_LT(hyphen, SyllableLeft(*events[1], line)) << "line " << line;

        const Event& held = *events[3];
        const Syllable& ja = *held._pLyrics->GetSyllable(line);
        ASSERT_NE(ja._x1, Syllable::kNoLinkLine);
        const int extenderEnd = held._xLine + ja._x1;
        EXPECT_GT(extenderEnd, SyllableLeft(held, line) + ja._width) << "line " << line;
        EXPECT_EQ(extenderEnd, bar._endX) << "line " << line;
    }
}

TEST(LyricsPlacement, TheVoicesLastExtenderIsNeverDrawnBackwards)
{
    // The held word is the last syllable of the voice, and a note without a
    // syllable follows it in its bar.
    FormattedPiece f("Music\nVoice\n Time{4/4} L{la} 4g L{ja!_} g g g |\nEnd\nEnd\n");
    const std::vector<Event*> events = EventsWithLyrics(*f.P().GetVoice(0));
    ASSERT_EQ(events.size(), 2u);
    const Event& held = *events[1];
    const Syllable& ja = *held._pLyrics->GetSyllable(0);
    if (ja._x1 != Syllable::kNoLinkLine) {
        EXPECT_GT(held._xLine + ja._x1, SyllableLeft(held, 0) + ja._width);
    }
}

TEST(LyricsPlacement, TheVoicesLastMelismaRunsUnderEveryNoteItCovers)
{
    // The held word's melisma covers the notes before the bar's closing rest, the voice's last
    // syllables: its line runs on under the last of them, not only to the note before.
    FormattedPiece f("Music\nVoice\n Time{4/4} L{ja_} 4g L{_} g L{_} g p |\nEnd\nEnd\n");
    const std::vector<Event*> events = EventsWithLyrics(*f.P().GetVoice(0));
    ASSERT_EQ(events.size(), 3u);
    const Event& held = *events[0];
    const Event& last = *events[2];
    const Syllable& ja = *held._pLyrics->GetSyllable(0);
    ASSERT_TRUE(last._pLyrics->GetSyllable(0)->_continuesLink);
    ASSERT_FALSE(last.IsLastInBar());
    ASSERT_NE(ja._x1, Syllable::kNoLinkLine);
    EXPECT_EQ(held._xLine + ja._x1, last._xLine + last.GetRightWidth());
}

TEST(LyricsPlacement, AStaffOfAnotherSizeMeasuresItsLyricsAgainAndKeepsTheUsersSkip)
{
    FormattedPiece f(kTwoVerses);
    MasterStaff& staff = *f.P().GetStaff(0);
    staff._lyricsLayout._userstretch = 1.5f;
    staff.SetSize(staff._size * 2, staff._sizeKind);
    // Measured in the lyric style at the scale of the new size.
    TextStyleManager& styles = *staff._pStyles;
    EXPECT_EQ(staff._lyricsLayout._style.scale, styles.AddScale(staff._size));
    EXPECT_EQ(staff._lyricsLayout._fontHeight,
              TheTextFontManager().GetFontHeight(styles.GetFontID(staff._lyricsLayout._style)));
    EXPECT_EQ(staff._lyricsLayout._toplineDist, staff._size / 2);
    EXPECT_FLOAT_EQ(staff._lyricsLayout._userstretch, 1.5f);
    EXPECT_EQ(staff._lyricsLayout._baselineSkip,
              static_cast<int>(1.5f * LyricsLineSettings::kNormalStretch * staff._lyricsLayout._fontHeight));
}

TEST(LyricsPlacement, TheStaffBelowTheVersesMovesOutOfTheirWayUnlessTheUserTurnedThatOff)
{
    const std::string verses = "L{la\\\\la\\\\la\\\\la} 4c L{la\\\\la\\\\la\\\\la} d e f |\nEnd\n";
    const std::string text = "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} " + verses + "Voice\n Time{4/4} c d e f |\nEnd\n";
    FormattedPiece plain("Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f |\nEnd\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n");
    FormattedPiece sung(text + "End\n");
    FormattedPiece fixed(text + "Set autostaffdist 0\nEnd\n");
    const auto distance = [](FormattedPiece& f) { return f.System(0).GetStaffY(1) - f.System(0).GetStaffY(0); };

    const int setting = distance(plain);
    Voice& voice = *sung.P().GetVoice(0);
    ASSERT_EQ(voice._lyricLineCount, 4);
    const LyricsLineSettings& lyrics = *voice._pLyricSettings;
    const int lastBaseline = lyrics._toplineDist + 3 * lyrics._baselineSkip;
    // The second staff's top lies below the last verse.
    const MasterStaff& lower = *sung.P().GetStaff(1);
    EXPECT_GT(distance(sung) - lower._height, lastBaseline);
    EXPECT_GT(distance(sung), setting);
    EXPECT_EQ(distance(fixed), setting);
}

// Long words on the notes either side of a bar line, in one and in two voices of a staff
// and with eighths crowded under them: the spacing makes room for every syllable, so no
// word runs into the next one across the bar line.
TEST(LyricsPlacement, WordsOnEitherSideOfABarLineWidenTheSpacing)
{
    const char* const pieces[] = {
        "Music\nVoice\n Time{4/4} c d e L{Unverhofftermassen} f | L{Unbegreiflichkeiten} g a b c |\nEnd\nEnd\n",
        "Music\nVoice\n Time{2/4} 8c d e L{Unverhofftermassen} f | L{Unbegreiflichkeiten} 8g a b c |\nEnd\nEnd\n",
        "Music\nVoice\n Time{4/4} c d e L{Wunderbarerweise} f | L{Wunderbarerweise} g a b c | L{Endlich} 1c |\nEnd\n"
        "Voice\n Time{4/4} 1e | 1e | 1e |\nEnd\nEnd\n",
    };
    for (const char* text : pieces) {
        SCOPED_TRACE(text);
        FormattedPiece f(text);
        Voice& voice = *f.P().GetVoice(0);
        const std::vector<Event*> events = EventsWithLyrics(voice);
        ASSERT_GE(events.size(), 2u);
        for (size_t i = 0; i + 1 < events.size(); ++i) {
            const Event& a = *events[i];
            const Event& b = *events[i + 1];
            const Syllable& left = *a._pLyrics->GetSyllable(0);
            const Syllable& right = *b._pLyrics->GetSyllable(0);
            ASSERT_GT(left._width, 0);
            EXPECT_LE(SyllableLeft(a, 0) + left._width, SyllableLeft(b, 0))
                << left._syllableText << " runs into " << right._syllableText;
        }
        // Nor does the last word of a bar reach its bar line.
        const MasterBar& second = *f.P().GetBarList().GetBar(1);
        const Event& last = *events[0];
        EXPECT_LE(SyllableLeft(last, 0) + last._pLyrics->GetSyllable(0)->_width, second._xPos)
            << "the bar line at " << second._xPos;
    }
}

// Two verses of long syllables over triplets, with the staff below putting its sixteenths
// between the voice's notes; set at natural widths and squeezed many bars to a system. In
// every verse each syllable keeps a word's space from the next, or a hyphen's room when a
// hyphen joins them.
TEST(LyricsPlacement, EveryVerseKeepsItsSyllablesApartAmongTupletsAndOtherStaves)
{
    const std::string bar = "t{3:2 8} L{Man-\\\\Schneegestoeber,} 8f L{\\\\wirbelnd} a L{chesten\\\\du} c "
                            "L{Traenenstrom\\\\weisst} 4.f L{aus\\\\vonwegen} 8c | ";
    std::string voice, piano;
    for (int i = 0; i < 8; ++i) {
        voice += bar;
        piano += "8.c 16c 2c | ";
    }
    const std::string text = "Music\nStaff{}\nStaff{}\nVoice\n Time{3/4} " + voice + "\nEnd\nVoice\n Time{3/4} " + piano
                             + "\nEnd\nEnd\n";
    for (const int barsPerSystem : {1, 8}) {
        SCOPED_TRACE(std::to_string(barsPerSystem) + " bars to a system");
        FormattedPiece f(text);
        FormatWithBarsPerLine(f.P(), barsPerSystem);
        Voice& voice = *f.P().GetVoice(0);
        const LyricsLineSettings& settings = *voice._pLyricSettings;
        ASSERT_EQ(voice._lyricLineCount, 2);
        for (int line = 0; line < 2; ++line) {
            const Event* previous = nullptr;
            for (Event* e = voice.GetFirstEvent(); e; e = e->_next) {
                if (!e->_pLyrics || e->_pLyrics->IsLineEmpty(line) || e->_pLyrics->GetSyllable(line)->_syllableText.empty())
                    continue;
                if (previous && previous->_ibar == e->_ibar) {
                    const Syllable& left = *previous->_pLyrics->GetSyllable(line);
                    const int gap = e->GetLyricX(line) - (previous->GetLyricX(line) + left._width);
                    const int room = left._link == Syllable::kHyphen ? settings._hyphenSpace : settings._wordSpace;
                    EXPECT_GE(gap, room) << "verse " << line + 1 << ", bar " << e->_ibar << ": " << left._syllableText
                                         << " and " << e->_pLyrics->GetSyllable(line)->_syllableText;
                }
                previous = e;
            }
        }
    }
}

TEST(LyricsPlacement, VersesStandBelowTheLowestMusicOfTheSystemAtOneHeight)
{
    struct Case
    {
        const char* name;
        const char* notes;
    };
    const std::vector<Case> cases = {
        // High notes: the verses keep clear of the staff lines.
        {"high notes", "L{Tra-\\\\tra-} 4e'' L{la\\\\la} f'' L{la,\\\\LA,} g'' L{ja!\\\\JA!} a'' |"},
        // Low notes on ledger lines under a beam push both verses down.
        {"low beamed notes", "L{Tra-\\\\tra-} 8a, L{la\\\\la} b, L{la,\\\\LA,} 4c "
                              "L{ja!\\\\JA!} 2c | c' d' |"},
        // A triplet of high notes: its beam and number below the heads, the verses below them.
        {"triplet number under the beam", "L{Tra-\\\\tra-} 8Tuplet{3:2} c'' L{la\\\\la} d'' L{la,\\\\LA,} e'' EndTuplet "
                                          "L{ja!\\\\JA!} 4f'' 2g'' |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(std::string("Music\nVoice\n Time{4/4} ") + c.notes + "\nEnd\nEnd\n");
        ASSERT_EQ(f.P().GetLayout().NumSystems(), 1);
        Voice& voice = *f.P().GetVoice(0);
        const std::vector<Event*> events = EventsWithLyrics(voice);
        ASSERT_FALSE(events.empty());
        // The lowest music of the system: every event and what hangs below it.
        int lowest = f.System(0).GetRow(0).lowerStaff;
        for (Event* e = voice.GetFirstEvent(); e; e = e->_next) {
            lowest = std::max(lowest, static_cast<int>(e->_yBot));
            for (EventAddition* a : e->_additions)
                lowest = std::max(lowest, a->GetPos().y + ThePlacementStore().AdditionShift(*a).y + a->GetBounds().bottom);
        }
        for (int k = 0; k < voice.GetBarCount(); ++k)
            for (const Tuplet* t : voice.GetTupletsInBar(k))
                lowest = std::max(lowest, static_cast<int>(t->GetRect().bottom));
        const int shift = ThePlacementStore().LyricsShift(*events.front()->_pLyrics);
        int top[2] = {1 << 30, 1 << 30}, bottom[2] = {-(1 << 30), -(1 << 30)};
        for (const Event* e : events) {
            EXPECT_EQ(ThePlacementStore().LyricsShift(*e->_pLyrics), shift) << "one move for the whole system";
            for (int line = 0; line < 2; ++line) {
                CRect box;
                ASSERT_TRUE(LyricLineBox(*e, line, box));
                EXPECT_GT(box.top, lowest) << "verse " << line + 1 << " over the music";
                top[line] = std::min(top[line], static_cast<int>(box.top));
                bottom[line] = std::max(bottom[line], static_cast<int>(box.bottom));
            }
        }
        EXPECT_LE(bottom[0], top[1]) << "the verses keep apart";
        // The staff's extent takes the verses in, so that what stands below makes room.
        EXPECT_GE(f.System(0).GetRow(0).lowerContent, bottom[1]);
    }
}

// A syllable's box is kept between layouts: whatever it is measured from that an edit may change
// gives it the box a text object made anew gives it.
TEST(LyricsPlacement, ASyllablesBoxFollowsItsAttributesStyleFontAndStaffSize)
{
    struct Case
    {
        const char* name;
        std::function<void(MasterStaff&, Syllable&)> change;
    };
    const std::vector<Case> cases = {
        {"bold characters", [](MasterStaff&, Syllable& s) {
             for (LyricCharAttr& a : s._attrs)
                 a.style = static_cast<uint8_t>(kAttrBold >> 8);
             s._attrs.resize(s._syllableText.size(), LyricCharAttr{0, static_cast<uint8_t>(kAttrBold >> 8)});
         }},
        {"a larger font in the lyric style", [](MasterStaff& staff, Syllable& s) {
             const TextStyleRef style = s.GetStyle().slot >= 0 ? s.GetStyle() : staff._lyricsLayout._style;
             TextStyleSlot& slot = *staff._pStyles->GetSlot(style.slot);
             TextFont font = slot._font;
             font.height *= 2;
             slot.SetFont(font);
         }},
        {"a staff twice the size", [](MasterStaff& staff, Syllable&) { staff.SetSize(staff._size * 2, staff._sizeKind); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormattedPiece f(kTwoVerses);
        Voice& voice = *f.P().GetVoice(0);
        const Event& e = *EventsWithLyrics(voice).at(1);
        Syllable& syllable = *e._pLyrics->GetSyllable(0);
        ASSERT_EQ(syllable._syllableText, "la");
        const CRect before = LyricTextBox(e, syllable);
        c.change(*f.P().GetStaff(0), syllable);
        // Measured as a text object made anew in the style the syllable is drawn in.
        TextStyleManager* styles = f.P().GetStaff(0)->_pStyles;
        const TextStyleRef style = syllable.GetStyle().slot >= 0 ? syllable.GetStyle() : voice._pLyricSettings->_style;
        TextParams params = TextParams::TextParamsForStyle(styles, style);
        params._refPos.hrefpos = kHRefLeft;
        params._refPos.vrefpos = kVRefBase;
        params._frame = TextFrame();
        TextObject fresh(styles, params);
        std::vector<uint16_t> attrs(syllable._syllableText.size(), 0);
        for (size_t i = 0; i < attrs.size() && i < syllable._attrs.size(); ++i)
            attrs[i] = static_cast<uint16_t>(syllable._attrs[i].font | (syllable._attrs[i].style << 8));
        fresh.SetChars(syllable._syllableText, attrs);
        const CRect after = LyricTextBox(e, syllable);
        EXPECT_NE(after.right - after.left, before.right - before.left) << "the change widens the syllable";
        EXPECT_EQ(after, fresh.GetBox());
    }
}

} // namespace
