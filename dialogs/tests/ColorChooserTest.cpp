// Tests of the colour chooser as the commands reach it (the installed
// prompts' PickColor): OK hands the colour back, Cancel keeps the caller's,
// custom colours stay offered for the run with entries 1 and 2 fixed; and
// the font chooser's height conversion.
#include "Lib/Dialog.h"
#include "commands/pool/ArgumentPrompts.h"
#include "dialogs/Prompts.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QColorDialog>

#include <gtest/gtest.h>

namespace {

class ColorChooserTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        InstallDialogPrompts();
    }
    void TearDown() override
    {
        SetPrompts(nullptr);
        NotationDialogFixture::TearDown();
    }
};

TEST_F(ColorChooserTest, OkHandsTheColourBackAndCancelKeepsTheCallers)
{
    uint32_t color = 0x123456;
    QColor offered;
    WhileOpen([&] {
        auto* chooser = qobject_cast<QColorDialog*>(OpenDialog());
        ASSERT_NE(chooser, nullptr);
        offered = chooser->currentColor();
        chooser->setCurrentColor(QColor(10, 20, 30));
        chooser->accept();
    });
    EXPECT_TRUE(ThePrompts().PickColor(color, color));
    EXPECT_EQ(offered, QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(color, 10u | (20u << 8) | (30u << 16));

    WhileOpen([&] {
        auto* chooser = qobject_cast<QColorDialog*>(OpenDialog());
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentColor(QColor(200, 0, 0));
        chooser->reject();
    });
    const uint32_t before = color;
    EXPECT_FALSE(ThePrompts().PickColor(color, color));
    EXPECT_EQ(color, before);
}

TEST_F(ColorChooserTest, CustomColoursStayAndTheTwoFixedOnesComeBack)
{
    QColorDialog::setCustomColor(5, QColor(1, 2, 3));
    QColorDialog::setCustomColor(1, QColor(9, 9, 9));   // the user redefined a fixed entry
    uint32_t color = 0;
    WhileOpen([&] { qobject_cast<QColorDialog*>(OpenDialog())->reject(); });
    ThePrompts().PickColor(color, color);
    EXPECT_EQ(CustomColor(5), 1u | (2u << 8) | (3u << 16));
    EXPECT_EQ(CustomColor(1), 0xFFFAF5u);
    EXPECT_EQ(CustomColor(2), 0xE6FFFFu);
}

TEST(FontChooserHeightTest, HeightsAreEnlargedForTheChooserAndShrunkBack)
{
    EXPECT_EQ(FontDialogHeightIn(-12), -16);
    EXPECT_EQ(FontDialogHeightOut(-16), -12);
    EXPECT_EQ(FontDialogHeightIn(12), 15);
}

} // namespace
