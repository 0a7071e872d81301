// PieceLineBreaking.cpp: the piece's side of line breaking: its widths, its
// fixed lines and break preferences, the modes, and the systems made from the list.
#include "document/Piece.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "document/MasterBar.h"
#include "layout/format/PieceLayout.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>

namespace {

class PieceLineSource : public LineBreakSource
{
public:
    explicit PieceLineSource(const Piece& piece) : _piece(piece) {}
    int NumBars() const override { return _piece.NumBars(); }
    int GetLineWidth(int line) const override { return _piece.GetLineWidth(line); }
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
    mutable std::unique_ptr<LineStretchTable> _stretches;
};

}  // namespace

int Piece::GetLineIndent(int line) const
{
    const PieceLayout* layout = FindLayout();
    const int room = layout ? layout->_nameRoom[line <= 0 ? 0 : 1] : 0;
    return std::max(GetSystemIndent(line), room);
}

int Piece::GetLineWidth(int line) const
{
    const PieceLayout* layout = FindLayout();
    const int width = layout ? layout->_systemWidth : 0;
    return std::max(1, width - GetLineIndent(line) - GetLineRightIndent(line));
}

void Piece::SetLineIndent(int line, int value)
{
    if (line < 0)
        return;
    if (_leftIndent.empty())
        _leftIndent.push_back(0);
    while (static_cast<int>(_leftIndent.size()) < line + 2)
        _leftIndent.push_back(_leftIndent.back());
    _leftIndent[static_cast<size_t>(line)] = value;
    while (_leftIndent.size() >= 3 && _leftIndent.back() == _leftIndent[_leftIndent.size() - 2])
        _leftIndent.pop_back();
}

void Piece::SetLineRightIndent(int line, int value)
{
    if (line < 0)
        return;
    while (static_cast<int>(_rightIndent.size()) < line + 2)
        _rightIndent.push_back(_rightIndent.empty() ? 0 : _rightIndent.back());
    _rightIndent[static_cast<size_t>(line)] = value;
    while (_rightIndent.size() >= 2 && _rightIndent.back() == _rightIndent[_rightIndent.size() - 2])
        _rightIndent.pop_back();
    if (_rightIndent.size() == 1 && _rightIndent[0] == 0)
        _rightIndent.clear();
}

void Piece::BreakIntoLines()
{
    Trace("Piece::BreakIntoLines()\n");
    switch (_lineBreakMode) {
    case 0: BreakIntoLines_TotalFit(); break;
    case 1: BreakIntoLines_Greedy(); break;
    case 2: BreakIntoLines_FixedBars(); break;
    case 3: BreakIntoLines_OneLine(); break;
    default: break;
    }
    if (TestUpdateFlags(kIndent))
        RefreshSystemWidths();
    if (TestUpdateFlags(kBarWidths))
        RefreshSystemGroups();
    RefreshSystems();
    UpdateBarNumberVisibility();
}

void Piece::RefreshSystemWidths()
{
    if (PieceLayout* layout = _format.get())
        for (auto& system : layout->_systems) {
            system->_x = GetLineIndent(system->_lineIndex);
            system->_width = system->_fullWidth = system->_lineWidth = GetLineWidth(system->_lineIndex);
        }
    ClearUpdateFlags(kIndent);
}

void Piece::RefreshSystemGroups()
{
    if (PieceLayout* layout = _format.get())
        for (auto& system : layout->_systems)
            system->BuildStaffGroups();
    ClearUpdateFlags(kBarWidths);
}

void Piece::RefreshSystems()
{
    if (PieceLayout* layout = _format.get()) {
        // Systems the line breaking kept, away from the bars an edit told, keep their groups.
        int first = 0, last = -1;
        const bool told = layout->_systemsKept && EditedBarWindow(first, last);
        for (auto& system : layout->_systems) {
            system->_nameMode = system->_lineIndex == 0 ? _firstName : _restName;
            system->_x = GetLineIndent(system->_lineIndex);
            system->_width = system->_fullWidth = system->_lineWidth = GetLineWidth(system->_lineIndex);
            if (!told || system->Holds(first, last))
                system->BuildStaffGroups();
        }
    }
    ClearUpdateFlags(kIndent | kBarWidths);
}

float Piece::GetMaxSingleBarStretch() const
{
    if (NumBars() < 1)
        return -1.0f;
    const int width = std::max(GetLineWidth(0), GetLineWidth(1));
    float largest = -1.0f;
    for (int b = 0; b < NumBars(); ++b)
        largest = std::max(largest, static_cast<float>(_barList.GetLineStretch(b, b + 1, width)));
    return largest;
}

std::string Piece::TraceTotalFit() const
{
    PieceLineSource source(*this);
    // The trace runs on a copy: tracing never changes the piece's values.
    LineBreakParams params = _lineBreak;
    std::string text = params.DumpText();
    LineBreaker breaker(source, params);
    breaker.SetTrace(&text);
    LineBreakList list;
    breaker.TotalFit(0, NumBars(), params.stretch, list);
    text += list.DumpText();
    TraceWhole(text);
    return text;
}

std::string Piece::TestTotalFit() const
{
    PieceLineSource source(*this);
    char line[160];
    std::snprintf(line, sizeof line, "\nTest des Totalfit-Verfahrens: %d Takte, gr\xF6\xDFte Einzeltaktdehnung = %.4f\n",
                  NumBars(), static_cast<double>(GetMaxSingleBarStretch()));
    std::string text = line;
    for (int correct = -100; correct <= 100; correct += 10) {
        LineBreakParams params;
        params.stretch = correct;
        LineBreaker breaker(source, params);
        LineBreakList list;
        breaker.TotalFit(0, NumBars(), correct, list);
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

void Piece::BreakIntoLines_TotalFit()
{
    // With the developer switch for it, the search is traced as "DumpLinebreak" traces it.
    if (DebugSwitches::_totalfit)
        TraceTotalFit();
    PieceLineSource source(*this);
    LineBreakList list;
    LineBreaker(source, _lineBreak).BreakTotalFit(list);
    CreateSystems(list);
}

void Piece::BreakIntoLines_Greedy()
{
    PieceLineSource source(*this);
    LineBreakList list;
    LineBreaker(source, _lineBreak).BreakGreedy(list);
    CreateSystems(list);
}

void Piece::BreakIntoLines_FixedBars()
{
    PieceLineSource source(*this);
    LineBreakList list;
    LineBreaker(source, _lineBreak).BreakFixedBars(_barsPerLine, list);
    CreateSystems(list);
}

void Piece::BreakIntoLines_OneLine()
{
    PieceLineSource source(*this);
    LineBreakList list;
    LineBreaker(source, _lineBreak).BreakOneLine(list);
    CreateSystems(list);
}

int Piece::ChangeLineCount(int delta)
{
    PieceLineSource source(*this);
    LineBreakList list;
    return LineBreaker(source, _lineBreak).ChangeLineCount(delta, list);
}

int Piece::AddLine()
{
    _lineBreakMode = 0;
    const int lines = ChangeLineCount(1);
    _lineBreak.userlines = lines;
    SetUpdateFlags(kLineBreaks);
    return lines;
}

int Piece::RemoveLine()
{
    _lineBreakMode = 0;
    const int lines = ChangeLineCount(-1);
    _lineBreak.userlines = lines;
    SetUpdateFlags(kLineBreaks);
    return lines;
}

std::vector<int> Piece::GetAllLineBarCounts() const
{
    std::vector<int> counts;
    if (const PieceLayout* layout = FindLayout())
        for (const auto& s : layout->_systems)
            counts.push_back(s->_lastBar - s->_firstBar + 1);
    return counts;
}

void Piece::FixLines(int n)
{
    std::vector<int> counts = GetAllLineBarCounts();
    if (n >= 0 && n < static_cast<int>(counts.size()))
        counts.resize(static_cast<size_t>(n));
    _savedSystems.assign(counts.begin(), counts.end());
}

void Piece::ClearFixedLines()
{
    _savedSystems.clear();
    SetUpdateFlags(kAllFormatting);
}

bool Piece::MoveBarIntoLine(int line, bool keepFollowing)
{
    const int systems = FindLayout() ? FindLayout()->NumSystems() : 0;
    if (line < 0 || line >= systems - 1)
        return false;
    const int size = static_cast<int>(_savedSystems.size());
    if (!keepFollowing || size < line + 1) {
        FixLines(line + 1);
        _savedSystems.back() += 1;
    } else if (size == line + 1) {
        _savedSystems.back() += 1;
    } else {
        _savedSystems[static_cast<size_t>(line)] += 1;
        if (--_savedSystems[static_cast<size_t>(line + 1)] == 0)
            _savedSystems.erase(_savedSystems.begin() + line + 1);
    }
    return true;
}

bool Piece::MoveBarOutOfLine(int line, bool keepFollowing)
{
    const PieceLayout* layout = FindLayout();
    if (!layout || line < 0 || line >= layout->NumSystems() || layout->GetSystem(line)->NumBars() < 2)
        return false;
    const int size = static_cast<int>(_savedSystems.size());
    if (!keepFollowing || size <= line + 1) {
        if (!keepFollowing || size < line + 1)
            FixLines(line + 1);
        _savedSystems.back() -= 1;
    } else {
        _savedSystems[static_cast<size_t>(line)] -= 1;
        _savedSystems[static_cast<size_t>(line + 1)] += 1;
    }
    return true;
}

void Piece::CreateSystems(const LineBreakList& list)
{
    PieceLayout& layout = GetLayout();
    // After an edit that told its bars, lines that did not move keep their systems with all
    // they measured: only the systems of the edited bars are laid out again.
    if (_editedBarsKnown && layout._preparedBars == NumBars()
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
            ClearUpdateFlags(kIndent | kBarWidths);
            return;
        }
    }
    layout._systemsKept = false;
    layout._systems.clear();
    layout._lastBreaks = list;
    for (size_t i = 1; i < list._entries.size(); ++i) {
        const int line = static_cast<int>(i) - 1;
        const int last = list._entries[i].endBar - 1;
        const int first = last - list._entries[i].barCount + 1;
        layout._systems.push_back(
            std::make_unique<SystemLine>(this, line, first, last, GetLineIndent(line), GetLineWidth(line)));
    }
    UpdateBarLineNumbers(false);
    ClearUpdateFlags(kIndent | kBarWidths);
}

void Piece::CreateSystemsFromBarCounts(const std::vector<int>& counts)
{
    LineBreakList list;
    list.Add(0, 0);
    int bar = 0;
    for (size_t i = 0; bar < NumBars() && !counts.empty(); ++i) {
        const int c = std::clamp(counts[std::min(i, counts.size() - 1)], 1, NumBars() - bar);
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

bool Piece::SelectionCoversWholeLines() const
{
    int first = 0, end = 0;
    const PieceLayout* layout = FindLayout();
    if (!layout || !SelectedBars(*this, first, end))
        return false;
    const int a = layout->FindSystemOfBar(first), b = layout->FindSystemOfBar(end - 1);
    return a >= 0 && b >= 0 && layout->GetSystem(a)->_firstBar == first && layout->GetSystem(b)->_lastBar == end - 1;
}

bool Piece::SelectionInsideOneLine() const
{
    int first = 0, end = 0;
    const PieceLayout* layout = FindLayout();
    if (!layout || !SelectedBars(*this, first, end))
        return false;
    const int a = layout->FindSystemOfBar(first);
    return a >= 0 && a == layout->FindSystemOfBar(end - 1) && !SelectionCoversWholeLines();
}

void Piece::FormatLonger()
{
    if (_selectedBlocks.empty())
        AddLine();
    else if (SelectionCoversWholeLines())
        BreakWithFixedBlock(1);
    else if (SelectionInsideOneLine())
        ChangeBarStretch(1);
}

void Piece::FormatShorter()
{
    if (_selectedBlocks.empty())
        RemoveLine();
    else if (SelectionCoversWholeLines())
        BreakWithFixedBlock(-1);
    else if (SelectionInsideOneLine())
        ChangeBarStretch(-1);
}

void Piece::BreakWithFixedBlock(int delta)
{
    int b = 0, e = 0;
    PieceLayout& layout = GetLayout();
    if (!SelectedBars(*this, b, e))
        return;
    const int firstLine = layout.FindSystemOfBar(b), lastLine = layout.FindSystemOfBar(e - 1);
    if (firstLine < 0 || lastLine < 0)
        return;
    const std::vector<int32_t> oldFixed = _savedSystems;
    const std::vector<int> counts = GetAllLineBarCounts();
    std::vector<int32_t> before(counts.begin(), counts.begin() + firstLine);
    if (b > 0)
        Trace("%d Zeilen VOR Block fixiert\n", static_cast<int>(before.size()));
    std::vector<int32_t> after;
    if (static_cast<int>(oldFixed.size()) > lastLine + 1) {
        after.assign(oldFixed.begin() + lastLine + 1, oldFixed.end());
        Trace("%d Zeilen hinter Block fixiert\n", static_cast<int>(after.size()));
    }

    _savedSystems.clear();
    PieceLineSource source(*this);
    LineBreakList list;
    int reached = 0, wanted = 0;
    {
        // The block's breaking leaves the piece's own values as they were.
        LineBreakParams params = _lineBreak;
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
        _savedSystems = before;
        for (int c : list.BarCounts())
            _savedSystems.push_back(c);
        _savedSystems.insert(_savedSystems.end(), after.begin(), after.end());
    } else {
        _savedSystems = oldFixed;
    }
    BreakIntoLines_TotalFit();
}
