// PlayOrderCheckTest.cpp: the piece's check of its play order works out the
// swing of every bar from the bars' own swing marks, and leaves the bars'
// notes and the fixed jumps as they were.
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlayOrderCheck, EveryBarTakesTheSwingOfTheLastMarkBeforeIt)
{
    Doc doc;
    ASSERT_EQ(ReadOxelText(doc, "Music\nVoice\n Time{4/4} 1c | 1d | 1e | 1f |\nEnd\nEnd\n", true),
              DocParser::kReadToEnd);
    Piece& piece = *doc.GetPiece(0);
    piece._playSettings.swing = false;
    MasterBarList& bars = piece.GetBarList();
    // Bar 1 swings by its own mark, bar 3 stops it again.
    bars.GetBar(1)->_swing = 2 | 4;
    bars.GetBar(3)->_swing = 2;
    piece.CheckPlayOrder();
    std::vector<bool> swinging;
    for (int i = 0; i < piece.NumBars(); ++i)
        swinging.push_back((bars.GetBar(static_cast<unsigned>(i))->_swing & 1) != 0);
    EXPECT_EQ(swinging, (std::vector<bool>{false, true, true, false}));
    // The piece's default reaches the bars before the first mark.
    piece._playSettings.swing = true;
    piece.CheckPlayOrder();
    EXPECT_TRUE((bars.GetBar(0)->_swing & 1) != 0);
    EXPECT_FALSE((bars.GetBar(3)->_swing & 1) != 0);
}

} // namespace
