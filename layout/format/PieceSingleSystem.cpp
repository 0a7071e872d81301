// PieceSingleSystem.cpp: the roll view of a piece: its bars laid out in one system that the
// window scrolls along, and the page systems kept aside until the page view takes them back.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "layout/format/Autoplace.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/format/SystemRows.h"
#include "voices/Voice.h"

#include <algorithm>
#include <climits>

namespace {

// The width of the window the roll view is shown in: the piece's own, else the document's
// piece view, else the printable width.
int WindowWidth(const Piece& piece)
{
    if (piece._singleSystemWidth >= 0)
        return piece._singleSystemWidth;
    const Doc* doc = piece._pDoc;
    if (doc && doc->_pieceViewWidth >= 0)
        return doc->_pieceViewWidth;
    return doc ? doc->_printableWidth : 19000;
}

}  // namespace

bool PieceLayouter::InSingleSystemView() const
{
    const PieceLayout* layout = _piece.FindLayout();
    return layout && layout->_singleSystem;
}

void PieceLayouter::FormatSingleSystem()
{
    PieceLayout& layout = _piece.GetLayout();
    // Bars never prepared have no springs to lay out.
    if (_piece.TestUpdateFlags(Piece::kPrepareBars) || layout._prepareCount == 0) {
        PrepareFormatting();
        _piece.ClearUpdateFlags(Piece::kPrepareBars);
    }
    const int bars = _piece.NumBars();
    _piece._rollViewBar = std::clamp(_piece._rollViewBar, 0, std::max(bars - 1, 0));
    // Entering the view lays the system out unbounded first, then once more at the window's width.
    const bool entering = !layout._singleSystem;
    if (entering) {
        // The page systems wait for the page view; the view starts with a system of its own.
        layout._pageSystems = std::move(layout._systems);
        layout._systems.clear();
        layout._singleSystem = true;
        // The view's system numbers its bars otherwise: what the page systems found is not kept.
        layout._numberMarks.clear();
        _piece.SetUpdateFlags(Piece::kLineBreaks);
    }
    if (bars < 1) {
        layout._systems.clear();
        _piece.ClearUpdateFlags(Piece::kLineBreaks | Piece::kPrepareBars);
        return;
    }
    const bool softScroll = AppSettings::_allowSoftScroll;
    if (layout._systems.empty() || (!layout._layoutLock && _piece.TestUpdateFlags(Piece::kLineBreaks))) {
        layout._singleSystemX = layout._braceWidth + 100;
        LineBreakList list;
        list.Add(0, 0);
        const int start = softScroll ? 0 : _piece._rollViewBar;
        if (start > 0)
            list.Add(start, start);
        list.Add(bars, bars - start);
        CreateSystems(list);
        // Only the last system is the view's; the bars before the start are not shown.
        if (layout._systems.size() > 1)
            layout._systems.erase(layout._systems.begin(), layout._systems.end() - 1);
        SystemLine& created = *layout._systems.front();
        created._lineIndex = 0;
        created._x = layout._singleSystemX;
        _piece.ClearUpdateFlags(Piece::kLineBreaks);
    }
    SystemLine& system = *layout._systems.front();
    PrepareSpans();
    const int width = softScroll || entering ? INT_MAX : WindowWidth(_piece) - layout._singleSystemX;
    system.FillToWidth(width);
    UpdateBarLineNumbers(true);

    system.Justify(_piece._pDoc ? _piece._pDoc->_roleStretch : 0.0);
    system._nameMode = _piece._roleName;

    for (int b = system.GetFirstBar(); b <= system.GetLastBar(); ++b)
        FinishBar(b);
    for (Voice* voice : _piece._voices)
        voice->BeamPostStep();
    BreakVoiceSpans();
    for (Voice* voice : _piece._voices)
        voice->LinkSyllables();
    FormSpans(system.GetFirstBar(), system._firstBarBeyond);
    system.RefreshRows();
    Autoplace::PlaceSystem(system);
    UpdateVerticalExtents();
    UpdateAfterLineBreak();
    system.MeasureRows();
    if (_piece._detectStaffCollision)
        system.EnforceStaffDistances();
    // What crosses staves was formed before the rows had their places: formed again there.
    PlaceStaffBarsAtRows(system);
    ReformCrossStaffSpans();
    system.UpdateBounds();
    system.SetYFromTop(0);
    system._pageIndex = 0;
    _piece.ClearUpdateFlags(Piece::kLineBreaks | Piece::kPrepareBars);

    if (entering)
        FormatSingleSystem();   // once more, now with the window's real width
}

CPoint PieceLayouter::GetContinuousViewSize()
{
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout || !layout->_singleSystem || layout->_systems.empty()) {
        _piece.SetUpdateFlags(Piece::kLineBreaks);
        FormatSingleSystem();
        layout = _piece.FindLayout();
        if (!layout || layout->_systems.empty())
            return CPoint(0, 0);
    }
    const SystemLine& system = *layout->_systems.front();
    return CPoint(system._width + layout->_singleSystemX + 4000, system._boundsBottom - system._boundsTop);
}

namespace {

// A visible-bar answer of the system as a bar: before the system its first, beyond it its last.
int BarOrSystemEnd(const SystemLine& system, int bar)
{
    if (bar == -1)
        return system.GetFirstBar();
    if (bar == -2)
        return system.GetLastBar();
    return bar;
}

const SystemLine* SingleSystemOf(const Piece& piece)
{
    const PieceLayout* layout = piece.FindLayout();
    return layout && layout->_singleSystem && !layout->_systems.empty() ? layout->_systems.front().get() : nullptr;
}

}  // namespace

int PieceLayouter::GetCurrentStartBar() const
{
    const SystemLine* system = SingleSystemOf(_piece);
    if (!system)
        return 0;
    if (!AppSettings::_allowSoftScroll || system->_visibleState != 2)
        return system->GetFirstBar();
    return BarOrSystemEnd(*system, system->_leftEdgeBar);
}

int PieceLayouter::GetCurrentEndBar() const
{
    const SystemLine* system = SingleSystemOf(_piece);
    if (!system)
        return 0;
    if (!AppSettings::_allowSoftScroll || system->_visibleState != 2)
        return std::max(system->_lastFittingBar, system->GetFirstBar());
    return BarOrSystemEnd(*system, system->_lastVisibleBar);
}

void PieceLayouter::LeaveSingleSystemView()
{
    PieceLayout& layout = _piece.GetLayout();
    if (!layout._singleSystem)
        return;
    layout._singleSystem = false;
    layout._systems = std::move(layout._pageSystems);
    layout._pageSystems.clear();
    // The roll view moved the bars; the page systems place them again.
    _piece.SetUpdateFlags(Piece::kJustify);
    const int bars = _piece.NumBars();
    const bool stale = layout._systems.empty() || std::any_of(layout._systems.begin(), layout._systems.end(),
                                                              [bars](const auto& s) { return s->GetLastBar() >= bars; });
    if (stale)
        _piece.SetUpdateFlags(Piece::kLineBreaks);
}
