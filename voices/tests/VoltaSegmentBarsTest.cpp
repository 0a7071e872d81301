// VoltaSegmentBarsTest.cpp: a volta's segments registered with the master bar each begins at,
// where the layout finds them and gives them their drawn brackets; the registration after
// rebuilding, after bars or the volta are deleted; the bracket's box as the shape's bounds.
#include "VoicePieceFixture.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "layout/xdc/RecordingDC.h"
#include "notation/SymbolTools.h"
#include "testing/Golden.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A volta "1." over bars 1 to 4 of six.
const char* const kVoltaPiece =
    "Music\nVoice\n Time{4/4} 1c | Volta{\"1.\" } 1d | 1e | 1f | 1g EndVolta | 1a |\nEnd\nEnd\n";

// "first..last@bar" for every master bar holding a segment, in bar order.
std::string Registered(Piece& piece)
{
    std::string out;
    MasterBarList& bars = piece.GetBarList();
    for (int b = 0; b <= piece.NumBars(); ++b) {
        const MasterBar* bar = bars.GetBar(static_cast<unsigned>(b));
        if (const VoltaSegment* s = bar->GetVoltaSegment()) {
            out += std::to_string(s->firstBar) + ".." + std::to_string(s->lastBar) + "@" + std::to_string(b) + " ";
            EXPECT_EQ(s->bar, bar);
        }
    }
    return out;
}

// Every segment of every volta is registered with the bar it names, and no bar of the piece
// holds a segment that no volta has.
void ExpectRegistrationsMatch(Piece& piece)
{
    std::vector<const VoltaSegment*> all;
    for (int i = 0; i < static_cast<int>(piece._voltas.size()); ++i)
        for (const VoltaSegment* s : piece._voltas[static_cast<size_t>(i)]->_segments) {
            all.push_back(s);
            if (s->bar) {
                EXPECT_EQ(s->bar->GetVoltaSegment(), s);
            }
        }
    MasterBarList& bars = piece.GetBarList();
    for (int b = 0; b <= piece.NumBars(); ++b)
        if (const VoltaSegment* s = bars.GetBar(static_cast<unsigned>(b))->GetVoltaSegment()) {
            EXPECT_NE(std::find(all.begin(), all.end(), s), all.end()) << "bar " << b;
        }
}

}  // namespace

TEST(VoltaSegmentBars, EachSystemsSegmentIsFoundAtItsFirstBarAndDrawnThere)
{
    FormattedPiece f(kVoltaPiece);
    Piece& piece = f.P();
    FormatWithBarsPerLine(piece, 2);
    ASSERT_EQ(piece._voltas.size(), 1u);
    const Volta& volta = *piece._voltas[0];
    ASSERT_EQ(volta._segments.size(), 3u);
    EXPECT_EQ(Registered(piece), "1..1@1 2..3@2 4..4@4 ");
    ExpectRegistrationsMatch(piece);

    // The staff bar of each segment's first bar draws it; the box is the bracket's extent.
    MasterStaff& staff = *piece.GetStaff(0);
    for (int b = 0; b < piece.NumBars(); ++b) {
        SCOPED_TRACE(b);
        const VoltaSegment* s = piece.GetBarList().GetBar(static_cast<unsigned>(b))->GetVoltaSegment();
        const VoltaShape* shape = staff.GetStaffBar(b)->_pVoltaShape;
        ASSERT_EQ(shape != nullptr, s != nullptr);
        if (!shape)
            continue;
        EXPECT_EQ(shape->_segment, s);
        EXPECT_EQ(shape->GetRect().left, s->x1);
        EXPECT_EQ(shape->GetRect().right, s->x2);
        EXPECT_EQ(shape->GetRect().top, shape->_y);
    }
}

TEST(VoltaSegmentBars, RebuildingAndDeletingLeaveNoBarHoldingAGoneSegment)
{
    FormattedPiece f(kVoltaPiece);
    Piece& piece = f.P();
    FormatWithBarsPerLine(piece, 2);
    ASSERT_EQ(Registered(piece), "1..1@1 2..3@2 4..4@4 ");

    // Cut again: the new segments take the place of the old ones.
    piece.UpdateAfterLineBreak();
    EXPECT_EQ(Registered(piece), "1..1@1 2..3@2 4..4@4 ");
    ExpectRegistrationsMatch(piece);
    FormatWithBarsPerLine(piece, 4);
    EXPECT_EQ(Registered(piece), "1..3@1 4..4@4 ");
    ExpectRegistrationsMatch(piece);

    // A bar holding a segment goes before the volta is cut again: the segment forgets it.
    FormatWithBarsPerLine(piece, 2);
    piece.DeleteBars(2, 1, 0);
    ExpectRegistrationsMatch(piece);
    for (const VoltaSegment* s : piece._voltas[0]->_segments)
        if (s->firstBar == 2) {
            EXPECT_EQ(s->bar, nullptr);
        }
    FormatWithBarsPerLine(piece, 2);
    EXPECT_EQ(Registered(piece), "1..1@1 2..3@2 ");
    ExpectRegistrationsMatch(piece);

    // Deleting the volta's bars deletes the volta; no bar keeps a segment.
    piece.DeleteBars(1, 3, 0);
    EXPECT_TRUE(piece._voltas.empty());
    EXPECT_EQ(Registered(piece), "");
    FormatWithBarsPerLine(piece, 2);
    EXPECT_EQ(Registered(piece), "");
}

TEST(VoltaSegmentBars, DeletingTheVoltaClearsItsBars)
{
    FormattedPiece f(kVoltaPiece);
    Piece& piece = f.P();
    FormatWithBarsPerLine(piece, 2);
    ASSERT_FALSE(Registered(piece).empty());
    EXPECT_TRUE(piece.DeleteVoltaAtBar(3));
    EXPECT_EQ(Registered(piece), "");
    for (int b = 0; b < piece.NumBars(); ++b)
        EXPECT_EQ(piece.GetStaff(0)->GetStaffBar(b)->_pVoltaShape, nullptr) << b;
}

TEST(VoltaSegmentBars, ASegmentAndItsBarForgetEachOther)
{
    VoicePiece f(4);
    MasterBar& one = *f.piece.GetBarList().GetBar(1);
    MasterBar& two = *f.piece.GetBarList().GetBar(2);
    Volta volta("1.", 1, 2, false, false);
    {
        VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
        one.RegisterVoltaSegment(&segment);
        EXPECT_EQ(segment.bar, &one);
        // Registered with another bar, it leaves the first.
        two.RegisterVoltaSegment(&segment);
        EXPECT_EQ(one.GetVoltaSegment(), nullptr);
        EXPECT_EQ(two.GetVoltaSegment(), &segment);
        EXPECT_EQ(segment.bar, &two);
        // A second segment at the same bar takes the place of the first.
        VoltaSegment other{&volta, 0, 100, 0, 2, 2};
        two.RegisterVoltaSegment(&other);
        EXPECT_EQ(segment.bar, nullptr);
        EXPECT_EQ(other.bar, &two);
        two.RegisterVoltaSegment(nullptr);
        EXPECT_EQ(other.bar, nullptr);
        two.RegisterVoltaSegment(&segment);
    }
    // The segment went: its bar holds none.
    EXPECT_EQ(two.GetVoltaSegment(), nullptr);
}

TEST(VoltaSegmentBars, TheBracketsBoxIsItsBoundsAndAClickAsksThem)
{
    VoicePiece f(4);
    MasterStaff* staff = f.piece.GetStaff(0);
    using R = SymbolToolRequest;
    Volta volta("1.", 1, 2, false, false);
    VoltaSegment segment{&volta, 1000, 5000, 0, 1, 2};
    VoltaShape shape(&segment, staff, 1, -800, false);
    Bounded& bounds = shape;
    EXPECT_EQ(bounds.GetRect(), CRect(1000, -800, 5000, -400));

    // The segment grows; until the bounds are updated a click beyond the old box asks nothing.
    segment.x2 = 7000;
    EXPECT_EQ(shape.CreateTool(CPoint(6500, -805), 50).kind, R::kNone);
    bounds.UpdateBounds();
    EXPECT_EQ(bounds.GetRect(), CRect(1000, -800, 7000, -400));
    const R line = shape.CreateTool(CPoint(6500, -805), 50);
    EXPECT_EQ(line.kind, R::kMover);
    EXPECT_EQ(line.command, R::kPieceDataCommand);
    volta._editing = false;
    const R hook = shape.CreateTool(CPoint(7000, -600), 50);
    EXPECT_EQ(hook.kind, R::kVoltaExtender);
    EXPECT_EQ(hook.handle, 2);

    // Opening upwards, the box lies above the line.
    VoltaShape up(&segment, staff, 1, -800, true);
    EXPECT_EQ(static_cast<Bounded&>(up).GetRect(), CRect(1000, -1200, 7000, -800));
    EXPECT_EQ(up.CreateTool(CPoint(3000, -600), 50).kind, R::kNone);
    EXPECT_EQ(up.CreateTool(CPoint(1000, -1000), 50).kind, R::kVoltaExtender);
}

TEST(VoltaSegmentBars, TheBracketsOfASystemBrokenVoltaDrawAsBefore)
{
    FormattedPiece f(kVoltaPiece);
    Piece& piece = f.P();
    FormatWithBarsPerLine(piece, 2);
    MasterStaff& staff = *piece.GetStaff(0);
    std::string text;
    for (int b = 0; b < piece.NumBars(); ++b) {
        const VoltaShape* shape = staff.GetStaffBar(b)->_pVoltaShape;
        if (!shape)
            continue;
        RecordingDC dc;
        shape->Draw(dc, 0, 3000);
        text += "bar " + std::to_string(b) + "\n" + dc.Text();
    }
    ExpectMatchesGolden(text, "voices/tests/data/volta-system-segments.draw");
}

TEST(VoltaSegmentBars, ARestoredVoltaOffsetCutsTheVoltasAgainUnlessTheCallerWill)
{
    FormattedPiece f(kVoltaPiece);
    Piece& piece = f.P();
    FormatWithBarsPerLine(piece, 2);
    StaffBar& bar = *piece.GetStaff(0)->GetStaffBar(2);
    const VoltaSegment* before = piece._voltas[0]->_segments[1];
    ASSERT_EQ(bar._pVoltaShape->_segment, before);

    StaffBarSnapshot same;
    bar.CloneAdditions(same);
    EXPECT_FALSE(bar.RestoreAdditions(same));
    EXPECT_EQ(piece._voltas[0]->_segments[1], before);

    // A caller restoring many bars cuts the voltas itself, once, after the last of them.
    StaffBarSnapshot moved;
    bar.CloneAdditions(moved);
    moved.voltaY = -1500;
    EXPECT_TRUE(bar.RestoreAdditions(moved, false));
    EXPECT_EQ(bar._voltaY, -1500);
    EXPECT_EQ(piece._voltas[0]->_segments[1], before);
    EXPECT_NE(bar._pVoltaShape->_y, -1500);
    piece.UpdateAfterLineBreak();
    EXPECT_EQ(bar._pVoltaShape->_y, -1500);

    // By itself a restored offset cuts them at once.
    moved.voltaY = -1700;
    EXPECT_TRUE(bar.RestoreAdditions(moved));
    EXPECT_EQ(bar._pVoltaShape->_y, -1700);
    ExpectRegistrationsMatch(piece);
}
