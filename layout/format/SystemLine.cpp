// SystemLine.cpp: the rows of a system, its summed springs, the bar positions for
// one stretch, the continuous view's fitting, and the vertical measures.
#include "layout/format/SystemLine.h"

#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/Autoplace.h"
#include "layout/format/PieceLayout.h"
#include "layout/pages/BarNumberText.h"
#include "notation/MasterbarAddition.h"
#include "notation/StaffbarAddition.h"
#include "text/TextObject.h"
#include "voices/BarRecord.h"
#include "voices/LeadRecord.h"
#include "voices/StaffBar.h"
#include "voices/StaffFont.h"
#include "voices/StaffGeometry.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kExtentMargin = SystemLine::kExtentMargin;
constexpr int kDefaultStaffDistance = 1200;

}  // namespace

SystemLine::SystemLine(Piece* piece, int lineIndex, int firstBar, int lastBar, int x, int width)
    : _pPiece(piece), _lineIndex(lineIndex), _firstBar(firstBar), _lastBar(lastBar), _x(x), _width(width),
      _fullWidth(width), _lineWidth(width)
{
    BuildRows();
    UpdateStaffSeparators();
    BuildStaffGroups();
    UpdateBounds();
}

namespace {

// A grouping of staves in the rows of a system: each group spans the rows of its shown
// staves (hidden staves have no row, so the rows stay contiguous); a group with no shown
// staff goes; the reference row is that of the reference staff, else the group's first row.
StaffGrouping ToRows(const StaffGrouping& staves, const std::vector<unsigned char>& staffToRow)
{
    auto rowOf = [&](int staff) {
        return staff >= 0 && staff < static_cast<int>(staffToRow.size()) && staffToRow[static_cast<size_t>(staff)] != 255
                   ? static_cast<int>(staffToRow[static_cast<size_t>(staff)])
                   : -1;
    };
    StaffGrouping rows;
    int markedAt = -1;
    for (size_t i = 0; i < staves._groups.size(); ++i) {
        const StaffGroup& g = staves._groups[i];
        int first = -1, last = -1;
        for (int s = g.first; s <= g.last; ++s) {
            const int r = rowOf(s);
            if (r < 0)
                continue;
            if (first < 0)
                first = r;
            last = r;
        }
        if (first < 0)
            continue;
        if (static_cast<int>(i) == staves._marked)
            markedAt = rows.Size();
        const int ref = rowOf(g.maxsize);
        rows._groups.push_back(StaffGroup{first, last, g.kind, ref >= first && ref <= last ? ref : first});
    }
    rows._marked = markedAt;
    return rows;
}

// Takes the rows not in `kept` out of the grouping (a group split by one of them becomes two);
// the marked group stays marked while it is there.
void KeepRows(StaffGrouping& grouping, const std::vector<bool>& kept)
{
    if (std::all_of(kept.begin(), kept.end(), [](bool k) { return k; }))
        return;
    const StaffGroup marked = grouping._marked >= 0 && grouping._marked < grouping.Size()
                                  ? grouping._groups[static_cast<size_t>(grouping._marked)]
                                  : StaffGroup{-1, -1, 0, -1};
    grouping.RemoveStaves(kept, false);
    grouping._marked = -1;
    for (int i = 0; i < grouping.Size(); ++i) {
        StaffGroup& g = grouping._groups[static_cast<size_t>(i)];
        if (g.maxsize < g.first || g.maxsize > g.last)
            g.maxsize = g.first;
        if (grouping._marked < 0 && marked.first >= 0 && g.first >= marked.first && g.last <= marked.last)
            grouping._marked = i;
    }
}

} // namespace

void SystemLine::BuildStaffGroups()
{
    const int slots = _lastBar - _firstBar + 2;
    _barGroupings.assign(static_cast<size_t>(std::max(slots, 0)), StaffGrouping());
    _barlineGrouping.Clear();
    _barlineGrouping._marked = -1;
    _braceGrouping.Clear();
    _bracketGrouping.Clear();
    _spareGrouping.Clear();
    if (!_pPiece)
        return;
    const Piece& piece = *_pPiece;
    const auto& groupings = piece._vBarlineGroups;
    // 1. Each bar line takes the piece grouping its bar names; braces and brackets the piece's.
    // Most bars of a system name the same grouping, whose rows are found once for them.
    size_t converted = groupings.size();
    StaffGrouping convertedRows;
    for (int k = 0; k < slots; ++k) {
        const int bar = _firstBar + k;
        const MasterBar* b = bar <= piece.GetBarList().NumBars() ? GetBar(bar) : nullptr;
        const int index = b ? b->_barlineGroup : 0;
        if (groupings.empty())
            continue;
        const size_t i = index >= 0 && static_cast<size_t>(index) < groupings.size() ? static_cast<size_t>(index) : 0;
        if (i != converted) {
            convertedRows = ToRows(*groupings[i], _staffToRow);
            converted = i;
        }
        _barGroupings[static_cast<size_t>(k)] = convertedRows;
    }
    if (piece._braceGroup)
        _braceGrouping = ToRows(*piece._braceGroup, _staffToRow);
    if (piece._bracketGroup)
        _bracketGrouping = ToRows(*piece._bracketGroup, _staffToRow);
    // 2. The opening line over the staves: always, never, or when the system has two rows or more.
    const int mode = piece._initBarline;
    if (mode == 1 || (mode != 2 && NumRows() >= 2))
        _barlineGrouping.AddGroup(0, NumRows() - 1);
    // 4. A row switched off on both sides of a bar line leaves that bar line's groups. Whether
    // a row is shown in a bar is asked once per bar, not for the bar lines on both its sides.
    const size_t rows = _rows.size();
    std::vector<unsigned char> shown(rows * static_cast<size_t>(std::max(_lastBar - _firstBar + 1, 0)));
    bool everyShown = true;
    for (size_t r = 0; r < rows; ++r) {
        const StaffSwitchList& switches = piece.GetStaff(_rows[r].staff)->_switches;
        for (int bar = _firstBar; bar <= _lastBar; ++bar) {
            const bool on = switches.IsShown(bar);
            shown[static_cast<size_t>(bar - _firstBar) * rows + r] = on;
            everyShown = everyShown && on;
        }
    }
    // Every row shown in every bar keeps every row at every bar line: no grouping loses one.
    if (everyShown && _lastBar >= _firstBar)
        return;
    std::vector<bool> kept(rows);
    for (int k = 0; k < slots; ++k) {
        // As RowsKeptAt(k): before the first bar the first bar decides, after the last the last.
        if (_lastBar < _firstBar) {
            kept = RowsKeptAt(k);
        } else {
            const size_t left = static_cast<size_t>(k == 0 ? 0 : k - 1);
            const size_t right = static_cast<size_t>(k == slots - 1 ? _lastBar - _firstBar : k);
            for (size_t r = 0; r < rows; ++r)
                kept[r] = shown[left * rows + r] || shown[right * rows + r];
        }
        KeepRows(_barGroupings[static_cast<size_t>(k)], kept);
        if (k == 0) {
            KeepRows(_barlineGrouping, kept);
            KeepRows(_braceGrouping, kept);
            KeepRows(_bracketGrouping, kept);
        }
    }
}

std::vector<bool> SystemLine::RowsKeptAt(int k) const
{
    // Before the first bar the first bar decides, after the last the last bar.
    const int slots = static_cast<int>(_barGroupings.size());
    const int left = k == 0 ? _firstBar : _firstBar + k - 1;
    const int right = k == slots - 1 ? _lastBar : _firstBar + k;
    std::vector<bool> kept(_rows.size(), true);
    for (size_t r = 0; r < _rows.size(); ++r) {
        const MasterStaff* staff = _pPiece->GetStaff(_rows[r].staff);
        kept[r] = staff->_switches.IsShown(left) || staff->_switches.IsShown(right);
    }
    return kept;
}

void SystemLine::ShowBarGrouping(int bar, const StaffGrouping& staves)
{
    const int k = bar - _firstBar;
    if (!_pPiece || k < 0 || k >= static_cast<int>(_barGroupings.size()))
        return;
    StaffGrouping& slot = _barGroupings[static_cast<size_t>(k)];
    slot = ToRows(staves, _staffToRow);
    KeepRows(slot, RowsKeptAt(k));
}

const StaffGrouping& SystemLine::GetBarGrouping(int bar) const
{
    const int k = bar - _firstBar;
    if (k < 0 || k >= static_cast<int>(_barGroupings.size()))
        return _spareGrouping;
    return _barGroupings[static_cast<size_t>(k)];
}

int SystemLine::GetMarkedGroup(int bar) const
{
    const StaffGrouping& slot = GetBarGrouping(bar);
    if (slot._marked >= 0)
        return slot._marked;
    const auto& groupings = _pPiece->_vBarlineGroups;
    return groupings.empty() ? -1 : groupings.front()->_marked;
}

namespace {

// Whether any voice of the staff has something other than rests in bars first .. last.
bool HasContentIn(const MasterStaff& staff, int first, int last)
{
    for (const Voice* voice : staff._voices)
        for (int b = std::max(first, 0); b <= last && b < voice->GetBarCount(); ++b)
            for (const Event* e = voice->GetBarRecord(b)._first; e && e->_ibar == b; e = e->_next)
                if (!e->IsRest())
                    return true;
    return false;
}

}  // namespace

namespace {

// The reach of the clef a staff bar draws at a system's start, from the staff's bottom line
// (as the line-start lead chooses and places it); false where it draws none.
bool LineStartClefReach(const MasterStaff& staff, const StaffBar& bar, int& top, int& bottom)
{
    if (!bar._lineStartClef || staff._hideClef || staff._lines < 1)
        return false;
    int kind = bar.GetClef();
    if (bar.HasClefChange() && bar.IsClefChangeAtStart() && bar._pMB && bar._pMB->_firstBarnumInLine == 0)
        kind = staff._startClef.Kind();
    const Clef clef(kind);
    const StaffGlyphBox box = StaffFont::ForStaff(&staff).GetBox(clef.Info().glyph);
    // The step's height from the staff's own size: the drawing's steps follow the device.
    const int step = clef.Info().ref == -99 ? staff._lines - 1 : clef.Info().ref;
    const int y = staff._lines > 1 ? -step * staff._height / (2 * (staff._lines - 1)) : 0;
    top = y + box.top;
    bottom = y + box.bottom;
    return top < bottom;
}

}  // namespace

void SystemLine::BuildRows()
{
    const int staves = _pPiece ? _pPiece->NumStaves() : 0;
    _hidden.reset();
    for (int s = 0; s < staves && s < 128; ++s)
        if (_pPiece->GetStaff(s)->_hide)
            _hidden.set(static_cast<size_t>(s));
    // Empty staves go by the piece's setting (1: not in a system that opens the piece; other
    // values: everywhere; never in the roll view), outside the bars kept from it, unless a
    // staff is marked never to go.
    const int hideEmpty = _pPiece ? _pPiece->_hideEmptyLines : 0;
    if (hideEmpty != 0 && !_pPiece->InSingleSystemView() && (_firstBar != 0 || hideEmpty != 1 || _hidden.any())
        && !_pPiece->_noSystemOptimisation.Intersects(_firstBar, _lastBar)) {
        for (int s = 0; s < staves && s < 128; ++s) {
            const MasterStaff* staff = _pPiece->GetStaff(s);
            if (!staff->_dontSuppress && !HasContentIn(*staff, _firstBar, _lastBar))
                _hidden.set(static_cast<size_t>(s));
        }
    }
    if (staves > 0 && static_cast<int>(_hidden.count()) >= std::min(staves, 128))
        _hidden.reset(0);   // a system shows at least its first staff
    _staffToRow.assign(static_cast<size_t>(staves), 255);
    _rowToStaff.clear();
    _rows.clear();
    _squeezedPastContents = false;
    int offset = 0;
    for (int s = 0; s < staves; ++s) {
        if (IsStaffHidden(s))
            continue;
        const MasterStaff* staff = _pPiece->GetStaff(s);
        if (!_rows.empty())
            offset += staff->_dy > 0 ? staff->_dy : kDefaultStaffDistance;
        SystemRow row;
        row.staff = s;
        row.offset = offset;
        // The reference line is the bottom line: the staff box lies above it.
        row.upperStaff = -(staff->_height > 0 ? staff->_height : staff->_size);
        row.lowerStaff = 0;
        row.upperExtent = row.upperStaff - kExtentMargin;
        row.lowerExtent = row.lowerStaff + kExtentMargin;
        row.upperContent = row.upperStaff;
        row.lowerContent = row.lowerStaff;
        if (const StaffBar* first = staff->GetStaffBar(_firstBar))
            row.clef = LineStartClefReach(*staff, *first, row.clefTop, row.clefBottom);
        _staffToRow[static_cast<size_t>(s)] = static_cast<unsigned char>(_rows.size());
        _rowToStaff.push_back(static_cast<unsigned char>(s));
        _rows.push_back(row);
    }
}

int SystemLine::RowOfStaff(int staff) const
{
    if (staff < 0 || staff >= static_cast<int>(_staffToRow.size()))
        return -1;
    const int row = _staffToRow[static_cast<size_t>(staff)];
    return row == 255 ? -1 : row;
}

MasterBar* SystemLine::GetBar(int index) const
{
    return _pPiece->GetBarList().GetBar(static_cast<unsigned>(index));
}

MasterBar* SystemLine::GetNextBar() const
{
    return GetBar(_lastBar + 1);
}

void SystemLine::AccumulateSprings(std::vector<DynDist>& out) const
{
    const MasterBarList& bars = _pPiece->GetBarList();
    const int n = NumBars();
    out.assign(static_cast<size_t>(n + 2), DynDist());
    if (n < 1)
        return;
    out[1] = n == 1 ? bars.GetBarSpringAlone(_firstBar) : bars.GetBarSpringAtLineStart(_firstBar);
    for (int k = 2; k <= n - 1; ++k) {
        out[static_cast<size_t>(k)] = out[static_cast<size_t>(k - 1)];
        out[static_cast<size_t>(k)].Add(bars.GetBarSpringInside(_firstBar + k - 1));
    }
    if (n >= 2) {
        out[static_cast<size_t>(n)] = out[static_cast<size_t>(n - 1)];
        out[static_cast<size_t>(n)].Add(bars.GetBarSpringAtLineEnd(_lastBar));
    }
    out[static_cast<size_t>(n + 1)] = out[static_cast<size_t>(n)];
    out[static_cast<size_t>(n + 1)].AddFixed(GetNextBar()->_layout[MasterBar::kClosingWidth]);
}

void SystemLine::SetBarPositions(const std::vector<DynDist>& springs, double stretch)
{
    const int n = NumBars();
    _stretch = stretch;
    GetBar(_firstBar)->_xPos = 0;
    for (int k = 1; k <= n - 1; ++k)
        GetBar(_firstBar + k)->_xPos = springs[static_cast<size_t>(k)].GetForStretch(stretch);
    const int endX = springs[static_cast<size_t>(n)].GetForStretch(stretch);
    MasterBar* next = GetNextBar();
    next->_systemEndX = endX;
    _width = _fullWidth = endX + next->_layout[MasterBar::kClosingWidth];
    for (int k = 0; k < n; ++k) {
        MasterBar* bar = GetBar(_firstBar + k);
        bar->_firstLineBar = k == 0 ? 1 : 0;
        if (!bar->_springs.empty())
            bar->ApplyStretch(stretch);
        bar->_endX = k == n - 1 ? endX : GetBar(_firstBar + k + 1)->_xPos;
        // A clef change at the next barline stands before it, inside this bar: what is centred
        // in the bar (a whole-bar rest) stands in the middle of the room left of that clef.
        const MasterBar* after = k == n - 1 ? next : GetBar(_firstBar + k + 1);
        const int record = k == n - 1 ? MasterBar::kClosingRecord : MasterBar::kInsideRecord;
        const int clef = after ? after->_layout[record + LeadRecord::kClefChangeX] : 0;
        const int room = clef > 0 ? clef + after->_layout[record + LeadRecord::kPartA] : 0;
        bar->_centreX = (bar->GetContentXPos() + std::max(bar->GetContentXPos(), bar->_endX - room)) / 2;
    }
    // What is attached to the staves' bars keeps its x as a place within its bar: with the
    // bars' widths known it stands where that place now is.
    for (int s = 0; s < _pPiece->NumStaves(); ++s)
        for (int k = 0; k < n; ++k)
            if (StaffBar* staffBar = _pPiece->GetStaff(s)->GetStaffBar(_firstBar + k))
                staffBar->PlaceAdditions();
    // So does what is attached to the bar across all staves (system texts, rehearsal marks).
    for (int k = 0; k < n; ++k)
        GetBar(_firstBar + k)->UpdateAdditionPositions();
    if (DebugSwitches::_layout)
        TraceWhole(DumpJustification());
}

std::string SystemLine::DumpJustification() const
{
    std::vector<DynDist> springs;
    AccumulateSprings(springs);
    const int n = NumBars();
    std::string text = "=================================\n";
    char line[160];
    std::snprintf(line, sizeof line, "Nat\xFCrliche L\xE4nge ist %d\n", springs.back()._d);
    text += line;
    for (int k = 1; k <= n + 1 && k < static_cast<int>(springs.size()); ++k) {
        const DynDist& a = springs[static_cast<size_t>(k)];
        const DynDist& b = springs[static_cast<size_t>(k - 1)];
        std::snprintf(line, sizeof line, " Teil Nr. %d : dnorm = %d, dmin = %d : \n", k, a._d - b._d, a._min - b._min);
        text += line;
    }
    std::snprintf(line, sizeof line, "Justierung mit dem Faktor f = %5.2f auf die L\xE4nge %d.\n", _stretch, _width);
    text += line;
    text += "Daraus errechnete Positionen:\n";
    int previous = 0;
    for (int k = 0; k < n; ++k) {
        const MasterBar* bar = GetBar(_firstBar + k);
        std::snprintf(line, sizeof line, "x = %d : xEnd = %d : dx = %d : \n", bar->_xPos, bar->_endX,
                      bar->_xPos - previous);
        text += line;
        previous = bar->_xPos;
    }
    text += "x  : Koordinate ab Zeilenanfang\n";
    text += "dx : Abstand zum vorhergehenden Takt\n";
    return text;
}

void SystemLine::Justify(double stretch)
{
    std::vector<DynDist> springs;
    AccumulateSprings(springs);
    SetBarPositions(springs, stretch);
}

void SystemLine::JustifyToWidth()
{
    std::vector<DynDist> springs;
    AccumulateSprings(springs);
    double s = springs.back().GetStretchFor(_width);
    _tooWide = false;
    if (s < -1.0) {
        Trace("* * * ACHTUNG: Zeile zu breit!!! Dehnfaktor wurde angepaßt. * * * \n");
        Trace("iSystem=%d : f = %g -> -1.0\n", _lineIndex, s);
        s = -1.0;
        _tooWide = true;
    }
    SetBarPositions(springs, s);
}

int SystemLine::GetNaturalLength() const
{
    std::vector<DynDist> springs;
    AccumulateSprings(springs);
    return springs.back()._d;
}

void SystemLine::FillToWidth(int width)
{
    _lastBar = _pPiece->NumBars() - 1;
    std::vector<DynDist> springs;
    AccumulateSprings(springs);
    const int n = NumBars();
    int beyond = _lastBar;
    for (int k = 0; k <= n; ++k) {
        if (width < springs[static_cast<size_t>(k)]._d) {
            beyond = _firstBar + k - 1;
            break;
        }
    }
    _firstBarBeyond = beyond;
    _lastFittingBar = beyond == _lastBar && width >= springs[static_cast<size_t>(n)]._d ? _lastBar
                                                                                         : std::max(_firstBar, beyond - 1);
    _smallestLastBar = _firstBar;
    _lastBar = std::min(std::max(_smallestLastBar, beyond), _pPiece->NumBars() - 1);
    BuildStaffGroups();
}

int SystemLine::FindStartForWidth(int width)
{
    const int savedLast = _lastBar;
    _lastBar = _pPiece->NumBars() - 1;
    std::vector<DynDist> springs;
    AccumulateSprings(springs);
    const int n = NumBars();
    const int total = springs.back()._d;
    for (int k = n; k >= 0; --k) {
        if (total - springs[static_cast<size_t>(k)]._d > width) {
            _lastBar = savedLast;
            return _firstBar + k + 2;
        }
    }
    return _firstBar;
}

void SystemLine::ComputeVisibleBars(int left, int width)
{
    const int x = left - _x;
    // The bar that x lies in: the first whose end reaches it, from `from` on;
    // -1 before the system's first bar, -2 beyond its last.
    auto barAt = [this](int at, int from) {
        const MasterBar* first = GetBar(_firstBar);
        if (!first || at < first->_xPos)
            return -1;
        for (int b = std::max(from, _firstBar); b <= _lastBar; ++b)
            if (GetBar(b)->_endX >= at)
                return b;
        return -2;
    };
    _firstVisibleBar = barAt(x, _firstBar);
    const int from = _firstVisibleBar >= 0 ? _firstVisibleBar : _firstBar;
    const MasterBar* pieceFirst = _pPiece && _pPiece->NumBars() > 0 ? GetBar(0) : nullptr;
    const int lead = pieceFirst ? pieceFirst->GetLeadWidth() : 0;
    _leftEdgeBar = barAt(x + lead + _x + 200, from);
    _middleVisibleBar = barAt(x + width / 2, from);
    _lastVisibleBar = barAt(x + width, from);
    _visibleState = 2;
}

bool SystemLine::IsBarVisible(int bar) const
{
    if (_visibleState != 2 || _firstVisibleBar == -2 || _lastVisibleBar == -1)
        return false;
    return _firstVisibleBar < bar && (bar < _lastVisibleBar || _lastVisibleBar == -2);
}

void SystemLine::SetY(int y)
{
    _y = _rows.empty() ? y : std::max(y, -_rows.front().upperStaff);
}

int SystemLine::GetHeightAbove() const
{
    return _rows.empty() ? 0 : -_rows.front().upperStaff;
}

int SystemLine::GetBottomOffset() const
{
    return _rows.empty() ? 0 : _rows.back().offset + _rows.back().lowerStaff;
}

int SystemLine::GetFirstStaffTop() const
{
    return _rows.empty() ? 0 : _rows.front().offset + _rows.front().upperStaff;
}

int SystemLine::GetLastStaffOffset() const
{
    return _rows.empty() ? 0 : _rows.back().offset;
}

int SystemLine::GetStaffY(int row) const
{
    if (_rows.empty())
        return _y;
    if (row < 0 || row >= NumRows())
        row = NumRows() - 1;
    return _rows[static_cast<size_t>(row)].offset + _y;
}

void SystemLine::UpdateBounds()
{
    if (_rows.empty()) {
        _boundsTop = _boundsBottom = _staffTop = _staffBottom = 0;
        return;
    }
    _staffTop = _boundsTop = 0;
    bool first = true;
    for (const SystemRow& r : _rows) {
        if (first || r.offset + r.upperStaff < _staffTop)
            _staffTop = r.offset + r.upperStaff;
        if (first || r.offset + r.upperExtent < _boundsTop)
            _boundsTop = r.offset + r.upperExtent;
        first = false;
    }
    _staffBottom = _rows.back().offset + _rows.back().lowerStaff;
    _boundsBottom = _rows.back().offset + _rows.back().lowerExtent;
    TakeInStartBarNumber();
    TakeInBarTexts();
}

void SystemLine::TakeInBarTexts()
{
    _barTextsTop = 0;
    if (!_pPiece || _rows.empty())
        return;
    const int rowTop = _rows.front().offset;
    for (int k = std::max(_firstBar, 0); k <= _lastBar && k < _pPiece->NumBars(); ++k) {
        const MasterBar* bar = GetBar(k);
        if (!bar)
            continue;
        for (int i = 0; i < bar->NumAdditions(); ++i) {
            const MasterbarAddition* a = bar->GetAddition(i);
            if (!a)
                continue;
            int top = INT_MAX, bottom = INT_MIN;
            a->ExtendYRange(top, bottom);
            if (top < bottom) {
                _barTextsTop = std::min(_barTextsTop, rowTop + top + GetBarTextLift(a));
                _boundsTop = std::min(_boundsTop, _barTextsTop);
            }
        }
    }
}

int SystemLine::GetBarTextLift(const void* addition) const
{
    for (const auto& [text, dy] : _barTextLifts)
        if (text == addition)
            return dy;
    return 0;
}

void SystemLine::SetBarTextLift(const void* addition, int dy)
{
    for (auto& [text, lift] : _barTextLifts)
        if (text == addition) {
            lift = dy;
            return;
        }
    if (dy != 0)
        _barTextLifts.emplace_back(addition, dy);
}

std::vector<CRect> SystemLine::BarNumberBoxes() const
{
    std::vector<CRect> boxes;
    const Piece& piece = *_pPiece;
    if ((piece._barNumbersAtBar < 1 && !piece._barNumbersAtLine) || _rows.empty())
        return boxes;
    const SystemRow& top = _rows.front();
    for (int k = std::max(_firstBar, 0); k <= _lastBar && k < piece.NumBars(); ++k) {
        const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(k));
        const std::string text = BarNumberString(bar);
        if (!bar._numberShown || text.empty())
            continue;
        const auto number = MakeBarNumberText(piece, text, "BARNUMBER");
        if (!number)
            break;
        const CPoint at = BarNumberPlace(piece, bar, k == _firstBar, bar._xPos, top.offset + top.upperStaff,
                                         piece.GetStaff(top.staff));
        const CRect box = number->GetBox();
        boxes.emplace_back(at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom);
    }
    return boxes;
}

SystemLine::NumberMark SystemLine::NumberMarkOf(const Piece& piece, int bar, bool withBox)
{
    NumberMark mark;
    if ((piece._barNumbersAtBar < 1 && !piece._barNumbersAtLine) || bar < 0 || bar >= piece.NumBars())
        return mark;
    const MasterBar& master = *piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    mark.text = BarNumberString(master);
    if (!master._numberShown || mark.text.empty())
        return mark;
    if (withBox) {
        const auto number = MakeBarNumberText(piece, mark.text, "BARNUMBER");
        if (!number)
            return mark;
        mark.box = number->GetBox();
    }
    mark.shown = true;
    return mark;
}

void SystemLine::TakeInStartBarNumber()
{
    // The number of the first bar stands over the top staff and may reach above what the
    // staves measured: the system's box takes it in, as the drawing places it.
    const Piece& piece = *_pPiece;
    if ((piece._barNumbersAtBar < 1 && !piece._barNumbersAtLine) || _firstBar < 0 || _firstBar >= piece.NumBars())
        return;
    const MasterBar& bar = *piece.GetBarList().GetBar(static_cast<unsigned>(_firstBar));
    const std::string text = BarNumberString(bar);
    if (!bar._numberShown || text.empty())
        return;
    const auto number = MakeBarNumberText(piece, text, "BARNUMBER");
    if (!number)
        return;
    const SystemRow& top = _rows.front();
    const CPoint at = BarNumberPlace(piece, bar, true, 0, top.offset + top.upperStaff, piece.GetStaff(top.staff));
    _boundsTop = std::min(_boundsTop, static_cast<int>(at.y + number->GetBox().top));
}

void SystemLine::UpdateStaffSeparators()
{
    if (_rows.empty())
        return;
    _rows.front().upperLimit = _rows.front().offset + _rows.front().upperExtent;
    for (size_t i = 1; i < _rows.size(); ++i) {
        const int middle = (_rows[i - 1].offset + _rows[i].offset + _rows[i].upperStaff) / 2;
        _rows[i - 1].lowerLimit = middle;
        _rows[i].upperLimit = middle;
    }
    _rows.back().lowerLimit = _rows.back().offset + _rows.back().lowerExtent;
}

void SystemLine::RefreshRows()
{
    for (const SystemRow& row : _rows) {
        StaffYRange range(_pPiece->GetStaff(row.staff), _firstBar, _lastBar);
        range.LayoutVoiceLyrics();
    }
}

void SystemLine::MeasureRows(const Autoplace::SpanIndex* spans)
{
    std::vector<SpannedObject*> found;
    const auto spanExtent = [&](const Voice& voice) {
        found.clear();
        spans->Collect(voice, _firstBar, _lastBar, found);
        return voice.GetSpanExtentInBars(found, _firstBar, _lastBar);
    };
    for (SystemRow& row : _rows) {
        StaffYRange range(_pPiece->GetStaff(row.staff), _firstBar, _lastBar);
        if (spans)
            range.CalcElements(spanExtent);
        else
            range.CalcElements();
        row.upperContent = std::min(row.upperStaff, static_cast<int>(range._elements.top));
        row.lowerContent = std::max(row.lowerStaff, static_cast<int>(range._elements.bottom));
        // The wedges of a voice crossing staves are not measured with its staff's spans: they
        // reach where the automatic placement put them.
        row.upperContent = std::min(row.upperContent, row.upperWedges);
        row.lowerContent = std::max(row.lowerContent, row.lowerWedges);
        // The staff bars' texts the automatic placement moved reach where they are drawn.
        if (!_barTextLifts.empty())
            if (const MasterStaff* staff = _pPiece->GetStaff(row.staff))
                for (int k = std::max(_firstBar, 0); k <= _lastBar; ++k)
                    if (const StaffBar* bar = staff->GetStaffBar(k))
                        for (const StaffbarAddition* a : bar->_additions) {
                            const int lift = a ? GetBarTextLift(a) : 0;
                            if (lift == 0)
                                continue;
                            int top = INT_MAX, bottom = INT_MIN;
                            a->ExtendYRange(top, bottom);
                            if (top >= bottom)
                                continue;
                            row.upperContent = std::min(row.upperContent, top + lift);
                            row.lowerContent = std::max(row.lowerContent, bottom + lift);
                        }
        row.upperExtent = std::min(row.upperStaff - kExtentMargin, row.upperContent);
        row.lowerExtent = std::max(row.lowerStaff + kExtentMargin, row.lowerContent);
        const MasterStaff* staff = _pPiece->GetStaff(row.staff);
        const StaffBar* first = staff ? staff->GetStaffBar(_firstBar) : nullptr;
        row.clef = first && LineStartClefReach(*staff, *first, row.clefTop, row.clefBottom);
    }
}

bool SystemLine::EnforceStaffDistances()
{
    bool moved = false;
    const std::vector<NameReach> names = RowNameReaches();
    for (size_t i = 1; i < _rows.size(); ++i) {
        const MasterStaff* staff = _pPiece->GetStaff(_rows[i].staff);
        const int setting = staff->_dy > 0 ? staff->_dy : kDefaultStaffDistance;
        int byExtents = _rows[i - 1].lowerContent - _rows[i].upperContent + kStaffContentGap;
        // The names before the staves keep apart as the contents do.
        if (names[i - 1].shown && names[i].shown)
            byExtents = std::max(byExtents, names[i - 1].bottom - names[i].top + kNameGap);
        if (byExtents > setting)
            moved = true;
        _rows[i].offset = _rows[i - 1].offset + std::max(setting, byExtents);
    }
    UpdateStaffSeparators();
    UpdateBounds();
    return moved;
}

int SystemLine::NameX(int left, const TextObject& name) const
{
    const PieceLayout* layout = _pPiece ? _pPiece->FindLayout() : nullptr;
    const int braces = layout ? layout->_braceWidth : 0;
    const int gap = _pPiece ? _pPiece->_sysNameGap : 0;
    const int align = _pPiece ? _pPiece->_sysNameAlign : 1;
    const int space = std::max(0, _x - braces - gap);
    // The box as the text's own alignment puts it around its anchor, without the user's shift.
    const CRect box = name.GetBox();
    if (align == 1)
        return left + space / 2 - (box.left + box.right) / 2;
    if (align == 2)
        return left + space - box.right;
    return left - box.left;
}

bool SystemLine::RowNameReach(size_t row, int& top, int& bottom) const
{
    if (_nameMode != 1 && _nameMode != 2)
        return false;
    const MasterStaff* staff = row < _rows.size() ? _pPiece->GetStaff(_rows[row].staff) : nullptr;
    // A staff of a group names the group once over several staves, not itself.
    if (!staff || staff->_group >= 1)
        return false;
    for (size_t r = 0; r < row; ++r)
        if (const MasterStaff* head = _pPiece->GetStaff(_rows[r].staff))
            if (head->_group >= 1 && _rows[row].staff <= _rows[r].staff + head->_group)
                return false;
    const TextObject* name = _nameMode == 2 ? staff->GetNameText() : staff->GetAbbrevText();
    if (!name)
        return false;
    // The name stands centred on the middle of its staff, as the drawing puts it.
    const CRect box = name->GetBox();
    const int middle = -staff->_height / 2;
    top = middle + box.top;
    bottom = middle + box.bottom;
    return top < bottom;
}

std::vector<SystemLine::NameReach> SystemLine::RowNameReaches() const
{
    std::vector<NameReach> reaches(_rows.size());
    if (_nameMode != 1 && _nameMode != 2)
        return reaches;
    // The last staff the group names of the rows walked so far cover; a row's staff up to it
    // is named by its group.
    int covered = INT_MIN;
    for (size_t row = 0; row < _rows.size(); ++row) {
        const MasterStaff* staff = _pPiece->GetStaff(_rows[row].staff);
        const bool inGroup = _rows[row].staff <= covered;
        if (staff && staff->_group >= 1)
            covered = std::max(covered, _rows[row].staff + staff->_group);
        if (!staff || staff->_group >= 1 || inGroup)
            continue;
        const TextObject* name = _nameMode == 2 ? staff->GetNameText() : staff->GetAbbrevText();
        if (!name)
            continue;
        const CRect box = name->GetBox();
        const int middle = -staff->_height / 2;
        NameReach& reach = reaches[row];
        reach.top = middle + box.top;
        reach.bottom = middle + box.bottom;
        reach.shown = reach.top < reach.bottom;
    }
    return reaches;
}

bool SystemLine::RowClefReach(size_t row, int& top, int& bottom) const
{
    if (row >= _rows.size() || !_rows[row].clef)
        return false;
    top = _rows[row].clefTop;
    bottom = _rows[row].clefBottom;
    return true;
}

void RowSkyline::Reset(int width, int staffTop, int staffBottom)
{
    const size_t columns = static_cast<size_t>(std::max(1, (width + kColumn - 1) / kColumn));
    top.assign(columns, staffTop);
    bottom.assign(columns, staffBottom);
}

void RowSkyline::Add(int left, int right, int boxTop, int boxBottom)
{
    if (top.empty() || right <= left || boxBottom <= boxTop)
        return;
    const int last = static_cast<int>(top.size()) - 1;
    const int from = std::clamp(left / kColumn, 0, last);
    const int to = std::clamp((right - 1) / kColumn, 0, last);
    for (int c = from; c <= to; ++c) {
        top[static_cast<size_t>(c)] = std::min(top[static_cast<size_t>(c)], boxTop);
        bottom[static_cast<size_t>(c)] = std::max(bottom[static_cast<size_t>(c)], boxBottom);
    }
}

int RowSkyline::DistanceTo(const RowSkyline& below, int gap, int ceiling) const
{
    const size_t n = std::min(bottom.size(), below.top.size());
    if (n == 0)
        return INT_MIN;
    // A box ending at a column's edge meets one that starts in the next: each column of the
    // upper row is held against the highest of the lower row's column and its two neighbours.
    // The ends have one neighbour each; the columns between them run as one plain loop, which
    // the page fit asks for thousands of times a layout.
    const int* b = bottom.data();
    const int* t = below.top.data();
    if (n == 1)
        return std::min(b[0] - t[0] + gap, ceiling);
    int most = std::max(b[0] - std::min(t[0], t[1]), b[n - 1] - std::min(t[n - 2], t[n - 1]));
    // Once the columns reach the ceiling the rest can only go further past it: the scan looks
    // at that after each run of columns, not at every column.
    constexpr size_t kRun = 32;
    const long long reach = static_cast<long long>(ceiling) - gap;
    for (size_t c = 1; c + 1 < n;) {
        if (most >= reach)
            return ceiling;
        const size_t end = std::min(c + kRun, n - 1);
        // Two columns at a time share the lower row's two columns between them.
        for (; c + 1 < end; c += 2) {
            const int shared = std::min(t[c], t[c + 1]);
            most = std::max(most, b[c] - std::min(t[c - 1], shared));
            most = std::max(most, b[c + 1] - std::min(shared, t[c + 2]));
        }
        if (c < end) {
            most = std::max(most, b[c] - std::min(std::min(t[c - 1], t[c]), t[c + 1]));
            ++c;
        }
    }
    return std::min(most + gap, ceiling);
}

// Three floors for each gap between two staves: the staves' contents just clear of each other
// as a whole (the lowest of the upper over the highest of the lower), then column by column
// (what stands under a high note of the lower staff elsewhere in the system need not keep clear
// of it), and below that the staff boxes half a staff's height (two staff spaces) apart: a space
// apart, the lines of two staves read as one staff of ten.
// No floor lets the names before two staves run into each other, nor the clefs the system
// starts them with: a treble clef reaches well beyond its staff's lines, and one on the next
// staff's clef reads as neither.
void SystemLine::StaffGapFloors(std::vector<int>& gaps, std::vector<int>& content, std::vector<int>& columns,
                                std::vector<int>& boxes) const
{
    const size_t n = _rows.size();
    gaps.assign(n, 0);
    content.assign(n, 0);
    columns.assign(n, 0);
    boxes.assign(n, 0);
    // The page fit asks this of every system it squeezes, for every pair of rows.
    const std::vector<NameReach> names = RowNameReaches();
    for (size_t i = 1; i < n; ++i) {
        const SystemRow& upper = _rows[i - 1];
        const SystemRow& lower = _rows[i];
        gaps[i] = lower.offset - upper.offset;
        boxes[i] = upper.lowerStaff - lower.upperStaff + (lower.lowerStaff - lower.upperStaff) / 2;
        int upperTop = 0, upperBottom = 0, lowerTop = 0, lowerBottom = 0;
        if (names[i - 1].shown && names[i].shown)
            boxes[i] = std::max(boxes[i], names[i - 1].bottom - names[i].top + kNameGap);
        // A treble clef's tail reaches down at its left, its loop up at its right: their boxes
        // may overlap by a quarter of a space before the clefs meet.
        if (RowClefReach(i - 1, upperTop, upperBottom) && RowClefReach(i, lowerTop, lowerBottom))
            boxes[i] = std::max(boxes[i], upperBottom - lowerTop - (lower.lowerStaff - lower.upperStaff) / 16);
        content[i] = std::max(boxes[i], upper.lowerContent - lower.upperContent + kStaffContentGap);
        // Where the contents as a whole keep no further apart than the boxes, the columns can
        // only give that too.
        columns[i] = upper.skyline.Empty() || lower.skyline.Empty() || content[i] == boxes[i]
                         ? content[i]
                         : std::max(upper.skyline.DistanceTo(lower.skyline, kStaffContentGap, content[i]), boxes[i]);
    }
}

SystemLine::StaffGapBalance SystemLine::StaffGapsAgainstContents() const
{
    std::vector<int> gaps, content, columns, boxes;
    StaffGapFloors(gaps, content, columns, boxes);
    StaffGapBalance balance;
    for (size_t i = 1; i < gaps.size(); ++i) {
        balance.room += std::max(0, gaps[i] - columns[i]);
        balance.shortfall += std::max(0, columns[i] - gaps[i]);
    }
    return balance;
}

int SystemLine::StaffGapRoomClearOfContents() const
{
    return StaffGapsAgainstContents().room;
}

int SystemLine::StaffGapsShortOfContents() const
{
    return StaffGapsAgainstContents().shortfall;
}

int SystemLine::ShrinkStaffGaps(int excess)
{
    const size_t n = _rows.size();
    if (excess <= 0 || n < 2)
        return 0;
    // The gaps lose their room above the first floor in one proportion; only when that is not
    // enough do they go on towards the next.
    std::vector<int> gaps, content, columns, boxes;
    StaffGapFloors(gaps, content, columns, boxes);
    int gained = 0;
    for (const std::vector<int>* floor : {&content, &columns, &boxes}) {
        long long room = 0;
        for (size_t i = 1; i < n; ++i)
            room += std::max(0, gaps[i] - (*floor)[i]);
        if (room <= 0)
            continue;
        const double share = std::min(1.0, static_cast<double>(excess - gained) / static_cast<double>(room));
        for (size_t i = 1; i < n; ++i) {
            const int above = gaps[i] - (*floor)[i];
            if (above <= 0)
                continue;
            const int cut = std::min(above, static_cast<int>(std::ceil(share * above)));
            gaps[i] -= cut;
            gained += cut;
        }
        if (gained >= excess)
            break;
    }
    if (gained == 0)
        return 0;
    _squeezedPastContents = false;
    for (size_t i = 1; i < n; ++i) {
        _rows[i].offset = _rows[i - 1].offset + gaps[i];
        _squeezedPastContents = _squeezedPastContents || gaps[i] < columns[i];
    }
    UpdateStaffSeparators();
    UpdateBounds();
    return gained;
}

std::string SystemLine::DumpText() const
{
    char line[160];
    std::snprintf(line, sizeof line, "\n    System %d: y0=%d, h=%d, ya=%d, ye=%d bars %d..%d x=%d w=%d", _lineIndex, _y,
                  GetHeight(), _boundsTop, _boundsBottom, _firstBar, _lastBar, _x, _width);
    return line;
}
