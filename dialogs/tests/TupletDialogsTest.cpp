// Tests of the tuplet and tremolo dialogs on voices read from Oxel: what they
// load, one undo step "Setup triplet" for a change and none without, a new
// ratio over the same notes, a ratio of 0 refused, and the tremolo's copy.
#include "dialogs/TupletDialogs.h"

#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"
#include "notation/Tuplet.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include "Lib/WinHandles.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A click on the radio button `index` of the group whose first button is `first`.
void ClickTupletRadio(ovDialog& dialog, const char* first, int index)
{
    QWidget* button = WidgetOf(GetDlgItem(dialog.GetWindow().Handle(), dialog.GetId(first) + index));
    ASSERT_NE(button, nullptr) << first << index;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

const char* const kTriplet = "Music\nVoice\n Time{4/4} 8 t{3:2 8  BRACKET=2} c d e 4 f f f |\nEnd\nEnd\n";
const char* const kTremolo = "Music\nVoice\n Time{4/4} RTremolo 16 4c d e f |\nEnd\nEnd\n";

class TupletDialogsTest : public NotationDialogFixture
{
protected:
    Voice& TheVoice() { return *doc->GetPiece(0)->GetVoice(0); }
    Tuplet* FirstTuplet() { return TheVoice()._tuplets.empty() ? nullptr : TheVoice()._tuplets.front(); }
};

TEST_F(TupletDialogsTest, ATripletLoadsItsRatioAndOkWithoutChangesLeavesNoStep)
{
    Read(kTriplet);
    const std::string before = Text();
    ASSERT_NE(FirstTuplet(), nullptr);
    DlgTuplet d(FirstTuplet());
    std::string n, dd;
    int bracket = -1;
    WhileOpen([&] {
        n = FieldText(d, "n");
        dd = FieldText(d, "d");
        bracket = Checked(d, "bra") ? 0 : 1;
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(n, "3");
    EXPECT_EQ(dd, "2");
    EXPECT_EQ(bracket, 1);
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(Text(), before);
}

TEST_F(TupletDialogsTest, OnlyTheBracketIsOneStepAndUndoRestoresTheDocument)
{
    Read(kTriplet);
    const std::string before = Text();
    DlgTuplet d(FirstTuplet());
    WhileOpen([&] {
        Click(d, "bra");   // "no"
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(FirstTuplet()->_bracket, 0);
    EXPECT_EQ(UndoNames(), "Setup triplet");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(TupletDialogsTest, ANewRatioAndIndicationMakeTheTupletAgainOverTheSameNotes)
{
    Read(kTriplet);
    const std::string before = Text();
    Event* first = FirstTuplet()->_from;
    Event* last = FirstTuplet()->GetLastEvent();
    DlgTuplet d(FirstTuplet());
    WhileOpen([&] {
        SetField(d, "n", "5");
        SetField(d, "d", "4");
        ClickTupletRadio(d, "fig", 2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_EQ(TheVoice()._tuplets.size(), 1u);
    const Tuplet& t = *FirstTuplet();
    EXPECT_EQ(t._ratio._irr, 5);
    EXPECT_EQ(t._ratio._norm, 4);
    EXPECT_EQ(t._figure, 2);
    EXPECT_EQ(t._bracket, 2);
    EXPECT_EQ(t._from, first);
    EXPECT_EQ(t.GetLastEvent(), last);
    EXPECT_NE(Text().find("t{5:4 8"), std::string::npos) << Text();
    EXPECT_EQ(UndoNames(), "Setup triplet");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(TupletDialogsTest, ARatioOfNothingKeepsTheTupletsNumbers)
{
    Read(kTriplet);
    const std::string before = Text();
    for (const char* typed : {"0", "abc", "300"}) {
        DlgTuplet d(FirstTuplet());
        WhileOpen([&] {
            SetField(d, "d", typed);
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(FirstTuplet()->_ratio._norm, 2) << typed;
        EXPECT_EQ(Text(), before) << typed;
    }
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(TupletDialogsTest, APickedUnitAndCancelChangesNothing)
{
    Read(kTriplet);
    const std::string before = Text();
    {
        DlgTuplet d(FirstTuplet());
        WhileOpen([&] {
            d._ratio.PickCell(2);   // the quarter
            SetField(d, "n", "7");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(UndoNames(), "");
    }
    DlgTuplet d(FirstTuplet());
    WhileOpen([&] {
        d._ratio.PickCell(2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    // The tuplet is made again over its notes (which keep their own values).
    EXPECT_EQ(d._ratio.PickedCell(), 2);
    EXPECT_EQ(TheVoice()._tuplets.size(), 1u);
    EXPECT_EQ(UndoNames(), "Setup triplet");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(TupletDialogsTest, TheTremoloDialogChangesOnlyItsCopy)
{
    Read(kTremolo);
    auto* note = dynamic_cast<NoteEvent*>(TheVoice().GetFirstEvent());
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->HasTremolo());
    const NoteValue held = note->_tremoloValue;
    const std::string before = Text();
    {
        DlgTremolo d(note);
        WhileOpen([&] {
            d._ratio.PickCell(2);   // the 32nd
            SetField(d, "n", "3");
            SetField(d, "d", "2");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(d._value._nominalValue, 8);
        EXPECT_EQ(d._value._tupletDen, 3);
        EXPECT_EQ(d._value._tupletNum, 2);
        EXPECT_EQ(note->_tremoloValue, held);
    }
    DlgTremolo d(note);
    WhileOpen([&] {
        d._ratio.PickCell(4);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST(TupletValues, AllThreeBytesCount)
{
    const std::uint8_t a[3] = {2, 3, 6};
    const std::uint8_t b[3] = {2, 3, 6};
    const std::uint8_t c[3] = {2, 3, 5};
    EXPECT_TRUE(TupletValueEquals(a, b));
    EXPECT_FALSE(TupletValueEquals(a, c));
}

} // namespace
