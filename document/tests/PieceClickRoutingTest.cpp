// PieceClickRoutingTest.cpp: clicks on a piece's page frames routed to the shift-mode handles, the
// systems and the heading rows; the roll view's refusal left of its first bar; the frame's move
// answers; the document asking the items of its current page; the piece's bounds.
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocParser.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/xdc/RecordingDC.h"
#include "testing/OwnBug.h"
#include "testing/RecordingUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Formatted
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();

    explicit Formatted(int bars)
    {
        SetLanguage(0);
        std::string music;
        for (int i = 0; i < bars; ++i)
            music += "c d e f | ";
        EXPECT_EQ(ReadOxelText(*doc, "Music\nVoice\n Time{4/4} " + music + "\nEnd\nEnd\n", true),
                  DocParser::kReadToEnd);
        doc->Reformat();   // breaks the piece into pages, which makes its frames
    }
    Piece& P() { return *doc->GetPiece(0); }
    PageFrameRect Frame(int i)
    {
        PageFrameRect r;
        EXPECT_TRUE(P().GetFrameRecord(i, r));
        return r;
    }
    // The frame drawn once in shift mode, so that its handles have their places.
    void DrawHandles(int frame)
    {
        doc->_shiftMode = true;
        RecordingDC dc;
        P().DrawFrame(dc, 0, 0, frame);
    }
};

PageClick ClickAt(CPoint p, bool right = false)
{
    PageClick c;
    c.point = p;
    c.tolerance = 20;
    c.rightButton = right;
    return c;
}

CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

} // namespace

TEST(PieceClickRouting, TheShiftModeHandlesAnswerFirst)
{
    Formatted f(40);
    Piece& p = f.P();
    f.DrawHandles(0);
    const PieceFrame& frame = *p.GetPieceFrame(0);
    const PageFrameRect r = f.Frame(0);
    ASSERT_GE(frame._systemHandles.size(), 2u);
    const SystemHandles& first = frame._systemHandles[0];

    const struct {
        CPoint at;
        bool right;
        SystemToolRequest::Kind kind;
        int system, mode;
    } cases[] = {
        {Centre(first.upper), false, SystemToolRequest::kLineBarsTool, r.firstSystem, 1},
        {Centre(first.upper), true, SystemToolRequest::kLineBarsTool, r.firstSystem, 2},
        {Centre(first.lower), false, SystemToolRequest::kLineBarsTool, r.firstSystem, 1},
        {Centre(frame._systemHandles[1].upper), false, SystemToolRequest::kLineBarsTool, r.firstSystem + 1, 1},
    };
    for (const auto& c : cases) {
        PageClick click = ClickAt(c.at, c.right);
        const SystemToolRequest t = p.CreateToolOnPage(click, 0);
        EXPECT_EQ(t.kind, c.kind) << c.at.x << "," << c.at.y;
        EXPECT_EQ(t.system, c.system);
        EXPECT_EQ(t.mode, c.mode);
    }
    // The frame's own handles: the systems of the page frame, by handle number.
    for (int k = 0; k < 2; ++k) {
        PageClick click = ClickAt(Centre(k == 0 ? frame._upperHandle.rect : frame._lowerHandle.rect));
        const SystemToolRequest t = p.CreateToolOnPage(click, 0);
        EXPECT_EQ(t.kind, SystemToolRequest::kFrameSystemsTool);
        EXPECT_EQ(t.page, 0);
        EXPECT_EQ(t.handle, k);
    }
    // Without shift mode the handles are not asked.
    f.doc->_shiftMode = false;
    PageClick click = ClickAt(Centre(first.upper));
    EXPECT_NE(p.CreateToolOnPage(click, 0).kind, SystemToolRequest::kLineBarsTool);
}

TEST(PieceClickRouting, HandleKindsZeroAndTheLastSystemsFirstKindGiveNoTool)
{
    Formatted f(40);
    Piece& p = f.P();
    f.DrawHandles(p.NumPieceFrames() - 1);
    const int last = p.NumPieceFrames() - 1;
    PieceFrame& frame = *p.GetPieceFrame(last);
    ASSERT_FALSE(frame._systemHandles.empty());
    SystemHandles& h = frame._systemHandles.back();   // the piece's last system
    PageClick click = ClickAt(Centre(h.upper));
    EXPECT_NE(p.PageHandleTool(click, last).kind, SystemToolRequest::kLineBarsTool);
    h.upperVisible = 2;
    EXPECT_EQ(p.PageHandleTool(click, last).kind, SystemToolRequest::kLineBarsTool);
    EXPECT_EQ(p.PageHandleTool(click, last).mode, 2);
    h.upperVisible = 0;
    EXPECT_NE(p.PageHandleTool(click, last).kind, SystemToolRequest::kLineBarsTool);
    // The label (under the two handles, so reached where they are not) asks for the bars of the
    // system only with the right button.
    PageClick label = ClickAt(Centre(frame._systemHandles.front().label));
    frame._systemHandles.front().upper = frame._systemHandles.front().lower = CRect(0, 0, 0, 0);
    EXPECT_EQ(p.PageHandleTool(label, last).kind, SystemToolRequest::kNone);
    label.rightButton = true;
    EXPECT_EQ(p.PageHandleTool(label, last).kind, SystemToolRequest::kLineBarsTool);
    EXPECT_EQ(p.PageHandleTool(label, last).mode, 2);
    EXPECT_EQ(p.PageHandleTool(label, 99).kind, SystemToolRequest::kNone);
}

TEST(PieceClickRouting, AClickInAFrameGoesToTheSystemUnderIt)
{
    Formatted f(40);
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    const SystemLine& s = *p.GetLayout().GetSystem(r.lastSystem);
    // The start line of the frame's last system, inside its staff.
    const CPoint start(r.x + s._x, r.y + s._y + s.GetFirstStaffTop() + 10);
    const struct {
        bool right, shift;
        SystemToolRequest::Kind kind;
    } cases[] = {
        {false, false, SystemToolRequest::kNullTool},
        {true, false, SystemToolRequest::kSysHeadPopup},
        {false, true, SystemToolRequest::kSystemIndentMover},
    };
    for (const auto& c : cases) {
        PageClick click = ClickAt(start, c.right);
        click.shift = c.shift;
        EXPECT_EQ(p.CreateToolOnPage(click, 0).kind, c.kind) << c.right << c.shift;
    }
    // The same point on another page's frame is nowhere near its systems.
    PageClick far = ClickAt(CPoint(start.x, start.y + 500000));
    EXPECT_EQ(p.CreateToolOnPage(far, 0).kind, SystemToolRequest::kNone);
    EXPECT_EQ(p.CreateToolOnPage(far, 99).kind, SystemToolRequest::kNone);

    // Through the frame: a tool makes the piece active when the click asks for it.
    ASSERT_EQ(f.doc->NumPieces(), 1);
    f.doc->SetActivePiece(-1);
    PageClick asked = ClickAt(start);
    asked.activate = true;
    EXPECT_EQ(p.GetPieceFrame(0)->CreateTool(asked).kind, SystemToolRequest::kNullTool);
    EXPECT_EQ(f.doc->GetActivePieceIndex(), 0);
    p._unclickable = true;
    EXPECT_EQ(p.GetPieceFrame(0)->CreateTool(asked).kind, SystemToolRequest::kNone);
}

TEST(PieceClickRouting, TheRollViewRefusesTheHeadOfALaterSystem)
{
    Formatted f(8);
    Piece& p = f.P();
    SystemLine& roll = *p.GetRollViewSystem();
    const int bar0 = p.RollViewBar0X();
    const CPoint head(bar0 - 200, roll._y + roll.GetFirstStaffTop() + 10);

    // At bar 0 the head answers.
    PageClick click;
    click.docPoint = CPoint(roll._x, head.y);
    click.tolerance = 20;
    EXPECT_EQ(p.CreateToolOnPage(click, -1).kind, SystemToolRequest::kNullTool);

    const size_t before = TheProblemList().Count();
    roll._firstBar = 1;
    PageClick later;
    later.docPoint = head;
    EXPECT_EQ(p.CreateToolOnPage(later, -1).kind, SystemToolRequest::kNone);
    ASSERT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_NE(TheProblemList().Newest().find("Click in system-header only works in first bar"), std::string::npos);
    // The view's zoom: the click is compared with bar 0 drawn at that zoom, then taken back to it.
    const int start = p.RollViewBar0X();
    PageClick zoomed;
    zoomed.docPoint = CPoint(2 * (start + 400), head.y);
    zoomed.viewFactor = 2.0;
    p.CreateToolOnPage(zoomed, -1);
    EXPECT_EQ(TheProblemList().Count(), before + 1);
    EXPECT_EQ(zoomed.point.x, start + 400);
}

TEST(PieceClickRouting, APageToolOnTheHeadingRows)
{
    Formatted f(4);
    Piece& p = f.P();
    p._titleLayout.SetDefault(0);
    p.SetTitle("Sonatina");
    p.SetHeaderTextWidth();
    p.ArrangeHeaderTexts();
    f.doc->Reformat();
    const PageFrameRect r = f.Frame(0);
    const TextObject* title = p.GetPieceText(PieceHeader::kTitle);
    ASSERT_NE(title, nullptr);
    const CRect box = title->GetBox();
    // Where the top row is drawn: above the frame by the header's height.
    const CPoint on(r.x + title->GetPos().x + box.left + 50,
                    r.y - p._header.height + title->GetPos().y + (box.top + box.bottom) / 2);
    PageClick click = ClickAt(on);
    FrameToolRequest answer = p.CreatePageToolOnPage(click, 0);
    EXPECT_EQ(answer.text.kind, TextToolRequest::kMover);
    ASSERT_NE(answer.text.undoCaption, nullptr);
    EXPECT_EQ(std::string(answer.text.undoCaption), "Change piecetext");
    click.rightButton = true;
    EXPECT_EQ(p.GetPieceFrame(0)->CreatePageTool(click).text.kind, TextToolRequest::kChanger);
    PageClick away = ClickAt(CPoint(on.x, on.y + 400000));
    EXPECT_FALSE(p.CreatePageToolOnPage(away, 0));
    EXPECT_FALSE(p.CreatePageToolOnPage(click, -1));
}

TEST(PieceClickRouting, TheFrameMoveAnswers)
{
    Formatted f(4);
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    const PieceFrame& frame = *p.GetPieceFrame(0);
    const int midY = r.y + r.height / 2;
    p.lskip = 100;
    SystemToolRequest t = frame.CreateMoveTool(ClickAt(CPoint(r.x, midY)));
    EXPECT_EQ(t.kind, SystemToolRequest::kSkipMover);
    EXPECT_FALSE(t.systemEnd);
    EXPECT_EQ(t.from.x, r.x - 100);
    t = frame.CreateMoveTool(ClickAt(CPoint(r.x + r.width, midY)));
    EXPECT_EQ(t.kind, SystemToolRequest::kSkipMover);
    EXPECT_TRUE(t.systemEnd);
    // A piece that flows with the page has no width of its own: the right edge stands the
    // width its lines are broken to right of the left skip.
    ASSERT_EQ(p._w, -1);
    ASSERT_NE(p.FindLayout(), nullptr);
    EXPECT_EQ(t.from.x, r.x + r.width - p.FindLayout()->_systemWidth - 100);
    t = frame.CreateMoveTool(ClickAt(CPoint(r.x + 500, r.y)));
    EXPECT_EQ(t.kind, SystemToolRequest::kPieceFrameMover);
    EXPECT_EQ(t.page, 0);
    EXPECT_EQ(frame.CreateMoveTool(ClickAt(CPoint(r.x + 500, midY))).kind, SystemToolRequest::kNone);

    p._placement = VListElement::kFixed;
    EXPECT_EQ(frame.CreateMoveTool(ClickAt(CPoint(r.x + 500, midY))).kind, SystemToolRequest::kNone);
    f.recording.shift = true;
    t = frame.CreateMoveTool(ClickAt(CPoint(r.x + 500, midY)));
    EXPECT_EQ(t.kind, SystemToolRequest::kPieceMover);
    EXPECT_EQ(t.mode, 1);
    EXPECT_EQ(t.from, CPoint(r.x, r.y));
    ASSERT_NE(t.undoCaption, nullptr);
    EXPECT_EQ(std::string(t.undoCaption), "change piece-position");
    EXPECT_EQ(frame.CreateMoveTool(ClickAt(CPoint(r.x + r.width, midY))).mode, 2);
}

TEST(DocPageClicks, TheItemsOfTheCurrentPageAnswerInOrder)
{
    Formatted f(4);
    Doc& doc = *f.doc;
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    const CPoint inside(r.x + 500, r.y + r.height / 2);

    doc._currentPage = -1;
    EXPECT_EQ(doc.GetItemHolder(ClickAt(inside)), nullptr);
    EXPECT_OWN_BUG(doc.GetHitItemIndex(ClickAt(inside)));
    // With no page shown, the item and page tool queries make no tool instead of failing.
    EXPECT_EQ(doc.CreateItemTool(ClickAt(inside)).kind, SystemToolRequest::kNone);
    EXPECT_FALSE(doc.CreatePageTool(ClickAt(inside)));
    doc._currentPage = doc.NumPages();
    EXPECT_EQ(doc.CreateItemTool(ClickAt(inside)).kind, SystemToolRequest::kNone);
    EXPECT_FALSE(doc.CreatePageTool(ClickAt(inside)));

    doc._currentPage = 0;
    ASSERT_GT(doc.NumPages(), 0);
    EXPECT_EQ(doc.GetHitItemIndex(ClickAt(inside)), 0);
    EXPECT_EQ(doc.GetItemAction(ClickAt(inside)), 1);
    auto holder = doc.GetItemHolder(ClickAt(inside));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->piece, &p);
    const CPoint outside(r.x - 5000, r.y - 5000);
    EXPECT_EQ(doc.GetHitItemIndex(ClickAt(outside)), -1);
    EXPECT_EQ(doc.GetItemAction(ClickAt(outside)), 0);
    EXPECT_EQ(doc.GetItemHolder(ClickAt(outside)), nullptr);

    // Moving needs Shift; then the first frame hit gives its move tool.
    p._placement = VListElement::kFixed;
    PageClick click = ClickAt(inside);
    EXPECT_EQ(doc.CreateShiftTool(click).kind, SystemToolRequest::kNone);
    f.recording.shift = true;
    EXPECT_EQ(doc.CreateShiftTool(click).kind, SystemToolRequest::kPieceMover);

    // In piece view the active piece answers.
    doc.SetActivePiece(0);
    p._rollView = true;
    EXPECT_EQ(doc.GetHitItemIndex(ClickAt(inside)), -1);
    holder = doc.GetItemHolder(ClickAt(inside));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->piece, &p);
    p._rollView = false;
}

TEST(DocPageClicks, AnActionAreaIsForgottenEverywhere)
{
    Formatted f(4);
    Doc& doc = *f.doc;
    ASSERT_GT(doc.NumPages(), 0);
    int key = 0, other = 0;
    doc.GetPage(0)->GetDrawnObjects()[&key] = CRect(0, 0, 10, 10);
    doc.GetPage(0)->GetDrawnObjects()[&other] = CRect(0, 0, 10, 10);
    doc._pieceViewActions[&key] = CRect(0, 0, 10, 10);
    doc.RemoveAction(&key);
    EXPECT_EQ(doc.GetPage(0)->GetDrawnObjects().count(&key), 0u);
    EXPECT_EQ(doc.GetPage(0)->GetDrawnObjects().count(&other), 1u);
    EXPECT_TRUE(doc._pieceViewActions.empty());
}

TEST(PieceClickRouting, ThePiecesBoundsAreItsLineWidthByThePrintableHeight)
{
    Formatted f(4);
    Piece& p = f.P();
    p._w = 15000;
    p.UpdateBounds();
    EXPECT_EQ(p.GetBounds(), CRect(0, 0, 15000, p.GetPrintableHeight()));
    EXPECT_EQ(p.GetHitBounds(), p.GetBounds());
    p._w = -5;
    p.UpdateBounds();
    EXPECT_EQ(p.GetBounds().right, 0);
}

TEST(PieceClickRouting, MovingTheRightEdgeKeepsTheBoundsHeight)
{
    Formatted f(4);
    Piece& p = f.P();
    p._pos = CPoint(1000, 0);
    p.UpdateBounds();
    const int height = p.GetBounds().Height();
    p.SetRightEdge(9000);
    EXPECT_EQ(p.GetBounds(), CRect(0, 0, 8000, height));
    EXPECT_EQ(p.GetHitBounds(), p.GetBounds());
    p.SetRightEdge(500);
    EXPECT_EQ(p.GetBounds(), CRect(0, 0, 0, height));
}
