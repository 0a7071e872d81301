// Tests of the time-signature dialog: a preset click in the compact layout
// chooses and closes, common time stays a sign in the extended layout,
// picked numbers follow the presets, kinds keep the numbers, Cancel gives
// the given meter back, and the page shown is remembered.
#include "dialogs/TimeSignatureDialog.h"

#include "dialogs/tests/NotationDialogFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class TimeSignatureDialogTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        TimeSignatureDialogPage() = 0;
    }
    void TearDown() override
    {
        TimeSignatureDialogPage() = 0;
        NotationDialogFixture::TearDown();
    }
};

TEST_F(TimeSignatureDialogTest, ACompactPresetClickChoosesAndCloses)
{
    DlgTimeSignature d(Meter(1, 4, 4, 4, 4, 4, 4), 0);
    int selected = -1, page = -1;
    WhileOpen([&] {
        selected = d.GetGroupSelection("meter");
        page = d.ShownPage();
        Click(d, "preset5");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(selected, 6);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(d._meter, Meter(1, 3, 4));
}

TEST_F(TimeSignatureDialogTest, CommonTimeStaysASignOnTheDetailsPage)
{
    DlgTimeSignature d(Meter(1, 3, 4, 4, 4, 4, 4), 0);
    std::string numerator, denominator;
    WhileOpen([&] {
        Click(d, "lay1");
        Click(d, "preset2");
        numerator = FieldText(d, "num20");
        denominator = FieldText(d, "den20");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(numerator, "4");
    EXPECT_EQ(denominator, "4");
    EXPECT_EQ(d._meter._kind, 2);
    EXPECT_EQ(TimeSignatureDialogPage(), 2);
}

TEST_F(TimeSignatureDialogTest, PickedNumbersFollowThePresetsAndKindsKeepThem)
{
    TimeSignatureDialogPage() = 2;
    DlgTimeSignature d(Meter(1, 4, 4, 4, 4, 4, 4), 0);
    int afterFive = 0, afterFour = -1, page = -1;
    std::string first, second;
    WhileOpen([&] {
        page = d.ShownPage();
        d.PickNumber("num20", 5);
        afterFive = d.GetGroupSelection("meter");
        d.PickNumber("num20", 4);
        afterFour = d.GetGroupSelection("meter");
        d.PickNumber("num20", 3);
        Click(d, "kind1");
        first = FieldText(d, "num30");
        second = FieldText(d, "num31");
        d.PickNumber("num31", 2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(page, 2);
    EXPECT_LT(afterFive, 0);
    EXPECT_EQ(afterFour, 6);
    EXPECT_EQ(first, "3");
    EXPECT_EQ(second, "4");
    EXPECT_EQ(d._meter, Meter(5, 3, 4, 2, 4, 4, 4));
    EXPECT_EQ(TimeSignatureDialogPage(), 3);
}

TEST_F(TimeSignatureDialogTest, CancelGivesTheMeterBackAndAFreeMeterOpensCompact)
{
    TimeSignatureDialogPage() = 2;
    const Meter given(1, 7, 8, 4, 4, 4, 4);
    DlgTimeSignature d(given, 0);
    WhileOpen([&] {
        d.PickNumber("num20", 9);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(d._meter, given);

    TimeSignatureDialogPage() = 0;
    DlgTimeSignature free(Meter(0, 4, 4), 0);
    int selected = 0, page = -1;
    WhileOpen([&] {
        selected = free.GetGroupSelection("meter");
        page = free.ShownPage();
        QTest::keyClick(OpenDialog(), Qt::Key_Escape);
    });
    EXPECT_EQ(free.DoModal(), 0);
    EXPECT_LT(selected, 0);
    EXPECT_EQ(page, 0);
}

} // namespace
