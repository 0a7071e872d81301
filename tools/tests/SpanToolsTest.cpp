// SpanToolsTest.cpp: slurs, wedges and lines put between notes with the span
// palette tool in the score window, their ends dragged, and removed again by
// a right click; each one undo step that undo and redo restore exactly.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "tools/PaletteTools.h"
#include "tools/SpanTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SpanToolsTest : public ToolWindowFixture
{
};

// The spans of the first voice as "kind:bar.index-bar.index" words, in list order.
std::string SpansOf(Piece& piece)
{
    Voice* voice = piece.GetVoice(0);
    auto where = [voice](const Event* e) {
        if (!e)
            return std::string("?");
        const BarRecord& record = voice->GetBarRecord(e->_ibar);
        int index = 0;
        for (const Event* at = record._first; at && at != e; at = at->_next)
            ++index;
        return std::to_string(e->_ibar) + "." + std::to_string(index);
    };
    std::string text;
    // The system parts of broken spans stand after the spans themselves, which keep their ends.
    const int primary = static_cast<int>(voice->_spans.size()) - voice->_spanTailCount;
    for (int i = 0; i < primary; ++i) {
        SpannedObject* span = voice->_spans[static_cast<size_t>(i)];
        std::string kind = "span";
        if (dynamic_cast<Slur*>(span))
            kind = "slur";
        else if (dynamic_cast<Crescendo*>(span))
            kind = "wedge";
        else if (dynamic_cast<DashLine*>(span))
            kind = "dash";
        else if (dynamic_cast<PedalLine*>(span))
            kind = "pedal";
        if (!text.empty())
            text += " ";
        text += kind + ":" + where(span->_from) + "-" + where(span->_to);
    }
    return text;
}

// The window point of a point in a voice's frame (x from its system's start,
// y from the staff's bottom line) of a span in bar `bar`.
QPoint AtVoicePoint(ScoreSession& s, int bar, CPoint p)
{
    const QPoint corner = s.At(bar, 0.0, 0);
    const MasterBar* master = s.GetPiece().GetBarList().GetBar(static_cast<unsigned>(bar));
    const double scale = s.Score().Scale();
    return corner + QPoint(static_cast<int>((p.x - master->_xPos) * scale), static_cast<int>(p.y * scale));
}

// The horizontal distance between two events of one bar, in page units.
int Gap(Event* a, Event* b)
{
    return (b->_xPos + b->_xShift + b->_dxUser) - (a->_xPos + a->_xShift + a->_dxUser);
}

// Runs `body` with the span tool of `kind` as the window's base tool and an empty undo list.
void WithSpanTool(ScoreSession& s, int kind, const std::function<void(TSpanTool&)>& body)
{
    TSpanTool tool(&s.GetDoc());
    tool.SetKind(kind);
    Tool* base = s.Score().GetBaseTool();
    s.Score().SetBaseTool(&tool);
    TheUndoManager().Clear();
    body(tool);
    s.Score().SetBaseTool(base);
}

} // namespace

TEST_F(SpanToolsTest, ASlurClickChoosesItsEndsByTheClicksPlace)
{
    struct Case
    {
        const char* what;
        double ofGap;     // the click's distance from note 1, in gaps to its neighbour
        const char* spans;
    };
    const Case cases[] = {
        {"just right: to the next note", 0.5, "slur:0.1-0.2"},
        {"far right: on the note itself", 0.85, "slur:0.1-0.1"},
        {"just left: on the note itself", -0.1, "slur:0.1-0.1"},
        {"in the last eighth before the next note: on that note", 0.95, "slur:0.2-0.2"},
        {"far left: from the note before", -0.3, "slur:0.0-0.1"},
    };
    for (const Case& c : cases) {
        std::string spans, names, stack;
        EditTrace trace;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            WithSpanTool(s, TSpanTool::kSlur, [&](TSpanTool&) {
                trace.before = s.Oxel();
                trace.bytesBefore = DocBytes(s.GetDoc());
                Event* note = s.EventAt(0, 1);
                const int gap = c.ofGap > 0 ? Gap(note, s.EventAt(0, 2)) : Gap(s.EventAt(0, 0), note);
                const QPoint p = s.AtEvent(0, 1, 4, static_cast<int>(gap * c.ofGap));
                s.Press(p);
                stack = s.Stack();
                s.Release(p);
                spans = SpansOf(s.GetPiece());
                RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            });
        })) << c.what;
        EXPECT_EQ(stack, "Tool => TSpanExtender  Stack=[TSpanExtender, TSpanTool]") << c.what;
        EXPECT_EQ(spans, c.spans) << c.what;
        EXPECT_EQ(trace.captions, "Add object") << c.what;
        EXPECT_EQ(trace.steps, 1) << c.what;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(SpanToolsTest, DraggingMovesTheFarEndAndTheStartStaysAtTheLeftmostNoteReached)
{
    std::vector<std::string> seen;
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        WithSpanTool(s, TSpanTool::kSlur, [&](TSpanTool&) {
            trace.bytesBefore = DocBytes(s.GetDoc());
            trace.before = s.Oxel();
            s.Press(s.AtEvent(0, 2, 4));
            seen.push_back(SpansOf(s.GetPiece()));
            s.Move(s.AtEvent(0, 0, 4));
            seen.push_back(SpansOf(s.GetPiece()));
            s.Move(s.AtEvent(1, 1, 4));
            seen.push_back(SpansOf(s.GetPiece()));
            s.Move(s.AtEvent(0, 2, 4));
            seen.push_back(SpansOf(s.GetPiece()));
            s.Move(s.AtEvent(0, 3, 4));
            s.Release(s.AtEvent(0, 3, 4));
            seen.push_back(SpansOf(s.GetPiece()));
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        });
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"slur:0.2-0.2", "slur:0.0-0.2", "slur:0.0-1.1", "slur:0.2-0.2",
                                              "slur:0.2-0.3"}));
    EXPECT_EQ(trace.captions, "Add object");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(SpanToolsTest, ASlurStaysInItsSystemAndAWedgeMayReachTheNextOne)
{
    std::vector<std::string> bars(16, "c d e f");
    struct Case
    {
        int kind;
        const char* spans;
    };
    for (const Case& c : {Case{TSpanTool::kSlur, "slur:0.3-0.3"}, Case{TSpanTool::kCrescendo, "wedge:0.3-L.0"}}) {
        std::string spans, lineBar;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            // The first bar of the second system.
            Piece& piece = s.GetPiece();
            int next = -1;
            for (int bar = 1; bar < piece.NumBars() && next < 0; ++bar)
                if (piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_lineNumber !=
                    piece.GetBarList().GetBar(0)->_lineNumber)
                    next = bar;
            ASSERT_GT(next, 0) << "the score has one system";
            lineBar = std::to_string(next);
            WithSpanTool(s, c.kind, [&](TSpanTool&) {
                s.Press(s.AtEvent(0, 3, 4));
                s.Move(s.AtEvent(next, 0, 4));
                s.Release(s.AtEvent(next, 0, 4));
                spans = SpansOf(s.GetPiece());
            });
        }));
        std::string expected = c.spans;
        if (const size_t at = expected.find('L'); at != std::string::npos)
            expected.replace(at, 1, lineBar);
        EXPECT_EQ(spans, expected);
    }
}

TEST_F(SpanToolsTest, EachKindMakesItsObjectAndAClickBesideTheNotesChangesNothing)
{
    struct Case
    {
        int kind;
        const char* spans;
    };
    const Case cases[] = {
        {TSpanTool::kCrescendo, "wedge:0.0-0.2"},
        {TSpanTool::kDecrescendo, "wedge:0.0-0.2"},
        {TSpanTool::kDashLine, "dash:0.0-0.2"},
        {TSpanTool::kPedalLine, "pedal:0.0-0.2"},
        {TSpanTool::kBarreeLine, "span:0.0-0.2"},
    };
    for (const Case& c : cases) {
        std::string spans, names;
        int direction = -1, style = -1;
        EditTrace trace;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", ""}), [&](ScoreSession& s) {
            WithSpanTool(s, c.kind, [&](TSpanTool&) {
                // An empty bar offers no note: nothing happens.
                s.Click(s.At(1, 0.5, 4));
                names = TheUndoManager().GetUndoNames();
                trace.bytesBefore = DocBytes(s.GetDoc());
                trace.before = s.Oxel();
                s.Press(s.AtEvent(0, 0, 4));
                s.Move(s.AtEvent(0, 2, 4));
                s.Release(s.AtEvent(0, 2, 4));
                spans = SpansOf(s.GetPiece());
                SpannedObject* span = s.GetPiece().GetVoice(0)->_spans.front();
                if (auto* wedge = dynamic_cast<Crescendo*>(span))
                    direction = wedge->_direction;
                if (auto* dash = dynamic_cast<DashLine*>(span))
                    style = dash->_style;
                RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
            });
        })) << c.kind;
        EXPECT_EQ(names, "") << c.kind;
        EXPECT_EQ(spans, c.spans) << c.kind;
        if (c.kind == TSpanTool::kCrescendo || c.kind == TSpanTool::kDecrescendo) {
            EXPECT_EQ(direction, c.kind == TSpanTool::kCrescendo ? 0 : 1);
        }
        if (c.kind == TSpanTool::kDashLine) {
            EXPECT_EQ(style, 1);
        }
        EXPECT_EQ(trace.captions, "Add object") << c.kind;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(SpanToolsTest, AShiftRightClickOnASlurDeletesItInOneStep)
{
    std::string spansBefore, spansAfter, stack;
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        WithSpanTool(s, TSpanTool::kSlur, [&](TSpanTool&) {
            s.Press(s.AtEvent(0, 0, 4));
            s.Move(s.AtEvent(0, 3, 4));
            s.Release(s.AtEvent(0, 3, 4));
        });
        spansBefore = SpansOf(s.GetPiece());
        TheUndoManager().Clear();
        trace.bytesBefore = DocBytes(s.GetDoc());
        trace.before = s.Oxel();
        auto* slur = dynamic_cast<Slur*>(s.GetPiece().GetVoice(0)->_spans.front());
        ASSERT_NE(slur, nullptr);
        const std::vector<CPoint>& b = slur->_points;
        ASSERT_EQ(b.size(), 4u);
        // A point of the curve near its start, where it lies in the reach of the system's frame.
        const double t = 0.03, u = 1 - t;
        const auto at = [&](int a, int b1, int c1, int d) {
            return static_cast<int>(u * u * u * a + 3 * u * u * t * b1 + 3 * u * t * t * c1 + t * t * t * d);
        };
        const CPoint onCurve(at(b[0].x, b[1].x, b[2].x, b[3].x), at(b[0].y, b[1].y, b[2].y, b[3].y));
        const QPoint p = AtVoicePoint(s, 0, onCurve);
        _ui.shift = true;
        s.Press(p, Qt::RightButton, Qt::ShiftModifier);
        stack = s.Stack();
        s.Release(p, Qt::RightButton, Qt::ShiftModifier);
        _ui.shift = false;
        spansAfter = SpansOf(s.GetPiece());
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(spansBefore, "slur:0.0-0.3");
    EXPECT_EQ(stack, "Tool => TSpanRemover  Stack=[TSpanRemover, TNoteTool]");
    EXPECT_EQ(spansAfter, "");
    EXPECT_EQ(trace.captions, "Delete object");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(SpanToolsTest, ThePalettesSpanButtonsChooseThisToolAndItsKind)
{
    std::unique_ptr<Tool> tool(MakePaletteBaseTool(kPalSpanTool, nullptr));
    auto* span = dynamic_cast<TSpanTool*>(tool.get());
    ASSERT_NE(span, nullptr);
    auto* target = dynamic_cast<PaletteTarget*>(tool.get());
    ASSERT_NE(target, nullptr);
    target->SetPaletteParams(TSpanTool::kBarreeLine, 1);
    EXPECT_EQ(span->GetKind(), TSpanTool::kBarreeLine);
    EXPECT_EQ(span->GetParameter(), 1);
}
