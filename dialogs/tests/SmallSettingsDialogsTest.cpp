// Tests of the small settings dialogs: the zoom rows and the chosen step,
// the chord-symbol settings and font, the page filling of the document and
// the playback display flags, the page list of the score-style draft, the
// developer's list test and save question; none records an undo step.
#include "dialogs/SmallSettingsDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "core/app/AppSettings.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"
#include "layout/xdc/ZoomManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <QFontDialog>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SmallSettingsDialogsTest : public NotationDialogFixture
{
};

TEST_F(SmallSettingsDialogsTest, ZoomRowsAreRoundedToFivePercent)
{
    EXPECT_EQ(DlgZoom::StepText(1.0), "100%");
    EXPECT_EQ(DlgZoom::StepText(1.3), "130%");
    EXPECT_EQ(DlgZoom::StepText(1.69), "170%");
    EXPECT_EQ(DlgZoom::StepText(1.33), "135%");
    EXPECT_EQ(DlgZoom::StepText(0.77), "75%");
}

TEST_F(SmallSettingsDialogsTest, TheChosenZoomRowBecomesTheCurrentStep)
{
    ZoomManager zoom;
    const int start = zoom.CurrentIndex();
    DlgZoom d(&zoom);
    int selected = -1;
    WhileOpen([&] {
        auto* list = dynamic_cast<ovListBox*>(d.GetControl("lb"));
        selected = list->GetCurSel();
        list->SetCurSel(start + 2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, start);
    EXPECT_EQ(zoom.CurrentIndex(), start + 2);
}

TEST_F(SmallSettingsDialogsTest, ChordSettingsAreStoredAndAFontOnlyWhenChosen)
{
    Read(kTwoBarPiece);
    Piece& piece = *doc->GetPiece(0);
    const TextFont font = doc->_pTextStyles->GetSlotAt(DlgChordMetric::kChordStyle)->_font;
    {
        DlgChordMetric d(&piece);
        WhileOpen([&] {
            SetField(d, "idxh", "-20");
            SetField(d, "idxy", "70");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(static_cast<std::int8_t>(piece._chordMetric._chordindexheight), -20);
        EXPECT_EQ(piece._chordMetric._chordindexratio, 70);
        EXPECT_EQ(doc->_pTextStyles->GetSlotAt(DlgChordMetric::kChordStyle)->_font, font);
    }
    DlgChordMetric d(&piece);
    WhileOpen([&] {
        WhileOpen([&] {
            auto* chooser = qobject_cast<QFontDialog*>(OpenDialog());
            ASSERT_NE(chooser, nullptr);
            QFont chosen = chooser->currentFont();
            chosen.setItalic(!font.italic);
            chooser->setCurrentFont(chosen);
            chooser->accept();
            WhileOpen([&] { ClickButton("OK"); });
        });
        Click(d, "font");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(doc->_pTextStyles->GetSlotAt(DlgChordMetric::kChordStyle)->_font.italic, !font.italic);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(SmallSettingsDialogsTest, PageFillingStoresSeventyFivePercent)
{
    Read(kTwoBarPiece);
    doc->_stretchPieceFrames = 0;
    doc->_stretchLastPieceFrame = 70;
    DlgDocSettings d(doc.get());
    bool lastLoaded = false;
    WhileOpen([&] {
        lastLoaded = Checked(d, "stretch2");
        Click(d, "stretch1");
        Click(d, "stretch2");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(lastLoaded);
    EXPECT_EQ(doc->_stretchPieceFrames, 75);
    EXPECT_EQ(doc->_stretchLastPieceFrame, 0);
}

TEST_F(SmallSettingsDialogsTest, ThePlaybackFlagsFollowTheBoxesOnOkOnly)
{
    AppSettings::_playShowBar = true;
    AppSettings::_playChords = false;
    for (const char* close : {"Cancel", "OK"}) {
        DlgPlayCursor d;
        WhileOpen([&] {
            Click(d, "c2");
            Click(d, "c6");
            ClickButton(close);
        });
        d.DoModal();
    }
    EXPECT_FALSE(AppSettings::_playShowBar);
    EXPECT_TRUE(AppSettings::_playChords);
    AppSettings::_playShowBar = true;
    AppSettings::_playChords = true;
}

TEST_F(SmallSettingsDialogsTest, TheScoreStyleDraftShowsThePageChosenInTheListAndChangesNothing)
{
    Read(kTwoBarPiece);
    const std::string before = Text();
    for (const char* close : {"OK", "Abbrechen"}) {
        DlgScoreStyle1 d;
        int first = -1, second = -1;
        bool hiddenShown = false, slopeShown = true, slopeAfter = false;
        WhileOpen([&] {
            first = d.VisiblePage();
            hiddenShown = IsWindowVisible(d.GetItem("hidden"));
            slopeShown = IsWindowVisible(d.GetItem("slope"));
            auto* list = qobject_cast<QListWidget*>(NamedControl("page"));
            ASSERT_NE(list, nullptr);
            const QRect row = list->visualItemRect(list->item(1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
            second = d.VisiblePage();
            slopeAfter = IsWindowVisible(d.GetItem("slope"));
            ClickButton(close);
        });
        EXPECT_EQ(d.DoModal(), std::string(close) == "OK" ? 1 : 0);
        EXPECT_EQ(first, 0);
        EXPECT_TRUE(hiddenShown);
        EXPECT_FALSE(slopeShown);
        EXPECT_EQ(second, 1);
        EXPECT_TRUE(slopeAfter);
    }
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(SmallSettingsDialogsTest, TheListTestLaysItselfOutAgainOnOkAndClosesOnCancel)
{
    DlgTest10 d;
    bool stillOpen = false;
    WhileOpen([&] {
        ClickButton("OK");
        stillOpen = OpenDialog() != nullptr;
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(d.Layouts(), 1);
}

TEST_F(SmallSettingsDialogsTest, TheSaveQuestionTestNamesTheDocument)
{
    QString shown;
    WhileOpen([&] {
        shown = StaticTexts(OpenDialog());
        QTest::keyClick(OpenDialog(), Qt::Key_Escape);
    });
    RunSaveQuestionTest("suite.tvn");
    EXPECT_TRUE(shown.contains(QString::fromUtf8("\xC3\x84nderungen in suite.tvn speichern?"))) << shown.toStdString();
}

} // namespace
