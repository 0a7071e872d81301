// SelectionIterator.cpp: walking and reshaping a piece's selection.
#include "commands/selection/SelectionIterator.h"

#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>

SelectionIterator::SelectionIterator(Piece& piece) : _piece(piece)
{
    if (!HasSelection(piece))
        return;
    if (!piece._selectedBlocks.empty()) {
        BlockToEventRanges(piece);
        _blockConverted = true;
    }
    for (const EventRange& range : piece._selectedRanges)
        for (Event* e = range.first; e; e = e->_next) {
            _events.push_back(e);
            if (e == range.last)
                break;
        }
}

SelectionIterator::~SelectionIterator()
{
    if (_blockConverted)
        _piece._selectedRanges.clear();
}

bool SelectionIterator::Next()
{
    if (_index == -1) {
        _index = 0;
        return Count() > 0;
    }
    ++_index;
    return _index < Count();
}

bool HasSelection(const Piece& piece) { return !piece._selectedRanges.empty() || !piece._selectedBlocks.empty(); }

bool SelectionReach(const Piece& piece, int& firstStaff, int& lastStaff, int& first, int& last)
{
    firstStaff = piece.NumStaves();
    lastStaff = -1;
    first = piece.NumBars();
    last = -1;
    for (const EventRange& range : piece._selectedRanges) {
        if (!range.first || !range.last || !range.first->GetVoice())
            return false;
        const int staff = range.first->GetVoice()->GetStaffIndex();
        firstStaff = std::min(firstStaff, staff);
        lastStaff = std::max(lastStaff, staff);
        const int a = range.first->_ibar, b = range.last->_ibar;
        first = std::min({first, a, b});
        last = std::max({last, a, b});
    }
    for (const SelectedBlock& block : piece._selectedBlocks) {
        firstStaff = std::min(firstStaff, static_cast<int>(block.firstStaff));
        lastStaff = std::max(lastStaff, static_cast<int>(block.lastStaff));
        first = std::min(first, static_cast<int>(block.firstBar));
        last = std::max(last, static_cast<int>(block.lastBar));
    }
    firstStaff = std::max(firstStaff, 0);
    lastStaff = std::min(lastStaff, piece.NumStaves() - 1);
    first = std::max(first, 0);
    last = std::min(last, piece.NumBars() - 1);
    return firstStaff <= lastStaff && first <= last;
}

void BlockToEventRanges(Piece& piece)
{
    if (piece._selectedBlocks.empty())
        return;
    const SelectedBlock block = piece._selectedBlocks.front();
    for (int s = block.firstStaff; s <= block.lastStaff && s < piece.NumStaves(); ++s) {
        if (s < 0)
            continue;
        for (Voice* voice : piece.GetStaff(s)->_voices) {
            if (!voice)
                continue;
            Event* first = nullptr;
            Event* last = nullptr;
            voice->GetEventRange(block.firstBar, block.lastBar, first, last);
            if (first && last)
                piece._selectedRanges.push_back({first, last});
        }
    }
}

namespace {

void TakeBlockAsRanges(Piece& piece)
{
    if (piece._selectedBlocks.empty())
        return;
    BlockToEventRanges(piece);
    piece._selectedBlocks.clear();
}

} // namespace

void SplitSelectionRanges(Piece& piece, int n)
{
    piece.SplitSelection(n);
}

void FilterSelection(Piece& piece, int mode)
{
    TakeBlockAsRanges(piece);
    auto passes = [mode](const Event* e) { return mode == 0 ? e->IsRest() : !e->IsRest(); };
    std::vector<EventRange> kept;
    for (const EventRange& range : piece._selectedRanges) {
        EventRange run;
        for (Event* e = range.first; e; e = e->_next) {
            if (passes(e)) {
                if (!run.first)
                    run.first = e;
                run.last = e;
            } else if (run.first) {
                kept.push_back(run);
                run = {};
            }
            if (e == range.last)
                break;
        }
        if (run.first)
            kept.push_back(run);
    }
    piece._selectedRanges = std::move(kept);
}
