// VoiceOxelSettingsTest.cpp: what a voice block writes beyond its events and reads back:
// staff visibility, the voice's own lyric settings, jumps after the last bar, the
// selected bars alone, and user offsets on staves of other sizes than 400.
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/tests/PieceOxelFixture.h"
#include "notation/LyricsLineSettings.h"
#include "voices/OxelWriter.h"
#include "voices/StaffBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kVoiceOxelSettingsFourBars = "Music\nStaff{}\nVoice\n 4c d e f | g a b c | c d e f | g a b c |\nEnd\nEnd\n";

// The voice block (header line to the closing "End") of the piece's first voice.
std::string VoiceBlock(Piece& piece, int voice = 0)
{
    OxelWriter w;
    piece._voices[static_cast<size_t>(voice)]->WriteOxel(w);
    return w.Text();
}

std::string Staffed(const std::string& staff, const std::string& voice)
{
    return "Music\nStaff{" + staff + "}\nVoice\n" + voice + "\nEnd\nEnd\n";
}

}  // namespace

// -- staff visibility

TEST(VoiceOxelSettings, HiddenBarsOfTheStaffAreWrittenAndReadBack)
{
    PieceFromOxel first(kVoiceOxelSettingsFourBars);
    ASSERT_NE(first.piece, nullptr);
    MasterStaff& staff = first.Staff(0);
    staff._switches.SetSwitch(1, 1);
    staff._switches.SetSwitch(3, 0);
    const std::string text = PieceOxel(*first.piece);
    const size_t hide = text.find("HideStaff ");
    const size_t show = text.find("ShowStaff ");
    ASSERT_NE(hide, std::string::npos) << text;
    ASSERT_NE(show, std::string::npos) << text;
    EXPECT_LT(hide, text.find("g a b c"));
    EXPECT_GT(show, text.rfind("c d e f"));
    // Each change is written once, where the state changes.
    EXPECT_EQ(text.find("HideStaff ", hide + 1), std::string::npos);

    PieceFromOxel second(text);
    ASSERT_NE(second.piece, nullptr);
    const bool shown[] = {true, false, false, true};
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(second.Staff(0)._switches.IsShown(b), shown[b]) << "bar " << b;
    EXPECT_EQ(PieceOxel(*second.piece), text);
}

TEST(VoiceOxelSettings, HideStaffBeforeTheMusicHidesFromTheFirstBar)
{
    struct Case
    {
        const char* voice;
        bool shown[3];
    };
    const Case cases[] = {
        {"HideStaff 4c d e f | g a b c | c d e f |", {false, false, false}},
        {"4c d e f | HideStaff g a b c | ShowStaff c d e f |", {true, false, true}},
        {"4c d e f | g a b c | HideStaff c d e f |", {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        PieceFromOxel read(Staffed("", c.voice));
        ASSERT_NE(read.piece, nullptr);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(read.Staff(0)._switches.IsShown(b), c.shown[b]) << "bar " << b;
        // Hiding and showing again gives two entries after the first.
        PieceFromOxel again(PieceOxel(*read.piece));
        ASSERT_NE(again.piece, nullptr);
        EXPECT_EQ(again.Staff(0)._switches.Entries().size(), read.Staff(0)._switches.Entries().size());
    }
}

// -- the voice's lyric settings

TEST(VoiceOxelSettings, OwnLyricSettingsAreWrittenInTheHeaderAndReadBack)
{
    struct Case
    {
        const char* name;
        int size;           // staff height
        int extraDist;      // added to the staff's own lyric distance, document units
        float skip, scale;
        const char* words;  // what the header holds
    };
    const Case cases[] = {
        {"nothing of its own", 700, 0, 1.0f, 1.0f, ""},
        {"distance at 400", 400, 100, 1.0f, 1.0f, "lyricdist="},
        {"distance at 300", 300, 150, 1.0f, 1.0f, "lyricdist="},
        {"distance at 500", 500, 250, 1.0f, 1.0f, "lyricdist="},
        {"skip", 700, 0, 1.5f, 1.0f, "lyricskip=150 "},
        {"scale", 700, 0, 1.0f, 1.2f, "lyricscale=120 "},
        {"all three", 500, -100, 0.8f, 0.9f, "lyricskip=80 lyricscale=90 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceFromOxel first(Staffed("h=" + std::to_string(c.size), "4c d e f |"));
        ASSERT_NE(first.piece, nullptr);
        ASSERT_EQ(first.Staff(0)._size, c.size);
        Voice& voice = *first.piece->_voices[0];
        ASSERT_NE(voice._pLyricSettings, nullptr);
        LyricsLineSettings& own = *voice._pLyricSettings;
        const int staffDist = first.Staff(0)._lyricsLayout._toplineDist;
        own._toplineDist = staffDist + c.extraDist;
        own._userstretch = c.skip;
        own._scale = c.scale;

        const std::string block = VoiceBlock(*first.piece);
        const std::string header = block.substr(0, block.find('\n'));
        EXPECT_NE(header.find(c.words), std::string::npos) << header;
        if (c.extraDist != 0) {
            // Written for a staff 400 high.
            const long written = std::lround((staffDist + c.extraDist) * 400.0 / c.size);
            EXPECT_NE(header.find("lyricdist=" + std::to_string(written) + " "), std::string::npos) << header;
        } else {
            EXPECT_EQ(header.find("lyricdist="), std::string::npos) << header;
        }

        const std::string text = PieceOxel(*first.piece);
        PieceFromOxel second(text);
        ASSERT_NE(second.piece, nullptr);
        const LyricsLineSettings& back = *second.piece->_voices[0]->_pLyricSettings;
        EXPECT_EQ(back._toplineDist, own._toplineDist);
        EXPECT_FLOAT_EQ(back._userstretch, own._userstretch);
        EXPECT_FLOAT_EQ(back._scale, own._scale);
        EXPECT_EQ(PieceOxel(*second.piece), text);
    }
}

TEST(VoiceOxelSettings, LyricSkipSetsTheLineDistanceFromTheFont)
{
    PieceFromOxel read(Staffed("", "4c d e f |").insert(std::string("Music\nStaff{}\nVoice").size(),
                                                      "{lyricskip=200 }"));
    ASSERT_NE(read.piece, nullptr);
    const LyricsLineSettings& own = *read.piece->_voices[0]->_pLyricSettings;
    EXPECT_FLOAT_EQ(own._userstretch, 2.0f);
    EXPECT_EQ(own._baselineSkip,
              static_cast<int>(2.0f * LyricsLineSettings::kNormalStretch * static_cast<float>(own._fontHeight)));
}

// -- jumps after the last bar

TEST(VoiceOxelSettings, JumpsAfterTheLastBarComeBackToTheEndBar)
{
    PieceFromOxel first(kVoiceOxelSettingsFourBars);
    ASSERT_NE(first.piece, nullptr);
    MasterBarList& bars = first.piece->GetBarList();
    bars.GetEndBar()->SetJumpListFixed({1, kJumpStop});
    const std::string wanted = bars.GetEndBar()->GetJumpText(false);
    const std::string text = PieceOxel(*first.piece);
    ASSERT_NE(text.find("JumpToBar{" + wanted + "}"), std::string::npos) << text;

    PieceFromOxel second(text);
    ASSERT_NE(second.piece, nullptr);
    MasterBarList& back = second.piece->GetBarList();
    EXPECT_EQ(back.Count(), bars.Count());
    ASSERT_TRUE(back.GetEndBar()->HasJumps());
    EXPECT_EQ(back.GetEndBar()->GetJumpText(false), wanted);
    for (int b = 0; b < back.Count(); ++b)
        EXPECT_FALSE(back.GetBar(static_cast<unsigned>(b))->HasJumps()) << "bar " << b;
    EXPECT_EQ(PieceOxel(*second.piece), text);
}

TEST(VoiceOxelSettings, JumpsInsideThePieceStayWithTheirBar)
{
    PieceFromOxel first(kVoiceOxelSettingsFourBars);
    ASSERT_NE(first.piece, nullptr);
    first.piece->GetBarList().GetBar(2)->SetJumpListFixed({0, kJumpStop});
    const std::string text = PieceOxel(*first.piece);
    PieceFromOxel second(text);
    ASSERT_NE(second.piece, nullptr);
    EXPECT_TRUE(second.piece->GetBarList().GetBar(2)->HasJumps());
    EXPECT_FALSE(second.piece->GetBarList().GetEndBar()->HasJumps());
    EXPECT_EQ(PieceOxel(*second.piece), text);
}

// -- the selected bars alone

TEST(VoiceOxelSettings, SelectionOnlyWritesTheBarsOfTheFirstSelectedBlock)
{
    PieceFromOxel first(kVoiceOxelSettingsFourBars);
    ASSERT_NE(first.piece, nullptr);
    Voice& voice = *first.piece->_voices[0];

    OxelWriter none;
    none._selectionOnly = true;
    voice.WriteOxel(none);
    EXPECT_EQ(none.Text(), "{}\n") << "without a selected block only the header is written";

    first.piece->_selectedBlocks.push_back(SelectedBlock{1, 0, 2, 0});
    OxelWriter w;
    w._selectionOnly = true;
    voice.WriteOxel(w);
    const std::string block = w.Text();
    // Bars 1 and 2: "g a b c'" and "c d e f", no first and no last bar.
    EXPECT_EQ(block.find("4c d e f"), std::string::npos) << block;
    EXPECT_NE(block.find("a bc"), std::string::npos) << block;
    EXPECT_EQ(block.find("a bc", block.find("a bc") + 1), std::string::npos) << block;
    EXPECT_NE(block.find("c d e f"), std::string::npos) << block;
    EXPECT_EQ(block.rfind("{}\n$G Time{4/4} ", 0), 0u) << block;
    EXPECT_EQ(std::count(block.begin(), block.end(), '|'), 2) << block;

    // The two bars read back as a piece of their own.
    PieceFromOxel part("Music\nStaff{}\nVoice" + block + "\nEnd\nEnd\n");
    ASSERT_NE(part.piece, nullptr);
    EXPECT_EQ(part.piece->NumBars(), 2);
    OxelWriter whole;
    part.piece->_voices[0]->WriteOxel(whole);
    EXPECT_EQ(whole.Text(), block);
}

// -- user offsets on staves of other sizes

TEST(VoiceOxelSettings, UserOffsetsAreWrittenForAStaff400High)
{
    struct Case
    {
        int size;
        int move, stemCorr;   // in the document
        const char* moveText;
        const char* stemText;
    };
    const Case cases[] = {
        {400, 120, 60, "Move 120 ", "StemCorr 60 "},
        {300, 120, 60, "Move 160 ", "StemCorr 80 "},
        {500, 120, 60, "Move 96 ", "StemCorr 48 "},
        {700, 140, 70, "Move 80 ", "StemCorr 40 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        PieceFromOxel first(Staffed("h=" + std::to_string(c.size), "4c d e f |"));
        ASSERT_NE(first.piece, nullptr);
        Event* e = first.piece->_voices[0]->GetFirstEvent();
        ASSERT_NE(e, nullptr);
        e->_dxUser = static_cast<int16_t>(c.move);
        e->_lenCorr = static_cast<int16_t>(c.stemCorr);
        const std::string text = PieceOxel(*first.piece);
        EXPECT_NE(text.find(c.moveText), std::string::npos) << text;
        EXPECT_NE(text.find(c.stemText), std::string::npos) << text;

        PieceFromOxel second(text);
        ASSERT_NE(second.piece, nullptr);
        const Event* back = second.piece->_voices[0]->GetFirstEvent();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->_dxUser, c.move);
        EXPECT_EQ(back->_lenCorr, c.stemCorr);
        EXPECT_EQ(PieceOxel(*second.piece), text);
    }
}

TEST(VoiceOxelSettings, OffsetsReadFromTextScaleWithTheStaffAndWriteBackUnchanged)
{
    // Oxel -> document -> Oxel at three staff sizes: the document holds the scaled
    // values, the text comes back as it was.
    const int sizes[] = {400, 300, 500};
    for (int size : sizes) {
        SCOPED_TRACE(size);
        const double f = size / 400.0;
        const std::string voice = "Move 80 4c d Clef{F dx=40} e f | Volta{\"1.\" } VoltaY 120 g a b c EndVolta |";
        PieceFromOxel first(Staffed("h=" + std::to_string(size), voice));
        ASSERT_NE(first.piece, nullptr);
        Voice& v = *first.piece->_voices[0];
        EXPECT_EQ(v.GetFirstEvent()->_dxUser, std::lround(80 * f));
        const StaffBar* second = first.Staff(0).GetStaffBar(1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->_voltaY, -std::lround(120 * f));

        const std::string text = PieceOxel(*first.piece);
        EXPECT_NE(text.find("Move 80 "), std::string::npos) << text;
        EXPECT_NE(text.find("VoltaY 120 "), std::string::npos) << text;
        EXPECT_NE(text.find("dx=40}"), std::string::npos) << text;
        PieceFromOxel again(text);
        ASSERT_NE(again.piece, nullptr);
        EXPECT_EQ(PieceOxel(*again.piece), text);
    }
}

TEST(VoiceOxelSettings, AVoiceHeaderReadFromTextIsWrittenBackAsItWas)
{
    // Oxel -> document -> Oxel on staves of three heights: the header comes back unchanged.
    const int sizes[] = {400, 300, 500};
    for (int size : sizes) {
        SCOPED_TRACE(size);
        const std::string header = "{lyricdist=320 lyricskip=150 lyricscale=120 stemdir=up }";
        const std::string text = "Music\nStaff{h=" + std::to_string(size) + "}\nVoice" + header +
                                 "\n 4c d e f | EmptyBar JumpToBar{1 end}\nEnd\nEnd\n";
        PieceFromOxel read(text);
        ASSERT_NE(read.piece, nullptr);
        const LyricsLineSettings& own = *read.piece->_voices[0]->_pLyricSettings;
        EXPECT_EQ(own._toplineDist, std::lround(320 * size / 400.0));
        const std::string block = VoiceBlock(*read.piece);
        EXPECT_EQ(block.substr(0, block.find('\n')), header);
        EXPECT_NE(block.find("| JumpToBar{1 end}"), std::string::npos) << block;
    }
}
