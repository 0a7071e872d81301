// TextPropertiesTest.cpp: the text menu's entries beyond deleting and
// retyping, through right clicks in the score window: the metronome print
// switch of a tempo text, a note text made a bar text, the properties dialog
// of staff and system texts (driven through its own widgets), the click
// action and the note-name settings; each edit one undo step, undone and
// redone byte for byte.
#include "tools/TextPopups.h"
#include "tools/tests/MenuTestSupport.h"
#include "tools/tests/ToolTestSupport.h"

#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "dialogs/TextPropertiesDialog.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MBarText.h"
#include "text/QuickTexts.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QListView>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// The next modal dialog: `work` sees it first (its button and group texts
// noted in `texts`), then the button `button` ends it.
void WorkTextPropertiesDialog(const std::function<void(QWidget*)>& work, const QString& button,
                              QStringList* texts = nullptr)
{
    auto* timer = new QTimer(QApplication::instance());
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, work, button, texts] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!(dialog && dialog->isVisible()) && ++*waited <= 1500)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        if (texts) {
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                texts->append(b->text().remove('&'));
            for (QGroupBox* g : dialog->findChildren<QGroupBox*>())
                texts->append(g->title().remove('&'));
        }
        if (work)
            work(dialog);
        QAbstractButton* end = nullptr;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text().remove('&').trimmed() == button)
                end = b;
        EXPECT_NE(end, nullptr) << "no button " << button.toStdString();
        if (end)
            end->click();
        else
            dialog->close();
    });
    timer->start(20);
}

// Clicks the radio button or push button of the dialog with the text.
void ClickTextPropertiesButton(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text().remove('&').trimmed() == text) {
            b->click();
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

const char* const kTextPropsTwoStaves = "Music\nSet title \"Duo\"\nStaff{}\nStaff{}\nVoice\n Time{4/4} c d e f | g a h c |\nEnd\n"
                                        "Voice\n Time{4/4} %1 e f g a | a g f e |\nEnd\nEnd\n";

std::string TwoStaffScore(const std::string& lower)
{
    std::string score = kTextPropsTwoStaves;
    score.replace(score.find("%1"), 2, lower);
    return score;
}

class TextPropertiesTest : public ToolWindowFixture
{
protected:
    // Right-clicks at the point `where` gives and answers the menu with `entry`.
    EditTrace ChooseAt(const std::string& score, const std::function<QPoint(ScoreSession&)>& where, const char* entry,
                       QStringList* labels = nullptr, const std::function<void(ScoreSession&)>& look = {})
    {
        // A dialog worker asked for before this call waits until the press.
        std::function<void()> arm = std::move(_armDialog);
        _armDialog = {};
        EditTrace out;
        const bool looked = Run(score, [&](ScoreSession& s) {
            Doc& doc = s.GetDoc();
            // The point first: finding it may also set the scene up.
            const QPoint at = where(s);
            TheUndoManager().Clear();
            out.before = s.Oxel();
            out.bytesBefore = DocBytes(doc);
            if (arm)
                arm();
            AnswerNextMenu(entry, labels);
            s.Press(at, Qt::RightButton);
            s.Release(at, Qt::RightButton);
            QApplication::processEvents();
            if (look)
                look(s);
            RecordEditAndUndo(out, doc, [&] { return s.Oxel(); });
        });
        EXPECT_TRUE(looked);
        return out;
    }

    // The next ChooseAt's dialog: worked on by `work`, ended with `button`.
    void OnDialog(const std::function<void(QWidget*)>& work, const QString& button, QStringList* texts = nullptr)
    {
        _armDialog = [work, button, texts] { WorkTextPropertiesDialog(work, button, texts); };
    }

    std::function<void()> _armDialog;
};

// The middle of the first staff text of bar `bar` of staff `staff`.
// How far the automatic placement moved a text of the bar from where the file put it.
int DrawnLift(ScoreSession& s, int bar, const void* addition)
{
    const PieceLayout* layout = s.GetPiece().FindLayout();
    for (int i = 0; layout && i < layout->NumSystems(); ++i)
        if (layout->GetSystem(i)->Holds(bar, bar))
            return layout->GetSystem(i)->GetBarTextLift(addition);
    return 0;
}

QPoint AtStaffText(ScoreSession& s, int bar, int staff)
{
    StaffBar* sb = s.GetPiece().GetStaff(staff)->GetStaffBar(bar);
    for (StaffbarAddition* a : sb->_additions)
        if (auto* text = dynamic_cast<BarText*>(a)) {
            const CRect box = text->GetBox();
            return s.AtBar(bar, text->_x + (box.left + box.right) / 2,
                           text->_y + DrawnLift(s, bar, a) + (box.top + box.bottom) / 2, staff);
        }
    throw std::logic_error("no staff text");
}

MBarText* FirstSystemText(Piece& piece, int bar)
{
    MasterBar* mb = piece.GetBarList().GetBar(static_cast<unsigned>(bar));
    for (int i = 0; i < mb->NumAdditions(); ++i)
        if (auto* text = dynamic_cast<MBarText*>(mb->GetAddition(i)))
            return text;
    return nullptr;
}

QPoint AtSystemText(ScoreSession& s, int bar)
{
    MBarText* text = FirstSystemText(s.GetPiece(), bar);
    if (!text)
        throw std::logic_error("no system text");
    const CRect box = text->GetBox();
    const int lift = DrawnLift(s, bar, static_cast<const MasterbarAddition*>(text));
    return s.AtBar(bar, text->_x + (box.left + box.right) / 2, text->_y + lift + (box.top + box.bottom) / 2, 0);
}

} // namespace

TEST_F(TextPropertiesTest, ATempoTextSwitchesTheMetronomePrintOfThePiece)
{
    const std::string score = VoiceScore({"Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{\\note{4} = 120} c d e f"});
    QStringList labels;
    const EditTrace out = ChooseAt(score, [](ScoreSession& s) { return AtSystemText(s, 0); },
                                   "\"Dont print metronome-marks\"", &labels);
    EXPECT_TRUE(labels.contains("\"Dont print metronome-marks\"")) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains("Properties..."));
    EXPECT_EQ(out.captions, "Change metronomeprint setting");
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.before.find("Set hidemetronome 1"), std::string::npos);
    EXPECT_NE(out.after.find("Set hidemetronome 1"), std::string::npos) << FirstDifference(out.before, out.after);
    ExpectUndoAndRedoExact(out);

    // A system text without a tempo has no such entry.
    QStringList plain;
    ChooseAt(VoiceScore({"Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f"}),
             [](ScoreSession& s) { return AtSystemText(s, 0); }, "", &plain);
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_FALSE(plain.contains("\"Dont print metronome-marks\""));
}

TEST_F(TextPropertiesTest, ANoteTextBecomesASystemTextOnTheTopStaffAndAStaffTextBelow)
{
    struct Case
    {
        const char* what;
        std::string score;
        int staff;
        const char* keyword;
    };
    const Case cases[] = {
        {"top staff", VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{dolce} c d e f"}), 0, "Systemtext{"},
        {"second staff", TwoStaffScore("Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{dolce}"), 1, "Stafftext{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditTrace out =
            ChooseAt(c.score, [&](ScoreSession& s) { return s.AtAttachment(0, 0, 0, c.staff); }, "Mache zu Takttext");
        EXPECT_EQ(out.captions, "Change text to bartext");
        EXPECT_EQ(out.steps, 1);
        EXPECT_EQ(out.after.find("Eventtext"), std::string::npos) << VoicePart(out.after);
        EXPECT_NE(out.after.find(c.keyword), std::string::npos) << VoicePart(out.after);
        EXPECT_NE(out.after.find("dolce"), std::string::npos);
        ExpectUndoAndRedoExact(out);
    }
}

TEST_F(TextPropertiesTest, TheConvertedNoteTextKeepsItsPlaceInTheBar)
{
    const std::string score = TwoStaffScore("d Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{dolce}");
    ASSERT_TRUE(Run(score, [&](ScoreSession& s) {
        Event* event = s.EventAt(0, 1, 1);
        auto* noteText = dynamic_cast<EventText*>(event->_additions.at(0));
        ASSERT_NE(noteText, nullptr);
        const int x = event->_xPos + event->_xShift + event->_dxUser + noteText->_x;
        const int y = noteText->_y;
        const QPoint at = s.AtAttachment(0, 1, 0, 1);
        AnswerNextMenu("Mache zu Takttext");
        s.Press(at, Qt::RightButton);
        s.Release(at, Qt::RightButton);
        QApplication::processEvents();
        StaffBar* bar = s.GetPiece().GetStaff(1)->GetStaffBar(0);
        ASSERT_EQ(bar->_additions.size(), 1u);
        auto* barText = dynamic_cast<BarText*>(bar->_additions[0]);
        ASSERT_NE(barText, nullptr);
        EXPECT_LE(std::abs(barText->_x - x), 2) << barText->_x << " " << x;
        EXPECT_EQ(barText->_y, y);
        // A right click on it opens the staff text's menu.
        QStringList labels;
        const QPoint there = AtStaffText(s, 0, 1);
        AnswerNextMenu("", &labels);
        s.Press(there, Qt::RightButton);
        s.Release(there, Qt::RightButton);
        QApplication::processEvents();
        EXPECT_TRUE(labels.contains("Properties...")) << labels.join("|").toStdString();
    }));
}

TEST_F(TextPropertiesTest, AStaffTextMovedClearOfAnotherAnswersAClickWhereItIsDrawn)
{
    // Two texts the file puts at one place over the top staff: the later is printed above the
    // other, and a right click there opens its menu.
    std::string score = TwoStaffScore("");
    score.replace(score.find("Time{4/4}"), 9,
                  "Time{4/4} Stafftext{STYLE=\"Standardtext\" y=-1000 x=0 }{pizz.} "
                  "Stafftext{STYLE=\"Standardtext\" y=-1000 x=0 }{arco}");
    QStringList labels;
    int lifts = 0;
    ChooseAt(
        score,
        [&](ScoreSession& s) {
            StaffBar* sb = s.GetPiece().GetStaff(0)->GetStaffBar(0);
            for (StaffbarAddition* a : sb->_additions) {
                const int lift = DrawnLift(s, 0, a);
                auto* text = dynamic_cast<BarText*>(a);
                if (!text || lift == 0)
                    continue;
                ++lifts;
                const CRect box = text->GetBox();
                return s.AtBar(0, text->_x + (box.left + box.right) / 2, text->_y + lift + (box.top + box.bottom) / 2, 0);
            }
            return QPoint();
        },
        "", &labels);
    EXPECT_EQ(lifts, 1);
    EXPECT_TRUE(labels.contains("Properties...")) << labels.join("|").toStdString();
}

TEST_F(TextPropertiesTest, TheStaffChoiceIsOfferedOnlyInTheTopStaff)
{
    struct Case
    {
        const char* what;
        int staff;
        bool offered;
    };
    const Case cases[] = {{"top staff", 0, true}, {"second staff", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string score = TwoStaffScore(c.staff == 1 ? "Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.}" : "");
        if (c.staff == 0)
            score.replace(score.find("Time{4/4}"), 9, "Time{4/4} Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.}");
        QStringList texts;
        OnDialog({}, "Cancel", &texts);
        const EditTrace out =
            ChooseAt(score, [&](ScoreSession& s) { return AtStaffText(s, 0, c.staff); }, "Properties...");
        EXPECT_EQ(texts.contains("Belongs to staff"), c.offered) << texts.join("|").toStdString();
        EXPECT_TRUE(texts.contains("Add to quicktext-list"));
        EXPECT_EQ(out.steps, 0);
        EXPECT_EQ(out.after, out.before);
    }
}

TEST_F(TextPropertiesTest, AllStavesMakesTheStaffTextASystemTextInOneStep)
{
    std::string score = VoiceScore({"Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} c d e f"});
    OnDialog([](QWidget* dialog) { ClickTextPropertiesButton(dialog, "all staves"); }, "OK");
    const EditTrace out = ChooseAt(score, [](ScoreSession& s) { return AtStaffText(s, 0, 0); }, "Properties...");
    EXPECT_EQ(out.captions, "Change textproperties");
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.after.find("Stafftext"), std::string::npos) << VoicePart(out.after);
    EXPECT_NE(out.after.find("Systemtext{"), std::string::npos) << VoicePart(out.after);
    ExpectUndoAndRedoExact(out);

    // And back: "only upper staff" makes the system text a staff text.
    OnDialog([](QWidget* dialog) { ClickTextPropertiesButton(dialog, "only upper staff"); }, "OK");
    const EditTrace back = ChooseAt(VoiceScore({"Systemtext{STYLE=\"Tempo\" y=1000 x=0 }{Allegro} c d e f"}),
                                    [](ScoreSession& s) { return AtSystemText(s, 0); }, "Properties...");
    EXPECT_EQ(back.steps, 1);
    EXPECT_EQ(back.after.find("Systemtext"), std::string::npos) << VoicePart(back.after);
    EXPECT_NE(back.after.find("Stafftext{"), std::string::npos) << VoicePart(back.after);
    ExpectUndoAndRedoExact(back);
}

TEST_F(TextPropertiesTest, TheReferencePointMovesButTheTextStaysOnThePage)
{
    const std::string score = VoiceScore({"Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} c d e f"});
    int topBefore = 0, topAfter = 1, vref = -1;
    OnDialog(
        [](QWidget* dialog) {
            if (auto* tabs = dialog->findChild<QTabBar*>())
                tabs->setCurrentIndex(1);
            ClickTextPropertiesButton(dialog, "bottom");
            ClickTextPropertiesButton(dialog, "scaled by barwidth");
        },
        "OK");
    const EditTrace out = ChooseAt(
        score,
        [&](ScoreSession& s) {
            BarText* text = dynamic_cast<BarText*>(s.GetPiece().GetStaff(0)->GetStaffBar(0)->_additions.at(0));
            topBefore = text->_y + text->GetBox().top;
            return AtStaffText(s, 0, 0);
        },
        "Properties...", nullptr,
        [&](ScoreSession& s) {
            BarText* text = dynamic_cast<BarText*>(s.GetPiece().GetStaff(0)->GetStaffBar(0)->_additions.at(0));
            topAfter = text->_y + text->GetBox().top;
            vref = text->GetVRefPos();
        });
    EXPECT_EQ(vref, 4);
    EXPECT_EQ(topAfter, topBefore);
    EXPECT_EQ(out.steps, 1);
    EXPECT_NE(out.after.find("xmode=CENTERED"), std::string::npos) << VoicePart(out.after);
    ExpectUndoAndRedoExact(out);
}

TEST_F(TextPropertiesTest, TheFrameWidthGroupFollowsTheSwitch)
{
    const std::string score = VoiceScore({"Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} c d e f"});
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        QStringList texts;
        OnDialog({}, "Cancel", &texts);
        // Set in the session: the program reads its settings when it starts.
        ChooseAt(score,
                 [on](ScoreSession& s) {
                     AppSettings::_upd1 = on;
                     return AtStaffText(s, 0, 0);
                 },
                 "Properties...");
        EXPECT_EQ(texts.contains("Textframe-Width"), on) << texts.join("|").toStdString();
    }
    AppSettings::_upd1 = false;
}

TEST_F(TextPropertiesTest, AddingToTheQuickTextsTwiceAddsOnceAndSaysSo)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tavrin-textprops-quicktext.lua";
    std::filesystem::remove(file);
    ScopedQuickTextPath path(file.string());
    const std::string score = VoiceScore({"Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} c d e f"});
    _ui.boxes.clear();
    OnDialog(
        [](QWidget* dialog) {
            ClickTextPropertiesButton(dialog, "Add to quicktext-list");
            ClickTextPropertiesButton(dialog, "Add to quicktext-list");
        },
        "Cancel");
    const EditTrace out = ChooseAt(score, [](ScoreSession& s) { return AtStaffText(s, 0, 0); }, "Properties...");
    EXPECT_EQ(out.steps, 0);
    QuickTexts list(nullptr, file.string());
    int found = 0;
    for (const QuickTextEntry& e : list.Entries())
        if (e._text.find("pizz.") != std::string::npos)
            ++found;
    EXPECT_EQ(found, 1);
    ASSERT_EQ(_ui.boxes.size(), 1u);
    EXPECT_NE(_ui.boxes[0].find("Text already contained in quicktext-list."), std::string::npos) << _ui.boxes[0];
    std::filesystem::remove(file);
}

TEST_F(TextPropertiesTest, TheReferenceRadiosMapToTheTextsValues)
{
    // top, center, baseline, bottom in the dialog; 0, 2, 1, 4 in the text.
    const int values[] = {0, 2, 1, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(DlgGBarText<BarText>::VRefPosOf(i), values[i]);
        EXPECT_EQ(DlgGBarText<MBarText>::VRefIndexOf(values[i]), i);
    }
}

TEST_F(TextPropertiesTest, TheNoteNameSettingsOpenFromTheNoteNameMenu)
{
    const std::string score =
        VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 generatorid=1 }{C} c d e f"});
    for (const char* button : {"Cancel", "OK"}) {
        SCOPED_TRACE(button);
        QStringList texts;
        OnDialog({}, button, &texts);
        const EditTrace out =
            ChooseAt(score, [](ScoreSession& s) { return s.AtAttachment(0, 0); }, "Properties...");
        EXPECT_FALSE(texts.isEmpty());
        if (std::string(button) == "Cancel") {
            EXPECT_EQ(out.steps, 0);
        } else {
            EXPECT_EQ(out.captions, "Change Settings");
            EXPECT_EQ(out.steps, 1);
            EXPECT_TRUE(out.undone == out.before) << FirstDifference(out.undone, out.before);
            EXPECT_TRUE(out.redone == out.after) << FirstDifference(out.redone, out.after);
        }
    }
}

TEST_F(TextPropertiesTest, TheActionEntryComesWithTheExtendedFunctionsAndSetsTheCommand)
{
    const std::string score = VoiceScore({"Eventtext{STYLE=\"PERFORMANCE\" x=0 y=800 }{abc} c d e f"});
    QStringList labels;
    OnDialog(
        [](QWidget* dialog) {
            if (auto* list = dialog->findChild<QListWidget*>()) {
                list->setCurrentRow(0);
                QApplication::processEvents();
            } else {
                ADD_FAILURE() << "no command list";
            }
        },
        "OK");
    const EditTrace out = ChooseAt(score,
                                   [](ScoreSession& s) {
                                       ovGetApp()->_extendedFunctions = true;
                                       return s.AtAttachment(0, 0);
                                   },
                                   "Action", &labels);
    ovGetApp()->_extendedFunctions = false;
    EXPECT_TRUE(labels.contains("Action"));
    EXPECT_EQ(out.captions, "Change action");
    EXPECT_EQ(out.steps, 1);
    EXPECT_EQ(out.before.find("action="), std::string::npos);
    EXPECT_NE(out.after.find("action="), std::string::npos) << VoicePart(out.after);
    ExpectUndoAndRedoExact(out);
}

TEST_F(TextPropertiesTest, NoFrameTakesTheFrameOffTheText)
{
    const std::string score = VoiceScore({"Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.} c d e f"});
    QStringList labels;
    const EditTrace out = ChooseAt(score,
                                   [](ScoreSession& s) {
                                       // A boxed text to start from.
                                       auto* text = dynamic_cast<BarText*>(
                                           s.GetPiece().GetStaff(0)->GetStaffBar(0)->_additions.at(0));
                                       text->Frame().framed = true;
                                       text->Frame().frame = kFrameBox;
                                       return AtStaffText(s, 0, 0);
                                   },
                                   "No frame", &labels);
    EXPECT_TRUE(labels.contains("Edit frame..."));
    EXPECT_TRUE(labels.contains("Frame styles..."));
    EXPECT_NE(out.before.find("framed=1 frame=BOX"), std::string::npos) << VoicePart(out.before);
    EXPECT_NE(out.after.find("Stafftext{STYLE=\"Standardtext\" y=350 x=0 }{pizz.}"), std::string::npos) << FirstDifference(out.before, out.after);
    EXPECT_EQ(out.captions, "Change textframe");
    EXPECT_EQ(out.steps, 1);
    ExpectUndoAndRedoExact(out);
}
