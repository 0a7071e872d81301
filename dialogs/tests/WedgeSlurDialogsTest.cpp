// Tests of the wedge and slur dialogs on voices read from Oxel: the opening
// in hundredths of a space, one undo step when something changed and none
// otherwise, and Cancel.
#include "dialogs/WedgeSlurDialogs.h"

#include "commands/undo/UndoManager.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "voices/Voice.h"

#include "Lib/WinHandles.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A click on the radio button `index` of the group whose first button is `first`.
void ClickSlurRadio(ovDialog& dialog, const char* first, int index)
{
    QWidget* button = WidgetOf(GetDlgItem(dialog.GetWindow().Handle(), dialog.GetId(first) + index));
    ASSERT_NE(button, nullptr) << first << index;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
}

const char* const kWedge = "Music\nVoice\n Time{4/4} Cresc c d EndCresc e f |\nEnd\nEnd\n";
const char* const kSlur = "Music\nVoice\n Time{4/4} (c d )e f |\nEnd\nEnd\n";

class WedgeSlurDialogsTest : public NotationDialogFixture
{
protected:
    template <class T>
    T* First()
    {
        for (SpannedObject* span : doc->GetPiece(0)->GetVoice(0)->_spans)
            if (auto* found = dynamic_cast<T*>(span))
                return found;
        return nullptr;
    }
};

TEST_F(WedgeSlurDialogsTest, TheOpeningShowsInHundredthsOfASpaceAndOkWithoutChangeLeavesNoStep)
{
    Read(kWedge);
    Crescendo* wedge = First<Crescendo>();
    ASSERT_NE(wedge, nullptr);
    wedge->_opening = 175;
    const std::string before = Text();
    DlgCrescendo d(wedge);
    std::string shown;
    WhileOpen([&] {
        shown = FieldText(d, "w");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_DOUBLE_EQ(d.SpaceFactor(), 1.75);
    EXPECT_EQ(shown, "100");
    EXPECT_EQ(UndoNames(), "");
    EXPECT_EQ(Text(), before);
}

TEST_F(WedgeSlurDialogsTest, ATypedWidthOrTheCuspIsOneStep)
{
    struct Case { const char* typed; bool toggle; int opening; bool open; };
    for (const Case& c : {Case{"150", false, 263, false}, Case{nullptr, true, 175, true}, Case{"abc", false, 0, false}}) {
        Read(kWedge);
        Crescendo* wedge = First<Crescendo>();
        wedge->_opening = 175;
        const std::string before = Text();
        DlgCrescendo d(wedge);
        WhileOpen([&] {
            if (c.typed)
                SetField(d, "w", c.typed);
            if (c.toggle)
                Click(d, "open");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        wedge = First<Crescendo>();
        EXPECT_EQ(wedge->_opening, c.opening) << (c.typed ? c.typed : "cusp");
        EXPECT_EQ((wedge->_flags & Crescendo::kOpenTip) != 0, c.open);
        EXPECT_EQ(UndoNames(), "Change wedge");
        Undo();
        EXPECT_EQ(Text(), before);
        TheUndoManager().Clear();
    }
}

TEST_F(WedgeSlurDialogsTest, CancelLeavesTheWedgeAsItWas)
{
    Read(kWedge);
    const std::string before = Text();
    DlgCrescendo d(First<Crescendo>());
    WhileOpen([&] {
        SetField(d, "w", "30");
        Click(d, "open");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(WedgeSlurDialogsTest, TheSlurStyleIsOneStepAndTheSameStyleNone)
{
    Read(kSlur);
    const std::string before = Text();
    {
        DlgSlur d(First<Slur>());
        WhileOpen([&] { ClickButton("OK"); });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(UndoNames(), "");
    }
    DlgSlur d(First<Slur>());
    WhileOpen([&] {
        ClickSlurRadio(d, "dot", 2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(First<Slur>()->_style, Slur::DASHED);
    EXPECT_NE(Text(), before);
    EXPECT_EQ(UndoNames(), "Edit slur");
    Undo();
    EXPECT_EQ(Text(), before);
}

} // namespace
