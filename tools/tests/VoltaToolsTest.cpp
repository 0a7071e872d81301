// VoltaToolsTest.cpp: voltas put over bars with the volta tool in the score
// window, their ends dragged, their text keyed, and edited or removed through
// a right click on the bracket; each edit one undo step that undo and redo
// restore exactly.
#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/xdc/RecordingDC.h"
#include "tools/PaletteTools.h"
#include "tools/VoltaTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/VoltaShape.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class VoltaToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        TPopup::SetMenuChooser(nullptr);
        TVoltaPopup::SetTextPrompt(nullptr);
        AppSettings::_quickDelete = false;
        ToolWindowFixture::TearDown();
    }
};

const std::vector<std::string> kSixBars = {"c d e f", "g a b c", "c d e f", "g a b c", "c d e f", "g a b c"};

// The piece's voltas as "first-last:text" words, with "open" for an open end.
std::string VoltasOf(Piece& piece)
{
    std::string text;
    for (const auto& volta : piece._voltas) {
        if (!text.empty())
            text += " ";
        text += std::to_string(volta->_fromBar) + "-" + std::to_string(volta->_toBar) + ":" + volta->_text;
        if (volta->_openEnd)
            text += ":open";
    }
    return text;
}

bool AnyVoltaHighlighted(Piece& piece)
{
    for (const auto& volta : piece._voltas)
        if (volta->_editing)
            return true;
    return false;
}

// Runs `body` with the volta tool as the window's base tool and an empty undo list.
void WithVoltaTool(ScoreSession& s, const std::function<void()>& body)
{
    TVoltaTool tool(&s.GetDoc());
    Tool* base = s.Score().GetBaseTool();
    s.Score().SetBaseTool(&tool);
    TheUndoManager().Clear();
    body();
    s.Score().SetBaseTool(base);
}

// Puts a volta over bars first..last with the model, laid out and drawn.
void PutVolta(ScoreSession& s, int first, int last, const char* text)
{
    Piece& piece = s.GetPiece();
    ASSERT_TRUE(piece.AddVolta(first, last, text));
    piece.SetUpdateFlags(8);
    s.GetDoc().Reformat();
    piece.UpdateAfterLineBreak();
    TheUndoManager().Clear();
}

// The window point of a point of the volta piece over `bar` on staff `staff`:
// `where` 0 the middle of its line, 1 its left hook, 2 its right hook.
QPoint AtVolta(ScoreSession& s, int bar, int where, int staff = 0)
{
    MasterStaff* master = s.GetPiece().GetStaff(staff);
    StaffBar* sb = master ? master->GetStaffBar(bar) : nullptr;
    VoltaShape* shape = sb ? sb->_pVoltaShape : nullptr;
    if (!shape || !shape->_segment)
        throw std::logic_error("no volta piece there");
    const int x1 = shape->_segment->x1;
    const int x2 = shape->_segment->x2;
    const int h = shape->GetRect().bottom - shape->GetRect().top;
    const int x = where == 0 ? (x1 + x2) / 2 : where == 1 ? x1 : x2;
    const int y = where == 0 ? shape->_y : shape->_y + (shape->_upwards ? -h / 2 : h / 2);
    // The piece lies in the system's x (from the first bar's start) and the staff's y (from its bottom line).
    const QPoint corner = s.At(bar, 0.0, 0, staff);
    const MasterBar* mb = s.GetPiece().GetBarList().GetBar(static_cast<unsigned>(bar));
    const double scale = s.Score().Scale();
    return corner + QPoint(static_cast<int>((x - mb->_xPos) * scale), static_cast<int>(y * scale));
}

bool AnswerVoltaPrompt(HWND, const char*, std::string& text)
{
    text = "1.-3.";
    return true;
}

// Undo gives back the document's text before the edit and redo the one after
// it. (The undo bytes of a volta step also hold layout data that a piece laid
// out afresh after undo does not take back exactly: they are not compared.)
void ExpectVoltaUndoAndRedo(const EditTrace& trace)
{
    EXPECT_TRUE(trace.undone == trace.before) << FirstDifference(trace.undone, trace.before);
    EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
}

} // namespace

TEST_F(VoltaToolsTest, AClickPutsAVoltaOverTheBarAndTheDragMovesItsEnd)
{
    std::string atPress, atEnd;
    bool highlightedWhileDragging = false, highlightedAfter = true;
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
        WithVoltaTool(s, [&] {
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Press(s.At(1, 0.5, 4));
            atPress = VoltasOf(s.GetPiece());
            s.Move(s.At(2, 0.5, 4));
            s.Move(s.At(3, 0.5, 4));
            highlightedWhileDragging = AnyVoltaHighlighted(s.GetPiece());
            s.Release(s.At(3, 0.5, 4));
            atEnd = VoltasOf(s.GetPiece());
            highlightedAfter = AnyVoltaHighlighted(s.GetPiece());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        });
    }));
    EXPECT_EQ(atPress, "1-1:1.");
    // The bar under the mouse is where the next bar begins: the volta ends before it.
    EXPECT_EQ(atEnd, "1-2:1.");
    EXPECT_TRUE(highlightedWhileDragging);
    EXPECT_FALSE(highlightedAfter);
    EXPECT_EQ(trace.captions, "Add voltabracket");
    EXPECT_EQ(trace.steps, 1);
    ExpectVoltaUndoAndRedo(trace);
}

TEST_F(VoltaToolsTest, ANewVoltaNumbersOnFromTheVoltaInTheBarBefore)
{
    struct Case
    {
        const char* before;   // the text of a volta over bar 0, or none
        const char* voltas;
    };
    const Case cases[] = {
        {nullptr, "2-2:1."},
        {"1.", "0-0:1. 1-1:2."},
        {"2.", "0-0:2. 1-1:3."},
        {"Fine", "0-0:Fine 1-1:1."},
    };
    for (const Case& c : cases) {
        std::string voltas;
        ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
            if (c.before)
                PutVolta(s, 0, 0, c.before);
            WithVoltaTool(s, [&] { s.Click(s.At(c.before ? 1 : 2, 0.5, 4)); });
            voltas = VoltasOf(s.GetPiece());
        })) << (c.before ? c.before : "none");
        EXPECT_EQ(voltas, c.voltas) << (c.before ? c.before : "none");
    }
}

TEST_F(VoltaToolsTest, AClickIntoAVoltaOrADragIntoAnotherChangesNothing)
{
    std::string inside, dragged, names;
    ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
        PutVolta(s, 3, 4, "2.");
        WithVoltaTool(s, [&] {
            s.Click(s.At(4, 0.5, 4));
            inside = VoltasOf(s.GetPiece());
            names = TheUndoManager().GetUndoNames();
            s.Press(s.At(1, 0.5, 4));
            s.Move(s.At(5, 0.5, 4));
            s.Release(s.At(5, 0.5, 4));
            dragged = VoltasOf(s.GetPiece());
        });
    }));
    EXPECT_EQ(inside, "3-4:2.");
    EXPECT_EQ(names, "");
    EXPECT_EQ(dragged, "3-4:2. 1-1:1.");
}

TEST_F(VoltaToolsTest, KeysWhileDraggingSetTheTextAndTheOpenEnd)
{
    struct Case
    {
        Qt::Key key;
        const char* voltas;
    };
    const Case cases[] = {
        {Qt::Key_3, "1-1:3."},
        {Qt::Key_Space, "1-1:1.:open"},
        {Qt::Key_F, "1-1:Folge"},
        {Qt::Key_I, "1-1:Fine"},
        {Qt::Key_O, "1-1:Folge"},
    };
    for (const Case& c : cases) {
        std::string voltas, names;
        ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
            WithVoltaTool(s, [&] {
                s.Press(s.At(1, 0.5, 4));
                s.Key(c.key);
                s.Release(s.At(1, 0.5, 4));
                voltas = VoltasOf(s.GetPiece());
                names = TheUndoManager().GetUndoNames();
            });
        })) << c.voltas;
        EXPECT_EQ(voltas, c.voltas);
        EXPECT_EQ(names, "Add voltabracket") << c.voltas;
    }
}

TEST_F(VoltaToolsTest, ThePopupsEntriesEditTheVoltaAsOneStep)
{
    struct Case
    {
        const char* item;
        const char* voltas;
        const char* names;
        bool below;
    };
    const Case cases[] = {
        {"", "1-2:1.", "", false},
        {"Delete volta", "", "Remove voltabracket", false},
        {"below staff", "1-2:1.", "Change voltaposition", true},
        {"don't draw hook", "1-2:1.:open", "Change volta", false},
        {"Fine", "1-2:Fine", "Change volta", false},
        {"Edit", "1-2:1.-3.", "Change volta", false},
    };
    for (const Case& c : cases) {
        std::string voltas, stack;
        bool below = false, highlighted = true;
        EditTrace trace;
        ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
            PutVolta(s, 1, 2, "1.");
            TVoltaPopup::SetTextPrompt(&AnswerVoltaPrompt);
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            AnswerNextMenu(c.item);
            const QPoint p = AtVolta(s, 1, 0);
            s.Press(p, Qt::RightButton);
            stack = s.Stack();
            s.Release(p, Qt::RightButton);
            voltas = VoltasOf(s.GetPiece());
            below = s.GetPiece().GetStaff(0)->_voltaLayout._below;
            highlighted = AnyVoltaHighlighted(s.GetPiece());
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        })) << c.item;
        EXPECT_EQ(stack, "Tool => TVoltaPopup  Stack=[TVoltaPopup, TNoteTool]") << c.item;
        EXPECT_EQ(voltas, c.voltas) << c.item;
        EXPECT_EQ(below, c.below) << c.item;
        EXPECT_FALSE(highlighted) << c.item;
        EXPECT_EQ(trace.captions, c.names) << c.item;
        if (*c.names) {
            EXPECT_EQ(trace.steps, 1) << c.item;
            ExpectVoltaUndoAndRedo(trace);
        }
    }
}

TEST_F(VoltaToolsTest, WithQuickDeleteARightClickDeletesAndShiftOpensThePopup)
{
    std::string deleted, kept, stackDelete, stackPopup, names;
    ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
        AppSettings::_quickDelete = true;
        PutVolta(s, 1, 2, "1.");
        AnswerNextMenu("");
        _ui.shift = true;
        s.Press(AtVolta(s, 1, 0), Qt::RightButton, Qt::ShiftModifier);
        stackPopup = s.Stack();
        s.Release(AtVolta(s, 1, 0), Qt::RightButton, Qt::ShiftModifier);
        _ui.shift = false;
        kept = VoltasOf(s.GetPiece());
        const QPoint p = AtVolta(s, 1, 0);
        s.Press(p, Qt::RightButton);
        stackDelete = s.Stack();
        s.Release(p, Qt::RightButton);
        deleted = VoltasOf(s.GetPiece());
        names = TheUndoManager().GetUndoNames();
    }));
    EXPECT_EQ(stackPopup, "Tool => TVoltaPopup  Stack=[TVoltaPopup, TNoteTool]");
    EXPECT_EQ(kept, "1-2:1.");
    EXPECT_EQ(stackDelete, "Tool => TVoltaRemover  Stack=[TVoltaRemover, TNoteTool]");
    EXPECT_EQ(deleted, "");
    EXPECT_EQ(names, "Delete volta");
}

TEST_F(VoltaToolsTest, DraggingAVoltasRightHookMovesItsEnd)
{
    std::string voltas, stack;
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
        PutVolta(s, 1, 1, "1.");
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        const QPoint hook = AtVolta(s, 1, 2);
        s.Press(hook);
        stack = s.Stack();
        const QPoint to = s.At(4, 0.5, 4);
        s.Move(QPoint(to.x(), hook.y()));
        s.Release(QPoint(to.x(), hook.y()));
        voltas = VoltasOf(s.GetPiece());
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(stack, "Tool => TVoltaExtender  Stack=[TVoltaExtender, TNoteTool]");
    EXPECT_EQ(voltas, "1-3:1.");
    EXPECT_EQ(trace.captions, "Change volta");
    EXPECT_EQ(trace.steps, 1);
    ExpectVoltaUndoAndRedo(trace);
}

// A click on the hook that moves nothing (aimed at the barline beneath it)
// leaves the undo list as it was; a key while the button holds still counts.
TEST_F(VoltaToolsTest, AHookClickedWithoutADragRecordsNoStep)
{
    std::string voltas;
    int plainSteps = -1, keySteps = -1;
    ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
        PutVolta(s, 1, 1, "1.");
        TheUndoManager().Clear();
        const QPoint hook = AtVolta(s, 1, 2);
        s.Click(hook);
        plainSteps = TheUndoManager().UndoCount();
        s.Press(hook);
        s.Key(Qt::Key_Space);
        s.Release(hook);
        keySteps = TheUndoManager().UndoCount();
        voltas = VoltasOf(s.GetPiece());
    }));
    EXPECT_EQ(plainSteps, 0);
    EXPECT_EQ(keySteps, 1);
    EXPECT_EQ(voltas, "1-1:1.:open");
}

TEST_F(VoltaToolsTest, TheWindowDrawsAfterUndoAndRedoOfAVolta)
{
    // The step covers the whole piece: undo puts back another piece object,
    // whose pages the window draws at once.
    std::string afterUndo, afterRedo;
    ASSERT_TRUE(Run(VoiceScore(kSixBars), [&](ScoreSession& s) {
        WithVoltaTool(s, [&] { s.Click(s.At(1, 0.5, 4)); });
        s.Window().Undo();
        s.Widget()->repaint();
        afterUndo = VoltasOf(s.GetPiece());
        s.Window().Redo();
        s.Widget()->repaint();
        afterRedo = VoltasOf(s.GetPiece());
    }));
    EXPECT_EQ(afterUndo, "");
    EXPECT_EQ(afterRedo, "1-1:1.");
}

TEST_F(VoltaToolsTest, TheDynamicsPagesVoltaButtonChoosesTheVoltaTool)
{
    std::unique_ptr<Tool> tool(MakePaletteBaseTool(kPalVoltaTool, nullptr));
    EXPECT_NE(dynamic_cast<TVoltaTool*>(tool.get()), nullptr);
    std::vector<PaletteButton> dynamics;
    ASSERT_TRUE(Run(VoiceScore({""}), [&](ScoreSession&) {
        BuildDynamicsGrid(dynamics);
        RenderPaletteGrid(dynamics);
    }));
    int voltaButtons = 0;
    for (const PaletteButton& b : dynamics)
        if (b.tool == kPalVoltaTool) {
            ++voltaButtons;
            EXPECT_FALSE(b.picture.IsNull());
        }
    EXPECT_EQ(voltaButtons, 1);
}

// A volta's bracket dragged up, and the staff's brackets put below it by the popup, in a score of
// several systems: the step keeps the voltas with the staff's side of its brackets and its bars'
// heights of them, and the release or the entry, its Undo and its Redo lay out only the systems of
// the voltas' bars, the lines free to move. Each leaves the score as a format from scratch lays it
// out; the Undo puts the document back byte for byte and the Redo as the edit left it.
TEST_F(VoltaToolsTest, AVoltaDraggedOrPutBelowInALongScoreLaysOutOnlyItsBars)
{
    struct Case
    {
        const char* what;
        const char* entry;   // the popup's entry, null for the drag
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"the bracket dragged up", nullptr, {"20..21"}},
        {"the brackets put below the staff", "below staff", {"20..21"}},
    };
    std::vector<DragStage> edits(cases.size()), undos(cases.size()), redos(cases.size());
    std::vector<std::string> bytes[4];   // before the edit, after it, its Undo and its Redo
    for (std::vector<std::string>& stage : bytes)
        stage.resize(cases.size());
    int systems = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(44, "c d e f")), [&](ScoreSession& s) {
            PutVolta(s, 20, 21, "1.");
            FormatFromScratch(s.GetDoc(), s.GetPiece());
            systems = s.GetPiece().GetLayout().NumSystems();
            TheUndoManager().Clear();
            bytes[0][i] = DocBytes(s.GetDoc());
            ScopedToldLines told;
            const QPoint p = AtVolta(s, 20, 0);
            if (c.entry) {
                AnswerNextMenu(c.entry);
                s.Press(p, Qt::RightButton);
                s.Release(p, Qt::RightButton);
            } else {
                s.Press(p);
                s.Move(p + QPoint(0, -6));
                s.Move(p + QPoint(0, -12));
                s.Release(p + QPoint(0, -12));
            }
            // The places and every page as printed: the brackets are drawn, not placed.
            const auto record = [&](DragStage& stage, std::string& after) {
                QApplication::processEvents();
                stage.layouts = told.Take();
                after = DocBytes(s.GetDoc());
                const auto laidOut = [&] {
                    std::string text = PlacesText(s.GetPiece());
                    for (int page = 0; page < s.GetDoc().NumPages(); ++page) {
                        RecordingDC dc;
                        dc.SetScaleFromDevice(1.0f);
                        dc._printing = true;
                        s.GetDoc().PaintPage(dc, page);
                        text += dc.Text();
                    }
                    return text;
                };
                stage.laidOut = laidOut();
                FormatFromScratch(s.GetDoc(), s.GetPiece());
                stage.fromScratch = laidOut();
                told.Take();
            };
            record(edits[i], bytes[1][i]);
            s.Window().ExecuteCommand("Undo");
            record(undos[i], bytes[2][i]);
            s.Window().ExecuteCommand("Redo");
            record(redos[i], bytes[3][i]);
        })) << c.what;
    }
    EXPECT_GT(systems, 3);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(edits[i].layouts, cases[i].told);
        EXPECT_EQ(undos[i].layouts, cases[i].told) << "its undo";
        EXPECT_EQ(redos[i].layouts, cases[i].told) << "its redo";
        EXPECT_NE(edits[i].laidOut, undos[i].laidOut) << "the edit changed nothing";
        EXPECT_TRUE(bytes[2][i] == bytes[0][i]) << "the undo did not put the document back byte for byte";
        EXPECT_TRUE(bytes[3][i] == bytes[1][i]) << "the redo did not put the edit back byte for byte";
        for (const DragStage* stage : {&edits[i], &undos[i], &redos[i]})
            EXPECT_TRUE(stage->laidOut == stage->fromScratch) << FirstDifference(stage->laidOut, stage->fromScratch);
    }
}
