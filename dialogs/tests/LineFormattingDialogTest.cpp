// Tests of the line formatting dialog and the locking dialogs on pieces read
// from Oxel: the values set through the named controls reach the piece in one
// undo step that undo takes back byte for byte; Cancel changes nothing; the
// list of fixed lines is checked and cut to the piece; the break marks by
// bar number and by bar index.
#include "dialogs/LineFormattingDialog.h"
#include "dialogs/LockingDialogs.h"
#include "dialogs/PiecePlacementDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/text/Language.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include <QTabBar>

#include <memory>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const char* const kTenBars = "Music\n"
                             "Voice\n Time{4/4} 1c | 1d | 1e | 1f | 1g | 1a | 1b | 1c | 1d | 1e |\nEnd\n"
                             "End\n";

class LineFormattingDialogTest : public NotationDialogFixture
{
protected:
    // The piece laid out, as the score window has it before a dialog opens.
    void Read(const std::string& text)
    {
        NotationDialogFixture::Read(text);
        doc->Reformat();
    }
    Piece& ThePiece() { return *doc->GetPiece(0); }
    static void ClickGroupRadio(ovDialog& d, const char* group, int index)
    {
        RadioGroup* g = d.RadioGroups().Find(group);
        ASSERT_NE(g, nullptr) << group;
        ASSERT_LT(static_cast<size_t>(index), g->Members().size());
        QWidget* w = WidgetOf(g->Members()[static_cast<size_t>(index)]->Handle());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
    static bool Enabled(ovDialog& d, const char* name) { return IsWindowEnabled(d.GetItem(name)); }
    static std::vector<int> Marks(const Piece& p)
    {
        std::vector<int> marks;
        for (int i = 0; i < p.NumBars(); ++i)
            marks.push_back(p.GetBarList().GetBar(static_cast<unsigned>(i))->_lineBreakWish);
        return marks;
    }
};

// A dialog whose indentation prompt answers with a set text.
class ScriptedLinebreaks : public DlgLinebreaks_
{
public:
    using DlgLinebreaks_::DlgLinebreaks_;
    bool EditIndentationText(std::string& text) override
    {
        offered.push_back(text);
        text = answer;
        return true;
    }
    std::string answer;
    std::vector<std::string> offered;
};

TEST_F(LineFormattingDialogTest, OkStoresBreaksAndIndentationAsOneUndoStepThatUndoTakesBack)
{
    Read(kTenBars);
    const std::string before = Text();
    DlgLinebreaks_ d(ThePiece(), -1);
    WhileOpen([&] {
        ClickGroupRadio(d, "fmt12", 1);
        SetField(d, "constbars", "3");
        Click(d, "kbo");
        SetField(d, "linebars", "4,4,4");
        SetField(d, "breaks", "3 5");
        SetField(d, "nobreaks", "7;1;99");
        ClickGroupRadio(d, "autoind", 1);
        SetField(d, "ind1", "12,5");
        SetField(d, "ind2", "3");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    Piece& p = ThePiece();
    EXPECT_EQ(p._lineBreakMode, 2);
    EXPECT_EQ(p._barsPerLine, 3);
    EXPECT_FALSE(p._keepBarsOpen);
    EXPECT_EQ(std::vector<int>(p._savedSystems.begin(), p._savedSystems.end()), (std::vector<int>{4, 4, 2}));
    // Bar number 3 is index 2; bar 1 (the first) and 99 name no bar to mark.
    EXPECT_EQ(Marks(p), (std::vector<int>{0, 0, 1, 0, 1, 0, -1, 0, 0, 0}));
    EXPECT_FALSE(p._autoIndent);
    EXPECT_EQ(p._leftIndent, (std::vector<int>{1250, 300}));
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(LineFormattingDialogTest, OkWithoutChangesStillRecordsOneStepAndTheGreedyModeBecomesAutomatic)
{
    Read(kTenBars);
    ThePiece()._lineBreakMode = 1;
    DlgLinebreaks d(ThePiece(), 0);
    bool automatic = false, stretchOn = false, barsOn = true;
    WhileOpen([&] {
        automatic = d.GetGroupSelection("fmt12") == 0;
        stretchOn = Enabled(d, "stretch");
        barsOn = Enabled(d, "constbars");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(automatic);
    EXPECT_TRUE(stretchOn);
    EXPECT_FALSE(barsOn);
    EXPECT_EQ(ThePiece()._lineBreakMode, 0);
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
}

TEST_F(LineFormattingDialogTest, InvalidFixedLinesKeepTheDialogOpenWithAMessage)
{
    Read(kTenBars);
    const std::string before = Text();
    for (const char* typed : {"4,0,3", "4,,3", "-2"}) {
        DlgLinebreaks d(ThePiece(), 0);
        bool stillOpen = false;
        WhileOpen([&] {
            SetField(d, "linebars", typed);
            ClickButton("OK");
            stillOpen = OpenDialog() != nullptr;
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0) << typed;
        EXPECT_TRUE(stillOpen) << typed;
    }
    ASSERT_EQ(recording.boxes.size(), 3u);
    EXPECT_NE(recording.boxes[0].find("Invalid entries in field 'lines with predefined bars'"), std::string::npos);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(LineFormattingDialogTest, FixedLinesAreCutToThePiece)
{
    struct Case
    {
        std::vector<int> typed;
        std::vector<int> stored;
    };
    const Case cases[] = {{{4, 4, 4}, {4, 4, 2}}, {{4, 6, 3, 2}, {4, 6}}, {{3, 3}, {3, 3}}, {{10, 1}, {10}}};
    for (const Case& c : cases)
        EXPECT_EQ(DlgLinebreaks::CutLineBars(c.typed, 10), c.stored);
    EXPECT_EQ(DlgLinebreaks::ParseLineBars("4, x ,2"), (std::vector<int>{4, 0, 2}));
    EXPECT_TRUE(DlgLinebreaks::LineBarsTextValid(" "));
    EXPECT_FALSE(DlgLinebreaks::LineBarsTextValid("3,"));
}

TEST_F(LineFormattingDialogTest, IndividualIndentationsComeFromTheSetupPromptAndReachThePieceOnOk)
{
    Read(kTenBars);
    ThePiece()._leftIndent = {500};
    ScriptedLinebreaks d(ThePiece(), -1);
    d.answer = "20, 10,5";
    bool setupOn = false;
    WhileOpen([&] {
        ClickGroupRadio(d, "autoind", 2);
        setupOn = Enabled(d, "lskp");
        Click(d, "lskp");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(setupOn);
    ASSERT_EQ(d.offered.size(), 1u);
    EXPECT_EQ(d.offered[0], "5");
    EXPECT_EQ(ThePiece()._leftIndent, (std::vector<int>{2000, 1000, 500}));
}

TEST_F(LineFormattingDialogTest, CancelChangesNothingAndTheTabPageIsRemembered)
{
    Read(kTenBars);
    const std::string before = Text();
    {
        DlgLinebreaks d(ThePiece(), 1);
        WhileOpen([&] {
            SetField(d, "linebars", "2,2");
            ClickGroupRadio(d, "autoind", 1);
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
    }
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(DlgLinebreaks::RememberedPage(), 1);
    DlgLinebreaks again(ThePiece(), -1);
    int shown = -1;
    WhileOpen([&] {
        shown = dynamic_cast<ovTabControl*>(again.GetControl("tc"))->GetCurSel();
        ClickButton("Cancel");
    });
    again.DoModal();
    EXPECT_EQ(shown, 1);
}

TEST_F(LineFormattingDialogTest, TheBreakMarksShowTheDisplayedBarNumbers)
{
    Read(kTenBars);
    Piece& p = ThePiece();
    DlgLinebreaks::SetLineBreakMarks(p, "2,4\t6", "8");
    EXPECT_EQ(DlgLinebreaks::BreakMarkText(p, 1), "2 4 6");
    EXPECT_EQ(DlgLinebreaks::BreakMarkText(p, -1), "8");
    DlgLinebreaks::SetLineBreakMarks(p, "", "x 0 11");
    EXPECT_EQ(Marks(p), std::vector<int>(10, 0));
}

TEST_F(LineFormattingDialogTest, LockingSetsOnlyTheNotesBitAndAnUnchangedOkRecordsNothing)
{
    Read(kTenBars);
    ThePiece()._locks = 6;
    const std::string before = Text();
    {
        DlgFixing d(ThePiece());
        WhileOpen([&] { ClickButton("OK"); });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(d.Flags(), 6);
    }
    WhileOpen([&] {
        auto* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        QWidget* box = NamedControl("not");
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickButton("OK");
    });
    EXPECT_EQ(RunLocking(ThePiece()), 1);
    EXPECT_EQ(ThePiece()._locks, 7);
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
    Undo();
    EXPECT_EQ(ThePiece()._locks, 6);
    EXPECT_EQ(Text(), before);
}

TEST_F(LineFormattingDialogTest, LockingAllPiecesInExtendedModeAppliesEvenWithoutAChange)
{
    Read(std::string(kTenBars) + kTwoBarPiece);
    ovGetApp()->_extendedFunctions = true;
    WhileOpen([&] {
        QTest::mouseClick(NamedControl("all"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseClick(NamedControl("not"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickButton("OK");
    });
    EXPECT_EQ(RunLocking(ThePiece()), 1);
    ovGetApp()->_extendedFunctions = false;
    EXPECT_EQ(doc->GetPiece(0)->_locks, 1);
    EXPECT_EQ(doc->GetPiece(1)->_locks, 1);
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
    Undo();
    EXPECT_EQ(doc->GetPiece(1)->_locks, 0);
}

TEST_F(LineFormattingDialogTest, FixingLinebreaksByIndexMarksAndCutsAndRefusesEmptySystems)
{
    Read(kTenBars);
    const std::string before = Text();
    DlgFixing1 d(ThePiece());
    bool stillOpen = false;
    WhileOpen([&] {
        SetField(d, "linebars", "4,0");
        ClickButton("OK");
        stillOpen = OpenDialog() != nullptr;
        SetField(d, "linebars", "4,6,3,2");
        SetField(d, "breaks", "5,-8,0,12");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(stillOpen);
    Piece& p = ThePiece();
    EXPECT_EQ(std::vector<int>(p._savedSystems.begin(), p._savedSystems.end()), (std::vector<int>{4, 6}));
    EXPECT_EQ(Marks(p), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, -1, 0}));
    EXPECT_EQ(DlgFixing1::MarkIndexText(p), "5,-8");
    EXPECT_EQ(UndoNames(), "Change piece-fixing");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(LineFormattingDialogTest, PlacementWithoutAChangeRecordsNothingAndTheFieldsShowTheMargins)
{
    Read(kTenBars);
    ThePiece().lskip = 1500;
    const std::string before = Text();
    DlgPiecePosition d(ThePiece());
    std::string left, x;
    bool embedded = false;
    WhileOpen([&] {
        left = FieldText(d, "xl");
        embedded = d.GetGroupSelection("mode") == 0;
        if (ThePiece().HasOnePieceFrame())
            x = FieldText(d, "x1");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(left, "15");
    EXPECT_TRUE(embedded);
    if (ThePiece().HasOnePieceFrame()) {
        EXPECT_EQ(x, "15");
    }
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(Text(), before);
}

TEST_F(LineFormattingDialogTest, PlacementOfAnEmbeddedPieceIsOneUndoStep)
{
    Read(kTenBars);
    const std::string before = Text();
    DlgPiecePosition d(ThePiece());
    WhileOpen([&] {
        Click(d, "noff");
        SetField(d, "dy", "12,5");
        SetField(d, "xr", "7");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(ThePiece().HasNoFormfeed());
    EXPECT_EQ(ThePiece().preSpace, 1250);
    EXPECT_EQ(ThePiece().rskip, 700);
    EXPECT_EQ(UndoNames(), "change piece-positioning");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(LineFormattingDialogTest, PlacementPageStepsStayAtOneAndALeftMarginWithoutRoomIsRefused)
{
    Read(kTenBars);
    if (!ThePiece().HasOnePieceFrame())
        GTEST_SKIP() << "the piece was not laid out on one page";
    DlgPiecePosition d(ThePiece());
    WhileOpen([&] {
        SetField(d, "xl", "500");
        ClickButton("OK");
    });
    d.DoModal();
    EXPECT_EQ(ThePiece().lskip, 0);
    // The page field belongs to a piece placed freely.
    ThePiece().SetPlacementMode(VListElement::kFixed);
    ExpectSpinSteps([&] { return std::make_unique<DlgPiecePosition>(ThePiece()); },
                    {{"page", "pg-", "1", "1"}, {"page", "pg+", "1", "2"}, {"page", "pg-", "3", "2"}});
}

} // namespace

// No label, field or button stands against its neighbour in the row, on
// either page and side by side, in English and in German.
TEST_F(LineFormattingDialogTest, NoControlTouchesItsNeighbourInBothLanguages)
{
    Read(kTenBars);
    for (int language : {0, 1}) {
        SetLanguage(language);
        for (const auto& [page, sideBySide] : {std::pair{0, false}, std::pair{1, false}, std::pair{0, true}}) {
            std::unique_ptr<DlgLinebreaks> made = sideBySide ? std::make_unique<DlgLinebreaks_>(ThePiece(), page)
                                                             : std::make_unique<DlgLinebreaks>(ThePiece(), page);
            DlgLinebreaks& d = *made;
            QStringList close;
            WhileOpen([&] {
                close = ControlsCloserThan(OpenDialog(), 3);
                d.EndDialog(0);
            });
            d.DoModal();
            EXPECT_TRUE(close.isEmpty()) << "language " << language << " page " << page << " side by side "
                                         << sideBySide << ": " << close.join(QStringLiteral("; ")).toStdString();
        }
    }
    SetLanguage(0);
}
