// Tests of the text-style editor and its style list on documents read from
// Oxel: a style edited through its controls and handed over in one undo step
// "Edit Textstyles", Cancel leaving everything, the size field's rules, the
// list operations (copy, rename, delete, purge) with their refusals, and the
// texts following their styles when others are deleted; the style sample
// beside the list following the chosen style and its edits.
#include "dialogs/TextStyleDialog.h"

#include "Lib/WinControls.h"
#include "Lib/widgets/ODTextStyleController.h"
#include "Lib/WinHandles.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/Doc.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three styles of the user's own: "Chorus" used by a page text, "Spare" and
// "Spare-1" used by nothing.
const char* const kStyledDocument = "NewStyle Spare {}\n"
                                    "NewStyle Chorus {font={\"Arial\" 12}}\n"
                                    "NewStyle Spare-1 {}\n"
                                    "Music\n"
                                    "Voice\n"
                                    " Time{4/4} 4c d e f |\n"
                                    "End\n"
                                    "End\n"
                                    "Text{STYLE=\"Chorus\"} Refrain\\End\n";

class TextStyleDialogTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        DlgTextStyles::RememberedIndex() = 1;
    }

    // The list line showing `name`, -1 when none.
    static int LineOf(DlgTextStyles& d, const std::string& name)
    {
        const auto& lines = d.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    // A click on a line of the style list, as a user makes it.
    static void ClickLine(DlgTextStyles& d, int line)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("stylelist")));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(line, 0);
        QListWidgetItem* item = list->item(line);
        ASSERT_NE(item, nullptr) << line;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    }
    static void ClickStyle(DlgTextStyles& d, const std::string& name) { ClickLine(d, LineOf(d, name)); }
    // Types into the size field as a user does (select all, type).
    static void TypeSize(DlgTextStyles& d, const char* text)
    {
        auto* combo = qobject_cast<QComboBox*>(WidgetOf(d.GetItem("ptcombo")));
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        combo->lineEdit()->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    }
    static std::string SelectedLine(DlgTextStyles& d)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("stylelist")));
        return list && list->currentItem() ? list->currentItem()->text().toStdString() : "";
    }
    static bool Visible(DlgTextStyles& d, const char* name) { return WidgetOf(d.GetItem(name))->isVisible(); }
    const TextStyleSlot* DocStyle(const std::string& name) const
    {
        const int slot = doc->_pTextStyles->FindSlotByName(name);
        return slot < 0 ? nullptr : doc->_pTextStyles->GetSlot(slot);
    }
};

TEST(TextStyleSizes, PointsShownAndStoredAsTheEditorGivesThem)
{
    EXPECT_EQ(StylePointText(351), "10");
    EXPECT_EQ(StylePointText(369), "10.5");
    EXPECT_EQ(StyleHeightOfPoints("10.5"), 369);
    EXPECT_EQ(StyleHeightOfPoints("10,5"), 351);   // the reading stops at the comma: 10 points
    EXPECT_EQ(StyleHeightOfPoints("0"), 0);
    EXPECT_EQ(StyleHeightOfPoints("-3"), 0);
    EXPECT_EQ(StyleHeightOfPoints("x"), 0);
}

TEST(TextStyleNames, TheNameRules)
{
    TextStyleManager styles;
    styles.RebuildNameIndex();
    struct Case
    {
        const char* name;
        StyleNameCheck expected;
    };
    const Case cases[] = {
        {"", StyleNameCheck::kMissing},
        {"1st verse", StyleNameCheck::kBadCharacter},
        {"_x", StyleNameCheck::kBadCharacter},
        {"Verse two (alt) [b] {c} 2.1", StyleNameCheck::kAccepted},
        {"Solo/Tutti", StyleNameCheck::kBadCharacter},
        {"Refrain_2-b+%*#;:,", StyleNameCheck::kAccepted},
        {"\xDC" "berschrift", StyleNameCheck::kAccepted},
        {"Verse", StyleNameCheck::kTaken},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateStyleName(styles, c.name), c.expected) << c.name;
}

TEST_F(TextStyleDialogTest, OkHandsTheEditedStyleToTheDocumentInOneUndoStep)
{
    Read(kStyledDocument);
    const std::string before = Text();
    ASSERT_NE(DocStyle("Chorus"), nullptr);
    ASSERT_FALSE(DocStyle("Chorus")->_font.bold);
    std::string shownSize;
    DlgTextStyles dialog(*doc);
    WhileOpen([&] {
        ClickStyle(dialog, "Chorus");
        shownSize = FieldText(dialog, "ptcombo");
        TypeSize(dialog, "10.5");
        Click(dialog, "bol");
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(shownSize, "12");
    const TextStyleSlot* chorus = DocStyle("Chorus");
    ASSERT_NE(chorus, nullptr);
    EXPECT_EQ(chorus->_font.height, 369);
    EXPECT_TRUE(chorus->_font.bold);
    EXPECT_EQ(chorus->_font.face, "Arial");
    EXPECT_EQ(UndoNames(), "Edit Textstyles");
    const std::string after = Text();
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("10.5"), std::string::npos) << after;
    Undo();
    EXPECT_EQ(Text(), before);
}

// The rows of the sample's picture that hold ink (anything not white), as
// first and last row; {-1, -1} for an empty field.
std::pair<int, int> InkRows(QWidget* control)
{
    const QImage image = control->grab().toImage();
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST_F(TextStyleDialogTest, TheSampleShowsTheChosenStyleAsItIsEdited)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    TextStyleRef chorusShown, spareShown;
    std::pair<int, int> at12, at24, afterClick;
    WhileOpen([&] {
        QWidget* sample = WidgetOf(dialog.GetItem("show"));
        ASSERT_NE(sample, nullptr);
        ASSERT_NE(dialog.Sample(), nullptr);
        ClickStyle(dialog, "Spare");
        spareShown = dialog.Sample()->GetStyle();
        ClickStyle(dialog, "Chorus");
        chorusShown = dialog.Sample()->GetStyle();
        at12 = InkRows(sample);
        TypeSize(dialog, "24");
        at24 = InkRows(sample);
        // A click on the sample only repaints it.
        QTest::mouseClick(sample, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        afterClick = InkRows(sample);
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(chorusShown.slot, doc->_pTextStyles->FindSlotByName("Chorus"));
    EXPECT_EQ(spareShown.slot, doc->_pTextStyles->FindSlotByName("Spare"));
    // "Text" stands in the field, and twice the size reaches further down.
    ASSERT_GE(at12.first, 0);
    ASSERT_GE(at24.first, 0);
    EXPECT_GT(at24.second - at24.first, at12.second - at12.first);
    EXPECT_EQ(afterClick, at24);
}

TEST_F(TextStyleDialogTest, CancelAfterManyChangesLeavesEverything)
{
    Read(kStyledDocument);
    const std::string before = Text();
    DlgTextStyles dialog(*doc);
    WhileOpen([&] {
        ClickStyle(dialog, "Chorus");
        TypeSize(dialog, "20");
        Click(dialog, "ita");
        ClickStyle(dialog, "Spare");
        Click(dialog, "del");
        ClickButton("Cancel");
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
    EXPECT_NE(DocStyle("Spare"), nullptr);
}

TEST_F(TextStyleDialogTest, ASizeOfZeroIsRefusedWhenTheStyleIsLeft)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    std::string shownAfter;
    WhileOpen([&] {
        ClickStyle(dialog, "Chorus");
        TypeSize(dialog, "0");
        ClickStyle(dialog, "Spare");
        ClickStyle(dialog, "Chorus");
        shownAfter = FieldText(dialog, "ptcombo");
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("Fontsize zero not allowed, ignore changes."), std::string::npos)
        << recording.boxes[0];
    EXPECT_EQ(shownAfter, "12");
    EXPECT_EQ(DocStyle("Chorus")->_font.height, StyleHeightOfPoints("12"));
}

TEST_F(TextStyleDialogTest, ASeparatorLineCannotBeChosenAndFrameNoneHidesTheBoxFields)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    std::string afterSeparator;
    bool fillShownWithBox = false, fillShownWithNone = true;
    WhileOpen([&] {
        ClickStyle(dialog, "Chorus");
        const int separator = LineOf(dialog, "-Document text");
        ClickLine(dialog, separator);
        afterSeparator = SelectedLine(dialog);
        Click(dialog, "type4");   // a box
        fillShownWithBox = Visible(dialog, "fil") && Visible(dialog, "hpad");
        Click(dialog, "type");    // none
        fillShownWithNone = Visible(dialog, "fil") || Visible(dialog, "thk") || Visible(dialog, "vpad");
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(afterSeparator, "Chorus");
    EXPECT_TRUE(fillShownWithBox);
    EXPECT_FALSE(fillShownWithNone);
    EXPECT_EQ(DocStyle("Chorus")->_frame.frame, kFrameNone);
}

TEST_F(TextStyleDialogTest, TheFrameAndParagraphFieldsReachTheStyle)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    WhileOpen([&] {
        ClickStyle(dialog, "Chorus");
        Click(dialog, "type4");   // box
        Click(dialog, "lin");
        SetField(dialog, "thk", "0.3");
        Click(dialog, "t+");
        SetField(dialog, "hpad", "2");
        Click(dialog, "hp+");
        Click(dialog, "adj1");
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    const TextStyleSlot* chorus = DocStyle("Chorus");
    EXPECT_EQ(chorus->_frame.frame, kFrameBox);
    EXPECT_TRUE(chorus->_frame.framed);
    EXPECT_EQ(chorus->_frame.frameline, 40);
    EXPECT_EQ(chorus->_frame.hmargin, 300);
    EXPECT_EQ(chorus->_paragraph.align, kAlignCenter);
}

TEST_F(TextStyleDialogTest, DeletingAStyleKeepsEveryTextOnItsOwnStyle)
{
    Read(kStyledDocument);
    const int chorusBefore = doc->_pTextStyles->FindSlotByName("Chorus");
    DlgTextStyles dialog(*doc);
    std::string selectedAfterDelete;
    WhileOpen([&] {
        ClickStyle(dialog, "Spare");
        Click(dialog, "del");
        selectedAfterDelete = SelectedLine(dialog);
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(DocStyle("Spare"), nullptr);
    const int chorusAfter = doc->_pTextStyles->FindSlotByName("Chorus");
    EXPECT_EQ(chorusAfter, chorusBefore - 1);
    // The page text still names its style: written back, it reads "Chorus".
    const std::string text = Text();
    EXPECT_NE(text.find("STYLE=\"Chorus\""), std::string::npos) << text;
    EXPECT_FALSE(selectedAfterDelete.empty());
    EXPECT_EQ(UndoNames(), "Edit Textstyles");
    Undo();
    EXPECT_NE(DocStyle("Spare"), nullptr);
}

TEST_F(TextStyleDialogTest, BuiltInAndUsedStylesAreNotDeletedNorBuiltInOnesRenamed)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    size_t linesBefore = 0, linesAfter = 0;
    WhileOpen([&] {
        linesBefore = dialog.Lines().size();
        ClickStyle(dialog, "Chorus");
        Click(dialog, "del");
        ClickStyle(dialog, "Verse");
        Click(dialog, "del");
        Click(dialog, "ren");
        linesAfter = dialog.Lines().size();
        ClickButton("Cancel");
    });
    dialog.DoModal();
    EXPECT_EQ(linesAfter, linesBefore);
    ASSERT_EQ(recording.boxes.size(), 3u);
    EXPECT_NE(recording.boxes[0].find("Style is in use and cannot be deleted"), std::string::npos);
    EXPECT_NE(recording.boxes[1].find("Built-in styles cannot be deleted"), std::string::npos);
    EXPECT_NE(recording.boxes[2].find("Built-in styles cannot be renamed"), std::string::npos);
}

TEST_F(TextStyleDialogTest, ACopyIsProposedAUniqueNameAndSelected)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    std::string proposed, selected;
    WhileOpen([&] {
        ClickStyle(dialog, "Spare");
        WhileOpen([&] {
            auto* field = qobject_cast<QLineEdit*>(NamedControl("name"));
            proposed = field ? field->text().toStdString() : "?";
            field->setText("Duet");
            ClickButton("OK");
        });
        Click(dialog, "copy");
        selected = SelectedLine(dialog);
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(proposed, "Spare-2");
    EXPECT_EQ(selected, "Duet");
    const TextStyleSlot* duet = DocStyle("Duet");
    ASSERT_NE(duet, nullptr);
    EXPECT_FALSE(duet->_builtIn);
    EXPECT_EQ(duet->_key, "DUET");
    EXPECT_NE(Text().find("NewStyle \"DUET\""), std::string::npos);
}

TEST_F(TextStyleDialogTest, TheNewStyleDialogStaysOpenOnATakenName)
{
    Read(kStyledDocument);
    std::string name = "Chorus";
    std::uint8_t kind = 0;
    DlgNewStyle dialog(*doc->_pTextStyles, name, kind);
    bool stillOpen = false;
    WhileOpen([&] {
        ClickButton("OK");
        stillOpen = OpenDialog() != nullptr;
        auto* field = qobject_cast<QLineEdit*>(NamedControl("name"));
        field->setText("Chorale");
        ClickButton("OK");
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(name, "Chorale");
    EXPECT_EQ(kind, 1);   // kind 0 counts as a document text
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("Name already in use, select different."), std::string::npos);
}

TEST_F(TextStyleDialogTest, RenameAsksAgainUntilTheNameIsAcceptable)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    WhileOpen([&] {
        ClickStyle(dialog, "Spare");
        // Each prompt gets one answer: taken, empty, a digit first, then good.
        auto answer = [](const char* text) {
            auto* field = qobject_cast<QLineEdit*>(NamedControl("num"));
            field->setText(text);
            ClickButton("OK");
        };
        WhileOpen([&] {
            answer("Chorus");
            WhileOpen([&] {
                answer("");
                WhileOpen([&] {
                    answer("2nd");
                    WhileOpen([&] { answer("Coda"); });
                });
            });
        });
        Click(dialog, "ren");
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    ASSERT_EQ(recording.boxes.size(), 3u);
    EXPECT_NE(recording.boxes[0].find("Name already in use"), std::string::npos);
    EXPECT_NE(recording.boxes[1].find("No name given, please input one..."), std::string::npos);
    EXPECT_NE(recording.boxes[2].find("Name contains invalid characters"), std::string::npos);
    EXPECT_NE(DocStyle("Coda"), nullptr);
}

TEST_F(TextStyleDialogTest, PurgeAsksWithTheCountsAndStartsAgainAtLineOne)
{
    Read(kStyledDocument);
    DlgTextStyles dialog(*doc);
    int currentAfter = -1;
    QString question;
    WhileOpen([&] {
        ClickStyle(dialog, "Chorus");
        WhileOpen([&] {
            question = StaticTexts(OpenDialog());
            ClickButton("Yes");
        });
        Click(dialog, "pur");
        currentAfter = dialog.CurrentIndex();
        ClickButton("OK");
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(question.contains("The document contains 3 user-defined textstyles.")) << question.toStdString();
    EXPECT_TRUE(question.contains("There are 2 unused styles.")) << question.toStdString();
    EXPECT_EQ(currentAfter, 1);
    EXPECT_EQ(DocStyle("Spare"), nullptr);
    EXPECT_EQ(DocStyle("Spare-1"), nullptr);
    EXPECT_NE(DocStyle("Chorus"), nullptr);
    EXPECT_NE(Text().find("STYLE=\"Chorus\""), std::string::npos);
}

TEST_F(TextStyleDialogTest, PurgeWithNothingToPurgeSaysWhy)
{
    Read("NewStyle Chorus {}\nMusic\nVoice\n Time{4/4} 4c d e f |\nEnd\nEnd\nText{STYLE=\"Chorus\"} R\\End\n");
    DlgTextStyles dialog(*doc);
    WhileOpen([&] {
        Click(dialog, "pur");
        ClickButton("Cancel");
    });
    dialog.DoModal();
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("hence there ist nothing to remove."), std::string::npos) << recording.boxes[0];
    EXPECT_EQ(recording.boxes[0].find("daarom"), std::string::npos) << recording.boxes[0];
}

} // namespace
