// ShapeClicksTest.cpp: clicks in the score window on the shapes a staff bar
// holds and on those placed on a page, and left drags of staff and system
// texts: an action runs on the release (and lights up under the mouse), a
// right click opens the shape's menu or deletes it by the quick-delete rule,
// a drag moves; each edit one undo step that undo and redo restore byte for
// byte.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/pool/ArgumentPrompts.h"
#include "commands/undo/RecordCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/PlacementStore.h"
#include "layout/format/SystemLine.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/RectBase.h"
#include "layout/shapes/VShape.h"
#include "text/BarText.h"
#include "text/MBarText.h"
#include "tools/GraphicTool.h"
#include "tools/LinePopups.h"
#include "tools/ShapeRemovers.h"
#include "tools/Tool.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/ActionHolder.h"
#include "voices/ActionRunner.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

#include <QApplication>
#include <QTest>

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kShapeClicksRectangle = 33;

struct ShapeClickActions : ActionRunner
{
    std::vector<std::string> posted;
    void Post(const std::string& command) override { posted.push_back(command); }
};

class ShapeClickPrompts : public ArgumentPrompts
{
public:
    bool PromptNumber(const char* title, const char* label, int& value) override
    {
        asked = std::string(title) + "|" + label + "|" + std::to_string(value);
        value = answer;
        return confirm;
    }
    bool PromptString(const char*, const char*, std::string&) override { return false; }
    bool PickColor(uint32_t, uint32_t&) override { return false; }
    bool SelectImageFile(std::string&) override { return false; }
    bool ChooseNotehead(int&) override { return false; }
    bool ChooseMusicSymbol(int&, int&) override { return false; }
    int answer = 1;
    bool confirm = true;
    std::string asked;
};

// The first shape held by bar `bar` of staff 0, null when none.
BarShape* BarShapeAt(ScoreSession& s, int bar)
{
    for (StaffbarAddition* a : s.GetPiece().GetStaff(0)->GetStaffBar(bar)->_additions)
        if (auto* holder = dynamic_cast<BarShape*>(a))
            return holder;
    return nullptr;
}

// Draws a rectangle into bar 1 of staff 0 with the graphic tool and lays the
// piece out again; the holder.
BarShape* DrawBarRectangle(ScoreSession& s)
{
    const QPoint press = s.At(1, 0.4, 6);
    DrawGraphicWithTool(s, kShapeClicksRectangle, TGraphicTool::kOnStaffBar, press, press + QPoint(40, 30));
    s.Score().ReformatActivePiece();
    BarShape* holder = BarShapeAt(s, 1);
    if (!holder || !holder->GetShape())
        throw std::logic_error("the graphic tool drew no shape at the bar");
    return holder;
}

// The first shape held by a note of bar `bar` of staff 0 and that note's
// index, null when none.
EventShape* EventShapeIn(ScoreSession& s, int bar, int* index = nullptr)
{
    for (int i = 0; i < 4; ++i)   // the bars hold four notes
        for (EventAddition* a : s.EventAt(bar, i)->_additions)
            if (auto* holder = dynamic_cast<EventShape*>(a)) {
                if (index)
                    *index = i;
                return holder;
            }
    return nullptr;
}

// Draws a rectangle at the second note of bar 1 of staff 0 with the graphic
// tool and lays the piece out again; the window point of its start corner
// (the shape's points are the note's x and the staff's bottom line on).
QPoint DrawEventRectangle(ScoreSession& s)
{
    const QPoint press = s.AtEvent(1, 1, 11);
    DrawGraphicWithTool(s, kShapeClicksRectangle, TGraphicTool::kOnEvent, press, press + QPoint(40, 30));
    s.Score().ReformatActivePiece();
    int index = -1;
    EventShape* holder = EventShapeIn(s, 1, &index);
    if (!holder || !holder->GetShape())
        throw std::logic_error("the graphic tool drew no shape at the note");
    const CPoint a = holder->GetShape()->_a;
    const CPoint shift = ThePlacementStore().AdditionShift(*holder);
    return s.By(s.AtEvent(1, index, 0, a.x + shift.x), 0, a.y + shift.y);
}

// The window point of a point of the bar shape (relative to its bar).
QPoint AtBarShape(ScoreSession& s, BarShape& holder, bool middle)
{
    const ShapeBase& shape = *holder.GetShape();
    const CPoint p = middle ? CPoint((shape._a.x + shape._e.x) / 2, (shape._a.y + shape._e.y) / 2) : shape._a;
    return s.AtBar(1, p.x, p.y, 0);
}

// A rectangle placed on page 0, measured from the paper's corner.
VShape* PlacePageRectangle(Doc& doc)
{
    auto element = std::make_unique<VShape>(&doc);
    element->SetPlacementMode(VListElement::kFixed);
    element->origin = 1;
    auto rect = std::make_unique<RectBase>();
    rect->SetStartPoint(CPoint(3000, 4000));
    rect->_e = CPoint(5000, 6000);
    element->SetShape(std::move(rect));
    auto* placed = static_cast<VShape*>(doc.InsertIntoVList(std::move(element), 0));
    doc.Reformat();
    return placed;
}

bool InVList(Doc& doc, const VListElement* element)
{
    return doc.FindVListElement(element) >= 0;
}

class ShapeClicksTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_quickDelete = false;
        if (ovGetApp())
            ovGetApp()->_extendedFunctions = false;
        ToolWindowFixture::TearDown();
    }

    // Runs `prepare` on the score, then right-clicks at the point it gives
    // and answers the menu with `entry` (a dismissal for an empty one).
    EditTrace RightClick(const std::string& score, const std::function<QPoint(ScoreSession&)>& prepare,
                         const QString& entry, QStringList* labels = nullptr,
                         const std::function<void(ScoreSession&)>& check = {})
    {
        EditTrace trace;
        EXPECT_TRUE(Run(score, [&](ScoreSession& s) {
            const QPoint at = prepare(s);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            if (!AppSettings::_quickDelete)
                AnswerNextMenu(entry, labels);
            s.Click(at, Qt::RightButton);
            QApplication::processEvents();
            if (check)
                check(s);
            // Through the window's Undo and Redo, which lay the document out
            // again as the edit's own update did.
            RecordWindowUndo(trace, s);
        }));
        return trace;
    }

    // Drags from the point `prepare` gives by `by` pixels in two moves.
    EditTrace Drag(const std::string& score, const std::function<QPoint(ScoreSession&)>& prepare, QPoint by,
                   const std::function<void(ScoreSession&)>& check = {}, std::string* stackDuring = nullptr)
    {
        EditTrace trace;
        EXPECT_TRUE(Run(score, [&](ScoreSession& s) {
            const QPoint at = prepare(s);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Press(at);
            s.Move(at + by / 2);
            s.Move(at + by);
            if (stackDuring)
                *stackDuring = s.Stack();
            s.Release(at + by);
            QApplication::processEvents();
            if (check)
                check(s);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        return trace;
    }
};

const std::string kShapeClicksScore = VoiceScore({"c d e f", "g a b c", "c d e f"});

} // namespace

TEST_F(ShapeClicksTest, ABarShapeWithAnActionLightsUpUnderTheMouseAndRunsOnTheReleaseOnly)
{
    ShapeClickActions log;
    std::vector<bool> hovered;
    std::vector<std::string> afterPress;
    std::string stackDuring;
    int steps = -1;
    ASSERT_TRUE(Run(kShapeClicksScore, [&](ScoreSession& s) {
        // The program's own runner is in place once its window is: this one replaces it.
        ScopedActionRunner runner(&log);
        BarShape* holder = DrawBarRectangle(s);
        holder->GetShape()->CreateAction("ZoomIn");
        // The page notes its action areas as it is drawn.
        s.Widget()->repaint();
        QApplication::processEvents();
        const Action& action = *holder->GetShape()->_pAction;
        const QPoint inside = AtBarShape(s, *holder, true);
        s.Move(inside, Qt::NoButton);
        hovered.push_back(action._hovered);
        s.Move(s.At(0, 0.5, 4), Qt::NoButton);
        hovered.push_back(action._hovered);
        TheUndoManager().Clear();
        s.Press(inside);
        afterPress = log.posted;
        stackDuring = s.Stack();
        s.Release(inside);
        steps = TheUndoManager().UndoCount();
    }));
    EXPECT_EQ(hovered, (std::vector<bool>{true, false}));
    EXPECT_TRUE(afterPress.empty());
    EXPECT_NE(stackDuring.find("TActionTool"), std::string::npos) << stackDuring;
    EXPECT_EQ(log.posted, (std::vector<std::string>{"ZoomIn"}));
    EXPECT_EQ(steps, 0);
}

TEST_F(ShapeClicksTest, ThePointerIsAHandOverAnActionAndTheArrowAgainOffIt)
{
    ShapeClickActions log;
    struct Step
    {
        const char* where;
        Qt::CursorShape shape;
    };
    std::vector<Step> seen;
    ASSERT_TRUE(Run(kShapeClicksScore, [&](ScoreSession& s) {
        ScopedActionRunner runner(&log);
        BarShape* holder = DrawBarRectangle(s);
        holder->GetShape()->CreateAction("ZoomIn");
        VShape* pageRect = PlacePageRectangle(s.GetDoc());
        pageRect->GetShape()->CreateAction("ZoomOut");
        s.Widget()->repaint();
        QApplication::processEvents();
        const QPoint onBarShape = AtBarShape(s, *holder, true);
        const ShapeBase& rect = *pageRect->GetShape();
        const QPoint onPageRect = s.AtPage(0, CPoint((rect._a.x + rect._e.x) / 2, (rect._a.y + rect._e.y) / 2));
        const QPoint onStaff = s.At(0, 0.5, 4);
        // Left of the paper, still in the window.
        const QPoint offPage = s.AtPage(0, CPoint(-500, 10000));
        ClickInfo probe(&s.GetDoc(), offPage.x(), offPage.y());
        s.Score().ClientToDoc(probe);
        ASSERT_EQ(probe._page, -1);
        ASSERT_TRUE(s.Widget()->rect().contains(offPage));
        const auto look = [&](const char* where) { seen.push_back({where, s.Widget()->cursor().shape()}); };
        const auto move = [&](QPoint p, const char* where) {
            s.Move(p, Qt::NoButton);
            look(where);
        };
        move(onStaff, "staff");
        move(onBarShape, "bar shape");
        move(onBarShape + QPoint(1, 0), "bar shape again");
        move(onStaff, "staff after the shape");
        move(onPageRect, "page rectangle");
        move(offPage, "off the page");
        move(onPageRect, "page rectangle again");
        // The hand stays through the click that runs the action.
        s.Press(onPageRect);
        look("pressed");
        s.Release(onPageRect);
        look("released");
        move(onStaff, "staff after the click");
    }));
    const std::vector<std::pair<std::string, Qt::CursorShape>> expected = {
        {"staff", Qt::ArrowCursor},
        {"bar shape", Qt::PointingHandCursor},
        {"bar shape again", Qt::PointingHandCursor},
        {"staff after the shape", Qt::ArrowCursor},
        {"page rectangle", Qt::PointingHandCursor},
        {"off the page", Qt::ArrowCursor},
        {"page rectangle again", Qt::PointingHandCursor},
        {"pressed", Qt::PointingHandCursor},
        {"released", Qt::PointingHandCursor},
        {"staff after the click", Qt::ArrowCursor},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].shape, expected[i].second) << seen[i].where;
    EXPECT_EQ(log.posted, (std::vector<std::string>{"ZoomOut"}));
}

TEST_F(ShapeClicksTest, ARightClickOnABarShapeOpensTheRectangleMenuAndDeletesAsOneStep)
{
    QStringList labels;
    bool gone = false;
    const EditTrace trace = RightClick(
        kShapeClicksScore, [](ScoreSession& s) { return AtBarShape(s, *DrawBarRectangle(s), false); },
        "Delete shape", &labels, [&](ScoreSession& s) { gone = BarShapeAt(s, 1) == nullptr; });
    EXPECT_EQ(labels, (QStringList{"Delete shape", "Properties...", "Setze auf Seitengr\u00F6\u00DFe",
                                   "Setze auf Seitengr\u00F6\u00DFe plus Rand"}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.captions, "Delete shape");
    ExpectUndoAndRedoExact(trace);

    // A dismissed menu records nothing.
    const EditTrace dismissed = RightClick(
        kShapeClicksScore, [](ScoreSession& s) { return AtBarShape(s, *DrawBarRectangle(s), false); }, "");
    EXPECT_EQ(dismissed.steps, 0);
    EXPECT_TRUE(dismissed.after == dismissed.before);
}

TEST_F(ShapeClicksTest, QuickDeleteRemovesABarShapeAtOnce)
{
    AppSettings::_quickDelete = true;
    bool gone = false;
    const EditTrace trace = RightClick(
        kShapeClicksScore, [](ScoreSession& s) { return AtBarShape(s, *DrawBarRectangle(s), false); }, "", nullptr,
        [&](ScoreSession& s) { gone = BarShapeAt(s, 1) == nullptr; });
    EXPECT_TRUE(gone);
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.captions, "Delete shape");
    ExpectUndoAndRedoExact(trace);
}

TEST_F(ShapeClicksTest, DraggingACornerOfABarShapeIsOneStep)
{
    CPoint startBefore, startAfter;
    const EditTrace trace = Drag(
        kShapeClicksScore,
        [&](ScoreSession& s) {
            BarShape* holder = DrawBarRectangle(s);
            startBefore = holder->GetShape()->_a;
            return AtBarShape(s, *holder, false);
        },
        QPoint(-20, -16), [&](ScoreSession& s) { startAfter = BarShapeAt(s, 1)->GetShape()->_a; });
    EXPECT_LT(startAfter.x, startBefore.x);
    EXPECT_LT(startAfter.y, startBefore.y);
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.captions, "Move shape");
    ExpectUndoAndRedoExact(trace);
}

// A rectangle at a staff bar in a score of several systems, its corner dragged: the release lays
// out only the bars of its staff bar's step (its bar and one on either side), and so do the
// window's Undo and Redo; after each the score stands as a format from scratch lays it out, the
// corner where the step leaves it.
TEST_F(ShapeClicksTest, ABarShapeDraggedInALongScoreLaysOutOnlyTheBarsOfItsBar)
{
    DragStage drag, undone, redone;
    CPoint start;
    int steps = 0;
    constexpr int kShaped = 20;
    ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
        const QPoint press = s.At(kShaped, 0.4, 6);
        DrawGraphicWithTool(s, kShapeClicksRectangle, TGraphicTool::kOnStaffBar, press, press + QPoint(40, 30));
        QApplication::processEvents();
        BarShape* holder = BarShapeAt(s, kShaped);
        ASSERT_TRUE(holder && holder->GetShape());
        start = holder->GetShape()->_a;
        TheUndoManager().Clear();
        ScopedToldLines told;
        const QPoint at = s.AtBar(kShaped, start.x, start.y, 0);
        s.Press(at);
        s.Move(at + QPoint(-10, -8));
        s.Move(at + QPoint(-20, -16));
        s.Release(at + QPoint(-20, -16));
        steps = TheUndoManager().UndoCount();
        RecordDragUndoAndRedo(
            s, told,
            [&](Piece&) {
                BarShape* shaped = BarShapeAt(s, kShaped);
                return shaped && shaped->GetShape() ? shaped->GetShape()->_a : CPoint(-1, -1);
            },
            drag, undone, redone);
    }));
    EXPECT_EQ(steps, 1);
    ExpectTheBarsAroundToldAsAFormatFromScratch(kShaped, drag, undone, redone);
    EXPECT_LT(drag.place.y, start.y);
    EXPECT_EQ(undone.place, start);
    EXPECT_EQ(redone.place, drag.place);
}

// Shapes at a note and shapes drawn out by the graphic tool in a score of several systems: the
// drag lays out only the bars of its step (the note's or the staff bar's bar and one on either
// side), and so do the window's Undo and Redo; after each the score stands as a format from
// scratch lays it out. A shape drawn out is placed by the press, which lays out those bars at
// once; its release lays them out again with the shape as the drag left it.
TEST_F(ShapeClicksTest, AShapeAtANoteOrDrawnOutInALongScoreLaysOutOnlyTheBarsOfItsStep)
{
    constexpr int kShaped = 20;
    const std::string told = std::to_string(kShaped - 1) + ".." + std::to_string(kShaped + 1);
    struct Drag
    {
        const char* what;
        // Puts what is dragged in place, outside the history, where the case drags a placed shape.
        std::function<void(ScoreSession&)> prepare;
        // Runs the drag through the window.
        std::function<void(ScoreSession&)> drag;
        // Where the dragged shape's start corner stands, (-1, -1) without it.
        std::function<CPoint(ScoreSession&)> corner;
        std::vector<std::string> dragLayouts;
    };
    const auto noteShape = [](ScoreSession& s) {
        EventShape* holder = EventShapeIn(s, kShaped);
        return holder && holder->GetShape() ? holder->GetShape()->_a : CPoint(-1, -1);
    };
    const auto barShape = [](ScoreSession& s) {
        BarShape* holder = BarShapeAt(s, kShaped);
        return holder && holder->GetShape() ? holder->GetShape()->_a : CPoint(-1, -1);
    };
    const Drag drags[] = {
        {"a rectangle at a note, its corner dragged up",
         [](ScoreSession& s) {
             const QPoint press = s.AtEvent(kShaped, 1, 11);
             DrawGraphicWithTool(s, kShapeClicksRectangle, TGraphicTool::kOnEvent, press, press + QPoint(40, 30));
             QApplication::processEvents();
         },
         [](ScoreSession& s) {
             int index = -1;
             EventShape* holder = EventShapeIn(s, kShaped, &index);
             ASSERT_TRUE(holder && holder->GetShape());
             const CPoint a = holder->GetShape()->_a;
             const CPoint shift = ThePlacementStore().AdditionShift(*holder);
             const QPoint at = s.By(s.AtEvent(kShaped, index, 0, a.x + shift.x), 0, a.y + shift.y);
             s.Press(at);
             s.Move(at + QPoint(-10, -20));
             s.Move(at + QPoint(-20, -60));
             s.Release(at + QPoint(-20, -60));
         },
         noteShape,
         {told}},
        {"a rectangle drawn out at a note by the graphic tool",
         nullptr,
         [](ScoreSession& s) {
             const QPoint press = s.AtEvent(kShaped, 1, 11);
             DrawGraphicWithTool(s, kShapeClicksRectangle, TGraphicTool::kOnEvent, press, press + QPoint(40, -60));
         },
         noteShape,
         {told, told}},
        {"a rectangle drawn out at a staff bar by the graphic tool",
         nullptr,
         [](ScoreSession& s) {
             const QPoint press = s.At(kShaped, 0.4, 6);
             DrawGraphicWithTool(s, kShapeClicksRectangle, TGraphicTool::kOnStaffBar, press, press + QPoint(40, -60));
         },
         barShape,
         {told, told}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        DragStage drag, undone, redone;
        CPoint before{-1, -1};
        int steps = 0;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
            if (d.prepare)
                d.prepare(s);
            before = d.corner(s);
            TheUndoManager().Clear();
            ScopedToldLines toldLines;
            d.drag(s);
            steps = TheUndoManager().UndoCount();
            RecordDragUndoAndRedo(
                s, toldLines, [&](Piece&) { return d.corner(s); }, drag, undone, redone);
        }));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(drag.layouts, d.dragLayouts);
        EXPECT_EQ(undone.layouts, std::vector<std::string>{told});
        EXPECT_EQ(redone.layouts, std::vector<std::string>{told});
        for (const DragStage* stage : {&drag, &undone, &redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
        EXPECT_NE(drag.place, before);
        EXPECT_EQ(undone.place, before);
        EXPECT_EQ(redone.place, drag.place);
    }
}

// The staff grid: with its snap on, a shape dragged at a staff bar lands on
// the grid's lines wherever the mouse stops between them, so
// drags by different amounts end the same distance off a line; with the
// snap off each drag ends where the mouse did. Each drag is one step.
TEST_F(ShapeClicksTest, WithTheStaffGridOnADraggedShapeLandsOnItsLines)
{
    struct Grab
    {
        const char* what;
        std::string score;
        std::function<QPoint(ScoreSession&)> prepare;   // the point pressed
        std::function<int(ScoreSession&)> y;            // the dragged point's y
    };
    const Grab grabs[] = {
        {"a corner of a shape in a staff bar", kShapeClicksScore,
         [](ScoreSession& s) { return AtBarShape(s, *DrawBarRectangle(s), false); },
         [](ScoreSession& s) { return BarShapeAt(s, 1)->GetShape()->_a.y; }},
        {"a corner of a shape at a note", kShapeClicksScore, [](ScoreSession& s) { return DrawEventRectangle(s); },
         [](ScoreSession& s) { return EventShapeIn(s, 1)->GetShape()->_a.y; }},
    };
    for (const Grab& g : grabs) {
        for (const bool snap : {true, false}) {
            std::vector<int> moved;
            int step = 0, height = 0;
            bool gridTaken = false;
            for (const int dy : {4, 17, 40}) {
                const EditTrace trace = Drag(
                    g.score,
                    [&](ScoreSession& s) {
                        const QPoint at = g.prepare(s);
                        s.GetDoc()._staffGrid.active = snap;
                        moved.push_back(-g.y(s));
                        return at;
                    },
                    QPoint(0, dy), [&](ScoreSession& s) { moved.back() += g.y(s); });
                SCOPED_TRACE(std::string(g.what) + (snap ? ", snapping" : ", free") + ", " + std::to_string(dy));
                EXPECT_EQ(trace.steps, 1);
                EXPECT_EQ(trace.captions, "Move shape");
                ExpectUndoAndRedoExact(trace);
            }
            // The grid the mover took: a staff space, as the staff's height is four.
            EXPECT_TRUE(Run(g.score, [&](ScoreSession& s) {
                const QPoint at = g.prepare(s);
                s.GetDoc()._staffGrid.active = snap;
                height = -s.GetPiece().FindLayout()->GetSystem(0)->GetRow(0).upperStaff;
                s.Press(at);
                if (auto* mover = dynamic_cast<TSymbolMoverEx*>(s.Score().GetCurrentTool())) {
                    gridTaken = mover->SnapGrid().enabled;
                    step = mover->SnapGrid().step;
                }
                s.Release(at);
            }));
            SCOPED_TRACE(std::string(g.what) + (snap ? ", snapping" : ", free"));
            ASSERT_EQ(moved.size(), 3u);
            EXPECT_EQ(gridTaken, snap);
            ASSERT_GT(step, 0);
            EXPECT_EQ(step, height / 4);
            EXPECT_GT(moved[2], moved[0]);
            if (snap) {
                // The same distance off a grid line each time.
                for (int m : moved)
                    EXPECT_EQ(((m - moved[0]) % step + step) % step, 0) << m;
            } else {
                EXPECT_NE(moved[0], moved[1]);
                EXPECT_NE(moved[1], moved[2]);
            }
        }
    }
}

TEST_F(ShapeClicksTest, ARightClickOnAPageRectangleOffersItsPageEntriesAndDeletesIt)
{
    QStringList labels;
    const VListElement* placed = nullptr;
    bool gone = false;
    const EditTrace trace = RightClick(
        kShapeClicksScore,
        [&](ScoreSession& s) {
            VShape* element = PlacePageRectangle(s.GetDoc());
            placed = element;
            return s.AtPage(0, element->GetShape()->_a);
        },
        "Delete shape", &labels, [&](ScoreSession& s) { gone = !InVList(s.GetDoc(), placed); });
    for (const char* entry : {"Delete shape", "One page back", "One page fore", "ganz nach vorne", "ganz nach hinten",
                              "Vertical chain", "Page", "Properties..."})
        EXPECT_TRUE(labels.contains(entry)) << entry << ": " << labels.join("|").toStdString();
    EXPECT_FALSE(labels.contains("Move all page text objects from here..."));
    EXPECT_TRUE(gone);
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.captions, "Delete shape");
    ExpectUndoAndRedoExact(trace);
}

TEST_F(ShapeClicksTest, MoveAllPageObjectsMovesByTheNumberAskedForAsOneStep)
{
    ShapeClickPrompts prompts;
    ScopedPrompts installed(&prompts);
    struct Case
    {
        int answer;
        bool confirm;
        int moved;   // pages the rectangle moved; 0: nothing recorded
    };
    const Case cases[] = {{1, true, 1}, {2, true, 2}, {0, true, 0}, {-1, true, 0}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.confirm ? " confirmed" : " cancelled"));
        prompts.answer = c.answer;
        prompts.confirm = c.confirm;
        int from = -1, to = -1;
        VShape* rect = nullptr;
        QStringList labels;
        const EditTrace trace = RightClick(
            kShapeClicksScore,
            [&](ScoreSession& s) {
                ovGetApp()->_extendedFunctions = true;
                rect = PlacePageRectangle(s.GetDoc());
                from = rect->_pageFrom;
                return s.AtPage(0, rect->GetShape()->_a);
            },
            "Move all page text objects from here...", &labels, [&](ScoreSession&) { to = rect->_pageFrom; });
        EXPECT_EQ(prompts.asked, "Move page objects|Number of Pages|1");
        EXPECT_EQ(to - from, c.moved);
        EXPECT_EQ(trace.steps, c.moved != 0 ? 1 : 0);
        if (c.moved != 0) {
            EXPECT_EQ(trace.captions, "Objekte auf andere Seiten verschieben");
            ExpectUndoAndRedoExact(trace);
        } else {
            EXPECT_TRUE(trace.after == trace.before) << FirstDifference(trace.after, trace.before);
        }
    }
}

namespace {

// A score of two pages.
std::string TwoPageScore()
{
    return VoiceScore(std::vector<std::string>(240, "c d e f"));
}

// A level line placed on page `page`, measured from the paper's corner.
VShape* PlacePageLine(Doc& doc, int page)
{
    auto element = std::make_unique<VShape>(&doc);
    element->SetPlacementMode(VListElement::kFixed);
    element->origin = 1;
    auto line = std::make_unique<LineBase>();
    line->SetStartPoint(CPoint(3000, 4000));
    line->_e = CPoint(8000, 4000);
    element->SetShape(std::move(line));
    auto* placed = static_cast<VShape*>(doc.InsertIntoVList(std::move(element), page));
    placed->_pageFrom = page;
    placed->_pageTo = page;
    doc.Reformat();
    return placed;
}

// With TAVRIN_SHOT_DIR set the window is saved as a picture to look at, with
// a cross where the test clicks.
void SavePageLineShot(ScoreSession& s, QPoint at, const std::string& name)
{
    const char* folder = std::getenv("TAVRIN_SHOT_DIR");
    if (!folder)
        return;
    QApplication::processEvents();
    QPixmap shot = s.Widget()->grab();
    {
        QPainter painter(&shot);
        painter.setPen(Qt::red);
        painter.drawLine(at + QPoint(-6, -6), at + QPoint(6, 6));
        painter.drawLine(at + QPoint(-6, 6), at + QPoint(6, -6));
    }
    shot.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// The window point of the middle of a page line.
QPoint AtPageLine(ScoreSession& s, VShape& element)
{
    const ShapeBase& line = *element.GetShape();
    return s.AtPage(element._pageFrom, CPoint((line._a.x + line._e.x) / 2, (line._a.y + line._e.y) / 2));
}

} // namespace

TEST_F(ShapeClicksTest, ALineOnAPageGoesOnePageBackOrForeAsOneStep)
{
    struct Case
    {
        int page;           // where the line stands
        const char* entry;
        int to;             // the page it stands on after
    };
    // The first and the last page bound the steps: no step there.
    const Case cases[] = {{0, "One page fore", 1}, {1, "One page back", 0}, {0, "One page back", 0},
                          {1, "One page fore", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.entry);
        VShape* line = nullptr;
        int pages = 0, to = -1, toLast = -1;
        QStringList labels;
        const EditTrace trace = RightClick(
            TwoPageScore(),
            [&](ScoreSession& s) {
                pages = s.GetDoc().NumPages();
                line = PlacePageLine(s.GetDoc(), c.page);
                const QPoint at = AtPageLine(s, *line);
                SavePageLineShot(s, at, "page-line-" + std::to_string(&c - cases) + "-before");
                return at;
            },
            c.entry, &labels, [&](ScoreSession& s) {
                to = line->_pageFrom;
                toLast = line->_pageTo;
                SavePageLineShot(s, AtPageLine(s, *line), "page-line-" + std::to_string(&c - cases) + "-after");
            });
        ASSERT_EQ(pages, 2);
        EXPECT_EQ(labels.join("|").toStdString(), "Delete line|One page back|One page fore|Properties...");
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(toLast, c.to);
        if (c.to != c.page) {
            EXPECT_EQ(trace.steps, 1);
            EXPECT_EQ(trace.captions, "Setup object");
            ExpectUndoAndRedoExact(trace);
        } else {
            EXPECT_EQ(trace.steps, 0);
            EXPECT_TRUE(trace.after == trace.before) << FirstDifference(trace.after, trace.before);
        }
    }
}

TEST_F(ShapeClicksTest, ALineInTheVerticalChainHasNoPageEntriesAndALineOnAPageIsDeletedAsOneStep)
{
    // The page entries stand only in the menu of a line placed on a page.
    for (const auto placement : {VListElement::kFlow, VListElement::kFixed}) {
        VShape element;
        element.SetPlacementMode(placement);
        LineBase line;
        TLinePopup popup(nullptr, &line, nullptr, &element);
        PopupMenuBuilder menu;
        popup.BuildMenu(menu);
        EXPECT_EQ(menu.ItemCount(), placement == VListElement::kFixed ? 4 : 2) << int(placement);
    }

    const VListElement* placed = nullptr;
    bool gone = false;
    const EditTrace trace = RightClick(
        kShapeClicksScore,
        [&](ScoreSession& s) {
            VShape* line = PlacePageLine(s.GetDoc(), 0);
            placed = line;
            return AtPageLine(s, *line);
        },
        "Delete line", nullptr, [&](ScoreSession& s) { gone = !InVList(s.GetDoc(), placed); });
    EXPECT_TRUE(gone);
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.captions, "Delete line");
    ExpectUndoAndRedoExact(trace);
}

// A line placed on a page of a score of several systems, moved whole and by its end: the page's
// shapes take no room from the music, so the drag, the window's Undo and its Redo lay out no
// bar; the line stands where a format from scratch puts it, and so do the systems.
TEST_F(ShapeClicksTest, ALineOnAPageDraggedLaysOutNoBar)
{
    struct Grip
    {
        const char* what;
        bool end;   // the line's end dragged, else its middle (the whole line)
    };
    for (const Grip grip : {Grip{"the line moved whole", false}, Grip{"the line's end dragged", true}}) {
        SCOPED_TRACE(grip.what);
        struct Stage
        {
            std::vector<std::string> layouts;
            std::string laidOut, fromScratch;
            CPoint a, e, aFromScratch, eFromScratch;
            bool onItsPage = false;   // the page lists the line's element for drawing
            std::string bytes;        // the document as a file holds it
        };
        Stage drag, undone, redone;
        CPoint a0, e0;
        std::string bytes0;
        int steps = 0;
        bool settled = false, keptAlone = false;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
            VShape* line = PlacePageLine(s.GetDoc(), 0);
            QApplication::processEvents();
            a0 = line->GetShape()->_a;
            e0 = line->GetShape()->_e;
            bytes0 = DocBytes(s.GetDoc());
            TheUndoManager().Clear();
            ScopedToldLines told;
            const auto record = [&](Stage& stage) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                Piece& piece = s.GetPiece();
                const auto shape = [&]() -> const ShapeBase* {
                    Doc& doc = s.GetDoc();
                    for (int i = 0; i < doc.NumVListElements(); ++i)
                        if (auto* element = dynamic_cast<VShape*>(doc._vlist[static_cast<size_t>(i)].get()))
                            return element->GetShape();
                    return nullptr;
                };
                ASSERT_TRUE(shape());
                stage.bytes = DocBytes(s.GetDoc());
                const DocPage& page = *s.GetDoc().GetPage(0);
                stage.onItsPage = std::any_of(page.GetEntries().begin(), page.GetEntries().end(),
                                              [&](const DocPage::Entry& entry) {
                                                  const auto* element = dynamic_cast<const VShape*>(entry.element);
                                                  return element && element->GetShape() == shape();
                                              });
                stage.a = shape()->_a;
                stage.e = shape()->_e;
                stage.laidOut = PlacesText(piece);
                FormatFromScratch(s.GetDoc(), piece);
                stage.fromScratch = PlacesText(piece);
                stage.aFromScratch = shape()->_a;
                stage.eFromScratch = shape()->_e;
                told.Take();
            };
            const QPoint at = grip.end ? s.AtPage(0, e0) : AtPageLine(s, *line);
            s.Press(at);
            s.Move(at + QPoint(10, 12));
            s.Move(at + QPoint(24, 30));
            s.Release(at + QPoint(24, 30));
            steps = TheUndoManager().UndoCount();
            // The step keeps the line's element alone, not the whole document.
            keptAlone = dynamic_cast<const PageElementCommand*>(TheUndoManager().NewestUndo()) != nullptr;
            // The document waits for no layout after the drop: the next edit is told its bars.
            settled = !s.GetDoc()._reformatPending;
            record(drag);
            s.Window().ExecuteCommand("Undo");
            record(undone);
            s.Window().ExecuteCommand("Redo");
            record(redone);
        }));
        EXPECT_EQ(steps, 1);
        EXPECT_TRUE(keptAlone);
        EXPECT_TRUE(settled);
        for (const Stage* stage : {&drag, &undone, &redone}) {
            SCOPED_TRACE(stage == &drag ? "the drag" : stage == &undone ? "its undo" : "its redo");
            EXPECT_EQ(stage->layouts, std::vector<std::string>{});
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
            EXPECT_EQ(stage->a, stage->aFromScratch);
            EXPECT_EQ(stage->e, stage->eFromScratch);
            EXPECT_TRUE(stage->onItsPage);
        }
        EXPECT_NE(drag.e, e0);
        EXPECT_EQ(drag.a == a0, grip.end);
        EXPECT_EQ(undone.a, a0);
        EXPECT_EQ(undone.e, e0);
        EXPECT_NE(drag.bytes, bytes0);
        EXPECT_TRUE(undone.bytes == bytes0) << "the undo did not put the document back byte for byte";
        EXPECT_TRUE(redone.bytes == drag.bytes) << "the redo did not put the drag back byte for byte";
        EXPECT_EQ(redone.a, drag.a);
        EXPECT_EQ(redone.e, drag.e);
    }
}

// A line drawn out on a page by the graphic tool in a score of several systems: its press places
// it and its release drops it, and neither lays out a bar; the document then waits for no layout,
// and the line stands on its page where a format from scratch puts it.
TEST_F(ShapeClicksTest, ALineDrawnOutOnAPageLaysOutNoBar)
{
    std::vector<std::string> layouts;
    std::string laidOut, fromScratch;
    CPoint a, e, aFromScratch, eFromScratch;
    bool settled = false, onItsPage = false;
    int steps = 0;
    ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(40, "c d e f")), [&](ScoreSession& s) {
        ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
        TheUndoManager().Clear();
        ScopedToldLines told;
        const QPoint press = s.AtPage(0, CPoint(3000, 4000));
        DrawGraphicWithTool(s, 0, TGraphicTool::kOnPage, press, press + QPoint(60, 20));
        QApplication::processEvents();
        layouts = told.Take();
        steps = TheUndoManager().UndoCount();
        settled = !s.GetDoc()._reformatPending;
        Doc& doc = s.GetDoc();
        const VShape* line = nullptr;
        for (int i = 0; i < doc.NumVListElements() && !line; ++i)
            line = dynamic_cast<const VShape*>(doc._vlist[static_cast<size_t>(i)].get());
        ASSERT_TRUE(line && line->GetShape());
        const DocPage& page = *doc.GetPage(0);
        onItsPage = std::any_of(page.GetEntries().begin(), page.GetEntries().end(),
                                [&](const DocPage::Entry& entry) { return entry.element == line; });
        a = line->GetShape()->_a;
        e = line->GetShape()->_e;
        laidOut = PlacesText(s.GetPiece());
        FormatFromScratch(doc, s.GetPiece());
        fromScratch = PlacesText(s.GetPiece());
        aFromScratch = line->GetShape()->_a;
        eFromScratch = line->GetShape()->_e;
    }));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(layouts, std::vector<std::string>{});
    EXPECT_TRUE(settled);
    EXPECT_TRUE(onItsPage);
    EXPECT_NE(a, e);
    EXPECT_EQ(laidOut, fromScratch);
    EXPECT_EQ(a, aFromScratch);
    EXPECT_EQ(e, eFromScratch);
}

TEST_F(ShapeClicksTest, ALeftClickOnAPageRectangleWithAnActionRunsIt)
{
    ShapeClickActions log;
    std::string stackDuring;
    ASSERT_TRUE(Run(kShapeClicksScore, [&](ScoreSession& s) {
        // The program's own runner is in place once its window is: this one replaces it.
        ScopedActionRunner runner(&log);
        VShape* element = PlacePageRectangle(s.GetDoc());
        element->GetShape()->CreateAction("ZoomOut");
        const ShapeBase& shape = *element->GetShape();
        const QPoint inside = s.AtPage(0, CPoint((shape._a.x + shape._e.x) / 2, (shape._a.y + shape._e.y) / 2));
        s.Press(inside);
        stackDuring = s.Stack();
        s.Release(inside);
    }));
    EXPECT_NE(stackDuring.find("TActionTool"), std::string::npos) << stackDuring;
    EXPECT_EQ(log.posted, (std::vector<std::string>{"ZoomOut"}));
}

namespace {

const std::string kShapeClicksTextScore =
    VoiceScore({"Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} "
                "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f",
                "g a b c"});

QPoint AtShapeClicksText(ScoreSession& s, TextObject& text)
{
    // Where it is printed: the bar holds it as its own addition, which the placement lifts.
    const void* held = dynamic_cast<StaffbarAddition*>(&text) ? static_cast<const void*>(dynamic_cast<StaffbarAddition*>(&text))
                                                              : static_cast<const void*>(dynamic_cast<MasterbarAddition*>(&text));
    const CRect box = text.GetBox();
    return s.AtBar(0, text._x + (box.left + box.right) / 2, text._y + s.BarTextLift(held) + (box.top + box.bottom) / 2, 0);
}

TextObject* ShapeClicksStaffText(ScoreSession& s)
{
    for (StaffbarAddition* a : s.GetPiece().GetStaff(0)->GetStaffBar(0)->_additions)
        if (auto* text = dynamic_cast<BarText*>(a))
            return text;
    throw std::logic_error("no staff text");
}

TextObject* ShapeClicksSystemText(ScoreSession& s)
{
    MasterBar* bar = s.GetPiece().GetBarList().GetBar(0u);
    for (int i = 0; i < bar->NumAdditions(); ++i)
        if (auto* text = dynamic_cast<MBarText*>(bar->GetAddition(i)))
            return text;
    throw std::logic_error("no system text");
}

} // namespace

TEST_F(ShapeClicksTest, StaffAndSystemTextsAreDraggedWithTheLeftButtonAsOneStep)
{
    struct Case
    {
        const char* what;
        TextObject* (*pick)(ScoreSession&);
        const char* caption;
    };
    const Case cases[] = {
        {"staff text", &ShapeClicksStaffText, "Text verschieben"},
        {"system text", &ShapeClicksSystemText, "Move Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint before, after;
        std::string stack;
        const EditTrace trace = Drag(
            kShapeClicksTextScore,
            [&](ScoreSession& s) {
                TextObject* text = c.pick(s);
                before = CPoint(text->_x, text->_y);
                return AtShapeClicksText(s, *text);
            },
            QPoint(24, 18), [&](ScoreSession& s) {
                TextObject* text = c.pick(s);
                after = CPoint(text->_x, text->_y);
            },
            &stack);
        EXPECT_NE(stack.find("TTextMover"), std::string::npos) << stack;
        EXPECT_GT(after.x, before.x);
        EXPECT_GT(after.y, before.y);
        EXPECT_EQ(trace.steps, 1);
        EXPECT_EQ(trace.captions, c.caption);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ShapeClicksTest, AClickOnAStaffTextWithoutMovingStartsEditingIt)
{
    std::string stack;
    ASSERT_TRUE(Run(kShapeClicksTextScore, [&](ScoreSession& s) {
        const QPoint at = AtShapeClicksText(s, *ShapeClicksStaffText(s));
        s.Click(at);
        stack = s.Stack();
        s.Key(Qt::Key_Escape);
    }));
    EXPECT_NE(stack.find("TTextEditor"), std::string::npos) << stack;
}

// A line placed free on its page and taken one page fore or back by its menu, in a score of two
// pages: it takes room from nothing else there, so the step keeps the line alone and lays out the
// pages, no bar; its Undo and Redo do the same. After each the score stands as a format from
// scratch lays it out.
TEST_F(ShapeClicksTest, ALineOnAPageTakenToAnotherPageLaysOutNoBar)
{
    struct Stage
    {
        std::vector<std::string> layouts;
        std::string laidOut, fromScratch;
        int page = -1;
    };
    Stage stages[3];
    int steps = 0;
    ASSERT_TRUE(Run(TwoPageScore(), [&](ScoreSession& s) {
        VShape* line = PlacePageLine(s.GetDoc(), 0);
        FormatFromScratch(s.GetDoc(), s.GetPiece());
        TheUndoManager().Clear();
        ScopedToldLines told;
        AnswerNextMenu("One page fore");
        s.Click(AtPageLine(s, *line), Qt::RightButton);
        steps = TheUndoManager().UndoCount();
        for (int stage = 0; stage < 3; ++stage) {
            if (stage == 1)
                s.Window().ExecuteCommand("Undo");
            else if (stage == 2)
                s.Window().ExecuteCommand("Redo");
            QApplication::processEvents();
            Stage& out = stages[stage];
            out.layouts = told.Take();
            for (int i = 0; i < s.GetDoc().NumVListElements(); ++i)
                if (auto* shape = dynamic_cast<VShape*>(s.GetDoc().GetVListElement(i)))
                    out.page = shape->_pageFrom;
            out.laidOut = PlacesText(s.GetPiece());
            FormatFromScratch(s.GetDoc(), s.GetPiece());
            out.fromScratch = PlacesText(s.GetPiece());
            told.Take();
        }
    }));
    EXPECT_EQ(steps, 1);
    const int pages[3] = {1, 0, 1};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(stages[stage].page, pages[stage]);
        EXPECT_EQ(stages[stage].layouts, std::vector<std::string>{}) << "a bar was laid out";
        EXPECT_EQ(stages[stage].laidOut, stages[stage].fromScratch);
    }
}
