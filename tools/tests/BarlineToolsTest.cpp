// BarlineToolsTest.cpp: clicks on barlines in the score window: the barline
// menu of a right click, the barline settings of a left click, the deleter of
// Shift plus a right click; each edit one undo step that undo and redo take
// back and bring again byte for byte.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "dialogs/BarlineDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "text/MBarText.h"
#include "text/TextParams.h"
#include "Lib/widgets/MenuDefinition.h"
#include "tools/BarlineTools.h"
#include "tools/ClickTools.h"
#include "voices/StaffBar.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::vector<std::string> kFourFullBars = {"c d e f", "c d e f", "c d e f", "c d e f"};

// The voltas of the piece as "first-last:text" words.
std::string VoltasOf(Piece& piece)
{
    std::string text;
    for (int bar = 0; bar < piece.NumBars(); ++bar) {
        const int index = piece.FindVoltaAtBar(bar);
        if (index < 0)
            continue;
        const Volta& volta = piece.GetVolta(index);
        if (volta._fromBar != bar)
            continue;
        text += (text.empty() ? "" : " ") + std::to_string(volta._fromBar) + "-" + std::to_string(volta._toBar) + ":" +
                volta._text;
    }
    return text;
}

// Runs `act` on the control named `name` of the next modal dialog once it shows.
void OnNextDialog(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

void ClickControl(QWidget* dialog, const char* name)
{
    auto* control = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        dialog->close();
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
}

class BarlineToolsTest : public ToolWindowFixture
{
protected:
    void TearDown() override
    {
        SetEmptyBarsAsker(nullptr);
        AppSettings::_useQuickPopupforBarline = false;
        DlgBarline::_layout = 0;
        ToolWindowFixture::TearDown();
    }

    // Runs `edit` with the page-click base tool on the score of `bars`
    // (optionally the whole Oxel `oxel`), recording the edit's trace.
    void Edit(const std::string& oxel, const std::function<void(ScoreSession&)>& edit, EditTrace& trace,
              const std::function<void(ScoreSession&)>& inspect = {})
    {
        ASSERT_TRUE(Run(oxel, [&](ScoreSession& s) {
            TPageClickTool base(&s.GetDoc());
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            edit(s);
            if (inspect)
                inspect(s);
            RecordWindowUndo(trace, s);
            s.Score().SetBaseTool(old);
        }));
    }

    // A right click on barline `barline` answered with menu entry `entry`.
    static void MenuOnBarline(ScoreSession& s, int barline, const char* entry, QStringList* labels = nullptr)
    {
        AnswerNextMenu(QString::fromUtf8(entry), labels);
        s.Click(s.At(barline, 0.0, 4), Qt::RightButton);
    }
};

// The last bar's right end: the final barline.
QPoint AtFinalBarline(ScoreSession& s)
{
    return s.At(s.GetPiece().NumBars() - 1, 1.0, 4);
}

} // namespace

TEST_F(BarlineToolsTest, TheMenuOfAnInnerAndOfTheFinalBarlineOfferWhatFitsThem)
{
    std::string inner, final;
    ASSERT_TRUE(Run(VoiceScore(kFourFullBars), [&](ScoreSession& s) {
        Piece& piece = s.GetPiece();
        PopupMenuBuilder a, b;
        TBarlineSetter(&s.GetDoc(), &piece, 2, 0).BuildMenu(a);
        TBarlineSetter(&s.GetDoc(), &piece, piece.NumBars(), 0).BuildMenu(b);
        inner = a.Text();
        final = b.Text();
    }));
    for (const char* entry : {"Insert empty bars...", "Delete empty bars...", "Linebreak", "\nAdd rehearsalmark",
                              "\nDelete barline"})
        EXPECT_NE(inner.find(entry), std::string::npos) << entry;
    EXPECT_EQ(inner.find("Append empty bars..."), std::string::npos);
    EXPECT_EQ(final.find("Insert empty bars..."), std::string::npos);
    EXPECT_EQ(final.find("Linebreak"), std::string::npos);
    EXPECT_NE(final.find("Append empty bars..."), std::string::npos);
    EXPECT_NE(final.find("[/]Add rehearsalmark"), std::string::npos);
    EXPECT_NE(final.find("[/]Delete barline"), std::string::npos);
    // Full bars give no bar error; the bar numbers are off in a new score.
    EXPECT_EQ(inner.find("Show bar-error..."), std::string::npos);
}

TEST_F(BarlineToolsTest, AddEndingsPutsOneAndTwoAroundAFreeBarlineAndTwoAfterAFirstEnding)
{
    struct Case
    {
        const char* what;
        const char* bars;       // the bars' voltas before, as Oxel brackets of bar 1 ("" none)
        int barline;
        const char* voltas;
        int barlineType;        // of the clicked barline afterwards
    };
    const Case cases[] = {
        {"no voltas near: 1. before, 2. after, a repeat end", "", 2, "1-1:1. 2-2:2.", 6},
        {"after a first ending: the second only", "first", 2, "1-1:1. 2-2:2.", 6},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        std::string voltas;
        int type = -1;
        Edit(
            VoiceScore(kFourFullBars),
            [&](ScoreSession& s) {
                if (std::string(c.bars) == "first") {
                    s.GetPiece().AddVolta(1, 1, "1.");
                    s.GetPiece().SetBarlineType(2, 6);
                    ToolResult reformat;
                    reformat.updateLevel = 3;
                    reformat.redraw = true;
                    s.Score().ProcessToolResult(reformat);
                    TheUndoManager().Clear();
                    trace.before = s.Oxel();
                    trace.bytesBefore = DocBytes(s.GetDoc());
                }
                MenuOnBarline(s, c.barline, "Add endings 1. 2.");
            },
            trace,
            [&](ScoreSession& s) {
                voltas = VoltasOf(s.GetPiece());
                type = s.GetPiece().GetBarlineType(c.barline);
            });
        EXPECT_EQ(voltas, c.voltas) << c.what;
        EXPECT_EQ(type, c.barlineType) << c.what;
        EXPECT_EQ(trace.steps, 1) << c.what;
        EXPECT_EQ(trace.captions, "Add voltabracket") << c.what;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(BarlineToolsTest, MenuEditsAreOneUndoStepEach)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        std::function<std::string(Piece&)> state;
        const char* expected;
    };
    const Case cases[] = {
        {"Forced linebreak", "Change linebreak command",
         [](Piece& p) { return std::to_string(p.GetBarList().GetBar(2)->_lineBreakWish); }, "1"},
        {"Suppress linebreak", "Change linebreak command",
         [](Piece& p) { return std::to_string(p.GetBarList().GetBar(2)->_lineBreakWish); }, "-1"},
        {"Add rehearsalmark", "Edit rehearsalmark",
         [](Piece& p) { return std::to_string(p.GetBarList().GetBar(2)->_rehearsalMark != 0); }, "1"},
        {"Delete barline", "Delete barline", [](Piece& p) { return std::to_string(p.NumBars()); }, "3"},
        {"Display barnumbers", "Display barnumbers",
         [](Piece& p) { return std::to_string(p.GetStaff(0)->_showBarNumbers); }, "1"},
        {"Swing", "Change swing",
         [](Piece& p) {
             std::string playing;
             for (int b = 0; b < p.NumBars(); ++b)
                 playing += (p.GetBarList().GetBar(b)->_swing & 1) ? "s" : "-";
             return playing;
         },
         "--ss"},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        std::string state;
        Edit(
            VoiceScore(kFourFullBars), [&](ScoreSession& s) { MenuOnBarline(s, 2, c.entry); }, trace,
            [&](ScoreSession& s) { state = c.state(s.GetPiece()); });
        EXPECT_EQ(state, c.expected) << c.entry;
        EXPECT_EQ(trace.steps, 1) << c.entry;
        EXPECT_EQ(trace.captions, c.caption) << c.entry;
        SCOPED_TRACE(c.entry);
        ExpectUndoAndRedoExact(trace);
    }
}

// The developers' export adds a listing to the document: one step, which undo
// takes away and redo brings back, the saved file byte for byte.
TEST_F(BarlineToolsTest, ShowMusicXMLExportAddsItsListingAsOneStep)
{
    EditTrace trace;
    ASSERT_TRUE(Run(VoiceScore(kFourFullBars), [&](ScoreSession& s) {
        TPageClickTool base(&s.GetDoc());
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&base);
        TheUndoManager().Clear();
        trace.before = s.Oxel();
        trace.bytesBefore = WriteNativeBytes(s.GetDoc());
        // The program read its settings at its start: the developer switch is set on it now.
        AppSettings::_xmlSpecial = true;
        MenuOnBarline(s, 2, "Show MusicXML-Export");
        AppSettings::_xmlSpecial = false;
        RecordWindowUndoSaved(trace, s);
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(trace.captions, "Add MusicXML text");
    EXPECT_NE(trace.after.find("<note"), std::string::npos) << trace.after;
    EXPECT_EQ(trace.undone.find("<note"), std::string::npos);
    EXPECT_TRUE(trace.bytesUndone == trace.bytesBefore) << "undo does not restore the saved bytes";
    EXPECT_TRUE(trace.redone == trace.after) << FirstDifference(trace.redone, trace.after);
    EXPECT_TRUE(trace.bytesRedone == trace.bytesAfter) << "redo does not restore the saved bytes";
}

TEST_F(BarlineToolsTest, SwingInsideASwingingPassageStopsItUpToTheNextOwnMark)
{
    std::string playing;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d e f", "c d e f", "c d e f", "c d e f"}), [&](ScoreSession& s) {
        TPageClickTool base(&s.GetDoc());
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&base);
        MenuOnBarline(s, 1, "Swing");   // bars 1.. swing
        MenuOnBarline(s, 4, "Swing");   // bar 4 has its own mark: off from there
        MenuOnBarline(s, 4, "Swing");   // on again
        MenuOnBarline(s, 2, "Swing");   // off from bar 2 up to bar 4's own mark
        Piece& p = s.GetPiece();
        for (int b = 0; b < p.NumBars(); ++b)
            playing += (p.GetBarList().GetBar(b)->_swing & 1) ? "s" : "-";
        s.Score().SetBaseTool(old);
    }));
    EXPECT_EQ(playing, "-s--s");
}

TEST_F(BarlineToolsTest, BarlineGroupingEntriesReshapeTheBarsGrouping)
{
    const char* const twoStaves = "Music\nSet title \"Duo\"\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c | 1d | 1e |\nEnd\n"
                                  "AddVoice\n 1e | 1f | 1g |\nEnd\nEnd\n";
    struct Case
    {
        const char* entry;
        const char* groups;
    };
    const Case cases[] = {
        {"One overall barline", "0-1:0"},
        {"Single system barlines", "0-0:0 1-1:0"},
        {"Mensural barlines", "0-1:3"},
        {"Short centererd barlines", "0-0:1 1-1:1"},
        {"Short caesural barlines", "0-0:2 1-1:2"},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        std::string groups;
        Edit(
            twoStaves, [&](ScoreSession& s) { MenuOnBarline(s, 1, c.entry); }, trace,
            [&](ScoreSession& s) {
                Piece& p = s.GetPiece();
                const StaffGrouping& g = *p._vBarlineGroups[static_cast<size_t>(p.GetBarList().GetBar(1)->_barlineGroup)];
                for (const StaffGroup& group : g._groups)
                    groups += (groups.empty() ? "" : " ") + std::to_string(group.first) + "-" +
                              std::to_string(group.last) + ":" + std::to_string(group.kind);
            });
        EXPECT_EQ(groups, c.groups) << c.entry;
        EXPECT_EQ(trace.captions, "Change barlinegrouping") << c.entry;
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(BarlineToolsTest, EmptyBarsAreInsertedAppendedAndDeletedOnlyWhenEmpty)
{
    SetEmptyBarsAsker([](bool, int, EmptyBarsAnswer& answer) {
        answer.count = 2;
        answer.allStaves = true;
        return true;
    });
    struct Case
    {
        const char* what;
        std::vector<std::string> bars;
        bool final;
        const char* entry;
        int barline;
        int barsAfter;
        const char* caption;
        const char* message;
    };
    const Case cases[] = {
        {"insert two", kFourFullBars, false, "Insert empty bars...", 2, 6, "Insert empty bars", ""},
        {"append two", kFourFullBars, true, "Append empty bars...", 0, 6, "Append empty bars", ""},
        {"delete the empty bars after the music", {"c d e f", "c d e f", "", ""}, false, "Delete empty bars...", 2, 2,
         "Remove empty bars", ""},
        {"refused before music", kFourFullBars, false, "Delete empty bars...", 2, 4, "",
         "The bars from here are not empty."},
    };
    for (const Case& c : cases) {
        EditTrace trace;
        int bars = 0;
        _ui.boxes.clear();
        Edit(
            VoiceScore(c.bars),
            [&](ScoreSession& s) {
                AnswerNextMenu(QString::fromUtf8(c.entry));
                s.Click(c.final ? AtFinalBarline(s) : s.At(c.barline, 0.0, 4), Qt::RightButton);
            },
            trace, [&](ScoreSession& s) { bars = s.GetPiece().NumBars(); });
        EXPECT_EQ(bars, c.barsAfter) << c.what;
        EXPECT_EQ(trace.captions, c.caption) << c.what;
        if (*c.message) {
            ASSERT_EQ(_ui.boxes.size(), 1u) << c.what;
            EXPECT_NE(_ui.boxes[0].find(c.message), std::string::npos) << c.what;
            EXPECT_EQ(trace.steps, 0) << c.what;
        } else {
            EXPECT_EQ(trace.steps, 1) << c.what;
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(BarlineToolsTest, ShiftAndARightClickDeletesTheBarlineAtOnce)
{
    EditTrace trace;
    int bars = 0;
    Edit(
        VoiceScore(kFourFullBars),
        [&](ScoreSession& s) {
            RefuseNextMenu();
            s.Click(s.At(2, 0.0, 4), Qt::RightButton, Qt::ShiftModifier);
        },
        trace, [&](ScoreSession& s) { bars = s.GetPiece().NumBars(); });
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(trace.captions, "Remove barline");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

// The final barline's jumps belong to it, not to the barline before the last bar.
TEST_F(BarlineToolsTest, TheFinalBarlinesJumpsAreEditedFromItsMenu)
{
    bool lastLabel = false;
    std::vector<uint16_t> endCodes;
    bool lastBarJumps = true;
    EditTrace finalTrace;
    Edit(
        VoiceScore(kFourFullBars),
        [&](ScoreSession& s) {
            OnNextDialog([&lastLabel](QWidget* dialog) {
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    lastLabel = lastLabel || label->text().contains("When the last barline is reached...");
                auto* pass = dialog->findChild<QComboBox*>("pass0");
                auto* target = dialog->findChild<QLineEdit*>("bar0");
                if (!pass || !target) {
                    ADD_FAILURE() << "no first pass row";
                    dialog->close();
                    return;
                }
                pass->setCurrentIndex(1);   // "jump to bar"
                target->setText("1");
                ClickControl(dialog, "IDOK");
            });
            AnswerNextMenu("Jump when playing...");
            s.Click(AtFinalBarline(s), Qt::RightButton);
        },
        finalTrace,
        [&](ScoreSession& s) {
            const MasterBarList& bars = s.GetPiece().GetBarList();
            const MasterBar* end = bars.GetBar(static_cast<unsigned>(bars.Count()));
            if (end->HasJumps())
                endCodes = end->GetJumpList()->codes;
            lastBarJumps = bars.GetBar(static_cast<unsigned>(bars.Count() - 1))->HasJumpList();
        });
    EXPECT_TRUE(lastLabel);
    EXPECT_EQ(endCodes, (std::vector<uint16_t>{0, kJumpContinue}));
    EXPECT_FALSE(lastBarJumps);
    EXPECT_EQ(finalTrace.captions, "Change jump-commands");
    EXPECT_EQ(finalTrace.steps, 1);
    ExpectUndoAndRedoExact(finalTrace);
}

TEST_F(BarlineToolsTest, ALeftClickOpensTheBarlineSettingsWhereOnePictureAppliesAndCloses)
{
    EditTrace trace;
    int type = -1;
    std::string stack, told;
    Edit(
        VoiceScore(kFourFullBars),
        [&](ScoreSession& s) {
            OnNextDialog([](QWidget* dialog) { ClickControl(dialog, "bl1"); });
            ToldBarsFormatter layouts;
            s.Click(s.At(2, 0.0, 4));
            told = layouts.Take();
            stack = s.Stack();
        },
        trace, [&](ScoreSession& s) { type = s.GetPiece().GetBarlineType(2); });
    EXPECT_EQ(type, 5);
    // Only the bar line's type changed: the bars beside it are laid out.
    EXPECT_EQ(told, "1..2");
    EXPECT_EQ(trace.captions, "Change barline-settings");
    EXPECT_EQ(trace.steps, 1);
    EXPECT_EQ(stack.find("TBarlineSetter"), std::string::npos) << stack;
    ExpectUndoAndRedoExact(trace);
}

TEST_F(BarlineToolsTest, TheBarlineSettingsCancelChangesNothingAndOkAlwaysMakesAStep)
{
    struct Case
    {
        const char* button;
        int steps;
    };
    for (const Case& c : {Case{"IDCANCEL", 0}, Case{"IDOK", 1}}) {
        EditTrace trace;
        DlgBarline::_layout = 1;
        Edit(
            VoiceScore(kFourFullBars),
            [&](ScoreSession& s) {
                OnNextDialog([&c](QWidget* dialog) {
                    ClickControl(dialog, "bl8");   // in the extended layout only selects
                    ClickControl(dialog, c.button);
                });
                s.Click(s.At(2, 0.0, 4));
            },
            trace);
        EXPECT_EQ(trace.steps, c.steps) << c.button;
        if (c.steps) {
            EXPECT_EQ(trace.captions, "Change barline-settings");
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(BarlineToolsTest, AChosenKeyTurnsASingleBarlineDouble)
{
    DlgBarline::SetKeyChooser([](int, int& chosen) {
        chosen = 2;
        return true;
    });
    EditTrace trace;
    int type = -1, key = 0;
    std::string told;
    DlgBarline::_layout = 1;
    Edit(
        VoiceScore(kFourFullBars),
        [&](ScoreSession& s) {
            OnNextDialog([](QWidget* dialog) {
                ClickControl(dialog, "keychg");
                ClickControl(dialog, "IDOK");
            });
            ToldBarsFormatter layouts;
            s.Click(s.At(2, 0.0, 4));
            told = layouts.Take();
        },
        trace,
        [&](ScoreSession& s) {
            type = s.GetPiece().GetBarlineType(2);
            key = s.GetPiece().GetBarList().GetBar(2)->_key.Value();
        });
    DlgBarline::SetKeyChooser(nullptr);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(key, 2);
    // The new key holds to the piece's end: the bars from the one before the line on.
    EXPECT_EQ(told, "1..3");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoExact(trace);
}

TEST_F(BarlineToolsTest, TheBarErrorReportNamesWhatEachVoiceMisses)
{
    std::string report, menu;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", "c d 8 e", "4 c d e f"}), [&](ScoreSession& s) {
        report = TBarlineSetter::BarErrorReport(s.GetPiece(), 0, 1);
        PopupMenuBuilder built;
        TBarlineSetter(&s.GetDoc(), &s.GetPiece(), 2, 0).BuildMenu(built);
        menu = built.Text();
    }));
    EXPECT_EQ(report, "Duration-errors for each voice of the 1. staff:\n\nVoice 1: missing one Quarter + one Eighth\n");
    EXPECT_NE(menu.find("Show bar-error..."), std::string::npos);
    // The item of a right click on the barline after the short bar shows the
    // report and changes nothing; the barline after a full bar does not offer it.
    std::vector<std::string> boxes;
    QStringList fullBarItems;
    EditTrace trace;
    Edit(
        VoiceScore({"c d e f", "c d 8 e", "4 c d e f"}),
        [&](ScoreSession& s) {
            _ui.boxes.clear();
            MenuOnBarline(s, 2, "Show bar-error...");
            boxes = _ui.boxes;
            MenuOnBarline(s, 1, "", &fullBarItems);
        },
        trace);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Voice 1: missing one Quarter + one Eighth"), std::string::npos) << boxes[0];
    EXPECT_FALSE(fullBarItems.contains("Show bar-error..."));
    EXPECT_EQ(trace.steps, 0);
    struct Case
    {
        int ticks;
        const char* words;
    };
    for (const Case& c : {Case{480, "one Eighth"}, Case{720, "one Eighth + one 16th"},
                          Case{4800, "one Whole + one Quarter"}, Case{26 * 960, "******"}})
        EXPECT_EQ(TBarlineSetter::DurationWords(c.ticks), c.words) << c.ticks;
}

TEST_F(BarlineToolsTest, WithTheQuickMenuALeftClickSetsACommonTypeAtOnce)
{
    AppSettings::_useQuickPopupforBarline = true;
    EditTrace trace;
    int type = -1;
    QStringList labels;
    Edit(
        VoiceScore(kFourFullBars),
        [&](ScoreSession& s) {
            AnswerNextMenu(QString::fromUtf8("repeat both"), &labels);
            s.Click(s.At(2, 0.0, 4));
        },
        trace, [&](ScoreSession& s) { type = s.GetPiece().GetBarlineType(2); });
    EXPECT_EQ(type, 7);
    EXPECT_EQ(trace.captions, "Set barlinetype");
    EXPECT_EQ(labels.size(), 7) << labels.join("#").toStdString();
    ExpectUndoAndRedoExact(trace);
}

TEST_F(BarlineToolsTest, WithTheQuickMenuARareTypeOpensTheDialogDirectly)
{
    AppSettings::_useQuickPopupforBarline = true;
    bool dialog = false;
    ASSERT_TRUE(Run(VoiceScore(kFourFullBars), [&](ScoreSession& s) {
        s.GetPiece().SetBarlineType(2, 2);
        TPageClickTool base(&s.GetDoc());
        Tool* old = s.Score().GetBaseTool();
        s.Score().SetBaseTool(&base);
        RefuseNextMenu();
        OnNextDialog([&dialog](QWidget* d) {
            dialog = true;
            ClickControl(d, "IDCANCEL");
        });
        s.Click(s.At(2, 0.0, 4));
        s.Score().SetBaseTool(old);
    }));
    EXPECT_TRUE(dialog);
}

TEST_F(BarlineToolsTest, TheInsertEmptyBarsDialogOpensAboveTheMouse)
{
    const QPoint mouse(250, 450);
    QRect shown;
    EditTrace trace;
    Edit(
        VoiceScore(kFourFullBars),
        [&](ScoreSession& s) {
            QCursor::setPos(mouse);
            AnswerNextMenu(QStringLiteral("Insert empty bars..."));
            OnNextDialog([&shown](QWidget* dialog) {
                shown = dialog->frameGeometry();
                ClickControl(dialog, "IDCANCEL");
            });
            s.Click(s.At(2, 0.0, 4), Qt::RightButton);
        },
        trace);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LE(std::abs(shown.center().x() - mouse.x()), 2) << shown.x() << "," << shown.y();
    EXPECT_LT(shown.bottom(), mouse.y()) << shown.x() << "," << shown.y();
    EXPECT_GE(shown.bottom(), mouse.y() - 30) << shown.x() << "," << shown.y();
    EXPECT_EQ(trace.steps, 0);
}

// The bar-line dialog's OK with a new key or meter at bar line 21 of a score of several systems,
// its result handled by the window: the bars from the one before the line up to the next bar with
// a change of its own (or the piece's end) are laid out, and its Undo and Redo lay out only the
// bars of its steps: the bar line's and the key's together, at once, and with a meter's step each
// step's bars in turn. The edit, its Undo and its Redo each leave the score as a format from
// scratch lays it out.
TEST_F(BarlineToolsTest, TheBarlineSettingsWithANewKeyOrMeterLayOutOnlyTheBarsTheyReach)
{
    struct Case
    {
        const char* what;
        bool key, meter;
        bool laterChanges;   // a key of two sharps and 3/4 already stand from bar 31 on
        const char* layouts;
        // The Undo's layouts: one for the bar line's and the key's steps together, one for each
        // step (the bar line's, the key's, the meter's) where a meter's step is among them (the
        // Redo's are the same the other way round).
        std::vector<std::string> undoLayouts;
        const char* notes = "c d e f";   // of each bar
        Meter before = Meter(), chosen = Meter(1, 2, 4);
        int line = 20;   // the bar line clicked
    };
    const Case cases[] = {
        {"a new key", true, false, false, "19..47", {"19..47"}},
        {"a new key before a change of key", true, false, true, "19..30", {"19..30"}},
        {"2/4", false, true, false, "19..47", {"19..20", "20..47"}},
        // The meter's step lays out only the bars whose length changed: the 3/4 of bar 31 keeps
        // its sign.
        {"2/4 before a change of meter", false, true, true, "19..30", {"19..20", "20..29"}},
        {"a new key and 2/4", true, true, true, "19..30", {"19..20", "20..30", "20..29"}},
        // Of the same length, 3/4 beams six eighths in pairs where 6/8 beams them in threes.
        {"3/4 for 6/8, the eighths beamed anew", false, true, false, "19..47", {"19..20", "20..47"},
         "8 c d e f g a", Meter(1, 6, 8), Meter(1, 3, 4)},
        // The final bar line's key is the end bar's, shown after the last bar alone: the line's
        // step and the end bar's key step lay out the last bar.
        {"a new key at the final bar line", true, false, false, "47..47", {"47..47", "47..47"}, "c d e f", Meter(),
         Meter(1, 2, 4), 48},
    };
    static Meter chosenMeter;
    DlgBarline::SetKeyChooser([](int, int& chosen) {
        chosen = -3;
        return true;
    });
    DlgBarline::SetMeterChooser([](const Meter&, Meter& chosen) {
        chosen = chosenMeter;
        return true;
    });
    DlgBarline::_layout = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragStage edit, undone, redone;
        int systems = 0;
        int keyAfter = 0;   // the key at the bar line's bar after the Redo
        chosenMeter = c.chosen;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(48, c.notes)), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            if (c.before != Meter())
                piece.ChangeMeter(0, c.before);
            if (c.laterChanges) {
                piece.ChangeKey(Key(2), 30);
                piece.ChangeMeter(30, Meter(1, 3, 4));
            }
            FormatFromScratch(s.GetDoc(), piece);
            systems = piece.GetLayout().NumSystems();
            TheUndoManager().Clear();
            ScopedToldLines told;
            OnNextDialog([&c](QWidget* dialog) {
                if (c.key)
                    ClickControl(dialog, "keychg");
                if (c.meter)
                    ClickControl(dialog, "meterchg");
                ClickControl(dialog, "IDOK");
            });
            s.Click(c.line < 48 ? s.At(c.line, 0.0, 4) : s.At(47, 1.0, 4));
            RecordDragUndoAndRedo(s, told, [](Piece&) { return CPoint{}; }, edit, undone, redone);
            keyAfter = piece.GetBarList().GetBar(static_cast<unsigned>(c.line))->_key.Value();
        }));
        ASSERT_GT(systems, 3);
        if (c.key) {
            EXPECT_EQ(keyAfter, -3);
        }
        EXPECT_EQ(edit.layouts, std::vector<std::string>{c.layouts});
        // The OK is one action of a step for the bar line, the key and the meter, each holding
        // only what it changes: its Undo and Redo lay out only their bars.
        EXPECT_EQ(undone.layouts, c.undoLayouts);
        EXPECT_EQ(redone.layouts, std::vector<std::string>(c.undoLayouts.rbegin(), c.undoLayouts.rend()));
        for (const DragStage* stage : {&edit, &undone, &redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
    }
    DlgBarline::SetKeyChooser(nullptr);
    DlgBarline::SetMeterChooser(nullptr);
}

// The main window's meter of the selected staves (a block over staff 1 from bar 21), chosen in its
// chooser, in a score of two staves and several systems: the step keeps those staves' meters alone,
// and the edit, its Undo and its Redo lay out only the bars whose meter changed, up to the staff's
// next change of meter or the piece's end. After each the score stands as a format from scratch
// lays it out.
TEST_F(BarlineToolsTest, TheStavesMeterOfABlockLaysOutOnlyTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        bool laterChange;   // staff 1 has 2/4 of its own from bar 31 on
        const char* told;
    };
    const Case cases[] = {
        {"3/4 up to the staff's next meter", true, "20..29"},
        {"3/4 up to the piece's end", false, "20..47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragStage edit, undone, redone;
        int systems = 0, steps = 0;
        std::string meterAfter;
        const std::string score =
            TwoStaffScore(std::vector<std::string>(48, "c d e f"), std::vector<std::string>(48, "1c"));
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_EQ(piece.NumStaves(), 2);
            if (c.laterChange)
                piece.GetStaff(0)->SetBarMeter(Meter(1, 2, 4), 30);
            FormatFromScratch(s.GetDoc(), piece);
            systems = piece.GetLayout().NumSystems();
            piece.SetBlockSelection(20, 0, 1, 1);
            TheUndoManager().Clear();
            ScopedToldLines told;
            OnNextDialog([](QWidget* dialog) { ClickControl(dialog, "preset5"); });   // 3/4
            s.Window().ExecuteCommand("SetPolymeter");
            steps = TheUndoManager().UndoCount();
            RecordDragUndoAndRedo(s, told, [](Piece&) { return CPoint{}; }, edit, undone, redone);
            const Meter m = s.GetPiece().GetStaff(0)->GetStaffBar(25)->meter;
            meterAfter = std::to_string(m.GetBarLength());
        }));
        ASSERT_GT(systems, 3);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(meterAfter, std::to_string(Meter(1, 3, 4).GetBarLength()));
        const std::vector<std::string> told{c.told};
        EXPECT_EQ(edit.layouts, told);
        EXPECT_EQ(undone.layouts, told);
        EXPECT_EQ(redone.layouts, told);
        for (const DragStage* stage : {&edit, &undone, &redone})
            EXPECT_EQ(stage->laidOut, stage->fromScratch);
    }
}

// The barline menu's edits in a score of two staves and several systems, each at bar line 20
// (the bar's menu answered with the entry), and Shift with a right click there, which takes the
// bar line out at once. Each is one step that lays out only the bars it changes, and its Undo and
// Redo lay out only theirs; after each the score stands as a format from scratch lays it out, the
// Undo puts the document back byte for byte and the Redo as the edit left it. The swing is heard
// only in playing: none of the three lays out a bar.
TEST_F(BarlineToolsTest, TheBarlineMenusEditsLayOutOnlyTheBarsTheyChange)
{
    struct Case
    {
        const char* what;
        const char* entry;   // the menu's entry; null: Shift and a right click
        const char* caption;
        std::vector<std::string> told[3];
        int barsAfter = 44;
        int barline = 20;   // 44: the final one
        // The piece closed by a final bar line (light-heavy) on every staff.
        bool closed = false;
        int empty = 44;   // the first bar without notes
        int texted = -1;  // the bar that holds a system text
        bool allStaves = true;   // the empty bars' answer
    };
    const Case cases[] = {
        {"two empty bars put in across every staff", "Insert empty bars...", "Insert empty bars",
         {{"20..21"}, {"19..20"}, {"20..21"}}, 46},
        // On the upper staff alone its notes move on, and the piece takes two bars at its end.
        {"two empty bars put in on one staff", "Insert empty bars...", "Insert empty bars",
         {{"20..45"}, {"20..43"}, {"20..45"}}, 46, 20, false, 44, -1, false},
        // Appended, the last bar's line is the final one no more.
        {"two empty bars appended", "Append empty bars...", "Append empty bars", {{"43..45"}, {"43..43"}, {"43..45"}},
         46, 44},
        {"two empty bars appended after a final bar line", "Append empty bars...", "Append empty bars",
         {{"43..45"}, {"43..43"}, {"43..45"}}, 46, 44, true},
        {"the empty bars from bar 40 on taken out", "Delete empty bars...", "Remove empty bars",
         {{"39..39"}, {"39..43"}, {"39..39"}}, 40, 40, false, 40},
        {"the empty bars before a final bar line taken out", "Delete empty bars...", "Remove empty bars",
         {{"39..39"}, {"39..43"}, {"39..39"}}, 40, 40, true, 40},
        {"the empty bars taken out, a system text in one of them", "Delete empty bars...", "Remove empty bars",
         {{"39..39"}, {"39..43"}, {"39..39"}}, 40, 40, false, 40, 41},
        {"the bar line taken out", "Delete barline", "Delete barline", {{"19..19"}, {"19..20"}, {"19..19"}}, 43},
        {"the bar line taken out at once", nullptr, "Remove barline", {{"19..19"}, {"19..20"}, {"19..19"}}, 43},
        {"the swing switched on", "Swing", "Change swing", {{}, {}, {}}},
        // The step's two parts, the voltas and the bar line's types, each lay out the bars beside
        // the line.
        {"endings 1. and 2. put beside the bar line, which becomes a repeat", "Add endings 1. 2.", "Add voltabracket",
         {{"19..20"}, {"19..20", "19..20"}, {"19..20", "19..20"}}},
    };
    static bool allStaves;
    SetEmptyBarsAsker([](bool, int, EmptyBarsAnswer& answer) {
        answer.count = 2;
        answer.allStaves = allStaves;
        return true;
    });
    // Both staves' notes up to bar `empty`; the bars from there on are empty.
    const auto scoreOf = [](int empty) {
        std::vector<std::string> upper(44, "c d e f"), lower(44, "1c");
        for (int b = empty; b < 44; ++b) {
            upper[static_cast<size_t>(b)].clear();
            lower[static_cast<size_t>(b)].clear();
        }
        return TwoStaffScore(upper, lower);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::string bytesBefore, captions;
        int systems = 0, bars = 0;
        allStaves = c.allStaves;
        ASSERT_TRUE(Run(scoreOf(c.empty), [&](ScoreSession& s) {
            TPageClickTool base(&s.GetDoc());
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            Piece& piece = s.GetPiece();
            ASSERT_EQ(piece.NumStaves(), 2);
            if (c.closed)
                CloseWithFinalBarline(piece);
            if (c.texted >= 0)
                PutSystemText(piece, c.texted, "dolce");
            FormatFromScratch(s.GetDoc(), piece);
            systems = piece.GetLayout().NumSystems();
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            if (c.entry) {
                if (c.barline < 44) {
                    MenuOnBarline(s, c.barline, c.entry);
                } else {
                    AnswerNextMenu(QString::fromUtf8(c.entry));
                    s.Click(AtFinalBarline(s), Qt::RightButton);
                }
            } else {
                RefuseNextMenu();
                s.Click(s.At(20, 0.0, 4), Qt::RightButton, Qt::ShiftModifier);
            }
            captions = TheUndoManager().GetUndoNames();
            bars = s.GetPiece().NumBars();
            RecordEditUndoAndRedo(s, told, stages);
            s.Score().SetBaseTool(old);
        }));
        ASSERT_GT(systems, 3);
        EXPECT_EQ(captions, c.caption);
        EXPECT_EQ(bars, c.barsAfter);
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, c.told);
    }
}

// The bar line menu's line break wishes and its switch of the bar numbers, in a score of several
// systems on two staves. A wish is the bar's alone: the edit, its Undo and its Redo lay out the
// bar and one on either side, and the lines are broken again from the bar's system on, as a
// format from scratch breaks them; the lines move, and the systems before the bar's stand. Only the drawing of the rows below the first
// asks which staves repeat the bar numbers: none of the three lays out a bar. After each the score
// stands as a format from scratch lays it out, the Undo puts the document back byte for byte and
// the Redo as the edit left it.
TEST_F(BarlineToolsTest, TheLineBreakWishesAndTheNumbersSwitchLayOutOnlyWhatTheyChange)
{
    struct Case
    {
        const char* what;
        const char* entry;
        const char* caption;
        bool atSystemStart;   // the bar line before the first bar of the second system; else two bars into it
        int wishBefore;       // the bar's wish before the edit
        bool barsTold;        // the bar and one on either side at each stage; else none
    };
    const Case cases[] = {
        {"a line break forced inside a system", "Forced linebreak", "Change linebreak command", false, 0, true},
        {"a line break suppressed at a system's start", "Suppress linebreak", "Change linebreak command", true, 0,
         true},
        {"a forced line break made possible again", "Break possible", "Change linebreak command", false, 1, true},
        {"the bar numbers displayed", "Display barnumbers", "Display barnumbers", false, 0, false},
    };
    const std::string score =
        TwoStaffScore(std::vector<std::string>(44, "c d e f"), std::vector<std::string>(44, "1c"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStage stages[3];
        std::vector<std::string> told[3];
        std::vector<int> linesBefore, linesAfter;
        std::string bytesBefore, captions;
        int placed = -1, keptBars = 0;
        ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            ASSERT_EQ(piece.NumStaves(), 2);
            ASSERT_GT(piece.GetLayout().NumSystems(), 3);
            const int second = piece.GetLayout().GetSystem(1)->GetFirstBar();
            const int barline = c.atSystemStart ? second : second + 2;
            piece.GetBarList().GetBar(static_cast<unsigned>(barline))->_lineBreakWish =
                static_cast<signed char>(c.wishBefore);
            FormatFromScratch(s.GetDoc(), piece);
            linesBefore = piece.GetAllLineBarCounts();
            if (c.barsTold)
                for (std::vector<std::string>& stage : told)
                    stage = {std::to_string(barline - 1) + ".." + std::to_string(barline + 1)};
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            // A bar line that ends a system is clicked at the end of the system's last bar.
            bool ends = false;
            for (const auto& system : piece.GetLayout()._systems)
                ends = ends || system->GetFirstBar() == barline;
            const int placedBefore = piece.GetLayout()._barsPlaced;
            // The told bars' window reaches a bar further on either side.
            const SystemLine& from = *piece.GetLayout().GetSystem(piece.GetLayout().FindSystemOfBar(barline - 2));
            keptBars = from.GetFirstBar();
            ScopedToldLines toldLines;
            AnswerNextMenu(QString::fromUtf8(c.entry));
            s.Click(ends ? s.At(barline - 1, 1.0, 4) : s.At(barline, 0.0, 4), Qt::RightButton);
            QApplication::processEvents();
            placed = s.GetPiece().GetLayout()._barsPlaced - placedBefore;
            captions = TheUndoManager().GetUndoNames();
            linesAfter = s.GetPiece().GetAllLineBarCounts();
            RecordEditUndoAndRedo(s, toldLines, stages);
        }));
        EXPECT_EQ(captions, c.caption);
        EXPECT_EQ(linesAfter != linesBefore, c.barsTold) << "the lines moved, or stood, against the case";
        // The systems before those of the told bars stand as they stood: their bars are not placed
        // again.
        if (c.barsTold) {
            EXPECT_GT(placed, 0);
            EXPECT_LT(placed, 44);
            EXPECT_LE(placed, 44 - keptBars);
        } else {
            EXPECT_EQ(placed, 0);
        }
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, told);
    }
}
