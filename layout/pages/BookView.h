// BookView.h: how the score window arranges the document's pages on the screen:
// one page at a time, all in a row or a column, pairs like an opened book, or all
// pages two or four to a row; where each page lies at a zoom and which page a
// screen point falls on.
#pragma once

#include "core/stream/CPoint.h"

#include <cstdint>
#include <utility>

class BookView
{
public:
    enum Style : int32_t {
        kOnePage = 0, kRow = 1, kColumn = 2, kPairs = 3, kTwoPerRow = 4, kFourPerRow = 5,
    };

    void Init(int pageWidth, int pageHeight, int numPages);
    bool SetPageSize(int width, int height);          // false when unchanged
    bool SetPageCount(int n);                         // true when the whole arrangement changed
    // The number of styles the window offers: 3, or 6 with "extendedBookView".
    static int NumStyles();
    void SetStyle(int style);
    void NextStyle();
    void ResetStyle() { _style = kOnePage; }
    int GetStyle() const { return _style; }

    // The size of everything shown, in device pixels at the zoom (which is kept).
    CPoint GetTotalSize(double zoom);
    CPoint GetPageOrigin(int page) const;
    // The page under a device point; the point becomes relative to that page. -1 (and the
    // point (-1, -1)) for a point beside every page. With `firstPageOnly` page 0, the point kept.
    int PageFromPoint(CPoint& point, bool firstPageOnly) const;
    int NumCells() const { return _columns * _rows; }
    int GetPageIndex(int k) const;                    // -2 before the first page, -1 after the last
    int NextPart();                                   // the pages moved on, 0 at the end
    int PreviousPart();                               // minus the pages moved back, 0 at the start
    void ShowPage(int n);
    bool IsShown(int n) const { return n >= _firstPage && n < _firstPage + _pagesPerPart; }
    std::pair<int, int> GetShownRange() const;
    int IndexInPart(int n) const { return _pagesPerPart > 0 ? n % _pagesPerPart : 0; }
    bool IsLeftOfPair(int n) const;
    bool IsRightOfPair(int n) const;
    void ToggleSpread() { _spread = !_spread; }
    void SetSpread(bool spread) { _spread = spread; }
    void Dump() const;

    void Arrange();
    void ComputeSteps();

    int32_t _numPages = 0;
    int32_t _pageWidth = 0, _pageHeight = 0;
    double _zoom = 0.0;
    int32_t _gap = 2000;
    int32_t _rowGap = 1000;
    int32_t _spreadGap = 0;
    int32_t _style = kRow;
    bool _spread = true;
    int32_t _rows = 1, _columns = 1;
    int32_t _numParts = 1;
    int32_t _firstPage = 0;
    int32_t _pagesPerPart = -1;
    int32_t _columnStep = 0, _rowStep = 0;
    int32_t _oddOffset = 0, _evenOffset = 0;

private:
    // The x offset of a page by its place in the part (even or odd), sides swapped when flipped.
    int OffsetFor(int indexInPart) const;
    bool PairSide(int n, bool left) const;
};
