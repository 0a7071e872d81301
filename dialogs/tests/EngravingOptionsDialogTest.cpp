// Tests of the engraving options dialog on pieces read from Oxel: values set
// through the named controls reach the piece in one undo step that undo
// takes back byte for byte; Cancel changes nothing, also after the tempo
// changes were deleted; the staff-height steps and their limits; the title;
// the page shown.
#include "dialogs/EngravingOptionsDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <QListWidget>
#include <QWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const kEngravingPiece = "Music\n"
                                    "Set tempochanges 1.0:120,2.0:90\n"
                                    "Staff{name=\"Flute\" abbrev=\"Fl.\"}\n"
                                    "Staff{name=\"Oboe\" abbrev=\"Ob.\"}\n"
                                    "Staff{}\n"
                                    "Voice\n Time{4/4} 4c d e f | g a b c' | c d e f |\nEnd\n"
                                    "Voice\n 4g a b c' | c d e f | g a b c' |\nEnd\n"
                                    "Voice\n 1c | 1d | 1e |\nEnd\n"
                                    "End\n";

class EngravingOptionsDialogTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        DlgEngravingOptions::ForgetRememberedPage();
        AppSettings::_minusasminor = false;
    }
    void TearDown() override
    {
        AppSettings::_minusasminor = false;
        NotationDialogFixture::TearDown();
    }
    Piece& ThePiece() { return *doc->GetPiece(0); }
    static void Radio(ovDialog& d, const char* first, int index)
    {
        QWidget* w = WidgetOf(GetDlgItem(d.GetWindow().Handle(), d.GetId(first) + index));
        ASSERT_NE(w, nullptr) << first << " " << index;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
    static void SelectPage(ovDialog& d, int page)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("page")));
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(page);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
};

// A dialog whose chord-form chooser answers as the test says.
class ScriptedEngravingOptions : public DlgEngravingOptions
{
public:
    using DlgEngravingOptions::DlgEngravingOptions;
    int ChooseChordForm(const std::string&, bool major, int) override { return major ? majorAnswer : dimAnswer; }
    int majorAnswer = -1;
    int dimAnswer = -1;
};

TEST_F(EngravingOptionsDialogTest, OkStoresEveryPageIntoThePieceAsOneUndoStepThatUndoTakesBack)
{
    Read(kEngravingPiece);
    const std::string before = Text();
    ScriptedEngravingOptions d(ThePiece(), 0);
    d.majorAnswer = 4;
    d.dimAnswer = 6;
    WhileOpen([&] {
        SetField(d, "hnormal", "8");
        SetField(d, "hsmall", "5.5");
        SelectPage(d, DlgEngravingOptions::kPageClefMeterKey);
        Radio(d, "showclef", 1);
        Radio(d, "showmeter", 3);
        Radio(d, "showkey", 0);
        SelectPage(d, DlgEngravingOptions::kPageBarline);
        Radio(d, "ibl", 1);
        SelectPage(d, DlgEngravingOptions::kPagePartNames);
        Radio(d, "name1", 1);
        Radio(d, "name2", 0);
        Radio(d, "cnt", 2);
        Click(d, "autoind");
        SelectPage(d, DlgEngravingOptions::kPageEmptyStaves);
        Radio(d, "suppress", 2);
        SetField(d, "except", "2-3");
        Radio(d, "separator", 1);
        SelectPage(d, DlgEngravingOptions::kPageRests);
        Click(d, "oldstyle");
        SetField(d, "minbars", "2");
        Click(d, "restjoin");
        SelectPage(d, DlgEngravingOptions::kPageChordSymbols);
        SetField(d, "idxh", "-10");
        SetField(d, "idxy", "90");
        Radio(d, "letters", 1);
        Radio(d, "german", 1);
        Radio(d, "minor", 3);
        Click(d, "themaj");
        Click(d, "thedim");
        Radio(d, "hdim", 1);
        Click(d, "hidechords");
        Click(d, "chordscentered");
        SelectPage(d, DlgEngravingOptions::kPageNoteHeads);
        Radio(d, "headjoin", 4);
        SelectPage(d, DlgEngravingOptions::kPageStems);
        Click(d, "stemdamp");
        SelectPage(d, DlgEngravingOptions::kPageBeams);
        Radio(d, "restbeam", 2);
        SetField(d, "rem", "first line\nsecond line");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    Piece& p = ThePiece();
    EXPECT_EQ(p._normalStaff, 800);
    EXPECT_EQ(p._smallStaff, 550);
    EXPECT_EQ(p.GetStaff(0)->_size, 800);   // the staves follow the normal height
    EXPECT_EQ(p._clefIndication, 1);
    EXPECT_EQ(p._meterIndication, 3);
    EXPECT_EQ(p._keyIndication, 0);
    EXPECT_EQ(p._initBarline, 1);
    EXPECT_EQ(p._firstName, 1);
    EXPECT_EQ(p._restName, 0);
    EXPECT_EQ(p._sysNameAlign, 2);
    EXPECT_FALSE(p._autoIndent);
    EXPECT_EQ(p._hideEmptyLines, 2);
    ASSERT_EQ(p._noSystemOptimisation._ranges.size(), 1u);
    EXPECT_EQ(p._noSystemOptimisation._ranges[0].first, 1);
    EXPECT_EQ(p._noSystemOptimisation._ranges[0].last, 2);
    EXPECT_EQ(p._systemSeparator, 1);
    EXPECT_FALSE(p._oldStyleMultiRests);
    EXPECT_EQ(p._startJoinFrom, 2);
    EXPECT_FALSE(p._joinRests);
    EXPECT_EQ(static_cast<signed char>(p._chordMetric._chordindexheight), -10);
    EXPECT_EQ(p._chordMetric._chordindexratio, 90);
    EXPECT_FALSE(p._chordMetric._chorduseonlyletters);
    EXPECT_EQ(p._germanNoteNames, 1);
    EXPECT_EQ(p._chordMetric._macroStyles.minorStyle, 3);
    EXPECT_EQ(p._chordMetric._macroStyles.majorStyle, 4);
    EXPECT_EQ(p._chordMetric._macroStyles.dimStyle, 6);
    EXPECT_EQ(p._chordMetric._macroStyles.halfDimStyle, 1);
    EXPECT_TRUE(p._hideChords);
    EXPECT_EQ(p._chordMetric._chordcentered, 1);
    EXPECT_EQ(p._overlapHeads, 4);
    EXPECT_FALSE(p._shrinkStems);
    for (int s = 0; s < p.NumStaves(); ++s)
        EXPECT_EQ(p.GetStaff(s)->_restBeaming, 2) << s;
    EXPECT_EQ(p._comment, "first line\nsecond line");
    EXPECT_EQ(p._tempoChanges.size(), 2u);   // not asked for: kept
    EXPECT_EQ(UndoNames(), "Change formatting options");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(EngravingOptionsDialogTest, DeletedTempoChangesComeBackOnCancelAndGoWithOkInTheUndoStep)
{
    Read(kEngravingPiece);
    const std::string before = Text();
    ASSERT_EQ(ThePiece()._tempoChanges.size(), 2u);
    for (const char* button : {"Cancel", "OK"}) {
        DlgEngravingOptions d(ThePiece(), DlgEngravingOptions::kPageTempo);
        WhileOpen([&] {
            Click(d, "deltempo");
            ClickButton(button);
        });
        d.DoModal();
    }
    EXPECT_TRUE(ThePiece()._tempoChanges.empty());
    EXPECT_EQ(UndoNames(), "Change formatting options");   // the cancelled run left no step
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(EngravingOptionsDialogTest, CancelChangesNothing)
{
    Read(kEngravingPiece);
    const std::string before = Text();
    DlgEngravingOptions d(ThePiece(), 0);
    WhileOpen([&] {
        SetField(d, "hnormal", "9");
        SelectPage(d, DlgEngravingOptions::kPageBeams);
        Radio(d, "restbeam", 0);
        SetField(d, "rem", "gone");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(EngravingOptionsDialogTest, StaffHeightStepsFollowTheSizeTableAndStopAtItsEnds)
{
    Read(kEngravingPiece);
    ExpectSpinSteps([&] { return std::make_unique<DlgEngravingOptions>(ThePiece(), 0); },
                    {{"hnormal", "hnormal+", "7", "7.2"},
                     {"hnormal", "hnormal+", "50", "52"},
                     {"hnormal", "hnormal+", "79", "79"},
                     {"hsmall", "hsmall-", "2.4", "2.2"},
                     {"hsmall", "hsmall-", "2.2", "2.2"}});
    std::string problems;
    for (const std::string& problem : TheProblemList().Messages())
        problems += problem + "|";
    EXPECT_NE(problems.find("Maximal staff size reached"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Minimal staff size reached"), std::string::npos) << problems;
    recording.shift = true;
    ExpectSpinSteps([&] { return std::make_unique<DlgEngravingOptions>(ThePiece(), 0); },
                    {{"hnormal", "hnormal+", "7", "7.1"}, {"hnormal", "hnormal-", "90", "89.9"}});
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(EngravingOptionsDialogTest, HeightsOutsideTheAllowedRangeAreNotTaken)
{
    Read(kEngravingPiece);
    for (const char* typed : {"2.2", "80", "abc"}) {
        DlgEngravingOptions d(ThePiece(), 0);
        WhileOpen([&] {
            SetField(d, "hnormal", typed);
            ClickButton("OK");
        });
        d.DoModal();
        EXPECT_EQ(ThePiece()._normalStaff, 700) << typed;
    }
}

TEST_F(EngravingOptionsDialogTest, TheTitleSaysActivePieceOnlyWithSeveralPieces)
{
    Read(kTwoBarPiece);
    DlgEngravingOptions one(ThePiece(), 0);
    EXPECT_EQ(one._title, "Engraving options");
    Read(std::string(kTwoBarPiece) + kTwoBarPiece);
    DlgEngravingOptions two(ThePiece(), 0);
    EXPECT_EQ(two._title, "Engraving options for active piece");
}

TEST_F(EngravingOptionsDialogTest, TheFirstOpeningShowsStavesThenTheLastPageUnlessOneIsAsked)
{
    Read(kEngravingPiece);
    struct Case
    {
        int asked;
        int selected;   // chosen in the list while open, -1 none
        int shown;
    };
    const Case cases[] = {{-1, -1, DlgEngravingOptions::kPageStaves},
                          {-1, DlgEngravingOptions::kPageRests, DlgEngravingOptions::kPageStaves},
                          {-1, -1, DlgEngravingOptions::kPageRests},
                          {DlgEngravingOptions::kPageChordSymbols, -1, DlgEngravingOptions::kPageChordSymbols},
                          {-1, -1, DlgEngravingOptions::kPageChordSymbols}};
    for (const Case& c : cases) {
        DlgEngravingOptions d(ThePiece(), c.asked);
        int shown = -2;
        bool visible = false;
        WhileOpen([&] {
            shown = d.ShownPage();
            if (c.selected >= 0)
                SelectPage(d, c.selected);
            visible = WidgetOf(d.GetItem("stemdamp"))->isVisible();
            ClickButton("Cancel");
        });
        d.DoModal();
        EXPECT_EQ(shown, c.shown) << c.asked << " " << c.selected;
        if (c.selected >= 0) {
            EXPECT_EQ(DlgEngravingOptions::RememberedPage(), c.selected);
        }
        EXPECT_EQ(visible, false);   // the stems page is never shown here
    }
}

} // namespace
