// BookView.cpp: the page arrangements of the score window and the mapping
// between pages and device points.
#include "layout/pages/BookView.h"

#include "core/app/AppSettings.h"
#include "core/diag/Trace.h"

#include <algorithm>
#include <cmath>

namespace {

int BookViewRound(double v)
{
    return static_cast<int>(std::trunc(v + 0.5));
}

} // namespace

void BookView::Init(int pageWidth, int pageHeight, int numPages)
{
    _pageWidth = pageWidth;
    _pageHeight = pageHeight;
    _numPages = numPages;
    Arrange();
    ShowPage(0);
}

bool BookView::SetPageSize(int width, int height)
{
    if (width == _pageWidth && height == _pageHeight)
        return false;
    _pageWidth = width;
    _pageHeight = height;
    Arrange();
    return true;
}

bool BookView::SetPageCount(int n)
{
    if (n == _numPages)
        return false;
    _numPages = n;
    if (_firstPage >= n) {
        Arrange();
        ShowPage(n - 1);
    }
    if (_style == kOnePage || _style == kPairs)
        return false;
    Arrange();
    return true;
}

int BookView::NumStyles()
{
    return AppSettings::_extendedBookView ? 6 : 3;
}

void BookView::SetStyle(int style)
{
    _style = std::clamp(style, 0, NumStyles() - 1);
    if (_numPages > 0)
        Arrange();
    AppSettings::_bookViewStyle = _style;
}

void BookView::NextStyle()
{
    ShowPage(0);
    _style = _style + 1 >= NumStyles() ? 0 : _style + 1;
    Arrange();
    AppSettings::_bookViewStyle = _style;
}

void BookView::Arrange()
{
    switch (_style) {
    case kOnePage:
        _columns = 1;
        _rows = 1;
        _numParts = _numPages;
        break;
    case kRow:
        _columns = _numPages;
        _rows = 1;
        _numParts = 1;
        _firstPage = 0;
        break;
    case kColumn:
        _columns = 1;
        _rows = _numPages;
        _numParts = 1;
        _firstPage = 0;
        break;
    case kPairs:
        _columns = 2;
        _rows = 1;
        _numParts = (_numPages + 1) / 2;
        break;
    case kTwoPerRow:
        _columns = 2;
        _rows = (_numPages + 1) / 2;
        _numParts = 1;
        _firstPage = 0;
        break;
    case kFourPerRow:
        _columns = 4;
        _rows = (_numPages + 3) / 4;
        _numParts = 1;
        _firstPage = 0;
        break;
    default:
        break;
    }
    _pagesPerPart = _columns * _rows;
    ComputeSteps();
}

void BookView::ComputeSteps()
{
    const int a = _spread ? _spreadGap : _gap;
    const int b = _gap;
    const double z = _zoom;
    switch (_style) {
    case kOnePage:
    case kColumn:
        _columnStep = BookViewRound(z * _pageWidth);
        _oddOffset = _evenOffset = 0;
        break;
    case kPairs:
    case kTwoPerRow:
        _columnStep = BookViewRound(z * (a / 2 + _pageWidth));
        _oddOffset = BookViewRound(z * a * 0.5);
        _evenOffset = 0;
        break;
    case kRow:
    case kFourPerRow:
        _columnStep = BookViewRound(z * ((a + b) / 2 + _pageWidth));
        _oddOffset = BookViewRound(z * a * 0.5);
        _evenOffset = BookViewRound(z * b * 0.5);
        if (_style == kFourPerRow)
            std::swap(_oddOffset, _evenOffset);
        break;
    default:
        break;
    }
    _rowStep = BookViewRound((_rowGap + _pageHeight) * z);
}

CPoint BookView::GetTotalSize(double zoom)
{
    _zoom = zoom;
    ComputeSteps();
    return CPoint(_columnStep * _columns, _rowStep * _rows - BookViewRound(_rowGap * _zoom));
}

int BookView::OffsetFor(int indexInPart) const
{
    bool even = indexInPart % 2 == 0;
    if (AppSettings::_flipBookView)
        even = !even;
    return even ? _evenOffset : _oddOffset;
}

CPoint BookView::GetPageOrigin(int page) const
{
    if (_pagesPerPart <= 0 || _columns <= 0)
        return CPoint(0, 0);
    const int n = page % _pagesPerPart;
    const int row = n / _columns;
    const int column = n % _columns;
    return CPoint(OffsetFor(n) + column * _columnStep, row * _rowStep);
}

int BookView::PageFromPoint(CPoint& point, bool firstPageOnly) const
{
    if (firstPageOnly)
        return 0;
    if (_pagesPerPart == 1 || _numPages == 1) {
        point.x -= OffsetFor(0);
        return _firstPage;
    }
    if (point.x >= 0 && point.y >= 0 && _rowStep > 0 && _columnStep > 0) {
        const int row = point.y / _rowStep;
        const int column = point.x / _columnStep;
        if (row < _rows && column < _columns) {
            const int page = column + row * _columns + _firstPage;
            if (page < _numPages) {
                point = CPoint(point.x % _columnStep - OffsetFor(column), point.y % _rowStep);
                return page;
            }
        }
    }
    point = CPoint(-1, -1);
    return -1;
}

int BookView::GetPageIndex(int k) const
{
    const int page = _firstPage + k;
    if (page < 0)
        return -2;
    if (page >= _numPages)
        return -1;
    return page;
}

int BookView::NextPart()
{
    if (_pagesPerPart > 0 && _firstPage + _pagesPerPart < _numPages) {
        _firstPage += _pagesPerPart;
        return _pagesPerPart;
    }
    return 0;
}

int BookView::PreviousPart()
{
    if (_firstPage >= 1) {
        _firstPage -= _pagesPerPart;
        return -_pagesPerPart;
    }
    return 0;
}

void BookView::ShowPage(int n)
{
    if (_pagesPerPart <= 0)
        return;
    while (n < _firstPage)
        _firstPage -= _pagesPerPart;
    while (n >= _firstPage + _pagesPerPart)
        _firstPage += _pagesPerPart;
}

std::pair<int, int> BookView::GetShownRange() const
{
    return {std::max(_firstPage, 0), std::min(_numPages - 1, _firstPage + _pagesPerPart - 1)};
}

bool BookView::PairSide(int n, bool left) const
{
    if (!_spread || _style == kOnePage || _style == kColumn)
        return false;
    bool even = n % 2 == 0;
    if (_style != kPairs && AppSettings::_flipBookView)
        even = !even;
    return left ? even : !even;
}

bool BookView::IsLeftOfPair(int n) const
{
    return PairSide(n, true);
}

bool BookView::IsRightOfPair(int n) const
{
    return PairSide(n, false);
}

void BookView::Dump() const
{
    Trace("\nBookview:\n");
    Trace("Darstellungs-Stil       %d\n", _style);
    Trace("Anzahl Seiten pro Part: %d\n", _pagesPerPart);
    Trace("Erste angezeigte Seite: %d\n", _firstPage);
    Trace("Dokumentseiten\t\t   %d\n", _numPages);
}
