// Page frames of a piece: frames made from the layout's page records, clicks
// on them, moving and widening, and dragging its systems.
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "notation/MoverSettings.h"
#include "testing/OwnBug.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string PieceFrameBars(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "c d e f | ";
    return text;
}

struct PieceFrameFormatted
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();

    explicit PieceFrameFormatted(int bars, const std::string& before = "")
    {
        SetLanguage(0);
        const std::string text = before + "Music\nVoice\n Time{4/4} " + PieceFrameBars(bars) + "\nEnd\nEnd\n";
        EXPECT_EQ(ReadOxelText(*doc, text, true), DocParser::kReadToEnd);
        doc->Reformat();
        P().RebuildPieceFrames();
    }
    Piece& P() { return *doc->GetPiece(0); }
};

PageClick ClickAt(int x, int y, int tolerance = 0, bool activate = false)
{
    PageClick c;
    c.point = CPoint(x, y);
    c.tolerance = tolerance;
    c.activate = activate;
    return c;
}

TEST(PieceFrame, OneFrameForEveryPageRecordWithItsRectangle)
{
    PieceFrameFormatted f(300);
    Piece& p = f.P();
    const PieceLayout& layout = p.GetLayout();
    ASSERT_GT(layout._pages.size(), 1u);
    const std::vector<PieceFrame*> frames = p.BreakIntoPages();
    ASSERT_EQ(frames.size(), layout._pages.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const PageRecord& r = layout._pages[i];
        EXPECT_EQ(frames[i]->GetFrameIndex(), static_cast<int>(i));
        EXPECT_EQ(frames[i]->GetKind(), 6);
        const CRect box = frames[i]->GetBounds();
        EXPECT_EQ(box.left, r.x);
        EXPECT_EQ(box.top, r.top);
        EXPECT_EQ(box.right, r.x + r.width);
        EXPECT_EQ(box.bottom, r.top + r.bottom);
        EXPECT_EQ(frames[i]->GetFirstSystem(), layout.GetSystem(r.firstSystem));
        EXPECT_EQ(frames[i]->GetLastSystem(), layout.GetSystem(r.lastSystem));
    }
    const int n = p.NumPieceFrames();
    EXPECT_TRUE(p.IsValidFrameIndex(n - 2));
    EXPECT_FALSE(p.IsValidFrameIndex(n - 1));
    EXPECT_TRUE(p.IsValidFrameIndex(-1));
    EXPECT_OWN_BUG(p.GetPieceFrame(n));

    frames[0]->SetBottomFromHeight(10);
    EXPECT_EQ(frames[0]->GetBounds().bottom, frames[0]->GetBounds().top + 10);
    frames[0]->UpdateBounds();
    EXPECT_EQ(frames[0]->GetBounds(), CRect(0, 0, 0, 0));
}

TEST(PieceFrame, WithoutFramesOnlyIndexesBelowMinusOneAreValid)
{
    Doc doc;
    Piece piece(&doc);
    EXPECT_FALSE(piece.IsValidFrameIndex(-1));
    EXPECT_TRUE(piece.IsValidFrameIndex(-2));
    EXPECT_FALSE(piece.IsValidFrameIndex(0));
    EXPECT_TRUE(piece.BreakIntoPages().empty());
}

TEST(PieceFrame, TheHitRectangleGrowsByTheToleranceAndLeavesOutItsFarEdges)
{
    PieceFrameFormatted f(8);
    Piece& p = f.P();
    PieceFrame* frame = p.GetPieceFrame(0);
    PageFrameRect r;
    ASSERT_TRUE(p.GetFrameRecord(0, r));
    const int t = 50;
    const int midY = r.y + r.height / 2;
    struct Case { int x, y; int expected; } cases[] = {
        {r.x - t, midY, 0},
        {r.x - t - 1, midY, -1},
        {r.x + r.width + t - 1, midY, 0},
        {r.x + r.width + t, midY, -1},
        {r.x + 10, r.y - t, 0},
        {r.x + 10, r.y + r.height + t, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame->HitTest(ClickAt(c.x, c.y, t)), c.expected) << c.x << "," << c.y;

    EXPECT_EQ(frame->ItemAction(ClickAt(r.x - 500, midY)), 0);
    EXPECT_EQ(frame->CreatePieceRef(ClickAt(r.x - 500, midY)), nullptr);
    EXPECT_EQ(frame->ItemAction(ClickAt(r.x + 10, midY)), 1);
    const std::unique_ptr<PieceRef> ref = frame->CreatePieceRef(ClickAt(r.x + 10, midY));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->piece, &p);

    p._unclickable = true;
    EXPECT_EQ(frame->HitTest(ClickAt(r.x + 10, midY)), -1);
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x, midY)), 0);
}

TEST(PieceFrame, AHitThatAsksForItMakesThePieceActive)
{
    PieceFrameFormatted f(4, "");
    Piece& p = f.P();
    f.doc->_activePiece.index = -1;
    PageFrameRect r;
    ASSERT_TRUE(p.GetFrameRecord(0, r));
    PieceFrame* frame = p.GetPieceFrame(0);
    frame->HitTest(ClickAt(r.x + 10, r.y + 10));
    EXPECT_EQ(f.doc->GetActivePieceIndex(), -1);
    frame->HitTest(ClickAt(r.x + 10, r.y + 10, 0, true));
    EXPECT_EQ(f.doc->GetActivePieceIndex(), 0);
}

TEST(PieceFrame, MovingFrameZeroMovesAPieceInTheFlowButAFreePieceOnlyOnDrop)
{
    PieceFrameFormatted f(4);
    Piece& p = f.P();
    PieceFrame* frame = p.GetPieceFrame(0);
    MoverSettings move(1, 0);
    frame->MoveTo(300, 400, move);
    EXPECT_EQ(p._pos, CPoint(300, 400));
    EXPECT_EQ(frame->GetPos(), CPoint(300, 400));
    PageFrameRect r;
    ASSERT_TRUE(p.GetFrameRecord(0, r));
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(r.y, 400);

    p._placement = VListElement::kFixed;
    p._pos = CPoint(0, 0);
    frame->MoveTo(500, 600, move);
    EXPECT_EQ(p._pos, CPoint(0, 0));
    move.value1 = 70;
    move.value2 = -20;
    frame->OnDrop(move);
    EXPECT_EQ(p._pos, CPoint(70, -20));
    MoverSettings other(2, 0);
    other.value1 = 5;
    frame->OnDrop(other);
    EXPECT_EQ(p._pos, CPoint(70, -20));

    MoverSettings vertical(3, 0);
    frame->MoveTo(9999, 800, vertical);
    ASSERT_TRUE(p.GetFrameRecord(0, r));
    EXPECT_EQ(r.y, 800);
    EXPECT_EQ(r.x, 500);

    p.lskip = 100;
    p.preSpace = 30;
    frame->SetPosition(CPoint(20, 0), 50);
    EXPECT_EQ(frame->GetPos(), CPoint(120, 80));
}

TEST(PieceFrame, TheRightEdgeLeftOfThePieceGivesWidthZero)
{
    PieceFrameFormatted f(4);
    Piece& p = f.P();
    p._pos = CPoint(1000, 0);
    p.ClearUpdateFlags(0xFF);
    p.SetRightEdge(400);
    EXPECT_EQ(p._w, 0);
    EXPECT_EQ(p._hsize, 0);
    EXPECT_TRUE(p.TestUpdateFlags(Piece::kLineBreaks));
    p.SetRightEdge(6000);
    EXPECT_EQ(p._w, 5000);
}

TEST(PieceFrame, AFreePieceIsDraggedOnlyWithShift)
{
    PieceFrameFormatted f(4);
    Piece& p = f.P();
    PageFrameRect r;
    ASSERT_TRUE(p.GetFrameRecord(0, r));
    PieceFrame* frame = p.GetPieceFrame(0);
    const int midY = r.y + r.height / 2;
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x, midY, 20)), 1);
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x + r.width, midY, 20)), 2);
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x + 500, r.y, 20)), 3);
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x + 500, midY, 20)), 0);

    p._placement = VListElement::kFixed;
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x + 500, midY, 20)), 0);
    f.recording.shift = true;
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x + 500, midY, 20)), 4);
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x + r.width, midY, 20)), 5);
    EXPECT_EQ(frame->MoveKindForClick(ClickAt(r.x - 500, midY, 20)), 0);
}

TEST(PieceFrame, SystemDistanceInMillimetres)
{
    PieceFrameFormatted f(4);
    Piece& p = f.P();
    p._systemDist = 800;
    EXPECT_DOUBLE_EQ(p.GetSystemDistInMM("mm"), 8.0);
    EXPECT_DOUBLE_EQ(p.GetSystemDistInMM(""), 800.0);
}

TEST(PieceFrame, DraggingSystemsKeepsThemApart)
{
    PieceFrameFormatted f(40);
    Piece& p = f.P();
    PieceLayout& layout = p.GetLayout();
    ASSERT_GE(layout.NumSystems(), 4);
    SystemLine& s0 = *layout.GetSystem(0);
    SystemLine& s1 = *layout.GetSystem(1);
    SystemLine& s2 = *layout.GetSystem(2);
    const int y0 = s0._y, y1 = s1._y, y2 = s2._y;

    // alone: a small move is taken, one into the previous system is refused
    EXPECT_EQ(p.MoveSystem(y1 + 10, 1, 0), y1 + 10);
    EXPECT_EQ(s1._y, y1 + 10);
    EXPECT_EQ(s2._y, y2);
    const int refused = p.MoveSystem(y0, 1, 0);
    EXPECT_NE(refused, y0);
    EXPECT_EQ(s1._y, y1 + 10);

    // with the later ones
    EXPECT_EQ(p.MoveSystem(y1 + 110, 1, 1), y1 + 110);
    EXPECT_EQ(s1._y, y1 + 110);
    EXPECT_EQ(s2._y, y2 + 100);

    // stretching from the frame's first system
    const int a0 = s0._y, a1 = s1._y, a2 = s2._y;
    EXPECT_EQ(p.MoveSystem(a2 + 200, 2, 2), a2 + 200);
    EXPECT_EQ(s0._y, a0);
    EXPECT_EQ(s1._y, a1 + static_cast<int>(static_cast<long long>(a1 - a0) * 200 / (a2 - a0)));
    EXPECT_EQ(s2._y, a2 + 200);
}

TEST(PieceFrame, TheLastFrameHeightFollowsItsLastSystem)
{
    PieceFrameFormatted f(8);
    Piece& p = f.P();
    const PieceLayout& layout = p.GetLayout();
    p.SetFrameHeightToLastSystem(0);
    const SystemLine& last = *layout.GetSystem(layout._pages[0].lastSystem);
    EXPECT_EQ(layout._pages[0].bottom, last._y + last.GetHeight());
    EXPECT_EQ(p.GetSystemHeight(0), layout.GetSystem(0)->GetHeight());
    EXPECT_EQ(p.FindSystem(layout.GetSystem(0)), 0);
    EXPECT_EQ(p.FindSystem(nullptr), -1);
    EXPECT_THROW(p.GetSystemHeight(layout.NumSystems()), std::out_of_range);
}

}  // namespace
