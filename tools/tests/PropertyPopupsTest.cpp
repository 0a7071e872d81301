// PropertyPopupsTest.cpp: the chord-symbol and grid popups driven through the
// score window: a right press pushes the popup, the release opens its menu, the
// chosen entry is one undo step with its caption (or none when dismissed), and
// undo and redo give the document back byte for byte.
#include "tools/PropertyPopups.h"
#include "layout/format/PlacementStore.h"
#include "tools/ShapeRemovers.h"
#include "tools/ToolFactory.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/GridTable.h"
#include "platform/UiServices.h"
#include "testing/Golden.h"
#include "voices/Event.h"
#include "voices/EventTools.h"
#include "voices/Voice.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

const char* const kEventCaption = "Delete object at note";

std::string ChordScore(const std::string& attachment)
{
    return VoiceScore({attachment + " c d e f", "c d e f"});
}

// What one right click with a menu answer did to the document.
struct PopupOutcome : EditTrace
{
    QStringList labels;
    std::string stackAfter;
    std::string tool;          // the class of the tool the click made
};

class PopupTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        ASSERT_TRUE(TheChordTable().InitFromFile(SourcePath("data/Config/ChordTable.dat").string()));
        ASSERT_TRUE(TheGridTable().InitFromFile(SourcePath("data/Config/FretboardTable.dat").string()));
    }
    void TearDown() override
    {
        TheGridTable().Clear();
        AppSettings::_quickDelete = false;
        ToolWindowFixture::TearDown();
    }

    bool _quickDelete = false;
    // A grid table read after the program's start (empty: the program's own).
    std::string _gridTable;

    // A right click in bar 1 on the first event's attachment: the event's
    // answer for a click in the attachment's box goes to the tool factory, as
    // the click search hands it on; a menu that opens is answered with `entry`.
    PopupOutcome Click(const std::string& score, const QString& entry, bool extended = false,
                       Qt::KeyboardModifiers keys = {}, const std::function<void()>& arm = {})
    {
        PopupOutcome out;
        const bool looked = Run(score, [&](ScoreSession& session) {
            ovGetApp()->_extendedFunctions = extended;
            if (!_gridTable.empty()) {
                std::istringstream table(_gridTable);
                TheGridTable().Read(table);
            }
            // The program read its settings at start: the switch is set here.
            AppSettings::_quickDelete = _quickDelete;
            Doc& doc = session.GetDoc();
            TheUndoManager().Clear();
            Event* event = session.GetPiece().GetVoice(0)->GetFirstEvent();
            ASSERT_NE(event, nullptr);
            ASSERT_FALSE(event->_additions.empty());
            HandOutTool base(&doc, [&](ClickInfo& click, unsigned flags) -> Tool* {
                EventAddition* addition = event->_additions.front();
                const CRect box = addition->GetHitBounds();
                // Where it is drawn: its own place and the automatic placement's move.
                const CPoint pos(addition->GetPos().x + ThePlacementStore().AdditionShift(*addition).x,
                                 addition->GetPos().y + ThePlacementStore().AdditionShift(*addition).y);
                const CPoint rel(pos.x + (box.left + box.right) / 2, pos.y + (box.top + box.bottom) / 2);
                EventClick at;
                at.p = rel;
                at.pressed = true;
                at.right = true;
                at.shift = (flags & MK_SHIFT) != 0 || TheUi().IsShiftDown();
                const EventToolRequest request = CreateAdditionTool(*event, at, rel);
                ToolContext context{&doc, &click, flags, nullptr};
                Tool* tool = TheToolFactory().Create(request, context);
                out.tool = ToolClassName(tool);
                return tool;
            });
            session.Score().SetBaseTool(&base);
            out.before = session.Oxel();
            out.bytesBefore = DocBytes(doc);
            const QPoint at = session.At(0, 0.5, 4);
            _ui.shift = (keys & Qt::ShiftModifier) != 0;
            if (arm)
                arm();
            if (entry != "-")
                AnswerNextMenu(entry, &out.labels);
            else
                RefuseNextMenu();
            session.Press(at, Qt::RightButton, keys);
            session.Release(at, Qt::RightButton, keys);
            QApplication::processEvents();
            out.stackAfter = session.Stack();
            RecordEditAndUndo(out, doc, [&] { return session.Oxel(); });
            session.Score().ClearBaseTool();
            _ui.shift = false;
            ovGetApp()->_extendedFunctions = false;
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

std::string ChordMenu()
{
    return "Delete chordsymbol|Change to guitarframe|Change to text|Create notes|Don't show notename|Set braces|"
           "smaller|larger|Textstyle...|Display variants...";
}

std::string Joined(const QStringList& labels)
{
    return labels.join("|").toStdString();
}

} // namespace

TEST_F(PopupTest, TheChordMenuHasTenItemsAndCreateListOnlyWithExtendedFunctions)
{
    const PopupOutcome plain = Click(ChordScore("C{Am}"), "");
    EXPECT_EQ(Joined(plain.labels), ChordMenu());
    const PopupOutcome extended = Click(ChordScore("C{Am}"), "", true);
    EXPECT_EQ(Joined(extended.labels), ChordMenu() + "|Create list");
}

TEST_F(PopupTest, ADismissedMenuChangesNothingRecordsNothingAndPops)
{
    const PopupOutcome out = Click(ChordScore("C{Am}"), "");
    EXPECT_TRUE(out.after == out.before) << VoicePart(out.after);
    EXPECT_EQ(out.steps, 0);
    EXPECT_EQ(out.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");
}

TEST_F(PopupTest, EachEntryThatEditsIsOneUndoStepWithItsCaption)
{
    struct Case
    {
        const char* score;
        const char* entry;
        const char* caption;
        const char* gone;      // in the Oxel before, not after (empty: none)
        const char* added;     // in the Oxel after
    };
    const Case cases[] = {
        {"C{Am}", "Delete chordsymbol", "Delete chordsymbol", "C{Am}", ""},
        {"C{Am}", "Don't show notename", "Change chord-properties", "", "hideroot=1"},
        {"C{Am}", "Change to guitarframe", "Change to guitarframe", "C{Am}", "F{Am"},
        {"C{Am}", "Change to text", "Change chord to text", "C{Am}", "Am"},
        {"C{Am}", "Create notes", "Create chordnotes", "", ""},
        {"C{Am}", "smaller", "Change chordsize", "", ""},
        {"C{Am}", "larger", "Change chordsize", "", ""},
        {"F{C}", "Delete guitarframe", "Delete guitarframe", "F{", ""},
        {"F{C}", "Change to chordsymbol", "Change guitarframe to chordsymbol", "F{", "C{C}"},
        {"F{C}", "Next variant", "Change guitarframe-variant", "", ""},
        {"F{C}", "larger", "Change gridsize", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.score) + " " + c.entry);
        const PopupOutcome out = Click(ChordScore(c.score), c.entry);
        EXPECT_EQ(out.steps, 1);
        EXPECT_EQ(out.captions, c.caption);
        EXPECT_EQ(out.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");
        EXPECT_FALSE(out.after == out.before) << c.entry << " changed nothing";
        if (*c.gone) {
            EXPECT_NE(out.before.find(c.gone), std::string::npos);
            EXPECT_EQ(out.after.find(c.gone), std::string::npos) << VoicePart(out.after);
        }
        if (*c.added) {
            EXPECT_NE(out.after.find(c.added), std::string::npos) << VoicePart(out.after);
        }
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(PopupTest, DontShowNotenameTwiceRestoresTheChord)
{
    const PopupOutcome first = Click(ChordScore("C{Am}"), "Don't show notename");
    ASSERT_NE(first.after.find("hideroot=1"), std::string::npos);
    const PopupOutcome second = Click(ChordScore("C{Am hideroot=1}"), "Don't show notename");
    EXPECT_EQ(second.after.find("hideroot=1"), std::string::npos) << VoicePart(second.after);
    EXPECT_EQ(second.captions, "Change chord-properties");
}

TEST_F(PopupTest, TheGridMenuOffersNextVariantOnlyForChordsWithSeveralGrips)
{
    const PopupOutcome several = Click(ChordScore("F{C}"), "");
    EXPECT_EQ(Joined(several.labels), "Delete guitarframe|Change to chordsymbol|Next variant|Create notes|"
                                      "Textstyle...|Display variants...|smaller|larger|Create list");
}

namespace {

// A chord whose grips in the grid table number `count` (0: at least two, the
// number then in `count`); empty when none does.
std::string ChordWithGrips(int& count)
{
    for (const char* chord : {"Am", "Dm", "Em", "E", "D", "G", "A", "C", "F", "B", "Am7", "E7", "D7", "G7", "A7", "C7",
                              "Cmaj7", "Fmaj7", "Bb", "Eb", "F#m", "Bm", "Cm", "Gm"}) {
        const GridLookup found = GridFromChordText(chord);
        if (found.error == 0 && (count == 0 ? found.gripCount >= 2 : found.gripCount == count)) {
            count = found.gripCount;
            return chord;
        }
    }
    return "";
}

} // namespace

TEST_F(PopupTest, AGridWithOneGripHasNoNextVariantAndCreateNotesMovesUp)
{
    // A table of fixed grips only: A minor has one.
    _gridTable = "Am     xo221o :002310\nC      x32o1o :032010\n";
    const PopupOutcome out = Click(ChordScore("F{Am}"), "");
    EXPECT_EQ(Joined(out.labels), "Delete guitarframe|Change to chordsymbol|Create notes|Textstyle...|"
                                  "Display variants...|smaller|larger|Create list");
}

TEST_F(PopupTest, NextVariantOnTheLastGripGoesBackToTheFirst)
{
    int grips = 0;
    const std::string chord = ChordWithGrips(grips);
    if (chord.empty())
        GTEST_SKIP() << "the grid table has no chord with two grips or more";
    const PopupOutcome first = Click(ChordScore("F{" + chord + "}"), "");
    const PopupOutcome wrapped = Click(ChordScore("F{" + chord + ":" + std::to_string(grips) + "}"), "Next variant");
    EXPECT_FALSE(wrapped.before == first.before) << "the last grip reads as the first";
    EXPECT_TRUE(VoicePart(wrapped.after) == VoicePart(first.before))
        << FirstDifference(VoicePart(wrapped.after), VoicePart(first.before));
    EXPECT_EQ(wrapped.captions, "Change guitarframe-variant");
}

TEST_F(PopupTest, ShiftOrQuickDeleteMakesTheRemoverThatDeletesAtOnceInOneStep)
{
    struct Case
    {
        const char* score;
        bool quickDelete;
        Qt::KeyboardModifiers keys;
        const char* tool;
    };
    const Case cases[] = {
        {"C{Am}", false, Qt::ShiftModifier, "TAdditionRemover"},
        {"C{Am}", true, {}, "TAdditionRemover"},
        {"F{C}", false, Qt::ShiftModifier, "TAdditionRemover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.score) + (c.quickDelete ? " quickDelete" : " Shift"));
        _quickDelete = c.quickDelete;
        const PopupOutcome out = Click(ChordScore(c.score), "-", false, c.keys);
        EXPECT_EQ(out.tool, c.tool);
        EXPECT_EQ(out.steps, 1);
        // The quick remover of attachments names its step itself.
        EXPECT_EQ(out.captions, "Delete symbol at note");
        EXPECT_EQ(out.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");
        EXPECT_EQ(out.after.find(std::string(c.score).substr(0, 2)), std::string::npos) << VoicePart(out.after);
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(PopupTest, APlainRightClickOpensThePopupAndQuickDeleteWithShiftToo)
{
    const PopupOutcome plain = Click(ChordScore("C{Am}"), "");
    EXPECT_EQ(plain.tool, "TChordPopup");
    _quickDelete = true;
    const PopupOutcome swapped = Click(ChordScore("F{C}"), "", false, Qt::ShiftModifier);
    EXPECT_EQ(swapped.tool, "TGridPopup");
    EXPECT_EQ(swapped.steps, 0);
}

namespace {

// A press on the first note's chord symbol, a move by `by` and the release:
// the symbol mover drags the chord in the event's step.
struct DragOutcome : EditTrace
{
    std::string stack;
};

} // namespace

class SymbolMoverTest : public PopupTest
{
protected:
    DragOutcome Drag(QPoint by)
    {
        DragOutcome out;
        const bool looked = Run(ChordScore("C{Am}"), [&](ScoreSession& session) {
            Doc& doc = session.GetDoc();
            TheUndoManager().Clear();
            Event* event = session.GetPiece().GetVoice(0)->GetFirstEvent();
            auto* chord = dynamic_cast<EventChord*>(event->_additions.at(0));
            ASSERT_NE(chord, nullptr);
            HandOutTool base(&doc, {}, [&](ClickInfo& click, unsigned) -> Tool* {
                return CreateSymbolMover(&doc, chord, chord->GetPos(), 0, 0, click._docPoint, "Move object");
            });
            session.Score().SetBaseTool(&base);
            out.before = session.Oxel();
            out.bytesBefore = DocBytes(doc);
            const QPoint at = session.At(0, 0.5, 4);
            session.Press(at);
            if (!by.isNull())
                session.Move(at + by);
            session.Release(at + by);
            QApplication::processEvents();
            out.stack = session.Stack();
            RecordEditAndUndo(out, doc, [&] { return session.Oxel(); });
            session.Score().ClearBaseTool();
        });
        EXPECT_TRUE(looked);
        return out;
    }
};

TEST_F(SymbolMoverTest, ADragMovesTheSymbolInOneStepAndAShortClickRecordsNothing)
{
    const DragOutcome dragged = Drag(QPoint(25, -15));
    EXPECT_EQ(dragged.stack, "Tool => HandOutTool  Stack=[HandOutTool]");
    EXPECT_EQ(dragged.steps, 1);
    EXPECT_EQ(dragged.captions, "Move object");
    EXPECT_NE(VoicePart(dragged.after).find("C{Am dx="), std::string::npos) << VoicePart(dragged.after);
    ExpectUndoAndRedoExact(dragged);

    const DragOutcome clicked = Drag(QPoint());
    EXPECT_EQ(clicked.steps, 0);
    EXPECT_TRUE(VoicePart(clicked.after) == VoicePart(clicked.before)) << VoicePart(clicked.after);
}

TEST_F(PopupTest, CreateListSaysWhatComesAndAddsTheListPieceInAStepOfItsOwn)
{
    const PopupOutcome out = Click(ChordScore("C{Am}"), "Create list", true);
    ASSERT_FALSE(_ui.boxes.empty());
    EXPECT_NE(_ui.boxes.back().find(": Es wird am Ende des Dokuments eine Liste"), std::string::npos) << _ui.boxes.back();
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.captions, "Create list");
    EXPECT_GT(out.after.size(), out.before.size()) << "no list piece";
    ExpectUndoAndRedoExact(out);
}

namespace {

// Answers the engraving options dialog when it opens: notes whether its
// chord-symbol page is the one shown, ticks "hidechords" when asked, then
// presses `button`. A dialog without that button is closed, never left open.
void AnswerDisplayVariants(const QString& button, bool tick, bool* chordPageShown)
{
    WhileOpen([button, tick, chordPageShown] {
        QWidget* hide = NamedControl("hidechords");
        *chordPageShown = hide && hide->isVisible();
        if (tick && hide)
            QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(5, 5));
        if (ButtonOf(OpenDialog(), button)) {
            ClickButton(button);
            return;
        }
        ADD_FAILURE() << "no button " << button.toStdString();
        if (QWidget* dialog = OpenDialog())
            dialog->close();
    });
}

} // namespace

TEST_F(PopupTest, DisplayVariantsOpensTheChordPageOfTheEngravingOptionsOkIsOneStepCancelNone)
{
    for (const char* score : {"C{Am}", "F{C}"}) {
        SCOPED_TRACE(score);
        bool shown = false;
        const PopupOutcome cancelled = Click(ChordScore(score), "Display variants...", false, {},
                                             [&] { AnswerDisplayVariants("Cancel", true, &shown); });
        EXPECT_TRUE(shown) << "the chord-symbol page was not the one shown";
        EXPECT_EQ(cancelled.steps, 0);
        EXPECT_TRUE(cancelled.after == cancelled.before) << FirstDifference(cancelled.after, cancelled.before);
        EXPECT_TRUE(cancelled.bytesAfter == cancelled.bytesBefore);
        EXPECT_EQ(cancelled.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");

        shown = false;
        const PopupOutcome confirmed = Click(ChordScore(score), "Display variants...", false, {},
                                             [&] { AnswerDisplayVariants("OK", true, &shown); });
        EXPECT_TRUE(shown);
        EXPECT_EQ(confirmed.steps, 1) << confirmed.captions;
        EXPECT_EQ(confirmed.captions, "Display variants...");
        EXPECT_FALSE(confirmed.after == confirmed.before) << "hiding the chord symbols changed nothing";
        EXPECT_EQ(confirmed.stackAfter, "Tool => HandOutTool  Stack=[HandOutTool]");
        ExpectUndoAndRedoExact(confirmed);
    }
}
