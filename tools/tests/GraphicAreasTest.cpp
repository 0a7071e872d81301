// GraphicAreasTest.cpp: the graphics tool's snapshot areas, new free pieces,
// the page grid's snap and its hint beside the pointer, driven through the
// score window; each addition one undo step that undo and redo restore.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/SnapShapes.h"
#include "layout/shapes/VShape.h"
#include "tools/GraphicTool.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The snapshot areas of the score: in events, staff bars, voices and on pages.
std::vector<const SnapShape*> GraphicAreasOf(ScoreSession& s)
{
    std::vector<const SnapShape*> areas;
    Piece& piece = s.GetPiece();
    for (int staff = 0; staff < piece.NumStaves(); ++staff) {
        MasterStaff& ms = *piece.GetStaff(staff);
        for (int bar = 0; bar < piece.NumBars(); ++bar)
            if (StaffBar* sb = ms.GetStaffBar(bar))
                for (StaffbarAddition* a : sb->_additions)
                    if (auto* holder = dynamic_cast<BarShape*>(a))
                        if (auto* area = dynamic_cast<const SnapShape*>(holder->GetShape()))
                            areas.push_back(area);
    }
    Voice* voice = piece.GetVoice(0);
    if (voice->GetBarCount() > 0)
        for (Event* event = voice->GetBarRecord(0)._first; event; event = event->_next) {
            for (EventAddition* a : event->_additions)
                if (auto* holder = dynamic_cast<EventShape*>(a))
                    if (auto* area = dynamic_cast<const SnapShape*>(holder->GetShape()))
                        areas.push_back(area);
        }
    for (SpannedObject* span : voice->_spans)
        if (auto* shape = dynamic_cast<SpanShape*>(span))
            if (auto* area = dynamic_cast<const SnapShape*>(shape->GetShape()))
                areas.push_back(area);
    for (int i = 0; i < s.GetDoc().NumVListElements(); ++i)
        if (auto* element = dynamic_cast<VShape*>(s.GetDoc().GetVListElement(i)))
            if (auto* area = dynamic_cast<const SnapShape*>(element->GetShape()))
                areas.push_back(area);
    return areas;
}

class GraphicAreasTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        SnapShape::s_edit = nullptr;
        ToolWindowFixture::TearDown();
    }

    // With graphic `number` and anchor `anchor`: presses at note 1 of bar 0
    // (or `at`), moves by `drag` pixels and releases.
    EditTrace Place(int number, int anchor, QPoint drag, const std::function<void(ScoreSession&)>& check,
                    std::function<QPoint(ScoreSession&)> at = {})
    {
        EditTrace trace;
        EXPECT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            TGraphicTool tool(&s.GetDoc());
            tool.SetPaletteParams(number, 0);
            tool.SetPaletteAnchor(anchor);
            Tool* base = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&tool);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint p = at ? at(s) : s.AtEvent(0, 1, 4);
            s.Press(p);
            if (drag != QPoint())
                s.Move(p + drag);
            s.Release(p + drag);
            check(s);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            s.Score().SetBaseTool(base);
        }));
        return trace;
    }
};

} // namespace

TEST_F(GraphicAreasTest, ASnapshotAreaIsDrawnOutNamedInItsDialogAndIsOneStep)
{
    struct Case
    {
        const char* what;
        int anchor;
        const char* caption;
    };
    const Case cases[] = {
        {"at the note", TGraphicTool::kOnEvent, "Add snapshot-selection"},
        {"over notes", TGraphicTool::kOnSequence, "Snapshot-Rechteck zuf\xFCgen"},
        {"in the staff bar", TGraphicTool::kOnStaffBar, "Add snapshot-selection"},
        {"on the page", TGraphicTool::kOnPage, "Add snapshot-selection"},
    };
    for (const Case& c : cases) {
        int asked = 0;
        SnapShape::s_edit = [&](SnapShape& area) {
            ++asked;
            area.file = "area.png";
            return true;
        };
        size_t count = 0;
        std::string file;
        int width = 0;
        const EditTrace trace = Place(TGraphicTool::kExportRect, c.anchor, QPoint(40, 30), [&](ScoreSession& s) {
            const auto areas = GraphicAreasOf(s);
            count = areas.size();
            if (!areas.empty()) {
                file = areas.front()->file;
                width = areas.front()->Width();
            }
        });
        SCOPED_TRACE(c.what);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(file, "area.png");
        EXPECT_NE(width, 0);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(GraphicAreasTest, AClickGivesAFiveMillimetreAreaAndACancelledDialogLeavesNothing)
{
    struct Case
    {
        const char* what;
        bool confirm;
        int anchor;
    };
    for (const Case& c : {Case{"confirmed in the bar", true, TGraphicTool::kOnStaffBar},
                          Case{"cancelled in the bar", false, TGraphicTool::kOnStaffBar},
                          Case{"cancelled at the note", false, TGraphicTool::kOnEvent},
                          Case{"cancelled on the page", false, TGraphicTool::kOnPage}}) {
        CPoint size(-1, -1);
        SnapShape::s_edit = [&](SnapShape& area) {
            size = CPoint(area.Width(), area.Height());
            return c.confirm;
        };
        size_t count = 99;
        const EditTrace trace =
            Place(TGraphicTool::kExportRect, c.anchor, QPoint(), [&](ScoreSession& s) { count = GraphicAreasOf(s).size(); });
        SCOPED_TRACE(c.what);
        EXPECT_EQ(size, CPoint(500, 500));
        EXPECT_EQ(count, c.confirm ? 1u : 0u);
        EXPECT_EQ(trace.steps, c.confirm ? 1 : 0);
        if (!c.confirm) {
            EXPECT_EQ(trace.after, trace.before);
        }
    }
}

TEST_F(GraphicAreasTest, ANewFreePieceStandsWhereThePageWasClicked)
{
    int piecesBefore = 0, piecesAfter = 0;
    CPoint position;
    const EditTrace trace = Place(
        TGraphicTool::kNewPiece, TGraphicTool::kOnPage, QPoint(),
        [&](ScoreSession& s) {
            piecesAfter = s.GetDoc().NumPieces();
            if (piecesAfter > 1)
                position = s.GetDoc().GetPiece(piecesAfter - 1)->_pos;
        },
        [&](ScoreSession& s) {
            piecesBefore = s.GetDoc().NumPieces();
            return s.AtBar(1, 0, 2500);
        });
    EXPECT_EQ(piecesAfter, piecesBefore + 1);
    EXPECT_GT(position.x, 0);
    EXPECT_GT(position.y, 0);
    EXPECT_EQ(trace.captions, "Add Piece");
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.undone, trace.before);
    EXPECT_EQ(trace.redone, trace.after);
}

TEST_F(GraphicAreasTest, WhileThePageGridSnapsANewShapeStartsAndEndsOnGridSteps)
{
    // The same press and drag, with the grid off and on (steps of 5 mm).
    CPoint a[2], e[2];
    int steps[2] = {0, 0};
    for (int grid = 0; grid < 2; ++grid) {
        const EditTrace trace = Place(
            0, TGraphicTool::kOnEvent, QPoint(37, 23),
            [&](ScoreSession& s) {
                for (EventAddition* addition : s.EventAt(0, 1)->_additions)
                    if (auto* holder = dynamic_cast<EventShape*>(addition)) {
                        a[grid] = holder->GetShape()->_a;
                        e[grid] = holder->GetShape()->_e;
                    }
                s.GetDoc()._pageGrid.active = false;
            },
            [&](ScoreSession& s) {
                s.GetDoc()._pageGrid.active = grid == 1;
                return s.AtEvent(0, 1, 4, 13);
            });
        steps[grid] = trace.steps;
    }
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[1], 1);
    const CPoint moved(a[1].x - a[0].x, a[1].y - a[0].y);
    // The start moved to the nearest grid point: by at most half a step.
    EXPECT_NE(moved, CPoint(0, 0));
    EXPECT_LE(std::abs(moved.x), 250);
    EXPECT_LE(std::abs(moved.y), 250);
    // The drawn-out corner lies whole grid steps from the start.
    EXPECT_NE(e[1], a[1]);
    EXPECT_EQ((e[1].x - a[1].x) % 500, 0) << e[1].x - a[1].x;
    EXPECT_EQ((e[1].y - a[1].y) % 500, 0) << e[1].y - a[1].y;
    EXPECT_FALSE((e[0].x - a[0].x) % 500 == 0 && (e[0].y - a[0].y) % 500 == 0);
}

TEST_F(GraphicAreasTest, TheHintNamesTheChoiceFollowsTheMouseAndHidesWhileAShapeIsDrawnOut)
{
    AppSettings::_showMouseHelp = true;
    std::string first, second;
    bool visibleBefore = false, hiddenWhileDrawing = false, backAfter = false, hiddenWhenGivenUp = false;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        TGraphicTool tool(&s.GetDoc());
        tool.SetPaletteAnchor(TGraphicTool::kOnStaffBar);
        tool.SetPaletteParams(0, 0);
        Tool* base = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&tool);
        s.Move(s.AtEvent(0, 1, 4), Qt::NoButton);
        first = tool.Text();
        visibleBefore = tool.IsVisible();
        tool.SetPaletteParams(TGraphicTool::kPicture, 0);
        second = tool.Text();
        tool.SetPaletteParams(0, 0);
        s.Press(s.AtEvent(0, 1, 4));
        s.Move(s.AtEvent(0, 1, 4) + QPoint(20, 10));
        hiddenWhileDrawing = !tool.IsVisible();
        s.Release(s.AtEvent(0, 1, 4) + QPoint(20, 10));
        backAfter = tool.IsVisible();
        s.Score().SetBaseTool(base);
        hiddenWhenGivenUp = !tool.IsVisible();
    }));
    EXPECT_EQ(first, "Add graphics");
    EXPECT_EQ(second, "Add picture");
    EXPECT_TRUE(visibleBefore);
    EXPECT_TRUE(hiddenWhileDrawing);
    EXPECT_TRUE(backAfter);
    EXPECT_TRUE(hiddenWhenGivenUp);
}
