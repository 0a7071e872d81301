// PieceLayoutRecord.h: what formatting leaves a piece that the document reads and
// keeps itself: the records of the piece's page frames, the width of its systems,
// and where each system stands. The systems themselves are the layout library's
// (layout/format/PieceLayout.h, whose PieceLayout is this record); the document
// reads a system's place through the installed layout operations.
#pragma once

#include <vector>

class PieceLayout;
class SystemLine;

// One page frame of a piece: which systems it holds and where they may go.
struct PageRecord
{
    int firstSystem = 0;
    int lastSystem = 0;
    int x = 0;
    int top = 0;
    int width = 0;
    int bottom = -1;
    int availableHeight = -1;
};

// Where a system stands on its page (its y is its first staff's reference line) and
// the bars it holds.
struct SystemPlace
{
    int x = 0;
    int y = 0;
    int width = 0;
    int boundsTop = 0;          // the box of its rows, from y
    int boundsBottom = 0;
    int pageIndex = -1;         // -1 before page breaking
    int firstBar = 0;
    int lastBar = 0;
};

class PieceLayoutRecord
{
public:
    virtual ~PieceLayoutRecord() = default;
    virtual int NumSystems() const = 0;
    virtual SystemLine* GetSystem(int i) const = 0;     // throws std::out_of_range
    // The whole of what formatting keeps per piece.
    virtual PieceLayout& Layout() = 0;
    virtual const PieceLayout& Layout() const = 0;

    std::vector<PageRecord> _pages;
    int _systemWidth = 0;               // the width line breaking works with
};
