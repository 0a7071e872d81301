// DocumentStylesTest.cpp: the grid and chord styles a piece owns.
#include "core/stream/BinaryStream.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/ChordMetric.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/RecordingUi.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/tests/VoicePieceFixture.h"

#include <gtest/gtest.h>

TEST(PieceGridStyle, GridsDrawInTheirPiecesStyle)
{
    VoicePiece f;
    GridSymbol grid;
    RecordingDC standard;
    grid.Draw(standard, CPoint(1000, 1000), f.piece.GetStaff(0));
    EXPECT_EQ(f.piece._gridMetric._fretsShown, 4);
    f.piece._gridMetric._fretsShown = 6;   // two more frets drawn
    RecordingDC longer;
    grid.Draw(longer, CPoint(1000, 1000), f.piece.GetStaff(0));
    EXPECT_NE(longer.Text(), standard.Text());
    RecordingDC without;
    grid.Draw(without, CPoint(1000, 1000), nullptr);
    EXPECT_EQ(without.Text(), standard.Text());
}

TEST(PieceChordStyle, ThePieceOwnsTheStyleItsStavesDrawIn)
{
    VoicePiece f;
    ChordMetric& own = f.piece._chordMetric;
    EXPECT_EQ(own._pStyles, f.doc._pTextStyles.get());
    EXPECT_EQ(own._style.slot, ChordMetric::kStyleSlot);
    own._macroStyles.minorStyle = 2;
    own._chordindexratio = 50;
    own._chorduseonlyletters = false;
    f.piece._germanNoteNames = 1;
    const ChordMetric m = ChordMetricFor(f.piece.GetStaff(0));
    EXPECT_EQ(m._macroStyles.minorStyle, 2);
    EXPECT_EQ(m._chordindexratio, 50);
    EXPECT_FALSE(m._chorduseonlyletters);
    EXPECT_EQ(m._germanNames, 1);
    // The superscript font follows the piece's ratio.
    EXPECT_EQ(m._indexFont, ChordMetricFor(f.piece.GetStaff(0))._indexFont);
    EXPECT_NE(m._indexFont, TheChordMetric()._indexFont);
    // Without a piece the built-in style serves.
    EXPECT_EQ(ChordMetricFor(nullptr)._chordindexratio, 80);
}
