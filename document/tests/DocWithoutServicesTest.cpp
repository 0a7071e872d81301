// DocWithoutServicesTest.cpp: a document whose program installed no files, MusicXML or commands
// services reads and writes nothing and keeps no undo steps, and one without the layout lays out,
// paints and answers nothing; each says so instead of failing.
#include "document/DocFormats.h"
#include "document/DocPageList.h"
#include "document/DocShapes.h"
#include "document/DocStorage.h"
#include "document/FrameClicks.h"
#include "document/PagePainter.h"
#include "document/PieceFormatter.h"
#include "document/PieceFrame.h"
#include "document/PieceLayoutOperations.h"
#include "document/SystemClick.h"
#include "document/tests/PieceOxelFixture.h"
#include "layout/xdc/RecordingDC.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Four bars on one staff, read while the services are still installed; then every one is taken away.
struct WithoutServices : ::testing::Test
{
    PieceFromOxel read{OneStaffPiece("Violin", " 1c | 1d | 1e | 1f |")};
    Doc& doc = read.doc;
    ScopedDocStorage noStorage{nullptr};
    ScopedDocHistory noHistory{nullptr};
    ScopedOxelStorage noOxel{nullptr};
    ScopedMusicXMLWriter noMusicXML{nullptr};
    ScopedModelCommands noCommands{nullptr};
};

TEST_F(WithoutServices, OxelTextAndFilesReadNothing)
{
    ASSERT_EQ(doc.NumPieces(), 1);
    EXPECT_LT(doc.AddDefaultPiece(""), 0);
    doc.AddChordList();
    EXPECT_EQ(doc.NumPieces(), 1);
    EXPECT_LT(TheOxelStorage().ReadFile(doc, "/nonexistent/styles.oxel"), 0);
}

TEST_F(WithoutServices, NothingIsWrittenAsOxelOrMusicXML)
{
    Piece& piece = *doc.GetPiece(0);
    piece.AddBlockSelection(0, 0, 1, 2);
    std::string text = "unchanged";
    EXPECT_FALSE(piece.CopyBlockAsOxel(&text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(doc.MakeMusicXMLText(2, ' '), "");
}

TEST_F(WithoutServices, NativeLoadFailsWithAMessageAndSaveIsRefused)
{
    const CommentedInt loaded = doc.LoadFromBINFile("/nonexistent/score.tvn", false, false, false);
    EXPECT_FALSE(loaded.Succeeded());
    EXPECT_NE(loaded.comment.find("No native file storage"), std::string::npos) << loaded.comment;
    EXPECT_EQ(doc.NumPieces(), 1);
    EXPECT_THROW(doc.SaveToBINFile("/nonexistent/score.tvn", false), std::runtime_error);
}

TEST_F(WithoutServices, EditsRunWithoutAnUndoStep)
{
    EXPECT_FALSE(doc.CanUndo());
    doc.SetActivePiece(0);
    ASSERT_TRUE(doc.SplitPieceAt({2}, false));
    EXPECT_EQ(doc.NumPieces(), 2);
    EXPECT_FALSE(doc.CanUndo());
    doc.Undo();
    EXPECT_EQ(doc.NumPieces(), 2);
    EXPECT_FALSE(TheModelCommands().ScaleStaffSize(*doc.GetPiece(0), 2.0f));
}

// The same piece, laid out while the layout is installed; then the layout is taken away.
struct WithoutLayout : ::testing::Test
{
    PieceFromOxel read{OneStaffPiece("Violin", " 1c | 1d | 1e | 1f |")};
    Doc& doc = read.doc;
    ScopedPieceFormatter noFormatter{nullptr};
    ScopedPieceLayoutOperations noOperations{nullptr};
    ScopedPagePainter noPainter{nullptr};
    ScopedFrameClicks noClicks{nullptr};
    ScopedDocShapes noShapes{nullptr};
    ScopedDocPagesLayout noPages{nullptr};
};

TEST_F(WithoutLayout, FormattingOnlyClearsTheFlagsAndTheOperationsAnswerEmpty)
{
    Piece& piece = *doc.GetPiece(0);
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece.Format();
    EXPECT_FALSE(piece.TestUpdateFlags(Piece::kLineBreaks | Piece::kPrepareBars));
    EXPECT_EQ(piece.AddLine(), 0);
    EXPECT_TRUE(piece.GetAllLineBarCounts().empty());
    EXPECT_FALSE(piece.MoveBarIntoLine(0, false));
    EXPECT_EQ(piece.TestTotalFit(), "");
    // Staff positions read from a file are not placed against systems there are none of.
    std::vector<std::string> positions{"0,1,0,200"};
    piece.ApplyStaffPositions(positions);
    EXPECT_TRUE(positions.empty());
    // No vertical layout: the document has no pages to show or look items up on.
    doc.Reformat();
    EXPECT_EQ(doc.NumPages(), 0);
    EXPECT_EQ(doc.FindPageOfItem(piece.GetPlacedObject()), -1);
    EXPECT_EQ(Doc().NumPages(), 0);
    // A piece never laid out has no systems to hand out, and says why.
    Piece fresh(nullptr);
    EXPECT_EQ(fresh.FindLayout(), nullptr);
    EXPECT_EQ(fresh.FindLayoutRecord(), nullptr);
    EXPECT_THROW(fresh.GetLayout(), std::logic_error);
    EXPECT_THROW(fresh.GetLayoutRecord(), std::logic_error);
    // Its questions about systems and page frames answer as for none.
    EXPECT_EQ(fresh.NumSystems(), 0);
    EXPECT_EQ(fresh.GetSystemOfBar(0), nullptr);
    CRect rect;
    EXPECT_EQ(fresh.GetSystemRectOfBar(rect, 0), -1);
    EXPECT_EQ(fresh.GetBarRect(rect, 0, 0), -1);
    PageFrameRect frame;
    EXPECT_FALSE(fresh.GetFrameRecord(0, frame));
    EXPECT_EQ(fresh.FindSystemForClick(0, CPoint(0, 0)), -1);
    EXPECT_EQ(fresh.GetBottom(), fresh.GetY());
}

TEST_F(WithoutLayout, NothingIsPaintedOrClickedAndNoShapeIsMade)
{
    RecordingDC dc;
    doc.PaintPage(dc, 0);
    EXPECT_EQ(dc.Text(), "");
    const Piece& piece = *doc.GetPiece(0);
    PageClick click;
    EXPECT_FALSE(piece.HitTestOnPage(click, 0));
    EXPECT_EQ(piece.CreateToolOnPage(click, 0).kind, SystemToolRequest::kNone);
    EXPECT_EQ(piece.ItemActionOnPage(click, 0), 0);
    EXPECT_FALSE(piece.IsOverOnPage(click, 0));
    const int elements = doc.NumVListElements();
    doc.AppendPicture("/nonexistent/picture.png");
    doc.AppendShape(1);
    EXPECT_EQ(doc.NumVListElements(), elements);
}

} // namespace
