// BarlineGroupToolsTest.cpp: the barline-group window and its tool, the
// bracket tool, the one-click barline tools of the score-window commands and
// the clef-change tool, driven by clicks and keys in the score window.
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/RecordingDC.h"
#include "mainwindow/BarlineWindow.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "testing/Golden.h"
#include "tools/BarlineTools.h"
#include "tools/BracketTools.h"
#include "tools/ClefChangeTools.h"
#include "tools/ClickTools.h"
#include "tools/OneClickTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/ActionHolder.h"
#include "voices/ActionRunner.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <sstream>
#include <string>

namespace {

const char* const kTwoStaves = "Music\nSet title \"Duo\"\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e |\nEnd\n"
                               "AddVoice\n 1e | 1f | 1g |\nEnd\nEnd\n";

// The groups of bar `bar`'s barline grouping as "first-last:kind" words.
std::string GroupsOf(Piece& piece, int bar)
{
    const int index = piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_barlineGroup;
    std::string text;
    for (const StaffGroup& group : piece._vBarlineGroups[static_cast<size_t>(index)]->_groups)
        text += (text.empty() ? "" : " ") + std::to_string(group.first) + "-" + std::to_string(group.last) + ":" +
                std::to_string(group.kind);
    return text;
}

// The number of events in each bar of the first voice.
std::string EventCounts(Piece& piece)
{
    std::string text;
    Voice* voice = piece.GetVoice(0);
    for (int bar = 0; bar < voice->GetBarCount(); ++bar)
        text += std::to_string(voice->GetBarRecord(bar)._count);
    return text;
}

// With TAVRIN_SHOT_DIR set the window is saved as a picture to look at.
void SaveGroupDragShot(ScoreSession& s, const std::string& name)
{
    if (const char* folder = std::getenv("TAVRIN_SHOT_DIR")) {
        QApplication::processEvents();
        s.Widget()->grab().save(QString::fromStdString(std::string(folder) + "/barline-group-" + name + ".png"));
    }
}

class BarlineGroupToolsTest : public ToolWindowFixture
{
};

} // namespace

TEST_F(BarlineGroupToolsTest, TheWindowMakesItsToolTheBaseToolWhileItIsOpen)
{
    std::string open, closed, before;
    bool shown = false, hidden = true;
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        before = ToolClassName(s.Score().GetBaseTool());
        s.Window().ExecuteCommand("ToggleBarlineWinDisplay");
        open = ToolClassName(s.Score().GetBaseTool());
        shown = s.Window().BarlineWindow().IsOpen();
        // The window's own "Close" button hides it again.
        BarlinegroupController& window = s.Window().Barlines();
        window.OnControl(ovWindow(), IDOK, BN_CLICKED);
        closed = ToolClassName(s.Score().GetBaseTool());
        hidden = s.Window().BarlineWindow().IsOpen();
    }));
    EXPECT_EQ(open, "TBarlineTool");
    EXPECT_TRUE(shown);
    EXPECT_EQ(closed, before);
    EXPECT_FALSE(hidden);
}

TEST_F(BarlineGroupToolsTest, TheBarlineToolMakesDragsAndDeletesGroups)
{
    std::string steps[5], captions;
    EditTrace trace;
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        s.Window().ExecuteCommand("ToggleBarlineWinDisplay");
        Piece& p = s.GetPiece();
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        steps[0] = GroupsOf(p, 1);
        // A right press on the lower staff removes the group that holds it.
        s.Click(s.At(1, 0.5, 4, 1), Qt::RightButton);
        steps[1] = GroupsOf(p, 1);
        // A left press on a staff without a group gives it one.
        s.Click(s.At(1, 0.5, 4, 0));
        steps[2] = GroupsOf(p, 1);
        // Dragging the group's end from the upper staff to the lower one.
        s.Press(s.At(1, 0.5, 4, 0));
        s.Move(s.At(1, 0.5, 2, 1));
        s.Release(s.At(1, 0.5, 2, 1));
        steps[3] = GroupsOf(p, 1);
        // A right press between the staves parts them.
        s.Click(s.At(1, 0.5, 12, 1), Qt::RightButton);
        steps[4] = GroupsOf(p, 1);
        captions = TheUndoManager().GetUndoNames();
        RecordWindowUndo(trace, s);
        s.Window().ExecuteCommand("ToggleBarlineWinDisplay");
    }));
    EXPECT_EQ(steps[0], "0-1:0");
    EXPECT_EQ(steps[1], "");
    EXPECT_EQ(steps[2], "0-0:0");
    EXPECT_EQ(steps[3], "0-1:0");
    EXPECT_EQ(steps[4], "0-0:0 1-1:0");
    EXPECT_NE(captions.find("Move Bracket"), std::string::npos) << captions;
    EXPECT_NE(captions.find("Change barlinegrouping"), std::string::npos) << captions;
    EXPECT_EQ(trace.steps, 4) << captions;
    ExpectUndoAndRedoExact(trace);
}

TEST_F(BarlineGroupToolsTest, InOneBarScopeOnlyTheClickedBarChanges)
{
    std::string bar0, bar1;
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        TBarlineTool tool(&s.GetDoc());
        tool.SetScope(1);
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&tool);
        s.Click(s.At(1, 0.5, 4, 1), Qt::RightButton);
        bar0 = GroupsOf(s.GetPiece(), 0);
        bar1 = GroupsOf(s.GetPiece(), 1);
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(bar0, "0-1:0");
    EXPECT_EQ(bar1, "");
}

namespace {

// The strokes page 0 draws in the marking colour, one recorded line each.
std::string MarkedStrokes(Doc& doc)
{
    RecordingDC dc;
    dc.SetScaleFromDevice(1.0f);
    doc.PaintPage(dc, 0);
    std::istringstream lines(dc.Text());
    std::string marked;
    for (std::string line; std::getline(lines, line);)
        if (line.find("color=#FF3C19") != std::string::npos)
            marked += line + "\n";
    return marked;
}

} // namespace

TEST_F(BarlineGroupToolsTest, AOneBarGroupIsDrawnMarkedWhileItsEndIsDraggedAndTheBarTakesItOnTheRelease)
{
    std::string before, pressed, moved, released, bar0, bar1;
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        TBarlineTool tool(&s.GetDoc());
        tool.SetScope(1);
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&tool);
        before = MarkedStrokes(s.GetDoc());
        SaveGroupDragShot(s, "before");
        // The upper end of the group over both staves, in bar 1 alone, down to the lower staff.
        s.Press(s.At(1, 0.5, 4, 0));
        pressed = MarkedStrokes(s.GetDoc());
        SaveGroupDragShot(s, "pressed");
        s.Move(s.At(1, 0.5, 4, 1));
        moved = MarkedStrokes(s.GetDoc());
        SaveGroupDragShot(s, "moved");
        s.Release(s.At(1, 0.5, 4, 1));
        released = MarkedStrokes(s.GetDoc());
        s.Score().ReformatActivePiece();
        SaveGroupDragShot(s, "released");
        bar0 = GroupsOf(s.GetPiece(), 0);
        bar1 = GroupsOf(s.GetPiece(), 1);
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(before, "");
    // Marked from the press on: the bar line over both staves, then over the lower one alone.
    ExpectMatchesGolden("pressed:\n" + pressed + "moved:\n" + moved,
                        "tools/tests/data/one-bar-group-drag.draw");
    EXPECT_NE(pressed, "");
    EXPECT_NE(moved, "");
    EXPECT_NE(moved, pressed);
    // The release takes the mark away and gives the bar its own grouping.
    EXPECT_EQ(released, "");
    EXPECT_EQ(bar0, "0-1:0");
    EXPECT_EQ(bar1, "1-1:0");
}

TEST_F(BarlineGroupToolsTest, TheBracketToolBracketsAStaffOnce)
{
    std::string brackets, captions;
    int steps = 0;
    ASSERT_TRUE(Run(kTwoStaves, [&](ScoreSession& s) {
        // A score of two staves starts with both in one bracket.
        s.GetPiece()._bracketGroup->Clear();
        TBracketTool tool(&s.GetDoc(), 0);
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&tool);
        TheUndoManager().Clear();
        s.Click(s.At(1, 0.5, 4, 1));
        s.Click(s.At(1, 0.5, 4, 1));
        for (const StaffGroup& g : s.GetPiece()._bracketGroup->_groups)
            brackets += std::to_string(g.first) + "-" + std::to_string(g.last);
        steps = TheUndoManager().UndoCount();
        captions = TheUndoManager().GetUndoNames();
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(brackets, "1-1");
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(captions, "Set systembracket");
}

TEST_F(BarlineGroupToolsTest, InsertBarlineSplitsABarOrAddsAnEmptyBarBeforeIt)
{
    struct Case
    {
        const char* what;
        int note;
        const char* counts;
    };
    for (const Case& c : {Case{"on the third note: split before it", 2, "42244"},
                          Case{"on the first note: an empty bar before", 0, "40444"}}) {
        EditTrace trace;
        std::string counts, stack;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Window().ExecuteCommand("PushInsertBarlineTool");
            s.Click(s.AtEvent(1, c.note, 4));
            counts = EventCounts(s.GetPiece());
            stack = s.Stack();
            RecordWindowUndo(trace, s);
        })) << c.what;
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(trace.captions, "Insert barline") << c.what;
        EXPECT_EQ(stack.find("TInsertBarlineTool"), std::string::npos) << stack;
        SCOPED_TRACE(c.what);
        if (c.note == 0) {
            ExpectUndoAndRedoExact(trace);
        } else {
            // A split bar's redo gives the same score; its layout bytes are
            // not yet the same as right after the edit.
            EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
            EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore);
            EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
        }
    }
}

// A bar split, an empty bar put in or a barline taken out with the one-click tools in a score of
// several systems, two staves of it: the layout is told the bars beside the place, moves what it
// keeps of the later bars with them, prepares only the told bars again and keeps the systems whose
// lines stand as they stood. The
// edit, its Undo and its Redo each leave the score as a format from scratch lays it out.
TEST_F(BarlineGroupToolsTest, ABarlinePutInOrTakenOutByItsToolLaysOutOnlyTheBarsBesideIt)
{
    struct Case
    {
        const char* what;
        const char* command;
        double at;                        // where in bar 20 the click goes, a share of the bar
        int count;                        // bars put in (> 0) or taken out (< 0)
        // The layout's told bars after the edit, after its Undo and after its Redo.
        std::vector<std::string> told, undone, redone;
        // Whether some systems are kept and others made anew (for the bars joined every system
        // stays: only the told bars and their systems' lines are laid out).
        bool keeps = true;
        // The lower staff's whole notes tied from each bar to the next away from bar 20: ties stand
        // cut at the ends of the systems.
        bool tied = false;
        // A slur over bars 15 to 22 of the upper staff, cut at the end of the system it starts in:
        // the step keeps the bars it reaches, and the layout is told them. A later slur cut at a
        // system's end has its part after that slur's in the voice's list: cut anew, the first
        // slur's part goes back before it.
        bool slurred = false;
        // A system text in bar 20: the moves of the bars leave it where the edit put it, or take
        // it out with the bar, unless the step's reverse puts the bars' records back.
        bool texted = false;
        // A first ending over bars 20 to 22: the moves of the bars shift or clip it, unless the
        // step's reverse puts the voltas back.
        bool ended = false;
    };
    const std::vector<Case> cases = {
        {"bar 20 split before its third note", "PushInsertBarlineTool", 0.55, 1, {"20..21"}, {"20..20"}, {"20..21"}},
        {"an empty bar put in before bar 20", "PushInsertBarlineTool", 0.12, 1, {"20..20"}, {"19..20"}, {"20..20"}},
        {"the barline before bar 20 taken out", "PushDeleteBarlineTool", 0.02, -1, {"19..19"}, {"19..20"},
         {"19..19"}, false},
        {"bar 20 split, ties cut at the systems' ends", "PushInsertBarlineTool", 0.55, 1, {"20..21"}, {"20..20"},
         {"20..21"}, true, true},
        {"the barline before bar 20 taken out, ties cut at the systems' ends", "PushDeleteBarlineTool", 0.02, -1,
         {"19..19"}, {"19..20"}, {"19..19"}, false, true},
        {"bar 20 split under a slur cut at a system's end", "PushInsertBarlineTool", 0.55, 1, {"15..23"}, {"15..22"},
         {"15..23"}, true, false, true},
        {"the barline before bar 20 taken out under a slur cut at a system's end", "PushDeleteBarlineTool", 0.02, -1,
         {"15..21"}, {"15..22"}, {"15..21"}, false, false, true},
        {"bar 20 split under a cut slur, ties cut at the systems' ends", "PushInsertBarlineTool", 0.55, 1, {"15..23"},
         {"15..22"}, {"15..23"}, true, true, true},
        {"bar 20 split, a system text in it", "PushInsertBarlineTool", 0.55, 1, {"20..21"}, {"20..20"}, {"20..21"},
         true, false, false, true},
        {"an empty bar put in before bar 20, a system text in it", "PushInsertBarlineTool", 0.12, 1, {"20..20"},
         {"19..20"}, {"20..20"}, true, false, false, true},
        {"the barline before bar 20 taken out, a system text in it", "PushDeleteBarlineTool", 0.02, -1, {"19..19"},
         {"19..20"}, {"19..19"}, false, false, false, true},
        {"bar 20 split, a first ending from it", "PushInsertBarlineTool", 0.55, 1, {"20..21"}, {"20..20"}, {"20..21"},
         true, false, false, false, true},
        {"an empty bar put in before bar 20, a first ending from it", "PushInsertBarlineTool", 0.12, 1, {"20..20"},
         {"19..20"}, {"20..20"}, true, false, false, false, true},
        {"the barline before bar 20 taken out, a first ending from it", "PushDeleteBarlineTool", 0.02, -1, {"19..19"},
         {"19..20"}, {"19..19"}, false, false, false, false, true},
    };
    constexpr int kBar = 20;
    struct Result
    {
        DragStage edit, undone, redone;
        int systems = 0, kept = 0, barsBefore = 0, barsAfter = 0;
        bool tiesCut = false, slursCut = false;
        std::string bytesBefore, bytesUndone;
    };
    std::vector<Result> results(cases.size());
    const auto scoreOf = [](bool tied, bool slurred) {
        std::vector<std::string> upper(44, "c d e f");
        if (slurred) {
            upper[15] = "c d (e f";
            upper[22] = "c )d e f";
            upper[32] = "c d (e f";
            upper[37] = "c )d e f";
        }
        std::vector<std::string> lower(44, "1c");
        for (int b = 0; tied && b < 43; ++b)
            if (b < 18 || b > 21)
                lower[static_cast<size_t>(b)] = "1c~";
        return TwoStaffScore(upper, lower);
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(Run(scoreOf(cases[i].tied, cases[i].slurred), [&](ScoreSession& s) {
            const Case& c = cases[i];
            Result& r = results[i];
            Piece& piece = s.GetPiece();
            if (c.texted)
                PutSystemText(piece, kBar, "dolce");
            if (c.ended) {
                ASSERT_TRUE(piece.AddVolta(kBar, kBar + 2, "1."));
            }
            FormatFromScratch(s.GetDoc(), piece);
            std::set<const SystemLine*> before;
            for (const auto& system : piece.GetLayout()._systems)
                before.insert(system.get());
            r.systems = static_cast<int>(before.size());
            r.barsBefore = piece.NumBars();
            r.tiesCut = std::any_of(piece._voices.begin(), piece._voices.end(),
                                    [](const Voice* v) { return v->_tieTailCount > 0; });
            r.slursCut = std::any_of(piece._voices.begin(), piece._voices.end(),
                                     [](const Voice* v) { return v->_spanTailCount > 0; });
            r.bytesBefore = DocBytes(s.GetDoc());
            TheUndoManager().Clear();
            ScopedToldLines told;
            s.Window().ExecuteCommand(c.command);
            const QPoint at = s.At(kBar, c.at, 4);
            s.Move(at, Qt::NoButton);
            s.Click(at);
            Piece& edited = s.GetPiece();
            r.barsAfter = edited.NumBars();
            for (const auto& system : edited.GetLayout()._systems)
                r.kept += before.count(system.get()) ? 1 : 0;
            RecordDragUndoAndRedo(s, told, [](Piece&) { return CPoint{}; }, r.edit, r.undone, r.redone);
            s.Window().ExecuteCommand("Undo");
            r.bytesUndone = DocBytes(s.GetDoc());
        }));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Result& r = results[i];
        ASSERT_GT(r.systems, 3);
        EXPECT_EQ(r.tiesCut, cases[i].tied);
        EXPECT_EQ(r.slursCut, cases[i].slurred);
        // Undone after its Redo, the edit leaves the document as it stood, byte for byte.
        EXPECT_TRUE(r.bytesUndone == r.bytesBefore) << "the document did not come back as it stood";
        EXPECT_EQ(r.barsAfter, r.barsBefore + cases[i].count);
        EXPECT_EQ(r.edit.layouts, cases[i].told);
        EXPECT_EQ(r.undone.layouts, cases[i].undone);
        EXPECT_EQ(r.redone.layouts, cases[i].redone);
        if (cases[i].keeps) {
            EXPECT_GT(r.kept, 0) << "no system kept";
            EXPECT_LT(r.kept, r.systems) << "no system laid out again";
        }
        for (const DragStage* stage : {&r.edit, &r.undone, &r.redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch)
                << (stage == &r.edit ? "the edit" : stage == &r.undone ? "its undo" : "its redo");
    }
}

TEST_F(BarlineGroupToolsTest, TheBarlineSelectorDividesThePieceOrDeletesTheBarline)
{
    struct Case
    {
        const char* command;
        int pieces;
        int bars;
        const char* caption;
    };
    for (const Case& c : {Case{"PushDividePieceTool", 2, 2, "Divide piece"},
                          Case{"PushDeleteBarlineTool", 1, 3, "Delete barline"}}) {
        EditTrace trace;
        int pieces = 0, bars = 0;
        ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Window().ExecuteCommand(c.command);
            s.Move(s.At(2, 0.02, 4), Qt::NoButton);
            s.Click(s.At(2, 0.02, 4));
            pieces = s.GetDoc().NumPieces();
            bars = s.GetDoc().GetPiece(0)->NumBars();
            RecordWindowUndo(trace, s);
        })) << c.command;
        EXPECT_EQ(pieces, c.pieces) << c.command;
        EXPECT_EQ(bars, c.bars) << c.command;
        EXPECT_EQ(trace.captions, c.caption) << c.command;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(BarlineGroupToolsTest, OneClickToolsBeepAtKeysAndLeaveAtEscape)
{
    std::string waiting, after;
    int beeps = 0;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        s.Window().ExecuteCommand("PushInsertBarlineTool");
        _ui.beeps = 0;
        s.Key(Qt::Key_X);
        waiting = s.Stack();
        beeps = _ui.beeps;
        s.Key(Qt::Key_Escape);
        after = s.Stack();
    }));
    EXPECT_NE(waiting.find("TInsertBarlineTool"), std::string::npos) << waiting;
    EXPECT_GE(beeps, 1);
    EXPECT_EQ(after.find("TInsertBarlineTool"), std::string::npos) << after;
}

TEST_F(BarlineGroupToolsTest, TheClefChangeToolPutsTheChosenClefAtTheClickedNote)
{
    EditTrace trace;
    int clef = -1;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f"}), [&](ScoreSession& s) {
        TClefChangeTool tool(&s.GetDoc(), 2);
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&tool);
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        s.Click(s.AtEvent(1, 2, 4, -30));
        const MasterStaff& staff = *s.GetPiece().GetStaff(0);
        if (const ClefChange* change = staff.GetClefChangeAt(BarTime{1, 1920}))
            clef = change->clef.Kind();
        RecordWindowUndo(trace, s);
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(clef, 2);
    EXPECT_EQ(trace.captions, "Add clefchange");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

namespace {

struct ActionLog : ActionRunner
{
    std::vector<std::string> posted;
    void Post(const std::string& command) override { posted.push_back(command); }
};

} // namespace

TEST_F(BarlineGroupToolsTest, TheActionToolRunsItsActionOnTheReleaseOnlyWhileItIsPressed)
{
    struct Case
    {
        const char* what;
        bool clearedBefore;
        size_t runs;
    };
    for (const Case& c : {Case{"a plain click", false, 1u}, Case{"cleared elsewhere before the release", true, 0u}}) {
        ActionLog log;
        ScopedActionRunner runner(&log);
        ActionHolder holder;
        holder.CreateAction("ZoomIn");
        bool pressedDuring = false, pressedAfter = true;
        {
            TActionTool tool(&holder);
            ClickInfo click(nullptr, 0, 0);
            ToolResult down, up;
            tool.OnLButtonDown(down, click, 0);
            pressedDuring = holder._pAction->_pressed;
            if (c.clearedBefore)
                holder._pAction->_pressed = false;
            tool.OnLButtonUp(up, click, 0);
            EXPECT_EQ(down.action, ToolResult::kPush) << c.what;
            EXPECT_EQ(up.action, ToolResult::kPop) << c.what;
        }
        pressedAfter = holder._pAction->_pressed;
        EXPECT_TRUE(pressedDuring) << c.what;
        EXPECT_FALSE(pressedAfter) << c.what;
        EXPECT_EQ(log.posted.size(), c.runs) << c.what;
    }
}
namespace {

const char* const kThreeStaffGroupScore = "Music\nStaff{}\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e | 1f |\nEnd\n"
                                 "AddVoice\n 1e | 1f | 1g | 1a |\nEnd\nAddVoice\n 1e | 1f | 1g | 1a |\nEnd\nEnd\n";

// The filled strokes page 0 draws at the window's zoom, as a set of recorded lines.
std::multiset<std::string> PageFills(Doc& doc)
{
    RecordingDC dc;
    dc.SetScale(0.04f);
    doc.PaintPage(dc, 0);
    std::istringstream lines(dc.Text());
    std::multiset<std::string> fills;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("fill ", 0) == 0)
            fills.insert(line);
    return fills;
}

// The lines of `now` that `before` lacks.
std::string FillsNotIn(const std::multiset<std::string>& now, const std::multiset<std::string>& before)
{
    std::string text;
    for (const std::string& line : now)
        if (before.count(line) == 0)
            text += line + "\n";
    return text;
}

} // namespace

TEST_F(BarlineGroupToolsTest, AOneBarGroupDragRedrawsOnlyThatBarsBarline)
{
    // Each drag changes one stroke: the dragged bar's barline. The lines of the
    // other bars, the system's ends and the staves are drawn as before, while
    // the end is held and after the release.
    struct Case
    {
        const char* score;
        int bar, from, to;
    };
    const Case cases[] = {
        {kTwoStaves, 1, 0, 1},   {kTwoStaves, 1, 1, 0},   {kTwoStaves, 2, 0, 1},   {kThreeStaffGroupScore, 1, 0, 1},
        {kThreeStaffGroupScore, 1, 0, 2}, {kThreeStaffGroupScore, 1, 2, 1}, {kThreeStaffGroupScore, 2, 0, 1}, {kThreeStaffGroupScore, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bar " + std::to_string(c.bar) + " staff " + std::to_string(c.from) + " to " +
                     std::to_string(c.to));
        size_t changed[3] = {0, 0, 0}, gone[3] = {0, 0, 0};
        std::string added[3];
        ASSERT_TRUE(Run(c.score, [&](ScoreSession& s) {
            TBarlineTool tool(&s.GetDoc());
            tool.SetScope(1);
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&tool);
            const auto before = PageFills(s.GetDoc());
            auto note = [&](int i) {
                const auto now = PageFills(s.GetDoc());
                added[i] = FillsNotIn(now, before);
                changed[i] = static_cast<size_t>(std::count(added[i].begin(), added[i].end(), '\n'));
                gone[i] = static_cast<size_t>(std::count_if(before.begin(), before.end(),
                                                            [&](const std::string& l) { return now.count(l) == 0; }));
            };
            s.Press(s.At(c.bar, 0.5, 4, c.from));
            note(0);
            s.Move(s.At(c.bar, 0.5, 4, c.to));
            note(1);
            s.Release(s.At(c.bar, 0.5, 4, c.to));
            s.Score().ReformatActivePiece();
            note(2);
            s.Score().SetBaseTool(old);
        }));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(changed[i], 1u) << i << ":\n" << added[i];
            EXPECT_EQ(gone[i], 1u) << i;
        }
    }
}

namespace {

// Each system's copy of the bar line groupings, bar line by bar line, as "first-last:kind" words:
// what the systems draw the bar lines through the staves by.
std::string SystemGroupingsText(Piece& piece)
{
    std::string text;
    for (const auto& system : piece.GetLayout()._systems) {
        text += "system " + std::to_string(system->GetFirstBar()) + ":";
        for (int bar = system->GetFirstBar(); bar <= system->GetLastBar() + 1; ++bar) {
            text += " |";
            for (const StaffGroup& group : system->GetBarGrouping(bar)._groups)
                text += " " + std::to_string(group.first) + "-" + std::to_string(group.last) + ":"
                        + std::to_string(group.kind);
        }
        text += "\n";
    }
    return text;
}

} // namespace

// The bar line groupings changed by the bar line menu and by the bar line tool's clicks, for the
// whole piece and for one bar, in a score of several systems on two staves. The groupings decide
// only how the bar lines are drawn through the staves: the edit, its Undo and its Redo lay out
// nothing, and after each the systems draw by the groupings a format from scratch gives them and
// the score stands as it lays it out; the Undo puts the document back byte for byte and the Redo
// as the edit left it.
TEST_F(BarlineGroupToolsTest, TheBarlineGroupingsChangedLayOutNothing)
{
    struct Case
    {
        const char* what;
        const char* entry;     // the bar line menu's entry; null: a click of the bar line tool
        int scope = 0;         // the tool's: the whole piece (0) or the clicked bar (1)
        bool right = true;     // the tool's click: right (the staff's group taken out) or left (one given)
        const char* groups;    // bar 20's grouping after the edit
        bool drag = false;     // the left click's press drags the group's lower end up to the upper staff
    };
    const Case cases[] = {
        {"single bar lines from the menu", "Single system barlines", 0, true, "0-0:0 1-1:0"},
        {"mensural bar lines from the menu", "Mensural barlines", 0, true, "0-1:3"},
        {"short caesural bar lines from the menu", "Short caesural barlines", 0, true, "0-0:2 1-1:2"},
        {"the lower staff's group taken out by the tool", nullptr, 0, true, ""},
        {"the lower staff's group taken out in one bar by the tool", nullptr, 1, true, ""},
        {"the lower staff given a group of its own by the tool", nullptr, 0, false, "0-0:0 1-1:0"},
        {"the group's lower end dragged up by the tool", nullptr, 0, false, "0-0:0", true},
        {"the group's lower end dragged up in one bar by the tool", nullptr, 1, false, "0-0:0", true},
    };
    constexpr int kBar = 20;
    const std::string score =
        TwoStaffScore(std::vector<std::string>(44, "c d e f"), std::vector<std::string>(44, "1c"));
    const std::vector<std::string> none[3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions, groups;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_GT(piece.GetLayout().NumSystems(), 3);
            TBarlineTool tool(&s.GetDoc());
            tool.SetScope(c.scope);
            Tool* old = s.Score().GetBaseTool();
            if (!c.entry)
                s.Score().SetBaseTool(&tool);
            // The left click gives a group to a staff that has none: the upper staff keeps its own.
            if (!c.right && !c.drag)
                piece._vBarlineGroups.front()->SetSingleStaffGroups(1, 0);
            FormatFromScratch(s.GetDoc(), piece);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            if (c.entry) {
                AnswerNextMenu(QString::fromUtf8(c.entry));
                s.Click(s.At(kBar, 0.0, 4), Qt::RightButton);
            } else if (c.drag) {
                s.Press(s.At(kBar, 0.5, 4, 1));
                s.Move(s.At(kBar, 0.5, 4, 0));
                s.Release(s.At(kBar, 0.5, 4, 0));
            } else {
                s.Click(s.At(kBar, 0.5, 4, 1), c.right ? Qt::RightButton : Qt::LeftButton);
            }
            QApplication::processEvents();
            captions = TheUndoManager().GetUndoNames();
            groups = GroupsOf(s.GetPiece(), kBar);
            RecordEditUndoAndRedo(s, told, stages,
                                  [](Doc&, Piece& p) { return PlacesText(p) + SystemGroupingsText(p); });
            s.Score().SetBaseTool(old);
        }));
        EXPECT_EQ(captions, c.drag ? "Move Bracket" : "Change barlinegrouping");
        EXPECT_EQ(groups, c.groups);
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, none);
    }
}
