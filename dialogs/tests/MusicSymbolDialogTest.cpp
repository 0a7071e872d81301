// Tests of the music-symbol chooser: the choice it opens on, a click and OK,
// a double click that closes, the size choice, digit shortcuts, and Cancel
// that leaves the program-wide choice as it was.
#include "dialogs/MusicSymbolDialog.h"

#include "Lib/PaintDC.h"
#include "Lib/WinControls.h"
#include "Lib/WindowServices.h"
#include "Lib/WinHandles.h"
#include "commands/pool/PromptingCommands.h"
#include "core/text/Language.h"
#include "dialogs/LineDialogs.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "layout/shapes/LineBase.h"
#include "notation/PedalLine.h"
#include "notation/MusicSymbol.h"
#include "notation/SymbolPalette.h"
#include "testing/RecordingUi.h"

#include <QTest>

#include <cstdlib>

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

// A press or a double click on a cell, as the list's handlers get it (client pixels).
// Rows count from the first one shown.
void PressCell(DlgMusicSymbol& d, int row, int cell, bool twice = false)
{
    const CPoint p = d.List()->CellCentre(d.List()->Top() + row, cell);
    d.List()->OnLButtonDown(p.x, p.y, MK_LBUTTON);
    if (twice)
        d.List()->OnLButtonDblclk(p.x, p.y, MK_LBUTTON);
}

// The radio group "size" of three buttons with consecutive ids.
int SizeChoice(DlgMusicSymbol& d)
{
    const int first = d.GetId("size");
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(d._window.Handle(), first + i) == BST_CHECKED)
            return i;
    return -1;
}

void ChooseSize(DlgMusicSymbol& d, int index)
{
    const int first = d.GetId("size");
    CheckRadioButton(d._window.Handle(), first, first + 2, first + index);
}

// The symbol-table row and the glyph of a palette cell.
std::pair<int, int> PickOf(const DlgMusicSymbol& d, int row, int cell)
{
    const int glyph = d.List()->Palette().GlyphAt({d.List()->Top() + row, cell});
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
        size = SizeChoice(d);
        title = OpenDialog()->windowTitle().toStdString();
        PressCell(d, 0, 0);
        ChooseSize(d, 2);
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
        PressCell(d, 1, 2);
        ChooseSize(d, 2);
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
        size = SizeChoice(again);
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
        PressCell(d, 2, 1, true);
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
        PressCell(d, 3, 0);
        // Ctrl+7 keeps the selected symbol under 7; 8 has no symbol.
        d.List()->Digit(7, true);
        d.List()->Digit(8, false);
        stillOpen = OpenDialog() != nullptr;
        PressCell(d, 0, 0);
        d.List()->Digit(7, false);
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(LastMusicSymbol(), expected.first);
}

// The captions of the symbol groups stand whole in the column left of the
// symbols, in English and in German (whose captions are longer), and the list
// is wide enough for that column and the longest row of symbols beside it.
TEST_F(MusicSymbolDialogTest, EveryGroupCaptionFitsItsColumnInBothLanguages)
{
    for (int language : {0, 1}) {
        SetLanguage(language);
        DlgMusicSymbol d;
        int column = 0, rows = 0, list = 0;
        WhileOpen([&] {
            column = d.List()->Palette().CaptionWidth();
            rows = d.List()->Palette().Width();
            list = GetClientRect(d.GetItem("smbllst")).right;
            d.EndDialog(0);
        });
        d.DoModal();
        // Measured as the list draws them: in a fresh device's font.
        DisplayDC dc;
        for (const SymbolRow& row : SymbolPaletteRows()) {
            const std::string caption = row.Caption();
            if (!caption.empty()) {
                EXPECT_LE(dc.GetTextExtent(caption).cx, column) << "language " << language << ": " << caption;
            }
        }
        EXPECT_GE(list, rows) << "language " << language;
    }
    SetLanguage(0);
}

// Pictures of the chooser and the line dialogs for a person to look at:
// written only when TAVRIN_TOOL_PICTURES names a folder.
TEST_F(MusicSymbolDialogTest, PicturesOfTheChooserAndTheLineDialogs)
{
    const char* folder = std::getenv("TAVRIN_TOOL_PICTURES");
    if (!folder)
        GTEST_SKIP() << "TAVRIN_TOOL_PICTURES is not set";
    auto grab = [folder](ovDialog& d, const char* name) {
        bool written = false;
        std::string error;
        WhileOpen([&] {
            ovWindow window = d.GetWindow();
            written = GrabWindowPicture(&window, std::string(folder) + "/" + name, &error);
            ClickButton("Cancel");
        });
        d.DoModal();
        EXPECT_TRUE(written) << name << ": " << error;
    };
    DlgMusicSymbol chooser;
    grab(chooser, "music-symbol.png");
    LineBase line;
    line.SetDashStyle(5);
    line.end = LineBase::CLOSEDARROW;
    DlgLine lineDialog(&line);
    grab(lineDialog, "line.png");
    PedalLine pedal(nullptr);
    DlgPedalLine pedalDialog(&pedal);
    grab(pedalDialog, "pedal-line.png");
}
