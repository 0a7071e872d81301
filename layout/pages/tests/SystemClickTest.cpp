// Clicks in a system: the row and part of the staff a point lies in, the bar and
// bar line under it, and the tool a note-tool click asks for in each region.
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/SystemClick.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "text/TextObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kSystemClickTwoStaves = "Music\n"
                         "Voice\n Time{4/4} c d e f | g a b c | 1c |\nEnd\n"
                         "Voice\n Time{4/4} 1c | 1g | 1c |\nEnd\n"
                         "End\n";

using Kind = SystemToolRequest::Kind;

class SystemClickTest : public ::testing::Test
{
protected:
    FormattedPiece f{kSystemClickTwoStaves};
    SystemLine& s = f.System(0);

    const SystemRow& Row(int i) const { return s.GetRow(i); }
    int Height(int i) const { return -Row(i).upperStaff; }
    // A click at a point relative to the system.
    SystemClick At(int x, int y, bool shift = false, bool right = false, bool alt = false)
    {
        SystemClick c;
        c.point = CPoint(s._x + x, s._y + y);
        c.tolerance = 40;
        c.shift = shift;
        c.rightButton = right;
        c.alt = alt;
        return c;
    }
    // Inside the first bar's content, on the middle line of row `row`.
    SystemClick InStaff(int row)
    {
        const MasterBar& bar = *s.GetBar(s.GetFirstBar() + 1);
        return At(bar.GetContentXPos() + 100, Row(row).offset - Height(row) / 2);
    }
};

TEST_F(SystemClickTest, LocateYFindsTheRowAndThePartOfItsStaff)
{
    ASSERT_EQ(s.NumRows(), 2);
    const int c0 = Row(0).offset, b0 = Height(0);
    const int c1 = Row(1).offset, b1 = Height(1);
    const int middle = (c1 + c0 - b1) / 2;
    struct Case
    {
        int y, row, region;
    };
    const Case cases[] = {
        {c0 - b0 - 1, 0, StaffLocation::kAboveStaff},
        {c0 - b0, 0, StaffLocation::kUpperHalf},
        {c0 - b0 / 2 - 1, 0, StaffLocation::kUpperHalf},
        {c0 - b0 / 2, 0, StaffLocation::kLowerHalf},
        {c0 - 1, 0, StaffLocation::kLowerHalf},
        {c0, 0, StaffLocation::kBelowRow},
        {middle - 1, 0, StaffLocation::kBelowRow},
        // The midpoint between two rows belongs to the lower one.
        {middle, 1, middle < c1 - b1 ? StaffLocation::kAboveStaff : StaffLocation::kUpperHalf},
        {c1 - 1, 1, StaffLocation::kLowerHalf},
        {c1 + 5000, 1, StaffLocation::kBelowRow},
    };
    for (const Case& c : cases) {
        const auto location = s.LocateY(c.y);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->row, c.row) << "y " << c.y;
        EXPECT_EQ(location->region, c.region) << "y " << c.y;
        EXPECT_EQ(location->yInRow, c.y - Row(c.row).offset);
        EXPECT_EQ(location->voiceBand, 0);   // one voice per staff
        EXPECT_EQ(location->system, &s);
    }
}

TEST_F(SystemClickTest, LocateSelectionFindsTheNearestBarLineAndTheBar)
{
    const MasterBar& second = *s.GetBar(s.GetFirstBar() + 1);
    SystemClick left = At(second._xPos - 30, Row(0).offset - 100);
    auto location = s.LocateSelection(left, false);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->nearestBarLine, s.GetFirstBar() + 1);
    EXPECT_EQ(location->bar, s.GetFirstBar());   // the bar line lies right of the click
    EXPECT_EQ(location->xInBar, second._xPos - 30 - s.GetBar(s.GetFirstBar())->_xPos);
    EXPECT_NE(location->staffBar, nullptr);

    SystemClick right = At(second._xPos + 30, Row(1).offset - 100);
    location = s.LocateSelection(right, false);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->bar, s.GetFirstBar() + 1);
    EXPECT_EQ(location->row, 1);

    SystemClick end = At(s.GetNextBar()->_systemEndX - 10, Row(0).offset - 100);
    location = s.LocateSelection(end, false);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->nearestBarLine, s.GetLastBar() + 1);
    EXPECT_EQ(location->bar, s.GetLastBar());

    SystemClick far = At(s._width + 5000, Row(0).offset);
    EXPECT_FALSE(s.LocateSelection(far, false));
    EXPECT_TRUE(s.LocateSelection(far, true));
}

TEST_F(SystemClickTest, TheSystemsStartLineMovesTheIndentOrOpensTheHeadPopup)
{
    // Without a brace or bracket before the system, whose ends its start line would reach.
    f.P()._bracketGroup->Clear();
    f.P()._braceGroup->Clear();
    s.BuildStaffGroups();
    const int y = Row(1).offset - 10;
    SystemClick plain = At(0, y);
    EXPECT_EQ(s.ToolForClick(plain).kind, Kind::kNullTool);
    EXPECT_EQ(plain.relative, CPoint(0, y));
    SystemClick shift = At(-30, y, true);
    EXPECT_EQ(s.ToolForClick(shift).kind, Kind::kSystemIndentMover);
    SystemClick right = At(20, y, false, true);
    const SystemToolRequest popup = s.ToolForClick(right);
    EXPECT_EQ(popup.kind, Kind::kSysHeadPopup);
    EXPECT_EQ(popup.staff, Row(1).staff);
}

TEST_F(SystemClickTest, TheEndLineSetsOrMovesButRemovesNoBarOfALastSystem)
{
    ASSERT_EQ(s.GetLastBar(), f.P().GetBarList().NumBars() - 1) << "one system holds the piece";
    const int y = Row(0).offset - 10;
    SystemClick plain = At(s._width, y);
    SystemToolRequest r = s.ToolForClick(plain);
    EXPECT_EQ(r.kind, Kind::kBarlineSetter);
    EXPECT_EQ(r.bar, s.GetLastBar() + 1);
    EXPECT_EQ(r.staff, Row(0).staff);
    // No bar after the piece's last system: Shift with the right button moves the end.
    SystemClick shiftRight = At(s._width + 20, y, true, true);
    r = s.ToolForClick(shiftRight);
    EXPECT_EQ(r.kind, Kind::kSystemIndentMover);
    EXPECT_TRUE(r.systemEnd);
    SystemClick shift = At(s._width - 20, y, true);
    EXPECT_EQ(s.ToolForClick(shift).kind, Kind::kSystemIndentMover);
}

TEST_F(SystemClickTest, ABarLineInsideTheSystemIsSetOrRemoved)
{
    const int k = s.GetFirstBar() + 1;
    const int x = s.GetBar(k)->_xPos + 20;   // within the tolerance right of the line
    SystemClick plain = At(x, Row(1).offset - 10);
    SystemToolRequest r = s.ToolForClick(plain);
    EXPECT_EQ(r.kind, Kind::kBarlineSetter);
    EXPECT_EQ(r.bar, k);
    EXPECT_EQ(r.staff, Row(1).staff);
    SystemClick shift = At(x, Row(1).offset - 10, true);
    r = s.ToolForClick(shift);
    EXPECT_EQ(r.kind, Kind::kBarlineDeleter);
    EXPECT_EQ(r.bar, k);
    // With Alt the bar line is passed over for the staff's own objects.
    SystemClick alt = At(x, Row(1).offset - 10, false, false, true);
    EXPECT_EQ(s.ToolForClick(alt).kind, Kind::kStaffObjects);
}

TEST_F(SystemClickTest, TheStaffAreaHandsTheClickToTheStaffAndMovesStavesWhenDragged)
{
    SystemClick first = InStaff(0);
    SystemToolRequest r = s.ToolForClick(first);
    EXPECT_EQ(r.kind, Kind::kStaffObjects);
    EXPECT_TRUE(first.insideStaff);
    EXPECT_EQ(first.staffStep, 4);
    EXPECT_EQ(r.bar, s.GetFirstBar() + 1);
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(r.fallback, Kind::kNone);

    SystemClick drag = InStaff(0);
    drag.drag = true;
    EXPECT_EQ(s.ToolForClick(drag).fallback, Kind::kSystemMover);
    SystemClick second = InStaff(1);
    second.drag = true;
    EXPECT_EQ(s.ToolForClick(second).fallback, Kind::kStaffMover);
    second.rightButton = true;
    EXPECT_EQ(s.ToolForClick(second).fallback, Kind::kNone);

    // A click far above the staff lies outside it.
    SystemClick above = At(s.GetBar(s.GetFirstBar() + 1)->GetContentXPos() + 100, Row(0).offset - Height(0) - 300);
    s.ToolForClick(above);
    EXPECT_FALSE(above.insideStaff);
}

TEST_F(SystemClickTest, AClickOnAStaffNameMovesItOrOpensItsPopup)
{
    MasterStaff& staff = *f.P().GetStaff(Row(1).staff);
    staff.SetNames("Cello", "Vc.");
    TextObject* name = staff.GetNameText();
    ASSERT_NE(name, nullptr);
    name->Format();
    s._nameMode = 2;
    // Where the drawing puts the name: by the piece's alignment in the room before the braces.
    const int x = s.NameX(0, *name);
    const CRect box = name->GetBox();
    const CPoint inside(x + name->GetPos().x + (box.left + box.right) / 2,
                        s._y + Row(1).offset - staff._height / 2 + name->GetPos().y + (box.top + box.bottom) / 2);
    SystemClick left;
    left.point = inside;
    SystemToolRequest r = s.ToolForClick(left);
    EXPECT_EQ(r.kind, Kind::kNameMover);
    EXPECT_EQ(r.staff, Row(1).staff);
    EXPECT_EQ(r.row, 1);
    ASSERT_NE(r.undoCaption, nullptr);
    EXPECT_EQ(std::string(r.undoCaption), "Edit partname");
    SystemClick right = left;
    right.rightButton = true;
    EXPECT_EQ(s.ToolForClick(right).kind, Kind::kSysNamePopup);
    // Systems that show no names take no click on them.
    s._nameMode = 0;
    SystemClick none;
    none.point = inside;
    EXPECT_NE(s.ToolForClick(none).kind, Kind::kNameMover);
    s._nameMode = 1;   // abbreviations: the full name's place is no longer hit
    SystemClick abbreviated;
    abbreviated.point = CPoint(inside.x + box.Width(), inside.y);
    EXPECT_NE(s.ToolForClick(abbreviated).kind, Kind::kNameMover);
}

TEST_F(SystemClickTest, ClicksOutsideTheSystemAskForNothing)
{
    SystemClick outside = At(s._width / 2, s._boundsBottom + 500);
    EXPECT_EQ(s.ToolForClick(outside).kind, Kind::kNone);
    SystemClick left = At(-500, Row(0).offset);
    EXPECT_EQ(s.ToolForClick(left).kind, Kind::kNone);
}


// Three staves: a bracket over all of them and a brace over the lower two, so
// that the bracket stands left of the brace.
const char* kSystemClickThreeStaves = "Music\n"
                                      "Voice\n Time{4/4} 1c | 1d |\nEnd\n"
                                      "Voice\n Time{4/4} 1e | 1f |\nEnd\n"
                                      "Voice\n Time{4/4} 1g | 1a |\nEnd\n"
                                      "End\n";

class SystemBracketClickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Piece& p = f.P();
        ASSERT_EQ(p.NumStaves(), 3);
        p._bracketGroup->Clear();
        p._braceGroup->Clear();
        p.AddStaffGroupRange(0, 2, 0);
        p.AddStaffGroupRange(1, 2, 1);
        p.UpdateStaffGroupings();
        FormatWithBarsPerLine(p, 0);
    }
    SystemLine& S() { return f.System(0); }
    const SystemRow& Row(int i) { return S().GetRow(i); }
    int Top(int i) { return Row(i).offset + Row(i).upperStaff; }
    SystemClick At(int x, int y, bool right, bool shift = false)
    {
        SystemClick c;
        c.point = CPoint(S()._x + x, S()._y + y);
        c.tolerance = 40;
        c.rightButton = right;
        c.shift = shift;
        return c;
    }

    FormattedPiece f{kSystemClickThreeStaves};
};

TEST_F(SystemBracketClickTest, TheHeadsSignsAnswerWhereTheyAreDrawn)
{
    ASSERT_EQ(S().NumRows(), 3);
    // Brace and bracket take 120 + 60 and 80 + 60 before a staff 400 high; the bracket stands
    // left of the brace.
    const MasterStaff& staff = *f.P().GetStaff(0);
    const int braceRoom = staff.Scale(120) + staff.Scale(60), bracketRoom = staff.Scale(80) + staff.Scale(60);
    const int brace = -braceRoom / 2, bracket = -braceRoom - bracketRoom / 2;
    struct Case
    {
        const char* what;
        int x, y;
        bool right, shift;
        Kind kind;
        int staff;
        bool lowerEnd;
        int mode;   // 1 brace, 0 bracket
    };
    const Case cases[] = {
        {"right click on the brace", brace, Row(1).offset - 200, true, false, Kind::kSysHeadPopup, 1, false, 0},
        {"right click on the bracket", bracket, Row(0).offset - 200, true, false, Kind::kSysHeadPopup, 0, false, 0},
        {"right click by the first staff, where only the bracket's room would be", brace, Row(0).offset - 200, true,
         false, Kind::kNone, -1, false, 0},
        {"left press on the brace's upper end", brace, Top(1) + 50, false, false, Kind::kBracketMover, 1, false, 1},
        {"left press on the brace's lower end", brace, Row(2).offset - 50, false, false, Kind::kBracketMover, 2, true, 1},
        {"left press on the bracket's upper end", bracket, Top(0) - 50, false, false, Kind::kBracketMover, 0, false, 0},
        {"left press on the bracket's lower end", bracket, Row(2).offset + 50, false, false, Kind::kBracketMover, 2,
         true, 0},
        {"left press on the bracket's middle", bracket, (Row(0).offset + Row(2).offset) / 2, false, false,
         Kind::kNone, -1, false, 0},
        {"Shift leaves the start to the indent's mover", brace, Top(1) + 50, false, true, Kind::kNone, -1, false, 0},
        {"left of both signs", -braceRoom - bracketRoom - 50, Row(1).offset - 200, true, false, Kind::kNone, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SystemClick click = At(c.x, c.y, c.right, c.shift);
        const SystemToolRequest r = S().EditBrackets(click);
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind == Kind::kNone)
            continue;
        EXPECT_EQ(click.relative, CPoint(c.x, c.y));
        EXPECT_EQ(r.staff, c.staff);
        EXPECT_EQ(r.bar, S().GetFirstBar());
        if (c.kind == Kind::kBracketMover) {
            EXPECT_EQ(r.systemEnd, c.lowerEnd);
            EXPECT_EQ(r.mode, c.mode);
        }
        // The system's own click answer asks the signs first.
        SystemClick again = At(c.x, c.y, c.right, c.shift);
        EXPECT_EQ(S().ToolForClick(again).kind, c.kind);
    }
}

TEST_F(SystemBracketClickTest, ASystemThatHidesAStaffRefusesTheEditOfItsSigns)
{
    f.P().GetStaff(0)->_hide = true;
    FormatWithBarsPerLine(f.P(), 0);
    ASSERT_EQ(S().NumRows(), 2);
    // The brace over the two rows shown, pressed and right-clicked.
    const int brace = -f.P().GetStaff(1)->Scale(90);
    for (const bool right : {false, true}) {
        SystemClick click = At(brace, Top(0) + 50, right);
        const SystemToolRequest r = S().EditBrackets(click);
        EXPECT_EQ(r.kind, Kind::kRefused);
        ASSERT_NE(r.problem, nullptr);
        EXPECT_STREQ(r.problem, "Editing system-brackets only possible for complete systems.");
    }
    // Beside the signs nothing is refused.
    SystemClick beside = At(-f.P().GetStaff(1)->Scale(400), Top(0) + 50, true);
    EXPECT_EQ(S().EditBrackets(beside).kind, Kind::kNone);
}

} // namespace
