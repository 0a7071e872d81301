// The arrangements of pages in the window: grids of each style, stepping through
// parts, page origins at a zoom, and the page under a point.
#include "core/app/AppSettings.h"
#include "layout/pages/BookView.h"

#include <gtest/gtest.h>

namespace {

// Keeps the settings the book view reads and writes and puts them back.
struct BookSettings
{
    bool extended = AppSettings::_extendedBookView, flip = AppSettings::_flipBookView;
    int style = AppSettings::_bookViewStyle;
    BookSettings()
    {
        AppSettings::_extendedBookView = true;
        AppSettings::_flipBookView = false;
    }
    ~BookSettings()
    {
        AppSettings::_extendedBookView = extended;
        AppSettings::_flipBookView = flip;
        AppSettings::_bookViewStyle = style;
    }
};

BookView Made(int style, int pages)
{
    BookView view;
    view._style = style;
    view.Init(21000, 29700, pages);
    return view;
}

TEST(BookView, EachStyleArrangesItsGridAndParts)
{
    BookSettings keep;
    struct Case
    {
        int style, pages, columns, rows, perPart, parts;
    };
    const Case cases[] = {
        {BookView::kOnePage, 5, 1, 1, 1, 5},   {BookView::kRow, 5, 5, 1, 5, 1},
        {BookView::kColumn, 5, 1, 5, 5, 1},    {BookView::kPairs, 5, 2, 1, 2, 3},
        {BookView::kTwoPerRow, 5, 2, 3, 6, 1}, {BookView::kFourPerRow, 5, 4, 2, 8, 1},
        {BookView::kFourPerRow, 8, 4, 2, 8, 1}, {BookView::kPairs, 4, 2, 1, 2, 2},
    };
    for (const Case& c : cases) {
        const BookView view = Made(c.style, c.pages);
        EXPECT_EQ(view._columns, c.columns) << "style " << c.style;
        EXPECT_EQ(view._rows, c.rows) << "style " << c.style;
        EXPECT_EQ(view._pagesPerPart, c.perPart) << "style " << c.style;
        EXPECT_EQ(view._numParts, c.parts) << "style " << c.style;
        EXPECT_EQ(view.NumCells(), c.columns * c.rows);
    }
}

TEST(BookView, PairsStepThroughTheDocumentTwoPagesAtATime)
{
    BookSettings keep;
    BookView view = Made(BookView::kPairs, 5);
    EXPECT_EQ(view.NextPart(), 2);
    EXPECT_EQ(view._firstPage, 2);
    EXPECT_EQ(view.NextPart(), 2);
    EXPECT_EQ(view._firstPage, 4);
    EXPECT_EQ(view.NextPart(), 0);
    EXPECT_EQ(view.GetShownRange(), std::make_pair(4, 4));
    EXPECT_EQ(view.PreviousPart(), -2);
    EXPECT_EQ(view._firstPage, 2);
    view.ShowPage(0);
    EXPECT_EQ(view._firstPage, 0);
    EXPECT_EQ(view.PreviousPart(), 0);
    view.ShowPage(3);
    EXPECT_TRUE(view.IsShown(3));
    EXPECT_TRUE(view.IsShown(2));
    EXPECT_FALSE(view.IsShown(4));
    EXPECT_EQ(view.IndexInPart(3), 1);
}

TEST(BookView, StylesAreLimitedToThoseOffered)
{
    BookSettings keep;
    AppSettings::_extendedBookView = false;
    BookView view = Made(BookView::kRow, 4);
    view.SetStyle(5);
    EXPECT_EQ(view.GetStyle(), BookView::kColumn);
    EXPECT_EQ(AppSettings::_bookViewStyle, BookView::kColumn);
    view.SetStyle(-1);
    EXPECT_EQ(view.GetStyle(), BookView::kOnePage);
    view.SetStyle(2);
    view.NextStyle();   // wraps after the three offered styles
    EXPECT_EQ(view.GetStyle(), BookView::kOnePage);
    AppSettings::_extendedBookView = true;
    view.SetStyle(5);
    EXPECT_EQ(view.GetStyle(), BookView::kFourPerRow);
    view.ResetStyle();
    EXPECT_EQ(view.GetStyle(), BookView::kOnePage);
}

TEST(BookView, PageIndexesOutsideTheDocumentAreMarked)
{
    BookSettings keep;
    BookView view = Made(BookView::kOnePage, 3);
    EXPECT_EQ(view.GetPageIndex(-1), -2);
    EXPECT_EQ(view.GetPageIndex(0), 0);
    EXPECT_EQ(view.GetPageIndex(2), 2);
    EXPECT_EQ(view.GetPageIndex(3), -1);
}

TEST(BookView, StepsAndOffsetsFollowTheGapsAtTheZoom)
{
    BookSettings keep;
    BookView row = Made(BookView::kRow, 3);
    row._spread = false;
    const CPoint total = row.GetTotalSize(0.01);
    // (gap + gap) / 2 + width = 23000 at 0.01 pixels per unit
    EXPECT_EQ(row._columnStep, 230);
    EXPECT_EQ(row._rowStep, 307);
    EXPECT_EQ(row._oddOffset, 10);
    EXPECT_EQ(row._evenOffset, 10);
    EXPECT_EQ(total, CPoint(690, 307 - 10));
    EXPECT_EQ(row.GetPageOrigin(2), CPoint(10 + 2 * 230, 0));

    BookView pairs = Made(BookView::kPairs, 4);   // spread, no gap between the pair
    pairs.GetTotalSize(0.01);
    EXPECT_EQ(pairs._columnStep, 210);
    EXPECT_EQ(pairs._oddOffset, 0);
    EXPECT_EQ(pairs.GetPageOrigin(3), CPoint(210, 0));

    BookView four = Made(BookView::kFourPerRow, 6);
    four._spread = false;
    four.GetTotalSize(0.01);
    EXPECT_EQ(four.GetPageOrigin(5), CPoint(10 + 230, 307));

    // Flipped pages swap the offsets of even and odd places.
    BookView two = Made(BookView::kTwoPerRow, 4);
    two._spread = false;
    two.GetTotalSize(0.01);
    EXPECT_EQ(two.GetPageOrigin(1), CPoint(10 + 220, 0));
    AppSettings::_flipBookView = true;
    EXPECT_EQ(two.GetPageOrigin(1), CPoint(220, 0));
    EXPECT_EQ(two.GetPageOrigin(0), CPoint(10, 0));
}

TEST(BookView, APointFindsThePageUnderItOrNone)
{
    BookSettings keep;
    BookView view = Made(BookView::kTwoPerRow, 3);
    view._spread = false;
    view.GetTotalSize(0.01);   // columns of 220, rows of 307
    CPoint p(230, 320);
    EXPECT_EQ(view.PageFromPoint(p, false), -1);   // the fourth cell holds no page
    EXPECT_EQ(p, CPoint(-1, -1));
    p = CPoint(50, 320);
    EXPECT_EQ(view.PageFromPoint(p, false), 2);
    EXPECT_EQ(p, CPoint(50, 13));
    p = CPoint(240, 20);
    EXPECT_EQ(view.PageFromPoint(p, false), 1);
    EXPECT_EQ(p, CPoint(20 - 10, 20));
    p = CPoint(900, 20);   // right of the last column
    EXPECT_EQ(view.PageFromPoint(p, false), -1);
    p = CPoint(20, 2000);  // below the last row
    EXPECT_EQ(view.PageFromPoint(p, false), -1);
    p = CPoint(-5, 20);
    EXPECT_EQ(view.PageFromPoint(p, false), -1);
    p = CPoint(240, 20);
    EXPECT_EQ(view.PageFromPoint(p, true), 0);
    EXPECT_EQ(p, CPoint(240, 20));

    BookView single = Made(BookView::kOnePage, 4);
    single.GetTotalSize(0.01);
    single.ShowPage(2);
    p = CPoint(5000, 5000);
    EXPECT_EQ(single.PageFromPoint(p, false), 2);
}

TEST(BookView, PairSidesDependOnTheStyleAndTheFlip)
{
    BookSettings keep;
    BookView view = Made(BookView::kPairs, 4);
    EXPECT_TRUE(view.IsLeftOfPair(0));
    EXPECT_TRUE(view.IsRightOfPair(1));
    AppSettings::_flipBookView = true;
    EXPECT_TRUE(view.IsLeftOfPair(0));   // pairs keep their sides
    view.SetStyle(BookView::kTwoPerRow);
    EXPECT_FALSE(view.IsLeftOfPair(0));
    EXPECT_TRUE(view.IsRightOfPair(0));
    view.SetStyle(BookView::kColumn);
    EXPECT_FALSE(view.IsLeftOfPair(0));
    EXPECT_FALSE(view.IsRightOfPair(1));
    view.SetStyle(BookView::kTwoPerRow);
    view.SetSpread(false);
    EXPECT_FALSE(view.IsLeftOfPair(0));
    EXPECT_FALSE(view.IsRightOfPair(0));
}

TEST(BookView, ANewPageCountRearrangesTheViewsThatShowAllPages)
{
    BookSettings keep;
    BookView row = Made(BookView::kRow, 3);
    EXPECT_FALSE(row.SetPageCount(3));
    EXPECT_TRUE(row.SetPageCount(5));
    EXPECT_EQ(row._columns, 5);
    BookView pairs = Made(BookView::kPairs, 6);
    pairs.ShowPage(5);
    EXPECT_EQ(pairs._firstPage, 4);
    EXPECT_FALSE(pairs.SetPageCount(3));   // the part moves back to the last page
    EXPECT_EQ(pairs._firstPage, 2);
    EXPECT_TRUE(pairs.SetPageSize(14800, 21000));
    EXPECT_FALSE(pairs.SetPageSize(14800, 21000));
}

} // namespace
