// PieceBarEdits.cpp: bars split, joined and inserted at a block, the selected block deleted or cut,
// bars of one staff inserted and removed, imported tempo changes placed, fixed systems kept after a
// removal, and the small bar, volta, numbering and rest operations of a piece.
#include "document/Piece.h"

#include "core/diag/ProblemList.h"
#include "core/text/BoundedFormat.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/NumberText.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The longest stretch of music any voice fills in the bar, in ticks.
int FilledLength(const Piece& piece, int bar)
{
    int length = 0;
    for (const Voice* v : piece._voices)
        if (bar < v->GetBarCount())
            length = std::max(length, static_cast<int>(v->GetBarRecord(bar)._totalTicks));
    return length;
}

bool HasEventsInBar(const Voice& voice, int bar)
{
    if (bar >= voice.GetBarCount())
        return false;
    const Event* first = voice.GetBarRecord(bar)._first;
    return first && first->_ibar == bar;
}

// The music of `bar` flows on from the bar before. That bar is widened while it happens when
// both bars' music does not fit its meter, so nothing spills into the bar that goes next.
void JoinIntoPreviousBar(Piece& piece, int bar)
{
    MasterBarList& bars = piece.GetBarList();
    MasterBar* previous = bars.GetBar(static_cast<unsigned>(bar - 1));
    const int length = std::max(FilledLength(piece, bar - 1) + FilledLength(piece, bar), previous->_meter.GetBarLength());
    previous->_nominalLength = length;
    previous->_actualLength = length;
    bars.RecomputeStartTimes();
    for (Voice* voice : piece._voices)
        if (HasEventsInBar(*voice, bar))
            voice->RebarFrom(bar);
    previous->_nominalLength = previous->_meter.GetBarLength();
    bars.RecomputeStartTimes();
}

void MarkStaffBarsChanged(Piece& piece, int bar)
{
    for (MasterStaff* staff : piece._staves)
        if (bar >= 0 && bar <= staff->NumBars())
            staff->GetStaffBar(bar)->SetUpdateFlags(1);
}

}  // namespace

// -- bars across the piece

void Piece::InsertBarsAtBlock()
{
    if (_selectedBlocks.empty())
        return;
    const SelectedBlock block = _selectedBlocks.front();
    const int width = block.lastBar - block.firstBar + 1;
    if (width < 1)
        return;
    if (block.lastStaff - block.firstStaff + 1 == NumStaves()) {
        InsertBars(block.firstBar, width);
        return;
    }
    for (int staff = block.firstStaff; staff <= block.lastStaff; ++staff)
        InsertStaffBars(block.firstBar, width, staff);
}

void Piece::SplitBar(int bar, int length)
{
    if (bar < 0 || bar >= NumBars())
        throw std::out_of_range(FormatBounded(96, "bar index %d out of range (0 to %d)", bar, NumBars() - 1));
    if (!InsertBars(bar, 1))
        return;
    // The new bar is as long as the split asks while the music flows into it.
    MasterBar* first = _barList.GetBar(static_cast<unsigned>(bar));
    first->_nominalLength = length;
    _barList.RecomputeStartTimes();
    for (Voice* voice : _voices)
        voice->RebarFromPreviousBar(bar + 1);
    first->_nominalLength = first->_meter.GetBarLength();
    _barList.RecomputeStartTimes();
    // The old left barline stands before the new bar; the split point gets a single line.
    SetBarlineType(bar, GetBarlineType(bar + 1));
    SetBarlineType(bar + 1, 0);
    SyncStaffBarlines();
    AfterBarChange();
}

void Piece::JoinWithPreviousBar(int bar)
{
    if (bar < 1 || bar >= NumBars())
        throw std::out_of_range(FormatBounded(96, "bar index %d out of range (1 to %d)", bar, NumBars() - 1));
    JoinIntoPreviousBar(*this, bar);
    DeleteBars(bar, 1, 2);
}

void Piece::RemoveBarline(int bar)
{
    if (bar < 1 || bar >= NumBars())
        throw std::out_of_range(FormatBounded(96, "bar index %d out of range (1 to %d)", bar, NumBars() - 1));
    ClearSelection();
    JoinIntoPreviousBar(*this, bar);
    DeleteBars(bar, 1, 0);
}

bool Piece::DeleteBlock()
{
    if (_selectedBlocks.empty())
        return false;
    const SelectedBlock block = _selectedBlocks.front();
    const int a = std::clamp(block.firstBar, 0, NumBars() - 1);
    const int b = std::clamp(block.lastBar, a, NumBars() - 1);
    const bool allStaves = block.firstStaff == 0 && block.lastStaff + 1 == NumStaves();
    if (allStaves && HasFixedLines())
        AdaptFixedLinesToRemovedBars(a, b);
    _midiTracksValid = false;
    _location.Reset();
    if (allStaves) {
        DeleteBars(a, b - a + 1, 0);
    } else {
        for (int staff = std::max(0, block.firstStaff); staff <= block.lastStaff && staff < NumStaves(); ++staff)
            RemoveStaffBars(a, b, staff);
    }
    _fixedPageFrames.Clear();
    SetUpdateFlags(kAllFormatting);
    MarkStaffBarsChanged(*this, std::min(a, NumBars()));
    AfterBarChange();
    return true;
}

bool Piece::CutBlock()
{
    if (_selectedBlocks.empty())
        return false;
    CopyBlockAsOxel();
    return DeleteBlock();
}

// -- bars of one staff

bool Piece::InsertStaffBars(int bar, int count, int staff)
{
    if (staff < 0 || staff >= NumStaves())
        throw std::out_of_range(FormatBounded(96, "staff %d out of range (0 to %d)", staff, NumStaves() - 1));
    if (bar < 0 || bar > NumBars())
        throw std::out_of_range(FormatBounded(96, "bar index %d out of range (0 to %d)", bar, NumBars()));
    int added = 0;
    for (int i = 0; i < count; ++i, ++added)
        if (!AppendBar())
            break;
    if (added == 0)
        return false;
    GetStaff(staff)->InsertBarContents(bar, added);
    _barList.RecomputeStartTimes();
    return true;
}

void Piece::RemoveStaffBars(int first, int last, int staff)
{
    if (staff < 0 || staff >= NumStaves())
        throw std::out_of_range(FormatBounded(96, "staff %d out of range (0 to %d)", staff, NumStaves() - 1));
    if (first < 0 || last < first || last >= NumBars())
        throw std::out_of_range(FormatBounded(96, "bars %d to %d out of range (0 to %d)", first, last, NumBars() - 1));
    GetStaff(staff)->RemoveBarContents(first, last + 1);
    _barList.RecomputeStartTimes();
}

bool Piece::AppendBar()
{
    int count = 1;
    if (CheckBarLimit(count) == 2)
        return false;
    return AppendBars(1);
}

// -- fixed systems

void Piece::AdaptFixedLinesToRemovedBars(int first, int last)
{
    if (first < 0 || last < first || last >= NumBars())
        return;
    const int entries = static_cast<int>(_savedSystems.size());
    // The first bar of each fixed system.
    std::vector<int> starts(static_cast<size_t>(entries) + 1, 0);
    for (int i = 0; i < entries; ++i)
        starts[static_cast<size_t>(i) + 1] = starts[static_cast<size_t>(i)] + _savedSystems[static_cast<size_t>(i)];
    // The bars carry the system they stand in on the pages. In roll view they carry the one
    // roll-view system instead, and the fixed list, which the pages follow, tells the system.
    const auto systemOf = [&](int bar) {
        if (!_rollView)
            return static_cast<int>(_barList.GetBar(static_cast<unsigned>(bar))->_lineNumber);
        const auto after = std::upper_bound(starts.begin(), starts.end(), bar);
        return static_cast<int>(after - starts.begin()) - 1;
    };
    const int b = systemOf(first);
    const int l = systemOf(last);
    if (b >= entries)
        return;
    if (b < 0) {
        ReportProblem("Error in Piece::AdaptFixedLinesToRemovedBars()");
        _savedSystems.clear();
        return;
    }
    // Only systems the page layout has (when it has any) are changed.
    const int systems = _rollView ? entries : NumSystems();
    for (int i = b; i <= l && i < entries && (systems == 0 || i < systems); ++i) {
        const int systemFirst = starts[static_cast<size_t>(i)];
        const int systemLast = starts[static_cast<size_t>(i) + 1] - 1;
        int kept = 0;
        if (i == b)
            kept += first - systemFirst;
        if (i == l)
            kept += systemLast - last;
        _savedSystems[static_cast<size_t>(i)] = std::max(kept, 0);
    }
    _savedSystems.erase(std::remove(_savedSystems.begin(), _savedSystems.end(), 0), _savedSystems.end());
    if (_savedSystems.size() == 1 && _savedSystems.front() == 1 && NumBars() == 1)
        _savedSystems.clear();
}

void Piece::ClipSelectionToBars()
{
    if (!_selectedBlocks.empty() && _selectedBlocks.front().lastBar >= NumBars())
        _selectedBlocks.front().lastBar = NumBars() - 1;
}

// -- tempo changes of an import

void Piece::PlaceImportedTempoChanges(bool createTexts)
{
    for (size_t i = 0; i < _tempoChanges.size(); ++i) {
        TempoChange& change = _tempoChanges[i];
        // The import keeps the time from the start of the piece in the time field.
        const auto [bar, time] = _barList.FindBarAtTime(change.position.time);
        if (bar < 0 || bar >= NumBars()) {
            _tempoChanges.erase(_tempoChanges.begin() + static_cast<long>(i), _tempoChanges.end());
            break;
        }
        change.position = BarTime{bar, time};
        if (!createTexts || change.tempo <= 0)
            continue;
        MasterBar* master = _barList.GetBar(static_cast<unsigned>(bar));
        TextParams params;
        if (_pStyles && _pStyles->SlotCount() > 19)
            params = TextParams::TextParamsForStyle(_pStyles, TextStyleRef(19, 0));
        params._text = "\\note{4} = " + RoundedFloatText(60000000.0 / change.tempo);
        auto text = std::make_unique<MBarText>(master, _pStyles, params);
        text->xmode = SpannedPosition::SCALED;
        text->xorig = SpannedPosition::INNER;
        const int nominal = master->_nominalLength > 0 ? master->_nominalLength : master->_meter.GetBarLength();
        const double unit = _refStaff >= 0 && _refStaff < NumStaves() ? GetStaff(_refStaff)->_unit : 1.0;
        text->SetPosition(nominal > 0 ? time * 1000 / nominal : 0, -static_cast<int>(std::lround(600 * unit)));
        master->AddAddition(text.release());
    }
}

// -- line-break wishes

std::string Piece::BreakBarsText() const
{
    std::vector<int> wanted, forbidden;
    CollectBreakBars(wanted, forbidden);
    return BarListText(wanted, " ");
}

std::string Piece::NoBreakBarsText() const
{
    std::vector<int> wanted, forbidden;
    CollectBreakBars(wanted, forbidden);
    return BarListText(forbidden, " ");
}

void Piece::ClearLineBreakWishes()
{
    for (int i = 0; i <= NumBars(); ++i)
        _barList.GetBar(static_cast<unsigned>(i))->_lineBreakWish = 0;
}

// -- bar attributes and voltas

int Piece::GetBarlineType(int bar) const
{
    // The end bar (index NumBars()) carries the closing barline that SetBarlineType sets.
    if (bar == NumBars())
        return _barList.GetEndBar()->_barlineType;
    return _barList.GetBarChecked(bar)->_barlineType;
}

int Piece::CompareMeter(const Meter& meter, int bar) const
{
    const Meter& own = _barList.GetBarChecked(bar)->_meter;
    if (own == meter)
        return 0;
    return own.GetBarLength() == meter.GetBarLength() ? 1 : 2;
}

const Volta& Piece::GetVolta(int index) const
{
    if (index < 0 || index >= static_cast<int>(_voltas.size()))
        throw std::out_of_range(FormatBounded(96, "volta %d out of range (0 to %d)", index,
                                              static_cast<int>(_voltas.size()) - 1));
    return *_voltas[static_cast<size_t>(index)];
}

bool Piece::DeleteVoltaOfBar(const MasterBar* bar)
{
    for (int i = 0; i < NumBars(); ++i)
        if (_barList.GetBar(static_cast<unsigned>(i)) == bar)
            return DeleteVoltaAtBar(i);
    return false;
}

// -- numbering continued from the previous piece

void Piece::RenumberRehearsalMarks()
{
    _barList.RenumberRehearsalMarks(_rehearsalStyle.start);
}

int Piece::LastRehearsalNumber() const
{
    return _barList.LastRehearsalNumber();
}

void Piece::ContinueRehearsalNumbering()
{
    const int index = _pDoc ? _pDoc->GetPieceIndex(this) : -1;
    if (index < 1)
        return;
    _rehearsalStyle.start = static_cast<int16_t>(_pDoc->GetPiece(index - 1)->LastRehearsalNumber() + 1);
    RenumberRehearsalMarks();
}

void Piece::ContinueBarNumbering()
{
    const int index = _pDoc ? _pDoc->GetPieceIndex(this) : -1;
    if (index < 1)
        return;
    const Piece* previous = _pDoc->GetPiece(index - 1);
    if (previous->NumBars() < 1)
        return;
    const MasterBar* last = previous->_barList.GetBar(static_cast<unsigned>(previous->NumBars() - 1));
    // The first bar goes on from the number after the previous piece's last bar (and its
    // multi-bar rest).
    _barList.GetBar(0)->SetStep(static_cast<short>(last->_number + std::max<int>(last->_barCount, 1)));
    _barList.NumberBars();
}

void Piece::ContinueNumbering()
{
    ContinueRehearsalNumbering();
    ContinueBarNumbering();
}

// -- rests

void Piece::FillRests(int firstBar, int lastBar, int firstStaff, int lastStaff)
{
    firstBar = std::max(firstBar, 0);
    lastBar = std::min(lastBar, NumBars() - 1);
    firstStaff = std::max(firstStaff, 0);
    lastStaff = std::min(lastStaff, NumStaves() - 1);
    for (int s = firstStaff; s <= lastStaff; ++s) {
        MasterStaff* staff = GetStaff(s);
        if (staff->_voices.empty())
            continue;
        Voice* first = staff->_voices.front();
        for (int b = firstBar; b <= lastBar; ++b)
            if (b < first->GetBarCount() && staff->AllVoicesEmptyInBar(b)) {
                first->InsertBarRest(b);
                first->SetUpdateFlags(12);
            }
    }
}

void Piece::FillWithRests()
{
    FillRests(0, NumBars() - 1, 0, NumStaves() - 1);
    SetUpdateFlags(kAllFormatting);
    RequestReformat();
}
