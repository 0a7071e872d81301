// PaletteTest.cpp: the tool palette in the program's toolbox, driven as a
// user drives it: tabs, button clicks through the real widgets, group
// popups, shortcut letters and the notes page's keyboard entry of values,
// dots, sizes, head shapes and modes; notes entered afterwards by clicks.
#include "Lib/WinHandles.h"
#include "Lib/widgets/FrameParts.h"
#include "Lib/widgets/KeyboardLayout.h"
#include "commands/undo/UndoManager.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "mainwindow/NotesPage.h"
#include "mainwindow/PaletteWindow.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "tools/BaseTool.h"
#include "document/Clef.h"
#include "layout/shapes/ExtraRects.h"
#include "layout/shapes/ShapeBase.h"
#include "tools/ClefChangeTools.h"
#include "tools/GraphicTool.h"
#include "tools/SpanTools.h"
#include "tools/NotesPalette.h"
#include "tools/PaletteTools.h"
#include "tools/SymbolPlacementTools.h"
#include "tools/ToolClock.h"
#include "tools/tests/ToolTestSupport.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class PaletteTest : public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        ToolWindowFixture::SetUp();
        ResetTemplate();
        AppSettings::_keyboardLayout = -1;
    }
    void TearDown() override
    {
        ResetTemplate();
        NotesPalette::SetSlotEntryForTests(3);
        ToolWindowFixture::TearDown();
    }
    static void ResetTemplate()
    {
        EventData& t = TheNoteTemplate();
        t.noteValue = NoteValue(NVQuarter, 0, 1, 1);
        t.kind = 2;
        t.noteSize = 0;
        t.grace = 0;
        if (!t.notes.empty())
            t.notes.front()._head = 0;
    }
};

// The control of a page by its id, as a widget.
QWidget* ControlWidget(ToolControllerEx& page, int id)
{
    const ovSimpleControl* control = page.FindControl(id);
    return control ? WidgetOf(control->Handle()) : nullptr;
}

void ClickControl(ToolControllerEx& page, int id)
{
    QWidget* widget = ControlWidget(page, id);
    ASSERT_NE(widget, nullptr) << "no control " << id;
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, widget->height() - 3));
}

void ClickNamed(ToolControllerEx& page, const char* name)
{
    ClickControl(page, page.GetId(name));
}

// The events of a bar of the first voice as "<nominal>[.]" words, rests "r".
std::string BarValues(Piece& piece, int bar)
{
    Voice* voice = piece.GetVoice(0);
    const BarRecord& record = voice->GetBarRecord(bar);
    std::string text;
    Event* e = record._first;
    for (int n = 0; e && n < record._count; ++n, e = e->_next) {
        if (!text.empty())
            text += " ";
        text += std::to_string(e->_noteValue._nominalValue);
        text += std::string(e->_noteValue._augmentation, '.');
        if (e->_noteValue._tupletNum != 1)
            text += "/" + std::to_string(e->_noteValue._tupletNum) + ":" + std::to_string(e->_noteValue._tupletDen);
        if (!dynamic_cast<SONote*>(e))
            text += "r";
    }
    return text;
}

TSymbolTool* SymbolToolOf(ToolPalette& palette)
{
    return dynamic_cast<TSymbolTool*>(&palette.BaseTool(kPalSymbolTool));
}

} // namespace

TEST_F(PaletteTest, TheToolboxCarriesEightPagesAndTheNotesPageInstallsTheNoteTool)
{
    std::vector<std::string> tabs;
    int installed = -2, pages = 0;
    std::string stack;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        ToolPalette* palette = s.Window().Palette();
        ASSERT_NE(palette, nullptr);
        pages = palette->PageCount();
        for (int i = 0; i < s.Window().ToolpageCount(); ++i)
            tabs.push_back(MainController::TabLabel(i, palette->Page(i).GetTitle()));
        installed = palette->InstalledTool();
        stack = s.Stack();
    }));
    EXPECT_EQ(pages, 8);
    // In the language the program started with.
    const std::vector<std::string> english{"1 Notes", "2 Artic.", "3 Dyn.",   "4 Orn.",
                                           "5 Instr.", "6 Text",  "7 Graph.", "8 Clef"};
    const std::vector<std::string> german{"1 Noten",  "2 Artik.", "3 Dyn.",   "4 Orn.",
                                          "5 Instr.", "6 Text",   "7 Grafik", "8 Schl\xFCssel"};
    EXPECT_TRUE(tabs == english || tabs == german) << tabs[0] << " " << tabs[7];
    EXPECT_EQ(installed, kPalNoteTool);
    EXPECT_NE(stack.find("TNoteTool"), std::string::npos) << stack;
}

TEST_F(PaletteTest, ValueKeysOfTheNotesPageChooseWhatTheNextClickEnters)
{
    // English layout: "T" is the fifth key of the top row (the 16th), "O"
    // the ninth (two dots), "A" the tie mode, "Z" head shape 0.
    std::string first, second, third;
    std::vector<int> nominals, dots;
    int modeAfterA = -1, toolAfterA = -1, toolAfterT = -1;
    ASSERT_TRUE(Run(VoiceScore({"", "", ""}), [&](ScoreSession& s) {
        ScopedToolClock clock(10000);
        ToolPalette& palette = *s.Window().Palette();
        s.Key(Qt::Key_T);
        nominals.push_back(TheNoteTemplate().noteValue._nominalValue);
        dots.push_back(TheNoteTemplate().noteValue._augmentation);
        s.Click(s.At(0, 0.5, 4));
        first = BarValues(s.GetPiece(), 0);
        // The same key again within half a second: the last dot count (1).
        clock.Advance(200);
        s.Key(Qt::Key_T);
        nominals.push_back(TheNoteTemplate().noteValue._nominalValue);
        dots.push_back(TheNoteTemplate().noteValue._augmentation);
        // Two dots by key; then the value key after a pause takes them away.
        clock.Advance(1000);
        s.Key(Qt::Key_O);
        dots.push_back(TheNoteTemplate().noteValue._augmentation);
        s.Click(s.At(1, 0.5, 4));
        second = BarValues(s.GetPiece(), 1);
        clock.Advance(1000);
        s.Key(Qt::Key_T);
        dots.push_back(TheNoteTemplate().noteValue._augmentation);
        // A quarter (the third key, "E") into the last bar.
        clock.Advance(1000);
        s.Key(Qt::Key_E);
        s.Click(s.At(2, 0.5, 4));
        third = BarValues(s.GetPiece(), 2);
        // "A" turns the tie mode on; a value key turns it off again.
        s.Key(Qt::Key_A);
        modeAfterA = palette.Notes().Model().CurrentMode();
        toolAfterA = palette.InstalledTool();
        clock.Advance(1000);
        s.Key(Qt::Key_T);
        toolAfterT = palette.InstalledTool();
    }));
    EXPECT_EQ(nominals, (std::vector<int>{7, 7}));
    EXPECT_EQ(dots, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(first, "7");
    EXPECT_EQ(second, "7..");
    EXPECT_EQ(third, "5");
    EXPECT_EQ(modeAfterA, NotesPalette::kTieMode);
    EXPECT_EQ(toolAfterA, kPalTieTool);
    EXPECT_EQ(toolAfterT, kPalNoteTool);
}

TEST_F(PaletteTest, NotesPageButtonsSetValueDotsTupletSizeAndHead)
{
    std::vector<std::string> bars;
    int head = -1, size = -1, grace = -1, slashEnabledNormal = -1, slashEnabledGrace = -1;
    int tupletShift = 0, repeatTool = -1, picked = 0;
    ASSERT_TRUE(Run(VoiceScore({"", "", ""}), [&](ScoreSession& s) {
        ScopedToolClock clock(10000);
        TPNotesController& notes = s.Window().Palette()->Notes();
        // The half note (button 1 after the whole note of "longestValue"
        // 0) and a dot.
        ClickControl(notes, notes.FirstValueId() + 1);
        ClickControl(notes, notes.FirstDotId());
        s.Click(s.At(0, 0.5, 4));
        bars.push_back(BarValues(s.GetPiece(), 0));
        // An eighth with Shift: the triplet of "tup" (slot 0 is the last).
        clock.Advance(1000);
        _ui.shift = true;
        ClickControl(notes, notes.FirstValueId() + 3);
        _ui.shift = false;
        tupletShift = TheNoteTemplate().noteValue._tupletDen;
        s.Click(s.At(1, 0.5, 4));
        bars.push_back(BarValues(s.GetPiece(), 1));
        // A pick in the "tup5" popup ("7") is the tuplet at once and the one
        // Shift gives from then on.
        const int tup5 = notes.GetId("tup5");
        notes.TupletPopup()->SetSelection(5);
        SendMessage(GetParent(notes.FindControl(tup5)->Handle()), WM_USER + 106, static_cast<WPARAM>(tup5), 0);
        picked = TheNoteTemplate().noteValue._tupletDen;
        clock.Advance(1000);
        _ui.shift = true;
        ClickControl(notes, notes.FirstValueId() + 2);
        _ui.shift = false;
        s.Click(s.At(2, 0.5, 4));
        bars.push_back(BarValues(s.GetPiece(), 2));
        // Head shape 3, grace with the slash box enabled only then.
        ClickControl(notes, notes.FirstHeadId() + 3);
        head = TheNoteTemplate().notes.front()._head;
        slashEnabledNormal = IsWindowEnabled(notes.FindControl(notes.GetId("slash"))->Handle()) ? 1 : 0;
        ClickNamed(notes, "grace");
        size = TheNoteTemplate().noteSize;
        grace = TheNoteTemplate().grace;
        slashEnabledGrace = IsWindowEnabled(notes.FindControl(notes.GetId("slash"))->Handle()) ? 1 : 0;
        ClickNamed(notes, "repeat");
        repeatTool = s.Window().Palette()->InstalledTool();
        ClickNamed(notes, "repeat");
    }));
    EXPECT_EQ(bars, (std::vector<std::string>{"4.", "6/2:3", "5/4:7"}));
    EXPECT_EQ(tupletShift, 3);
    EXPECT_EQ(picked, 7);
    EXPECT_EQ(head, 3);
    EXPECT_EQ(slashEnabledNormal, 0);
    EXPECT_EQ(slashEnabledGrace, 1);
    EXPECT_EQ(size, NotesPalette::kGraceSize);
    EXPECT_EQ(grace, 1);
    EXPECT_EQ(repeatTool, kPalRepeatSetter);
}

TEST_F(PaletteTest, GridButtonsChooseTheirToolAndItsNumbersAndTheLettersFollowTheGrid)
{
    int firstTool = -1, afterW = -1, afterSpan = -1, afterReopen = -1;
    int symbolFirst = -1, symbolW = -1, popupSymbol = -1, reopenedSymbol = -1, clearedTool = -2;
    Tool* instanceBefore = nullptr;
    Tool* instanceAfter = nullptr;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        ToolPalette& palette = *s.Window().Palette();
        s.Window().SetToolpage(1);
        ToolControllerEx& page = palette.Page(1);
        firstTool = palette.InstalledTool();
        symbolFirst = SymbolToolOf(palette)->SymbolId();
        instanceBefore = s.Score().GetBaseTool();
        // "W" (English layout) is the second button of the first row: "_".
        s.Key(Qt::Key_W);
        afterW = palette.InstalledTool();
        symbolW = SymbolToolOf(palette)->SymbolId();
        instanceAfter = s.Score().GetBaseTool();
        // The slur button is the last of the grid.
        ClickControl(page, page.Entries().back().controlId);
        afterSpan = palette.InstalledTool();
        // The group "^" offers "v": the pick changes the head's symbol.
        const int head = page.EntryOfGridButton(3);
        const int id = page.Entries()[static_cast<size_t>(head)].controlId;
        page.PopupOf(id)->SetSelection(1);
        SendMessage(GetParent(page.FindControl(id)->Handle()), WM_USER + 106, static_cast<WPARAM>(id), 0);
        popupSymbol = SymbolToolOf(palette)->SymbolId();
        // Another page and back: the remembered button with its alternative.
        s.Window().SetToolpage(2);
        s.Window().SetToolpage(1);
        afterReopen = palette.InstalledTool();
        reopenedSymbol = SymbolToolOf(palette)->SymbolId();
        // Closing the toolbox page leaves no palette tool.
        palette.Page(1).CloseWindow();
        clearedTool = palette.InstalledTool();
    }));
    EXPECT_EQ(firstTool, kPalSymbolTool);
    EXPECT_EQ(symbolFirst, 0);
    EXPECT_EQ(afterW, kPalSymbolTool);
    EXPECT_EQ(symbolW, 1);
    EXPECT_EQ(instanceBefore, instanceAfter);
    EXPECT_EQ(afterSpan, kPalSpanTool);
    EXPECT_EQ(popupSymbol, 4);
    EXPECT_EQ(afterReopen, kPalSymbolTool);
    EXPECT_EQ(reopenedSymbol, 4);
    EXPECT_EQ(clearedTool, -1);
}

TEST_F(PaletteTest, LettersOfTheInstrumentPageFollowItsRowsOfSixButtons)
{
    std::vector<int> shortcuts;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        s.Window().SetToolpage(4);
        for (const PaletteEntry& e : s.Window().Palette()->Page(4).Entries())
            shortcuts.push_back(e.shortcut);
    }));
    // Groups take one place: rows of five, three and three buttons, each
    // row with the letters of its keyboard row.
    const std::string expected = "QWERTASDZXC";
    ASSERT_EQ(shortcuts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shortcuts[i], expected[i]) << i;
}

TEST_F(PaletteTest, TheClefPageToolPutsItsClefAtTheClickedNote)
{
    int clef = -1;
    std::string tool;
    ASSERT_TRUE(Run(VoiceScore({"c d e f", ""}), [&](ScoreSession& s) {
        s.Window().SetToolpage(7);   // the clefs: the clef-change tool
        tool = ToolClassName(s.Score().GetBaseTool());
        if (auto* clefTool = dynamic_cast<TClefChangeTool*>(s.Score().GetBaseTool()))
            clefTool->SetPaletteParams(2, 0);
        _ui.boxes.clear();
        s.Click(s.AtEvent(0, 2, 4, -30));
        if (const ClefChange* change = s.GetPiece().GetStaff(0)->GetClefChangeAt(BarTime{0, 1920}))
            clef = change->clef.Kind();
    }));
    EXPECT_EQ(tool, "TClefChangeTool");
    EXPECT_EQ(clef, 2);
    EXPECT_TRUE(_ui.boxes.empty());
}

TEST_F(PaletteTest, EveryPageDrawsItsButtons)
{
    const char* folder = std::getenv("TAVRIN_PALETTE_PICTURES");
    std::vector<int> counts;
    ASSERT_TRUE(Run(VoiceScore({"c d e f"}), [&](ScoreSession& s) {
        ToolPalette& palette = *s.Window().Palette();
        for (int i = 0; i < palette.PageCount(); ++i) {
            s.Window().SetToolpage(i);
            ProcessPendingEvents(50);
            QWidget* box = WidgetOf(s.Window().Toolbox().Handle());
            int pictures = 0;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (!b->icon().isNull())
                    ++pictures;
            counts.push_back(pictures);
            if (folder)
                box->grab().save(QString::fromStdString(std::string(folder) + "/palette-page-" +
                                                        std::to_string(i + 1) + ".png"));
        }
    }));
    ASSERT_EQ(counts.size(), 8u);
    // Notes: 7 values, dots, modes, sizes, the repeat and 8 heads.
    EXPECT_GE(counts[0], 20);
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(counts[i], 1) << "page " << i + 1;
}

// -- the notes page's rules, without the window

TEST(NotesPaletteRules, RepeatedValuesDotsAndQuickClicks)
{
    EventData templ;
    NotesPalette notes(templ);
    // Clicks: the same value within 500 ms gives the last dot count.
    notes.ChooseValue(2, false, false, false, 1000);   // quarter (first index 2)
    EXPECT_EQ(notes.Nominal(), 5);
    notes.ChooseValue(2, false, false, false, 1300);
    EXPECT_EQ(notes.Dots(), 1);
    notes.ChooseValue(2, false, false, false, 2000);
    EXPECT_EQ(notes.Dots(), 0);
    // A second click within 100 ms changes no value, only the Shift rule.
    notes.ChooseValue(3, false, false, false, 3000);
    notes.ChooseValue(1, false, false, true, 3050);
    EXPECT_EQ(notes.Nominal(), 6);
    EXPECT_EQ(templ.noteValue._tupletDen, 3);
    // Keys: 10 ms after the last choice is too soon to count as a repeat.
    notes.ChooseValue(3, true, false, false, 5000);
    notes.ChooseValue(3, true, false, false, 5005);
    EXPECT_EQ(notes.Dots(), 0);
    // Dot n twice removes it.
    notes.ChooseDots(2);
    EXPECT_EQ(notes.Dots(), 2);
    notes.ChooseDots(2);
    EXPECT_EQ(notes.Dots(), 0);
    EXPECT_EQ(notes.LastDots(), 2);
}

TEST(NotesPaletteRules, TupletSlotsAndModes)
{
    EventData templ;
    NotesPalette notes(templ);
    NotesPalette::SetSlotEntryForTests(3);
    notes.PressTuplet(1);
    EXPECT_EQ(templ.noteValue._tupletNum, 4);
    EXPECT_EQ(templ.noteValue._tupletDen, 5);
    notes.PressTuplet(1);   // a second press takes it back
    EXPECT_EQ(notes.ActiveSlot(), -1);
    EXPECT_EQ(templ.noteValue._tupletDen, 1);
    notes.PickTuplet(9);
    EXPECT_EQ(templ.noteValue._tupletNum, 16);
    EXPECT_EQ(templ.noteValue._tupletDen, 17);
    notes.ChooseValue(2, false, false, true, 1000);   // Shift: the last slot
    EXPECT_EQ(templ.noteValue._tupletDen, 17);
    NotesPalette::SetSlotEntryForTests(3);
    // One mode at a time; a value ends the mode that is on.
    EXPECT_TRUE(notes.ToggleMode(NotesPalette::kSlurMode));
    EXPECT_TRUE(notes.ToggleMode(NotesPalette::kMultibarRestMode));
    EXPECT_EQ(notes.ChooseValue(2, true, false, false, 9000), NotesPalette::kMultibarRestMode);
    EXPECT_EQ(notes.CurrentMode(), NotesPalette::kNoMode);
    EXPECT_STREQ(NotesPalette::ModeSound(NotesPalette::kSlurMode, false), "Beep200");
    AppSettings::_notiebeep = true;
    EXPECT_EQ(NotesPalette::ModeSound(NotesPalette::kSlurMode, false), nullptr);
    EXPECT_STREQ(NotesPalette::ModeSound(NotesPalette::kRepeatMode, true), "BeepPure");
    AppSettings::_notiebeep = false;
}

TEST(NotesPaletteRules, KeysByTheirPlaceOnTheKeyboard)
{
    struct Case
    {
        int layout;
        char key;
        bool simple;
        NotesPalette::KeyAction action;
        int position;
    };
    const Case cases[] = {
        {0, 'Z', false, NotesPalette::kKeyValue, 5},   // QWERTZ: the sixth value
        {1, 'Z', false, NotesPalette::kKeyHead, 0},    // QWERTY: head shape 0
        {1, 'O', false, NotesPalette::kKeyDots, 8},
        {1, 'O', true, NotesPalette::kKeyNone, 8},     // "simpleVal": one dot only
        {1, 'I', true, NotesPalette::kKeyDots, 7},
        {1, 'U', false, NotesPalette::kKeyValue, 6},
        {1, 'A', false, NotesPalette::kKeyTie, 0},
        {1, 'L', false, NotesPalette::kKeyHandledOnly, 8},
        {1, 'M', false, NotesPalette::kKeyHead, 6},
        {2, 'A', false, NotesPalette::kKeyValue, 0},   // AZERTY's top row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " layout " + std::to_string(c.layout));
        AppSettings::_keyboardLayout = c.layout;
        AppSettings::_simpleVal = c.simple;
        EventData templ;
        NotesPalette notes(templ);
        int row = -1, position = -1;
        ASSERT_TRUE(TheKeyboardLayout().FindKey(c.key, &row, &position));
        EXPECT_EQ(position, c.position);
        const NotesPalette::KeyAction action = notes.ActionOfKey(row, position);
        EXPECT_EQ(action, c.action);
    }
    AppSettings::_keyboardLayout = -1;
    AppSettings::_simpleVal = false;
}

// -- the grids and the text buttons

TEST_F(PaletteTest, GroupsShowTheirOwnAlternativeAndEveryButtonHasAPicture)
{
    // Pictures are drawn with the program's fonts: inside the program.
    std::vector<PaletteButton> dynamics, instruments, clefs;
    ASSERT_TRUE(Run(VoiceScore({""}), [&](ScoreSession&) {
        BuildDynamicsGrid(dynamics);
        BuildInstrumentGrid(instruments);
        BuildClefGrid(clefs);
        RenderPaletteGrid(dynamics);
    }));
    int heads = 0;
    for (size_t i = 0; i < dynamics.size(); ++i) {
        const PaletteButton& b = dynamics[i];
        if (b.kind == PaletteButton::kHead) {
            ++heads;
            EXPECT_EQ(b.shown, static_cast<int>(i));
        }
        if (b.kind != PaletteButton::kRowBreak) {
            EXPECT_FALSE(b.picture.IsNull()) << i;
        }
    }
    EXPECT_EQ(heads, 4);
    // The fret numbers keep their symbol and count in the second number.
    int frets = 0;
    for (const PaletteButton& b : instruments)
        if (b.param1 == 169 && b.tool == kPalSymbolTool) {
            EXPECT_EQ(b.param2, ++frets);
        }
    EXPECT_EQ(frets, 10);
    ASSERT_EQ(clefs.size(), 12u);
    EXPECT_EQ(clefs[3].param1, 9);
    EXPECT_EQ(clefs[3].spaceAfter, 2);
}

TEST_F(PaletteTest, TextButtonsComeFromThePagesTableOfTheFile)
{
    const auto folder = Root() / "textbuttons";
    std::filesystem::create_directories(folder);
    const auto path = (folder / "Textbuttons.lua").string();
    TextButtonLists lists, otherPage, broken;
    ASSERT_TRUE(Run(VoiceScore({""}), [&](ScoreSession& s) {
        const TextStyleManager* styles = s.GetDoc()._pTextStyles.get();
        const std::string style = "performance";   // the styles' names, in any case
        {
            std::ofstream out(path);
            out << "Textbuttons = { [\"Dyn.\"] = { style = \"" << style
                << "\", { \"cresc.\" }, { \"dim.\", \"rit.\", \"a tempo\" }, \"espr.\" }, Other = { style = \"x\" } }\n";
        }
        lists = LoadTextButtons(path, "Dyn.", styles);
        otherPage = LoadTextButtons(path, "Orn.", styles);
        {
            // Outside code in the file runs without any library.
            std::ofstream out(path);
            out << "os.remove('x')\nTextbuttons = { [\"Dyn.\"] = { style = \"" << style << "\", { \"p\" } } }\n";
        }
        broken = LoadTextButtons(path, "Dyn.", styles);
    }));
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].size(), 1u);
    EXPECT_EQ(lists[1].size(), 3u);
    EXPECT_EQ(lists[1][2].text, "a tempo");
    EXPECT_EQ(lists[2][0].text, "espr.");
    EXPECT_FALSE(lists[0][0].style.IsNone());
    EXPECT_EQ(lists[0][0].style, lists[2][0].style);
    EXPECT_TRUE(otherPage.empty());
    EXPECT_TRUE(broken.empty());
}

// -- every button of every page

namespace {

// What is wrong with the numbers a grid button hands its tool; "" when the
// tool knows them.
std::string PaletteButtonFault(const PaletteButton& button)
{
    std::unique_ptr<Tool> tool(MakePaletteBaseTool(button.tool, nullptr));
    if (!tool || dynamic_cast<TComesLaterTool*>(tool.get()))
        return "no tool";
    const int n = button.param1;
    switch (button.tool) {
    case kPalSymbolTool:
        return n >= 0 && n <= 173 ? "" : "no symbol " + std::to_string(n);
    case kPalSpecSymbolTool:
        return n >= 0 && n <= 8 ? "" : "no operation " + std::to_string(n);
    case kPalSpanTool:
        for (int kind : {TSpanTool::kSlur, TSpanTool::kCrescendo, TSpanTool::kDecrescendo, TSpanTool::kDashLine,
                         TSpanTool::kPedalLine, TSpanTool::kBarreeLine})
            if (n == kind)
                return "";
        return "no span kind " + std::to_string(n);
    case kPalClefChangeTool:
        return Clef(n).Info().glyph != 0 ? "" : "no clef " + std::to_string(n);
    case kPalGraphicTool: {
        if (n == TGraphicTool::kPicture || n == TGraphicTool::kExportRect)
            return "";
        const ShapeBase* shape = static_cast<TGraphicTool*>(tool.get())->Prototype(n);
        if (!shape)
            return "no shape " + std::to_string(n);
        // The buttons with a name show the shape of that name.
        const std::string file = button.pictureFile;
        const auto* special = dynamic_cast<const SpecialRect*>(shape);
        if (file == "MouseCursor.bmp" && !(special && special->spectype == SpecialRect::kMouseCursor))
            return "mouse button places kind " + std::to_string(shape->GetType());
        if (file == "FocusRect.bmp" && !(special && special->spectype == SpecialRect::kFocusRect))
            return "focus button places kind " + std::to_string(shape->GetType());
        if (file == "grfbezier.bmp" && shape->GetType() != kShapeBezierCurve)
            return "bezier button places kind " + std::to_string(shape->GetType());
        if (file == "grfbend.bmp" && shape->GetType() != kShapeGuitarBend)
            return "bend button places kind " + std::to_string(shape->GetType());
        return "";
    }
    default:
        return "";
    }
}

} // namespace

TEST(PaletteButtons, EveryButtonOfEveryGridHandsABuiltToolNumbersItKnows)
{
    // The switches that add buttons to the graphics page are on.
    const bool switch6 = AppSettings::_switch6, upd20 = AppSettings::_upd20;
    AppSettings::_switch6 = AppSettings::_upd20 = true;
    struct Page
    {
        const char* name;
        void (*build)(std::vector<PaletteButton>&);
    };
    const Page pages[] = {{"articulation", BuildArticulationGrid}, {"dynamics", BuildDynamicsGrid},
                          {"ornaments", BuildOrnamentGrid},       {"instruments", BuildInstrumentGrid},
                          {"text", BuildTextGrid},                {"graphics", BuildGraphicGrid},
                          {"clefs", BuildClefGrid}};
    int buttons = 0;
    for (const Page& page : pages) {
        std::vector<PaletteButton> grid;
        page.build(grid);
        for (size_t i = 0; i < grid.size(); ++i) {
            if (grid[i].kind == PaletteButton::kRowBreak)
                continue;
            ++buttons;
            EXPECT_EQ(PaletteButtonFault(grid[i]), "") << page.name << " button " << i << " (" << grid[i].pictureFile
                                                       << ")";
        }
    }
    AppSettings::_switch6 = switch6;
    AppSettings::_upd20 = upd20;
    EXPECT_GT(buttons, 0);
    // Each base tool of the palette is built; none is the stand-in.
    for (int index = 0; index < kPalToolCount; ++index) {
        std::unique_ptr<Tool> tool(MakePaletteBaseTool(index, nullptr));
        EXPECT_EQ(dynamic_cast<TComesLaterTool*>(tool.get()), nullptr) << PaletteToolName(index);
    }
}

TEST_F(PaletteTest, EveryButtonOfTheButtonPagesInstallsItsToolAndAClickAtANotePlacesItsObject)
{
    struct Result
    {
        int page, entry, tool, installed;
        std::string toolName, stack;
        int steps;
        int expected;
    };
    std::vector<Result> results;
    ASSERT_TRUE(Run(VoiceScore({"c d e f | g a b c'", "e f g a | b c' d' e'"}), [&](ScoreSession& s) {
        ToolPalette& palette = *s.Window().Palette();
        for (int p = 1; p < palette.PageCount(); ++p) {
            s.Window().SetToolpage(p);
            ProcessPendingEvents(20);
            ToolControllerEx& page = palette.Page(p);
            for (size_t k = 0; k < page.Entries().size(); ++k) {
                const PaletteEntry entry = page.Entries()[k];
                ClickControl(page, entry.controlId);
                Result r{p, static_cast<int>(k), entry.tool, palette.InstalledTool(),
                         ToolClassName(s.Score().GetBaseTool()), "", -1, 1};
                // The staff's own clef (treble) as a change adds nothing.
                if (entry.tool == kPalClefChangeTool && entry.param1 == 1)
                    r.expected = 0;
                // The objects placed at a click and dragged out in the same
                // gesture; the others ask for a file, a name or typed text.
                const bool placesAtOnce =
                    entry.tool == kPalSymbolTool || entry.tool == kPalSpecSymbolTool || entry.tool == kPalSpanTool ||
                    entry.tool == kPalClefChangeTool || entry.tool == kPalVoltaTool ||
                    (entry.tool == kPalGraphicTool && entry.param1 < TGraphicTool::kPicture);
                if (placesAtOnce && !entry.text) {
                    TheUndoManager().Clear();
                    // Spans, voltas and shapes are drawn out to a note of the next bar;
                    // symbols and clefs go where the click is.
                    const bool drawsOut = entry.tool == kPalSpanTool || entry.tool == kPalVoltaTool ||
                                          entry.tool == kPalGraphicTool;
                    const QPoint at = s.AtEvent(0, 1, 4, -30);
                    const QPoint to = drawsOut ? s.AtEvent(1, 1, 4) : at;
                    s.Press(at);
                    if (drawsOut)
                        s.Move(to);
                    s.Release(to);
                    QApplication::processEvents();
                    r.steps = TheUndoManager().UndoCount();
                    r.stack = s.Stack();
                    for (int k = 0; k < r.steps; ++k)
                        s.Window().ExecuteCommand("Undo");
                }
                results.push_back(r);
            }
        }
    }));
    ASSERT_FALSE(results.empty());
    for (const Result& r : results) {
        SCOPED_TRACE("page " + std::to_string(r.page + 1) + " entry " + std::to_string(r.entry));
        EXPECT_EQ(r.installed, r.tool);
        EXPECT_NE(r.toolName, "TComesLaterTool");
        EXPECT_NE(r.toolName, "");
        if (r.steps >= 0) {
            EXPECT_EQ(r.steps, r.expected) << r.toolName << " " << r.stack;
            // The gesture is over: only the base tool is left.
            EXPECT_EQ(r.stack.find(','), std::string::npos) << r.stack;
        }
    }
}
