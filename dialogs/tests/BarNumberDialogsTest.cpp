// Tests of the bar-number dialogs on pieces read from Oxel: the frequency
// buttons, the bar's own number and its jump, the undo step of the piece or
// of the document, and the parts' record.
#include "dialogs/BarNumberDialogs.h"

#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"

#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <QFontDialog>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kFourBars = "Music\nVoice\n Time{4/4} 1c | 1d | 1e | 1f |\nEnd\nEnd\n";

class BarNumberDialogsTest : public NotationDialogFixture
{
protected:
    Piece& ThePiece() { return *doc->GetPiece(0); }
    MasterBar* Bar(int i) { return ThePiece().GetBarList().GetBar(static_cast<unsigned>(i)); }
};

TEST_F(BarNumberDialogsTest, TheFrequencyLoadsAsItsButtonOrAsTheOwnNumber)
{
    Read(kFourBars);
    struct Row { int frequency; int button; const char* custom; bool bars; };
    for (const Row& r : {Row{7, 3, "7", true}, Row{5, 1, "3", true}, Row{10, 2, "3", true}, Row{1, 0, "3", true},
                         Row{0, 0, "3", false}}) {
        ThePiece()._barNumbersAtBar = static_cast<int16_t>(r.frequency);
        DlgBarnum d(&ThePiece(), Bar(1));
        int button = -1;
        std::string custom;
        bool bars = false, enabled = false;
        WhileOpen([&] {
            button = d.GetGroupSelection("frq");
            custom = FieldText(d, "nfrq");
            bars = Checked(d, "bars");
            enabled = IsWindowEnabled(d.GetItem("nfrq"));
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(button, r.button) << r.frequency;
        EXPECT_EQ(custom, r.custom) << r.frequency;
        EXPECT_EQ(bars, r.bars) << r.frequency;
        EXPECT_EQ(enabled, r.bars) << r.frequency;
    }
}

TEST_F(BarNumberDialogsTest, UncheckingBarsStoresNoneAndTheStepIsThePiecesAlone)
{
    Read(kFourBars);
    ThePiece()._barNumbersAtBar = 5;
    const std::string before = Text();
    DlgBarnum d(&ThePiece(), Bar(1));
    WhileOpen([&] {
        Click(d, "bars");
        Click(d, "line");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(ThePiece()._barNumbersAtBar, 0);
    EXPECT_FALSE(ThePiece()._barNumbersAtLine);
    EXPECT_EQ(UndoNames(), "Taktzahlanzeige \xE4ndern");
    Undo();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(ThePiece()._barNumbersAtBar, 5);
}

TEST_F(BarNumberDialogsTest, ABarsNewNumberRecordsItsJump)
{
    Read(kFourBars);
    MasterBar* bar = Bar(2);
    const int old = bar->_number;
    const std::string before = Text();
    for (int typed : {old + 2, old + 5}) {
        DlgBarnum d(&ThePiece(), bar);
        WhileOpen([&] {
            SetField(d, "barnum", std::to_string(typed));
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(bar->_number, typed);
        EXPECT_EQ(bar->_step, typed - old + 1);
    }
    Undo();
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(BarNumberDialogsTest, AChangedFrameIsAStepOfTheDocument)
{
    Read(kFourBars);
    const std::string before = Text();
    DlgBarnum d(&ThePiece(), Bar(0));
    int loaded = -1;
    WhileOpen([&] {
        loaded = d.GetGroupSelection("frame");
        d.SetGroupSelection("frame", 2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(Text(), before);
    EXPECT_EQ(UndoNames(), "Taktzahlanzeige \xE4ndern");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(BarNumberDialogsTest, AFontFromTheChooserIsAStepOfTheDocumentAndCancelKeepsIt)
{
    Read(kFourBars);
    const std::string before = Text();
    const TextFont loaded = doc->_pTextStyles->GetSlotAt(DlgBarnum::kBarNumberStyle)->_font;
    for (const char* button : {"Cancel", "OK"}) {
        DlgBarnum d(&ThePiece(), Bar(0));
        WhileOpen([&] {
            WhileOpen([&] {
                auto* chooser = qobject_cast<QFontDialog*>(OpenDialog());
                ASSERT_NE(chooser, nullptr);
                QFont font = chooser->currentFont();
                font.setPointSizeF(font.pointSizeF() + 4);
                chooser->setCurrentFont(font);
                chooser->accept();
                WhileOpen([&] { ClickButton(button); });
            });
            Click(d, "font");
        });
        d.DoModal();
        const TextFont now = doc->_pTextStyles->GetSlotAt(DlgBarnum::kBarNumberStyle)->_font;
        if (std::string(button) == "Cancel") {
            EXPECT_EQ(now, loaded);
            EXPECT_EQ(Text(), before);
            EXPECT_EQ(UndoNames(), "");
        } else {
            EXPECT_GT(now.height, loaded.height);
            EXPECT_NE(Text(), before);
            EXPECT_EQ(UndoNames(), "Taktzahlanzeige \xE4ndern");
        }
    }
    Undo();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(doc->_pTextStyles->GetSlotAt(DlgBarnum::kBarNumberStyle)->_font, loaded);
}

TEST_F(BarNumberDialogsTest, CancelChangesNothing)
{
    Read(kFourBars);
    const std::string before = Text();
    DlgBarnum d(&ThePiece(), Bar(1));
    WhileOpen([&] {
        SetField(d, "barnum", "40");
        Click(d, "scrn");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(BarNumberDialogsTest, ThePartsRecordTakesLineAndOwnFrequency)
{
    PartBarNumbers record;
    record.frequency = 0;
    record.atLine = 1;
    DlgBarnum1 d(record);
    WhileOpen([&] {
        Click(d, "bars");
        d.SetGroupSelection("frq", 3);
        SetField(d, "nfrq", "4");
        Click(d, "line");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(record.frequency, 4);
    EXPECT_EQ(record.atLine, 0);
    EXPECT_EQ(UndoNames(), "");
}

// The style's controls stand right of the places where numbers appear, all of
// them inside the dialog.
TEST_F(BarNumberDialogsTest, TheStyleStandsBesideTheLocation)
{
    Read(kFourBars);
    DlgBarnum d(&ThePiece(), Bar(1));
    QRect line, scrn, font, box, client;
    WhileOpen([&] {
        QWidget* dialog = OpenDialog();
        const auto place = [&](const char* name) {
            QWidget* w = WidgetOf(d.GetItem(name));
            return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
        };
        line = place("line");
        scrn = place("scrn");
        font = place("font");
        client = dialog->rect();
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_GT(font.left(), std::max(line.right(), scrn.right()));
    EXPECT_LT(font.top(), scrn.top());
    EXPECT_TRUE(client.contains(font));
}

} // namespace
