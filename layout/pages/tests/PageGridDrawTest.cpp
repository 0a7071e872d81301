// The page grid drawn on a page: lines coloured by their number from the grid's
// start, dots at the snapping points, and nothing while the grid is hidden.
#include "document/PageGrid.h"
#include "layout/pages/PageGridDraw.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/Golden.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageGridDraw, LinesAreColouredByTheirNumberFromTheStart)
{
    PageGrid grid;
    grid.visible = true;
    grid.origintype = PageGrid::kPaperCorner;
    grid.delta = CPoint(100, 100);
    RecordingDC dc;
    dc.SetScale(0.1f);
    // The lines on the top and left edge are counted but not drawn.
    DrawPageGrid(dc, grid, CRect(0, 0, 1250, 350), CPoint(0, 0));
    ExpectMatchesGolden(dc.Text(), "layout/pages/tests/data/page-grid-lines.txt");
    const std::string& text = dc.Text();
    EXPECT_EQ(text.find("line 0,0"), std::string::npos);
    EXPECT_NE(text.find("line 100,0 100,35 w=0 color=#96ACFA"), std::string::npos) << text;   // line 10
}

TEST(PageGridDraw, DotsStartAtTheGridStartAndAreSnappingPoints)
{
    PageGrid grid;
    grid.visible = true;
    grid.active = true;
    grid.type = 1;
    grid.origin = CPoint(150, 250);
    grid.origintype = PageGrid::kOwnOrigin;
    grid.delta = CPoint(200, 300);
    RecordingDC dc;
    dc.SetScale(0.1f);
    DrawPageGrid(dc, grid, CRect(100, 0, 700, 900), CPoint(0, 0));
    ExpectMatchesGolden(dc.Text(), "layout/pages/tests/data/page-grid-dots.txt");
    // The first dot at or beyond the area's corner, in steps from the grid's own origin.
    EXPECT_EQ(dc.Text().find("pixel "), dc.Text().find("pixel 15,25 "));
    CPoint p(340, 570);
    grid.Snap(p, CPoint(0, 0));
    EXPECT_EQ(p, CPoint(350, 550));
}

TEST(PageGridDraw, AnInvisibleGridDrawsNothing)
{
    PageGrid grid;
    grid.delta = CPoint(0, 0);   // and a zero step never loops
    RecordingDC dc;
    DrawPageGrid(dc, grid, CRect(0, 0, 1000, 1000), CPoint(0, 0));
    grid.visible = true;
    DrawPageGrid(dc, grid, CRect(0, 0, 1000, 1000), CPoint(0, 0));
    EXPECT_EQ(dc.Text().find("line"), std::string::npos);
    EXPECT_EQ(dc.Text().find("pixel"), std::string::npos);
}

} // namespace
