// LinePopupsTest.cpp: the menus of the dash and pedal lines opened by a right
// click on the line in the score window: each change one undo step that undo
// and redo restore exactly; a dismissed menu and a cancelled dialog none.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "notation/DashLine.h"
#include "notation/PedalLine.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "layout/shapes/GlissandoLine.h"
#include "layout/shapes/LineBase.h"
#include "tools/LinePopups.h"
#include "tools/SpanTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class LinePopupsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        PedalLine::s_defaultStart = PedalLine::SYMBOLP;
        PedalLine::s_defaultEnd = PedalLine::HOOK;
        ToolWindowFixture::TearDown();
    }

    // Draws a line of `kind` from note 0 to note 2 of bar 0 with the span
    // tool, then right-clicks it at `where` (in the voice's frame, from the
    // line) and answers the menu with `entry`.
    EditTrace Choose(int kind, const QString& entry, const std::function<CPoint(SpannedObject&)>& where,
                     const std::function<void(ScoreSession&, SpannedObject*)>& check, std::string* stack = nullptr,
                     const char* dialogButton = nullptr)
    {
        const auto draw = [kind](ScoreSession& s) {
            TSpanTool tool(&s.GetDoc());
            tool.SetKind(kind);
            Tool* base = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&tool);
            s.Press(s.AtEvent(0, 0, 4));
            s.Move(s.AtEvent(0, 2, 4));
            s.Release(s.AtEvent(0, 2, 4));
            s.Score().SetBaseTool(base);
        };
        return ChooseOn(draw, entry, where, check, stack, dialogButton);
    }

    // The same for the line `make` puts from note 0 to note 2 of bar 0.
    EditTrace ChooseOn(const std::function<void(ScoreSession&)>& make, const QString& entry,
                       const std::function<CPoint(SpannedObject&)>& where,
                       const std::function<void(ScoreSession&, SpannedObject*)>& check, std::string* stack = nullptr,
                       const char* dialogButton = nullptr)
    {
        EditTrace trace;
        EXPECT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
            make(s);
            Voice* voice = s.GetPiece().GetVoice(0);
            ASSERT_FALSE(voice->_spans.empty());
            SpannedObject* span = voice->_spans.front();
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const CPoint p = where(*span);
            const MasterBar* master = s.GetPiece().GetBarList().GetBar(0);
            const double scale = s.Score().Scale();
            const QPoint on = s.At(0, 0.0, 0) + QPoint(static_cast<int>((p.x - master->_xPos) * scale),
                                                       static_cast<int>(p.y * scale));
            if (dialogButton)
                AnswerNextDialog(dialogButton);
            AnswerNextMenu(entry);
            s.Press(on, Qt::RightButton);
            if (stack)
                *stack = s.Stack();
            s.Release(on, Qt::RightButton);
            check(s, voice->_spans.empty() ? nullptr : voice->_spans.front());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        return trace;
    }
};

CPoint DashMiddle(SpannedObject& span)
{
    auto& dash = dynamic_cast<DashLine&>(span);
    return CPoint((dash._a.x + dash._e.x) / 2, (dash._a.y + dash._e.y) / 2);
}

// The middle of a shape drawn from note to note.
CPoint BarreeMiddle(SpannedObject& span)
{
    const ShapeBase& line = *dynamic_cast<SpanShape&>(span).GetShape();
    return CPoint((line._a.x + line._e.x) / 2, (line._a.y + line._e.y) / 2);
}

BarreeLine* BarreeOf(SpannedObject* span)
{
    auto* shaped = dynamic_cast<SpanShape*>(span);
    return shaped ? dynamic_cast<BarreeLine*>(shaped->GetShape()) : nullptr;
}

CPoint PedalMiddle(SpannedObject& span)
{
    auto& pedal = dynamic_cast<PedalLine&>(span);
    return CPoint((pedal._start.x + pedal._end.x) / 2, pedal._start.y);
}

} // namespace

TEST_F(LinePopupsTest, TheDashLineMenuDeletesAsOneStepAndItsDialogChangesNothingOnCancel)
{
    std::string stack;
    bool gone = false;
    const EditTrace deleted = Choose(TSpanTool::kDashLine, "Delete line", DashMiddle,
                                     [&](ScoreSession&, SpannedObject* span) { gone = span == nullptr; }, &stack);
    EXPECT_EQ(stack, "Tool => TDashLinePopup  Stack=[TDashLinePopup, TNoteTool]");
    EXPECT_TRUE(gone);
    EXPECT_EQ(deleted.captions, "Delete dashed line");
    EXPECT_EQ(deleted.steps, 1);
    ExpectUndoAndRedoExact(deleted);

    const EditTrace dismissed = Choose(TSpanTool::kDashLine, "", DashMiddle, [](ScoreSession&, SpannedObject*) {});
    EXPECT_EQ(dismissed.steps, 0);

    const EditTrace cancelled =
        Choose(TSpanTool::kDashLine, "Poperties", DashMiddle, [](ScoreSession&, SpannedObject*) {}, nullptr, "Cancel");
    EXPECT_EQ(cancelled.steps, 0);
    const EditTrace confirmed =
        Choose(TSpanTool::kDashLine, "Poperties", DashMiddle, [](ScoreSession&, SpannedObject*) {}, nullptr, "OK");
    EXPECT_EQ(confirmed.captions, "Edit dashline");
}

TEST_F(LinePopupsTest, ThePedalLineMenuSetsItsSignsAndTheDefaultsAsOneStep)
{
    struct Case
    {
        const char* entry;
        const char* expected;   // start/end sign after
        const char* caption;
    };
    const Case cases[] = {
        {"Ped", "2/1", "Change pedalline"},
        {"Wedge", "5/1", "Change pedalline"},   // the first "Wedge" is the start sign's
        {"Star", "5/4", "Change pedalline"},   // the new line starts with the wedge chosen before
        {"Delete pedal-line", "none", "Delete pedalline"},
    };
    for (const Case& c : cases) {
        std::string after;
        const EditTrace trace = Choose(TSpanTool::kPedalLine, c.entry, PedalMiddle,
                                       [&](ScoreSession&, SpannedObject* span) {
                                           auto* pedal = dynamic_cast<PedalLine*>(span);
                                           after = pedal ? std::to_string(pedal->_startSymbol) + "/" +
                                                               std::to_string(pedal->_endSymbol)
                                                         : "none";
                                       });
        EXPECT_EQ(after, c.expected) << c.entry;
        EXPECT_EQ(trace.captions, c.caption) << c.entry;
        EXPECT_EQ(trace.steps, 1) << c.entry;
        ExpectUndoAndRedoExact(trace);
    }
    EXPECT_EQ(PedalLine::s_defaultEnd, PedalLine::SYMBOLSTAR);
}

// The fret line drawn from note to note: its menu sets the fret number and
// the capo sign, each one step; its delete entry removes the span.
TEST_F(LinePopupsTest, TheBarreeLineMenuSetsItsFretAndCapoAsOneStepEach)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        std::function<std::string(SpannedObject*)> read;
        const char* expected;
    };
    const auto fret = [](SpannedObject* span) {
        BarreeLine* line = BarreeOf(span);
        return line ? std::to_string(line->_fret) + (line->_capo ? " capo" : "") : std::string("none");
    };
    const Case cases[] = {
        {"7", "Change barree-line", fret, "7"},
        {"Capo", "Change barree-line", fret, "1 capo"},
        {"Delete barree-line", "Delete barree-line", fret, "none"},
    };
    for (const Case& c : cases) {
        std::string stack, got;
        const EditTrace trace = Choose(
            TSpanTool::kBarreeLine, c.entry, BarreeMiddle,
            [&](ScoreSession&, SpannedObject* span) { got = c.read(span); }, &stack);
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(stack, "Tool => TBarreeLinePopup  Stack=[TBarreeLinePopup, TNoteTool]");
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
    const EditTrace dismissed = Choose(TSpanTool::kBarreeLine, "", BarreeMiddle, [](ScoreSession&, SpannedObject*) {});
    EXPECT_EQ(dismissed.steps, 0);
}

// A glissando drawn from note to note: its menu makes the line straight or
// wavy, one step each, and its delete entry removes it.
TEST_F(LinePopupsTest, TheGlissandoMenuMakesTheLineStraightOrWavyAsOneStep)
{
    struct Case
    {
        const char* entry;
        int startKind;   // the line's kind before the click
        int kind;        // after: -1 gone
        const char* caption;
    };
    const Case cases[] = {
        {"Straight line", LineBase::GLISSANDO, LineBase::BEAMLINE, "Edit glissando"},
        {"Waveline", LineBase::BEAMLINE, LineBase::GLISSANDO, "Edit glissando"},
        {"Delete glissando", LineBase::GLISSANDO, -1, "Delete glissando"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string stack;
        int kind = -2;
        const auto make = [&c](ScoreSession& s) {
            Voice* voice = s.GetPiece().GetVoice(0);
            auto* span = new SpanShape(voice, s.EventAt(0, 0), s.EventAt(0, 2));
            auto line = std::make_unique<GlissandoLine>(s.GetPiece().GetStaff(0));
            line->SetType(c.startKind);
            span->SetShape(std::move(line));
            voice->AddSpan(span);
            s.Score().ReformatActivePiece();
        };
        const EditTrace trace = ChooseOn(make, c.entry, BarreeMiddle, [&](ScoreSession&, SpannedObject* span) {
            auto* shaped = dynamic_cast<SpanShape*>(span);
            auto* line = shaped ? dynamic_cast<GlissandoLine*>(shaped->GetShape()) : nullptr;
            kind = line ? line->shape : -1;
        }, &stack);
        EXPECT_EQ(stack, "Tool => TGlissandoPopup  Stack=[TGlissandoPopup, TNoteTool]");
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

// A fret line drawn from note to note is dragged by the left button as one step of its voice.
TEST_F(LinePopupsTest, ABarreeLineIsDraggedAsOneStep)
{
    EditTrace trace;
    int before = 0, after = 0;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "g a b c"}), [&](ScoreSession& s) {
        TSpanTool tool(&s.GetDoc());
        tool.SetKind(TSpanTool::kBarreeLine);
        Tool* base = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&tool);
        s.Press(s.AtEvent(0, 0, 4));
        s.Move(s.AtEvent(0, 2, 4));
        s.Release(s.AtEvent(0, 2, 4));
        s.Score().SetBaseTool(base);
        SpannedObject* span = s.GetPiece().GetVoice(0)->_spans.front();
        before = dynamic_cast<SpanShape*>(span)->GetShape()->_a.y;
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        const CPoint p = BarreeMiddle(*span);
        const double scale = s.Score().Scale();
        const QPoint on = s.At(0, 0.0, 0) +
                          QPoint(static_cast<int>((p.x - s.GetPiece().GetBarList().GetBar(0)->_xPos) * scale),
                                 static_cast<int>(p.y * scale));
        s.Press(on);
        s.Move(s.By(on, 0, -150));
        s.Move(s.By(on, 0, -300));
        s.Release(s.By(on, 0, -300));
        after = dynamic_cast<SpanShape*>(s.GetPiece().GetVoice(0)->_spans.front())->GetShape()->_a.y;
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_NEAR(after - before, -300, 40);
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}
