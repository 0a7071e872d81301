// DocWithoutServicesTest.cpp: a document whose program installed no files, MusicXML or commands
// services reads and writes nothing and keeps no undo steps, and says so instead of failing.
#include "document/DocFormats.h"
#include "document/DocStorage.h"
#include "document/tests/PieceOxelFixture.h"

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

} // namespace
