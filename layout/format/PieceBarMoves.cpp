// PieceBarMoves.cpp: what the layout keeps bar by bar, moved with the bars an edit put in or
// took out, and the systems such an edit leaves standing, so that it prepares and lays out
// only the bars and systems it changed.
#include "layout/format/PieceLayouter.h"

#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/LineBreaking.h"
#include "layout/format/PieceLayout.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "notation/TieGroup.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace {

// A value no bar gives: a bar whose row holds it reads as changed to the line breaking.
constexpr int64_t kMovedValue = INT64_MIN;

// Where bar `bar` stands after `count` bars were put in before `at` (count > 0) or -count bars
// were taken out from `at` on; -1 for a bar taken out.
int MovedIndex(int bar, int at, int count)
{
    if (bar < at)
        return bar;
    if (count > 0)
        return bar + count;
    return bar < at - count ? -1 : bar + count;
}

// Rows of `width` values by bar, moved as the bars were: rows of `fill` for the bars put in.
template <class T>
void MoveRows(std::vector<T>& values, size_t width, int at, int count, const T& fill)
{
    const auto pos = values.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(at) * width);
    if (count > 0)
        values.insert(pos, static_cast<size_t>(count) * width, fill);
    else
        values.erase(pos, pos + static_cast<std::ptrdiff_t>(static_cast<size_t>(-count) * width));
}

// The values the total fit read, as TotalFitInput lays them out for `bars` bars (the parameters
// first, then 17 values per bar, then the bars' closing widths), moved as the bars were. The
// bars put in and the bars beside the place read as changed, so the search goes on from before
// them; false (the values forgotten) where the row does not hold `bars` bars.
bool MoveTotalFitInput(std::vector<int64_t>& input, int bars, int at, int count)
{
    constexpr size_t kBarValues = 17;
    const size_t n = static_cast<size_t>(bars);
    const size_t tail = n * kBarValues + n + 1;
    if (input.empty() || input.size() < tail || input[0] != bars) {
        input.clear();
        return false;
    }
    const size_t head = input.size() - tail;
    std::vector<int64_t> rows(input.begin() + static_cast<std::ptrdiff_t>(head),
                              input.begin() + static_cast<std::ptrdiff_t>(head + n * kBarValues));
    std::vector<int64_t> closing(input.begin() + static_cast<std::ptrdiff_t>(head + n * kBarValues), input.end());
    MoveRows(rows, kBarValues, at, count, kMovedValue);
    MoveRows(closing, 1, at, count, kMovedValue);
    const int now = bars + count;
    for (const int b : {at - 1, at, at + std::max(count, 0)}) {
        if (b >= 0 && b < now)
            std::fill_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(b) * kBarValues), kBarValues,
                        kMovedValue);
        if (b >= 0 && b <= now)
            closing[static_cast<size_t>(b)] = kMovedValue;
    }
    input.resize(head);
    input[0] = now;
    input.insert(input.end(), rows.begin(), rows.end());
    input.insert(input.end(), closing.begin(), closing.end());
    return true;
}

// The last total fit's memo, its break positions moved as the bars were: the search after the
// move goes on from it before the place and, where it comes to decide as before, after it. The
// positions of the bars put in hold nothing the search reads. Forgotten where it searched from
// a fixed line on.
void MoveTotalFitMemo(TotalFitMemo& memo, int at, int count)
{
    const int n = static_cast<int>(memo.nodes.size());
    if (!memo.valid || memo.first != 0 || memo.begin.size() != static_cast<size_t>(n) + 1 || at < 0 || at >= n
        || n + count < 2) {
        memo = TotalFitMemo();
        return;
    }
    // Position k is the break before bar k.
    const auto moved = [&](int k) { return k <= at ? k : MovedIndex(k, at, count); };
    const int m = n + count;
    std::vector<TotalFitMemo::Node> nodes(static_cast<size_t>(m));
    std::vector<std::vector<int>> lists(static_cast<size_t>(m));
    for (int k = 0; k < n; ++k) {
        const int to = moved(k);
        if (to < 0 || to >= m)
            continue;
        TotalFitMemo::Node node = memo.nodes[static_cast<size_t>(k)];
        if (node.predecessor >= 0)
            node.predecessor = moved(node.predecessor);
        nodes[static_cast<size_t>(to)] = node;
        std::vector<int>& list = lists[static_cast<size_t>(to)];
        for (int i = memo.begin[static_cast<size_t>(k)]; i < memo.begin[static_cast<size_t>(k) + 1]; ++i) {
            const int entry = memo.active[static_cast<size_t>(i)];
            const int j = moved(entry >= 0 ? entry : -1 - entry);
            if (j >= 0)
                list.push_back(entry >= 0 ? j : -1 - j);
        }
    }
    memo.nodes = std::move(nodes);
    memo.active.clear();
    memo.begin.assign(1, 0);
    for (const std::vector<int>& list : lists) {
        memo.active.insert(memo.active.end(), list.begin(), list.end());
        memo.begin.push_back(static_cast<int>(memo.active.size()));
    }
    memo.end += count;
}

}  // namespace

bool PieceLayouter::MoveBarRecords(const std::vector<std::pair<int, int>>& moves)
{
    PieceLayout& layout = _piece.GetLayout();
    const int before = layout._preparedBars;
    if (before < 0 || layout._preparedBarList.size() != static_cast<size_t>(before) || layout.HasDeferredSystems()
        || layout._singleSystem || _piece._rollView || !_piece._savedSystems.empty())
        return false;
    // The bars the records were kept for, moved as the piece's were: each one that stayed must be
    // the bar that stands there now (a change of the bar count that noted no move leaves one
    // elsewhere).
    std::vector<const MasterBar*> bars = layout._preparedBarList;
    for (const auto& [at, count] : moves) {
        const int size = static_cast<int>(bars.size());
        if (at < 0 || at > size || (count < 0 && at - count > size))
            return false;
        MoveRows(bars, 1, at, count, static_cast<const MasterBar*>(nullptr));
    }
    if (bars.size() != static_cast<size_t>(_piece.NumBars()))
        return false;
    for (size_t b = 0; b < bars.size(); ++b)
        if (bars[b] && bars[b] != _piece._barList.GetBar(static_cast<unsigned>(b)))
            return false;
    // The beams cut at the last layout's system ends name the bars of their cuts: none may lie in
    // bars taken out.
    const auto beamBars = [&](const std::function<bool(int16_t&)>& visit) {
        for (Voice* voice : _piece._voices)
            for (Beam* beam : voice->_beams) {
                if (beam->_fromMode >= 0 && !visit(beam->_fromBar))
                    return false;
                if (beam->_toMode >= 0 && !visit(beam->_toBar))
                    return false;
            }
        return true;
    };
    {
        int size = before;
        for (const auto& [at, count] : moves) {
            if (!beamBars([&](int16_t& bar) { return bar >= size || MovedIndex(bar, at, count) >= 0; }))
                return false;
            size += count;
        }
    }
    int size = before;
    for (const auto& [at, count] : moves) {
        if (layout._maxFilled.size() == static_cast<size_t>(size))
            MoveRows(layout._maxFilled, 1, at, count, 0);
        else
            layout._maxFilled.clear();
        if (layout._numberMarks.size() == static_cast<size_t>(size))
            MoveRows(layout._numberMarks, 1, at, count, SystemLine::NumberMark());
        else
            layout._numberMarks.clear();
        if (MoveTotalFitInput(layout._totalFitInput, size, at, count))
            MoveTotalFitMemo(layout._totalFitMemo, at, count);
        else
            layout._totalFitMemo = TotalFitMemo();
        // The systems hold the bars they held: only those whose lines stand as before are kept
        // by the lines' layout, which compares them with the lines it finds.
        for (auto& system : layout._systems) {
            if (count > 0) {
                system->_firstBar = MovedIndex(system->_firstBar, at, count);
                system->_lastBar = MovedIndex(system->_lastBar, at, count);
            } else {
                const int first = MovedIndex(system->_firstBar, at, count);
                const int last = MovedIndex(system->_lastBar, at, count);
                system->_firstBar = first >= 0 ? first : at;
                system->_lastBar = last >= 0 ? last : at - 1;
            }
        }
        beamBars([&](int16_t& bar) {
            if (bar < size)
                bar = static_cast<int16_t>(MovedIndex(bar, at, count));
            return true;
        });
        size += count;
    }
    layout._preparedBars = _piece.NumBars();
    layout._barsMoved = true;
    UpdateBarLineNumbers(false);
    return true;
}

bool PieceLayouter::KeepSystemsBesideMovedBars(const LineBreakList& list)
{
    PieceLayout& layout = _piece.GetLayout();
    const int lines = list.NumLines();
    if (!_piece._editedBarsKnown || layout._preparedBars != _piece.NumBars() || lines < 1)
        return false;
    struct Line
    {
        int first, last, x, width;
    };
    std::vector<Line> found;
    for (size_t i = 1; i < list._entries.size(); ++i) {
        const int line = static_cast<int>(i) - 1;
        const int last = list._entries[i].endBar - 1;
        found.push_back({last - list._entries[i].barCount + 1, last, GetLineIndent(line), GetLineWidth(line)});
    }
    const auto same = [&](const SystemLine& s, const Line& l) {
        return s._firstBar == l.first && s._lastBar == l.last && s._x == l.x && s._lineWidth == l.width;
    };
    // The systems before the place whose lines stand as they stood, and those after it (their
    // bars moved), the first line's and the others' alike.
    const int systems = layout.NumSystems();
    int head = 0;
    while (head < lines && head < systems && same(*layout._systems[static_cast<size_t>(head)], found[static_cast<size_t>(head)])
           && layout._systems[static_cast<size_t>(head)]->_lineIndex == head)
        ++head;
    int tail = 0;
    while (tail < lines - head && tail < systems - head) {
        const SystemLine& s = *layout._systems[static_cast<size_t>(systems - 1 - tail)];
        const int line = lines - 1 - tail;
        if (!same(s, found[static_cast<size_t>(line)]) || (s._lineIndex == 0) != (line == 0))
            break;
        ++tail;
    }
    if (head + tail >= lines || (head == 0 && tail == 0))
        return false;
    const int from = found[static_cast<size_t>(head)].first;
    const int to = found[static_cast<size_t>(lines - 1 - tail)].last;
    // The line a bar ends in under the lines found.
    const auto lineEnd = [&](int bar) {
        for (const Line& l : found)
            if (bar >= l.first && bar <= l.last)
                return l.last;
        return bar;
    };
    const auto inside = [&](int bar) { return bar >= from && bar <= to; };
    // The first bar of the line that held a bar before (the systems' bars moved with the bars).
    const auto oldLineStart = [&](int bar) {
        for (const auto& system : layout._systems)
            if (bar >= system->_firstBar && bar <= system->_lastBar)
                return system->_firstBar;
        return bar;
    };
    const auto cutInside = [&](const TieGroup& g) {
        if (!(g._groupFlags & TieGroup::kSecondPart) || !g._toEvent)
            return false;
        const int start = oldLineStart(g._toEvent->_ibar);
        return start > from && start <= to;
    };
    // A span the last line breaking cut at an old line end inside those systems, all of its
    // parts inside them, is whole again and cut anew where the lines found end (bars put back
    // may bring lines ending where the bars taken out left none).
    for (Voice* voice : _piece._voices) {
        std::vector<SpannedObject*> joined;
        for (SpannedObject* span : voice->_spans) {
            if (span->_prev || !span->_next || span->GetFromBar() < from)
                continue;
            const MSpan* end = span;
            while (end->_next)
                end = end->_next;
            if (end->GetToBar() >= 0 && end->GetToBar() <= to)
                joined.push_back(span);
        }
        for (SpannedObject* span : joined)
            voice->UnbreakSpan(span);
    }
    std::vector<int> tieBars;
    // What is cut at system ends keeps its parts in the systems kept: a line's or beam's part
    // that began at a line end inside the systems laid out again, or a cut still to be made that
    // would begin such a part in a system kept, leaves the lines to be laid out whole. A tie cut
    // anew at a line end of a system kept has its bars' ties laid out with the told bars.
    for (const Voice* voice : _piece._voices) {
        for (const SpannedObject* span : voice->_spans) {
            const int start = span->GetFromBar();
            if (span->_prev && start > from && start <= to)
                return false;
            if (span->CrossesBars() && start >= 0 && span->GetToBar() > lineEnd(start)
                && !inside(lineEnd(start) + 1))
                return false;
        }
        for (const TieGroup* g : voice->_tieGroups) {
            // A tie's second part began where the old line of its end began: a part cut inside
            // the systems laid out again is joined to its first part below and cut anew there.
            if (g->_groupFlags & TieGroup::kSecondPart) {
                if (!g->_toEvent || (cutInside(*g) && g->_toEvent->_ibar > to))
                    return false;
                continue;
            }
            if ((g->_groupFlags & TieGroup::kIncomplete) || !g->_fromEvent || !g->_toEvent)
                continue;
            // A tie to be cut at a line end of a system kept: its bars' ties are laid out with
            // the told bars (bars taken out join every tie).
            const int a = g->_fromEvent->_ibar, b = g->_toEvent->_ibar;
            if (a < b && b > lineEnd(a) && (!inside(a) || !inside(b))) {
                tieBars.push_back(a);
                tieBars.push_back(b);
            }
        }
        for (const Beam* beam : voice->_beams) {
            const int start = beam->StartBar(), end = beam->EndBar();
            if (beam->_fromMode >= 0 && start > from && start <= to)
                return false;
            if (start >= 0 && start < end && end > lineEnd(start))
                return false;
        }
    }
    // The ties cut at an old line end inside those systems are whole again, cut anew where the
    // lines found end.
    for (Voice* voice : _piece._voices)
        for (size_t i = 0; i < voice->_tieGroups.size();) {
            TieGroup* g = voice->_tieGroups[i];
            if (!cutInside(*g)) {
                ++i;
                continue;
            }
            g->Join();
            delete g;
            voice->_tieGroups.erase(voice->_tieGroups.begin() + static_cast<std::ptrdiff_t>(i));
            --voice->_tieTailCount;
        }
    // The systems between are made anew and laid out with the told bars.
    std::vector<std::unique_ptr<SystemLine>> systemsNow;
    for (int i = 0; i < head; ++i)
        systemsNow.push_back(std::move(layout._systems[static_cast<size_t>(i)]));
    for (int line = head; line < lines - tail; ++line) {
        const Line& l = found[static_cast<size_t>(line)];
        systemsNow.push_back(std::make_unique<SystemLine>(&_piece, line, l.first, l.last, l.x, l.width));
    }
    for (int i = systems - tail; i < systems; ++i) {
        systemsNow.push_back(std::move(layout._systems[static_cast<size_t>(i)]));
        systemsNow.back()->_lineIndex = static_cast<int>(systemsNow.size()) - 1;
    }
    layout._systems = std::move(systemsNow);
    std::sort(tieBars.begin(), tieBars.end());
    tieBars.erase(std::unique(tieBars.begin(), tieBars.end()), tieBars.end());
    layout._tieBarsLaidOut = std::move(tieBars);
    layout._lastBreaks = list;
    _piece.NoteEditedBars(from, to);
    UpdateBarLineNumbers(false);
    _piece.ClearUpdateFlags(Piece::kIndent | Piece::kBarWidths);
    return true;
}
