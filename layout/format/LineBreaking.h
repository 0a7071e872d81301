// LineBreaking.h: which bars of a piece go into which line.
//
// Four modes build a line-break list: the total fit (a shortest-path search over
// all break positions minimising the squared deviations of the lines' stretches
// from a target stretch), greedy, a fixed number of bars per line, and one line.
// In every mode but the last, the first lines can be fixed to given bar counts.
// The breaker asks its source for widths and stretches only, so it runs on a
// piece as well as on a table of springs.
#pragma once

#include "document/LineBreakParams.h"
#include "voices/DynDist.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of a line-break list: the first bar after the line and the line's bar count.
struct LineBreak
{
    int endBar = 0;
    int barCount = 0;
    float stretch = 0.0f;       // carried, left 0
    int demerit = 0;            // carried, left 0
    DynDist spring;             // carried, left 0
};

// Entry 0 is a start marker (end bar = the first bar, no bars); entry i describes line i - 1.
class LineBreakList
{
public:
    int NumLines() const { return _entries.empty() ? 0 : static_cast<int>(_entries.size()) - 1; }
    void Clear() { _entries.clear(); _totalDemerit = 0; _demeritPerLine = 0; }
    void Add(int endBar, int barCount) { _entries.push_back(LineBreak{endBar, barCount, 0.0f, 0, DynDist()}); }
    // The bar counts of the lines, in order.
    std::vector<int> BarCounts() const;
    std::string DumpText() const;

    std::vector<LineBreak> _entries;
    int _totalDemerit = 0;
    int _demeritPerLine = 0;
    int _correct = -999;        // the target stretch (hundredths) of the total fit that made the list
};

// What the breaker asks of the piece.
class LineBreakSource
{
public:
    virtual ~LineBreakSource() = default;
    virtual int NumBars() const = 0;
    // The width of line `line`, at least 1.
    virtual int GetLineWidth(int line) const = 0;
    // The stretch at which bars first .. end - 1 fill `width`; -2 when they cannot be set that short.
    virtual double GetLineStretch(int first, int end, int width) const = 0;
    // Positive favours a break before the bar, negative discourages it.
    virtual int GetBreakPreference(int bar) const = 0;
    // Bar counts of the first lines, fixed by the user.
    virtual const std::vector<int32_t>& GetFixedLines() const = 0;
};

// One pass of the total fit as it went, kept so that the search after a change to some bars
// takes over what the bars before them decided and stops where the bars after them decide as
// before: the nodes it set, and after each break position the nodes it kept active.
struct TotalFitMemo
{
    struct Node
    {
        int predecessor = -1;
        int totalDemerit = 0;
        int lineCount = 0;
        int barCount = 0;
    };
    bool valid = false;
    // The search it describes: its bars first .. end - 1, its target stretch and the number of
    // fixed lines before it.
    int first = 0, end = 0, correct = 0, startLines = 0;
    std::vector<Node> nodes;
    // After break position I the active list is active[begin[I] .. begin[I + 1]); a node
    // marked inactive but not yet taken out of the list is written as -1 - its position.
    std::vector<int> active;
    std::vector<int> begin;
};

class LineBreaker
{
public:
    LineBreaker(const LineBreakSource& source, LineBreakParams& params) : _source(source), _params(params) {}

    // The start marker and one entry per fixed line; returns the first bar no fixed line covers.
    int AddFixedLineBreaks(LineBreakList& list) const;
    // The total fit over bars first .. end - 1 at the target stretch `correct` (hundredths).
    void TotalFit(int first, int end, int correct, LineBreakList& list);
    // Steers the target stretch in steps of 2 until the total fit gives `more` lines more
    // (or fewer); writes the stretch reached to `correct`; returns the number of lines.
    int FormatToMoreLines(int more, int first, int end, int& correct, LineBreakList& list);
    // FormatToMoreLines over all bars with the parameters' target stretch, which it updates.
    int ChangeLineCount(int delta, LineBreakList& list);

    // The four modes.
    void BreakTotalFit(LineBreakList& list);
    void BreakGreedy(LineBreakList& list);
    void BreakFixedBars(int32_t& barsPerLine, LineBreakList& list);
    void BreakOneLine(LineBreakList& list);

    // The next total fit runs in one pass with `memo`, which describes the pass before it, and
    // leaves its own pass there. The bars before `firstChanged` and those from `sameFrom` on
    // give it the same springs, break wishes and closing widths as they gave that pass: it
    // takes over the nodes the bars before decided and stops at the first break position past
    // the changed bars at which it keeps the same nodes active as that pass, the sums of
    // their demerits all moved by the same amount (the rest would then go as before).
    void UseMemo(TotalFitMemo* memo, int firstChanged, int sameFrom)
    {
        _memo = memo;
        _firstChanged = firstChanged;
        _sameFrom = sameFrom;
    }
    // The break positions the last total fit searched (a measure of its work).
    int SearchedPositions() const { return _searched; }
    // The largest active list of the last total fit (a measure of its work).
    int MaxActive() const { return _maxActive; }
    // With a trace text, the total fit writes every node it tries and every choice it makes there.
    void SetTrace(std::string* text) { _trace = text; }

private:
    const LineBreakSource& _source;
    LineBreakParams& _params;
    int _maxActive = 0;
    int _searched = 0;
    std::string* _trace = nullptr;
    TotalFitMemo* _memo = nullptr;
    int _firstChanged = 0, _sameFrom = 0;
    void Out(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};
