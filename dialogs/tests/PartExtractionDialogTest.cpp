// Tests of the part extraction dialog on a score of three staves: the
// first staff chosen on opening, OK without a staff stores nothing, one undo step for
// OK and for "Accept changes", the paper buttons, the enabling and the
// smallest staff height.
#include "dialogs/PartExtractionDialog.h"

#include "Lib/Controls.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/PartExtractionData.h"
#include "document/Piece.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const char* const kPartThreeStaves = "Music\nStaff{name=\"Flute\"}\nStaff{name=\"Oboe\"}\nStaff\n"
                                 "Voice\n Time{4/4} c d e f |\nEnd\nVoice\n c d e f |\nEnd\nVoice\n c d e f |\nEnd\nEnd\n";

class PartExtractionDialogTest : public NotationDialogFixture
{
protected:
    void ReadScore()
    {
        Read(kPartThreeStaves);
        doc->_partExtraction.ResetFromDocument(*doc);
        doc->Reformat();
        TheUndoManager().Clear();
    }
    Piece& ThePiece() { return *doc->GetPiece(0); }
    PartDefinition& Part() { return doc->_partExtraction.GetPart(0); }
    PartExtractionSettings& Settings() { return doc->_partExtraction.GetSettings(0); }
    static ovListBox* Staves(ovDialog& d) { return dynamic_cast<ovListBox*>(d.GetControl("staves")); }
};

TEST_F(PartExtractionDialogTest, RowsNameTheStavesAndEveryOpeningChoosesTheFirstStaffAlone)
{
    ReadScore();
    EXPECT_EQ(DlgPartExtraction::StaffRowText("", 3), "System 3");
    // Whatever the last extraction chose, the dialog opens on the first staff;
    // OK without touching the list keeps just that one.
    for (const std::vector<int32_t>& last : {std::vector<int32_t>{1, 2}, std::vector<int32_t>{}, std::vector<int32_t>{0, 2}}) {
        Part().selection = last;
        DlgPartExtraction d(&ThePiece(), &Part(), &Settings());
        std::vector<bool> chosen;
        std::string third;
        WhileOpen([&] {
            for (int i = 0; i < 3; ++i)
                chosen.push_back(Staves(d)->IsSelected(i));
            third = Staves(d)->GetItemText(2);
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(chosen, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(third, "System 3");
        EXPECT_EQ(Part().selection, (std::vector<int32_t>{0}));
    }
}

TEST_F(PartExtractionDialogTest, OkWithoutAStaffStoresNothing)
{
    ReadScore();
    const std::string before = Text();
    DlgPartExtraction d(&ThePiece(), &Part(), &Settings());
    WhileOpen([&] {
        Click(d, "none");
        Click(d, "symm");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(d.NoneSelected());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(PartExtractionDialogTest, OkIsOneStepWithPaperHeightAndEnabling)
{
    ReadScore();
    const std::string before = Text();
    const size_t problems = ovGetApp()->_problems.Count();
    DlgPartExtraction d(&ThePiece(), &Part(), &Settings());
    std::string width, height;
    bool heightEnabled = true, minsepEnabled = true;
    WhileOpen([&] {
        Click(d, "all");
        Click(d, "a5q");
        width = FieldText(d, "w");
        height = FieldText(d, "h");
        if (Checked(d, "h1"))
            Click(d, "h1");
        heightEnabled = IsWindowEnabled(d.GetItem("h2"));
        Click(d, "h1");
        SetField(d, "h2", "1,5");
        if (Checked(d, "coll"))
            Click(d, "coll");
        minsepEnabled = IsWindowEnabled(d.GetItem("minsep"));
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(width, "210");
    EXPECT_EQ(height, "148");
    EXPECT_FALSE(heightEnabled);
    EXPECT_FALSE(minsepEnabled);
    EXPECT_EQ(Part().selection, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Settings().pageW, 21000);
    EXPECT_EQ(Settings().pageH, 14800);
    EXPECT_EQ(Settings().normalHeight, 200);
    EXPECT_FALSE(Settings().autoStaffDist);
    ASSERT_GT(ovGetApp()->_problems.Count(), problems);
    EXPECT_EQ(ovGetApp()->_problems.Newest(), "staff size to small (corrected to 2mm)");
    EXPECT_EQ(UndoNames(), "Setup partextraction");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(PartExtractionDialogTest, AcceptedChangesStayAfterCancelAsOneStep)
{
    ReadScore();
    const std::string before = Text();
    const bool symmetric = Settings().symmetricLayout;
    DlgPartExtraction d(&ThePiece(), &Part(), &Settings());
    WhileOpen([&] {
        Click(d, "symm");
        Click(d, "take");
        Click(d, "delbrk");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Settings().symmetricLayout, !symmetric);
    EXPECT_EQ(UndoNames(), "Set partextraction-options");
    Undo();
    EXPECT_EQ(Text(), before);
}

// Runs `fn` once a dialog other than `outer` is shown over it.
void WhileBarNumbersOpen(QWidget* outer, std::function<void()> fn)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, outer, fn] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d == outer || !d->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fn();
    });
    timer->start();
}

TEST_F(PartExtractionDialogTest, MultibarRestsAndBarNumbersReachTheSettingsAndTheNativeFile)
{
    ReadScore();
    Settings().flag = true;
    Settings().formatValue = 5;
    Settings().formatFlag = false;
    DlgPartExtraction d(&ThePiece(), &Part(), &Settings());
    bool shownMultiRests = false;
    WhileOpen([&] {
        shownMultiRests = Checked(d, "multirest");
        Click(d, "multirest");
        WhileBarNumbersOpen(OpenDialog(), [] {
            QWidget* line = NamedControl("line");
            ASSERT_NE(line, nullptr);
            QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            ClickButton("OK");
        });
        Click(d, "bnd");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(shownMultiRests);
    EXPECT_FALSE(Settings().flag);
    EXPECT_TRUE(Settings().formatFlag);
    EXPECT_EQ(Settings().formatValue, 5);
    EXPECT_EQ(UndoNames(), "Setup partextraction");

    // Saved in the native format and read back, the values stay.
    const std::string bytes = snapshots.TakeDoc(*doc);
    Doc back;
    snapshots.RestoreDoc(back, bytes);
    ASSERT_FALSE(back._partExtraction.settings.empty());
    EXPECT_FALSE(back._partExtraction.GetSettings(0).flag);
    EXPECT_TRUE(back._partExtraction.GetSettings(0).formatFlag);
    EXPECT_EQ(back._partExtraction.GetSettings(0).formatValue, 5);
}

TEST_F(PartExtractionDialogTest, BarNumbersChosenAndThenCancelledLeaveTheSettingsAsTheyWere)
{
    ReadScore();
    const std::string before = Text();
    Settings().formatValue = 5;
    Settings().formatFlag = false;
    DlgPartExtraction d(&ThePiece(), &Part(), &Settings());
    WhileOpen([&] {
        WhileBarNumbersOpen(OpenDialog(), [] {
            QTest::mouseClick(NamedControl("line"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
            ClickButton("OK");
        });
        Click(d, "bnd");
        Click(d, "multirest");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_FALSE(Settings().formatFlag);
    EXPECT_TRUE(Settings().flag);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

} // namespace
