// Tests of the go-to dialog (the kinds offered with and without the
// developers' functions, what it stores) and of the one-question radio
// dialog.
#include "dialogs/ChoiceDialogs.h"

#include "Lib/WinControls.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class ChoiceDialogsTest : public NotationDialogFixture
{
};

TEST_F(ChoiceDialogsTest, GoToOffersFourKindsAndStoresThePiece)
{
    GoToTarget target{2, 17};
    DlgGoTo d(&target);
    int loaded = -1;
    std::string number;
    WhileOpen([&] {
        loaded = d.GetGroupSelection("grp");
        number = FieldText(d, "num");
        d.SetGroupSelection("grp", 3);
        SetField(d, "num", "2");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(d.Kinds(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(number, "17");
    EXPECT_EQ(target.kind, 4);
    EXPECT_EQ(target.number, 2);
}

TEST_F(ChoiceDialogsTest, TheErrorKindComesWithTheDevelopersFunctionsAndCancelKeepsTheTarget)
{
    ::setenv("TAVRIN_EXTENDED_FUNCTIONS", "1", 1);
    GoToTarget target{3, 5};
    DlgGoTo d(&target);
    int loaded = -1;
    WhileOpen([&] {
        loaded = d.GetGroupSelection("grp");
        d.SetGroupSelection("grp", 0);
        SetField(d, "num", "9");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    ::unsetenv("TAVRIN_EXTENDED_FUNCTIONS");
    EXPECT_EQ(d.Kinds(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(target.kind, 3);
    EXPECT_EQ(target.number, 5);
}

TEST_F(ChoiceDialogsTest, TheRadioQuestionShowsItsChoicesAndTheIntroOnlyWhenGiven)
{
    for (const char* intro : {"", "Split the voice"}) {
        int index = 1;
        DlgGenericRadio d(&index, "Split", "into &2 Voices|into &3 Voices", intro);
        bool second = false;
        QString texts;
        WhileOpen([&] {
            second = IsDlgButtonChecked(d.GetWindow().Handle(), d.GetId("value") + 1) == BST_CHECKED;
            texts = StaticTexts(OpenDialog());
            Click(d, "value");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(d.ChoiceCount(), 2);
        EXPECT_TRUE(second);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(texts.contains("Split the voice"), *intro != 0);
    }
}

} // namespace
