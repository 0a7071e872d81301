// SelectionIterator.h: the selected events of a piece as one flat list, visited in order.
#pragma once

#include <cstddef>
#include <vector>

class Event;
class Piece;

// Takes its list once, at construction: events a command deletes or replaces
// while walking stay in the list but are not visited again (the walk only
// moves forward). A selected block is turned into event ranges for the walk
// and those ranges are dropped again at the end (the block stays selected).
class SelectionIterator
{
public:
    explicit SelectionIterator(Piece& piece);
    ~SelectionIterator();
    SelectionIterator(const SelectionIterator&) = delete;
    SelectionIterator& operator=(const SelectionIterator&) = delete;

    bool Next();
    Event* Current() const { return _events[static_cast<std::size_t>(_index)]; }
    void SetToEnd() { _index = Count(); }
    int Count() const { return static_cast<int>(_events.size()); }

private:
    std::vector<Event*> _events;
    bool _blockConverted = false;
    int _index = -1;
    Piece& _piece;
};

// The piece's selection helpers of the selection commands.
bool HasSelection(const Piece& piece);
// The staves and bars the selection spans, its ranges' and its blocks'; false without a selection.
bool SelectionReach(const Piece& piece, int& firstStaff, int& lastStaff, int& first, int& last);
// Block 0 as event ranges: staff by staff, within a staff voice by voice.
void BlockToEventRanges(Piece& piece);
// Block 0 into event ranges, the block list emptied, every range cut into runs of n events.
void SplitSelectionRanges(Piece& piece, int n);
// Block 0 into event ranges, the block list emptied, every range replaced by its
// maximal runs of rests (mode 0) or of other events (mode 1).
void FilterSelection(Piece& piece, int mode);
