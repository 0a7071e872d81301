// FormattingDialogCommandsTest.cpp: the commands that open the dialogs of
// notation, pieces and the document, run by name on a document read from
// Oxel: the dialog they open, one undo step after OK, nothing after Cancel.
#include "mainwindow/MainCommandPool.h"
#include "mainwindow/tests/CommandPoolFixture.h"

#include "Lib/WinHandles.h"
#include "Lib/widgets/ovMenu.h"
#include "core/app/App.h"
#include "commands/undo/UndoManager.h"
#include "core/text/Language.h"
#include "dialogs/DocumentStructureDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceFormatter.h"
#include "files/native/NativeSnapshots.h"
#include "files/oxel/OxelReading.h"
#include "files/oxel/document/DocWriter.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/DocumentDialogCommands.h"
#include "mainwindow/FormattingDialogCommands.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/pool/PoolCommandRunner.h"
#include "commands/tables/CommandManager.h"
#include "commands/tables/DocCommandTable.h"
#include "interchange/export/GraphicExportSettings.h"
#include "testing/AppTestSupport.h"
#include "testing/RecordingUi.h"
#include "testing/TempFolder.h"
#include "text/TextStyleManager.h"
#include "text/MusicFontManager.h"

#include <QApplication>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

const char* const kFormattingCommandPiece = "Music\nVoice\n Time{4/4} c d e f | g a b c' |\nEnd\nEnd\n";

// Runs the steps in turn, each on the next dialog shown after the one before.
void InTurn(std::vector<std::function<void(QWidget*)>> steps)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    auto last = std::make_shared<QPointer<QWidget>>();
    auto next = std::make_shared<size_t>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, steps, last, next] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || !d->isVisible() || (!last->isNull() && last->data() == d))
            return;
        *last = d;
        const size_t step = (*next)++;
        if (*next >= steps.size()) {
            timer->stop();
            timer->deleteLater();
        }
        steps[step](d);
    });
    timer->start();
}

class FormattingDialogCommandsTest : public CommandPoolFixture
{
protected:
    void SetUp() override { Open(kFormattingCommandPiece, true); }
    std::string Text() { return CommandPoolFixture::Text(false); }
};

TEST_F(FormattingDialogCommandsTest, EngravingOptionsOpenOnTheActivePieceAndOkIsOneUndoStep)
{
    doc.Reformat();   // laid out as the score window shows it
    const std::string before = Text();
    std::string title;
    WhileOpen([&] {
        title = OpenDialog()->windowTitle().toStdString();
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_EngravingOptions"));
    EXPECT_EQ(title, "Engraving options");
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Change formatting options");
    TheUndoManager().Undo();
    doc.Reformat();   // as the window lays the restored piece out
    EXPECT_EQ(Text(), before);
}

TEST_F(FormattingDialogCommandsTest, EachFormattingCommandOpensItsDialogAndCancelLeavesNoStep)
{
    const std::string before = Text();
    const struct
    {
        const char* command;
        const char* title;
    } rows[] = {{"Dlg_Linebreaks", "Line Formatting Options"}, {"Dlg_Locking", "Locking"},
                {"Dlg_Locking1", "Fixing linebreaks"},         {"Dlg_PiecePosition", "Piece placement"},
                {"Dlg_Grid", "Setup grid"},                    {"Dlg_EngravingOptions", "Engraving options"},
                {"Dlg_MasterstaffSelection", "Staves and voices"}, {"Dlg_VoiceColors", "Stimmenfarben"},
                {"Dlg_DocFixing", "Document locking"},         {"Dlg_DialogFactory", "Test Listbox"}};
    for (const auto& row : rows) {
        std::string title;
        WhileOpen([&] {
            title = OpenDialog()->windowTitle().toStdString();
            ClickButton("Cancel");
        });
        EXPECT_TRUE(pool->ExecuteCommand(row.command)) << row.command;
        EXPECT_EQ(title, row.title) << row.command;
    }
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

TEST_F(FormattingDialogCommandsTest, TheSplitCommandOfTheDocumentRunsItsDialog)
{
    InstallDocumentStructureDialogs();
    doc.Reformat();
    const std::string before = Text();
    WhileOpen([&] {
        auto* field = qobject_cast<QLineEdit*>(NamedControl("num"));
        ASSERT_NE(field, nullptr);
        field->setText("1");
        ClickButton("OK");
    });
    CommandManager<Doc> rows(&doc, DocCommandItems(), nullptr);
    rows.Execute(rows.FindIndex("CallAutoSplitPiece"));
    EXPECT_EQ(doc.NumPieces(), 2);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Split Piece");
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(FormattingDialogCommandsTest, TheScoreStyleDraftOpensOnlyWithAPieceAndChangesNothing)
{
    const std::string before = Text();
    std::string title;
    WhileOpen([&] {
        title = OpenDialog()->windowTitle().toStdString();
        ClickButton("Abbrechen");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_ScoreStyle"));
    EXPECT_EQ(title, "Partiturstil (Entwurf)");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

TEST_F(FormattingDialogCommandsTest, SnapPagesWantsASavedDocumentThenReportsTheFilesWrittenAndTheFailures)
{
    std::vector<GraphicExportSettings> runs;
    MainCommandPool::SetPageImageExporter([&runs](const GraphicExportSettings& s) {
        runs.push_back(s);
        return std::vector<std::string>{s.folder + "suite.gif", "ERROR: " + s.folder + "broken.gif"};
    });
    doc._path = Doc::GetUnnamedDocText();
    EXPECT_TRUE(pool->ExecuteCommand("SnapPages"));
    std::string refusal;
    for (const std::string& box : recording.boxes)
        refusal += box;
    EXPECT_NE(refusal.find("The document has to be saved first."), std::string::npos) << refusal;
    EXPECT_TRUE(runs.empty());

    doc._path = (Root() / "suite.tvn").string();
    std::vector<std::string> titles, texts;
    const auto look = [&](QWidget* d) {
        titles.push_back(d->windowTitle().toStdString());
        texts.push_back(StaticTexts(d).toStdString());
    };
    InTurn({[&](QWidget* d) {
                look(d);
                ClickButton("OK");
            },
            [&](QWidget* d) {
                look(d);
                ClickButton("OK");
            },
            [&](QWidget* d) {
                look(d);
                d->close();
            }});
    EXPECT_TRUE(pool->ExecuteCommand("SnapPages"));
    MainCommandPool::SetPageImageExporter({});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].folder, Root().string() + "/");
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "Graphic export");
    EXPECT_NE(texts[1].find("broken.gif"), std::string::npos) << texts[1];
    EXPECT_EQ(titles[2], "Graphic export");
    EXPECT_NE(texts[2].find("The following files have been created:"), std::string::npos) << texts[2];
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

TEST_F(FormattingDialogCommandsTest, TheContentCommandRunsTheContentEditorAsOneUndoStep)
{
    doc.Reformat();
    const std::string before = Text();
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_DocContent"));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
    std::string title;
    WhileOpen([&] {
        title = OpenDialog()->windowTitle().toStdString();
        // The active piece's row is selected on opening: a page break goes before it.
        QWidget* button = NamedControl("ff");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickButton("OK");
    });
    EXPECT_TRUE(pool->ExecuteCommand("Dlg_DocContent"));
    EXPECT_EQ(title, "Document content");
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Change document-elements");
    EXPECT_NE(Text().find("NewPage\n"), std::string::npos);
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(FormattingDialogCommandsTest, PolymeterSetsTheChosenMeterOnTheSelectedStavesAsOneStep)
{
    InstallDocumentDialogCommands();
    doc.Reformat();
    CommandManager<Doc> rows(&doc, DocCommandItems(), nullptr);
    rows.Execute(rows.FindIndex("SetPolymeter"));   // no block: nothing is asked
    Piece* piece = doc.GetPiece(0);
    piece->SetBlockSelection(1, 0, 1, 1);
    const std::string before = Text();
    // The compact chooser has no Cancel button: Escape cancels it.
    WhileOpen([&] { QTest::keyClick(OpenDialog(), Qt::Key_Escape); });
    rows.Execute(rows.FindIndex("SetPolymeter"));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
    WhileOpen([&] {
        QWidget* preset = NamedControl("preset5");   // 3/4
        ASSERT_NE(preset, nullptr);
        QTest::mouseClick(preset, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    });
    rows.Execute(rows.FindIndex("SetPolymeter"));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Change meter");
    EXPECT_NE(Text(), before);
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(FormattingDialogCommandsTest, JoiningAsksFirstAndItsUndoStepRedoesWithoutAsking)
{
    RegisterCommandsFolder();
    InstallDocumentDialogCommands();
    ASSERT_GE(ReadOxelText(doc, kFormattingCommandPiece, true), 0);
    const int pieces = doc.NumPieces();
    ASSERT_GE(pieces, 2);
    doc.SetActivePieceIndex(0);
    doc.Reformat();
    TheUndoManager().Clear();
    const std::string before = Text();
    DocFlexCommmander& commands = DocFlexCommmander::Get();
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_FALSE(commands.ExecuteByName("JoinWithNextPiece", &doc));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_TRUE(commands.ExecuteByName("JoinWithNextPiece", &doc));
    EXPECT_EQ(doc.NumPieces(), pieces - 1);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "Join next piece");
    const std::string joined = Text();
    TheUndoManager().Undo();
    EXPECT_EQ(Text(), before);
    TheUndoManager().Redo();   // no dialog: the choice of the step is kept
    EXPECT_EQ(Text(), joined);
}

} // namespace

namespace {

// A merge of staves that the staff limit refuses says why and leaves neither
// a change nor an undo step.
TEST_F(FormattingDialogCommandsTest, ARefusedMergeOfStavesLeavesNoUndoStep)
{
    RegisterCommandsFolder();
    InstallDocumentDialogCommands();
    DlgJoinPieces::ForgetChoices();
    ASSERT_GE(ReadOxelText(doc, kFormattingCommandPiece, true), 0);
    ASSERT_EQ(doc.NumPieces(), 2);
    doc.SetActivePieceIndex(0);
    Piece* first = doc.GetPiece(0);
    while (first->NumStaves() < Piece::kMaxStaves)
        first->AppendStaffWithVoice(1);
    doc.Reformat();
    TheUndoManager().Clear();
    const std::string before = Text();
    WhileOpen([&] {
        ClickButton("Merge staves");
        ClickButton("OK");
    });
    EXPECT_FALSE(DocFlexCommmander::Get().ExecuteByName("JoinWithNextPiece", &doc));
    DlgJoinPieces::ForgetChoices();
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
    EXPECT_EQ(doc.NumPieces(), 2);
    EXPECT_EQ(Text(), before);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("Maximum 128 staves possible!"), std::string::npos) << recording.boxes[0];
}

// Layout passes whose first line breaking fails as a fault of our own would:
// the first formatting after a change breaks, the ones after it work.
class FailingOnceFormatter : public PieceFormatter
{
public:
    void FormatToLines(Piece& piece) override
    {
        if (!failed) {
            failed = true;
            throw std::logic_error("line breaking failed");
        }
        PieceFormatter::FormatToLines(piece);
    }
    bool failed = false;
};

// The visibility dialog's OK step breaks after the staves were hidden: the
// user is told, and the half-done step is taken back to the last byte.
TEST_F(FormattingDialogCommandsTest, AStaffVisibilityStepThatBreaksIsReportedAndLeavesTheDocumentAsItWas)
{
    doc.GetActivePiece()->AppendStaffWithVoice(1);
    doc.Reformat();
    TheUndoManager().Clear();
    const std::string before = Text();
    FailingOnceFormatter formatter;
    ScopedPieceFormatter installed(&formatter);
    WhileOpen([&] {
        auto* list = qobject_cast<QListWidget*>(NamedControl("stafflist"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        list->item(0)->setSelected(false);
        ClickButton("OK");
    });
    pool->ExecuteCommand("Dlg_MasterstaffSelection");
    EXPECT_TRUE(formatter.failed);
    std::string said;
    for (const std::string& box : recording.boxes)
        said += box + "\n";
    EXPECT_NE(said.find("Crash in Dialog"), std::string::npos) << said;
    EXPECT_FALSE(doc.GetActivePiece()->GetStaff(0)->_hide);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
}

// The style files of the program's style folder come as a menu; the picked
// one is read into the document as one undo step, and a menu closed without
// a pick reads nothing and leaves no step.
TEST_F(FormattingDialogCommandsTest, LoadTextstyleReadsTheStyleFilePickedFromTheMenu)
{
    InstallDocumentDialogCommands();
    TempFolder styles;
    TempFolder::Write(styles.Path() / "Alpha.oxel", "NewStyle Alpha { font={\"Arial\" 8 i} }\n");
    TempFolder::Write(styles.Path() / "Beta.oxel", "NewStyle Beta {}\n");
    const std::string keep = ovGetApp()->_stylesFolder;
    ovGetApp()->_stylesFolder = styles.Path().string() + "/";
    TheUndoManager().Clear();
    QStringList offered;
    auto answer = [&offered](const QString& pick) {
        QTimer::singleShot(0, [&offered, pick] {
            QMenu* popup = ActivePopupMenu();
            ASSERT_NE(popup, nullptr) << "no menu opened";
            offered.clear();
            for (QAction* action : popup->actions())
                if (!action->isSeparator())
                    offered << action->text();
            for (QAction* action : popup->actions())
                if (!pick.isEmpty() && action->text() == pick)
                    action->trigger();
            popup->close();
        });
    };
    answer("");
    EXPECT_FALSE(DocFlexCommmander::Get().ExecuteByName("LoadTextstyle", &doc));
    EXPECT_EQ(offered, (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(TheUndoManager().GetUndoNames(), "");
    EXPECT_FALSE(doc._pTextStyles->HasStyle("Beta"));

    answer("Beta");
    EXPECT_TRUE(DocFlexCommmander::Get().ExecuteByName("LoadTextstyle", &doc));
    EXPECT_TRUE(doc._pTextStyles->HasStyle("Beta"));
    EXPECT_FALSE(doc._pTextStyles->HasStyle("Alpha"));
    EXPECT_NE(TheUndoManager().GetUndoNames(), "");
    TheUndoManager().Undo();
    EXPECT_FALSE(doc._pTextStyles->HasStyle("Beta"));
    ovGetApp()->_stylesFolder = keep;
}

} // namespace
