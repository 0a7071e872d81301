// Tests of the music-symbol chooser: the choice it opens on, a click and OK,
// a double click that closes, the size choice, digit shortcuts, and Cancel
// that leaves the program-wide choice as it was.
#include "dialogs/MusicSymbolDialog.h"

#include "Lib/WinHandles.h"
#include "commands/pool/PromptingCommands.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "notation/MusicSymbol.h"
#include "notation/SymbolPalette.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class MusicSymbolDialogTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        ResetKeptPromptValues();
    }
    void TearDown() override
    {
        ResetKeptPromptValues();
        NotationDialogFixture::TearDown();
    }
};

QWidget* ListOf(const DlgMusicSymbol& d)
{
    return WidgetOf(d.GetItem("smbllst"));
}

QPoint At(const DlgMusicSymbol& d, int row, int cell)
{
    const CPoint p = d.List()->CellCentre(row, cell);
    return QPoint(p.x, p.y);
}

// The symbol-table row and the glyph of a palette cell.
std::pair<int, int> PickOf(const DlgMusicSymbol& d, int row, int cell)
{
    const int glyph = d.List()->Palette().GlyphAt({row, cell});
    const SymbolPick pick = SymbolPick::OfGlyph(glyph);
    return {pick.symbol ? pick.symbol->GetId() : -1, glyph};
}

} // namespace

TEST_F(MusicSymbolDialogTest, TheFirstOpeningShowsSymbol39InAutoSizeAndCancelKeepsTheChoice)
{
    EXPECT_EQ(LastMusicSymbol(), 39);
    DlgMusicSymbol d;
    int selected = -1, size = -1;
    std::string title;
    WhileOpen([&] {
        selected = d.List()->Palette().GetSelectedSymbol();
        size = d.GetGroupSelection("size");
        title = OpenDialog()->windowTitle().toStdString();
        QTest::mouseClick(ListOf(d), Qt::LeftButton, {}, At(d, 0, 0));
        d.SetGroupSelection("size", 2);
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(title, "Select musicsymbol");
    EXPECT_EQ(selected, MusicSymbol(39).GetGlyph());
    EXPECT_EQ(size, 0);
    EXPECT_EQ(LastMusicSymbol(), 39);
    EXPECT_EQ(LastMusicSymbolSize(), 0);
}

TEST_F(MusicSymbolDialogTest, AClickAndOkStoreTheSymbolItsCharacterAndTheSize)
{
    DlgMusicSymbol d;
    std::pair<int, int> expected;
    WhileOpen([&] {
        expected = PickOf(d, 1, 2);
        QTest::mouseClick(ListOf(d), Qt::LeftButton, {}, At(d, 1, 2));
        d.SetGroupSelection("size", 2);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_GE(expected.first, 0);
    EXPECT_EQ(LastMusicSymbol(), expected.first);
    EXPECT_EQ(LastMusicSymbolGlyph(), expected.second);
    EXPECT_EQ(LastMusicSymbolSize(), 2);

    // The next opening starts on that choice.
    DlgMusicSymbol again;
    int selected = -1, size = -1;
    WhileOpen([&] {
        selected = again.List()->Palette().GetSelectedSymbol();
        size = again.GetGroupSelection("size");
        ClickButton("Cancel");
    });
    again.DoModal();
    EXPECT_EQ(selected, expected.second);
    EXPECT_EQ(size, 2);
}

TEST_F(MusicSymbolDialogTest, ADoubleClickChoosesAndCloses)
{
    DlgMusicSymbol d;
    std::pair<int, int> expected;
    WhileOpen([&] {
        expected = PickOf(d, 2, 1);
        QTest::mouseDClick(ListOf(d), Qt::LeftButton, {}, At(d, 2, 1));
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(LastMusicSymbol(), expected.first);
}

TEST_F(MusicSymbolDialogTest, OkWithoutASelectedSymbolGivesNone)
{
    DlgMusicSymbol::SetSymbol(-1);
    DlgMusicSymbol d;
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(LastMusicSymbol(), -1);
}

TEST_F(MusicSymbolDialogTest, ADigitPicksItsShortcutAndClosesAndAnUnassignedDigitDoesNothing)
{
    DlgMusicSymbol d;
    std::pair<int, int> expected;
    bool stillOpen = false;
    WhileOpen([&] {
        expected = PickOf(d, 3, 0);
        QTest::mouseClick(ListOf(d), Qt::LeftButton, {}, At(d, 3, 0));
        // Ctrl+7 keeps the selected symbol under 7; 8 has no symbol.
        d.List()->Digit(7, true);
        d.List()->Digit(8, false);
        stillOpen = OpenDialog() != nullptr;
        QTest::mouseClick(ListOf(d), Qt::LeftButton, {}, At(d, 0, 0));
        d.List()->Digit(7, false);
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(LastMusicSymbol(), expected.first);
}
