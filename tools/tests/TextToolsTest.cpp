// TextToolsTest.cpp: texts taken with the mouse in the score window: a plain
// click opens the in-place editor, a drag moves the text, a right click during
// the drag lets it change its bar, and Space makes the texts of its style
// follow; each drag is one undo step that undo and redo take back and give
// again byte for byte.
#include "tools/ClickSearch.h"
#include "tools/ClickTools.h"
#include "tools/TextEditor.h"
#include "tools/TextTools.h"
#include "tools/PaletteTools.h"
#include "mainwindow/PaletteWindow.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"

#include "core/app/CommandBase.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "core/diag/Trace.h"
#include "text/AttachedText.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/VText.h"
#include "voices/StaffBar.h"
#include "voices/Event.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string NoteTextScore()
{
    return VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{abc} c d e f", "c d e f"});
}

class TextToolsTest : public ToolWindowFixture
{
};

} // namespace

TEST_F(TextToolsTest, APlainClickOnANoteTextOpensTheEditorAndTypingIsOneEditTextStep)
{
    EditTrace out;
    std::string during, after;
    ASSERT_TRUE(Run(NoteTextScore(), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        const QPoint at = s.AtAttachment(0, 0);
        s.Click(at);
        during = s.Stack();
        QTest::keyClick(s.Widget(), Qt::Key_End);
        QTest::keyClicks(s.Widget(), "xy");
        s.Click(s.At(1, 0.5, 4));
        QApplication::processEvents();
        after = s.Stack();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(during, "Tool => TTextEditor  Stack=[TTextEditor, TNoteTool]");
    EXPECT_EQ(after, "Tool => TNoteTool  Stack=[TNoteTool]");
    EXPECT_NE(out.after.find("{abcxy}"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Edit text");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

TEST_F(TextToolsTest, DraggingANoteTextMovesItAsOneMoveTextStep)
{
    EditTrace out;
    std::string during;
    ASSERT_TRUE(Run(NoteTextScore(), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        const QPoint at = s.AtAttachment(0, 0);
        s.Press(at);
        during = s.Stack();
        s.Move(at + QPoint(0, 10));
        s.Move(at + QPoint(0, 25));
        s.Release(at + QPoint(0, 25));
        QApplication::processEvents();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(during, "Tool => TTextMover  Stack=[TTextMover, TNoteTool]");
    EXPECT_NE(out.before.find("y=800 "), std::string::npos);
    EXPECT_EQ(out.after.find("y=800 "), std::string::npos) << VoicePart(out.after);
    EXPECT_NE(out.after.find("{abc}"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Move Text");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

// A note's text dragged in a score of several systems: the release lays out only the bars of the
// note's step (its bar and one on either side), never the whole piece, and the score stands as a
// format from scratch lays it out.
TEST_F(TextToolsTest, ANoteTextDraggedInALongScoreLaysOutOnlyTheBarsOfItsNote)
{
    std::vector<std::string> bars(40, "c d e f");
    bars[20] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{abc} c d e f";
    std::vector<std::string> layouts;
    std::string laidOut, fromScratch, names;
    int systems = 0;
    ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        Piece& piece = s.GetPiece();
        systems = piece.GetLayout().NumSystems();
        ScopedToldLines told;
        const QPoint at = s.AtAttachment(20, 0);
        s.Press(at);
        s.Move(at + QPoint(0, 10));
        s.Move(at + QPoint(0, 25));
        s.Release(at + QPoint(0, 25));
        QApplication::processEvents();
        layouts = told.Take();
        names = TheUndoManager().GetUndoNames();
        laidOut = PlacesText(piece);
        FormatFromScratch(s.GetDoc(), piece);
        fromScratch = PlacesText(piece);
    }));
    EXPECT_GT(systems, 3);
    EXPECT_EQ(names, "Move Text");
    EXPECT_EQ(layouts, std::vector<std::string>{"19..21"});
    EXPECT_EQ(laidOut, fromScratch);
}

TEST_F(TextToolsTest, AShiftRightClickOnANoteTextDeletesItAsOneStep)
{
    EditTrace out;
    std::string stack;
    ASSERT_TRUE(Run(NoteTextScore(), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(doc);
        const QPoint at = s.AtAttachment(0, 0);
        s.Press(at, Qt::RightButton, Qt::ShiftModifier);
        stack = s.Stack();
        s.Release(at, Qt::RightButton, Qt::ShiftModifier);
        QApplication::processEvents();
        RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
    }));
    EXPECT_NE(stack.find("TAdditionRemover"), std::string::npos) << stack;
    EXPECT_NE(out.before.find("{abc}"), std::string::npos);
    EXPECT_EQ(out.after.find("{abc}"), std::string::npos) << VoicePart(out.after);
    EXPECT_EQ(out.captions, "Delete symbol at note");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}

// The same in a score of several systems, a text high over the note: the deletion lays out only
// the bars of the note's step, and the score stands as a format from scratch lays it out (its
// system no longer keeps the text's room).
TEST_F(TextToolsTest, ANoteTextDeletedByAShiftRightClickInALongScoreLaysOutOnlyTheBarsOfItsNote)
{
    std::vector<std::string> bars(40, "c d e f");
    bars[20] = "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=-2400 }{abc} c d e f";
    std::vector<std::string> layouts;
    std::string laidOut, fromScratch;
    ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
        TheUndoManager().Clear();
        Piece& piece = s.GetPiece();
        ASSERT_GT(piece.GetLayout().NumSystems(), 3);
        ScopedToldLines told;
        const QPoint at = s.AtAttachment(20, 0);
        s.Press(at, Qt::RightButton, Qt::ShiftModifier);
        s.Release(at, Qt::RightButton, Qt::ShiftModifier);
        QApplication::processEvents();
        layouts = told.Take();
        laidOut = PlacesText(piece);
        FormatFromScratch(s.GetDoc(), piece);
        fromScratch = PlacesText(piece);
    }));
    EXPECT_EQ(layouts, std::vector<std::string>{"19..21"});
    EXPECT_EQ(laidOut, fromScratch);
}

namespace {

// Two staves of four bars: a staff text "pizz." in bar 1 and "arco" of the
// same style in bar 3 of the upper staff, "dolce" of another style in bar 2,
// and a system text "Allegro" in bar 1.
const std::string kTextDragScore =
    "Music\nSet title \"Probe\"\nStaff{}\nStaff{}\nVoice\n Time{4/4} "
    "Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f | "
    "Stafftext{STYLE=\"PERFORMANCE\" y=600 x=0 }{dolce} g a b c | Stafftext{STYLE=\"Standardtext\" y=500 x=0 }{arco} c d e f | "
    "g a b c |\nEnd\nVoice\n 1e | 1f | 1g | 1a |\nEnd\nEnd\n";

// The bars (0-based) of staff `staff` that hold a text beginning with `text`, as "1 3".
std::string TextDragBarsOf(Piece& piece, const std::string& text, int staff = 0)
{
    std::string bars;
    for (int b = 0; b < piece.NumBars(); ++b) {
        for (StaffbarAddition* a : piece.GetStaff(staff)->GetStaffBar(b)->_additions)
            if (auto* t = dynamic_cast<BarText*>(a); t && t->GetPlainText().rfind(text, 0) == 0)
                bars += (bars.empty() ? "" : " ") + std::to_string(b);
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        for (int i = 0; staff == 0 && i < bar->NumAdditions(); ++i)
            if (auto* t = dynamic_cast<MBarText*>(bar->GetAddition(i)); t && t->GetPlainText().rfind(text, 0) == 0)
                bars += (bars.empty() ? "" : " ") + std::to_string(b);
    }
    return bars;
}

TextObject* TextDragFind(Piece& piece, const std::string& text)
{
    for (int b = 0; b < piece.NumBars(); ++b) {
        for (int s = 0; s < piece.NumStaves(); ++s)
            for (StaffbarAddition* a : piece.GetStaff(s)->GetStaffBar(b)->_additions)
                if (auto* t = dynamic_cast<BarText*>(a); t && t->GetPlainText().rfind(text, 0) == 0)
                    return t;
        MasterBar* bar = piece.GetBarList().GetBar(static_cast<unsigned>(b));
        for (int i = 0; i < bar->NumAdditions(); ++i)
            if (auto* t = dynamic_cast<MBarText*>(bar->GetAddition(i)); t && t->GetPlainText().rfind(text, 0) == 0)
                return t;
    }
    throw std::logic_error("no text " + text);
}

// The window point in the middle of the text (staff texts of staff 0 and
// system texts count from the bar and the upper staff).
QPoint AtDragText(ScoreSession& s, const std::string& name)
{
    TextObject& text = *TextDragFind(s.GetPiece(), name);
    int bar = 0;
    // Where it is printed: the bar holds it as its own addition, which the placement lifts.
    const void* held = nullptr;
    if (auto* onStaff = dynamic_cast<BarText*>(&text)) {
        bar = onStaff->StaffbarAddition::GetOwner()->GetBarIndex();
        held = static_cast<const StaffbarAddition*>(onStaff);
    } else if (auto* onSystem = dynamic_cast<MBarText*>(&text)) {
        bar = onSystem->MasterbarAddition::GetOwner()->GetIndex();
        held = static_cast<const MasterbarAddition*>(onSystem);
    }
    const CRect box = text.GetBox();
    return s.AtBar(bar, text._x + (box.left + box.right) / 2, text._y + s.BarTextLift(held) + (box.top + box.bottom) / 2,
                   0);
}

class TextDragTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        AppSettings::_upd18 = false;
        ToolWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(TextDragTest, ARightClickDuringTheDragAttachesTheTextToTheBarUnderTheMouseOfItsOwnStaff)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool rightClick;
        int toBar;
        int toStaff;
        const char* bars;   // the text's bars after the drag
    };
    const Case cases[] = {
        {"staff text to bar 3", "pizz.", true, 2, 0, "2"},
        {"staff text without the right click", "pizz.", false, 2, 0, "0"},
        {"staff text over the other staff", "pizz.", true, 2, 1, "0"},
        {"system text to bar 4", "Allegro", true, 3, 0, "3"},
        {"system text without the right click", "Allegro", false, 3, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        std::string during, bars;
        QPoint drop, shown;
        ASSERT_TRUE(Run(kTextDragScore, [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint at = AtDragText(s, c.text);
            s.Press(at);
            s.Move(at + QPoint(6, 0));
            if (c.rightClick) {
                s.Press(at + QPoint(6, 0), Qt::RightButton);
                s.Release(at + QPoint(6, 0), Qt::RightButton);
            }
            during = s.Stack();
            // The same height over the target bar, and over the other staff.
            const QPoint target = s.At(c.toBar, 0.3, 4, c.toStaff);
            drop = QPoint(target.x(), at.y() + target.y() - s.At(c.toBar, 0.3, 4, 0).y());
            s.Move(QPoint((at.x() + drop.x()) / 2, drop.y()));
            s.Move(drop);
            s.Release(drop);
            QApplication::processEvents();
            s.Score().ReformatActivePiece();
            // With TAVRIN_SHOT_DIR set the window is saved as a picture to look at.
            if (const char* folder = std::getenv("TAVRIN_SHOT_DIR")) {
                QApplication::processEvents();
                s.Widget()->grab().save(QString::fromStdString(std::string(folder) + "/text-drag-" +
                                                               std::to_string(&c - cases) + ".png"));
            }
            bars = TextDragBarsOf(s.GetPiece(), c.text);
            shown = AtDragText(s, c.text);
            RecordWindowUndo(trace, s);
        }));
        EXPECT_EQ(during.rfind("Tool => TTextMover", 0), 0u) << during;
        EXPECT_EQ(bars, c.bars);
        if (c.toStaff == 0) {
            // The text stays where it was let go, in whichever bar it now is.
            EXPECT_NEAR(shown.x(), drop.x(), 3);
            EXPECT_NEAR(shown.y(), drop.y(), 3);
        }
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

// A staff or system text dragged in a score of several systems: a staff text kept in its bar has
// its release lay out only the bars of its staff bar's step (its bar and one on either side), and
// so do the window's Undo and Redo. Moved to the next bar by the right click, its step comes to
// hold the piece, and the release, Undo and Redo lay out the whole piece, the text back in its bar
// after Undo; a system text's step over its master bar does the same. After each the score stands
// as a format from scratch lays it out. A system text beside a rehearsal mark takes the same step,
// the mark kept in its bar.
TEST_F(TextDragTest, AStaffOrSystemTextDraggedInALongScoreLaysOutOnlyTheBarsOfItsStep)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool rightClick;
        std::vector<std::string> drag, undo, redo;   // the line layouts of each
        const char* bars;                            // the text's bar after the drag
        int bar = 20;                                // the text's bar before it
    };
    const Case cases[] = {
        {"a staff text kept in its bar", "pizz.", false, {"19..21"}, {"19..21"}, {"19..21"}, "20"},
        // Its step begins again over the piece as it leaves its bar: the bar put back is laid out
        // by its bars then.
        {"a staff text moved to the next bar", "pizz.", true, {"19..21", "whole"}, {"whole"}, {"whole"}, "21"},
        // So does a system text's step over its master bar.
        {"a system text kept in its bar", "Allegro", false, {"19..21"}, {"19..21"}, {"19..21"}, "20"},
        {"a system text moved to the next bar", "Allegro", true, {"19..21", "whole"}, {"whole"}, {"whole"}, "21"},
        {"a system text beside a rehearsal mark kept in its bar", "Vivace", false, {"29..31"}, {"29..31"}, {"29..31"},
         "30", 30},
        // The bar put back beside its mark, its texts out of it meanwhile, waits for the piece's layout.
        {"a system text beside a rehearsal mark moved to the next bar", "Vivace", true, {"whole"}, {"whole"}, {"whole"},
         "31", 30},
        // A metronome mark's step keeps the piece's tempo beside the bar's texts: the same bars.
        {"a metronome mark kept in its bar", "Tempo", false, {"9..11"}, {"9..11"}, {"9..11"}, "10", 10},
        {"a metronome mark moved to the next bar", "Tempo", true, {"9..11", "whole"}, {"whole"}, {"whole"}, "11", 10},
    };
    std::vector<std::string> bars(40, "c d e f");
    bars[20] = "Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} "
               "c d e f";
    bars[30] = "RehearsalMark Systemtext{STYLE=\"Tempo\" y=1000 x=900 }{Vivace} c d e f";
    bars[10] = "Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Tempo \\note{4} = 120} c d e f";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Stage
        {
            std::vector<std::string> layouts;
            std::string laidOut, fromScratch, bars, place;
            std::string marks;   // the bars holding a rehearsal mark's text
        };
        Stage drag, undone, redone;
        int steps = 0, systems = 0;
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            systems = s.GetPiece().GetLayout().NumSystems();
            ScopedToldLines told;
            // A step over the piece puts another piece object back.
            const auto record = [&](Stage& stage) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                Piece& piece = s.GetPiece();
                stage.bars = TextDragBarsOf(piece, c.text);
                for (int b = 0; b < piece.NumBars(); ++b)
                    if (piece.GetBarList().GetBar(static_cast<unsigned>(b))->_rehearsalText)
                        stage.marks += std::to_string(b);
                const TextObject* text = TextDragFind(piece, c.text);
                stage.place = std::to_string(text->_x) + " " + std::to_string(text->_y);
                stage.laidOut = PlacesText(piece);
                FormatFromScratch(s.GetDoc(), piece);
                stage.fromScratch = PlacesText(piece);
                told.Take();
            };
            const QPoint at = AtDragText(s, c.text);
            s.Press(at);
            s.Move(at + QPoint(6, 0));
            if (c.rightClick) {
                s.Press(at + QPoint(6, 0), Qt::RightButton);
                s.Release(at + QPoint(6, 0), Qt::RightButton);
            }
            const QPoint target = s.At(c.rightClick ? c.bar + 1 : c.bar, 0.3, 4, 0);
            const QPoint drop(target.x(), at.y() - 8);
            s.Move(drop);
            s.Release(drop);
            steps = TheUndoManager().UndoCount();
            record(drag);
            s.Window().ExecuteCommand("Undo");
            record(undone);
            s.Window().ExecuteCommand("Redo");
            record(redone);
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(drag.layouts, c.drag);
        EXPECT_EQ(undone.layouts, c.undo);
        EXPECT_EQ(redone.layouts, c.redo);
        EXPECT_EQ(drag.bars, c.bars);
        EXPECT_EQ(undone.bars, std::to_string(c.bar));
        EXPECT_EQ(redone.bars, c.bars);
        for (const Stage* stage : {&drag, &undone, &redone}) {
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
            EXPECT_EQ(stage->marks, "30");
        }
        EXPECT_NE(drag.place, undone.place);
        EXPECT_EQ(drag.place, redone.place);
    }
}

TEST_F(TextDragTest, WhileItMayChangeItsBarTheBarUnderTheMouseIsOutlinedAndTheTextTakesItsStaffsSize)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool rightClick;
        int toStaff;
        int outlinedStaff;       // the outline while over the target, -1 none
        bool followsStaffSize;   // the text's scale is its staff's one while over the target
        const char* trace;       // what the move to the new bar traces
    };
    const Case cases[] = {
        {"staff text to bar 3", "pizz.", true, 0, 0, true, ""},
        {"staff text over the other staff", "pizz.", true, 1, 1, false, ""},
        {"staff text without the right click", "pizz.", false, 0, -1, false, ""},
        {"system text to bar 3", "Allegro", true, 0, 0, true, "iNew1=700\niNew2=%d\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string traced;
        int outlinedStaff = -2, outlinedBar = -2, afterStaff = -2, afterBar = -2;
        int scale = -2, staffScale = -1, smallScale = -1, scaleAfterDrop = -2;
        ASSERT_TRUE(Run(kTextDragScore, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            TextObject& text = *TextDragFind(piece, c.text);
            // The text was set at another size than its staff has.
            staffScale = AttachedText::StaffScaleIndex(piece.GetStaff(0), text.GetManager());
            smallScale = text.GetManager()->AddScale(450);
            text.SetScale(smallScale);
            ScopedDebugOutput output([&](const char* line) { traced += line; });
            const QPoint at = AtDragText(s, c.text);
            s.Press(at);
            s.Move(at + QPoint(6, 0));
            if (c.rightClick) {
                s.Press(at + QPoint(6, 0), Qt::RightButton);
                s.Release(at + QPoint(6, 0), Qt::RightButton);
            }
            const QPoint target = s.At(2, 0.3, 4, c.toStaff);
            s.Move(target);
            outlinedStaff = piece._marks.activeStaffBarStaff;
            outlinedBar = piece._marks.activeStaffBarBar;
            scale = text.GetStyle().scale;
            if (const char* folder = std::getenv("TAVRIN_SHOT_DIR")) {
                QApplication::processEvents();
                s.Widget()->grab().save(QString::fromStdString(std::string(folder) + "/text-drag-outline-" +
                                                               std::to_string(&c - cases) + ".png"));
            }
            s.Release(target);
            QApplication::processEvents();
            afterStaff = piece._marks.activeStaffBarStaff;
            afterBar = piece._marks.activeStaffBarBar;
            scaleAfterDrop = text.GetStyle().scale;
        }));
        EXPECT_EQ(outlinedStaff, c.outlinedStaff);
        EXPECT_EQ(outlinedBar, c.outlinedStaff < 0 ? -1 : 2);
        // Letting go takes the outline away.
        EXPECT_EQ(afterStaff, -1);
        EXPECT_EQ(afterBar, -1);
        ASSERT_NE(staffScale, smallScale);
        EXPECT_EQ(scale, c.followsStaffSize ? staffScale : smallScale);
        EXPECT_EQ(scaleAfterDrop, scale);
        char expected[64];
        std::snprintf(expected, sizeof expected, c.trace, staffScale);
        std::string newBarLines;
        for (size_t at = traced.find("iNew"); at != std::string::npos; at = traced.find("iNew", at + 1))
            newBarLines += traced.substr(at, traced.find('\n', at) - at + 1);
        EXPECT_EQ(newBarLines, expected) << traced;
    }
}

TEST_F(TextDragTest, SpaceDuringTheDragMakesTheTextsOfTheSameStyleFollowUntilTheNextSpace)
{
    struct Case
    {
        const char* what;
        bool upd18;
        int spaces;          // Space presses after the first move
        bool followsToEnd;   // "arco" at the height "pizz." is let go at
        bool followsAtAll;   // "arco" moved at all
    };
    const Case cases[] = {
        {"switched off", false, 1, false, false},
        {"one Space", true, 1, true, true},
        {"a second Space stops it", true, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        int pizz = 0, arco = 0, arcoBefore = 0, dolce = 0, dolceBefore = 0, allegro = 0, allegroBefore = 0;
        ASSERT_TRUE(Run(kTextDragScore, [&](ScoreSession& s) {
            // The program read its settings as it started.
            AppSettings::_upd18 = c.upd18;
            Piece& piece = s.GetPiece();
            arcoBefore = TextDragFind(piece, "arco")->_y;
            dolceBefore = TextDragFind(piece, "dolce")->_y;
            allegroBefore = TextDragFind(piece, "Allegro")->_y;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            const QPoint at = AtDragText(s, "pizz.");
            s.Press(at);
            s.Move(at + QPoint(0, -10));
            for (int k = 0; k < c.spaces; ++k)
                s.Key(Qt::Key_Space);
            s.Move(at + QPoint(0, -20));
            s.Release(at + QPoint(0, -20));
            QApplication::processEvents();
            pizz = TextDragFind(piece, "pizz.")->_y;
            arco = TextDragFind(piece, "arco")->_y;
            dolce = TextDragFind(piece, "dolce")->_y;
            allegro = TextDragFind(piece, "Allegro")->_y;
            RecordWindowUndo(trace, s);
        }));
        EXPECT_LT(pizz, 350);
        EXPECT_EQ(arco == pizz, c.followsToEnd) << arco << " " << pizz;
        EXPECT_EQ(arco != arcoBefore, c.followsAtAll);
        // Another style, and the system text of another style, stay.
        EXPECT_EQ(dolce, dolceBefore);
        EXPECT_EQ(allegro, allegroBefore);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(TextDragTest, SpaceMakesTheTextsOfTheStyleOnTheNotesOfTheStaffFollowANoteText)
{
    EditTrace trace;
    int dragged = 0, other = 0, otherBefore = 0;
    ASSERT_TRUE(Run(VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{abc} c d e f",
                                "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=600 }{def} c d e f"}),
                    [&](ScoreSession& s) {
                        AppSettings::_upd18 = true;
                        const auto textOf = [&](int bar) {
                            return dynamic_cast<EventText*>(s.EventAt(bar, 0)->_additions.at(0));
                        };
                        otherBefore = textOf(1)->_y;
                        TheUndoManager().Clear();
                        trace.before = s.Oxel();
                        trace.bytesBefore = DocBytes(s.GetDoc());
                        const QPoint at = s.AtAttachment(0, 0);
                        s.Press(at);
                        s.Move(at + QPoint(0, 10));
                        s.Key(Qt::Key_Space);
                        s.Move(at + QPoint(0, 25));
                        s.Release(at + QPoint(0, 25));
                        QApplication::processEvents();
                        dragged = textOf(0)->_y;
                        other = textOf(1)->_y;
                        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
                    }));
    EXPECT_NE(other, otherBefore);
    EXPECT_EQ(other, dragged);
    EXPECT_EQ(trace.captions, "Move Text");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(TextDragTest, AStaffNameBesideItsSystemIsDraggedAsOneEditPartnameStep)
{
    EditTrace trace;
    std::string during;
    int nameMode = -1, yBefore = 0, yAfter = 0;
    ASSERT_TRUE(Run("Music\nSet title \"Solo\"\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\nVoice\n Time{4/4} c d e f | "
                    "g a b c |\nEnd\nEnd\n",
                    [&](ScoreSession& s) {
                        Piece& piece = s.GetPiece();
                        const SystemLine* system = piece.GetSystemOfBar(0);
                        ASSERT_NE(system, nullptr);
                        nameMode = system->_nameMode;
                        MasterStaff& staff = *piece.GetStaff(0);
                        TextObject* name = nameMode == 2 ? staff.GetNameText() : staff.GetAbbrevText();
                        ASSERT_NE(name, nullptr);
                        yBefore = name->_y;
                        // Where the drawing puts the name: the piece's alignment of the
                        // space left of the system, half the staff above the row.
                        const int space = system->_x - 2 * piece._sysNameGap;
                        const int x = piece._sysNameAlign == 1 ? space / 2 : piece._sysNameAlign == 2 ? space : 0;
                        const CRect box = name->GetBox();
                        const SystemRow& row = system->GetRow(system->RowOfStaff(0));
                        const MasterBar* first = piece.GetBarList().GetBar(0);
                        const QPoint at = s.AtBar(0, x + name->_x + (box.left + box.right) / 2 - system->_x - first->_xPos,
                                                  -row.lowerStaff - staff._height / 2 + name->_y + (box.top + box.bottom) / 2);
                        TheUndoManager().Clear();
                        trace.before = s.Oxel();
                        trace.bytesBefore = DocBytes(s.GetDoc());
                        s.Press(at);
                        during = s.Stack();
                        if (auto* standIn = dynamic_cast<TRequestedTool*>(s.Score().GetCurrentTool()))
                            during += " asked for " + standIn->RequestName();
                        s.Move(at + QPoint(0, 8));
                        s.Move(at + QPoint(0, 16));
                        s.Release(at + QPoint(0, 16));
                        QApplication::processEvents();
                        yAfter = name->_y;
                        RecordWindowUndo(trace, s);
                    }));
    ASSERT_TRUE(nameMode == 1 || nameMode == 2) << nameMode;
    EXPECT_EQ(during.rfind("Tool => TTextMover", 0), 0u) << during;
    EXPECT_GT(yAfter, yBefore);
    EXPECT_EQ(trace.captions, "Edit partname");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

// A staff's name dragged beside a system of a score of several systems (the full name beside the
// first, the abbreviation beside a later one): the drag moves only where the name is drawn, so it,
// its Undo and its Redo lay out nothing, and leave the score as a format from scratch lays it out
// and the document byte for byte as the step found or left it.
namespace {

// Where the window draws a staff's name (or its abbreviation) beside the system of a bar: the
// piece's alignment of the space left of the system, half the staff above the row.
QPoint StaffNamePoint(ScoreSession& s, Piece& piece, const SystemLine& system, TextObject& name, int staffIndex = 0)
{
    MasterStaff& staff = *piece.GetStaff(staffIndex);
    const int space = system._x - 2 * piece._sysNameGap;
    const int x = piece._sysNameAlign == 1 ? space / 2 : piece._sysNameAlign == 2 ? space : 0;
    const CRect box = name.GetBox();
    const SystemRow& row = system.GetRow(system.RowOfStaff(staffIndex));
    const int firstBar = system.GetFirstBar();
    const MasterBar* first = piece.GetBarList().GetBar(static_cast<unsigned>(firstBar));
    return s.AtBar(firstBar, x + name._x + (box.left + box.right) / 2 - system._x - first->_xPos,
                   -row.lowerStaff - staff._height / 2 + name._y + (box.top + box.bottom) / 2, staffIndex);
}

} // namespace

TEST_F(TextDragTest, AStaffNameDraggedInALongScoreLaysOutNoBar)
{
    struct Case
    {
        const char* what;
        int bar;   // a bar of the system the name stands beside
    };
    const Case cases[] = {
        {"the full name dragged", 0},
        {"the abbreviation dragged", 20},
    };
    std::string score = "Music\nSet title \"Solo\"\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\nVoice\n Time{4/4}";
    for (int b = 0; b < 40; ++b)
        score += " c d e f |";
    score += "\nEnd\nEnd\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions;
        int steps = 0, systems = 0, indentBefore = 0, indentAfter = 0;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            const SystemLine* system = piece.GetSystemOfBar(c.bar);
            ASSERT_NE(system, nullptr);
            ASSERT_TRUE(system->_nameMode == 1 || system->_nameMode == 2);
            MasterStaff& staff = *piece.GetStaff(0);
            TextObject* name = system->_nameMode == 2 ? staff.GetNameText() : staff.GetAbbrevText();
            ASSERT_NE(name, nullptr);
            indentBefore = system->_x;
            const QPoint at = StaffNamePoint(s, piece, *system, *name);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Press(at);
            s.Move(at + QPoint(0, 8));
            s.Move(at + QPoint(0, 16));
            s.Release(at + QPoint(0, 16));
            steps = TheUndoManager().UndoCount();
            captions = TheUndoManager().GetUndoNames();
            QApplication::processEvents();
            indentAfter = s.GetPiece().GetSystemOfBar(c.bar)->_x;
            RecordEditUndoAndRedo(s, told, stages);
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(captions, "Edit partname");
        EXPECT_EQ(indentAfter, indentBefore);
        const std::vector<std::string> none[3];
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, none);
    }
}


// A staff's name beside the first system of a score of several systems and two staves, or its
// abbreviation beside a later one, clicked to be typed into: opened and closed untyped it, as any
// other text of the score, makes no step and lays out nothing; typed into, its
// step keeps only the staff's names, and the typing, its Undo and its Redo tell the layout no bar:
// the systems keep their bars, and where the widest name, which sets every system's indent, came
// out otherwise, the systems that take another place are laid out again. After each the score
// stands as a format from scratch lays it out, and the document as the step found or left it.
TEST_F(TextDragTest, AStaffNameTypedIntoInALongScoreLaysOutOnlyWhatItsIndentNeeds)
{
    struct Case
    {
        const char* what;
        int staff;
        int bar;   // of the system the name stands beside: the full name beside the first
        const char* typed;
        bool indentChanges;
        // Another text of the score opened in its place, by its beginning ("note" for the note
        // text of bar 20), ended by Escape where asked.
        const char* other = nullptr;
        bool escape = false;
    };
    const Case cases[] = {
        {"the shorter name opened and closed untyped", 0, 0, "", false},
        {"the shorter name typed into", 0, 0, "x", false},
        {"the widest name typed into", 1, 0, "xx", true},
        {"an abbreviation typed into, widening the widest", 0, 20, "xx", true},
        {"a staff text opened and closed untyped", 0, 0, "", false, "pizz."},
        {"a system text opened and left by Escape untyped", 0, 0, "", false, "Allegro", true},
        {"a metronome mark opened and closed untyped", 0, 0, "", false, "Tempo"},
        {"a note text opened and closed untyped", 0, 0, "", false, "note"},
    };
    std::string score = "Music\nSet title \"Duo\"\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\n"
                        "Staff{name=\"Violoncello\" abbrev=\"Vc.\"}\nVoice\n Time{4/4}";
    for (int b = 0; b < 40; ++b) {
        if (b == 20)
            score += " Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} Systemtext{STYLE=\"Tempo\" y=1000 x=0 }"
                     "{Allegro} Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{dolce}";
        if (b == 10)
            score += " Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Tempo \\note{4} = 120}";
        score += " c d e f |";
    }
    score += "\nEnd\nVoice\n Time{4/4}";
    for (int b = 0; b < 40; ++b)
        score += " e f g a |";
    score += "\nEnd\nEnd\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions, nameBefore, name;
        int steps = 0, systems = 0, indentBefore = 0, indentAfter = 0;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            systems = piece.GetLayout().NumSystems();
            const SystemLine* system = piece.GetSystemOfBar(c.bar);
            ASSERT_NE(system, nullptr);
            ASSERT_EQ(system->_nameMode, c.bar == 0 ? 2 : 1);
            MasterStaff& staff = *piece.GetStaff(c.staff);
            TextObject* text = c.bar == 0 ? staff.GetNameText() : staff.GetAbbrevText();
            ASSERT_NE(text, nullptr);
            nameBefore = text->GetPlainText();
            indentBefore = system->_x;
            QPoint at = StaffNamePoint(s, piece, *system, *text, c.staff);
            FormatFromScratch(s.GetDoc(), piece);
            if (c.other)
                at = std::string(c.other) == "note" ? s.AtAttachment(20, 0) : AtDragText(s, c.other);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Click(at);
            if (c.other) {
                EXPECT_EQ(s.Stack(), "Tool => TTextEditor  Stack=[TTextEditor, TNoteTool]");
            }
            if (*c.typed)
                QTest::keyClicks(s.Widget(), c.typed);
            if (c.escape)
                s.Key(Qt::Key_Escape);
            else
                s.Click(s.At(1, 0.5, 4));
            QApplication::processEvents();
            steps = TheUndoManager().UndoCount();
            captions = TheUndoManager().GetUndoNames();
            MasterStaff& typedStaff = *s.GetPiece().GetStaff(c.staff);
            const TextObject* typed = c.bar == 0 ? typedStaff.GetNameText() : typedStaff.GetAbbrevText();
            name = typed ? typed->GetPlainText() : std::string();
            indentAfter = s.GetPiece().GetSystemOfBar(c.bar)->_x;
            RecordEditUndoAndRedo(s, told, stages);
        }));
        EXPECT_GT(systems, 3);
        EXPECT_EQ(indentAfter != indentBefore, c.indentChanges);
        if (!*c.typed) {
            EXPECT_EQ(steps, 0);
            EXPECT_EQ(stages[0].layouts, std::vector<std::string>{});
            EXPECT_TRUE(stages[0].bytes == bytesBefore) << "the untyped text changed the document";
            EXPECT_EQ(stages[0].laidOut, stages[0].fromScratch);
            continue;
        }
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(captions, "Edit text");
        EXPECT_EQ(name, nameBefore + c.typed);
        const std::vector<std::string> noBar[3] = {{"0..-1"}, {"0..-1"}, {"0..-1"}};
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, noBar);
    }
}

// A staff's name typed into is the staff's name: what the staff writes to the file, names in
// dialogs and takes back at Undo, whether a click beside it or Escape ends the typing.
TEST_F(TextDragTest, AStaffNameTypedIntoIsTheStaffsNameAndItsUndoPutsTheOldOneBack)
{
    const char* score = "Music\nStaff{name=\"Flute\" abbrev=\"Fl.\"}\nVoice\n Time{4/4} c d e f | g a b c' |\nEnd\nEnd\n";
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "ended by Escape" : "ended by a click beside it");
        std::string typed, undone, redone, bytesBefore, bytesTyped, bytesRedone;
        int steps = 0;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            const SystemLine* system = piece.GetSystemOfBar(0);
            ASSERT_NE(system, nullptr);
            ASSERT_EQ(system->_nameMode, 2);
            TextObject* name = piece.GetStaff(0)->GetNameText();
            ASSERT_NE(name, nullptr);
            const QPoint at = StaffNamePoint(s, piece, *system, *name);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            s.Click(at);
            QTest::keyClicks(s.Widget(), "x");
            if (escape)
                s.Key(Qt::Key_Escape);
            else
                s.Click(s.At(1, 0.5, 4));
            QApplication::processEvents();
            steps = TheUndoManager().UndoCount();
            typed = s.GetPiece().GetStaff(0)->GetSystemName(1);
            bytesTyped = DocBytes(s.GetDoc());
            s.Window().ExecuteCommand("Undo");
            QApplication::processEvents();
            undone = s.GetPiece().GetStaff(0)->GetSystemName(1);
            s.Window().ExecuteCommand("Redo");
            QApplication::processEvents();
            redone = s.GetPiece().GetStaff(0)->GetSystemName(1);
            bytesRedone = DocBytes(s.GetDoc());
        }));
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(typed, "Flutex");
        EXPECT_EQ(undone, "Flute");
        EXPECT_EQ(redone, "Flutex");
        EXPECT_TRUE(bytesTyped != bytesBefore) << "the typed name was not stored";
        EXPECT_TRUE(bytesRedone == bytesTyped) << "the redo did not put the typed name back byte for byte";
    }
}

namespace {

// The document's first paragraph in the page flow; null when it has none.
VText* FirstParagraph(Doc& doc)
{
    for (int i = 0; i < doc.NumVListElements(); ++i)
        if (auto* paragraph = dynamic_cast<VText*>(doc.GetVListElement(i)))
            return paragraph;
    return nullptr;
}

} // namespace

// While the program lets only actions answer, a paragraph without an action is not
// grabbed by a press: the document stays as it was.
TEST_F(TextToolsTest, APageParagraphWithoutActionIgnoresAPressWhileOnlyActionsAnswer)
{
    std::string stack, before, after;
    SetProgramInteractionMode(VText::kActionsOnlyMode);
    const bool ran = Run("Text{} Erster Absatz\\End\nMusic\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n",
                         [&](ScoreSession& s) {
                             VText* paragraph = FirstParagraph(s.GetDoc());
                             ASSERT_NE(paragraph, nullptr);
                             const CRect b = paragraph->GetBox();
                             const CPoint at = paragraph->GetPos();
                             const QPoint from = s.AtPage(0, CPoint(at.x + b.left + 200, at.y + (b.top + b.bottom) / 2));
                             before = s.Oxel();
                             s.Press(from);
                             stack = s.Stack();
                             s.Move(s.By(from, 0, 600));
                             s.Release(s.By(from, 0, 600));
                             after = s.Oxel();
                         });
    SetProgramInteractionMode(0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(stack.find("TTextMover"), std::string::npos) << stack;
    EXPECT_EQ(after, before);
}

TEST_F(TextToolsTest, APageParagraphIsDraggedAndInTheLayoutViewByItsEdgeAsOneStep)
{
    // A press on the paragraph's text drags it (in the flow, up and down); in
    // the layout view a press on its left edge moves the edge.
    struct Case
    {
        bool layoutView;
        const char* caption;
        int dx, dy;
    };
    const Case cases[] = {
        {false, "Move textparagraph", 0, 600},
        {true, "Change textproperties", 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EditTrace trace;
        std::string stack;
        ASSERT_TRUE(Run("Text{} Erster Absatz\\End\nMusic\nSet title \"Probe\"\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n",
                        [&](ScoreSession& s) {
                            Doc& doc = s.GetDoc();
                            VText* paragraph = FirstParagraph(doc);
                            ASSERT_NE(paragraph, nullptr);
                            doc._shiftMode = c.layoutView;
                            const CRect b = paragraph->GetBox();
                            const CPoint at = paragraph->GetPos();
                            const int midY = at.y + (b.top + b.bottom) / 2;
                            const CPoint grab = c.layoutView ? CPoint(at.x + b.left + 5, midY)
                                                             : CPoint(at.x + b.left + 200, midY);
                            TheUndoManager().Clear();
                            trace.before = s.Oxel();
                            trace.bytesBefore = DocBytes(doc);
                            const QPoint from = s.AtPage(0, grab);
                            s.Press(from);
                            stack = s.Stack();
                            s.Move(s.By(from, c.dx / 2, c.dy / 2));
                            s.Move(s.By(from, c.dx, c.dy));
                            s.Release(s.By(from, c.dx, c.dy));
                            s.Score().ReformatActivePiece();
                            if (const char* folder = std::getenv("TAVRIN_SHOT_DIR")) {
                                QApplication::processEvents();
                                s.Widget()->grab().save(QString::fromStdString(
                                    std::string(folder) + (c.layoutView ? "/paragraph-edge.png" : "/paragraph-moved.png")));
                            }
                            RecordWindowUndo(trace, s);
                            doc._shiftMode = false;
                        }));
        EXPECT_NE(stack.find(c.layoutView ? "TSymbolMover" : "TTextMover"), std::string::npos) << stack;
        EXPECT_NE(trace.after, trace.before);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

// The main window's text tool and text joiner, installed as the score
// window's base tool: the text tool hands a click on a text to the text's
// own tool; the joiner appends the second text clicked to the first with a
// line break, letting a click on a note between them be the note's.
TEST_F(TextToolsTest, TheWindowsTextToolAndTextJoinerTakeClicksOnTexts)
{
    const std::string twoTexts = VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{abc} c d "
                                             "Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{xyz} e f",
                                             "c d e f"});
    std::string textToolStack, baseName, joinerName, firstText, secondText, afterNote;
    EditTrace out;
    ASSERT_TRUE(Run(twoTexts, [&](ScoreSession& s) {
        ToolPalette& palette = *s.Window().Palette();
        palette.InstallBaseTool(kPalTextTool);
        baseName = ToolClassName(s.Score().GetBaseTool());
        s.Press(s.AtAttachment(0, 0));
        textToolStack = s.Stack();
        s.Release(s.AtAttachment(0, 0));
        QTest::keyClick(s.Widget(), Qt::Key_Escape);
        QApplication::processEvents();

        palette.InstallBaseTool(kPalTextJoiner);
        joinerName = ToolClassName(s.Score().GetBaseTool());
        TheUndoManager().Clear();
        out.before = s.Oxel();
        out.bytesBefore = DocBytes(s.GetDoc());
        s.Click(s.AtAttachment(0, 0));
        // A click on a note between the two is the note's; the join waits.
        s.Click(s.AtEvent(0, 1, 4));
        afterNote = s.Stack();
        s.Click(s.AtAttachment(0, 2));
        QApplication::processEvents();
        for (EventAddition* a : s.EventAt(0, 0)->_additions)
            if (auto* text = dynamic_cast<EventText*>(a))
                firstText = text->GetMarkupText();
        for (EventAddition* a : s.EventAt(0, 2)->_additions)
            if (auto* text = dynamic_cast<EventText*>(a))
                secondText = text->GetMarkupText();
        // Every step of the clicks undone gives the texts back, redone the join again.
        out.after = s.Oxel();
        out.captions = TheUndoManager().GetUndoNames();
        const int steps = TheUndoManager().UndoCount();
        for (int i = 0; i < steps; ++i)
            TheUndoManager().Undo();
        out.undone = s.Oxel();
        for (int i = 0; i < steps; ++i)
            TheUndoManager().Redo();
        out.redone = s.Oxel();
        palette.ClearBaseTool();
    }));
    EXPECT_EQ(baseName, "TTextTool");
    EXPECT_EQ(textToolStack, "Tool => TTextMover  Stack=[TTextMover, TTextTool]");
    EXPECT_EQ(joinerName, "TTextJoiner");
    EXPECT_EQ(afterNote, "Tool => TTextJoiner  Stack=[TTextJoiner]");
    EXPECT_EQ(firstText, "abc\\\\xyz");
    EXPECT_EQ(secondText, "xyz");
    // The clicks that chose the texts moved nothing: the join is the one step.
    EXPECT_EQ(out.captions, "Join texts");
    EXPECT_EQ(out.undone, out.before);
    EXPECT_EQ(out.redone, out.after);
}
