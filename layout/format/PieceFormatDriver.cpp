// PieceFormatDriver.cpp: page-view formatting of a piece: widths, line breaking,
// justification, placing the bars' contents, bar numbers and system distances.
#include "layout/format/PieceLayouter.h"

#include "document/Piece.h"

#include "core/diag/Trace.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/DocPage.h"
#include "document/PieceFrame.h"
#include "voices/StaffBar.h"
#include "layout/format/AccidentalReach.h"
#include "layout/format/Autoplace.h"
#include "layout/format/ChordSymbolLayout.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemRows.h"
#include "voices/Voice.h"

#include <algorithm>

JustifiedBar JustifiedBar::Of(const MasterBar& bar)
{
    JustifiedBar place;
    place.x = bar._xPos;
    place.endX = bar._endX;
    place.centreX = bar._centreX;
    place.systemEndX = bar._systemEndX;
    place.stretch = bar._stretchResult;
    place.firstLineBar = bar._firstLineBar;
    static_assert(sizeof(bar._layout) / sizeof(bar._layout[0]) == std::tuple_size_v<decltype(place.records)>);
    std::copy(std::begin(bar._layout), std::end(bar._layout), place.records.begin());
    for (const TimeNode& node : bar._timeNodes)
        place.nodes.push_back(node.x);
    return place;
}

JustifiedSystem JustifiedSystem::Of(const SystemLine& system)
{
    return {system._firstBar, system._lastBar, system._x, system._width, system._fullWidth, system._lineWidth,
            system._stretch};
}

void PieceLayout::NotePlacesBefore(const Piece& piece)
{
    _barsBefore.clear();
    _systemsBefore.clear();
    for (int b = 0; b <= piece.NumBars(); ++b)
        if (const MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b)))
            _barsBefore.push_back(JustifiedBar::Of(*bar));
    for (const auto& system : _systems)
        _systemsBefore.push_back(JustifiedSystem::Of(*system));
}

bool PieceLayout::KeepsPlacesOf(const Voice& voice, int bar) const
{
    return _placesKeptBesideStaff >= 0 && voice.GetStaffIndex() != _placesKeptBesideStaff && bar >= 0
           && bar < static_cast<int>(_barPlacesKept.size()) && _barPlacesKept[static_cast<size_t>(bar)];
}

bool PieceLayout::KeepsPlacesOfStaff(int staff, int first, int last) const
{
    if (_placesKeptBesideStaff < 0 || staff == _placesKeptBesideStaff || first < 0
        || last >= static_cast<int>(_barPlacesKept.size()))
        return false;
    for (int b = first; b <= last; ++b)
        if (!_barPlacesKept[static_cast<size_t>(b)])
            return false;
    return true;
}

void PieceLayout::ForEachPlacedRun(const Voice& voice, int first, int last, const std::function<void(int, int)>& f) const
{
    if (_placesKeptBesideStaff < 0 || voice.GetStaffIndex() == _placesKeptBesideStaff) {
        f(first, last);
        return;
    }
    // The voice is not of the edited staff: its bars keep their notes where the bar does.
    const auto kept = [this](int b) {
        return b >= 0 && b < static_cast<int>(_barPlacesKept.size()) && _barPlacesKept[static_cast<size_t>(b)];
    };
    for (int b = first; b <= last;) {
        if (kept(b)) {
            ++b;
            continue;
        }
        int end = b;
        while (end < last && !kept(end + 1))
            ++end;
        f(b, end);
        b = end + 1;
    }
}

int PieceLayout::FindSystemOfBar(int bar) const
{
    for (size_t i = 0; i < _systems.size(); ++i)
        if (bar >= _systems[i]->_firstBar && bar <= _systems[i]->_lastBar)
            return static_cast<int>(i);
    return -1;
}

const PieceLayouter PieceLayouter::Of(const Piece& piece)
{
    // A const layouter runs only the const queries, which change nothing of the piece.
    return PieceLayouter(const_cast<Piece&>(piece));
}

void PieceLayouter::SetSystemWidth()
{
    PieceLayout& layout = _piece.GetLayout();
    layout._systemWidth = layout._contentWidth >= 1 ? layout._contentWidth : layout._minimalWidth;
}

int PieceLayouter::FormatToLines()
{
    // Systems still waiting from the last layout are laid out with this one's: with the bars
    // of an edit that told its own (their syllables are linked already), or in a whole layout.
    PieceLayout& layout = _piece.GetLayout();
    // The waiting systems' notes stand where the layout before placed them, not where their
    // justification put their bars: no bar of them keeps its places.
    const bool waited = layout.HasDeferredSystems();
    if (layout.HasDeferredSystems()) {
        if (_piece._editedBarsKnown)
            _piece.NoteEditedBars(layout._deferredFirst, layout._deferredLast, true);
        _piece.SetUpdateFlags(Piece::kJustify);
        layout._deferredFirst = 0;
        layout._deferredLast = -1;
        layout._deferredAfterPage = -1;
    }
    const int result = FormatLinesOnce(!waited);
    // The tallest system is known once every system is laid out.
    if (!layout.HasDeferredSystems())
        FitStaffSizeToPage();
    return result;
}

int PieceLayouter::FormatLinesOnce(bool mayKeepPlaces)
{
    PieceLayout& layout = _piece.GetLayout();
    ++layout._passes;
    // What the preparation before found changed holds for this layout only.
    std::vector<bool> changed;
    changed.swap(layout._voicesChanged);
    layout._placesKeptBesideStaff = -1;
    layout._barPlacesKept.clear();
    LeaveSingleSystemView();
    const bool breakLines = _piece.TestUpdateFlags(Piece::kLineBreaks);
    if (!breakLines && !_piece.TestUpdateFlags(Piece::kJustify))
        return 0;
    // The room before the systems first: the indents of the names feed the minimal width.
    ComputeBraceWidth();
    ComputeNameIndents();
    ComputeMinimalWidth();
    layout._widthMode = _piece._wmode;
    layout._naturalSpacing = _piece._forceNaturalDistance;
    layout._leftMargin = _piece.lskip;
    layout._rightMargin = _piece.rskip;
    const int printable = _piece._pDoc ? _piece._pDoc->_printableWidth : 19000;
    if (layout._widthMode == 0 || layout._widthMode == 3) {
        layout._contentWidth = printable - layout._leftMargin - layout._rightMargin;
        layout._xOffset = layout._leftMargin;
    } else if (layout._contentWidth < 1 && _piece._w > 0) {
        layout._contentWidth = _piece._w;
    }
    SetSystemWidth();

    // An edit that told its bars has only the systems that hold them laid out again, as long
    // as the lines stay as they were; the other systems keep what the last layout gave them.
    int editedFirst = 0, editedLast = -1;
    const bool toldBars = !_piece.TestUpdateFlags(Piece::kBarWidths) && !layout._layoutLock && layout.NumSystems() > 0
                          && (layout._widthMode == 0 || layout._widthMode == 1)
                          && EditedBarWindow(editedFirst, editedLast);
    layout._systemsKept = true;
    // The room before the names is measured anew each time: systems that change their place
    // or width are all laid out again.
    // Kept by system: after bars were put in or taken out, the systems kept stand among new ones.
    struct Place
    {
        const SystemLine* system;
        int x, lineWidth, width, fullWidth;
    };
    std::vector<Place> places;
    if (toldBars)
        for (const auto& system : layout._systems)
            places.push_back({system.get(), system->_x, system->_lineWidth, system->_width, system->_fullWidth});
    const auto placeOf = [&](const SystemLine& system) -> const Place* {
        for (const Place& place : places)
            if (place.system == &system)
                return &place;
        return nullptr;
    };
    // An edit that changed only one staff's clefs moves no other staff's notes within their
    // bars: where a system's justification gives its bars the places they had, those notes
    // keep what the last layout placed for them. Not with a voice crossing staves (its notes
    // and beams lie on several), nor when the preparation found a voice of another staff
    // changed.
    int clefStaff = toldBars && mayKeepPlaces && !layout._barsMoved ? _piece.ClefsOnlyStaff() : -1;
    if (clefStaff >= _piece.NumStaves() || changed.size() != _piece._voices.size())
        clefStaff = -1;
    for (size_t v = 0; v < _piece._voices.size() && clefStaff >= 0; ++v)
        if (_piece._voices[v]->IsCrossStaff() || (changed[v] && _piece._voices[v]->GetStaffIndex() != clefStaff))
            clefStaff = -1;
    std::vector<JustifiedBar> barsBefore;
    std::vector<JustifiedSystem> systemsBefore;
    barsBefore.swap(layout._barsBefore);
    systemsBefore.swap(layout._systemsBefore);
    for (bool again = true; again;) {
        again = false;
        if (!layout._layoutLock && _piece.TestUpdateFlags(Piece::kLineBreaks)) {
            BreakIntoLines();
            // The systems made anew between those kept were told with the bars.
            if (toldBars && layout._systemsKept)
                EditedBarWindow(editedFirst, editedLast);
        } else {
            // The lines stay; the room before them and their groupings may have changed.
            if (_piece.TestUpdateFlags(Piece::kIndent))
                RefreshSystemWidths();
            if (toldBars)
                for (const auto& system : layout._systems)
                    if (const Place* place = placeOf(*system);
                        !place || place->x != system->_x || place->lineWidth != system->_lineWidth)
                        layout._systemsKept = false;
            if (_piece.TestUpdateFlags(Piece::kBarWidths))
                RefreshSystemGroups();
        }
        // Bars the edit only numbered anew (it did not tell them) are laid out again only
        // where their numbers take other room.
        if (toldBars && layout._systemsKept)
            WidenOverRenumberedSystems(editedFirst, editedLast);
        if (layout._widthMode == 2 && layout.NumSystems() == 1) {
            SystemLine* system = layout.GetSystem(0);
            system->Justify(_piece._lineBreak.stretch / 100.0);
            const int end = system->GetNextBar()->_systemEndX + system->GetNextBar()->_layout[MasterBar::kClosingWidth]
                            + system->_x;
            if (end > layout._systemWidth) {
                Trace("Zu breit, teste ob es überhaupt geht...\n");
                if (_piece._barList.GetLineStretch(0, _piece.NumBars(), layout._systemWidth) == -2.0) {
                    Trace("...nein\n");
                    if (_piece._lineBreakMode != 0) {
                        _piece._lineBreakMode = 0;
                        _piece.SetUpdateFlags(Piece::kLineBreaks);
                        again = true;
                        continue;
                    }
                    layout._systemWidth = end;
                } else {
                    Trace("...ja\n");
                    system->JustifyToWidth();
                }
            }
            if (_piece._hcenter)
                layout._xOffset = (printable - std::min(layout._systemWidth, end)) / 2;
        } else if (layout._widthMode == 3) {
            int widest = 0;
            for (auto& system : layout._systems) {
                system->Justify(_piece._lineBreak.stretch / 100.0);
                widest = std::max(widest, system->_x + system->_width);
            }
            layout._systemWidth = widest;
            if (_piece._hcenter)
                layout._xOffset = (printable - widest) / 2;
        } else {
            for (auto& system : layout._systems) {
                if (toldBars && layout._systemsKept && !system->Holds(editedFirst, editedLast))
                    continue;
                if (layout._naturalSpacing)
                    system->Justify(0.0);
                else
                    system->JustifyToWidth();
            }
            if (layout._widthMode == 1 && _piece._hcenter)
                layout._xOffset = (printable - layout._systemWidth) / 2;
        }
    }
    // The bars laid out again: those of the systems that hold the told bars, or all.
    int first = 0, last = _piece.NumBars() - 1;
    const bool restricted = toldBars && layout._systemsKept;
    if (restricted) {
        first = _piece.NumBars();
        last = -1;
        for (const auto& system : layout._systems)
            if (system->Holds(editedFirst, editedLast)) {
                first = std::min(first, system->_firstBar);
                last = std::max(last, system->_lastBar);
            }
    }
    auto laidOut = [&](const SystemLine& system) { return !restricted || system.Holds(first, last); };
    // The systems not justified again keep the width their justification reached.
    if (restricted)
        for (const auto& system : layout._systems)
            if (const Place* place = placeOf(*system); place && !laidOut(*system)) {
                system->_width = place->width;
                system->_fullWidth = place->fullWidth;
            }
    if (restricted && clefStaff >= 0 && barsBefore.size() == static_cast<size_t>(_piece.NumBars()) + 1) {
        layout._barPlacesKept.assign(static_cast<size_t>(_piece.NumBars()), false);
        for (size_t i = 0; i < layout._systems.size() && i < systemsBefore.size(); ++i) {
            const SystemLine& system = *layout._systems[i];
            if (!laidOut(system) || !(JustifiedSystem::Of(system) == systemsBefore[i]) || system._firstBar < 0
                || system._lastBar >= _piece.NumBars())
                continue;
            bool same = true;
            for (int b = system._firstBar; b <= system._lastBar + 1 && same; ++b)
                same = JustifiedBar::Of(*_piece._barList.GetBar(static_cast<unsigned>(b))) == barsBefore[static_cast<size_t>(b)];
            for (int b = system._firstBar; b <= system._lastBar && same; ++b)
                layout._barPlacesKept[static_cast<size_t>(b)] = true;
        }
        layout._placesKeptBesideStaff = clefStaff;
    }
    // Told that no bar changed, with the lines kept: the syllables, beams and spans are as
    // the last layout left them.
    const bool unchanged = restricted && first > last && !ChangeWaitsForPreparation();
    // The syllables of each verse are linked once; their hyphens and extenders
    // are measured out system by system when the rows are refreshed.
    // After an edit that told its bars and kept the lines, only the voices it changed.
    const bool someVoices = restricted && changed.size() == _piece._voices.size();
    if (!unchanged)
        for (size_t v = 0; v < _piece._voices.size(); ++v)
            if (!someVoices || changed[v])
                _piece._voices[v]->LinkSyllables();
    // The systems of the told bars past the pages the window shows, and past the one after
    // them (where it stands decides what the last of those pages holds), wait: the window is
    // drawn first, and FinishDeferredSystems lays them out before anything else reads them.
    int now = last;
    if (restricted && !unchanged) {
        const int cut = FirstSystemToDefer(first, last);
        if (cut >= 0) {
            now = layout._systems[static_cast<size_t>(cut)]->_firstBar - 1;
            layout._deferredFirst = now + 1;
            layout._deferredLast = last;
            layout._deferredAfterPage = _piece._pDoc->_shownLastPage;
        }
    }
    LayOutBars(first, now, restricted, unchanged, breakLines);
    layout._barsMoved = false;
    layout._tieBarsLaidOut.clear();
    return 0;
}

int PieceLayouter::FirstSystemToDefer(int first, int last) const
{
    const PieceLayout& layout = *_piece.FindLayout();
    const Doc* doc = _piece._pDoc;
    if (!doc || doc->_shownLastPage < 0 || !layout._pagesValid || _piece._placement != VListElement::kFlow
        || doc->_shownLastPage >= doc->NumPages())
        return -1;
    // The piece's page record on the last page shown: the systems up to its last one, and the
    // one after it, are laid out at once.
    int record = -1;
    for (const DocPage::Entry& entry : doc->GetPage(doc->_shownLastPage)->GetEntries())
        if (entry.element == &_piece && entry.frame)
            record = static_cast<const PieceFrame*>(entry.frame)->GetFrameIndex();
    if (record < 0 || record >= static_cast<int>(layout._pages.size()))
        return -1;
    const int cut = layout._pages[static_cast<size_t>(record)].lastSystem + 2;
    if (cut <= 0 || cut >= layout.NumSystems())
        return -1;
    const SystemLine& system = *layout._systems[static_cast<size_t>(cut)];
    if (system._firstBar > last)
        return -1;
    // Told bars that all lie past the page shown and the system after it (a lyric typed on a
    // later page, a command on a selection scrolled away from) wait whole: the page drawn
    // holds none of their systems, and none of them moves its systems on the pages.
    if (system._firstBar <= first)
        for (int i = cut; i < layout.NumSystems(); ++i)
            if (layout._systems[static_cast<size_t>(i)]->Holds(first, last))
                return i;
    return cut;
}

bool PieceLayouter::FinishDeferredSystems()
{
    PieceLayout* layout = _piece.FindLayout();
    if (!layout || !layout->HasDeferredSystems())
        return false;
    const int first = layout->_deferredFirst, last = std::min(layout->_deferredLast, _piece.NumBars() - 1);
    layout->_deferredFirst = 0;
    layout->_deferredLast = -1;
    layout->_deferredAfterPage = -1;
    if (first <= last)
        LayOutBars(first, last, true, false, false);
    layout->_placesKeptBesideStaff = -1;
    layout->_barPlacesKept.clear();
    FitStaffSizeToPage();
    return true;
}

void PieceLayouter::LayOutBars(int first, int last, bool restricted, bool unchanged, bool breakLines)
{
    PieceLayout& layout = _piece.GetLayout();
    ++layout._barLayouts;
    layout._barsPlaced += std::max(last - first + 1, 0);
    auto laidOut = [&](const SystemLine& system) { return !restricted || system.Holds(first, last); };
    for (int b = first; b <= last; ++b) {
        for (Voice* v : _piece._voices)
            if (b < v->GetBarCount() && !layout.KeepsPlacesOf(*v, b))
                v->PlaceEventsInBar(b);
        PlaceChordSymbols(_piece, b);
    }
    UpdateBarLineNumbers(false);
    // The lines and beams of the voices get one part per system, laid out there; the voltas
    // are cut into their systems.
    if (!layout._layoutLock && !unchanged) {
        // Kept lines keep the parts their spans were cut into; cutting again only cuts what
        // the edit made.
        if (!restricted)
            PrepareSpans();
        // The beams placed over the justified bars may turn a stem their chord was laid out
        // with (SetStemByBeam): the chord keeps its own mark for the next layout of its bar, but
        // its voice is not left waiting for a preparation, which would make the next edit lay
        // out the whole piece for chords a format from scratch leaves as they stand.
        for (Voice* voice : _piece._voices) {
            const bool waiting = voice->TestUpdateFlags(4);
            layout.ForEachPlacedRun(*voice, first, last, [&](int from, int to) { voice->BeamPostStep(from, to); });
            if (!waiting)
                voice->ClearUpdateFlags(4);
        }
        BreakVoiceSpans(restricted);
    }
    if (restricted) {
        if (first <= last)
            FormSpans(first, last, true);
        // Every bar stands placed by now, the bars after these too: a tie of such a bar that
        // runs on into the next bar within its system ends there, as in a format from scratch.
        for (const int bar : layout._tieBarsLaidOut)
            if (bar < first || bar > last)
                for (Voice* voice : _piece._voices)
                    voice->LayoutTies(bar, bar, -1);
    } else {
        FormSpans(0, -1);
    }
    // With the lyrics, beams and bars in place, what hangs on the notes is moved clear of
    // the music before the extents are measured, so that the rows make room for it.
    // Each system looks up the spans that start in its bars, not every span of the piece; the
    // index holds those of the bars laid out.
    const Autoplace::SpanIndex spans(_piece, first, last);
    for (auto& system : layout._systems)
        if (laidOut(*system)) {
            system->RefreshRows();
            Autoplace::PlaceSystem(*system, spans, false, &layout);
        }
    // The voltas cut for the new systems stand over the extents of these bars.
    UpdateVerticalExtents(first, last);
    UpdateAfterLineBreak();
    // Staves the user placed by hand stay there while their systems keep their bars.
    RestoreStaffPositions();
    bool staffMoved = false;
    for (int i = 0; i < layout.NumSystems(); ++i) {
        SystemLine& system = *layout.GetSystem(i);
        if (laidOut(system)) {
            system.MeasureRows(&spans);
            system._staffMoved = _piece._detectStaffCollision && !_piece._staffPositions.Contains(i)
                                 && system.EnforceStaffDistances();
            system.UpdateBounds();
        }
        staffMoved = system._staffMoved || staffMoved;
    }
    // A system taller than the page takes in the distances between its staves.
    if (FitSystemsToPage(first, last))
        staffMoved = true;
    // What crosses staves was formed before the rows had their places: formed again there,
    // in every system (the forming takes all of a voice's beams). The staff bars of a system
    // kept as it was stand where its rows are, unless the staff positions set by hand moved them.
    for (int i = 0; i < layout.NumSystems(); ++i)
        if (laidOut(*layout.GetSystem(i)) || _piece._staffPositions.Contains(i))
            PlaceStaffBarsAtRows(*layout.GetSystem(i));
    if (staffMoved || layout.NumSystems() > 0)
        ReformCrossStaffSpans();
    else
        RefreshCrossStaffSpans();
    // The beams between the staves took their final places with the rows: the marks in the gap
    // between two staves are placed again against them, where a voice crosses its staves.
    bool crossing = false;
    for (const Voice* voice : _piece._voices)
        crossing = crossing || voice->IsCrossStaff();
    if (crossing)
        for (auto& system : layout._systems)
            if (laidOut(*system) && system->NumRows() > 1)
                Autoplace::PlaceSystem(*system, spans, true);
    if (breakLines || (restricted && first <= last)) {
        _piece.SetUpdateFlags(Piece::kPages);
        layout._pagesValid = false;
    }
    _piece.ClearUpdateFlags(Piece::kLineBreaks | Piece::kJustify | Piece::kPrepareBars);
    ComputeSystemDistances();
    KeepNumberMarks(first, last, restricted);
}

void PieceLayouter::KeepNumberMarks(int first, int last, bool restricted)
{
    PieceLayout& layout = _piece.GetLayout();
    std::vector<SystemLine::NumberMark>& marks = layout._numberMarks;
    const int bars = _piece.NumBars();
    if (!restricted || (first <= 0 && last >= bars - 1)) {
        first = 0;
        last = bars - 1;
        marks.assign(static_cast<size_t>(std::max(bars, 0)), SystemLine::NumberMark());
    } else if (static_cast<int>(marks.size()) != bars) {
        // Known for some bars only: not known.
        marks.clear();
        return;
    }
    for (int b = std::max(first, 0); b <= last && b < bars; ++b)
        marks[static_cast<size_t>(b)] = SystemLine::NumberMarkOf(_piece, b, true);
}

void PieceLayouter::WidenOverRenumberedSystems(int& first, int& last)
{
    PieceLayout& layout = _piece.GetLayout();
    std::vector<SystemLine::NumberMark>& marks = layout._numberMarks;
    const bool known = static_cast<int>(marks.size()) == _piece.NumBars();
    int from = first, to = last;
    for (const auto& system : layout._systems) {
        if (system->Holds(first, last))
            continue;
        bool same = known;
        for (int b = std::max(system->_firstBar, 0); same && b <= system->_lastBar && b < _piece.NumBars(); ++b) {
            SystemLine::NumberMark& kept = marks[static_cast<size_t>(b)];
            SystemLine::NumberMark now = SystemLine::NumberMarkOf(_piece, b, false);
            if (now.shown == kept.shown && (!now.shown || now.text == kept.text))
                continue;
            if (!now.shown && !kept.shown)
                continue;
            now = SystemLine::NumberMarkOf(_piece, b, true);
            same = now.shown == kept.shown && (!now.shown || now.box == kept.box);
            if (same)
                kept = std::move(now);
        }
        if (!same) {
            from = std::min(from, system->_firstBar);
            to = std::max(to, system->_lastBar);
        }
    }
    first = from;
    last = to;
}

void PieceLayouter::UpdateVerticalExtents(int first, int last)
{
    // The accidentals reach beyond the heads: the staves keep apart by where they are printed.
    // The notes the layout keeps as its last layout placed them, with their marks, reach where
    // they were measured to reach then.
    const PieceLayout& layout = _piece.GetLayout();
    for (Voice* voice : _piece._voices)
        layout.ForEachPlacedRun(*voice, first, last, [&](int from, int to) {
            voice->CalcBarExtents(from, to);
            ExtendBarExtentsByAccidentals(*voice, from, to);
        });
    for (MasterStaff* staff : _piece._staves) {
        staff->UpdateBarExtents(first, last);
        for (int b = std::max(first, 0); b <= last && b < staff->NumBars(); ++b)
            if (StaffBar* bar = staff->GetStaffBar(b))
                bar->CalcAdditionsYRange();
    }
}

void PieceLayouter::FinishBar(int bar)
{
    for (Voice* v : _piece._voices)
        if (bar < v->GetBarCount())
            v->PlaceEventsInBar(bar);
    PlaceChordSymbols(_piece, bar);
}

void PieceLayouter::UpdateBarLineNumbers(bool continuous)
{
    const PieceLayout* layout = _piece.FindLayout();
    if (!layout)
        return;
    for (size_t i = 0; i < layout->_systems.size(); ++i) {
        const SystemLine& s = *layout->_systems[i];
        for (int j = s._firstBar; j <= s._lastBar && j < _piece.NumBars(); ++j) {
            MasterBar* bar = _piece._barList.GetBarChecked(j);
            bar->_lineNumber = static_cast<int16_t>(continuous ? 0 : static_cast<int>(i));
            bar->_firstBarnumInLine = static_cast<int16_t>(s._firstBar);
            bar->_lastBarnumInLine = static_cast<int16_t>(s._lastBar);
            bar->_firstLineBar = j == s._firstBar ? 1 : 0;
        }
    }
}

void PieceLayouter::UpdateBarNumberVisibility()
{
    const bool numbering = _piece._barNumbersAtBar > 0 || _piece._barNumbersAtLine;
    for (int j = 0; j < _piece.NumBars(); ++j) {
        MasterBar* bar = _piece._barList.GetBarChecked(j);
        bool show = false;
        if (j == 0) {
            show = !_piece._hideFirstBarNumber || (numbering && _piece._barNumbersAtLine && bar->_number > 1);
        } else if (numbering) {
            show = (bar->_firstLineBar && _piece._barNumbersAtLine)
                || (_piece._barNumbersAtBar > 0 && bar->_number % _piece._barNumbersAtBar == 0
                    && (bar->_letterCount == 0 || bar->_letterIndex == 0));
        }
        bar->SetNumberShown(show);
    }
}
