// LyricsCommandsTest.cpp: lyrics of a piece as text, beams broken at syllables, lyric links repaired.
#include "commands/selection/LyricsCommands.h"
#include "commands/selection/RangeCommands.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "text/TextBase.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Syllables for line `line` of the voice's events, from the first event on;
// a "" leaves that event without a syllable. A trailing "-" is a hyphen, "_" an extender.
void SetLine(Voice& voice, int line, const std::vector<std::string>& syllables)
{
    Event* e = voice.GetFirstEvent();
    for (const std::string& given : syllables) {
        if (!given.empty()) {
            if (!e->_pLyrics)
                e->SetLyrics(new EventLyrics);
            while (e->_pLyrics->GetCount() <= line)
                e->_pLyrics->AppendLine();
            std::string text = given;
            int link = LyricSyllable::kNoLink;
            if (text.back() == '-' || text.back() == '_') {
                link = text.back() == '-' ? LyricSyllable::kHyphen : LyricSyllable::kExtender;
                text.pop_back();
            }
            e->_pLyrics->GetSyllable(line)->Set(text, 10, link);
        }
        e = e->_next;
    }
    voice.CountLyricLines();
}

// A voice of eight eighths in bar 0, beamed in two groups of four.
Voice& EighthsVoice(Piece& piece, int staff)
{
    Voice& voice = *AddVoiceTo(piece, staff);
    for (int i = 0; i < 8; ++i)
        AddChord(voice, 0, 35 + i, NVEighth);
    voice.CalcEventtimesForBar(0);
    voice.CreateBeam(EventAt(voice, 0), EventAt(voice, 3));
    voice.CreateBeam(EventAt(voice, 4), EventAt(voice, 7));
    return voice;
}

std::string UserBeamMarks(Voice& voice)
{
    std::string marks;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        marks += static_cast<char>('0' + e->_beamUser);
    return marks;
}

} // namespace

TEST(LyricsCommands, VersesJoinHyphenatedSyllablesIntoWords)
{
    auto doc = MakeScore(2, 1);
    Voice& voice = *doc->GetPiece(0)->GetVoice(0);
    SetLine(voice, 0, {"Hal-", "le-", "lu-", "jah", "", "sing_", "now"});
    SetLine(voice, 1, {"", "Glo-", "ry", "", "to", "God"});
    EXPECT_EQ(GetLyricsText(*doc->GetPiece(0), 0), "Hallelujah sing now\nGlory to God\n");
}

TEST(LyricsCommands, OnlyVoicesWithLyricLinesGiveText)
{
    auto doc = MakeScore(1, 3);
    Piece& piece = *doc->GetPiece(0);
    EXPECT_EQ(GetLyricsText(piece, 0), "");
    Voice& second = *AddVoiceTo(piece, 2);
    AddChord(second, 0, 40);
    AddChord(second, 0, 41);
    second.CalcEventtimesForBar(0);
    SetLine(second, 0, {"la-", "la"});
    EXPECT_EQ(GetLyricsText(piece, 0), "lala\n");
}

// Every syllable of the voice as "event:line=text" with its link sign.
std::string SyllableDump(Voice& voice)
{
    std::string dump;
    int n = 0;
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next, ++n)
        for (int line = 0; line < e->GetLyricLineCount(); ++line)
            if (const Syllable* syllable = e->GetSyllable(line); syllable && syllable->HasText())
                dump += std::to_string(n) + ":" + std::to_string(line) + "=" + syllable->ToText() + " ";
    return dump;
}

TEST(LyricsCommands, SyllableFormJoinsHyphensAndCountsSkips)
{
    auto doc = MakeScore(2, 1);
    Voice& voice = *doc->GetPiece(0)->GetVoice(0);
    // Events: chord, rest, chord, chord in each bar. A rest between syllables
    // counts as no skip; a chord without a syllable does.
    SetLine(voice, 0, {"A-", "", "B-", "C", "", "", "", "D"});
    EXPECT_EQ(GetLyricsText(*doc->GetPiece(0), 1), "Lyrics\nA-B-C \\skipnum 2 D\n\\End\n\n");
}

TEST(LyricsCommands, RangeLyricsOnTheClipboardPasteBackUnchanged)
{
    MemoryTextClipboard clipboard;
    ScopedTextClipboard hook(&clipboard);
    auto doc = MakeScore(2, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = *piece.GetVoice(0);
    SetLine(voice, 0, {"", "do-", "", "re_", "mi"});
    // Event 1 is a rest: its syllable is marked for an event without pitch, and
    // the second line counts the rest as a place too.
    SetLine(voice, 1, {"fa", "", "so", "", "ti"});
    const std::string before = SyllableDump(voice);
    ASSERT_EQ(before, "0:1=fa 1:0=do- 2:1=so 3:0=re_ 4:0=mi 4:1=ti ");

    voice.CopyLyricsToClipboard(voice.GetFirstEvent(), nullptr);
    for (Event* e = voice.GetFirstEvent(); e; e = e->_next)
        e->DeleteLyrics();
    voice.CountLyricLines();
    ASSERT_EQ(SyllableDump(voice), "");
    ASSERT_TRUE(voice.PasteLyrics(voice.GetFirstEvent())) << clipboard.GetPlainText();
    EXPECT_EQ(SyllableDump(voice), before) << clipboard.GetPlainText();
}

TEST(LyricsCommands, CopyLyricsAsTextFillsTheClipboardEvenWithoutLyrics)
{
    MemoryTextClipboard clipboard;
    ScopedTextClipboard hook(&clipboard);
    clipboard.Set("old", "old markup");
    auto doc = MakeScore(1, 1);
    Piece& piece = *doc->GetPiece(0);
    CopyLyricsAsText(piece);
    EXPECT_TRUE(clipboard.GetPlainText().empty());
    EXPECT_FALSE(clipboard.HasMarkup());
    SetLine(*piece.GetVoice(0), 0, {"one", "two"});
    CopyLyricsAsText(piece);
    EXPECT_EQ(clipboard.GetPlainText(), "one two\n");
}

TEST(LyricsCommands, TheFirstRangesLyricsGoToTheClipboardAndACutClearsEverySelectedEvent)
{
    for (int type : {7, 8}) {
        MemoryTextClipboard clipboard;
        ScopedTextClipboard hook(&clipboard);
        auto doc = MakeScore(2, 2);
        Piece& piece = *doc->GetPiece(0);
        Voice& upper = *piece.GetVoice(0);
        Voice& lower = *piece.GetVoice(1);
        SetLine(upper, 0, {"a", "", "b-", "c", "d"});
        SetLine(lower, 0, {"x", "", "y"});
        piece._selectedRanges.push_back({EventAt(upper, 2), EventAt(upper, 4)});
        piece._selectedRanges.push_back({EventAt(lower, 0), EventAt(lower, 2)});
        RunRangeCommand(piece, type);
        EXPECT_EQ(clipboard.GetPlainText(), "b-c d\n") << type;
        const bool cut = type == 8;
        EXPECT_EQ(EventAt(upper, 0)->GetSyllable(0) != nullptr, true) << type;   // outside the ranges
        for (Event* e : {EventAt(upper, 2), EventAt(upper, 4), EventAt(lower, 0), EventAt(lower, 2)}) {
            const Syllable* syllable = e->GetSyllable(0);
            EXPECT_EQ(syllable && syllable->HasText(), !cut) << type;
        }
    }
}

TEST(LyricsCommands, BeamsBreakBeforeEverySyllable)
{
    auto doc = MakeScore(1, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = EighthsVoice(piece, 0);
    // Syllables on events 0, 2, 3 and 4: the first beam breaks into 0-1, 2 and 3;
    // the second, which only its first event's syllable touches, stays.
    SetLine(voice, 0, {"a", "", "b", "c", "d"});
    AdaptBeamsToLyrics(piece);
    EXPECT_EQ(UserBeamMarks(voice), "12330000");
}

TEST(LyricsCommands, BeamsOfSelectedRangesOnly)
{
    auto doc = MakeScore(1, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = EighthsVoice(piece, 0);
    SetLine(voice, 0, {"a", "b", "c", "d", "e", "f"});
    // Within the range the second beam breaks at event 5; the first beam stays.
    piece._selectedRanges.push_back({EventAt(voice, 4), EventAt(voice, 7)});
    AdaptBeamsToLyrics(piece);
    EXPECT_EQ(UserBeamMarks(voice), "00003102");
}

TEST(LyricsCommands, ABlockAloneChangesNoBeam)
{
    auto doc = MakeScore(1, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = EighthsVoice(piece, 0);
    SetLine(voice, 0, {"a", "b", "c"});
    piece.SetBlockSelection(0, 0, 1, 1);
    AdaptBeamsToLyrics(piece);
    EXPECT_EQ(UserBeamMarks(voice), "00000000");
}

TEST(LyricsCommands, RepairDropsAHyphenThatLeadsNowhere)
{
    auto doc = MakeScore(1, 1);
    Piece& piece = *doc->GetPiece(0);
    Voice& voice = *piece.GetVoice(0);
    SetLine(voice, 0, {"won-", "der-"});
    Syllable* last = EventAt(voice, 1)->GetSyllable(0);
    last->_startsLink = false;   // flags out of step with the link
    EXPECT_EQ(AutoRepairLyrics(piece), 2);
    EXPECT_EQ(last->_link, LyricSyllable::kNoLink);
    EXPECT_FALSE(last->_startsLink);
    EXPECT_EQ(EventAt(voice, 0)->GetSyllable(0)->_link, LyricSyllable::kHyphen);
    EXPECT_EQ(AutoRepairLyrics(piece), 0);   // nothing left to repair

    // With a selection nothing is repaired.
    EventAt(voice, 1)->GetSyllable(0)->_link = LyricSyllable::kHyphen;
    piece.SelectEvent(EventAt(voice, 0));
    EXPECT_EQ(AutoRepairLyrics(piece), 0);
    EXPECT_EQ(EventAt(voice, 1)->GetSyllable(0)->_link, LyricSyllable::kHyphen);
}
