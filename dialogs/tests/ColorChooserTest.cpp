// Tests of the colour chooser as the commands reach it (the installed
// prompts' PickColor): OK hands the colour back, Cancel keeps the caller's,
// custom colours stay offered for the run with entries 1 and 2 fixed; and
// the font chooser's height conversion.
#include "Lib/Dialog.h"
#include "Lib/FontChooser.h"
#include "commands/pool/ArgumentPrompts.h"
#include "dialogs/Prompts.h"
#include "dialogs/tests/NotationDialogFixture.h"

#include <QColorDialog>
#include <QFontDialog>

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

TEST_F(ColorChooserTest, TheFontChooserShowsTheRecordsPointsAndHandsTheChoiceBack)
{
    LogFont record;
    record.faceName = "DejaVu Sans";
    record.height = -12;
    record.weight = 400;
    double offered = 0;
    QString face;
    bool bold = false;
    WhileOpen([&] {
        auto* chooser = qobject_cast<QFontDialog*>(OpenDialog());
        ASSERT_NE(chooser, nullptr);
        offered = chooser->currentFont().pointSizeF();
        QFont font = chooser->currentFont();
        font.setPointSizeF(15);
        font.setBold(true);
        font.setItalic(true);
        chooser->setCurrentFont(font);
        face = chooser->currentFont().family();
        bold = chooser->currentFont().bold();
        chooser->accept();
    });
    ASSERT_TRUE(ChooseFontDialog(nullptr, record));
    // -12 is offered as -16 pixels, which the chooser shows as 12 points.
    EXPECT_DOUBLE_EQ(offered, 12.0);
    EXPECT_EQ(record.height, -15);
    // The desktop's fonts decide whether the face has a bold style.
    EXPECT_EQ(record.weight, bold ? 700 : 400);
    EXPECT_EQ(record.faceName, face.toStdString());

    LogFont kept = record;
    WhileOpen([&] { qobject_cast<QFontDialog*>(OpenDialog())->reject(); });
    EXPECT_FALSE(ChooseFontDialog(nullptr, kept));
    EXPECT_EQ(kept.faceName, record.faceName);
    EXPECT_EQ(kept.weight, record.weight);
}

} // namespace
