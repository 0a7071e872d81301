#include "document/Doc.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Piece.h"
#include "testing/OwnBug.h"

#include <gtest/gtest.h>

namespace {

struct DocCountingObserver : DocObserver
{
    void OnDocChanged() override { ++changed; }
    int changed = 0;
};

} // namespace

TEST(Doc, NewDocumentIsUnnamedAndEmpty)
{
    Doc doc;
    EXPECT_TRUE(doc.IsUnnamed());
    EXPECT_EQ(doc.NumPieces(), 0);
    EXPECT_EQ(doc.GetActivePieceIndex(), -1);
    EXPECT_EQ(doc.GetActivePiece(), nullptr);
    EXPECT_OWN_BUG(doc.GetPiece(0));
}

TEST(Doc, PiecesAndTheActiveIndex)
{
    Doc doc;
    DocCountingObserver observer;
    doc.AddObserver(&observer);
    Piece* first = doc.AddPiece(std::make_unique<Piece>(&doc));
    Piece* second = doc.AddPiece(std::make_unique<Piece>(&doc));
    EXPECT_EQ(doc.GetActivePiece(), first);
    EXPECT_TRUE(first->_isActive);
    EXPECT_TRUE(doc.SetActivePiece(1));
    EXPECT_EQ(observer.changed, 1);
    EXPECT_TRUE(second->_isActive);
    EXPECT_FALSE(first->_isActive);
    EXPECT_FALSE(doc.SetActivePiece(5));
    doc._activePiece.locked = true;
    EXPECT_FALSE(doc.SetActivePiece(0));
    doc._activePiece.locked = false;

    Piece stranger(nullptr);
    EXPECT_EQ(doc.GetPieceIndex(&stranger), -1);
    EXPECT_EQ(doc.IndexOfPiece(&stranger), 2);
    std::unique_ptr<Piece> removed = doc.RemovePieceAt(1);
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(doc.GetActivePiece(), first);
    EXPECT_OWN_BUG(doc.RemovePieceAt(3));
}

TEST(Doc, DeferredCommandsRunOnlyFromTheAllowList)
{
    Doc doc;
    const size_t before = TheProblemList().Count();
    EXPECT_TRUE(doc.AddDeferredCommand("RefreshTotal"));
    EXPECT_FALSE(doc.AddDeferredCommand("EmergencyExit"));
    EXPECT_FALSE(doc.AddDeferredCommand("TestCrash1"));
    EXPECT_TRUE(doc.QueueCommand("SwitchToVoice2"));
    EXPECT_EQ(TheProblemList().Count(), before + 2);
    std::vector<std::string> run;
    EXPECT_EQ(doc.RunDeferredCommands([&](const std::string& name) { run.push_back(name); }), 2);
    EXPECT_EQ(run, (std::vector<std::string>{"RefreshTotal", "SwitchToVoice2"}));
    EXPECT_TRUE(doc._deferredCommands.empty());
    EXPECT_EQ(doc.RunDeferredCommands([&](const std::string&) { FAIL(); }), 0);
}

TEST(Doc, ArchiveNoteAndStatistics)
{
    SetLanguage(kEnglish);
    Doc doc;
    doc._docComment = "old";
    doc.CountArchiveCopy();
    doc.AppendArchiveNote("a.tvn");
    EXPECT_EQ(doc._docComment.rfind("old\r\n", 0), 0u);
    EXPECT_NE(doc._docComment.find("Archive No. 1\r\nFile: a.tvn\r\n"), std::string::npos);

    for (int bars : {2, 5, 3}) {
        auto piece = std::make_unique<Piece>(&doc);
        piece->_barList.AppendBars(bars, Meter(1, 4, 4), Key(0));
        doc.AddPiece(std::move(piece));
    }
    doc.UpdateStatistics();
    EXPECT_EQ(doc._statistics.pieces, 3);
    EXPECT_EQ(doc._statistics.bars.min, 2);
    EXPECT_EQ(doc._statistics.bars.max, 5);
    EXPECT_EQ(doc._statistics.bars.sum, 10);
}
