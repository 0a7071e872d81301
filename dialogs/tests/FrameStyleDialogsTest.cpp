// Tests of the frame dialogs: one text's box edited through its controls,
// and the document's frame-style list (new, copy, rename, delete) handed to
// the document as one undo step "Edit Framestyles" on OK and left on Cancel.
#include "dialogs/FrameStyleDialogs.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "commands/undo/UndoManager.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Doc.h"
#include "text/TextFrame.h"
#include "text/TextStyleManager.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FrameStyleDialogsTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        DlgFrameSlots::LastFrameStyleIndex() = 1;
        Read(kTwoBarPiece);
        // Three styles: a plain one, a red-filled box, a circle.
        auto& frames = doc->_pTextStyles->_subStyles._frameSlots;
        frames.resize(3);
        frames[0].name = "Plain";
        frames[1].name = "Alarm";
        frames[1].frame.frame = kFrameBox;
        frames[1].frame.filled = true;
        frames[1].frame.fillcolor = 0x0000FF;
        frames[2].name = "Ring";
        frames[2].frame.frame = kFrameCircle;
    }
    std::vector<TextFrameSlot>& DocSlots() { return doc->_pTextStyles->_subStyles._frameSlots; }
    static void ClickLine(DlgFrameSlots& d, int line)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("stylelist")));
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(line);
        ASSERT_NE(item, nullptr) << line;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
    // Answers the next name prompt with `text` (and the prompts after it
    // with the rest of `texts`).
    static void AnswerPrompts(std::vector<std::string> texts, std::vector<std::string>* proposed = nullptr)
    {
        if (texts.empty())
            return;
        WhileOpen([texts, proposed] {
            auto* field = qobject_cast<QLineEdit*>(NamedControl("num"));
            ASSERT_NE(field, nullptr);
            if (proposed)
                proposed->push_back(field->text().toStdString());
            field->setText(QString::fromLatin1(texts.front().c_str()));
            AnswerPrompts(std::vector<std::string>(texts.begin() + 1, texts.end()), proposed);
            ClickButton("OK");
        });
    }
};

TEST_F(FrameStyleDialogsTest, TheBoxOfOneTextIsEditedOnOkOnly)
{
    for (const char* button : {"OK", "Cancel"}) {
        TextFrame frame;
        frame.frame = kFrameNone;
        DlgFrameStyle dialog(frame);
        WhileOpen([&] {
            Click(dialog, "type1");   // the first shape after "none": a box
            Click(dialog, "lin");
            SetField(dialog, "thk", "0,35");
            SetField(dialog, "hpad", "1.5");
            SetField(dialog, "vpad", "-4");
            ClickButton(button);
        });
        const bool ok = dialog.DoModal() == 1;
        EXPECT_EQ(ok, std::string(button) == "OK");
        EXPECT_EQ(frame.frame, ok ? kFrameBox : kFrameNone) << button;
        EXPECT_EQ(frame.framed, ok) << button;
        EXPECT_EQ(frame.frameline, ok ? 35 : 40) << button;
        EXPECT_EQ(frame.hmargin, ok ? 150 : 0) << button;
        EXPECT_EQ(frame.vmargin, 0) << button;   // a negative padding is none
    }
}

TEST_F(FrameStyleDialogsTest, NewCopyRenameAndDeleteAreOneUndoStepOnOk)
{
    const std::string before = Text();
    DlgFrameSlots dialog(*doc);
    std::vector<std::string> proposed;
    std::vector<std::string> names;
    WhileOpen([&] {
        ClickLine(dialog, 1);               // Alarm
        Click(dialog, "copy");              // "Copy of Alarm", red fill
        AnswerPrompts({"3rd", "Notice"}, &proposed);
        Click(dialog, "new");               // a digit first is refused, then "Notice"
        ClickLine(dialog, 2);               // Ring
        AnswerPrompts({"Circle"});
        Click(dialog, "ren");
        ClickLine(dialog, 0);               // Plain
        Click(dialog, "del");
        for (const TextFrameSlot& slot : dialog.WorkingList())
            names.push_back(slot.name);
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(proposed.size(), 2u);
    ASSERT_FALSE(proposed.empty());
    EXPECT_EQ(proposed[0], "Rahmenstil_4");
    EXPECT_EQ(names, (std::vector<std::string>{"Alarm", "Circle", "Copy of Alarm", "Notice"}));
    ASSERT_EQ(DocSlots().size(), 4u);
    EXPECT_EQ(DocSlots()[2].name, "Copy of Alarm");
    EXPECT_TRUE(DocSlots()[2].frame.filled);
    EXPECT_EQ(DocSlots()[2].frame.fillcolor, 0x0000FFu);
    EXPECT_EQ(DocSlots()[3].frame.frame, kFrameNone);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("Name contains invalid characters"), std::string::npos);
    EXPECT_EQ(UndoNames(), "Edit Framestyles");
    Undo();
    ASSERT_EQ(DocSlots().size(), 3u);
    EXPECT_EQ(DocSlots()[0].name, "Plain");
    EXPECT_EQ(DocSlots()[2].name, "Ring");
    EXPECT_EQ(Text(), before);
}

TEST_F(FrameStyleDialogsTest, DeletingTheLastSelectsTheOneBeforeAndCancelLeavesTheList)
{
    DlgFrameSlots dialog(*doc);
    int current = -1;
    WhileOpen([&] {
        ClickLine(dialog, 2);
        Click(dialog, "del");
        current = dialog.CurrentIndex();
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(DocSlots().size(), 3u);
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(FrameStyleDialogsTest, AStyleEditedAndLeftKeepsItsControls)
{
    DlgFrameSlots dialog(*doc);
    WhileOpen([&] {
        ClickLine(dialog, 0);
        Click(dialog, "type2");   // lines above and below
        SetField(dialog, "hpad", "2");
        ClickLine(dialog, 2);
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(DocSlots()[0].frame.frame, kFrameHLines);
    EXPECT_EQ(DocSlots()[0].frame.hmargin, 200);
    EXPECT_EQ(DocSlots()[2].frame.frame, kFrameCircle);
}

TEST(FrameStyleNames, TheNameRules)
{
    EXPECT_EQ(CheckFrameStyleName(""), 1);
    EXPECT_EQ(CheckFrameStyleName("9er"), 2);
    EXPECT_EQ(CheckFrameStyleName("Box/2"), 2);
    EXPECT_EQ(CheckFrameStyleName("Box 2 (red)"), 0);
}

} // namespace
