// ClefMeterSettersTest.cpp: clicks on the clef and the time signature at the
// start of a system in the score window: the dialogs of a left click, the
// quick palettes, the menus of a right click and Shift with a right click;
// each change one undo step that undo and redo take back and bring again
// byte for byte, a cancelled or unchanged choice none.
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "dialogs/ClefDialog.h"
#include "dialogs/TimeSignatureDialog.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "Lib/widgets/QuickPopup.h"
#include "tools/ClefMeterSetters.h"
#include "tools/ClickTools.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"
#include "tools/tests/WindowUndo.h"
#include "voices/Event.h"
#include "voices/LeadRecord.h"
#include "voices/Voice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

const std::vector<std::string> kClefMeterBars = {"c d e f", "g a b c"};

// The answers the test's stand-ins give, and how often each was asked.
struct ClefMeterAnswers
{
    int palettePick = -1;
    int paletteCalls = 0;
    int paletteKind = -1;
    bool clefChosen = true;
    int clef = 2;
    int clefCalls = 0;
    int clefShown = -1;
    bool meterChosen = true;
    Meter meter{1, 3, 4};
    int meterCalls = 0;
};
ClefMeterAnswers g_clefMeterAnswers;

int ClefMeterTestPalette(HWND, int kind, int)
{
    ++g_clefMeterAnswers.paletteCalls;
    g_clefMeterAnswers.paletteKind = kind;
    return g_clefMeterAnswers.palettePick;
}

bool ClefMeterTestClefDialog(HWND, int clef, int, int& chosen)
{
    ++g_clefMeterAnswers.clefCalls;
    g_clefMeterAnswers.clefShown = clef;
    chosen = g_clefMeterAnswers.clef;
    return g_clefMeterAnswers.clefChosen;
}

bool ClefMeterTestMeterDialog(HWND, const Meter&, int, Meter& chosen)
{
    ++g_clefMeterAnswers.meterCalls;
    chosen = g_clefMeterAnswers.meter;
    return g_clefMeterAnswers.meterChosen;
}

// Runs `act` on the next modal dialog once it shows; `seen` counts the dialogs.
void OnNextClefMeterDialog(std::function<void(QWidget*)> act)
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

void ClickDialogControl(QWidget* dialog, const QString& name)
{
    auto* control = dialog->findChild<QAbstractButton*>(name);
    if (!control) {
        ADD_FAILURE() << "no control " << name.toStdString();
        dialog->close();
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
}

// Clicks the button with the text (without '&') of the next modal dialog.
void ClefMeterAnswerQuestion(const QString& text, bool* asked = nullptr)
{
    OnNextClefMeterDialog([text, asked](QWidget* dialog) {
        if (asked)
            *asked = true;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text().remove('&').trimmed() == text) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
        dialog->close();
    });
}

// The window point of a part of the lead of bar `bar` (line start) of staff `staff`.
QPoint ClefMeterAtLead(ScoreSession& s, int bar, int component, int staff = 0)
{
    Piece& piece = s.GetPiece();
    const MasterBar* b = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    const bool lineStart = bar == 0 || piece.GetSystemOfBar(bar) != piece.GetSystemOfBar(bar - 1);
    const int* lead = &b->_layout[lineStart ? MasterBar::kLineStartRecord : MasterBar::kInsideRecord];
    int x = lead[LeadRecord::kGap];
    for (int c = LeadRecord::kClef; c < component; ++c)
        x += lead[c];
    x += lead[component] / 2;
    const QPoint column = s.AtBar(bar, x, 0, staff);
    return QPoint(column.x(), s.At(bar, 0.5, 4, staff).y());
}

class ClefMeterSettersTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        g_clefMeterAnswers = ClefMeterAnswers();
        ClefMeterChoosers::SetPalette(&ClefMeterTestPalette);
        ClefMeterChoosers::SetClefDialog(&ClefMeterTestClefDialog);
        ClefMeterChoosers::SetMeterDialog(&ClefMeterTestMeterDialog);
    }
    void TearDown() override
    {
        ClefMeterChoosers::SetPalette(nullptr);
        ClefMeterChoosers::SetClefDialog(nullptr);
        ClefMeterChoosers::SetMeterDialog(nullptr);
        AppSettings::_useQuickPopupforClef = false;
        AppSettings::_useQuickPopupforMeter = false;
        AppSettings::_barFillControl = false;
        ToolWindowFixture::TearDown();
    }

    // Runs `edit` with the page-click base tool, recording the edit's trace
    // with undo and redo through the window's commands.
    void Edit(const std::string& oxel, const std::function<void(ScoreSession&)>& edit, EditTrace& trace,
              const std::function<void(ScoreSession&)>& inspect = {}, const std::function<void(ScoreSession&)>& prepare = {})
    {
        ASSERT_TRUE(Run(oxel, [&](ScoreSession& s) {
            TPageClickTool base(&s.GetDoc());
            Tool* old = s.Score().GetBaseTool();
            s.Score().SetBaseTool(&base);
            if (prepare)
                prepare(s);
            // Every staff bar measured again first, as the setters' changes do.
            s.GetPiece().InvalidateAllStaffBars();
            s.Score().ReformatActivePiece();
            TheUndoManager().Clear();
            trace.before = s.Oxel();
            trace.bytesBefore = DocBytes(s.GetDoc());
            edit(s);
            QApplication::processEvents();
            if (inspect)
                inspect(s);
            // What the layout derives follows it, as after any edit in the window.
            s.Score().ReformatActivePiece();
            RecordEditAndUndoLaidOut(trace, s.GetDoc(), [&] { return s.Oxel(); },
                                     [&] { s.Score().ReformatActivePiece(); });
            s.Score().SetBaseTool(old);
        }));
    }
};

// Undo and redo give the document's text back; for layouts whose derived
// bytes the restored piece measures anew (several systems, a staff that
// changes its type) the text is what the step must restore.
void ExpectUndoAndRedoRestoreTheText(const EditTrace& trace)
{
    EXPECT_EQ(trace.undone, trace.before) << FirstDifference(trace.undone, trace.before);
    EXPECT_EQ(trace.redone, trace.after) << FirstDifference(trace.redone, trace.after);
}

// The number of events in each bar of the first voice, as "4 4".
std::string ClefMeterBarEvents(Piece& piece)
{
    std::vector<int> counts(static_cast<size_t>(piece.NumBars()), 0);
    for (const Event* e = piece.GetVoice(0)->GetFirstEvent(); e; e = e->_next)
        if (e->_ibar >= 0 && e->_ibar < piece.NumBars())
            ++counts[static_cast<size_t>(e->_ibar)];
    std::string text;
    for (int n : counts)
        text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

int StartClefOf(ScoreSession& s, int staff = 0)
{
    return s.GetPiece().GetStaff(staff)->_startClef.Kind();
}

} // namespace

TEST_F(ClefMeterSettersTest, ALeftClickOnTheClefChangesItThroughTheDialogAsOneStep)
{
    struct Case
    {
        const char* what;
        bool chosen;
        int clef;
        const char* caption;
    };
    const Case cases[] = {
        {"bass clef", true, 2, "Change clef"},
        {"the same clef", true, 1, ""},
        {"cancelled", false, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.clefChosen = c.chosen;
        g_clefMeterAnswers.clef = c.clef;
        EditTrace trace;
        int clefAfter = -1;
        std::string stack;
        Edit(VoiceScore(kClefMeterBars), [&](ScoreSession& s) {
            const QPoint at = ClefMeterAtLead(s, 0, LeadRecord::kClef);
            s.Press(at);
            stack = s.Stack();
            s.Release(at);
        }, trace, [&](ScoreSession& s) { clefAfter = StartClefOf(s); });
        EXPECT_NE(stack.find("TClefSetter"), std::string::npos) << stack;
        EXPECT_EQ(g_clefMeterAnswers.clefCalls, 1);
        EXPECT_EQ(g_clefMeterAnswers.clefShown, 1);
        EXPECT_EQ(trace.captions, c.caption);
        if (*c.caption) {
            EXPECT_EQ(clefAfter, c.clef);
            EXPECT_EQ(trace.steps, 1);
            ExpectUndoAndRedoExact(trace);
        } else {
            EXPECT_EQ(clefAfter, 1);
            EXPECT_EQ(trace.steps, 0);
            EXPECT_EQ(trace.after, trace.before);
        }
    }
}

TEST_F(ClefMeterSettersTest, TheRealClefDialogSetsAClefChangeAtALaterSystemStart)
{
    // The program's own dialog: one click on a clef chooses it.
    ClefMeterChoosers::SetClefDialog(nullptr);
    EditTrace trace;
    int clefAtBar = -1, startClef = -1, bar = -1;
    Edit(VoiceScore({"c d e f", "g a b c", "c d e f", "g a b c", "c d e f", "g a b c", "c d e f", "g a b c",
                     "c d e f", "g a b c", "c d e f", "g a b c", "c d e f", "g a b c", "c d e f", "g a b c"}),
         [&](ScoreSession& s) {
             // The first bar of the second system.
             Piece& piece = s.GetPiece();
             for (int b = 1; b < piece.NumBars() && bar < 0; ++b)
                 if (s.AtBar(b, 0, 0).y() != s.AtBar(0, 0, 0).y())
                     bar = b;
             ASSERT_GT(bar, 0);
             const int position = DlgClef::PositionOfClef(3, 0);
             OnNextClefMeterDialog([position](QWidget* d) { ClickDialogControl(d, "clef" + QString::number(position)); });
             s.Click(ClefMeterAtLead(s, bar, LeadRecord::kClef));
         },
         trace,
         [&](ScoreSession& s) {
             clefAtBar = s.GetPiece().GetStaff(0)->GetClefAt(BarTime{bar, 0}).Kind();
             startClef = StartClefOf(s);
         });
    EXPECT_EQ(clefAtBar, 3);
    EXPECT_EQ(startClef, 1);
    EXPECT_EQ(trace.captions, "Set Clefchange");
    EXPECT_EQ(trace.steps, 1);
    ExpectUndoAndRedoRestoreTheText(trace);
}

TEST_F(ClefMeterSettersTest, TheQuickClefPaletteSetsAtOnceOrLeavesTheChoiceToTheDialog)
{
    AppSettings::_useQuickPopupforClef = true;
    struct Case
    {
        const char* what;
        int startClef;      // the staff's clef before the click
        int pick;           // the palette's answer
        int paletteCalls, dialogCalls;
        int clefAfter;
        const char* caption;
    };
    const Case cases[] = {
        {"bass from the palette", 1, 1, 1, 0, 2, "Change clef"},
        {"treble 8vb from the palette", 1, 3, 1, 0, 9, "Change clef"},
        {"the same clef", 1, 0, 1, 0, 1, ""},
        {"closed without a pick", 1, -1, 1, 0, 1, ""},
        {"the dialog cell", 1, 4, 1, 1, 2, "Change clef"},
        {"a clef the palette lacks", 4, 1, 0, 1, 2, "Change clef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.palettePick = c.pick;
        g_clefMeterAnswers.clef = 2;
        EditTrace trace;
        int clefAfter = -1;
        Edit(
            VoiceScore(kClefMeterBars), [&](ScoreSession& s) { s.Click(ClefMeterAtLead(s, 0, LeadRecord::kClef)); }, trace,
            [&](ScoreSession& s) { clefAfter = StartClefOf(s); },
            [&](ScoreSession& s) {
                s.GetPiece().SetStartClef(0, Clef(c.startClef));
                s.Score().ReformatActivePiece();
            });
        EXPECT_EQ(g_clefMeterAnswers.paletteCalls, c.paletteCalls);
        EXPECT_EQ(g_clefMeterAnswers.clefCalls, c.dialogCalls);
        EXPECT_EQ(clefAfter, c.clefAfter);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, *c.caption ? 1 : 0);
        if (*c.caption)
            ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ClefMeterSettersTest, TheClefMenuChangesDisplayAndStaffTypeAsOneStepEach)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        std::function<bool(Piece&)> holds;
    };
    const Case cases[] = {
        {"hide", "Change clef-display", [](Piece& p) { return p._clefIndication == 0; }},
        {"in first system", "Change clef-display", [](Piece& p) { return p._clefIndication == 1; }},
        {"in every system (normal)", "", [](Piece& p) { return p._clefIndication == 2; }},
        {"Bass-Tablature", "Change stafftype",
         [](Piece& p) { return p.GetStaff(0)->IsTablature() && p.GetStaff(0)->GetStringCount() == 4; }},
        {"Drum-Line", "Change stafftype", [](Piece& p) { return p.GetStaff(0)->_lines == 1; }},
        {"Normal staff", "", [](Piece& p) { return p.GetStaff(0)->IsPitched(); }},
        {"", "", [](Piece& p) { return p._clefIndication == 2 && p.GetStaff(0)->IsPitched(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EditTrace trace;
        QStringList labels;
        bool holds = false;
        Edit(
            VoiceScore(kClefMeterBars),
            [&](ScoreSession& s) {
                AnswerNextMenu(QString::fromUtf8(c.entry), &labels);
                s.Click(ClefMeterAtLead(s, 0, LeadRecord::kClef), Qt::RightButton);
            },
            trace, [&](ScoreSession& s) { holds = c.holds(s.GetPiece()); });
        EXPECT_TRUE(holds);
        EXPECT_EQ(labels, QStringList({"Change clef...", "Normal staff", "Drum-Map", "Drum-Line", "Guitar-Tablature",
                                       "Bass-Tablature", "hide", "in first system", "in every system (normal)",
                                       "Setup display..."}))
            << labels.join("#").toStdString();
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, *c.caption ? 1 : 0);
        if (*c.caption && std::string(c.caption) == "Change stafftype") {
            ExpectUndoAndRedoRestoreTheText(trace);
        } else if (*c.caption) {
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(ClefMeterSettersTest, ARightClickDuringALeftGestureOnASetterDoesNothing)
{
    g_clefMeterAnswers.clefChosen = false;
    g_clefMeterAnswers.meterChosen = false;
    for (int component : {LeadRecord::kClef, LeadRecord::kMeter}) {
        EditTrace trace;
        std::string during;
        Edit(VoiceScore(kClefMeterBars), [&](ScoreSession& s) {
            const QPoint at = ClefMeterAtLead(s, 0, component);
            s.Press(at);
            RefuseNextMenu();
            s.Press(at, Qt::RightButton);
            s.Release(at, Qt::RightButton);
            QApplication::processEvents();
            during = s.Stack();
            s.Release(at);
        }, trace);
        EXPECT_NE(during.find(component == LeadRecord::kClef ? "TClefSetter" : "TMeterSetter"), std::string::npos)
            << during;
        EXPECT_EQ(trace.steps, 0);
        EXPECT_EQ(trace.after, trace.before);
    }
}

TEST_F(ClefMeterSettersTest, AMeterOfAnotherLengthAsksAboutTheNotesOnlyWhenThereAreNotes)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> bars;
        Meter meter;
        bool asks;
        const char* answer;
        const char* barEvents;   // the events of each bar afterwards ("b c" is one chord)
    };
    const Case cases[] = {
        {"3/4 with notes, redistributed", kClefMeterBars, Meter(1, 3, 4), true, "Yes", "3 3 1"},
        {"3/4 with notes, kept in their bars", kClefMeterBars, Meter(1, 3, 4), true, "No", "4 3"},
        {"3/4 in an empty piece", {"", ""}, Meter(1, 3, 4), false, "", "0 0"},
        {"common time, the same length", kClefMeterBars, Meter(2, 4, 4), false, "", "4 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.meter = c.meter;
        EditTrace trace;
        bool asked = false;
        Meter after;
        std::string barEvents;
        Edit(
            VoiceScore(c.bars),
            [&](ScoreSession& s) {
                if (c.asks)
                    ClefMeterAnswerQuestion(c.answer, &asked);
                else
                    OnNextClefMeterDialog([&asked](QWidget* d) {
                        asked = true;
                        d->close();
                    });
                s.Click(ClefMeterAtLead(s, 0, LeadRecord::kMeter));
                QApplication::processEvents();
            },
            trace,
            [&](ScoreSession& s) {
                after = s.GetPiece().GetMeter(0);
                barEvents = ClefMeterBarEvents(s.GetPiece());
            });
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(g_clefMeterAnswers.meterCalls, 1);
        EXPECT_EQ(after, c.meter) << after.ToString();
        EXPECT_EQ(barEvents, c.barEvents);
        EXPECT_EQ(trace.captions, "Change meter");
        EXPECT_EQ(trace.steps, 1);
        // Undo gives the old bars back, byte for byte.
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ClefMeterSettersTest, TheRealTimeSignatureDialogAndAnUnchangedMeterRecordNothing)
{
    ClefMeterChoosers::SetMeterDialog(nullptr);
    struct Case
    {
        const char* what;
        Meter meter;   // the preset clicked; the own meter: no change
        int steps;
    };
    for (const Case& c : {Case{"6/8 into an empty piece", Meter(1, 6, 8), 1}, Case{"4/4 again", Meter(1, 4, 4), 0}}) {
        SCOPED_TRACE(c.what);
        int position = -1;
        for (int i = 0; i < DlgTimeSignature::kPresetCount; ++i)
            if (DlgTimeSignature::Preset(i) == c.meter)
                position = i;
        ASSERT_GE(position, 0);
        TimeSignatureDialogPage() = 0;
        EditTrace trace;
        Meter after;
        Edit(
            VoiceScore({"", ""}),
            [&](ScoreSession& s) {
                OnNextClefMeterDialog([position](QWidget* d) { ClickDialogControl(d, "preset" + QString::number(position)); });
                s.Click(ClefMeterAtLead(s, 0, LeadRecord::kMeter));
            },
            trace, [&](ScoreSession& s) { after = s.GetPiece().GetMeter(1); });
        EXPECT_EQ(after, c.meter) << after.ToString();
        EXPECT_EQ(trace.steps, c.steps);
        if (c.steps) {
            EXPECT_EQ(trace.captions, "Change meter");
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(ClefMeterSettersTest, TheQuickMeterPaletteShowsOnlyForItsOwnMeters)
{
    AppSettings::_useQuickPopupforMeter = true;
    struct Case
    {
        const char* what;
        Meter before;
        int pick;
        int paletteCalls, dialogCalls;
        Meter after;
    };
    const Case cases[] = {
        {"3/4 from the palette", Meter(1, 4, 4), 0, 1, 0, Meter(1, 3, 4)},
        {"common time from the palette", Meter(1, 4, 4), 2, 1, 0, Meter(2, 4, 4)},
        {"the dialog cell", Meter(1, 4, 4), 4, 1, 1, Meter(1, 3, 4)},
        {"2/4 is not on the palette", Meter(1, 2, 4), 0, 0, 1, Meter(1, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.palettePick = c.pick;
        g_clefMeterAnswers.meter = Meter(1, 3, 4);
        EditTrace trace;
        Meter after;
        Edit(
            VoiceScore({"", ""}), [&](ScoreSession& s) { s.Click(ClefMeterAtLead(s, 0, LeadRecord::kMeter)); }, trace,
            [&](ScoreSession& s) { after = s.GetPiece().GetMeter(0); },
            [&](ScoreSession& s) {
                s.GetPiece().ChangeMeter(0, c.before);
                s.Score().ReformatActivePiece();
            });
        EXPECT_EQ(g_clefMeterAnswers.paletteCalls, c.paletteCalls);
        EXPECT_EQ(g_clefMeterAnswers.paletteKind, c.paletteCalls ? 1 : -1);
        EXPECT_EQ(g_clefMeterAnswers.meterCalls, c.dialogCalls);
        EXPECT_EQ(after, c.after) << after.ToString();
        EXPECT_EQ(trace.captions, "Change meter");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ClefMeterSettersTest, ShiftWithARightClickDeletesAMeterChangeWithoutAMenu)
{
    struct Case
    {
        const char* what;
        int bar;
        int steps;
    };
    for (const Case& c : {Case{"a meter change", 1, 1}, Case{"the first bar", 0, 0}}) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        Meter after;
        Edit(
            VoiceScore({"", ""}),
            [&](ScoreSession& s) {
                RefuseNextMenu();
                s.Click(ClefMeterAtLead(s, c.bar, LeadRecord::kMeter), Qt::RightButton, Qt::ShiftModifier);
                QApplication::processEvents();
            },
            trace, [&](ScoreSession& s) { after = s.GetPiece().GetMeter(1); },
            [&](ScoreSession& s) {
                s.GetPiece().ChangeMeter(1, Meter(1, 3, 4));
                s.Score().ReformatActivePiece();
            });
        EXPECT_EQ(trace.steps, c.steps);
        EXPECT_EQ(after, c.steps ? Meter(1, 4, 4) : Meter(1, 3, 4)) << after.ToString();
        if (c.steps) {
            EXPECT_EQ(trace.captions, "Change meter");
            ExpectUndoAndRedoExact(trace);
        }
    }
}

TEST_F(ClefMeterSettersTest, TheMeterMenuSetsTheDisplayAndTheBarControl)
{
    struct Case
    {
        const char* entry;
        const char* caption;
        int display;
        bool barFill;
    };
    const Case cases[] = {
        {"in every bar", "Change meter-display", 3, false},
        {"hide", "Change meter-display", 0, false},
        {"in first system (normal)", "", 1, false},
        {"on (indicate wrong bars yellow)", "", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        AppSettings::_barFillControl = false;
        EditTrace trace;
        QStringList labels;
        int display = -1;
        Edit(
            VoiceScore(kClefMeterBars),
            [&](ScoreSession& s) {
                AnswerNextMenu(QString::fromUtf8(c.entry), &labels);
                s.Click(ClefMeterAtLead(s, 0, LeadRecord::kMeter), Qt::RightButton);
            },
            trace, [&](ScoreSession& s) { display = s.GetPiece()._meterIndication; });
        EXPECT_EQ(labels, QStringList({"Change meter...", "Delete meter...", "hide", "in first system (normal)",
                                       "in every system", "in every bar", "Setup display...",
                                       "on (indicate wrong bars yellow)", "off"}))
            << labels.join("#").toStdString();
        EXPECT_EQ(display, c.display);
        EXPECT_EQ(AppSettings::_barFillControl, c.barFill);
        EXPECT_EQ(trace.captions, c.caption);
        EXPECT_EQ(trace.steps, *c.caption ? 1 : 0);
        if (*c.caption)
            ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ClefMeterSettersTest, AClickOutsideAnyStaffMakesNoSetter)
{
    EditTrace trace;
    std::string stack;
    Edit(VoiceScore(kClefMeterBars), [&](ScoreSession& s) {
        // Far above the staff, at the clef's x: no staff row there.
        const QPoint clef = ClefMeterAtLead(s, 0, LeadRecord::kClef);
        const QPoint above(clef.x(), s.At(0, 0.5, 60).y());
        RefuseNextMenu();
        s.Press(above);
        stack = s.Stack();
        s.Release(above);
    }, trace);
    EXPECT_EQ(stack.find("TClefSetter"), std::string::npos) << stack;
    EXPECT_EQ(g_clefMeterAnswers.clefCalls, 0);
    EXPECT_EQ(trace.steps, 0);
}


TEST_F(ClefMeterSettersTest, TheRealQuickPaletteTakesAClickOnItsCell)
{
    // The program's own palette at the mouse: a click on a cell picks it.
    ClefMeterChoosers::SetPalette(nullptr);
    AppSettings::_useQuickPopupforClef = true;
    struct Case
    {
        const char* what;
        int cell;
        int clefAfter;
        int dialogCalls;
    };
    for (const Case& c : {Case{"the treble clef", 0, 1, 0}, Case{"the dialog cell", 4, 3, 1}}) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.clef = 3;
        EditTrace trace;
        int clefAfter = -1;
        bool shown = false;
        Edit(
            VoiceScore(kClefMeterBars),
            [&](ScoreSession& s) {
                QWidget* main = s.Widget()->window();
                auto* timer = new QTimer(QApplication::instance());
                timer->setInterval(5);
                QObject::connect(timer, &QTimer::timeout, [timer, main, &shown, &c] {
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                        if (w == main || !w->isVisible() || w->width() > 600 || w->width() < 20)
                            continue;
                        timer->stop();
                        timer->deleteLater();
                        shown = true;
                        // Five cells in one row inside the border, the shadow margin right and below.
                        const int border = QuickPopupController::kBorder;
                        const int cell = (w->width() - QuickPopupController::kMargin - 2 * border) / 5;
                        const int height = w->height() - QuickPopupController::kMargin - 2 * border;
                        const QPoint at(border + c.cell * cell + cell / 2, border + height / 2);
                        QTest::mousePress(w, Qt::LeftButton, {}, at);
                        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
                        return;
                    }
                });
                timer->start();
                const QPoint at = ClefMeterAtLead(s, 0, LeadRecord::kClef);
                s.Press(at);
                s.Release(at);
                QApplication::processEvents();
            },
            trace, [&](ScoreSession& s) { clefAfter = StartClefOf(s); },
            [&](ScoreSession& s) { s.GetPiece().SetStartClef(0, Clef(2)); });
        EXPECT_TRUE(shown);
        EXPECT_EQ(clefAfter, c.clefAfter);
        EXPECT_EQ(g_clefMeterAnswers.clefCalls, c.dialogCalls);
        EXPECT_EQ(trace.captions, "Change clef");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ClefMeterSettersTest, DeleteMeterInsideASelectedBlockTakesTheBlocksChangesOut)
{
    struct Case
    {
        const char* what;
        bool block;
        const char* meters;   // the meters of the four bars afterwards
        const char* bar = "";             // each bar's notes
        const char* answer = nullptr;     // the question about the notes, where it is asked
        int bars = 4;                     // the bars afterwards
    };
    // With notes the question is asked: redistributed, they move from the first change taken out
    // on and run over into bars added at the end, and the Undo and the Redo put back the bars
    // from there on.
    const Case cases[] = {
        {"the bar alone", false, "4/4 4/4 2/4 2/4"},
        {"the selected block", true, "4/4 4/4 4/4 4/4"},
        {"the bar alone, the notes redistributed", false, "4/4 4/4 2/4 2/4", "c d e f", "Yes", 6},
        // The changes go one by one, each moving the notes: the 2/4 of bar 3, still standing
        // when bar 2's change goes, takes two bars more, which stay empty at the end.
        {"the selected block, the notes redistributed", true, "4/4 4/4 4/4 4/4", "c d e f", "Yes", 6},
        {"the selected block, the notes kept in their bars", true, "4/4 4/4 4/4 4/4", "c d e f", "No", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTrace trace;
        std::string meters;
        int bars = 0;
        Edit(
            VoiceScore({c.bar, c.bar, c.bar, c.bar}),
            [&](ScoreSession& s) {
                if (c.answer)
                    ClefMeterAnswerQuestion(c.answer);
                AnswerNextMenu("Delete meter...");
                s.Click(ClefMeterAtLead(s, 1, LeadRecord::kMeter), Qt::RightButton);
                QApplication::processEvents();
            },
            trace,
            [&](ScoreSession& s) {
                for (int b = 0; b < 4; ++b)
                    meters += (b ? " " : "") + s.GetPiece().GetMeter(b).ToString();
                bars = s.GetPiece().NumBars();
            },
            [&](ScoreSession& s) {
                Piece& piece = s.GetPiece();
                piece.ChangeMeter(1, Meter(1, 3, 4));
                piece.ChangeMeter(2, Meter(1, 2, 4));
                if (c.block)
                    piece.SetBlockSelection(1, 0, 2, 1);
                s.Score().ReformatActivePiece();
            });
        EXPECT_EQ(meters, c.meters);
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(trace.captions, "Change meter");
        EXPECT_EQ(trace.steps, 1);
        ExpectUndoAndRedoExact(trace);
    }
}

TEST_F(ClefMeterSettersTest, ATablatureStaffOffersItsTuningAndSetupDisplayOpensTheEngravingOptions)
{
    QStringList labels;
    bool setupShown = false;
    EditTrace trace;
    Edit(
        VoiceScore(kClefMeterBars),
        [&](ScoreSession& s) {
            AnswerNextMenu("", &labels);
            s.Click(ClefMeterAtLead(s, 0, LeadRecord::kClef), Qt::RightButton);
            QApplication::processEvents();
            OnNextClefMeterDialog([&setupShown](QWidget* d) {
                setupShown = true;
                ClickDialogControl(d, "IDCANCEL");
            });
            AnswerNextMenu("Setup display...");
            s.Click(ClefMeterAtLead(s, 0, LeadRecord::kClef), Qt::RightButton);
            QApplication::processEvents();
        },
        trace, {},
        [&](ScoreSession& s) {
            s.GetPiece().GetStaff(0)->ChangeStaffType(3, false);
            s.GetPiece().InvalidateAllStaffBars();
            s.Score().ReformatActivePiece();
        });
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), "Change tuning...");
    EXPECT_TRUE(setupShown);
    EXPECT_EQ(trace.steps, 0);
}

namespace {

// The rows from the first to the last that hold ink in cell `cell` of a
// grabbed one-row quick palette of `cells` cells.
int ClefCellInkHeight(const QImage& shown, int cell, int cells)
{
    const int border = QuickPopupController::kBorder;
    const int width = (shown.width() - QuickPopupController::kMargin - 2 * border) / cells;
    const int height = shown.height() - QuickPopupController::kMargin - 2 * border;
    int first = -1, last = -1;
    for (int y = border; y < border + height; ++y)
        for (int x = border + cell * width + 2; x < border + (cell + 1) * width - 2; ++x)
            if (shown.pixelColor(x, y).lightness() < 180) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

TEST_F(ClefMeterSettersTest, TheQuickClefPaletteDrawsTheClefsAndTheSmallEightOfTreble8vb)
{
    AppSettings::_useQuickPopupforClef = true;
    ClefMeterChoosers::SetPalette(nullptr);
    QImage shown;
    EditTrace trace;
    Edit(VoiceScore(kClefMeterBars), [&](ScoreSession& s) {
        // Grabs the palette as it shows and closes it without a choice.
        auto* timer = new QTimer(QApplication::instance());
        timer->setInterval(5);
        QWidget* main = s.Widget()->window();
        QObject::connect(timer, &QTimer::timeout, [timer, main, &shown] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w == main || !w->isVisible() || w->width() > 600 || w->width() < 20)
                    continue;
                timer->stop();
                timer->deleteLater();
                shown = w->grab().toImage();
                QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, 1));
                QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(1, 1));
                return;
            }
        });
        timer->start();
        s.Click(ClefMeterAtLead(s, 0, LeadRecord::kClef));
    }, trace);
    ASSERT_FALSE(shown.isNull());
    if (const char* dir = std::getenv("TAVRIN_SHOT_DIR"))
        shown.save(QString::fromUtf8(dir) + QStringLiteral("/quick-clefs.png"));
    const int cells = static_cast<int>(QuickPaletteClefs().size()) + 1;
    // Treble, bass, alto and treble 8vb, each drawn from the music font.
    for (int cell = 0; cell < cells - 1; ++cell)
        EXPECT_GT(ClefCellInkHeight(shown, cell, cells), 15) << cell;
    // The small 8 hangs below the treble clef.
    EXPECT_GT(ClefCellInkHeight(shown, 3, cells), ClefCellInkHeight(shown, 0, cells) + 3);
    EXPECT_EQ(trace.steps, 0);
}

// The meter setter in a score of several systems, its results handled by the window: a new meter
// at bar 21, or its change taken away, lays out only the bars up to the next bar with a meter
// change of its own (or the piece's end), and so do its Undo and Redo; notes redistributed move
// across every later bar, which are laid out to the piece's end, by the edit, its Undo and its
// Redo alike. The release after the palette's pick changes no bar. The edit, its Undo and its
// Redo each leave the score as a format from scratch lays it out, the Undo the document as it
// stood byte for byte and the Redo as the edit left it.
TEST_F(ClefMeterSettersTest, AMeterChangeLaysOutOnlyTheBarsItReaches)
{
    struct Case
    {
        const char* what;
        Meter before;            // the meter set at bar 21 beforehand
        bool laterChange;        // `later` already stands from bar 31 on
        int palettePick;         // -1: the dialog answers with `meter`
        Meter meter;
        const char* answer;      // the question about the notes, where it is asked
        bool deletes = false;    // Shift with a right click takes the change at bar 21 away
        // The bars told: only those whose meter's sign, length or beam groups changed.
        std::vector<std::string> layouts;
        const char* bar = "c d e f";   // each bar's notes
        Meter start = Meter(1, 4, 4);  // the meter of bars 1 to 20
        Meter later = Meter(1, 2, 4);
        int indication = 1;            // where the piece shows its meter: 2 in every system
        // The bars its Undo and Redo lay out, where not the first told.
        std::vector<std::string> stepLayouts = {};
        std::vector<std::string> redoLayouts = {};   // the Redo's, where not the Undo's
        // Slurs over every third bar line from bar 22 on, one cut at a system's end.
        bool slurred = false;
    };
    const Case cases[] = {
        {"4/4 for common time", Meter(2, 4, 4), false, -1, Meter(1, 4, 4), nullptr, false, {"20..20"}},
        {"4/4 for common time before a change at bar 31", Meter(2, 4, 4), true, -1, Meter(1, 4, 4), nullptr,
         false, {"20..20"}},
        // The change at bar 31 repeats the new meter and goes.
        {"4/4 for common time before a 4/4 at bar 31", Meter(2, 4, 4), true, -1, Meter(1, 4, 4), nullptr, false,
         {"20..30"}, "c d e f", Meter(1, 4, 4), Meter(1, 4, 4)},
        // Shown at each system's start, the sign changes the width of every system's lead.
        {"4/4 for common time shown in every system", Meter(2, 4, 4), false, -1, Meter(1, 4, 4), nullptr, false,
         {"20..47"}, "c d e f", Meter(1, 4, 4), Meter(1, 2, 4), 2},
        {"3/4, the notes kept in their bars", Meter(2, 4, 4), false, -1, Meter(1, 3, 4), "No", false, {"20..47"}},
        // The notes move from the change on: the bars before it keep their events and their
        // systems. The step holds the bars from the change on as they stood before the change
        // and after it, which its Undo and its Redo put back and lay out to the piece's end.
        // Tied from bar to bar, the notes' records would reach back over every bar: the Undo and
        // the Redo put the whole piece back.
        {"3/4, the notes redistributed", Meter(2, 4, 4), false, -1, Meter(1, 3, 4), "Yes", false, {"20..57"},
         "c d e f", Meter(1, 4, 4), Meter(1, 2, 4), 1, {"20..47"}, {"20..57"}},
        {"3/4, the notes redistributed, tied across the change", Meter(2, 4, 4), false, -1, Meter(1, 3, 4), "Yes",
         false, {"20..57"}, "c d e c~", Meter(1, 4, 4), Meter(1, 2, 4), 1, {"whole"}},
        {"3/4, the notes redistributed, slurs cut at the systems' ends", Meter(2, 4, 4), false, -1, Meter(1, 3, 4),
         "Yes", false, {"20..57"}, "c d e f", Meter(1, 4, 4), Meter(1, 2, 4), 1, {"20..47"}, {"20..57"}, true},
        {"3/4, the notes redistributed, beamed eighths", Meter(2, 4, 4), false, -1, Meter(1, 3, 4), "Yes", false,
         {"20..57"}, "8 [c d e f] [g a h c]", Meter(1, 4, 4), Meter(1, 2, 4), 1, {"20..47"}, {"20..57"}},
        // Taken away, the change's bars take the meter before them again and the notes move from
        // bar 21 on as under a new meter (its four quarters fill the common time bars, and run
        // over into eighteen bars more in the 2/4 from bar 31 on): its Undo and its Redo put back
        // the bars from there on.
        {"the change at bar 21 taken away, the notes redistributed", Meter(1, 3, 4), false, -1, Meter(), "Yes", true,
         {"20..47"}},
        {"the change at bar 21 taken away before a change at bar 31, the notes redistributed", Meter(1, 3, 4), true,
         -1, Meter(), "Yes", true, {"20..65"}, "c d e f", Meter(1, 4, 4), Meter(1, 2, 4), 1, {"20..47"}, {"20..65"}},
        {"the change at bar 21 taken away before a change at bar 31, the notes redistributed, slurs cut at the "
         "systems' ends", Meter(1, 3, 4), true, -1, Meter(), "Yes", true, {"20..65"}, "c d e f", Meter(1, 4, 4),
         Meter(1, 2, 4), 1, {"20..47"}, {"20..65"}, true},
        {"common time from the palette", Meter(1, 3, 4), true, 2, Meter(), "No", false, {"20..29"}},
        {"the change at bar 21 taken away", Meter(1, 3, 4), true, -1, Meter(), "No", true, {"20..29"}},
        // Of the same length, 3/4 beams six eighths in pairs where 6/8 beams them in threes.
        {"3/4 for 6/8, the eighths beamed anew", Meter(1, 6, 8), false, -1, Meter(1, 3, 4), nullptr, false,
         {"20..47"}, "8 c d e f g a", Meter(1, 3, 4)},
        // Eighth rests between quarters begin no beam in either meter: the bars stay as they were.
        {"3/4 for 6/8, eighth rests between quarters", Meter(1, 6, 8), false, -1, Meter(1, 3, 4), nullptr, false,
         {"20..20"}, "4 c 8 p 4 d 8 p", Meter(1, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.meter = c.meter;
        g_clefMeterAnswers.palettePick = c.palettePick;
        AppSettings::_useQuickPopupforMeter = c.palettePick >= 0;
        EditStage stages[3];
        std::string bytesBefore;
        int systems = 0, spanParts = 0;
        std::vector<int> slurs;   // before the edit, after its Redo, after its Undo again and its Redo
        std::vector<std::string> bars(48, c.bar);
        for (int b = 21; c.slurred && b < 47; b += 3) {
            bars[static_cast<size_t>(b)] = "c d e (f";
            bars[static_cast<size_t>(b) + 1] = "c )d e f";
        }
        const auto countSlurs = [&](ScoreSession& s) {
            const Voice& voice = *s.GetPiece()._voices.front();
            slurs.push_back(static_cast<int>(voice._spans.size()) - voice._spanTailCount);
        };
        ASSERT_TRUE(Run(VoiceScore(bars), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            piece._meterIndication = c.indication;
            piece.ChangeMeter(0, c.start);
            piece.ChangeMeter(20, c.before);
            if (c.laterChange)
                piece.ChangeMeter(30, c.later);
            FormatFromScratch(s.GetDoc(), piece);
            systems = piece.GetLayout().NumSystems();
            spanParts = piece._voices.front()->_spanTailCount;
            countSlurs(s);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            if (c.answer)
                ClefMeterAnswerQuestion(c.answer);
            if (c.deletes)
                s.Click(ClefMeterAtLead(s, 20, LeadRecord::kMeter), Qt::RightButton, Qt::ShiftModifier);
            else
                s.Click(ClefMeterAtLead(s, 20, LeadRecord::kMeter));
            RecordEditUndoAndRedo(s, told, stages);
            countSlurs(s);
            s.Window().ExecuteCommand("Undo");
            countSlurs(s);
            s.Window().ExecuteCommand("Redo");
            countSlurs(s);
        }));
        ASSERT_GT(systems, 3);
        EXPECT_EQ(spanParts > 0, c.slurred);
        // The notes moved keep every slur, and the Undo brings back the slurs that stood.
        EXPECT_EQ(slurs, std::vector<int>(4, slurs.front()));
        // With the notes kept in their bars the step holds only the meters of those bars, and its
        // Undo and Redo lay out only them; with the notes redistributed its Undo and its Redo lay
        // out the bars from the change on, as they stand on their side of it.
        const std::vector<std::string> stepLayouts =
            c.stepLayouts.empty() ? std::vector<std::string>{c.layouts.front()} : c.stepLayouts;
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore,
                                                  {c.layouts, stepLayouts, c.redoLayouts.empty() ? stepLayouts : c.redoLayouts});
    }
}

TEST_F(ClefMeterSettersTest, AClefSetAtASystemsStartLaysOutOnlyTheBarsItHoldsFor)
{
    AppSettings::_useQuickPopupforClef = true;
    struct Case
    {
        const char* what;
        int system;                  // whose first bar's clef is clicked (0: the staff's start clef)
        int laterChange;             // a change to `laterClef` stands at this bar beforehand (-1: none)
        int laterClef;
        int pick;                    // the quick palette's cell
        std::vector<std::string> layouts;   // the edit's; its Undo and Redo lay out the same bars
    };
    // The palette's cell 1 is the bass clef; the staff starts in the treble clef. Each bar the new
    // clef holds for shows its notes on other lines, and every system start there shows the clef.
    const Case cases[] = {
        {"the start clef to bass", 0, -1, 0, 1, {"0..47"}},
        {"the start clef to bass before an alto clef at bar 31", 0, 30, 3, 1, {"0..30"}},
        // The change at bar 31 repeats the new clef and goes: the clef holds to the piece's end.
        {"the start clef to bass before a bass clef at bar 31", 0, 30, 2, 1, {"0..47"}},
        {"the third system's clef to bass", 2, -1, 0, 1, {"system-1..47"}},
        {"the third system's clef to bass before an alto clef at bar 41", 2, 40, 3, 1, {"system-1..40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clefMeterAnswers = ClefMeterAnswers();
        g_clefMeterAnswers.palettePick = c.pick;
        EditStage stages[3];
        std::string bytesBefore;
        int bar = 0;
        ASSERT_TRUE(Run(VoiceScore(std::vector<std::string>(48, "c d e f")), [&](ScoreSession& s) {
            Piece& piece = s.GetPiece();
            if (c.laterChange >= 0)
                piece.SetClefChange(0, Clef(c.laterClef), BarTime{c.laterChange, 0});
            FormatFromScratch(s.GetDoc(), piece);
            ASSERT_GT(piece.FindLayout()->NumSystems(), c.system + 1);
            bar = piece.FindLayout()->GetSystem(c.system)->GetFirstBar();
            ASSERT_TRUE(c.laterChange < 0 || bar < c.laterChange);
            TheUndoManager().Clear();
            bytesBefore = DocBytes(s.GetDoc());
            ScopedToldLines told;
            s.Click(ClefMeterAtLead(s, bar, LeadRecord::kClef));
            RecordEditUndoAndRedo(s, told, stages);
        }));
        EXPECT_EQ(g_clefMeterAnswers.paletteCalls, 1);
        std::vector<std::string> layouts;
        for (std::string told : c.layouts) {
            if (told.rfind("system-1", 0) == 0)
                told = std::to_string(bar - 1) + told.substr(8);
            layouts.push_back(told);
        }
        ExpectEditUndoAndRedoAsAFormatFromScratch(stages, bytesBefore, {layouts, layouts, layouts});
    }
}
