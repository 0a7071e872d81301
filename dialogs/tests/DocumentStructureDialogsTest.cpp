// Tests of the table-of-contents, join and split dialogs and of the page
// view and grid dialogs on documents read from Oxel: the choices kept for
// the run, the commands that wait for them, one undo step after OK and none
// after Cancel.
#include "dialogs/DocumentStructureDialogs.h"
#include "dialogs/ViewDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const char* const kStructureSixBars = "Music\nVoice\n Time{4/4} 1c | 1d | 1e | 1f | 1g | 1a |\nEnd\nEnd\n";

class DocumentStructureDialogsTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        DlgCreateTableOfContents::ForgetChoices();
        DlgJoinPieces::ForgetChoices();
        DlgSplitPiece::ForgetListPosition();
        saved = {AppSettings::_clientColor, AppSettings::_paperColor, AppSettings::_usePaperBitmap,
                 AppSettings::_showHairCross, AppSettings::_overlayGrid};
    }
    void TearDown() override
    {
        AppSettings::_clientColor = saved.client;
        AppSettings::_paperColor = saved.paper;
        AppSettings::_usePaperBitmap = saved.bitmap;
        AppSettings::_showHairCross = saved.cross;
        AppSettings::_overlayGrid = saved.overlay;
        NotationDialogFixture::TearDown();
    }
    static void ClickGroupRadio(ovDialog& d, const char* group, int index)
    {
        RadioGroup* g = d.RadioGroups().Find(group);
        ASSERT_NE(g, nullptr) << group;
        QWidget* w = WidgetOf(g->Members().at(static_cast<size_t>(index))->Handle());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
    static void ClickNamed(const char* name)
    {
        QWidget* w = NamedControl(name);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }

    struct Saved
    {
        int client;
        int paper;
        bool bitmap;
        bool cross;
        bool overlay;
    } saved{};
};

TEST_F(DocumentStructureDialogsTest, TheTableDialogOffersReplacingOnlyAnExistingTableAndKeepsTheSortOrder)
{
    Read(std::string(kTwoBarPiece) + kTwoBarPiece);
    {
        DlgCreateTableOfContents d(*doc);
        bool replaceOn = true, pageOrder = false;
        WhileOpen([&] {
            replaceOn = IsWindowEnabled(d.GetItem("rep"));
            pageOrder = d.GetGroupSelection("a") == 1;
            ClickGroupRadio(d, "a", 0);
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_FALSE(replaceOn);
        EXPECT_TRUE(pageOrder);
        EXPECT_FALSE(d.Replace());
        EXPECT_TRUE(DlgCreateTableOfContents::Alphabetic());
    }
    doc->CreateTableOfContents(false, true, false);
    DlgCreateTableOfContents again(*doc);
    bool replaceOn = false, replaceTicked = false, alphabetic = false;
    WhileOpen([&] {
        replaceOn = IsWindowEnabled(again.GetItem("rep"));
        replaceTicked = Checked(again, "rep");
        alphabetic = again.GetGroupSelection("a") == 0;
        ClickButton("Cancel");
    });
    EXPECT_EQ(again.DoModal(), 0);
    EXPECT_TRUE(replaceOn);
    EXPECT_TRUE(replaceTicked);
    EXPECT_TRUE(alphabetic);
}

TEST_F(DocumentStructureDialogsTest, JoiningAsksOnlyWithTwoPiecesAndConcatenatesTheNextPiece)
{
    Read(kTwoBarPiece);
    EXPECT_EQ(RunJoinPieces(*doc), 0);   // no dialog was opened: it would wait here
    Read(std::string(kTwoBarPiece) + kTwoBarPiece);
    doc->SetActivePieceIndex(0);
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(RunJoinPieces(*doc), 1);
    ASSERT_EQ(doc->NumPieces(), 1);
    EXPECT_EQ(doc->GetPiece(0)->NumBars(), 4);
}

TEST_F(DocumentStructureDialogsTest, ShiftShowsThePieceCountFromThenOnAndATooLargeCountTakesEveryPiece)
{
    std::string four;
    for (int i = 0; i < 4; ++i)
        four += kTwoBarPiece;
    Read(four);
    doc->SetActivePieceIndex(0);
    bool shownFirst = true, shownWithShift = false;
    WhileOpen([&] {
        shownFirst = NamedControl("num") != nullptr;
        ClickButton("Cancel");
    });
    EXPECT_EQ(RunJoinPieces(*doc), 0);
    recording.shift = true;
    WhileOpen([&] {
        shownWithShift = NamedControl("num") != nullptr;
        ClickButton("Cancel");
    });
    EXPECT_EQ(RunJoinPieces(*doc), 0);
    recording.shift = false;
    EXPECT_EQ(doc->NumPieces(), 4);
    WhileOpen([&] {
        auto* field = qobject_cast<QLineEdit*>(NamedControl("num"));
        ASSERT_NE(field, nullptr);   // still shown without Shift
        field->setText("7");
        ClickButton("OK");
    });
    EXPECT_EQ(RunJoinPieces(*doc), 1);
    EXPECT_FALSE(shownFirst);
    EXPECT_TRUE(shownWithShift);
    EXPECT_EQ(DlgJoinPieces::Count(), 4);
    EXPECT_EQ(doc->NumPieces(), 3);   // the active piece took the next one
}

// A merge that would pass the staff limit is refused after OK with the reason,
// before the command that would make its undo step runs; with room it goes on.
TEST_F(DocumentStructureDialogsTest, AMergeOfTooManyStavesIsRefusedBeforeTheCommandRuns)
{
    Read(std::string(kTwoBarPiece) + kTwoBarPiece);
    doc->SetActivePieceIndex(0);
    Piece* first = doc->GetPiece(0);
    while (first->NumStaves() < Piece::kMaxStaves)
        first->AppendStaffWithVoice(1);
    WhileOpen([&] {
        ClickButton("Merge staves");
        ClickButton("OK");
    });
    EXPECT_FALSE(AskJoinPieces(*doc));
    EXPECT_EQ(DlgJoinPieces::Kind(), 1);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("Maximum 128 staves possible!"), std::string::npos) << recording.boxes[0];
    EXPECT_EQ(doc->NumPieces(), 2);
    EXPECT_EQ(doc->GetPiece(0)->NumStaves(), Piece::kMaxStaves);
    EXPECT_EQ(UndoNames(), "");

    Read(std::string(kTwoBarPiece) + kTwoBarPiece);
    doc->SetActivePieceIndex(0);
    WhileOpen([&] { ClickButton("OK"); });   // the merge is offered again
    EXPECT_TRUE(AskJoinPieces(*doc));
    EXPECT_EQ(recording.boxes.size(), 1u);
    EXPECT_EQ(doc->NumPieces(), 2);   // asking alone changes nothing
}

TEST_F(DocumentStructureDialogsTest, SplittingTakesTheEditedBarsAsOneUndoStep)
{
    Read(kStructureSixBars);
    const std::string before = Text();
    WhileOpen([&] {
        auto* field = qobject_cast<QLineEdit*>(NamedControl("num"));
        ASSERT_NE(field, nullptr);
        field->setText("2,4");
        ClickButton("OK");
    });
    EXPECT_EQ(RunSplitPiece(*doc), 1);
    ASSERT_EQ(doc->NumPieces(), 3);
    EXPECT_EQ(doc->GetPiece(0)->NumBars(), 2);
    EXPECT_EQ(UndoNames(), "Split Piece");
    Undo();
    EXPECT_EQ(Text(), before);
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_EQ(RunSplitPiece(*doc), 0);
    EXPECT_EQ(doc->NumPieces(), 1);
}

TEST_F(DocumentStructureDialogsTest, PrevAndNextWalkTheListAndKeepThePositionForTheRun)
{
    Read(kStructureSixBars);
    Piece& piece = *doc->GetPiece(0);
    struct Step
    {
        const char* button;
        const char* shown;
        int position;
    };
    const Step steps[] = {{"next", "2", 0}, {"next", "5", 1}, {"next", "2", 0}, {"prev", "5", 1}};
    std::string bars = "2,5";
    int remove = 1;
    DlgSplitPiece d(piece, bars, remove);
    std::vector<std::string> shown;
    std::vector<int> positions;
    WhileOpen([&] {
        for (const Step& step : steps) {
            Click(d, step.button);
            shown.push_back(FieldText(d, "ib"));
            positions.push_back(DlgSplitPiece::ListPosition());
        }
        ClickButton("Cancel");
    });
    d.DoModal();
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(shown[i], steps[i].shown) << i;
        EXPECT_EQ(positions[i], steps[i].position) << i;
    }
    ASSERT_FALSE(piece._selectedBlocks.empty());
    EXPECT_EQ(piece._selectedBlocks.front().firstBar, 4);   // bar 5 starts at index 4
    EXPECT_EQ(piece._selectedBlocks.front().lastBar, 5);
    // A position left from a longer list starts the next walk at the first entry.
    std::string shorter = "3,4";
    DlgSplitPiece::ForgetListPosition();
    DlgSplitPiece e(piece, shorter, remove);
    std::string first;
    WhileOpen([&] {
        Click(e, "prev");
        Click(e, "next");
        Click(e, "next");
        Click(e, "next");
        first = FieldText(e, "ib");
        ClickButton("Cancel");
    });
    e.DoModal();
    EXPECT_EQ(first, "3");
}

TEST_F(DocumentStructureDialogsTest, TheGridDialogIsOneUndoStepAndAnEmptySpacingBecomesFiveMillimetres)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_EQ(RunGridDialog(*doc), 0);
    EXPECT_EQ(UndoNames(), "");
    WhileOpen([&] {
        ClickNamed("act1");
        ClickNamed("act2");
        auto* dx = qobject_cast<QLineEdit*>(NamedControl("dx"));
        auto* dy = qobject_cast<QLineEdit*>(NamedControl("dy"));
        ASSERT_TRUE(dx && dy);
        dx->setText("0");
        dy->setText("x");
        ClickButton("OK");
    });
    EXPECT_EQ(RunGridDialog(*doc), 1);
    EXPECT_TRUE(doc->_pageGrid.visible);
    EXPECT_TRUE(doc->_pageGrid.active);
    EXPECT_TRUE(doc->_staffGrid.active);
    EXPECT_EQ(doc->_pageGrid.delta.x, 500);
    EXPECT_EQ(doc->_pageGrid.delta.y, 500);
    EXPECT_EQ(UndoNames(), "Setup grid");
    Undo();
    EXPECT_FALSE(doc->_pageGrid.visible);
    EXPECT_EQ(Text(), before);
    WhileOpen([&] {
        auto* dx = qobject_cast<QLineEdit*>(NamedControl("dx"));
        ASSERT_NE(dx, nullptr);
        dx->setText("7,5");
        ClickButton("OK");
    });
    EXPECT_EQ(RunGridDialog(*doc), 1);
    EXPECT_EQ(doc->_pageGrid.delta.x, 750);
}

TEST_F(DocumentStructureDialogsTest, ThePageViewDialogStoresThePaperChoiceOnlyOnOk)
{
    AppSettings::_usePaperBitmap = true;
    DlgBookView cancelled;
    WhileOpen([&] {
        ClickGroupRadio(cancelled, "bg", 1);
        ClickButton("Cancel");
    });
    EXPECT_EQ(cancelled.DoModal(), 0);
    EXPECT_TRUE(AppSettings::_usePaperBitmap);
    DlgBookView d;
    bool bitmapShown = false;
    WhileOpen([&] {
        bitmapShown = d.GetGroupSelection("bg") == 0;
        ClickGroupRadio(d, "bg", 1);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(bitmapShown);
    EXPECT_FALSE(AppSettings::_usePaperBitmap);
}

// The grid dialog's step is recorded for every OK, also one that changes
// nothing; the voice colour dialog changes nothing whichever way it ends.
TEST_F(DocumentStructureDialogsTest, AnUnchangedGridIsStillOneStepAndTheVoiceColoursChangeNothing)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(RunGridDialog(*doc), 1);
    EXPECT_EQ(UndoNames(), "Setup grid");
    EXPECT_EQ(Text(), before);
    for (const char* button : {"OK", "Cancel"}) {
        DlgVoiceColor d;
        std::string title;
        WhileOpen([&] {
            title = OpenDialog()->windowTitle().toStdString();
            ClickButton(button);
        });
        EXPECT_EQ(d.DoModal(), std::string(button) == "OK" ? 1 : 0);
        EXPECT_EQ(title, "Stimmenfarben");
    }
    EXPECT_EQ(UndoNames(), "Setup grid");
    EXPECT_EQ(Text(), before);
}

} // namespace
