// The placing grids: snapping to the page grid from each start, and both grids'
// binary and Oxel forms.
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "document/PageGrid.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

template <typename Grid>
std::string Bytes(Grid grid)
{
    std::ostringstream out;
    BinaryStream s;
    s.OpenWrite(&out);
    grid.Serialize(s);
    s.Close();
    return out.str();
}

template <typename Grid>
Grid FromBytes(const std::string& bytes)
{
    Grid grid;
    BinaryStream s;
    s.OpenReadMemory(bytes);
    grid.Serialize(s);
    return grid;
}

PageGrid ActiveGrid(char origintype)
{
    PageGrid grid;
    grid.active = true;
    grid.origintype = origintype;
    return grid;
}

TEST(PageGrid, PointsSnapToTheNearestGridPointFromTheChosenStart)
{
    struct Case
    {
        char origintype;
        CPoint corner, in, out;
    };
    const Case cases[] = {
        {PageGrid::kPaperCorner, {0, 0}, {740, 1260}, {500, 1500}},
        {PageGrid::kPaperCorner, {0, 0}, {760, 1240}, {1000, 1000}},
        {PageGrid::kMarginCorner, {2000, 1500}, {1900, 1400}, {2000, 1500}},
        // Division truncates toward zero, so a point up to a step before the start snaps to it.
        {PageGrid::kMarginCorner, {2000, 1500}, {1600, 1500}, {2000, 1500}},
        {PageGrid::kMarginCorner, {2000, 1500}, {2260, 2740}, {2500, 2500}},
        {PageGrid::kOwnOrigin, {2000, 1500}, {1440, 1240}, {1200, 1000}},
        {PageGrid::kOwnOrigin, {2000, 1500}, {1460, 1260}, {1700, 1500}},
    };
    for (const Case& c : cases) {
        CPoint p = c.in;
        ActiveGrid(c.origintype).Snap(p, c.corner);
        EXPECT_EQ(p, c.out) << "start " << int(c.origintype) << " point " << c.in.x << "," << c.in.y;
    }
    PageGrid inactive;
    CPoint p(740, 1260);
    inactive.Snap(p, CPoint(0, 0));
    EXPECT_EQ(p, CPoint(740, 1260));
}

TEST(PageGrid, BinaryFormReadsBackAndRepairsABadStart)
{
    PageGrid grid;
    grid.origin = CPoint(-300, 4000);
    grid.delta = CPoint(250, 125);
    grid.visible = true;
    grid.type = 1;
    grid.origintype = PageGrid::kOwnOrigin;
    const std::string bytes = Bytes(grid);
    // origin, delta, two 4-byte bool markers, type and origin type
    EXPECT_EQ(bytes.size(), 4u * 4 + 2 * 4 + 2);
    EXPECT_EQ(FromBytes<PageGrid>(bytes), grid);
    EXPECT_EQ(Bytes(FromBytes<PageGrid>(bytes)), bytes);

    grid.origintype = 5;
    EXPECT_EQ(FromBytes<PageGrid>(Bytes(grid)).origintype, PageGrid::kMarginCorner);
    grid.origintype = -1;
    EXPECT_EQ(FromBytes<PageGrid>(Bytes(grid)).origintype, PageGrid::kMarginCorner);

    StaffGrid staff;
    staff.active = true;
    staff.halfspace = true;
    const std::string staffBytes = Bytes(staff);
    EXPECT_EQ(staffBytes.size(), 3u * 4);
    EXPECT_EQ(FromBytes<StaffGrid>(staffBytes), staff);
}

TEST(PageGrid, OxelBlocksListTheParametersInTheirOrder)
{
    PageGrid grid;
    grid.active = true;
    std::ostringstream out;
    grid.WriteText(out);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("PageGrid{\n ", 0), 0u) << text;
    const size_t delta = text.find("delta="), active = text.find("active="), visible = text.find("visible="),
                 type = text.find("type="), start = text.find("origintype="), origin = text.find(" origin=");
    ASSERT_NE(origin, std::string::npos) << text;
    EXPECT_LT(delta, active);
    EXPECT_LT(active, visible);
    EXPECT_LT(visible, type);
    EXPECT_LT(type, start);
    EXPECT_LT(start, origin);
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");

    StaffGrid staff;
    std::ostringstream staffOut;
    staff.WriteText(staffOut);
    const std::string staffText = staffOut.str();
    EXPECT_EQ(staffText.rfind("StaffGrid{\n ", 0), 0u);
    EXPECT_LT(staffText.find("active="), staffText.find("visible="));
    EXPECT_LT(staffText.find("visible="), staffText.find("halfspace="));

    // The parameter list sets the fields by name.
    ParTab table;
    PageGrid target;
    target.GetParameters(table);
    EXPECT_NE(table.Find("origintype"), nullptr);
    EXPECT_NE(table.Find("delta"), nullptr);
    EXPECT_EQ(table.Size(), 6u);
}

} // namespace
