// Tests of the score wizard (favourites file, both modes) and of the
// ensemble chooser, driven through their real controls.
#include "dialogs/ScoreWizard.h"

#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Ensemble.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "testing/Golden.h"

#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

class ScoreWizardTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        InstallInstruments();
        DlgScoreWizard::_lastGroup = 0;
        std::filesystem::remove(DlgScoreWizard::FavoritesPath());
    }
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static QListWidget* List(ovDialog& d, const char* name)
    {
        return qobject_cast<QListWidget*>(WidgetOf(d.GetItem(name)));
    }
    // A click on a row, as a user selects it.
    static void ClickRow(QListWidget* list, int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    }
    static void ClickRow(ovDialog& d, const char* name, int row) { ClickRow(List(d, name), row); }
    static int Rows(ovDialog& d, const char* name) { return List(d, name)->count(); }
    static std::string RowText(ovDialog& d, const char* name, int row)
    {
        return dynamic_cast<ovListBox*>(d.GetControl(name))->GetItemText(row);
    }
};

TEST_F(ScoreWizardTest, WithoutAFavouritesFileTheDefinitionsFavouritesAreShownAndOkWritesThem)
{
    DlgScoreWizard d(0);
    std::vector<std::string> favourites;
    WhileOpen([&] {
        for (int i = 0; i < Rows(d, "instr"); ++i)
            favourites.push_back(RowText(d, "instr", i));
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_GE(favourites.size(), 3u);
    EXPECT_EQ(favourites[0], "Flute");
    std::string expected = "favorite_instruments = {\n";
    for (int i : d.Instruments().GetGroup(0).instruments)
        expected += "'" + d.Instruments().GetInstrument(i).key + "', ";
    EXPECT_EQ(FileText(DlgScoreWizard::FavoritesPath()), expected + "}\n");
    EXPECT_EQ(expected.rfind("favorite_instruments = {\n'Fl', 'Ob', ", 0), 0u);
}

TEST_F(ScoreWizardTest, AnEmptyTableLeavesOkDisabledInSingleModeUntilAnInstrumentIsChosen)
{
    WriteFile(DlgScoreWizard::FavoritesPath(), "favorite_instruments = { }\n");
    DlgScoreWizard d(1);
    int rows = -1;
    bool okAtFirst = true, okLater = false;
    WhileOpen([&] {
        rows = Rows(d, "instr");
        okAtFirst = ButtonOf(OpenDialog(), "OK")->isEnabled();
        ClickRow(d, "grp", 1);
        ClickRow(d, "instr", 0);
        okLater = ButtonOf(OpenDialog(), "OK")->isEnabled();
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okLater);
    ASSERT_EQ(d.Chosen().size(), 1u);
    EXPECT_EQ(d.Chosen()[0].id, d.Instruments().GetInstrument(d.Instruments().GetGroup(1).instruments[0]).key);
}

TEST_F(ScoreWizardTest, DoublesAreKeptAndCancelForgetsARemovedFavourite)
{
    WriteFile(DlgScoreWizard::FavoritesPath(), "favorite_instruments = {'Fl', 'Fl', 'Ob', }\n");
    const std::string before = FileText(DlgScoreWizard::FavoritesPath());
    DlgScoreWizard d(0);
    int rows = 0, rowsAfter = 0;
    WhileOpen([&] {
        rows = Rows(d, "instr");
        ClickRow(d, "instr", 2);
        Click(d, "fav");
        rowsAfter = Rows(d, "instr");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(rowsAfter, 2);
    EXPECT_EQ(FileText(DlgScoreWizard::FavoritesPath()), before);
}

TEST_F(ScoreWizardTest, AnIdentifierWithAnApostropheCannotBreakOrRunTheFile)
{
    WriteFile(DlgScoreWizard::FavoritesPath(), "favorite_instruments = {'Fl'}\n");
    DlgScoreWizard d(0);
    // An instrument whose identifier would end the string and add code.
    const_cast<InstrumentTable&>(d.Instruments())._instruments.front().key = "x', os.exit(1), '\\";
    const_cast<InstrumentTable&>(d.Instruments())._groups.front().instruments = {0};
    const std::string text = d.FavoritesText();
    EXPECT_EQ(text, "favorite_instruments = {\n'x\\', os.exit(1), \\'\\\\', }\n");
}

TEST_F(ScoreWizardTest, TheScoreListIsBuiltMovedAndTrimmed)
{
    DlgScoreWizard d(0);
    std::string lastAfterRemove;
    int selectedAfterRemove = -1;
    WhileOpen([&] {
        for (int row : {0, 1, 2}) {
            ClickRow(d, "instr", row);
            Click(d, "add");
        }
        ClickRow(d, "score", 2);
        Click(d, "up");
        Click(d, "del");   // the moved one, now at row 1
        selectedAfterRemove = List(d, "score")->currentRow();
        ClickRow(d, "score", 1);
        Click(d, "del");   // the last row: the new last row is selected
        lastAfterRemove = RowText(d, "score", List(d, "score")->currentRow());
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_EQ(d.Chosen().size(), 1u);
    EXPECT_EQ(selectedAfterRemove, 1);
    EXPECT_EQ(d.Chosen()[0].id, "Fl");
}

TEST_F(ScoreWizardTest, ADoubleClickInSingleModeChoosesAndCloses)
{
    DlgScoreWizard d(1);
    WhileOpen([&] {
        QListWidget* list = List(d, "instr");
        ClickRow(list, 1);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_EQ(d.Chosen().size(), 1u);
    EXPECT_EQ(d.Chosen()[0].id, "Ob");
}

TEST_F(ScoreWizardTest, TheGroupShownLastIsShownFirst)
{
    {
        DlgScoreWizard d(1);
        WhileOpen([&] {
            ClickRow(d, "grp", 3);
            ClickButton("Cancel");
        });
        d.DoModal();
    }
    DlgScoreWizard d(1);
    int group = -1;
    WhileOpen([&] {
        group = List(d, "grp")->currentRow();
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(group, 3);
}

TEST_F(ScoreWizardTest, TheWizardsInstrumentsBecomeANewPiece)
{
    Read(kTwoBarPiece);
    WhileOpen([&] {
        QWidget* instr = NamedControl("instr");
        ASSERT_NE(instr, nullptr);
        ClickRow(qobject_cast<QListWidget*>(instr), 1);
        QTest::mouseClick(NamedControl("add"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickRow(qobject_cast<QListWidget*>(instr), 0);
        QTest::mouseClick(NamedControl("add"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickButton("OK");
    });
    EXPECT_TRUE(AddPieceByKind(*doc, 3));
    ASSERT_EQ(doc->NumPieces(), 2);
    EXPECT_EQ(doc->GetPiece(1)->NumStaves(), 2);
    EXPECT_EQ(doc->GetPiece(1)->GetStaff(0)->_name.rfind("Ob", 0), 0u) << doc->GetPiece(1)->GetStaff(0)->_name;
}

TEST_F(ScoreWizardTest, AWizardClosedWithoutInstrumentsAddsNoPiece)
{
    Read(kTwoBarPiece);
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_FALSE(AddPieceByKind(*doc, 3));
    EXPECT_EQ(doc->NumPieces(), 1);
    EXPECT_FALSE(AddPieceByKind(*doc, 1));
}

TEST_F(ScoreWizardTest, TheEnsembleChooserSkipsHeadingsAndRemembersTheRow)
{
    TheEnsembleList()._entries = {{"unused", "", "Fl"},
                                  {"-Woodwinds", "", ""},
                                  {"Wind duo", "", "Fl,Ob"},
                                  {"Wind trio", "", "Fl,Ob,Cl"}};
    DlgEnsemble::_lastRow = 0;
    Read(kTwoBarPiece);
    int first = -1, afterHeading = -1;
    WhileOpen([&] {
        QListWidget* list = qobject_cast<QListWidget*>(NamedControl("lb1"));
        first = list->currentRow();
        ClickRow(list, 2);
        ClickRow(list, 0);   // a heading keeps the previous row
        afterHeading = list->currentRow();
        ClickButton("OK");
    });
    EXPECT_TRUE(AddPieceByKind(*doc, 2));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(afterHeading, 2);
    EXPECT_EQ(doc->NumPieces(), 2);
    EXPECT_EQ(DlgEnsemble::_lastRow, 2);
    TheEnsembleList()._entries.clear();
}

} // namespace

namespace {

TEST_F(ScoreWizardTest, AnAddedPieceIsOneUndoStepAndACancelledChoiceNone)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    WhileOpen([&] { ClickButton("Cancel"); });
    AddChosenPieceAsUndoStep(doc.get(), 3);
    EXPECT_EQ(UndoNames(), "");
    WhileOpen([&] {
        auto* instr = qobject_cast<QListWidget*>(NamedControl("instr"));
        ASSERT_NE(instr, nullptr);
        ClickRow(instr, 0);
        QTest::mouseClick(NamedControl("add"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickButton("OK");
    });
    AddChosenPieceAsUndoStep(doc.get(), 3);
    EXPECT_EQ(doc->NumPieces(), 2);
    EXPECT_EQ(UndoNames(), "Add new piece");
    Undo();
    EXPECT_EQ(Text(), before);
}

} // namespace
