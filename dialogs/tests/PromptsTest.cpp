// Tests of the number and text prompts: what OK stores from what was typed,
// what Cancel keeps, and the fixed-pitch font.
#include "dialogs/Prompts.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PromptsTest : public NotationDialogFixture
{
protected:
    // The one edit field of the open prompt.
    static QLineEdit* PromptField()
    {
        QWidget* dialog = OpenDialog();
        return dialog ? dialog->findChild<QLineEdit*>() : nullptr;
    }
    // Replaces the field's text by typing `typed`, then clicks `button`.
    static void TypeAndClick(const char* typed, const char* button, std::string* shown = nullptr)
    {
        QLineEdit* field = PromptField();
        ASSERT_NE(field, nullptr);
        if (shown)
            *shown = field->text().toStdString();
        if (typed) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, typed);
        }
        ClickButton(button);
    }
};

TEST_F(PromptsTest, TheNumberTypedIsReadLikeAStreamReadsIt)
{
    struct Row
    {
        const char* typed;   // null: the field left as shown
        int stored;
    } rows[] = {{nullptr, 200}, {" -35", -35}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+7", 7}};
    for (const Row& r : rows) {
        int value = 200;
        std::string shown;
        WhileOpen([&] { TypeAndClick(r.typed, "OK", &shown); });
        EXPECT_TRUE(PromptNumber(ovWindow(), "Stem length", "Length:", value)) << (r.typed ? r.typed : "-");
        EXPECT_EQ(shown, "200");
        EXPECT_EQ(value, r.stored) << (r.typed ? r.typed : "-");
    }
}

TEST_F(PromptsTest, CancelKeepsTheCallersValues)
{
    int number = 42;
    WhileOpen([&] { TypeAndClick("17", "Cancel"); });
    EXPECT_FALSE(PromptNumber(ovWindow(), "Move rests", "Steps:", number));
    EXPECT_EQ(number, 42);

    std::string text = "Allegro";
    WhileOpen([&] { TypeAndClick("Largo", "Cancel"); });
    EXPECT_FALSE(PromptString(ovWindow(), "Search", "Text:", text));
    EXPECT_EQ(text, "Allegro");
}

TEST_F(PromptsTest, TheTextIsTakenAsTypedAlsoWhenEmpty)
{
    struct Row
    {
        const char* initial;
        const char* typed;
        const char* stored;
    } rows[] = {{"", nullptr, ""}, {"Allegro", "", ""}, {"", "Coda  2", "Coda  2"}, {"x", nullptr, "x"}};
    for (const Row& r : rows) {
        std::string text = r.initial, shown = "?";
        WhileOpen([&] { TypeAndClick(r.typed, "OK", &shown); });
        EXPECT_TRUE(PromptString(ovWindow(), "Volta", "Text:", text, 0));
        EXPECT_EQ(shown, r.initial);
        EXPECT_EQ(text, r.stored);
    }
}

TEST_F(PromptsTest, TheFixedPitchFlagGivesTheFieldTheMonospaceFont)
{
    for (int fixed : {0, 1}) {
        int value = 1;
        DlgPrompt d("Count", "Bars:", value, fixed);
        std::string family, dialogFamily;
        WhileOpen([&] {
            family = ControlFontFamily(d.GetItem("num"));
            dialogFamily = ControlFontFamily(d.GetWindow().Handle());
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        if (fixed)
            EXPECT_EQ(family, "DejaVu Sans Mono");
        else
            EXPECT_EQ(family, dialogFamily);
    }
}

TEST_F(PromptsTest, ThePromptOpensWhereItWasLeft)
{
    int value = 3;
    int x = -1, y = -1;
    WhileOpen([&] {
        QWidget* d = OpenDialog();
        d->move(d->x() + 37, d->y() + 21);
        x = d->x();
        y = d->y();
        ClickButton("Cancel");
    });
    PromptNumber(ovWindow(), "Count", "Bars:", value);
    int againX = -2, againY = -2;
    WhileOpen([&] {
        againX = OpenDialog()->x();
        againY = OpenDialog()->y();
        ClickButton("Cancel");
    });
    PromptNumber(ovWindow(), "Count", "Bars:", value);
    EXPECT_EQ(againX, x);
    EXPECT_EQ(againY, y);
}

} // namespace
