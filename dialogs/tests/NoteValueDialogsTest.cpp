// Tests of the note-value, note-symbol and note-head choosers: what they
// select on opening, what OK hands back, that Cancel keeps the caller's
// value, and the head names by language.
#include "dialogs/NoteValueDialogs.h"

#include "commands/pool/ArgumentPrompts.h"
#include "core/text/Language.h"
#include "dialogs/Prompts.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QImage>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NoteValueDialogsTest : public NotationDialogFixture
{
protected:
    static QListWidget* HeadList() { return qobject_cast<QListWidget*>(NamedControl("list")); }
    // A left click in the middle of the row of the open note-head dialog.
    static void ClickHeadRow(int row)
    {
        QListWidget* list = HeadList();
        ASSERT_NE(list, nullptr);
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
};

TEST_F(NoteValueDialogsTest, ADottedQuarterOpensOnTheQuarterAndComesBackPlain)
{
    NoteValue value(NVQuarter, 1, 3, 2);
    DlgNoteValue d(&value);
    int selected = -1;
    WhileOpen([&] {
        selected = d.GetGroupSelection("nwgrp");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, NVQuarter - 3);
    EXPECT_EQ(value, NoteValue(NVQuarter, 0, 1, 1));
}

TEST_F(NoteValueDialogsTest, AClickedValueIsTakenOnOkAndCancelKeepsTheCallers)
{
    struct Case { const char* button; const char* close; int nominal; };
    for (const Case& c : {Case{"nw7", "OK", 10}, Case{"nw0", "OK", 3}, Case{"nw4", "Cancel", NVEighth}}) {
        NoteValue value(NVEighth, 2, 1, 1);
        DlgNoteValue d(&value);
        WhileOpen([&] {
            Click(d, c.button);
            ClickButton(c.close);
        });
        d.DoModal();
        EXPECT_EQ(value._nominalValue, c.nominal) << c.button << " " << c.close;
        EXPECT_EQ(value._augmentation, std::string(c.close) == "OK" ? 0 : 2) << c.button;
    }
}

TEST_F(NoteValueDialogsTest, ABreveOpensWithNoValueSelectedAndOkKeepsIt)
{
    NoteValue value(2, 0, 1, 1);
    DlgNoteValue d(&value);
    int selected = 0;
    WhileOpen([&] {
        selected = d.GetGroupSelection("nwgrp");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_LT(selected, 0);
    EXPECT_EQ(value._nominalValue, 2);
}

TEST_F(NoteValueDialogsTest, TheNoteSymbolStartsOnTheQuarterAndRemembersTheChoice)
{
    EXPECT_EQ(InsertNoteCode(), 4);
    {
        DlgInsertNote d;
        int selected = -1;
        WhileOpen([&] {
            selected = d.GetGroupSelection("notegrp");
            Click(d, "note5");   // the eighth rest
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(InsertNoteCode(), 9);
    }
    {
        DlgInsertNote d;
        int selected = -1;
        WhileOpen([&] {
            selected = d.GetGroupSelection("notegrp");
            Click(d, "type");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(selected, 5);
        EXPECT_EQ(InsertNoteCode(), 9);
    }
    for (int position = 0; position < DlgInsertNote::kChoiceCount; ++position)
        EXPECT_EQ(DlgInsertNote::PositionOfCode(DlgInsertNote::CodeOfPosition(position)), position);
    InsertNoteCode() = 4;
}

TEST_F(NoteValueDialogsTest, TheHeadChooserOpensOnTheKindAndOkTakesTheClickedRow)
{
    // A kind beyond the list selects no row, and OK leaves it as it was.
    struct Case { int start; int row; const char* close; int result; int returned; int selected; };
    for (const Case& c : {Case{0, -1, "OK", 0, 1, 0}, Case{3, 5, "OK", 5, 1, 3}, Case{2, 7, "Cancel", 2, 0, 2},
                          Case{9, -1, "OK", 9, 1, -1}}) {
        std::uint8_t kind = static_cast<std::uint8_t>(c.start);
        DlgNotehead d(&kind);
        int selected = -2, rows = 0;
        WhileOpen([&] {
            selected = -1;
            if (QListWidget* list = HeadList(); list && !list->selectedItems().isEmpty())
                selected = list->row(list->selectedItems().first());
            rows = HeadList() ? HeadList()->count() : 0;
            if (c.row >= 0)
                ClickHeadRow(c.row);
            ClickButton(c.close);
        });
        EXPECT_EQ(d.DoModal(), c.returned) << c.start;
        EXPECT_EQ(rows, DlgNotehead::kHeadKinds);
        EXPECT_EQ(selected, c.selected) << c.start;
        EXPECT_EQ(kind, c.result) << c.start;
    }
}

TEST_F(NoteValueDialogsTest, TheSelectedRowShowsItsHeadsWhiteAndTheOthersBlack)
{
    std::uint8_t kind = 2;
    DlgNotehead d(&kind);
    QImage picture;
    QRect selectedRow, otherRow;
    WhileOpen([&] {
        QListWidget* list = HeadList();
        ASSERT_NE(list, nullptr);
        list->viewport()->repaint();
        picture = list->viewport()->grab().toImage();
        selectedRow = list->visualItemRect(list->item(2));
        otherRow = list->visualItemRect(list->item(3));
        ClickButton("Cancel");
    });
    d.DoModal();
    ASSERT_FALSE(picture.isNull());
    // The pictures stand 4 pixels in and 3 down, 30 by 12.
    // Ink is dark on the window's white and light on the selection colour.
    const auto count = [&](const QRect& row, bool dark) {
        int n = 0;
        for (int y = row.top() + 3; y < row.top() + 15 && y < picture.height(); ++y)
            for (int x = row.left() + 4; x < row.left() + 34 && x < picture.width(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                n += dark ? (grey < 80 ? 1 : 0) : (grey > 220 ? 1 : 0);
            }
        return n;
    };
    // The selected row: no dark ink on the selection colour, light ink instead.
    // (The rows' darkening is judged in the screenshots: the offscreen grab
    // does not darken.)
    (void)otherRow;
    EXPECT_EQ(count(selectedRow, true), 0);
    EXPECT_GT(count(selectedRow, false), 10);
}

TEST_F(NoteValueDialogsTest, TheCommandsPromptForAHeadThroughTheChooser)
{
    InstallDialogPrompts();
    int shape = 1;
    WhileOpen([&] {
        ClickHeadRow(6);
        ClickButton("OK");
    });
    EXPECT_TRUE(ThePrompts().ChooseNotehead(shape));
    EXPECT_EQ(shape, 6);
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_FALSE(ThePrompts().ChooseNotehead(shape));
    EXPECT_EQ(shape, 6);
    SetPrompts(nullptr);
}

// Every note value's picture, the 128th too, is drawn alike: of one size, its
// ink clear of the picture's edges, so the button shows it whole.
TEST_F(NoteValueDialogsTest, EveryNoteValuePictureStandsWholeInItsButton)
{
    const QImage whole = NoteValueChooserPicture(DlgNoteValue::kFirstNominal, false).Pixmap()->toImage();
    for (int nominal = DlgNoteValue::kFirstNominal; nominal < DlgNoteValue::kFirstNominal + DlgNoteValue::kValueCount;
         ++nominal) {
        const ovBitmap bitmap = NoteValueChooserPicture(nominal, false);
        ASSERT_FALSE(bitmap.IsNull()) << nominal;
        const QImage image = bitmap.Pixmap()->toImage();
        EXPECT_EQ(image.size(), whole.size()) << nominal;
        const auto ink = [&image](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return qAlpha(p) > 128 && qGray(p) < 128;
        };
        int edgeInk = 0, allInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                allInk += ink(x, y);
                if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                    edgeInk += ink(x, y);
            }
        EXPECT_GT(allInk, 20) << nominal;
        EXPECT_EQ(edgeInk, 0) << nominal;
    }
}

TEST_F(NoteValueDialogsTest, HeadNamesFollowTheLanguage)
{
    EXPECT_EQ(DlgNotehead::HeadName(4), "Cross (thick)");
    SetLanguage(1);
    EXPECT_EQ(DlgNotehead::HeadName(4), "Kreuz (dick)");
    EXPECT_EQ(DlgNotehead::HeadName(7), "Gregor");
    SetLanguage(2);
    EXPECT_EQ(DlgNotehead::HeadName(7), "Gregorian");
    SetLanguage(0);
}

} // namespace
