// DocPieceRunsTest.cpp: copies of vertical-list elements, stacking runs of pieces, the free piece,
// and one undo step for a split at several bars.
#include "document/Snapshots.h"
#include "commands/undo/UndoManager.h"
#include "files/native/NativeSnapshots.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/tests/PieceOxelFixture.h"
#include "document/VListElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> StaffNames(const Piece& piece)
{
    std::vector<std::string> out;
    for (int i = 0; i < piece.NumStaves(); ++i)
        out.push_back(piece.GetStaff(i)->_name);
    return out;
}

} // namespace

TEST(DocPieceRuns, CopyOfAPieceOrAnyOtherElement)
{
    PieceFromOxel f(OneStaffPiece("A", " 1c | 1d |"));
    Piece& source = *f.piece;
    source.SetPlacementMode(VListElement::kFixed);
    source._pos = CPoint(1000, 2000);
    auto* copy = f.doc.AppendCopyOf(&source);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(f.doc.NumPieces(), 2);
    EXPECT_EQ(copy, f.doc.GetPiece(1));
    EXPECT_EQ(f.doc.FindVListIndexOfPiece(f.doc.GetPiece(1)), f.doc.NumVListElements() - 1);
    // Unlike the copy command's, this copy stands where its source stands.
    EXPECT_EQ(f.doc.GetPiece(1)->_pos, CPoint(1000, 2000));
    EXPECT_EQ(PieceOxel(*f.doc.GetPiece(1)), PieceOxel(source));

    auto* skip = f.doc.InsertVListElement(std::make_unique<VSkip>(&f.doc, 123), 0);
    const int elements = f.doc.NumVListElements();
    auto* cloned = f.doc.AppendCopyOf(skip);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(f.doc.NumVListElements(), elements + 1);
    EXPECT_EQ(cloned->GetKind(), VListElement::kSkip);
    EXPECT_EQ(cloned->GetHeight(false), 123);
    EXPECT_EQ(f.doc.NumPieces(), 2);
    EXPECT_EQ(f.doc.AppendCopyOf(nullptr), nullptr);
}

TEST(DocPieceRuns, StackingAllPiecesFollowsThePageOrder)
{
    PieceFromOxel f(OneStaffPiece("A", " 1c |") + OneStaffPiece("B", " 1d |") + OneStaffPiece("C", " 1e |"));
    ASSERT_EQ(f.doc.NumPieces(), 3);
    // On the pages C stands first, then A, then B.
    MoveInVList(f.doc, f.doc.GetPiece(2), 0);
    f.doc.SetActivePiece(1);
    ASSERT_TRUE(f.doc.JoinVertically(3).ok);
    ASSERT_EQ(f.doc.NumPieces(), 1);
    EXPECT_EQ(StaffNames(*f.doc.GetPiece(0)), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 0);
    EXPECT_EQ(f.doc.NumVListElements(), 1);
}

TEST(DocPieceRuns, TwoPiecesJoinTheActiveWithTheNextOnThePages)
{
    PieceFromOxel f(OneStaffPiece("A", " 1c |") + OneStaffPiece("B", " 1d |"));
    MoveInVList(f.doc, f.doc.GetPiece(1), 0);   // B stands first on the pages
    f.doc.SetActivePiece(1);
    ASSERT_TRUE(f.doc.JoinVertically(1).ok);
    ASSERT_EQ(f.doc.NumPieces(), 1);
    EXPECT_EQ(StaffNames(*f.doc.GetPiece(0)), (std::vector<std::string>{"B", "A"}));

    // The last piece on the pages has none after it: nothing happens.
    PieceFromOxel g(OneStaffPiece("A", " 1c |") + OneStaffPiece("B", " 1d |"));
    g.doc.SetActivePiece(1);
    ASSERT_TRUE(g.doc.JoinVertically(1).ok);
    EXPECT_EQ(g.doc.NumPieces(), 2);
}

TEST(DocPieceRuns, ARunFromTheActivePieceInPieceOrder)
{
    PieceFromOxel f(OneStaffPiece("A", " 1c |") + OneStaffPiece("B", " 1d |") + OneStaffPiece("C", " 1e |") +
                    OneStaffPiece("D", " 1f |"));
    f.doc.SetActivePiece(1);
    ASSERT_TRUE(f.doc.JoinVertically(2).ok);
    ASSERT_EQ(f.doc.NumPieces(), 3);
    EXPECT_EQ(StaffNames(*f.doc.GetPiece(1)), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 1);
    // A run reaching past the last piece changes nothing.
    f.doc.SetActivePiece(2);
    ASSERT_TRUE(f.doc.JoinVertically(2).ok);
    EXPECT_EQ(f.doc.NumPieces(), 3);

    // Records in any order: the run keeps their order.
    std::vector<PiecePosition> records;
    for (int i = 2; i >= 0; --i)
        records.push_back(f.doc.FindPiecePosition(f.doc.GetPiece(i)));
    ASSERT_TRUE(f.doc.JoinRun(records, 0, 3).ok);
    ASSERT_EQ(f.doc.NumPieces(), 1);
    EXPECT_EQ(StaffNames(*f.doc.GetPiece(0)), (std::vector<std::string>{"D", "B", "C", "A"}));
    EXPECT_FALSE(f.doc.JoinRun(records, 1, 5).ok);
}

TEST(DocPieceRuns, ARunPastTheStaffLimitChangesNothing)
{
    SetLanguage(0);
    PieceFromOxel f(OneStaffPiece("A", " 1c |") + OneStaffPiece("B", " 1d |") + OneStaffPiece("C", " 1e |"));
    Piece& b = f.P(1);
    while (b.NumStaves() < Piece::kMaxStaves - 1)
        b.AppendNewStaff(1);
    const CommentedBool refused = f.doc.JoinVertically(3);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.comment, "Maximum 128 staves possible!");
    EXPECT_EQ(f.doc.NumPieces(), 3);
    EXPECT_EQ(f.P(0).NumStaves(), 1);
}

TEST(DocPieceRuns, FreePieceOfOneBarOnItsPage)
{
    PieceFromOxel f(OneStaffPiece("A", " 1c | 1d |"));
    Piece* piece = f.doc.CreateFreePiece(1500, 2500, 0);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(f.doc.NumPieces(), 2);
    EXPECT_EQ(f.doc.GetActivePiece(), piece);
    EXPECT_TRUE(piece->IsFixed());
    EXPECT_EQ(piece->_pos, CPoint(1500, 2500));
    EXPECT_EQ(piece->_pageFrom, 0);
    ASSERT_EQ(piece->NumBars(), 1);
    ASSERT_EQ(piece->NumStaves(), 1);
    EXPECT_EQ(piece->NumVoices(), 1);
    EXPECT_EQ(piece->GetBarList().GetBar(0)->_key, Key(4));
    EXPECT_EQ(piece->GetBarList().GetBar(0)->_meter, Meter(1, 4, 4, 4, 4, 4, 4));
    EXPECT_TRUE(f.doc._modified);
    // A free element of page 0 follows the flowing piece of page 0.
    EXPECT_EQ(f.doc.FindVListIndexOfPiece(piece), 1);
}

TEST(DocPieceRuns, SplittingAtSeveralBarsIsOneUndoStep)
{
    std::string bars;
    for (int i = 0; i < 12; ++i)
        bars += " 1c |";
    NativeSnapshots native;
    ScopedSnapshots hook{&native};
    PieceFromOxel f(OneStaffPiece("A", bars.c_str()));
    f.doc.SetActivePiece(0);
    TheUndoManager().Clear();
    ASSERT_TRUE(f.doc.SplitPieceAt({10, 4}, false));
    ASSERT_EQ(f.doc.NumPieces(), 3);
    EXPECT_EQ(f.P(0).NumBars(), 4);
    EXPECT_EQ(f.P(1).NumBars(), 6);
    EXPECT_EQ(f.P(2).NumBars(), 2);
    EXPECT_EQ(f.doc.GetActivePieceIndex(), 2);
    EXPECT_EQ(TheUndoManager().UndoCount(), 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Split Piece");
    TheUndoManager().Undo();
    ASSERT_EQ(f.doc.NumPieces(), 1);
    EXPECT_EQ(f.doc.GetPiece(0)->NumBars(), 12);

    // A refused list leaves no undo step.
    TheUndoManager().Clear();
    f.doc.SetActivePiece(0);
    EXPECT_FALSE(f.doc.SplitPieceAt({4, 12}, false));
    EXPECT_EQ(TheUndoManager().UndoCount(), 0);
    TheUndoManager().Clear();
}
