// Line breaking on a table of bar springs: the total fit, the steering of the
// number of lines, greedy, fixed bars per line, one line and fixed lines.
#include "layout/format/LineBreaking.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Bars given as springs; a line's spring is the sum of its bars' springs.
class SpringTable : public LineBreakSource
{
public:
    SpringTable(std::vector<DynDist> bars, int width) : _bars(std::move(bars)), _width(width) {}
    int NumBars() const override { return static_cast<int>(_bars.size()); }
    int GetLineWidth(int) const override { return _width; }
    double GetLineStretch(int first, int end, int width) const override
    {
        DynDist sum;
        for (int b = first; b < end; ++b)
            sum.Add(_bars[static_cast<size_t>(b)]);
        return sum.GetStretchFor(width);
    }
    int GetBreakPreference(int bar) const override
    {
        return bar < static_cast<int>(_wishes.size()) ? _wishes[static_cast<size_t>(bar)] : 0;
    }
    const std::vector<int32_t>& GetFixedLines() const override { return _fixed; }

    std::vector<DynDist> _bars;
    int _width;
    std::vector<int> _wishes;
    std::vector<int32_t> _fixed;
};

std::vector<DynDist> Bars(int n, DynDist spring = DynDist(1000, 2000, 500, 500))
{
    return std::vector<DynDist>(static_cast<size_t>(n), spring);
}

std::vector<int> EndBars(const LineBreakList& list)
{
    std::vector<int> ends;
    for (const LineBreak& e : list._entries)
        ends.push_back(e.endBar);
    return ends;
}

TEST(LineBreaking, OneBarGivesOneLineInEveryMode)
{
    SpringTable table(Bars(1), 4000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.BreakTotalFit(list);
    EXPECT_EQ(EndBars(list), (std::vector<int>{0, 1}));
    breaker.BreakGreedy(list);
    EXPECT_EQ(EndBars(list), (std::vector<int>{0, 1}));
    int32_t perLine = 0;
    breaker.BreakFixedBars(perLine, list);
    EXPECT_EQ(EndBars(list), (std::vector<int>{0, 1}));
    breaker.BreakOneLine(list);
    EXPECT_EQ(EndBars(list), (std::vector<int>{0, 1}));
}

TEST(LineBreaking, TotalFitFindsLinesAtTheTargetStretch)
{
    // Exact demerits: a line of k bars at width w has stretch (w - 1000k) / 2000k above the
    // natural length, (w - 1000k) / 500k below.
    SpringTable table(Bars(8), 4000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.TotalFit(0, 8, 0, list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{4, 4}));
    EXPECT_EQ(list._totalDemerit, 0);
    EXPECT_EQ(list._correct, 0);

    // Nine bars into 5000: 5 + 4 costs 0 + 6 (4 bars at stretch 0.125: 1), 4 + 5 the same
    // the other way round; 3 + 3 + 3 costs three lines at 0.33 (22 each).
    table._bars = Bars(9);
    table._width = 5000;
    breaker.TotalFit(0, 9, 0, list);
    EXPECT_EQ(list.NumLines(), 2);
    EXPECT_EQ(list._totalDemerit, 1);
    EXPECT_EQ(list._demeritPerLine, 1);   // (1 + 1) / 2
}

TEST(LineBreaking, EqualDemeritsKeepTheLongerLine)
{
    // Seven bars into 3000: a line of three bars fits at stretch 0, one of two at 0.25 (6).
    // 2 + 2 + 3 and 3 + 2 + 2 both cost 12; at the last break the earlier active node
    // (the longer last line) wins.
    SpringTable table(Bars(7), 3000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.TotalFit(0, 7, 0, list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(list._totalDemerit, 12);
    EXPECT_EQ(list._demeritPerLine, 4);   // (12 + 1) / 3
    EXPECT_EQ(EndBars(list), (std::vector<int>{0, 2, 4, 7}));
}

TEST(LineBreaking, BreakPreferencesOutweighDemerits)
{
    SpringTable table(Bars(8), 4000);
    table._wishes.assign(8, 0);
    table._wishes[3] = 1;   // a break wanted before bar 3
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.TotalFit(0, 8, 0, list);
    EXPECT_EQ(list._entries[1].endBar, 3);

    table._wishes[3] = 0;
    table._wishes[4] = -1;  // no break before bar 4
    breaker.TotalFit(0, 8, 0, list);
    for (const LineBreak& e : list._entries)
        EXPECT_NE(e.endBar, 4);
}

TEST(LineBreaking, ABarWiderThanTheLineStandsAlone)
{
    std::vector<DynDist> bars = Bars(5);
    bars[2] = DynDist(6000, 0, 0, 6000);
    SpringTable table(bars, 4000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.TotalFit(0, 5, 0, list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{2, 1, 2}));

    // At the last position the search runs again with a lower target stretch until -1.00.
    bars = Bars(3);
    bars[2] = DynDist(6000, 0, 0, 6000);
    table._bars = bars;
    breaker.TotalFit(0, 3, 0, list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(list._correct, -100);
}

TEST(LineBreaking, FixedLinesComeFirst)
{
    struct Case { std::vector<int32_t> fixed; int bars; std::vector<int> ends; int firstFree; };
    const std::vector<Case> cases = {
        {{3, 2}, 10, {0, 3, 5}, 5},
        {{6, 9}, 10, {0, 6, 10}, 10},      // clipped to the bars left
        {{2, 0, 3}, 10, {0, 2}, 2},        // a count of 0 ends the fixed part
    };
    for (const Case& c : cases) {
        SpringTable table(Bars(c.bars), 4000);
        table._fixed = c.fixed;
        LineBreakParams params;
        LineBreaker breaker(table, params);
        LineBreakList list;
        EXPECT_EQ(breaker.AddFixedLineBreaks(list), c.firstFree);
        EXPECT_EQ(EndBars(list), c.ends);
    }
}

TEST(LineBreaking, AllBarsFixedKeepsTheirNumberOfLines)
{
    SpringTable table(Bars(6), 4000);
    table._fixed = {2, 4};
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.BreakTotalFit(list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(params.controllines);
    EXPECT_EQ(params.userlines, 2);
}

TEST(LineBreaking, FixedBarsPerLine)
{
    SpringTable table(Bars(10), 4000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    int32_t perLine = 0;
    breaker.BreakFixedBars(perLine, list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(perLine, 4);
    EXPECT_EQ(list._correct, -999);

    table._fixed = {3};
    perLine = 0;
    breaker.BreakFixedBars(perLine, list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{3, 3, 3, 1}));
    EXPECT_EQ(perLine, 3);
}

TEST(LineBreaking, GreedyEndsALineWhenTheBadnessGrows)
{
    SpringTable table(Bars(10), 4000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.BreakGreedy(list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{4, 4, 2}));

    // An overfull line has badness 400: after a line at stretch -1.0 (badness 100) the
    // next bar that cannot be set ends the line.
    table._width = 2000;
    table._bars = Bars(5, DynDist(1000, 2000, 1000, 0));
    breaker.BreakGreedy(list);
    EXPECT_EQ(list.BarCounts(), (std::vector<int>{2, 2, 1}));
}

TEST(LineBreaking, SteeringTheNumberOfLines)
{
    SpringTable table(Bars(12), 4000);
    LineBreakParams params;
    LineBreaker breaker(table, params);
    LineBreakList list;
    breaker.BreakTotalFit(list);
    EXPECT_EQ(list.NumLines(), 3);
    EXPECT_EQ(params.userlines, 3);

    // One line more: the target stretch rises until the fit gives four lines.
    EXPECT_EQ(breaker.ChangeLineCount(1, list), 4);
    EXPECT_GT(params.stretch, 0);
    const int raised = params.stretch;
    // Keeping four lines: the total fit mode steers to them by itself.
    params.controllines = true;
    params.userlines = 4;
    params.stretch = 0;
    breaker.BreakTotalFit(list);
    EXPECT_EQ(list.NumLines(), 4);
    EXPECT_EQ(params.stretch, raised);

    // At the largest stretch no further line is asked for.
    params.stretch = 100;
    int correct = 100;
    breaker.FormatToMoreLines(1, 0, 12, correct, list);
    EXPECT_EQ(correct, 100);

    // One line fewer from a stretched start.
    params.stretch = 0;
    params.controllines = false;
    breaker.BreakTotalFit(list);
    EXPECT_EQ(breaker.ChangeLineCount(-1, list), 2);
    EXPECT_LT(params.stretch, 0);
}


// Bars of many widths: a long piece's line breaking, where lines of 4 to 9 bars compete.
std::vector<DynDist> VariedBars(int n)
{
    std::vector<DynDist> bars;
    unsigned seed = 12345;
    for (int b = 0; b < n; ++b) {
        seed = seed * 1103515245u + 12345u;
        const int d = 600 + static_cast<int>((seed >> 16) % 1200);
        bars.emplace_back(d, 2 * d, d / 2, d - d / 2);
    }
    return bars;
}

struct TableEdit
{
    const char* name;
    std::function<void(SpringTable&)> apply;
    // How many break positions the search goes through at most, the others taken from the
    // memo; -1 where it may have to go through all.
    int searchedAtMost = -1;
};

// The first bar whose spring or wish differs, and the bar from which on none does.
void ChangedRange(const SpringTable& before, const SpringTable& now, int& firstChanged, int& sameFrom)
{
    const int n = now.NumBars();
    const auto differs = [&](int b) {
        const DynDist& x = before._bars[static_cast<size_t>(b)];
        const DynDist& y = now._bars[static_cast<size_t>(b)];
        return x._d != y._d || x._plus != y._plus || x._minus != y._minus || x._min != y._min
               || before.GetBreakPreference(b) != now.GetBreakPreference(b);
    };
    firstChanged = 0;
    while (firstChanged < n && !differs(firstChanged))
        ++firstChanged;
    sameFrom = n;
    while (sameFrom > firstChanged && !differs(sameFrom - 1))
        --sameFrom;
    if (firstChanged == n)
        firstChanged = sameFrom = n + 1;
}

TEST(LineBreaking, ASearchGoingOnFromTheLastFindsTheLinesASearchFromScratchFinds)
{
    constexpr int kBars = 240;
    const std::vector<TableEdit> edits = {
        {"a bar in the middle a little wider", [](SpringTable& t) { t._bars[120]._d += 150; t._bars[120]._min += 150; }, 24},
        {"ten bars narrower", [](SpringTable& t) {
             for (int b = 100; b < 110; ++b) {
                 t._bars[static_cast<size_t>(b)]._d -= 200;
                 t._bars[static_cast<size_t>(b)]._min -= 200;
             }
         }, kBars * 2 / 3},
        {"a break wished for", [](SpringTable& t) { t._wishes.assign(kBars, 0); t._wishes[150] = 1; }, kBars / 2},
        {"a bar wider than the line", [](SpringTable& t) { t._bars[80] = DynDist(9000, 0, 0, 9000); }},
        {"the first bar", [](SpringTable& t) { t._bars[0]._d += 400; t._bars[0]._min += 400; }, kBars / 4},
        {"the last bar", [](SpringTable& t) { t._bars[kBars - 1]._d += 400; t._bars[kBars - 1]._min += 400; }, 8},
        {"the last bar wider than the line", [](SpringTable& t) { t._bars[kBars - 1] = DynDist(9000, 0, 0, 9000); }},
        {"most bars", [](SpringTable& t) {
             for (int b = 20; b < 220; ++b)
                 t._bars[static_cast<size_t>(b)]._plus += 300;
         }},
        {"nothing", [](SpringTable&) {}, 0},
        {"fixed lines before a change", [](SpringTable& t) {
             t._fixed = {5, 6};
             t._bars[150]._d += 300;
             t._bars[150]._min += 300;
         }, kBars / 4},
    };
    for (const TableEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        SpringTable table(VariedBars(kBars), 6000);
        if (std::string(edit.name) == "fixed lines before a change")
            table._fixed = {5, 6};
        TotalFitMemo memo;
        LineBreakParams params;
        LineBreakList list;
        {
            LineBreaker first(table, params);
            first.UseMemo(&memo, 0, kBars + 1);
            first.BreakTotalFit(list);
        }
        // Two edits one after the other: the memo the first search left serves the second.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "the edit" : "a bar after it wider");
            const SpringTable before = table;
            if (round == 0) {
                edit.apply(table);
            } else {
                table._bars[200]._d += 100;
                table._bars[200]._min += 100;
            }
            int firstChanged = 0, sameFrom = 0;
            ChangedRange(before, table, firstChanged, sameFrom);
            LineBreakParams kept = params, fresh = params;
            LineBreaker again(table, kept);
            again.UseMemo(&memo, firstChanged, sameFrom);
            again.BreakTotalFit(list);
            LineBreakList scratch;
            LineBreaker(table, fresh).BreakTotalFit(scratch);
            EXPECT_EQ(EndBars(list), EndBars(scratch));
            EXPECT_EQ(list.BarCounts(), scratch.BarCounts());
            EXPECT_EQ(list._totalDemerit, scratch._totalDemerit);
            EXPECT_EQ(list._demeritPerLine, scratch._demeritPerLine);
            EXPECT_EQ(list._correct, scratch._correct);
            EXPECT_EQ(kept.stretch, fresh.stretch);
            EXPECT_EQ(kept.userlines, fresh.userlines);
            if (round == 0 && edit.searchedAtMost >= 0) {
                EXPECT_LE(again.SearchedPositions(), edit.searchedAtMost);
            }
            // The bar after: a few lines on from where the search stopped.
            if (round == 1 && edit.searchedAtMost >= 0) {
                EXPECT_LE(again.SearchedPositions(), kBars / 4);
            }
            params = kept;
        }
    }
}

}  // namespace
