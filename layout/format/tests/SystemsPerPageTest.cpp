// SystemsPerPageTest.cpp: the steps of the system distance for one more or one fewer system per page.
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/PieceLayouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct OnePiece
{
    OnePiece() { piece = doc.AddPiece(std::make_unique<Piece>(&doc)); }
    Doc doc;
    Piece* piece = nullptr;
};

} // namespace

TEST(SystemsPerPage, StepsFitOneTwoAndMoreSystemsOnThePage)
{
    OnePiece f;
    ASSERT_EQ(f.doc._printableHeight, 27000);
    const std::vector<int> steps = PieceLayouter(*f.piece).ComputeSystemsPerPageSteps();
    // without a layout a system counts as 700 high: 27000 / 700 systems at most
    ASSERT_EQ(steps.size(), 38u);
    EXPECT_EQ(steps[0], 26300);
    EXPECT_EQ(steps[1], 12800);
    EXPECT_EQ(steps[17], 800);
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend()));
}

TEST(SystemsPerPage, MoreOrFewerMovesOneStepFromTheDistance)
{
    struct Case
    {
        int distance;
        int delta;
        int index;
        int after;
    };
    const Case cases[] = {
        {800, 1, 18, 721},      // one of the steps: the next one
        {800, -1, 16, 888},
        {850, 1, 17, 800},      // between two steps: the smaller one for more systems
        {850, -1, 16, 888},     // and the larger one for fewer
        {26300, -1, -1, 26300}, // one system per page already
        {30000, 1, 0, 26300},   // wider than one system's room: one system per page
        {100, 1, 33, 94},
        {10, 1, -1, 10},        // the last step already
    };
    for (const Case& c : cases) {
        OnePiece f;
        f.piece->_systemDist = c.distance;
        EXPECT_EQ(f.piece->ChangeSystemsPerPage(c.delta), c.index) << c.distance << " " << c.delta;
        EXPECT_EQ(f.piece->_systemDist, c.after) << c.distance << " " << c.delta;
    }
}
