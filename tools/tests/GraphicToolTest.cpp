// GraphicToolTest.cpp: shapes of the graphics page put at a note, over
// notes, in a staff bar and on the page with the graphics tool in the score
// window and drawn out by the held mouse; each one undo step that undo and
// redo restore exactly.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/LineBase.h"
#include "layout/shapes/VShape.h"
#include "tools/GraphicTool.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class GraphicToolTest : public ToolWindowFixture
{
protected:
    // Presses at note 1 of bar 0 (or `at`), moves by `drag` pixels and
    // releases, with graphic `number` and anchor `anchor`.
    EditTrace Place(int number, int anchor, QPoint drag, const std::function<void(ScoreSession&, TGraphicTool&)>& check,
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
            check(s, tool);
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            s.Score().SetBaseTool(base);
        }));
        return trace;
    }
};

const ShapeBase* EventShapeOf(ScoreSession& s, int index)
{
    for (EventAddition* a : s.EventAt(0, index)->_additions)
        if (auto* holder = dynamic_cast<EventShape*>(a))
            return holder->GetShape();
    return nullptr;
}

} // namespace

// The shapes keep a least size: the drop of an undrawn line gives it that length.
TEST_F(GraphicToolTest, AClickWithoutMovementLeavesAShortLineAtTheNote)
{
    CPoint a, e;
    bool found = false;
    const EditTrace trace = Place(0, TGraphicTool::kOnEvent, QPoint(), [&](ScoreSession& s, TGraphicTool&) {
        const ShapeBase* line = EventShapeOf(s, 1);
        found = line != nullptr;
        if (line) {
            a = line->_a;
            e = line->_e;
        }
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(e.x - a.x, ShapeBase::kMinSize);
    EXPECT_EQ(e.y, a.y);
    EXPECT_EQ(trace.captions, "Add graphics-object");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(GraphicToolTest, TheHeldMouseDrawsTheShapeOutFromItsStart)
{
    CPoint a, e;
    int ends[2] = {-1, -1};
    const EditTrace trace = Place(3, TGraphicTool::kOnEvent, QPoint(40, 10), [&](ScoreSession& s, TGraphicTool&) {
        const auto* line = dynamic_cast<const LineBase*>(EventShapeOf(s, 1));
        ASSERT_NE(line, nullptr);
        a = line->_a;
        e = line->_e;
        ends[0] = line->start;
        ends[1] = line->end;
    });
    EXPECT_GT(e.x - a.x, 0);
    EXPECT_GT(e.y - a.y, 0);
    EXPECT_EQ(ends[0], LineBase::CLOSEDARROW);
    EXPECT_EQ(ends[1], LineBase::CLOSEDARROW);
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(GraphicToolTest, AButtonGoesIntoTheStaffBarAt700SquareAndThePalettesAnchorStays)
{
    CPoint size;
    int anchorAfter = -1;
    bool onBar = false;
    const EditTrace trace = Place(TGraphicTool::kButtonRect, TGraphicTool::kOnEvent, QPoint(),
                                  [&](ScoreSession& s, TGraphicTool& tool) {
                                      StaffBar* bar = s.GetPiece().GetStaff(0)->GetStaffBar(0);
                                      for (StaffbarAddition* a : bar->_additions)
                                          if (auto* holder = dynamic_cast<BarShape*>(a))
                                              if (holder->GetShape() && holder->GetShape()->GetType() == kShapeButtonRect) {
                                                  onBar = true;
                                                  size = CPoint(holder->GetShape()->Width(), holder->GetShape()->Height());
                                              }
                                      anchorAfter = tool.Anchor();
                                  });
    EXPECT_TRUE(onBar);
    // The bar keeps the x values as shares of its width: a unit may round away.
    EXPECT_NEAR(size.x, 700, 2);
    EXPECT_EQ(size.y, 700);
    EXPECT_EQ(anchorAfter, TGraphicTool::kOnEvent);
    EXPECT_EQ(trace.captions, "Add graphics-object");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(GraphicToolTest, OverASequenceAndOnThePageTheShapeHasItsOwnHolder)
{
    struct Case
    {
        const char* what;
        int anchor;
        std::function<int(ScoreSession&)> count;
    };
    const Case cases[] = {
        {"a span shape in the voice", TGraphicTool::kOnSequence,
         [](ScoreSession& s) {
             int n = 0;
             for (SpannedObject* span : s.GetPiece().GetVoice(0)->_spans)
                 n += dynamic_cast<SpanShape*>(span) != nullptr;
             return n;
         }},
        {"a shape on the page", TGraphicTool::kOnPage,
         [](ScoreSession& s) {
             int n = 0;
             for (int i = 0; i < s.GetDoc().NumVListElements(); ++i)
                 n += dynamic_cast<VShape*>(s.GetDoc().GetVListElement(i)) != nullptr;
             return n;
         }},
    };
    for (const Case& c : cases) {
        int count = 0;
        const EditTrace trace =
            Place(0, c.anchor, QPoint(30, 0), [&](ScoreSession& s, TGraphicTool&) { count = c.count(s); });
        EXPECT_EQ(count, 1) << c.what;
        EXPECT_EQ(trace.captions, "Add graphics-object") << c.what;
        EXPECT_EQ(trace.steps, 1) << c.what;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(GraphicToolTest, APictureRefusesASequenceAndTheHintNamesWhatIsAdded)
{
    std::string problem;
    const EditTrace trace = Place(TGraphicTool::kPicture, TGraphicTool::kOnSequence, QPoint(),
                                  [&](ScoreSession&, TGraphicTool&) { problem = _problems.Newest(); });
    EXPECT_EQ(problem, "Images cannot be anchored to sequences.");
    EXPECT_EQ(trace.steps, 0);

    TGraphicTool tool(nullptr);
    EXPECT_EQ(tool.HintText(), "Add graphics");
    tool.SetGraphicNumber(TGraphicTool::kExportRect);
    EXPECT_EQ(tool.HintText(), "Add rectangle\nfor image-export");
    EXPECT_EQ(tool.NamedPrototype("bezier"), 42);
    EXPECT_EQ(tool.NamedPrototype("buttonrect"), TGraphicTool::kButtonRect);
    EXPECT_EQ(tool.Prototype(43)->GetType(), kShapeGuitarBend);
}
