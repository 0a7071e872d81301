// SelectionIteratorTest.cpp: walking selected ranges and blocks; splitting and filtering the selection.
#include "commands/selection/SelectionIterator.h"

#include "commands/tests/ContentSnapshots.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

namespace {

struct SelectionIteratorFixture
{
    std::unique_ptr<Doc> doc = MakeScore(2, 2);
    Piece& piece = *doc->GetPiece(0);
    Voice& upper = *piece.GetVoice(0);
    Voice& lower = *piece.GetVoice(1);

    std::vector<Event*> Walk()
    {
        std::vector<Event*> seen;
        SelectionIterator it(piece);
        while (it.Next())
            seen.push_back(it.Current());
        return seen;
    }
    // Each range as the chain positions of its first and last event.
    std::vector<std::pair<int, int>> Ranges(Voice& voice)
    {
        auto pos = [&](const Event* e) {
            int n = 0;
            for (const Event* x = voice.GetFirstEvent(); x != e; x = x->_next)
                ++n;
            return n;
        };
        std::vector<std::pair<int, int>> out;
        for (const EventRange& r : piece._selectedRanges)
            out.emplace_back(pos(r.first), pos(r.last));
        return out;
    }
};

} // namespace

TEST(SelectionIterator, NothingSelectedVisitsNothing)
{
    SelectionIteratorFixture f;
    EXPECT_FALSE(HasSelection(f.piece));
    EXPECT_TRUE(f.Walk().empty());
}

TEST(SelectionIterator, RangesInListOrderBothEndsIncluded)
{
    SelectionIteratorFixture f;
    f.piece._selectedRanges.push_back({EventAt(f.lower, 2), EventAt(f.lower, 4)});
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 0)});
    EXPECT_EQ(f.Walk(), (std::vector<Event*>{EventAt(f.lower, 2), EventAt(f.lower, 3), EventAt(f.lower, 4),
                                             EventAt(f.upper, 0)}));
    EXPECT_EQ(f.piece._selectedRanges.size(), 2u);   // an event selection stays as it was
}

TEST(SelectionIterator, ABlockIsWalkedStaffByStaffAndStaysSelected)
{
    SelectionIteratorFixture f;
    f.piece._selectedBlocks.push_back({1, 0, 1, 1});   // bar 1 of both staves
    std::vector<Event*> expected;
    for (Voice* v : {&f.upper, &f.lower})
        for (int i = 4; i < 8; ++i)
            expected.push_back(EventAt(*v, i));
    EXPECT_EQ(f.Walk(), expected);
    EXPECT_TRUE(f.piece._selectedRanges.empty());
    EXPECT_EQ(f.piece._selectedBlocks.size(), 1u);
}

TEST(SelectionIterator, SetToEndStopsTheWalk)
{
    SelectionIteratorFixture f;
    f.piece._selectedBlocks.push_back({0, 0, 1, 1});
    SelectionIterator it(f.piece);
    EXPECT_EQ(it.Count(), 16);
    ASSERT_TRUE(it.Next());
    it.SetToEnd();
    EXPECT_FALSE(it.Next());
}

TEST(SelectionCommands, SplitCutsRunsOfNTheRemainderKeepsItsPlace)
{
    SelectionIteratorFixture f;
    f.piece._selectedBlocks.push_back({0, 0, 1, 0});   // the 8 events of the upper voice
    SplitSelectionRanges(f.piece, 3);
    EXPECT_TRUE(f.piece._selectedBlocks.empty());
    EXPECT_EQ(f.Ranges(f.upper), (std::vector<std::pair<int, int>>{{6, 7}, {0, 2}, {3, 5}}));
    SplitSelectionRanges(f.piece, 1);
    EXPECT_EQ(f.piece._selectedRanges.size(), 8u);
}

TEST(SelectionCommands, FilterKeepsMaximalRuns)
{
    SelectionIteratorFixture f;
    f.piece._selectedRanges.push_back({EventAt(f.upper, 0), EventAt(f.upper, 5)});   // chord rest chord chord chord rest
    FilterSelection(f.piece, 1);
    EXPECT_EQ(f.Ranges(f.upper), (std::vector<std::pair<int, int>>{{0, 0}, {2, 4}}));
    f.piece._selectedRanges = {{EventAt(f.upper, 0), EventAt(f.upper, 5)}};
    FilterSelection(f.piece, 0);
    EXPECT_EQ(f.Ranges(f.upper), (std::vector<std::pair<int, int>>{{1, 1}, {5, 5}}));
    f.piece._selectedRanges = {{EventAt(f.upper, 2), EventAt(f.upper, 3)}};
    FilterSelection(f.piece, 0);   // no rest in the range: it goes
    EXPECT_TRUE(f.piece._selectedRanges.empty());
}
