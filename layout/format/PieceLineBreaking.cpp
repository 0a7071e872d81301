// PieceLineBreaking.cpp: the piece's side of line breaking: its widths, its
// fixed lines and break preferences, the modes, and the systems made from the list.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "layout/format/PieceLayout.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class PieceLineSource : public LineBreakSource
{
public:
    explicit PieceLineSource(const Piece& piece) : _piece(piece)
    {
        // The total fit asks for the width of a line millions of times in a long score. A line's
        // indents are the last given ones from there on, and its name room that of every line
        // after the first, so from line `alike` on every line is as wide: the widths up to it
        // are all there are.
        const int alike = std::max<int>({1, static_cast<int>(piece._leftIndent.size()) - 1,
                                         static_cast<int>(piece._rightIndent.size()) - 1});
        const PieceLayouter layouter = PieceLayouter::Of(piece);
        for (int line = 0; line <= alike; ++line)
            _widths.push_back(layouter.GetLineWidth(line));
    }
    int NumBars() const override { return _piece.NumBars(); }
    int GetLineWidth(int line) const override
    {
        return _widths[static_cast<size_t>(std::clamp(line, 0, static_cast<int>(_widths.size()) - 1))];
    }
    double GetLineStretch(int first, int end, int width) const override
    {
        // Built at the first question: the total fit asks for several lines ending at every bar.
        if (!_stretches)
            _stretches = std::make_unique<LineStretchTable>(_piece.GetBarList());
        return _stretches->Stretch(first, end, width);
    }
    int GetBreakPreference(int bar) const override
    {
        return bar >= 0 && bar < _piece.NumBars() ? _piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_lineBreakWish : 0;
    }
    const std::vector<int32_t>& GetFixedLines() const override { return _piece._savedSystems; }

private:
    const Piece& _piece;
    std::vector<int> _widths;   // of lines 0, 1, ..., the last for every line after it
    mutable std::unique_ptr<LineStretchTable> _stretches;
};

}  // namespace

int PieceLayouter::GetLineIndent(int line) const
{
    const PieceLayout* layout = _piece.FindLayout();
    const int room = layout ? layout->_nameRoom[line <= 0 ? 0 : 1] : 0;
    return std::max(_piece.GetSystemIndent(line), room);
}

int PieceLayouter::GetLineWidth(int line) const
{
    const PieceLayout* layout = _piece.FindLayout();
    const int width = layout ? layout->_systemWidth : 0;
    return std::max(1, width - GetLineIndent(line) - _piece.GetLineRightIndent(line));
}

void PieceLayouter::SetLineIndent(int line, int value)
{
    if (line < 0)
        return;
    std::vector<int>& left = _piece._leftIndent;
    if (left.empty())
        left.push_back(0);
    while (static_cast<int>(left.size()) < line + 2)
        left.push_back(left.back());
    left[static_cast<size_t>(line)] = value;
    while (left.size() >= 3 && left.back() == left[left.size() - 2])
        left.pop_back();
}

void PieceLayouter::SetLineRightIndent(int line, int value)
{
    if (line < 0)
        return;
    std::vector<int>& right = _piece._rightIndent;
    while (static_cast<int>(right.size()) < line + 2)
        right.push_back(right.empty() ? 0 : right.back());
    right[static_cast<size_t>(line)] = value;
    while (right.size() >= 2 && right.back() == right[right.size() - 2])
        right.pop_back();
    if (right.size() == 1 && right[0] == 0)
        right.clear();
}

void PieceLayouter::BreakIntoLines()
{
    Trace("Piece::BreakIntoLines()\n");
    _systemsMadeAnew = false;
    switch (_piece._lineBreakMode) {
    case 0: BreakIntoLines_TotalFit(); break;
    case 1: BreakIntoLines_Greedy(); break;
    case 2: BreakIntoLines_FixedBars(); break;
    case 3: BreakIntoLines_OneLine(); break;
    default: break;
    }
    if (_piece.TestUpdateFlags(Piece::kIndent))
        RefreshSystemWidths();
    if (_piece.TestUpdateFlags(Piece::kBarWidths))
        RefreshSystemGroups();
    RefreshSystems();
    UpdateBarNumberVisibility();
}

void PieceLayouter::RefreshSystemWidths()
{
    if (PieceLayout* layout = _piece.FindLayout())
        for (auto& system : layout->_systems) {
            system->_x = GetLineIndent(system->_lineIndex);
            system->_width = system->_fullWidth = system->_lineWidth = GetLineWidth(system->_lineIndex);
        }
    _piece.ClearUpdateFlags(Piece::kIndent);
}

void PieceLayouter::RefreshSystemGroups()
{
    if (PieceLayout* layout = _piece.FindLayout())
        for (auto& system : layout->_systems)
            system->BuildStaffGroups();
    _piece.ClearUpdateFlags(Piece::kBarWidths);
}

void PieceLayouter::RefreshSystems()
{
    if (PieceLayout* layout = _piece.FindLayout()) {
        // Systems the line breaking kept, away from the bars an edit told, keep their groups.
        int first = 0, last = -1;
        const bool told = layout->_systemsKept && EditedBarWindow(first, last);
        for (auto& system : layout->_systems) {
            system->_nameMode = system->_lineIndex == 0 ? _piece._firstName : _piece._restName;
            system->_x = GetLineIndent(system->_lineIndex);
            system->_width = system->_fullWidth = system->_lineWidth = GetLineWidth(system->_lineIndex);
            if (!_systemsMadeAnew && (!told || system->Holds(first, last)))
                system->BuildStaffGroups();
        }
    }
    _systemsMadeAnew = false;
    _piece.ClearUpdateFlags(Piece::kIndent | Piece::kBarWidths);
}

float PieceLayouter::GetMaxSingleBarStretch() const
{
    if (_piece.NumBars() < 1)
        return -1.0f;
    const int width = std::max(GetLineWidth(0), GetLineWidth(1));
    float largest = -1.0f;
    for (int b = 0; b < _piece.NumBars(); ++b)
        largest = std::max(largest, static_cast<float>(_piece._barList.GetLineStretch(b, b + 1, width)));
    return largest;
}

std::string PieceLayouter::TraceTotalFit() const
{
    PieceLineSource source(_piece);
    // The trace runs on a copy: tracing never changes the piece's values.
    LineBreakParams params = _piece._lineBreak;
    std::string text = params.DumpText();
    LineBreaker breaker(source, params);
    breaker.SetTrace(&text);
    LineBreakList list;
    breaker.TotalFit(0, _piece.NumBars(), params.stretch, list);
    text += list.DumpText();
    TraceWhole(text);
    return text;
}

std::string PieceLayouter::TestTotalFit() const
{
    PieceLineSource source(_piece);
    char line[160];
    std::snprintf(line, sizeof line, "\nTest des Totalfit-Verfahrens: %d Takte, gr\xF6\xDFte Einzeltaktdehnung = %.4f\n",
                  _piece.NumBars(), static_cast<double>(GetMaxSingleBarStretch()));
    std::string text = line;
    for (int correct = -100; correct <= 100; correct += 10) {
        LineBreakParams params;
        params.stretch = correct;
        LineBreaker breaker(source, params);
        LineBreakList list;
        breaker.TotalFit(0, _piece.NumBars(), correct, list);
        std::snprintf(line, sizeof line, "Dehnung %4d: %2d Zeilen, demerit=%6d (%d je Zeile), Takte je Zeile:", correct,
                      list.NumLines(), list._totalDemerit, list._demeritPerLine);
        text += line;
        for (int c : list.BarCounts())
            text += " " + std::to_string(c);
        text += "\n";
    }
    TraceWhole(text);
    return text;
}

namespace {

void AddSpring(std::vector<int64_t>& values, const DynDist& d)
{
    values.insert(values.end(), {d._d, d._plus, d._minus, d._min});
}

// Every value the total fit reads from the piece, in one row: the bar count and the
// parameters, the widths of the lines up to the first from which on all are alike, the
// fixed lines, and per bar its springs in a line, its break wish and its closing width.
std::vector<int64_t> TotalFitInput(const Piece& piece, const PieceLayouter& layouter)
{
    const MasterBarList& bars = piece.GetBarList();
    const int n = piece.NumBars();
    std::vector<int64_t> values;
    values.reserve(static_cast<size_t>(n) * 18 + 64);
    // The number of lines is the search's target only while it steers the lines; otherwise
    // the search writes it (the lines it found), and the one written after a layout that
    // changed the number of lines must not make the next search start again from the first bar.
    values.insert(values.end(), {n, piece._lineBreak.stretch,
                                 piece._lineBreak.controllines ? piece._lineBreak.userlines : -1,
                                 piece._lineBreak.controllines ? 1 : 0});
    // From the line after the last given indent on (and from the third line, which takes the
    // further lines' name room) every line has the same width.
    const int alike = std::max<int>({2, static_cast<int>(piece._leftIndent.size()),
                                     static_cast<int>(piece._rightIndent.size())});
    for (int line = 0; line <= alike; ++line)
        values.push_back(layouter.GetLineWidth(line));
    values.push_back(static_cast<int64_t>(piece._savedSystems.size()));
    values.insert(values.end(), piece._savedSystems.begin(), piece._savedSystems.end());
    for (int b = 0; b < n; ++b) {
        AddSpring(values, bars.GetBarSpringAlone(b));
        AddSpring(values, bars.GetBarSpringAtLineStart(b));
        AddSpring(values, bars.GetBarSpringInside(b));
        AddSpring(values, bars.GetBarSpringAtLineEnd(b));
        values.push_back(bars.GetBar(static_cast<unsigned>(b))->_lineBreakWish);
    }
    for (int b = 0; b <= n; ++b)
        values.push_back(bars.GetBar(static_cast<unsigned>(b))->_layout[MasterBar::kClosingWidth]);
    return values;
}

// The values TotalFitInput gives each bar: its four springs and its break wish.
constexpr size_t kBarValues = 17;

// Where two rows of TotalFitInput for `bars` bars differ: the first bar whose values differ
// (its springs, break wish or closing width) and the bar from which on all are the same. Rows
// that differ before the bars (the parameters, the widths, the fixed lines) or in length
// differ at every bar.
void ChangedBars(const std::vector<int64_t>& before, const std::vector<int64_t>& now, int bars, int& firstChanged,
                 int& sameFrom)
{
    firstChanged = 0;
    sameFrom = bars + 1;
    const size_t n = static_cast<size_t>(bars);
    const size_t tail = n * kBarValues + n + 1;
    if (before.size() != now.size() || now.size() < tail)
        return;
    const size_t head = now.size() - tail;
    if (!std::equal(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(head), before.begin()))
        return;
    const auto barDiffers = [&](size_t b) {
        const size_t row = head + b * kBarValues;
        const size_t closing = head + n * kBarValues + b;
        if (before[closing] != now[closing])
            return true;
        return b < n && !std::equal(now.begin() + static_cast<std::ptrdiff_t>(row),
                                    now.begin() + static_cast<std::ptrdiff_t>(row + kBarValues),
                                    before.begin() + static_cast<std::ptrdiff_t>(row));
    };
    size_t first = 0;
    while (first <= n && !barDiffers(first))
        ++first;
    size_t last = n + 1;
    while (last > first && !barDiffers(last - 1))
        --last;
    firstChanged = static_cast<int>(first);
    sameFrom = static_cast<int>(last);
}

}  // namespace

void PieceLayouter::BreakIntoLines_TotalFit()
{
    // With the developer switch for it, the search is traced as "DumpLinebreak" traces it.
    if (DebugSwitches::_totalfit)
        TraceTotalFit();
    // The search runs over every bar of the piece; after an edit that left the bars' springs
    // as they were (most do, outside a few bars), it would find the lines it found before.
    PieceLayout& layout = _piece.GetLayout();
    std::vector<int64_t> input = TotalFitInput(_piece, *this);
    layout._totalFitSearched = 0;
    if (!DebugSwitches::_totalfit && input == layout._totalFitInput) {
        _piece._lineBreak = layout._totalFitParams;
        CreateSystems(layout._totalFitLines);
        return;
    }
    // Otherwise the search goes on from the last one where the bars before the first changed
    // bar left it, and stops where the bars after the last changed one decide as they did.
    int firstChanged = 0, sameFrom = _piece.NumBars() + 1;
    ChangedBars(layout._totalFitInput, input, _piece.NumBars(), firstChanged, sameFrom);
    PieceLineSource source(_piece);
    LineBreakList list;
    LineBreaker breaker(source, _piece._lineBreak);
    if (!DebugSwitches::_totalfit)
        breaker.UseMemo(&layout._totalFitMemo, firstChanged, sameFrom);
    else
        layout._totalFitMemo = TotalFitMemo();
    breaker.BreakTotalFit(list);
    layout._totalFitSearched = breaker.SearchedPositions();
    layout._totalFitInput = std::move(input);
    layout._totalFitLines = list;
    layout._totalFitParams = _piece._lineBreak;
    CreateSystems(list);
}

void PieceLayouter::BreakIntoLines_Greedy()
{
    PieceLineSource source(_piece);
    LineBreakList list;
    LineBreaker(source, _piece._lineBreak).BreakGreedy(list);
    CreateSystems(list);
}

void PieceLayouter::BreakIntoLines_FixedBars()
{
    PieceLineSource source(_piece);
    LineBreakList list;
    LineBreaker(source, _piece._lineBreak).BreakFixedBars(_piece._barsPerLine, list);
    CreateSystems(list);
}

void PieceLayouter::BreakIntoLines_OneLine()
{
    PieceLineSource source(_piece);
    LineBreakList list;
    LineBreaker(source, _piece._lineBreak).BreakOneLine(list);
    CreateSystems(list);
}

int PieceLayouter::ChangeLineCount(int delta)
{
    PieceLineSource source(_piece);
    LineBreakList list;
    return LineBreaker(source, _piece._lineBreak).ChangeLineCount(delta, list);
}

int PieceLayouter::AddLine()
{
    _piece._lineBreakMode = 0;
    const int lines = ChangeLineCount(1);
    _piece._lineBreak.userlines = lines;
    _piece.SetUpdateFlags(Piece::kLineBreaks);
    return lines;
}

int PieceLayouter::RemoveLine()
{
    _piece._lineBreakMode = 0;
    const int lines = ChangeLineCount(-1);
    _piece._lineBreak.userlines = lines;
    _piece.SetUpdateFlags(Piece::kLineBreaks);
    return lines;
}

std::vector<int> PieceLayouter::GetAllLineBarCounts() const
{
    std::vector<int> counts;
    if (const PieceLayout* layout = _piece.FindLayout())
        for (const auto& s : layout->_systems)
            counts.push_back(s->_lastBar - s->_firstBar + 1);
    return counts;
}

void PieceLayouter::FixLines(int n)
{
    std::vector<int> counts = GetAllLineBarCounts();
    if (n >= 0 && n < static_cast<int>(counts.size()))
        counts.resize(static_cast<size_t>(n));
    _piece._savedSystems.assign(counts.begin(), counts.end());
}

void PieceLayouter::ClearFixedLines()
{
    _piece._savedSystems.clear();
    _piece.SetUpdateFlags(Piece::kAllFormatting);
}

bool PieceLayouter::MoveBarIntoLine(int line, bool keepFollowing)
{
    const int systems = _piece.FindLayout() ? _piece.FindLayout()->NumSystems() : 0;
    if (line < 0 || line >= systems - 1)
        return false;
    const int size = static_cast<int>(_piece._savedSystems.size());
    if (!keepFollowing || size < line + 1) {
        FixLines(line + 1);
        _piece._savedSystems.back() += 1;
    } else if (size == line + 1) {
        _piece._savedSystems.back() += 1;
    } else {
        _piece._savedSystems[static_cast<size_t>(line)] += 1;
        if (--_piece._savedSystems[static_cast<size_t>(line + 1)] == 0)
            _piece._savedSystems.erase(_piece._savedSystems.begin() + line + 1);
    }
    return true;
}

bool PieceLayouter::MoveBarOutOfLine(int line, bool keepFollowing)
{
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout || line < 0 || line >= layout->NumSystems() || layout->GetSystem(line)->NumBars() < 2)
        return false;
    const int size = static_cast<int>(_piece._savedSystems.size());
    if (!keepFollowing || size <= line + 1) {
        if (!keepFollowing || size < line + 1)
            FixLines(line + 1);
        _piece._savedSystems.back() -= 1;
    } else {
        _piece._savedSystems[static_cast<size_t>(line)] -= 1;
        _piece._savedSystems[static_cast<size_t>(line + 1)] += 1;
    }
    return true;
}

void PieceLayouter::CreateSystems(const LineBreakList& list)
{
    PieceLayout& layout = _piece.GetLayout();
    // After an edit that told its bars, lines that did not move keep their systems with all
    // they measured: only the systems of the edited bars are laid out again.
    if (_piece._editedBarsKnown && layout._preparedBars == _piece.NumBars()
        && layout._systems.size() + 1 == list._entries.size()) {
        bool same = true;
        for (size_t i = 1; i < list._entries.size() && same; ++i) {
            const SystemLine& s = *layout._systems[i - 1];
            const int line = static_cast<int>(i) - 1;
            const int last = list._entries[i].endBar - 1;
            same = s._lastBar == last && s._firstBar == last - list._entries[i].barCount + 1
                   && s._lineIndex == line && s._x == GetLineIndent(line) && s._lineWidth == GetLineWidth(line);
        }
        if (same) {
            layout._lastBreaks = list;
            UpdateBarLineNumbers(false);
            _piece.ClearUpdateFlags(Piece::kIndent | Piece::kBarWidths);
            return;
        }
    }
    if (KeepSystemsBesideMovedBars(list))
        return;
    layout._systemsKept = false;
    layout._systems.clear();
    layout._lastBreaks = list;
    layout._systems.reserve(list._entries.size());
    for (size_t i = 1; i < list._entries.size(); ++i) {
        const int line = static_cast<int>(i) - 1;
        const int last = list._entries[i].endBar - 1;
        const int first = last - list._entries[i].barCount + 1;
        layout._systems.push_back(
            std::make_unique<SystemLine>(&_piece, line, first, last, GetLineIndent(line), GetLineWidth(line)));
    }
    _systemsMadeAnew = true;
    UpdateBarLineNumbers(false);
    _piece.ClearUpdateFlags(Piece::kIndent | Piece::kBarWidths);
}

void PieceLayouter::CreateSystemsFromBarCounts(const std::vector<int>& counts)
{
    LineBreakList list;
    list.Add(0, 0);
    int bar = 0;
    for (size_t i = 0; bar < _piece.NumBars() && !counts.empty(); ++i) {
        const int c = std::clamp(counts[std::min(i, counts.size() - 1)], 1, _piece.NumBars() - bar);
        bar += c;
        list.Add(bar, c);
    }
    CreateSystems(list);
    ComputeSystemDistances();
}

namespace {

// The first selected block as bars first .. end - 1, or false without one.
bool SelectedBars(const Piece& piece, int& first, int& end)
{
    if (piece._selectedBlocks.empty())
        return false;
    first = std::max(0, piece._selectedBlocks.front().firstBar);
    end = std::min(piece.NumBars(), piece._selectedBlocks.front().lastBar + 1);
    return first < end;
}

}  // namespace

bool PieceLayouter::SelectionCoversWholeLines() const
{
    int first = 0, end = 0;
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout || !SelectedBars(_piece, first, end))
        return false;
    const int a = layout->FindSystemOfBar(first), b = layout->FindSystemOfBar(end - 1);
    return a >= 0 && b >= 0 && layout->GetSystem(a)->_firstBar == first && layout->GetSystem(b)->_lastBar == end - 1;
}

bool PieceLayouter::SelectionInsideOneLine() const
{
    int first = 0, end = 0;
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout || !SelectedBars(_piece, first, end))
        return false;
    const int a = layout->FindSystemOfBar(first);
    return a >= 0 && a == layout->FindSystemOfBar(end - 1) && !SelectionCoversWholeLines();
}

void PieceLayouter::FormatLonger()
{
    if (_piece._selectedBlocks.empty())
        AddLine();
    else if (SelectionCoversWholeLines())
        BreakWithFixedBlock(1);
    else if (SelectionInsideOneLine())
        ChangeBarStretch(1);
}

void PieceLayouter::FormatShorter()
{
    if (_piece._selectedBlocks.empty())
        RemoveLine();
    else if (SelectionCoversWholeLines())
        BreakWithFixedBlock(-1);
    else if (SelectionInsideOneLine())
        ChangeBarStretch(-1);
}

void PieceLayouter::BreakWithFixedBlock(int delta)
{
    int b = 0, e = 0;
    PieceLayout& layout = _piece.GetLayout();
    if (!SelectedBars(_piece, b, e))
        return;
    const int firstLine = layout.FindSystemOfBar(b), lastLine = layout.FindSystemOfBar(e - 1);
    if (firstLine < 0 || lastLine < 0)
        return;
    const std::vector<int32_t> oldFixed = _piece._savedSystems;
    const std::vector<int> counts = GetAllLineBarCounts();
    std::vector<int32_t> before(counts.begin(), counts.begin() + firstLine);
    if (b > 0)
        Trace("%d Zeilen VOR Block fixiert\n", static_cast<int>(before.size()));
    std::vector<int32_t> after;
    if (static_cast<int>(oldFixed.size()) > lastLine + 1) {
        after.assign(oldFixed.begin() + lastLine + 1, oldFixed.end());
        Trace("%d Zeilen hinter Block fixiert\n", static_cast<int>(after.size()));
    }

    _piece._savedSystems.clear();
    PieceLineSource source(_piece);
    LineBreakList list;
    int reached = 0, wanted = 0;
    {
        // The block's breaking leaves the piece's own values as they were.
        LineBreakParams params = _piece._lineBreak;
        LineBreaker breaker(source, params);
        // The block's lines are counted from the start of the list the fit makes.
        breaker.TotalFit(b, e, params.stretch, list);
        wanted = list.NumLines();
        if (delta != 0) {
            wanted = lastLine - firstLine + 1 + delta;
            int correct = params.stretch;
            breaker.FormatToMoreLines(wanted - list.NumLines(), b, e, correct, list);
        }
        reached = list.NumLines();
    }
    if (reached == wanted && reached > 0) {
        _piece._savedSystems = before;
        for (int c : list.BarCounts())
            _piece._savedSystems.push_back(c);
        _piece._savedSystems.insert(_piece._savedSystems.end(), after.begin(), after.end());
    } else {
        _piece._savedSystems = oldFixed;
    }
    BreakIntoLines_TotalFit();
}
