// PieceUtilitiesTest.cpp: colours and handle buttons, playing time and tempo lookup, part names, bar
// lists and the content queries of a piece read from Oxel text.
#include "document/Doc.h"
#include "document/HandleButton.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/NumberText.h"
#include "document/Piece.h"
#include "document/tests/PieceOxelFixture.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"
#include "testing/OwnBug.h"
#include "testing/RecordingUi.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using PieceUtilitiesLoaded = PieceFromOxel;

} // namespace

TEST(PieceUtilities, ColourArithmetic)
{
    EXPECT_EQ(Color::Lighten(Color::Rgb(230, 230, 230), 30), Color::Rgb(237, 237, 237));
    EXPECT_EQ(Color::Scale(Color::Rgb(225, 20, 20), 80), Color::Rgb(180, 16, 16));
    EXPECT_EQ(Color::Lighten(Color::Rgb(0, 128, 255), 100), Color::Rgb(255, 255, 255));
    EXPECT_EQ(Color::Scale(Color::Rgb(10, 20, 30), 0), 0u);
    EXPECT_EQ(Color::Rgb(1, 2, 3), 0x030201u);   // 0x00BBGGRR
}

TEST(PieceUtilities, HandleButtonsDrawn)
{
    RecordingDC dc;
    dc.SetScale(1.0f);
    for (int shape = 0; shape <= 5; ++shape) {
        dc.Note("shape " + std::to_string(shape));
        DrawHandleButton(shape, shape % 3, HandleButton{CRect(0, 0, 20, 24), shape == 1}, dc);
    }
    dc.Note("unknown colour kind");
    DrawHandleButton(5, 7, HandleButton{CRect(0, 0, 20, 24), false}, dc);
    ExpectMatchesGolden(dc.Text(), "document/tests/data/handle-buttons.txt");
}

TEST(PieceUtilities, NumberTexts)
{
    EXPECT_EQ(RoundedFloatText(2.45), "2.5");
    EXPECT_EQ(RoundedFloatText(-2.45), "-2.5");
    EXPECT_EQ(RoundedFloatText(3.0), "3");
    EXPECT_EQ(DoubleToString(0.25), "0.25");
    std::string text("a\0b", 3);
    ReplaceNulsWithBlanks(text);
    EXPECT_EQ(text, "a b");
}

TEST(PieceUtilities, DurationAlongThePlayOrder)
{
    PieceUtilitiesLoaded g("Music\nVoice\n 1c | 1d | 1e | 1f |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    g.piece->_playSettings.tempo = 500000;
    g.piece->DeleteTempoChanges();
    EXPECT_EQ(g.piece->DurationMs(), 8000);
    EXPECT_EQ(g.piece->CountEvents(), 4);

    // A slower second half: bars 2 and 3 at a second per quarter.
    g.piece->SetTempoChange(1000000, BarTime{2, 0});
    EXPECT_EQ(g.piece->DurationMs(), 12000);

    // Empty bars add nothing.
    PieceUtilitiesLoaded empty("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    empty.piece->AppendBars(3);
    empty.piece->_playSettings.tempo = 500000;
    empty.piece->DeleteTempoChanges();
    EXPECT_EQ(empty.piece->DurationMs(), 4000);
}

TEST(PieceUtilities, TempoAtBar)
{
    Piece piece(nullptr);
    piece._playSettings.tempo = 600000;
    EXPECT_EQ(piece.GetTempoAtBar(3), 600000);
    piece.SetTempoChange(400000, BarTime{2, 0});
    piece.SetTempoChange(300000, BarTime{5, 960});
    EXPECT_EQ(piece.GetTempoAtBar(0), 600000);   // before the first entry
    EXPECT_EQ(piece.GetTempoAtBar(2), 400000);   // exactly at an entry
    EXPECT_EQ(piece.GetTempoAtBar(4), 400000);
    EXPECT_EQ(piece.GetTempoAtBar(5), 400000);   // the entry within bar 5 starts later
    EXPECT_EQ(piece.GetTempoAtBar(9), 300000);   // after the last entry
}

TEST(PieceUtilities, PartNames)
{
    PieceUtilitiesLoaded g("Music\nStaff{name={Flute}}\nStaff{namegroup={Piano} group=1}\nStaff{}\nStaff{}\n"
             "Voice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    ASSERT_NE(g.piece, nullptr);
    ASSERT_EQ(g.piece->NumStaves(), 4);
    EXPECT_EQ(g.piece->PartName({0}, false), "Flute");
    EXPECT_EQ(g.piece->PartName({0}, true), "1 Flute");
    EXPECT_EQ(g.piece->PartName({3}, false), "Part 4");
    EXPECT_EQ(g.piece->PartName({1, 2}, false), "Piano");     // the instrument spans both staves
    EXPECT_EQ(g.piece->PartName({0, 2}, false), "Parts-1-3");
    EXPECT_EQ(g.piece->PartName({1, 2, 3}, false), "Parts-2-3-4");
    EXPECT_EQ(g.piece->PartName({0, 2}, true, 0), "1 Flute");
}

TEST(PieceUtilities, ContentQueriesAndBarLists)
{
    PieceUtilitiesLoaded g("Music\nVoice\n 1c | 1d | 1e |\nEnd\nEnd\n");
    Piece& piece = *g.piece;
    EXPECT_TRUE(piece.AnyVoiceHasEvents());
    EXPECT_FALSE(piece.HasMultiBarCounts());
    EXPECT_FALSE(piece.StartsWithPickup());
    EXPECT_EQ(piece.GetLastBarNumber(), 3);
    EXPECT_EQ(piece.BarListText({0, 2}, ", "), "1, 3");
    piece.GetBarList().GetBar(1)->_letterIndex = 1;
    EXPECT_EQ(piece.BarListText({1}, ","), "2b");
    EXPECT_EQ(piece.IndexOfBar(piece.GetBarList().GetBar(2)), 2);
    EXPECT_EQ(piece.IndexOfBar(nullptr), 3);
    EXPECT_EQ(piece.GetVoiceAt(0), piece.GetStaff(0)->_voices[0]);
    EXPECT_OWN_BUG(piece.GetVoiceAt(0x100));
    EXPECT_OWN_BUG(piece.GetVoiceAt(0x07));

    EXPECT_FALSE(piece.RemoveTrailingEmptyBar());   // the last bar holds a note
    piece.AppendBars(1);
    const int bars = piece.NumBars();
    EXPECT_TRUE(piece.RemoveTrailingEmptyBar());
    EXPECT_EQ(piece.NumBars(), bars - 1);

    Piece single(nullptr);
    single._barList.AppendBars(1, Meter(1, 4, 4), Key(0));
    EXPECT_FALSE(single.RemoveTrailingEmptyBar());   // a piece keeps its one bar
    EXPECT_EQ(single.NumBars(), 1);
}

TEST(PieceUtilities, Statistics)
{
    PieceUtilitiesLoaded g("Music\nVoice\n 1c | 1d |\nEnd\nEnd\n");
    g.piece->_playSettings.tempo = 500000;
    g.piece->DeleteTempoChanges();
    DocStatistics statistics;
    g.piece->AddToStatistics(statistics);
    EXPECT_EQ(statistics.staves.sum, 1);
    EXPECT_EQ(statistics.bars.sum, g.piece->NumBars());
    EXPECT_EQ(statistics.events.sum, 2);
    EXPECT_EQ(statistics.duration.sum, 4000);
}
