// LineBreaking.cpp: the total fit, its steering of the number of lines, and the simpler modes.
#include "layout/format/LineBreaking.h"

#include "core/diag/Trace.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

struct FitNode
{
    bool active = false;
    int predecessor = -1;
    int totalDemerit = 0;
    int lineCount = 0;
    int bonus = 0;
    int barIndex = 0;
    int barCount = 0;
};

constexpr double kCannotSet = -2.0;

// |trunc(100 * x * x)| in single precision.
int SquaredDemerit(float x)
{
    return std::abs(static_cast<int>(100.0f * x * x));
}

std::string ActiveText(const char* label, const std::vector<int>& active)
{
    std::string text = label;
    for (int k : active)
        text += " " + std::to_string(k);
    text += "\n";
    return text;
}

}  // namespace

std::vector<int> LineBreakList::BarCounts() const
{
    std::vector<int> counts;
    for (size_t i = 1; i < _entries.size(); ++i)
        counts.push_back(_entries[i].barCount);
    return counts;
}

std::string LineBreakList::DumpText() const
{
    std::string text;
    char line[96];
    std::snprintf(line, sizeof line, "LineBreakList: %d Zeilen, correct=%d, demerit=%d (%d je Zeile)\n", NumLines(),
                  _correct, _totalDemerit, _demeritPerLine);
    text += line;
    for (size_t i = 0; i < _entries.size(); ++i) {
        std::snprintf(line, sizeof line, " %3d: bis %4d, %3d Takte\n", static_cast<int>(i), _entries[i].endBar,
                      _entries[i].barCount);
        text += line;
    }
    return text;
}

void LineBreaker::Out(const char* format, ...) const
{
    if (!_trace)
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *_trace += line;
}

int LineBreaker::AddFixedLineBreaks(LineBreakList& list) const
{
    list.Add(0, 0);
    int remaining = _source.NumBars();
    int sum = 0;
    for (int32_t c : _source.GetFixedLines()) {
        const int b = c < remaining ? c : remaining;
        remaining -= b;
        if (b < 1)
            break;
        sum += b;
        list.Add(sum, b);
    }
    return sum;
}

void LineBreaker::TotalFit(int first, int end, int correct, LineBreakList& list)
{
    list.Clear();
    if (!_source.GetFixedLines().empty())
        first = AddFixedLineBreaks(list);
    const int n = end - first + 1;
    if (n <= 1) {
        // The fixed lines hold every bar: their number is what is kept.
        _params.controllines = true;
        _params.userlines = list.NumLines();
        return;
    }
    if (n == 2) {
        if (list._entries.empty())
            list.Add(first, 0);
        list.Add(first + 1, 1);
        return;
    }

    std::vector<FitNode> nodes(static_cast<size_t>(n));
    for (int k = 1; k <= n - 2; ++k)
        if (const int p = _source.GetBreakPreference(first + k); p != 0)
            nodes[static_cast<size_t>(k)].bonus = -10000 * p;

    int penalty = 1000;
    bool firstRepeat = true;
    std::vector<int> active;
    _maxActive = 0;
    _searched = 0;
    const auto started = std::chrono::steady_clock::now();
    if (_trace)
        Out("\n***** UMBRUCH NACH DEM TOTALFIT-VERFAHREN *****\n\n");
    // The memo serves the first pass of this search only, and a traced search goes every step.
    TotalFitMemo* memo = _trace ? nullptr : _memo;
    _memo = nullptr;
    const int startLines = list.NumLines();
    const bool sameSearch = memo && memo->valid && memo->first == first && memo->end == end
                            && memo->correct == correct && memo->startLines == startLines
                            && memo->nodes.size() == static_cast<size_t>(n)
                            && memo->begin.size() == static_cast<size_t>(n) + 1;
    TotalFitMemo next;
    bool firstPass = true;
    for (;;) {
        const float s0 = static_cast<float>(correct) / 100.0f;
        FitNode& start = nodes[0];
        start.active = true;
        start.lineCount = startLines;
        active.assign(1, 0);
        bool lastForced = false;
        const bool remember = memo && firstPass;
        const bool fromMemo = remember && sameSearch;
        int from = 1;
        if (remember) {
            next = TotalFitMemo();
            next.begin.assign(2, 0);
        }
        // Break positions before the first changed bar (a line ending there reads no changed
        // bar) went as in the pass the memo keeps.
        if (fromMemo && _firstChanged - first - 1 >= 1) {
            const int kept = std::min(_firstChanged - first - 1, n - 1);
            for (int k = 1; k <= kept; ++k) {
                const TotalFitMemo::Node& m = memo->nodes[static_cast<size_t>(k)];
                FitNode& node = nodes[static_cast<size_t>(k)];
                node.predecessor = m.predecessor;
                node.totalDemerit = m.totalDemerit;
                node.lineCount = m.lineCount;
                node.barCount = m.barCount;
                node.barIndex = first + k;
            }
            active.clear();
            for (int i = memo->begin[static_cast<size_t>(kept)]; i < memo->begin[static_cast<size_t>(kept) + 1]; ++i) {
                const int entry = memo->active[static_cast<size_t>(i)];
                const int k = entry >= 0 ? entry : -1 - entry;
                nodes[static_cast<size_t>(k)].active = entry >= 0;
                active.push_back(k);
            }
            next.active.assign(memo->active.begin(), memo->active.begin() + memo->begin[static_cast<size_t>(kept) + 1]);
            next.begin.assign(memo->begin.begin(), memo->begin.begin() + kept + 2);
            from = kept + 1;
        }
        for (int I = from; I <= n - 1; ++I) {
            ++_searched;
            size_t best = 0;
            int bestTotal = 0;
            int firstTotal = 0;
            bool forced = false;
            if (_trace) {
                Out("Teste Umbruch von allen %d aktiven Knoten bis zum Node Nr. %d\n", static_cast<int>(active.size()), I);
                *_trace += ActiveText("Liste der aktiven Knoten =", active);
            }
            for (size_t i = 0; i < active.size(); ++i) {
                FitNode& a = nodes[static_cast<size_t>(active[i])];
                const int width = _source.GetLineWidth(a.lineCount);
                const double s = _source.GetLineStretch(first + active[i], first + I, width);
                int local;
                if (s != kCannotSet) {
                    local = SquaredDemerit(static_cast<float>(s) - s0);
                } else if (i + 1 == active.size()) {
                    forced = true;
                    local = 0;
                } else {
                    local = penalty;
                    a.active = false;
                }
                const int total = a.bonus + a.totalDemerit + local;
                if (_trace) {
                    Out(" %2d -> %2d ", active[i], I);
                    Out("f=%8.4f [%.4f] ", s, s == kCannotSet ? 0.0 : static_cast<double>(static_cast<float>(s) - s0));
                    Out("localdem.=%4d totaldem.=%4d\n", local, total);
                }
                if (i == 0) {
                    firstTotal = total;
                    bestTotal = total;
                } else if (total < bestTotal) {
                    best = i;
                    bestTotal = total;
                }
            }
            if (_trace)
                Out("  Auswertung: minDemerit = %d bei Nr. %d\n", forced ? firstTotal : bestTotal,
                      forced ? I - 1 : active[best]);
            FitNode& node = nodes[static_cast<size_t>(I)];
            node.barIndex = first + I;
            if (forced) {
                // Bar I - 1 alone is wider than a line: it becomes a line of its own.
                node.active = true;
                node.predecessor = I - 1;
                node.totalDemerit = firstTotal;
                node.barCount = 1;
                node.lineCount = nodes[static_cast<size_t>(I - 1)].lineCount + 1;
                for (int k : active)
                    nodes[static_cast<size_t>(k)].active = false;
                active.assign(1, I);
                lastForced = I == n - 1;
            } else {
                const int predecessor = active[best];
                active.push_back(I);
                node.active = true;
                node.predecessor = predecessor;
                node.totalDemerit = bestTotal;
                node.barCount = I - predecessor;
                node.lineCount = nodes[static_cast<size_t>(predecessor)].lineCount + 1;
                for (size_t i = best + 1; i-- > 0;)
                    if (!nodes[static_cast<size_t>(active[i])].active) {
                        if (_trace)
                            Out("Eliminiere Knoten %d aus Liste der aktiven.\n", active[i]);
                        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                    }
            }
            if (_trace)
                *_trace += ActiveText("  Auswertung: aktive Knoten =", active);
            if (static_cast<int>(active.size()) > _maxActive)
                _maxActive = static_cast<int>(active.size());
            if (remember) {
                for (int k : active)
                    next.active.push_back(nodes[static_cast<size_t>(k)].active ? k : -1 - k);
                next.begin.push_back(static_cast<int>(next.active.size()));
            }
            // Past the changed bars, with the same nodes active as in the pass the memo keeps,
            // every line from here on reads the same bars as there, and every sum of demerits
            // compared differs from that pass's by the same amount: the rest goes as it went.
            if (fromMemo && I < n - 1 && first + I >= _sameFrom) {
                const int b = memo->begin[static_cast<size_t>(I)], e = memo->begin[static_cast<size_t>(I) + 1];
                bool same = e - b == static_cast<int>(active.size());
                int shift = 0;
                for (size_t i = 0; same && i < active.size(); ++i) {
                    const int k = active[i];
                    const FitNode& node = nodes[static_cast<size_t>(k)];
                    const TotalFitMemo::Node& m = memo->nodes[static_cast<size_t>(k)];
                    same = memo->active[static_cast<size_t>(b) + i] == (node.active ? k : -1 - k)
                           && first + k >= _sameFrom && node.lineCount == m.lineCount;
                    if (same && i == 0)
                        shift = node.totalDemerit - m.totalDemerit;
                    same = same && node.totalDemerit - m.totalDemerit == shift;
                }
                if (same) {
                    for (int k = I + 1; k <= n - 1; ++k) {
                        const TotalFitMemo::Node& m = memo->nodes[static_cast<size_t>(k)];
                        FitNode& node = nodes[static_cast<size_t>(k)];
                        node.predecessor = m.predecessor;
                        node.totalDemerit = m.totalDemerit + shift;
                        node.lineCount = m.lineCount;
                        node.barCount = m.barCount;
                        node.barIndex = first + k;
                    }
                    const int delta = static_cast<int>(next.active.size()) - memo->begin[static_cast<size_t>(I) + 1];
                    next.active.insert(next.active.end(), memo->active.begin() + memo->begin[static_cast<size_t>(I) + 1],
                                       memo->active.end());
                    for (int k = I + 1; k <= n - 1; ++k)
                        next.begin.push_back(memo->begin[static_cast<size_t>(k) + 1] + delta);
                    break;
                }
            }
        }
        firstPass = false;
        if (remember) {
            // A pass that ended on a forced line is searched again with other values: it
            // leaves nothing to go on from.
            next.valid = !lastForced;
            if (next.valid) {
                next.first = first;
                next.end = end;
                next.correct = correct;
                next.startLines = startLines;
                next.nodes.resize(static_cast<size_t>(n));
                for (int k = 0; k < n; ++k) {
                    const FitNode& node = nodes[static_cast<size_t>(k)];
                    next.nodes[static_cast<size_t>(k)] = {node.predecessor, node.totalDemerit, node.lineCount, node.barCount};
                }
            }
            *memo = std::move(next);
        }
        if (!lastForced)
            break;
        if (firstRepeat) {
            penalty = 10000;
            firstRepeat = false;
        } else if (correct > -100) {
            correct = correct - 25 < -100 ? -100 : correct - 25;
        } else {
            break;
        }
        nodes.assign(static_cast<size_t>(n), FitNode());
    }

    if (list._entries.empty())
        list.Add(nodes[0].barIndex, 0);
    int lines = 0;
    for (int k = n - 1; k > 0; k = nodes[static_cast<size_t>(k)].predecessor)
        ++lines;
    const size_t base = list._entries.size();
    list._entries.resize(base + static_cast<size_t>(lines));
    size_t at = list._entries.size();
    for (int k = n - 1; k > 0; k = nodes[static_cast<size_t>(k)].predecessor) {
        LineBreak& entry = list._entries[--at];
        entry.endBar = nodes[static_cast<size_t>(k)].barIndex;
        entry.barCount = nodes[static_cast<size_t>(k)].barCount;
    }
    list._totalDemerit = nodes[static_cast<size_t>(n - 1)].totalDemerit;
    const int all = list.NumLines();
    if (all > 0)
        list._demeritPerLine = (list._totalDemerit + all / 2) / all;
    list._correct = correct;
    if (_trace) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        Out("Zeit f\xFCr Totalfit = %d (m=%d, maxact=%d)\n", static_cast<int>(ms.count()), n, _maxActive);
    }
}

int LineBreaker::FormatToMoreLines(int more, int first, int end, int& correct, LineBreakList& list)
{
    list.Clear();
    Trace("Formatiere auf %d Mehrzeilen...", more);
    int c = correct;
    TotalFit(first, end, c, list);
    const int l0 = list.NumLines();
    int result = c;
    if (more >= 1) {
        for (;;) {
            if (c > 99) {
                Trace("Maximaldehnung erreicht\n");
                result = c;
                break;
            }
            TotalFit(first, end, c, list);
            const int d = list.NumLines() - l0;
            c += 2;
            if (d >= more) {
                if (d > more)
                    more = d;
                Trace("erreiche %d Mehrzeilen bei stretch=%d.\n", more, c - 2);
                result = c - 2;
                break;
            }
        }
    } else if (more < 0) {
        for (;;) {
            if (c < -99) {
                Trace("Minimaldehnung erreicht\n");
                result = -100;
                break;
            }
            TotalFit(first, end, c, list);
            const int d = list.NumLines() - l0;
            c -= 2;
            if (d <= more) {
                if (d < more)
                    more = d;
                result = c + 2;
                Trace("erreiche %d Mehrzeilen bei correct=%d.\n", more, result);
                break;
            }
        }
    }
    correct = result;
    Trace("Currentlines=%d, Morelines=%d -> Correct=%d\n", l0, more, correct);
    return list.NumLines();
}

int LineBreaker::ChangeLineCount(int delta, LineBreakList& list)
{
    int correct = _params.stretch;
    const int lines = FormatToMoreLines(delta, 0, _source.NumBars(), correct, list);
    _params.stretch = correct;
    return lines;
}

void LineBreaker::BreakTotalFit(LineBreakList& list)
{
    Trace("BreakIntoLines_TotalFit()\n");
    list = LineBreakList();
    TotalFit(0, _source.NumBars(), _params.stretch, list);
    if (_params.controllines) {
        if (list.NumLines() != _params.userlines) {
            LineBreakList steer;
            ChangeLineCount(_params.userlines - list.NumLines(), steer);
            TotalFit(0, _source.NumBars(), _params.stretch, list);
        }
    } else {
        _params.userlines = list.NumLines();
    }
}

void LineBreaker::BreakGreedy(LineBreakList& list)
{
    list = LineBreakList();
    int start = 0;
    if (!_source.GetFixedLines().empty())
        start = AddFixedLineBreaks(list);
    else
        list.Add(0, 0);
    const int bars = _source.NumBars();
    const int width = _source.GetLineWidth(static_cast<int>(list._entries.size()));
    auto badness = [&](int from, int to) {
        const double s = _source.GetLineStretch(from, to, width);
        return s == kCannotSet ? 400 : SquaredDemerit(static_cast<float>(s));
    };
    int previous = 100000;
    for (int end = start + 1; end <= bars; ++end) {
        const int b = badness(start, end);
        if (b > previous && end - 1 > start) {
            list.Add(end - 1, end - 1 - start);
            start = end - 1;
            previous = badness(end - 1, end);
        } else {
            previous = b;
        }
    }
    if (start < bars)
        list.Add(bars, bars - start);
}

void LineBreaker::BreakFixedBars(int32_t& barsPerLine, LineBreakList& list)
{
    list = LineBreakList();
    int start = 0;
    if (!_source.GetFixedLines().empty()) {
        start = AddFixedLineBreaks(list);
        if (barsPerLine == 0)
            barsPerLine = _source.GetFixedLines().back();
    } else {
        list.Add(0, 0);
        if (barsPerLine == 0)
            barsPerLine = 4;
    }
    const int per = barsPerLine > 0 ? barsPerLine : 1;
    const int bars = _source.NumBars();
    while (start < bars) {
        const int count = per < bars - start ? per : bars - start;
        start += count;
        list.Add(start, count);
    }
}

void LineBreaker::BreakOneLine(LineBreakList& list)
{
    list = LineBreakList();
    list.Add(0, 0);
    list.Add(_source.NumBars(), _source.NumBars());
}
