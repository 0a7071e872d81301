// VoltaShapeTest.cpp: a volta piece drawn over its staff, its default height, and dragging it.
#include "VoicePieceFixture.h"
#include "layout/xdc/RecordingDC.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int VoltaCount(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(VoltaShape, TheBracketWithItsHooksAndText)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    Volta volta("1.", 1, 2, false, false);
    VoltaSegment whole{&volta, 1000, 5000, 0, 1, 2};
    VoltaShape shape(&whole, staff, 1, -800, false);
    RecordingDC dc;
    shape.Draw(dc, 100, 2000);
    const std::string all = dc.Text();
    EXPECT_EQ(VoltaCount(all, "\"1.\""), 1) << all;
    EXPECT_EQ(VoltaCount(all, "fill "), 3) << all;   // the line and both hooks

    // A continuation has no text and no left hook; an open end no right hook.
    Volta open("2.", 0, 3, true, false);
    VoltaSegment middle{&open, 1000, 5000, 1, 1, 2};
    RecordingDC second;
    VoltaShape(&middle, staff, 1, -800, false).Draw(second, 0, 2000);
    EXPECT_EQ(VoltaCount(second.Text(), "\"2.\""), 0) << second.Text();
    EXPECT_EQ(VoltaCount(second.Text(), "fill "), 1) << second.Text();

    // Red while edited; green when the ends cross.
    volta._editing = true;
    RecordingDC edited;
    shape.Draw(edited, 0, 2000);
    EXPECT_NE(edited.Text().find("color=#FF0000"), std::string::npos) << edited.Text();
    volta._editing = false;
    VoltaSegment crossed{&volta, 5000, 1000, 0, 1, 2};
    RecordingDC green;
    VoltaShape(&crossed, staff, 1, -800, false).Draw(green, 0, 2000);
    EXPECT_NE(green.Text().find("color=#7DFA00"), std::string::npos) << green.Text();
}

TEST(VoltaShape, AYOfZeroTakesTheStaffsOwnPosition)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    staff->GetStaffBar(1)->_extentTop = -3000;
    Volta volta("1.", 1, 2, false, false);
    VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
    VoltaShape shape(&segment, staff, 1, 0, false);
    EXPECT_EQ(shape._y, staff->_voltaLayout.GetLineY(staff->_scale, -3000));
    EXPECT_LE(shape._y, -3000);
    shape.SetY(1, -1234);
    EXPECT_EQ(shape._y, -1234);
}

TEST(VoltaShape, ADragMovesTheWholeLineOrOneBarAndTheDropKeepsIt)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    Volta volta("1.", 1, 2, false, true);
    VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
    VoltaShape shape(&segment, staff, 1, -800, false);
    shape.MoveTo(-900, 1, false);   // mode 1 moves nothing
    EXPECT_EQ(shape._y, -800);
    shape.MoveTo(-900, 0, false);
    EXPECT_EQ(shape._y, -900);
    EXPECT_EQ(staff->GetStaffBar(1)->_voltaY, -900);
    EXPECT_EQ(staff->GetStaffBar(2)->_voltaY, -900);
    EXPECT_EQ(staff->GetStaffBar(3)->_voltaY, 0);
    shape.MoveTo(-950, 0, true);
    EXPECT_EQ(staff->GetStaffBar(2)->_voltaY, -900);
    shape.OnDrop();
    EXPECT_FALSE(volta._editing);
    EXPECT_EQ(staff->GetStaffBar(1)->_voltaY, -950);
}

TEST(StaffBarUpkeep, TheVoltaPieceOfABarAndScaling)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    StaffBar& bar = *staff->GetStaffBar(1);
    Volta volta("1.", 1, 2, false, false);
    VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
    bar._voltaY = -700;
    bar.CreateVoltaShape(&segment, staff, 1, false);
    ASSERT_NE(bar._pVoltaShape, nullptr);
    EXPECT_EQ(bar._pVoltaShape->_y, -700);
    bar.Scale(1.5);
    EXPECT_EQ(bar._voltaY, -1050);
    bar.UpdateVoltaShape(1);
    EXPECT_EQ(bar._pVoltaShape->_y, -1050);
    bar.Scale(0.333);
    EXPECT_EQ(bar._voltaY, -349);   // toward zero
    bar.DeleteVoltaShape();
    EXPECT_EQ(bar._pVoltaShape, nullptr);
}
