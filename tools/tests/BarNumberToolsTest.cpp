// BarNumberToolsTest.cpp: bar numbers dragged and right-clicked in the score
// window: a drag moves one number or, when the user wants it, all of them; a
// short click and the popup's "Properties..." open the bar-number dialog.
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "dialogs/BarNumberDialogs.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/pages/BarNumberText.h"
#include "layout/pages/BookView.h"
#include "text/TextObject.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "tools/BarNumberTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BarNumberToolsTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        g_dialogs = 0;
        SetBarnumDialogRunner([](HWND, Piece*, MasterBar*) { ++g_dialogs; });
    }
    void TearDown() override
    {
        SetBarnumDialogRunner(nullptr);
        ToolWindowFixture::TearDown();
    }

public:
    static inline int g_dialogs = 0;
};

std::string ManyBars(int bars)
{
    std::string text = "Music\nSet title \"Probe\"\nVoice\n Time{4/4}";
    for (int b = 0; b < bars; ++b)
        text += " c d e f |";
    return text + "\nEnd\nEnd\n";
}

// The window point in the middle of the number of the first bar of system `system`.
QPoint AtBarNumber(ScoreSession& s, int system, int& bar)
{
    Piece& piece = s.GetPiece();
    const SystemLine& line = *piece.FindLayout()->GetSystem(system);
    bar = line.GetFirstBar();
    const MasterBar& mb = *piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    const SystemRow& top = line.GetRow(0);
    const CPoint at = BarNumberPlace(piece, mb, true, mb._xPos, top.offset + top.upperStaff, piece.GetStaff(top.staff));
    auto text = MakeBarNumberText(piece, mb);
    if (!text)
        throw std::logic_error("no bar-number style");
    const CRect box = text->GetHitBounds();
    PageFrameRect frame;
    if (!piece.GetFrameRecord(line._pageIndex, frame))
        throw std::logic_error("no frame");
    const int x = frame.x + line._x + at.x + (box.left + box.right) / 2;
    const int y = frame.y + line._y + at.y + (box.top + box.bottom) / 2;
    const CPoint origin = s.Score().Book().GetPageOrigin(line._pageIndex);
    const double scale = s.Score().Scale();
    return QPoint(s.Score().DocOffset().x + origin.x + static_cast<int>(x * scale),
                  s.Score().DocOffset().y + origin.y + static_cast<int>(y * scale));
}

} // namespace

TEST_F(BarNumberToolsTest, ADraggedBarNumberMovesAloneOrWithAllOthers)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        const bool all = answer == MessageAnswer::Yes;
        SCOPED_TRACE(all ? "all" : "one");
        EditTrace trace;
        CPoint own{-1, -1}, other{-1, -1}, pieceStart{0, 0}, pieceStartBefore{0, 0};
        std::vector<std::string> questions;
        ASSERT_TRUE(Run(ManyBars(24), [&](ScoreSession& s) {
            ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 3);
            AnsweringUi answering;
            answering.answer = answer;
            ScopedUi scoped(&answering);
            ScopedToolClock clock;
            int bar = -1;
            const QPoint from = AtBarNumber(s, 1, bar);
            pieceStartBefore = s.GetPiece()._startBarNumPos;
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            s.Press(from);
            clock.Advance(100);
            s.Move(s.By(from, 150, -100));
            s.Move(s.By(from, 300, -200));
            clock.Advance(600);
            s.Release(s.By(from, 300, -200));
            questions = answering.boxes;
            Piece& piece = s.GetPiece();
            own = piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_numberOffset;
            const int otherBar = piece.FindLayout()->GetSystem(2)->GetFirstBar();
            other = piece.GetBarList().GetBar(static_cast<unsigned>(otherBar))->_numberOffset;
            pieceStart = piece._startBarNumPos;
            RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
        }));
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("Take this offset for ALL barnumbers?"), std::string::npos);
        if (all) {
            EXPECT_EQ(own, CPoint(0, 0));
            EXPECT_NEAR(pieceStart.x - pieceStartBefore.x, 300, 20);
            EXPECT_NEAR(pieceStart.y - pieceStartBefore.y, -200, 20);
            EXPECT_EQ(trace.captions, "Move barnumbers");
        } else {
            EXPECT_NEAR(own.x, 300, 20);
            EXPECT_NEAR(own.y, -200, 20);
            EXPECT_EQ(other, CPoint(0, 0));
            EXPECT_EQ(pieceStart, pieceStartBefore);
            EXPECT_EQ(trace.captions, "Move barnumber");
        }
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(BarNumberToolsTest, AQuickClickOpensTheDialogAndASlowOneAsksNothingWithoutAMove)
{
    int dialogsQuick = -1, dialogsSlow = -1, steps = -1;
    ASSERT_TRUE(Run(ManyBars(24), [&](ScoreSession& s) {
        ScopedToolClock clock;
        int bar = -1;
        const QPoint at = AtBarNumber(s, 1, bar);
        TheUndoManager().Clear();
        s.Press(at);
        clock.Advance(100);
        s.Release(at);
        dialogsQuick = g_dialogs;
        s.Press(at);
        clock.Advance(600);
        s.Release(at);
        dialogsSlow = g_dialogs;
        steps = TheUndoManager().UndoCount();
    }));
    EXPECT_EQ(dialogsQuick, 1);
    EXPECT_EQ(dialogsSlow, 1);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(_ui.boxes.empty());
}

TEST_F(BarNumberToolsTest, ThePopupResetsANumberSetByHandAndOffersItOnlyThen)
{
    QStringList plain, manual;
    EditTrace trace;
    int numberAfter = -1, numberBefore = -1, dialogs = -1;
    ASSERT_TRUE(Run(ManyBars(24), [&](ScoreSession& s) {
        int bar = -1;
        QPoint at = AtBarNumber(s, 1, bar);
        AnswerNextMenu("Properties...", &plain);
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        dialogs = g_dialogs;
        Piece& piece = s.GetPiece();
        MasterBar& mb = *piece.GetBarList().GetBar(static_cast<unsigned>(bar));
        numberBefore = mb._number;
        mb.SetStep(20);
        piece.GetBarList().NumberBars();
        s.Score().ReformatActivePiece();
        at = AtBarNumber(s, 1, bar);
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = DocBytes(s.GetDoc());
        AnswerNextMenu("Reset barnumber", &manual);
        s.Click(at, Qt::RightButton);
        QApplication::processEvents();
        numberAfter = piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_number;
        RecordEditAndUndo(trace, s.GetDoc(), [&] { return s.Oxel(); });
    }));
    EXPECT_EQ(plain, QStringList({"Properties..."}));
    EXPECT_EQ(manual, QStringList({"Properties...", "Reset barnumber"}));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(numberAfter, numberBefore);
    EXPECT_EQ(trace.captions, "Barnumber");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

// One bar's number dragged in a score of several systems: the release lays out only the bars of
// the bar's step (its bar and one on either side), and so do the window's Undo and Redo; after each
// the score stands as a format from scratch lays it out, the number where the step leaves it.
TEST_F(BarNumberToolsTest, ABarNumberDraggedAloneLaysOutOnlyTheBarsOfItsBar)
{
    DragStage drag, undone, redone;
    int bar = -1, steps = 0;
    ASSERT_TRUE(Run(ManyBars(40), [&](ScoreSession& s) {
        ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
        AnsweringUi answering;
        answering.answer = MessageAnswer::No;
        ScopedUi scoped(&answering);
        ScopedToolClock clock;
        const QPoint from = AtBarNumber(s, 2, bar);
        TheUndoManager().Clear();
        ScopedToldLines told;
        s.Press(from);
        clock.Advance(100);
        s.Move(s.By(from, 150, -100));
        clock.Advance(600);
        s.Release(s.By(from, 150, -100));
        steps = TheUndoManager().UndoCount();
        RecordDragUndoAndRedo(
            s, told,
            [&](Piece& piece) { return piece.GetBarList().GetBar(static_cast<unsigned>(bar))->_numberOffset; },
            drag, undone, redone);
    }));
    EXPECT_EQ(steps, 1);
    ExpectTheBarsAroundToldAsAFormatFromScratch(bar, drag, undone, redone);
    EXPECT_NEAR(drag.place.x, 150, 20);
    EXPECT_NEAR(drag.place.y, -100, 20);
    EXPECT_EQ(undone.place, CPoint(0, 0));
    EXPECT_EQ(redone.place, drag.place);
}

// The offset of one bar's number taken for all numbers in a score of several systems: every
// system takes the number at its start into its box, so every system is laid out again, but no bar
// is prepared again (no bar changed), by the edit, its Undo and its Redo; after each the score
// stands as a format from scratch lays it out, the Undo puts the document back byte for byte and
// the Redo as the edit left it.
TEST_F(BarNumberToolsTest, AnOffsetTakenForAllNumbersLaysOutEverySystemButPreparesNoBar)
{
    struct Stage
    {
        std::vector<std::string> layouts;
        int preparations = 0;
        std::string laidOut, fromScratch, bytes;
    };
    Stage drag, undone, redone;
    CPoint before, after;
    std::string bytesBefore;
    ASSERT_TRUE(Run(ManyBars(40), [&](ScoreSession& s) {
        ASSERT_GE(s.GetPiece().FindLayout()->NumSystems(), 4);
        AnsweringUi answering;
        answering.answer = MessageAnswer::Yes;
        ScopedUi scoped(&answering);
        ScopedToolClock clock;
        int bar = -1;
        const QPoint from = AtBarNumber(s, 1, bar);
        before = s.GetPiece()._startBarNumPos;
        TheUndoManager().Clear();
        bytesBefore = DocBytes(s.GetDoc());
        ScopedToldLines told;
        const auto record = [&](Stage& stage) {
            QApplication::processEvents();
            stage.layouts = told.Take();
            stage.preparations = told.TakePreparations();
            stage.bytes = DocBytes(s.GetDoc());
            stage.laidOut = PlacesText(s.GetPiece());
            FormatFromScratch(s.GetDoc(), s.GetPiece());
            stage.fromScratch = PlacesText(s.GetPiece());
            told.Take();
            told.TakePreparations();
        };
        s.Press(from);
        clock.Advance(100);
        s.Move(s.By(from, 150, -200));
        clock.Advance(600);
        s.Release(s.By(from, 150, -200));
        after = s.GetPiece()._startBarNumPos;
        record(drag);
        s.Window().ExecuteCommand("Undo");
        record(undone);
        s.Window().ExecuteCommand("Redo");
        record(redone);
    }));
    EXPECT_NEAR(after.y - before.y, -200, 30);
    for (const Stage* stage : {&drag, &undone, &redone}) {
        SCOPED_TRACE(stage == &drag ? "the edit" : stage == &undone ? "its undo" : "its redo");
        EXPECT_EQ(stage->layouts, std::vector<std::string>{"whole"});
        EXPECT_EQ(stage->preparations, 0);
        EXPECT_EQ(stage->laidOut, stage->fromScratch);
    }
    EXPECT_TRUE(undone.bytes == bytesBefore) << "the undo did not put the document back byte for byte";
    EXPECT_TRUE(redone.bytes == drag.bytes) << "the redo did not put the edit back byte for byte";
}

// The bar number popup's edits in a score of several systems. The reset of a bar's step changes
// that bar alone: the edit, its Undo and its Redo lay out the bar and one on either side, and
// the later bars, numbered otherwise, where their numbers take other room. Only the drawing of the
// rows below the first asks which staves repeat the numbers: none of the three lays out a bar.
// After each the score stands as a format from scratch lays it out, the Undo puts the document
// back byte for byte and the Redo as the edit left it.
TEST_F(BarNumberToolsTest, ThePopupsEditsLayOutOnlyWhatTheyChange)
{
    struct Case
    {
        const char* what;
        const char* entry;
        bool barsTold;   // the bar and one on either side at each stage; else none
    };
    const Case cases[] = {
        {"a number set by hand reset", "Reset barnumber", true},
        {"the numbers shown on the top staff only", "Display Barnumber only on top staff", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::vector<std::string> told[3];
        std::string bytesBefore, captions;
        ASSERT_TRUE(Run(ManyBars(40), [&](ScoreSession& s) {
            ovGetApp()->_extendedFunctions = true;
            Piece& piece = s.GetPiece();
            ASSERT_GE(piece.FindLayout()->NumSystems(), 4);
            int bar = -1;
            AtBarNumber(s, 1, bar);
            piece.GetBarList().GetBar(static_cast<unsigned>(bar))->SetStep(20);
            piece.GetBarList().NumberBars();
            FormatFromScratch(s.GetDoc(), piece);
            const QPoint at = AtBarNumber(s, 1, bar);
            if (c.barsTold)
                for (std::vector<std::string>& stage : told)
                    stage = {std::to_string(bar - 1) + ".." + std::to_string(bar + 1)};
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines toldLines;
            AnswerNextMenu(QString::fromUtf8(c.entry));
            s.Click(at, Qt::RightButton);
            QApplication::processEvents();
            captions = TheUndoManager().GetUndoNames();
            RecordEditUndoAndRedo(s, toldLines, stages);
            ovGetApp()->_extendedFunctions = false;
        }));
        EXPECT_EQ(captions, "Barnumber");
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, told);
    }
}

namespace {

// What the bar-number dialog of the next test answers: the piece's settings with one changed.
struct DialogAnswer
{
    int numberStep = 0;     // added to the bar's number
    int atBar = -1;         // the numbers every so many bars; -1 as they stand
    int atLine = -1, onScreen = -1;
    double fontScale = 0;   // the style's font made so much larger; 0 as it stands
    int frame = -1;         // the style's frame: 0 none, 1 oval, 2 box; -1 as it stands
};
DialogAnswer g_answer;

void AnswerBarnumDialog(HWND, Piece* piece, MasterBar* bar)
{
    BarNumberChoice choice;
    choice.display = BarNumberDisplay{piece->_barNumbersAtLine, piece->_barNumbersOnScreen, piece->_barNumbersAtBar};
    if (g_answer.atBar >= 0)
        choice.display.atBar = static_cast<int16_t>(g_answer.atBar);
    if (g_answer.atLine >= 0)
        choice.display.atLine = g_answer.atLine != 0;
    if (g_answer.onScreen >= 0)
        choice.display.onScreen = g_answer.onScreen != 0;
    choice.number = bar->_number + g_answer.numberStep;
    if (g_answer.fontScale > 0) {
        TextFont font = piece->_pDoc->_pTextStyles->GetSlotAt(DlgBarnum::kBarNumberStyle)->_font;
        font.ScaleHeight(g_answer.fontScale);
        choice.font = font;
    }
    choice.frame = g_answer.frame;
    ApplyBarNumberChoice(*piece, bar, choice);
}

} // namespace

// The bar-number dialog opened from the popup in a score of several systems, each setting changed
// alone. A number set by hand changes that bar's step: the edit, its Undo and its Redo lay out the
// bar and one on either side, and the later bars, numbered otherwise, where their numbers take
// other room. Numbers shown at other bars take no room in a bar, but each system takes the number
// at its start into its box: every system is laid out, no bar prepared. The screen's grey numbers
// are drawn alone: nothing is laid out. The style's font and frame, and a number set by hand
// together with other bars shown, change only the numbers' look and room: every system is laid
// out, no bar prepared. After each stage the score stands as a format from scratch
// lays it out, the Undo puts the document back byte for byte and the Redo as the edit left it.
TEST_F(BarNumberToolsTest, TheDialogsSettingsLayOutOnlyWhatTheyChange)
{
    struct Case
    {
        const char* what;
        DialogAnswer answer;
        const char* layouts;   // at each stage: "bars" (the bar and one on either side), "whole" or ""
    };
    const Case cases[] = {
        {"the bar's number set by hand", {20, -1, -1, -1}, "bars"},
        {"numbers every fifth bar", {0, 5, -1, -1}, "whole"},
        {"no numbers at the systems' starts", {0, -1, 0, -1}, "whole"},
        {"no grey numbers on the screen", {0, -1, -1, 0}, ""},
        {"the bar's number set by hand and numbers every fifth bar", {20, 5, -1, -1}, "whole"},
        {"the style's font made larger", {0, -1, -1, -1, 1.6}, "whole"},
        {"the style's frame a box", {0, -1, -1, -1, 0, 2}, "whole"},
        {"the style's frame an oval, its font larger and the numbers every tenth bar", {0, 10, -1, -1, 1.4, 1},
         "whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_answer = c.answer;
        SetBarnumDialogRunner(&AnswerBarnumDialog);
        EditStage stages[3];
        std::vector<std::string> told[3];
        std::string bytesBefore, captions;
        ASSERT_TRUE(Run(ManyBars(40), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_GE(piece.FindLayout()->NumSystems(), 4);
            int bar = -1;
            const QPoint at = AtBarNumber(s, 1, bar);
            const std::string layouts = c.layouts;
            for (std::vector<std::string>& stage : told) {
                if (layouts == "bars")
                    stage = {std::to_string(bar - 1) + ".." + std::to_string(bar + 1)};
                else if (layouts == "whole")
                    stage = {"whole"};
            }
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines toldLines;
            AnswerNextMenu(QString::fromUtf8("Properties..."));
            s.Click(at, Qt::RightButton);
            QApplication::processEvents();
            captions = TheUndoManager().GetUndoNames();
            RecordEditUndoAndRedo(s, toldLines, stages);
        }));
        SetBarnumDialogRunner(nullptr);
        EXPECT_EQ(captions, "Taktzahlanzeige \xE4ndern");
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, told);
        // A number set by hand prepares the bars it tells.
        const bool prepares = std::string(c.layouts) == "bars";
        for (const EditStage& stage : stages)
            EXPECT_TRUE(prepares || stage.preparations == 0) << stage.preparations << " preparations";
    }
}

// The bar-number style belongs to the document: the dialog's larger font and box on the first of
// two pieces lays out the other piece's systems too, by the edit, its Undo and its Redo. After
// each both pieces stand as a format from scratch lays them out, the Undo puts the document back
// byte for byte and the Redo as the edit left it.
TEST_F(BarNumberToolsTest, TheDialogsStyleLaysOutTheDocumentsOtherPieceToo)
{
    struct Stage
    {
        std::string laidOut[2], fromScratch[2], bytes;
    };
    Stage stages[3];
    std::string bytesBefore;
    int pieces = 0;
    g_answer = {0, -1, -1, -1, 2.0, 2};
    SetBarnumDialogRunner(&AnswerBarnumDialog);
    ASSERT_TRUE(Run(ManyBars(40) + ManyBars(30), [&](ScoreSession& s) {
        Doc& doc = s.GetDoc();
        pieces = doc.NumPieces();
        ASSERT_EQ(pieces, 2);
        ASSERT_EQ(doc.GetActivePieceIndex(), 0);
        int bar = -1;
        const QPoint at = AtBarNumber(s, 1, bar);
        TheUndoManager().Clear();
        bytesBefore = DocBytes(doc);
        const auto record = [&](Stage& stage) {
            QApplication::processEvents();
            doc.FinishLayout();
            stage.bytes = DocBytes(doc);
            for (int i = 0; i < 2; ++i)
                stage.laidOut[i] = PlacesText(*doc.GetPiece(i));
            for (int i = 0; i < 2; ++i)
                FormatFromScratch(doc, *doc.GetPiece(i));
            for (int i = 0; i < 2; ++i)
                stage.fromScratch[i] = PlacesText(*doc.GetPiece(i));
        };
        AnswerNextMenu(QString::fromUtf8("Properties..."));
        s.Click(at, Qt::RightButton);
        record(stages[0]);
        s.Window().ExecuteCommand("Undo");
        record(stages[1]);
        s.Window().ExecuteCommand("Redo");
        record(stages[2]);
    }));
    SetBarnumDialogRunner(nullptr);
    const char* names[3] = {"the edit", "its undo", "its redo"};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(names[stage]);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "the piece edited" : "the other piece");
            EXPECT_EQ(stages[stage].laidOut[i], stages[stage].fromScratch[i])
                << FirstDifference(stages[stage].laidOut[i], stages[stage].fromScratch[i]);
        }
    }
    EXPECT_TRUE(stages[0].bytes != bytesBefore) << "the edit changed nothing";
    EXPECT_TRUE(stages[1].bytes == bytesBefore) << "the undo did not put the document back byte for byte";
    EXPECT_TRUE(stages[2].bytes == stages[0].bytes) << "the redo did not put the edit back byte for byte";
}
