// The item answers of systems, of a piece's page frames and of the document: over a system,
// the clef-change setter, the hit record by mode, the item action with its nearest-system
// fallback, the roll view answering alone, and the hover over action areas.
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFrame.h"
#include "document/SystemClick.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/tests/FormattedPiece.h"
#include "testing/OwnBug.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

const char* kSystemItemClickTwoStaves = "Music\n"
                         "Voice\n Time{4/4} c d e f | g a g c | 1c |\nEnd\n"
                         "Voice\n Time{4/4} 1c | 1g | 1c |\nEnd\n"
                         "End\n";

// A click at (x, y) relative to the system's origin.
SystemClick ClickIn(const SystemLine& s, int x, int y, int tolerance = 20)
{
    SystemClick c;
    c.point = CPoint(s._x + x, s._y + y);
    c.tolerance = tolerance;
    return c;
}

const Event* EventOf(Piece& p, int voice, int bar, int index)
{
    const Event* e = p.GetVoice(voice)->GetBarRecord(bar)._first;
    for (int i = 0; i < index && e; ++i)
        e = e->_next;
    return e;
}

// A document broken into pages, so that its piece has page frames.
struct Paged
{
    RecordingUi recording;
    ScopedUi ui{&recording};
    std::unique_ptr<Doc> doc = std::make_unique<Doc>();

    explicit Paged(const std::string& text)
    {
        SetLanguage(0);
        EXPECT_EQ(ReadOxelText(*doc, text, true), DocParser::kReadToEnd);
        doc->Reformat();
    }
    Piece& P() { return *doc->GetPiece(0); }
    PageFrameRect Frame(int i)
    {
        PageFrameRect r;
        EXPECT_TRUE(P().GetFrameRecord(i, r));
        return r;
    }
};

std::string TwoStaves(int bars)
{
    std::string a, b;
    for (int i = 0; i < bars; ++i) {
        a += "c d e f | ";
        b += "1c | ";
    }
    return "Music\nVoice\n Time{4/4} " + a + "\nEnd\nVoice\n Time{4/4} " + b + "\nEnd\nEnd\n";
}

PageClick PageClickAt(CPoint p)
{
    PageClick c;
    c.point = p;
    c.tolerance = 20;
    return c;
}

}  // namespace

TEST(SystemItemClick, OverTheSystemIsItsBoundingBoxGrownByTheTolerance)
{
    FormattedPiece f(kSystemItemClickTwoStaves);
    const SystemLine& s = f.System(0);
    const int t = 20;
    const struct {
        int x, y;
        bool over;
    } cases[] = {
        {10, s._boundsTop + 10, true},
        {-t, s._boundsTop, true},
        {-t - 1, s._boundsTop, false},
        {s._width + t, s._boundsBottom, true},
        {s._width + t + 1, s._boundsBottom, false},
        {100, s._boundsTop - t, true},
        {100, s._boundsTop - t - 1, false},
        {100, s._boundsBottom + t + 1, false},
    };
    for (const auto& c : cases) {
        SystemClick click = ClickIn(s, c.x, c.y, t);
        EXPECT_EQ(s.IsOver(click), c.over) << c.x << "," << c.y;
        EXPECT_EQ(click.relative, CPoint(c.x, c.y));
    }
}

TEST(SystemItemClick, TheClefChangeGoesBeforeTheEventRightOfTheClick)
{
    FormattedPiece f(kSystemItemClickTwoStaves);
    Piece& p = f.P();
    const SystemLine& s = f.System(0);
    ASSERT_EQ(s.GetLastBar(), 2);
    const int y = s.GetRow(0).offset - 100;   // inside the first staff
    const Event* third = EventOf(p, 0, 1, 2);
    const Event* fourth = EventOf(p, 0, 1, 3);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    ASSERT_EQ(fourth->_ibar, 1);

    const struct {
        int x;
        bool right;
        int clef;
        SystemToolRequest::Kind kind;
        int bar, staff, time, mode;
    } cases[] = {
        // Just left of the third quarter of bar 1: before it.
        {third->GetX() - 5, false, 2, SystemToolRequest::kClefChangeSetter, 1, 0, third->_time, 2},
        // On it: still before it; a right click asks for the clef.
        {third->GetX(), true, 2, SystemToolRequest::kClefChangeSetter, 1, 0, third->_time, -1},
        // Behind the last event of bar 1: at the start of bar 2.
        {fourth->GetX() + 5, false, 0, SystemToolRequest::kClefChangeSetter, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SystemClick click = ClickIn(s, c.x, y);
        click.rightButton = c.right;
        click.clef = c.clef;
        const SystemToolRequest r = s.CreateItemTool(click);
        EXPECT_EQ(r.kind, c.kind) << c.x;
        EXPECT_EQ(r.bar, c.bar) << c.x;
        EXPECT_EQ(r.staff, c.staff) << c.x;
        EXPECT_EQ(r.value, c.time) << c.x;
        EXPECT_EQ(r.mode, c.mode) << c.x;
    }
    // The second staff: its whole note starts the bar, so a click behind it goes to the next bar.
    const Event* whole = EventOf(p, 1, 0, 0);
    SystemClick lower = ClickIn(s, whole->GetX() + 5, s.GetRow(1).offset - 100);
    const SystemToolRequest r = s.CreateItemTool(lower);
    EXPECT_EQ(r.staff, 1);
    EXPECT_EQ(r.bar, 1);
    EXPECT_EQ(r.value, 0);
    // Behind the piece's last event there is no next bar: no tool; outside the system neither.
    SystemClick end = ClickIn(s, EventOf(p, 0, 2, 0)->GetX() + 5, y);
    EXPECT_EQ(s.CreateItemTool(end).kind, SystemToolRequest::kNone);
    SystemClick outside = ClickIn(s, 100, s._boundsBottom + 500);
    EXPECT_EQ(s.CreateItemTool(outside).kind, SystemToolRequest::kNone);
}

TEST(SystemItemClick, TheHitRecordFollowsTheToolsMode)
{
    FormattedPiece f(kSystemItemClickTwoStaves);
    Piece& p = f.P();
    const SystemLine& s = f.System(0);
    const int y = s.GetRow(0).offset - 100;
    const Event* second = EventOf(p, 0, 1, 1);
    const int x = second->GetX() + 5;

    SystemClick barOnly = ClickIn(s, x, y);
    barOnly.hitMode = 1;
    SystemHit hit = s.HitTest(barOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.bar, 1);
    EXPECT_EQ(hit.staff, p.GetStaff(0));
    EXPECT_EQ(hit.voice, nullptr);
    EXPECT_EQ(hit.eventPosition, 0);

    SystemClick active = ClickIn(s, x, y);
    active.hitMode = 3;
    hit = s.HitTest(active);
    EXPECT_EQ(hit.voice, p.GetStaff(0)->GetActiveVoice());
    EXPECT_EQ(hit.eventPosition, 2);

    SystemClick any = ClickIn(s, x, y);
    hit = s.HitTest(any);
    EXPECT_EQ(hit.voice, p.GetVoice(0));
    EXPECT_EQ(hit.eventPosition, 2);
    EXPECT_EQ(hit.percent, 0);

    // Before the first event of the bar: no voice has a position; the first voice and the
    // per-cent place in the bar.
    const MasterBar& bar1 = *p.GetBarList().GetBar(1);
    const int before = bar1._xPos + 1;
    ASSERT_LT(before, EventOf(p, 0, 1, 0)->GetX());
    SystemClick early = ClickIn(s, before, y);
    hit = s.HitTest(early);
    EXPECT_EQ(hit.bar, 1);
    EXPECT_EQ(hit.eventPosition, 0);
    EXPECT_EQ(hit.voice, p.GetVoice(0));
    EXPECT_EQ(hit.percent, 100 / (bar1._endX - bar1._xPos - bar1.GetLeadWidth()));

    // The box reaches left over the names in front of the system, not further.
    SystemClick names = ClickIn(s, -s._x, y);
    EXPECT_TRUE(s.HitTest(names));
    EXPECT_EQ(s.HitTest(names).bar, 0);
    SystemClick beyond = ClickIn(s, -s._x - 21, y);
    EXPECT_FALSE(s.HitTest(beyond));
}

TEST(SystemItemClick, TheItemActionNamesTheRowAndFallsBackToTheNearest)
{
    FormattedPiece f(kSystemItemClickTwoStaves);
    const SystemLine& s = f.System(0);
    SystemClick upper = ClickIn(s, 100, s.GetRow(0).offset - 100);
    EXPECT_EQ(s.ItemAction(upper, false), 1);
    SystemClick lower = ClickIn(s, 100, s.GetRow(1).offset - 100);
    EXPECT_EQ(s.ItemAction(lower, false), 2);
    SystemClick below = ClickIn(s, 100, s._boundsBottom + 3000);
    EXPECT_EQ(s.ItemAction(below, false), 0);
    EXPECT_EQ(s.ItemAction(below, true), 2);
    SystemClick above = ClickIn(s, -5000, s._boundsTop - 3000);
    EXPECT_EQ(s.ItemAction(above, true), 1);
    EXPECT_EQ(s.DistanceToReferenceLines(s._y + s.GetRow(1).offset + 7), 7);
}

TEST(PieceItemClicks, TheFramesSystemsAnswerInFrameCoordinates)
{
    Paged f(TwoStaves(40));
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    ASSERT_GE(r.lastSystem, r.firstSystem + 1);
    const SystemLine& second = *p.GetLayout().GetSystem(r.firstSystem + 1);
    const CPoint inSecond(r.x + second._x + 300, r.y + second._y + second.GetRow(0).offset - 100);

    PageClick over = PageClickAt(inSecond);
    EXPECT_TRUE(p.IsOverOnPage(over, 0));
    PageClick hitClick = PageClickAt(inSecond);
    hitClick.hitMode = 1;
    const SystemHit hit = p.HitTestOnPage(hitClick, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.bar, second.GetFirstBar());
    EXPECT_EQ(hit.staff, p.GetStaff(0));
    PageClick clef = PageClickAt(inSecond);
    clef.clef = 1;
    const SystemToolRequest tool = p.CreateItemToolOnPage(clef, 0);
    EXPECT_EQ(tool.kind, SystemToolRequest::kClefChangeSetter);
    EXPECT_EQ(tool.bar, second.GetFirstBar());
    EXPECT_EQ(tool.mode, 1);

    // Far off the frame's systems: nothing; a frame that does not exist: nothing.
    PageClick far = PageClickAt(CPoint(inSecond.x, inSecond.y + 500000));
    EXPECT_FALSE(p.IsOverOnPage(far, 0));
    EXPECT_FALSE(p.HitTestOnPage(far, 0));
    EXPECT_EQ(p.CreateItemToolOnPage(far, 0).kind, SystemToolRequest::kNone);
    PageClick none = PageClickAt(inSecond);
    EXPECT_FALSE(p.IsOverOnPage(none, 99));
    EXPECT_EQ(p.ItemActionOnPage(none, 99), 0);
}

TEST(PieceItemClicks, AnItemActionBesideEverySystemGoesToTheNearestOne)
{
    Paged f(TwoStaves(40));
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    const SystemLine& second = *p.GetLayout().GetSystem(r.firstSystem + 1);
    // Far left of the systems, just above the second system's first reference line: the
    // second system is the nearest and names its first row (the first system would name its
    // last row, the click lying below it).
    const int y = second._y + second.GetRow(0).offset - 10;
    PageClick beside = PageClickAt(CPoint(r.x - 20000, r.y + y));
    EXPECT_EQ(p.ItemActionOnPage(beside, 0), 1);
    // On the second staff of the second system: that row answers at once.
    PageClick on = PageClickAt(CPoint(r.x + second._x + 300, r.y + second._y + second.GetRow(1).offset - 100));
    EXPECT_EQ(p.ItemActionOnPage(on, 0), 2);
    // Through the frame, which first asks whether the click lies in it.
    EXPECT_EQ(p.GetPieceFrame(0)->ItemAction(on), 2);
    EXPECT_EQ(p.GetPieceFrame(0)->ItemAction(beside), 0);
}

TEST(PieceItemClicks, TheFrameAsksNothingOfAnUnclickablePieceAndActivatesOnAHit)
{
    Paged f(TwoStaves(8));
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    const SystemLine& s = *p.GetLayout().GetSystem(r.firstSystem);
    const CPoint in(r.x + s._x + 300, r.y + s._y + s.GetRow(0).offset - 100);
    const PieceFrame& frame = *p.GetPieceFrame(0);

    f.doc->SetActivePiece(-1);
    PageClick click = PageClickAt(in);
    click.activate = true;
    EXPECT_TRUE(frame.HitTestItems(click));
    EXPECT_EQ(f.doc->GetActivePieceIndex(), 0);
    PageClick over = PageClickAt(in);
    EXPECT_TRUE(frame.IsOver(over));
    PageClick item = PageClickAt(in);
    EXPECT_EQ(frame.CreateItemTool(item).kind, SystemToolRequest::kClefChangeSetter);

    p._unclickable = true;
    PageClick again = PageClickAt(in);
    EXPECT_FALSE(frame.HitTestItems(again));
    EXPECT_FALSE(frame.IsOver(again));
    EXPECT_EQ(frame.CreateItemTool(again).kind, SystemToolRequest::kNone);
    EXPECT_EQ(frame.ItemAction(again), 0);
}

TEST(DocItemClicks, TheCurrentPageOrThePieceViewAnswers)
{
    Paged f(TwoStaves(8));
    Doc& doc = *f.doc;
    Piece& p = f.P();
    const PageFrameRect r = f.Frame(0);
    const SystemLine& s = *p.GetLayout().GetSystem(r.firstSystem);
    const CPoint in(r.x + s._x + 300, r.y + s._y + s.GetRow(0).offset - 100);
    const CPoint out(r.x - 5000, r.y - 5000);

    doc._currentPage = -1;
    EXPECT_FALSE(doc.HitTest(PageClickAt(in)));
    // A tool query with no page shown makes no tool; the other queries need a page.
    EXPECT_EQ(doc.CreateItemTool(PageClickAt(in)).kind, SystemToolRequest::kNone);
    EXPECT_OWN_BUG(doc.IsOverItem(PageClickAt(in)));

    doc._currentPage = 0;
    const struct {
        CPoint at;
        bool hit, over;
        SystemToolRequest::Kind tool;
        int action;
    } cases[] = {
        {in, true, true, SystemToolRequest::kClefChangeSetter, 1},
        {out, false, false, SystemToolRequest::kNone, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<bool>(doc.HitTest(PageClickAt(c.at))), c.hit);
        EXPECT_EQ(doc.IsOverItem(PageClickAt(c.at)), c.over);
        EXPECT_EQ(doc.CreateItemTool(PageClickAt(c.at)).kind, c.tool);
        EXPECT_EQ(doc.GetItemAction(PageClickAt(c.at)), c.action);
    }
    EXPECT_FALSE(static_cast<bool>(doc.CreatePageTool(PageClickAt(out))));

    // In piece view the roll view answers at the click's document point.
    doc.SetActivePiece(0);
    p._rollView = true;
    p.SetUpdateFlags(Piece::kLineBreaks);
    p.Format();
    const SystemLine& roll = *p.GetRollViewSystem();
    PageClick view = PageClickAt(CPoint(-99999, -99999));
    view.docPoint = CPoint(roll._x + 300, roll._y + roll.GetRow(1).offset - 100);
    view.hitMode = 1;
    const SystemHit hit = doc.HitTest(view);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.staff, p.GetStaff(1));
    EXPECT_TRUE(doc.IsOverItem(view));
    EXPECT_EQ(doc.GetItemAction(view), 2);
    EXPECT_EQ(doc.CreateItemTool(view).staff, 1);
    doc._currentPage = -1;   // the pages are not asked
    EXPECT_TRUE(doc.HitTest(view));
}

TEST(DocItemClicks, HoverMarksTheActionAreaUnderTheMouseAndAsksForARedrawOnChange)
{
    Paged f(TwoStaves(2));
    Doc& doc = *f.doc;
    ASSERT_GT(doc.NumPages(), 0);
    doc._currentPage = 0;
    TextParams params = TextParams::TextParamsForStyle(doc._pTextStyles.get(), TextStyleRef(14, 0));
    params._text = "Go";
    TextObject first(doc._pTextStyles.get(), params), second(doc._pTextStyles.get(), params);
    first.CreateAction("Program_Help");
    second.CreateAction("File_Save");
    DrawnObjectMap& areas = doc.GetPage(0)->GetDrawnObjects();
    areas[first._pAction.get()] = CRect(0, 0, 100, 100);
    areas[second._pAction.get()] = CRect(200, 0, 300, 100);

    const struct {
        CPoint at;
        const TextObject* hovered;
        bool redraw;
    } steps[] = {
        {{50, 50}, &first, true},      // onto the first: it lights up
        {{60, 50}, &first, false},     // still on it: nothing changes
        {{250, 50}, &second, true},    // over to the second
        {{150, 50}, nullptr, true},    // between them
        {{150, 60}, nullptr, false},
    };
    for (const auto& step : steps) {
        const ActionHover h = doc.TrackActionHover(PageClickAt(step.at));
        EXPECT_EQ(h.area, step.hovered ? static_cast<const void*>(step.hovered->_pAction.get()) : nullptr) << step.at.x;
        EXPECT_EQ(h.handCursor, step.hovered != nullptr) << step.at.x;
        EXPECT_EQ(h.tool.kind == SystemToolRequest::kRedrawTool, step.redraw) << step.at.x;
        EXPECT_EQ(first._pAction->_hovered, step.hovered == &first) << step.at.x;
        EXPECT_EQ(second._pAction->_hovered, step.hovered == &second) << step.at.x;
    }

    // The piece view's own areas while it is shown.
    doc.SetActivePiece(0);
    f.P()._rollView = true;
    doc._pieceViewActions[second._pAction.get()] = CRect(0, 0, 10, 10);
    const ActionHover h = doc.TrackActionHover(PageClickAt(CPoint(5, 5)));
    EXPECT_EQ(h.area, static_cast<const void*>(second._pAction.get()));
    EXPECT_TRUE(second._pAction->_hovered);
    f.P()._rollView = false;
    doc.RemoveAction(first._pAction.get());
    doc.RemoveAction(second._pAction.get());
}
