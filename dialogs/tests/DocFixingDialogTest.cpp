// Tests of the document locking dialog on documents read from Oxel: locking
// the page breaks inserts automatic page breaks as one undo step that undo
// takes back byte for byte, unlocking removes only those, the two switches
// change without an undo step, and Cancel changes nothing.
#include "dialogs/LockingDialogs.h"

#include "dialogs/tests/NotationDialogFixture.h"
#include "document/DocOptionsText.h"
#include "document/Piece.h"
#include "document/VListElement.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Two pieces with a skip between them that leaves no room on the first page:
// the second piece starts on a later page than the skip's.
const char* const kPiecesOnTwoPages = "Music\n"
                                      "Voice\n Time{4/4} 1c | 1d |\nEnd\n"
                                      "End\n"
                                      "VSkip 250mm\n"
                                      "Music\n"
                                      "Voice\n Time{4/4} 1e | 1f |\nEnd\n"
                                      "End\n";

class DocFixingDialogTest : public NotationDialogFixture
{
protected:
    void Read(const std::string& text)
    {
        NotationDialogFixture::Read(text);
        doc->Reformat();
    }
    static void Tick(const char* name)
    {
        QWidget* box = NamedControl(name);
        ASSERT_NE(box, nullptr) << name;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
    int AutomaticBreaks() const
    {
        int count = 0;
        for (int i = 0; i < doc->NumVListElements(); ++i)
            if (const VListElement* e = doc->GetVListElement(i);
                e->GetKind() == VListElement::kPageBreak && static_cast<const Formfeed*>(e)->IsAutomatic())
                ++count;
        return count;
    }
};

TEST_F(DocFixingDialogTest, LockingInsertsAutomaticBreaksAsOneStepAndUnlockingRemovesThem)
{
    Read(kPiecesOnTwoPages);
    ASSERT_GT(doc->NumPages(), 1);
    const std::string before = Text();
    const int elements = doc->NumVListElements();
    WhileOpen([&] {
        Tick("fix");
        ClickButton("OK");
    });
    EXPECT_EQ(RunDocFixing(*doc), 1);
    EXPECT_TRUE(doc->_fixedPages);
    const int added = AutomaticBreaks();
    EXPECT_GE(added, 1);
    EXPECT_EQ(doc->NumVListElements(), elements + added);
    EXPECT_EQ(UndoNames(), "Lock document pagebreaks");
    const std::string locked = Text();
    EXPECT_NE(locked.find("AutoNewPage"), std::string::npos);

    // The locked document reads back as it was written.
    NotationDialogFixture::Read(locked);
    EXPECT_TRUE(doc->_fixedPages);
    EXPECT_EQ(AutomaticBreaks(), added);
    EXPECT_EQ(Text(), locked);

    WhileOpen([&] {
        Tick("fix");
        ClickButton("OK");
    });
    EXPECT_EQ(RunDocFixing(*doc), 1);
    EXPECT_FALSE(doc->_fixedPages);
    EXPECT_EQ(AutomaticBreaks(), 0);
    EXPECT_EQ(UndoNames(), "Lock document pagebreaks");
    Undo();
    EXPECT_EQ(Text(), locked);
}

TEST_F(DocFixingDialogTest, UndoAfterLockingGivesTheDocumentBackByteForByte)
{
    Read(kPiecesOnTwoPages);
    const std::string before = Text();
    WhileOpen([&] {
        Tick("fix");
        ClickButton("OK");
    });
    RunDocFixing(*doc);
    Undo();
    EXPECT_FALSE(doc->_fixedPages);
    EXPECT_EQ(AutomaticBreaks(), 0);
    EXPECT_EQ(Text(), before);
}

TEST_F(DocFixingDialogTest, TheSwitchesChangeWithoutAnUndoStepAndCancelChangesNothing)
{
    Read(kPiecesOnTwoPages);
    const std::string before = Text();
    WhileOpen([&] {
        Tick("fix");
        Tick("keep");
        Tick("scrn");
        ClickButton("Cancel");
    });
    EXPECT_EQ(RunDocFixing(*doc), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");

    WhileOpen([&] {
        Tick("keep");
        Tick("scrn");
        ClickButton("OK");
    });
    EXPECT_EQ(RunDocFixing(*doc), 1);
    EXPECT_TRUE(doc->_keepSelections);
    EXPECT_TRUE(DocOptionIsSet(*doc, "snapScreenMode"));
    EXPECT_FALSE(doc->_fixedPages);
    EXPECT_EQ(UndoNames(), "");

    // Both read back from the document's text, and the dialog shows them.
    NotationDialogFixture::Read(Text());
    EXPECT_TRUE(doc->_keepSelections);
    EXPECT_TRUE(DocOptionIsSet(*doc, "snapScreenMode"));
    bool keepShown = false, screenShown = false;
    DlgDocFixing d(*doc);
    WhileOpen([&] {
        keepShown = Checked(d, "keep");
        screenShown = Checked(d, "scrn");
        Tick("scrn");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(keepShown);
    EXPECT_TRUE(screenShown);
    EXPECT_FALSE(DocOptionIsSet(*doc, "snapScreenMode"));
}

TEST_F(DocFixingDialogTest, OkWithoutAChangeRecordsNothing)
{
    Read(kPiecesOnTwoPages);
    const std::string before = Text();
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(RunDocFixing(*doc), 1);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

} // namespace
