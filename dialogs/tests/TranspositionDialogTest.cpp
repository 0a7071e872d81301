// Tests of the transposition dialog, its words and preset menu, and the
// interval list of the staff transposer, on pieces read from Oxel.
#include "dialogs/TranspositionDialog.h"

#include "dialogs/tests/NotationDialogFixture.h"
#include "document/InstrumentTable.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "testing/Golden.h"

#include "Lib/widgets/QuickPopup.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

const char* const kFiveSharps = "Music\nVoice\n Key 5 Time{4/4} 1c |\nEnd\nEnd\n";

class TranspositionDialogTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        SetLanguage(0);
        InstallInstruments();
    }
    struct Shown
    {
        std::string step, t1, t2, t3;
        int dest;
    };
    static Shown Read(DlgTranspose& d)
    {
        return {FieldText(d, "step"), FieldText(d, "t1"), FieldText(d, "t2"), FieldText(d, "t3"), d.TargetKey()};
    }
};

// Clicks cell `cell` of the key palette (two rows of eight) as soon as it shows
// beside `dialog`; the palette as it looked is kept in `shown`.
void PickTranspositionKeyWhenShown(QWidget* dialog, int cell, QImage* shown)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, cell, shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == dialog || !w->isVisible() || w->width() > 1000 || w->width() < 20)
                continue;
            timer->stop();
            timer->deleteLater();
            *shown = w->grab().toImage();
            const int border = QuickPopupController::kBorder;
            const int width = (w->width() - QuickPopupController::kMargin - 2 * border) / 8;
            const int height = (w->height() - QuickPopupController::kMargin - 2 * border) / 2;
            const QPoint at(border + (cell % 8) * width + width / 2, border + (cell / 8) * height + height / 2);
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
            return;
        }
    });
    timer->start();
}

QImage Same(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(TranspositionDialogTest, TheKeysArePicturesAndTheTargetIsPickedFromThem)
{
    NotationDialogFixture::Read(kTwoBarPiece);
    DlgTranspose d(doc->GetPiece(0), -1);
    Shown shown{};
    QImage palette, oldKey, target;
    WhileOpen([&] {
        oldKey = qobject_cast<QLabel*>(NamedControl("oldkey"))->pixmap().toImage();
        PickTranspositionKeyWhenShown(DialogWidget(d), 9, &palette);   // two flats
        QTest::mousePress(NamedControl("destkey"), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(NamedControl("destkey"), Qt::LeftButton, {}, QPoint(10, 10));
        shown = Read(d);
        auto* button = qobject_cast<QAbstractButton*>(NamedControl("destkey"));
        target = button->icon().pixmap(button->iconSize()).toImage();
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(shown.dest, -2);
    EXPECT_EQ(shown.step, "-2");
    EXPECT_EQ(shown.t2, "major 2nd downward");
    EXPECT_FALSE(palette.isNull());
    EXPECT_EQ(Same(oldKey), Same(DlgTranspose::KeyBitmap(0).Pixmap()->toImage()));
    EXPECT_EQ(Same(target), Same(DlgTranspose::KeyBitmap(9).Pixmap()->toImage()));
    EXPECT_NE(Same(target), Same(DlgTranspose::KeyBitmap(2).Pixmap()->toImage()));
    if (const char* dir = std::getenv("TAVRIN_SHOT_DIR"))
        palette.save(QString::fromUtf8(dir) + "/transpose-key-palette.png");
}

TEST_F(TranspositionDialogTest, KeyPictureFilesAreNamedByLanguage)
{
    EXPECT_EQ(DlgTranspose::KeyBitmapName(2), "bigkeynr2en.bmp");
    EXPECT_EQ(DlgTranspose::KeyBitmapName(9), "bigkeynr12en.bmp");
    EXPECT_EQ(DlgTranspose::KeyBitmapName(3), "bigkeynr3.bmp");
    EXPECT_EQ(DlgTranspose::KeyBitmapName(14), "bigkeynr17.bmp");
    SetLanguage(1);
    EXPECT_EQ(DlgTranspose::KeyBitmapName(2), "bigkeynr2.bmp");
    EXPECT_EQ(DlgTranspose::KeyBitmapName(12), "bigkeynr15.bmp");
    SetLanguage(0);
}

TEST_F(TranspositionDialogTest, PickingATargetKeyGivesTheNearestInterval)
{
    NotationDialogFixture::Read(kTwoBarPiece);
    struct Row { int picture; const char* step; const char* line; };
    const Row rows[] = {{2, "+2", "major 2nd upward"}, {1, "-5", "4th downward"}, {8, "+5", "4th upward"},
                        {9, "-2", "major 2nd downward"}};
    for (const Row& r : rows) {
        DlgTranspose d(doc->GetPiece(0), -1);
        Shown shown;
        WhileOpen([&] {
            d.PickKey(r.picture);
            shown = Read(d);
            ClickButton("Cancel");
        });
        d.DoModal();
        EXPECT_EQ(shown.step, r.step) << r.picture;
        EXPECT_EQ(shown.t2, r.line) << r.picture;
        EXPECT_EQ(shown.t1, "");
        EXPECT_EQ(shown.t3, "");
    }
}

TEST_F(TranspositionDialogTest, OctaveAndSemitoneStepsStopAtThirtySixSemitones)
{
    NotationDialogFixture::Read(kTwoBarPiece);
    DlgTranspose d(doc->GetPiece(0), -1);
    Shown prime, octave, ninth, top, stillTop;
    WhileOpen([&] {
        prime = Read(d);
        Click(d, "8up");
        octave = Read(d);
        Click(d, "up");
        Click(d, "up");
        ninth = Read(d);
        Click(d, "8up");   // 26
        Click(d, "8up");   // 38 would be too far: still 26
        for (int i = 0; i < 10; ++i)
            Click(d, "up");
        top = Read(d);
        Click(d, "up");
        Click(d, "8up");
        stillTop = Read(d);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(prime.t2, "(no transposition)");
    EXPECT_EQ(prime.step, " 0");
    EXPECT_EQ(octave.t2, "One octave up");
    EXPECT_EQ(octave.step, "+12");
    EXPECT_EQ(ninth.t1, "One octave plus ");
    EXPECT_EQ(ninth.t2, "major 2nd upward");
    EXPECT_EQ(top.step, "+36");
    EXPECT_EQ(stillTop.step, "+36");
}

TEST_F(TranspositionDialogTest, AnInstrumentShowsItsConcertPitchAndStepsTheOtherWay)
{
    NotationDialogFixture::Read(kTwoBarPiece);
    doc->GetPiece(0)->GetStaff(0)->SetTranspositionRaw(Interval(1, 0, -1));
    DlgTranspose d(doc->GetPiece(0), 0);
    Shown first, after;
    WhileOpen([&] {
        first = Read(d);
        Click(d, "up");
        after = Read(d);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(first.step, "-2");
    EXPECT_EQ(first.t1, "The concert pitch is");
    EXPECT_EQ(first.t2, "one major 2nd");
    EXPECT_EQ(first.t3, "lower than notated.");
    EXPECT_EQ(first.dest, 2);
    EXPECT_EQ(after.step, "-1");
}

TEST_F(TranspositionDialogTest, TheWordsOfChromaticStepsAndOctaves)
{
    std::string lines[3];
    DescribeTransposition(Interval(0, 1, 1), lines, true);
    EXPECT_EQ(lines[1], "one chromatic step lower");
    EXPECT_EQ(lines[2], " than notated.");
    DescribeTransposition(Interval(14, 0, -1), lines, false);
    EXPECT_EQ(lines[1], "Two octaves down");
    DescribeTransposition(Interval(8, 0, 1), lines, true);
    EXPECT_EQ(lines[0], "The concert pitch is one");
    EXPECT_EQ(lines[1], "major 2nd plus one octave ");
    EXPECT_EQ(lines[2], "lower than notated.");
    EXPECT_EQ(FormatSemitones(5), "+5");
    EXPECT_EQ(FormatSemitones(-3), "-3");
    EXPECT_EQ(FormatSemitones(0), " 0");
}

TEST_F(TranspositionDialogTest, KeysWrapIntoSixFlatsToSixSharps)
{
    NotationDialogFixture::Read(kFiveSharps);
    DlgTranspose d(doc->GetPiece(0), -1);
    int dest = 0;
    WhileOpen([&] {
        // A major 3rd up moves the key by four fifths: five sharps become three flats.
        for (int i = 0; i < 4; ++i)
            Click(d, "up");
        dest = d.TargetKey();
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(dest, -3);
}

TEST_F(TranspositionDialogTest, TheKeepBoxLastsForTheRunAndCancelLeavesIt)
{
    NotationDialogFixture::Read(kTwoBarPiece);
    DlgTranspose::_keepExistingNotes = false;
    {
        DlgTranspose d(doc->GetPiece(0), 0);
        WhileOpen([&] {
            Click(d, "keep");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
    }
    EXPECT_TRUE(DlgTranspose::_keepExistingNotes);
    DlgTranspose d(doc->GetPiece(0), 0);
    bool shown = false;
    WhileOpen([&] {
        shown = Checked(d, "keep");
        Click(d, "keep");
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(DlgTranspose::_keepExistingNotes);
}

TEST_F(TranspositionDialogTest, ThePresetMenuOffersTheTransposingInstruments)
{
    const std::vector<TranspositionMenuEntry> entries = TranspositionMenuEntries(true);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front().text, "no transposition");
    EXPECT_EQ(entries.back().text, "other transposition...");
    EXPECT_EQ(entries.back().result, 2);
    bool clarinet = false;
    for (const TranspositionMenuEntry& e : entries)
        if (e.text == "Clarinet in Bb {Clarinets}" || e.text.rfind("Clarinet in Bb", 0) == 0) {
            clarinet = true;
            EXPECT_EQ(e.interval.GetChromaticStep(), 2);   // concert to written
        }
    EXPECT_TRUE(clarinet);
    EXPECT_EQ(TranspositionMenuEntries(false).back().text.find("other"), std::string::npos);
}

TEST_F(TranspositionDialogTest, PieceTranspositionIsOneUndoStep)
{
    NotationDialogFixture::Read(kTwoBarPiece);
    const std::string before = Text();
    WhileOpen([&] {
        QWidget* up = NamedControl("up");
        ASSERT_NE(up, nullptr);
        QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ClickButton("OK");
    });
    RunPieceTransposition(*doc, *doc->GetPiece(0));
    EXPECT_EQ(UndoNames(), "Transpose piece");
    EXPECT_NE(Text(), before);
    EXPECT_EQ(doc->GetPiece(0)->GetKey(0).Value(), 2);
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(TranspositionDialogTest, TheIntervalListRemembersTheLastChoice)
{
    DlgTranspose1::_lastInterval = Interval();
    {
        DlgTranspose1 d;
        ASSERT_EQ(d.Rows().size(), 23u);
        EXPECT_EQ(d.Rows()[0].text, "major 7th upward");
        EXPECT_EQ(d.Rows()[4].text, "5th upward");
        EXPECT_EQ(d.Rows()[11].text, "-------");
        EXPECT_EQ(d.Rows()[22].text, "major 7th downward");
        int selected = -1;
        WhileOpen([&] {
            selected = dynamic_cast<ovListBox*>(d.GetControl("ivl"))->GetCurSel();
            dynamic_cast<ovListBox*>(d.GetControl("ivl"))->SetCurSel(14);   // minor 3rd downward
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(selected, 11);
    }
    EXPECT_EQ(DlgTranspose1::_lastInterval.GetChromaticStep(), -3);
    DlgTranspose1 d;
    int selected = -1;
    WhileOpen([&] {
        selected = dynamic_cast<ovListBox*>(d.GetControl("ivl"))->GetCurSel();
        dynamic_cast<ovListBox*>(d.GetControl("ivl"))->SetCurSel(0);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(selected, 14);
    EXPECT_EQ(DlgTranspose1::_lastInterval.GetChromaticStep(), -3);
}

TEST_F(TranspositionDialogTest, EveryIntervalNameFitsTheListInEachLanguage)
{
    for (const int language : {0, 1}) {
        SetLanguage(language);
        DlgTranspose1 d;
        int hidden = -1, viewport = 0;
        WhileOpen([&] {
            auto* area = qobject_cast<QAbstractScrollArea*>(NamedControl("ivl"));
            if (area) {
                hidden = area->horizontalScrollBar()->maximum();
                viewport = area->viewport()->width();
            }
            ClickButton(language == 1 ? "Abbrechen" : "Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(hidden, 0) << "language " << language << ": a name is cut off in a list " << viewport << " wide";
    }
    SetLanguage(0);
}

} // namespace
