// Tests of the string tuning and staff visibility dialogs on pieces read
// from Oxel: the notes shown and edited, Reset and Cancel keeping the capo,
// the staves shown and hidden as one undo step.
#include "dialogs/StaffToolDialogs.h"
#include "dialogs/NoteDisplayDialogs.h"
#include "dialogs/DrumSoundDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "core/text/Language.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/StaffDisplayOptions.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kThreeNamedStaves = "Music\n"
                                      "Staff{name=\"Flute\"}\nStaff{}\nStaff{name=\"Cello\"}\n"
                                      "Voice\n Time{4/4} 1c |\nEnd\nVoice\n 1d |\nEnd\nVoice\n 1e |\nEnd\n"
                                      "End\n";

class StaffToolDialogsTest : public NotationDialogFixture
{
protected:
    Piece& ThePiece() { return *doc->GetPiece(0); }
};

// A tuning dialog whose note chooser answers as the test says.
class ScriptedTuning : public DlgTuning
{
public:
    using DlgTuning::DlgTuning;
    bool ChooseNote(int& note, HWND) override
    {
        if (answer < 0)
            return false;
        note = answer;
        return true;
    }
    int answer = -1;
};

std::vector<std::string> ButtonTexts(ovDialog& d)
{
    std::vector<std::string> texts;
    for (const auto& control : d.Controls())
        if (dynamic_cast<ovButton*>(control.get()) && control->GetId() > 0 &&
            GetWindowText(control->Handle()).find_first_not_of(" ") != std::string::npos)
            texts.push_back(GetWindowText(control->Handle()));
    return texts;
}

TEST_F(StaffToolDialogsTest, TheStringsShowTheirNotesHighestFirstAndTheStepsMoveEveryString)
{
    for (int language : {0, 1}) {
        SetLanguage(language);
        std::vector<signed char> tuning = {40, 45, 50, 55, 59, 64};
        int capo = 2;
        DlgTuning d(tuning, capo);
        std::vector<std::string> shown;
        WhileOpen([&] {
            shown = ButtonTexts(d);
            Click(d, "+1");
            Click(d, "+1");
            Click(d, "-1");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        ASSERT_GE(shown.size(), 6u);
        EXPECT_EQ(shown[0], "e1");
        EXPECT_EQ(shown[1], language == 1 ? "h" : "b");
        EXPECT_EQ(shown[5], "E");
        EXPECT_EQ(tuning, (std::vector<signed char>{41, 46, 51, 56, 60, 65}));
        EXPECT_EQ(capo, 2);
    }
    SetLanguage(0);
}

TEST_F(StaffToolDialogsTest, ResetKeepsTheCapoUntilOkAndChangesNothingOnSevenStrings)
{
    std::vector<signed char> bass = {30, 35, 40, 45};
    int capo = 3;
    {
        DlgTuning d(bass, capo);
        WhileOpen([&] {
            Click(d, "reset");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(capo, 3);   // Cancel keeps the capo as well
        EXPECT_EQ(bass, (std::vector<signed char>{30, 35, 40, 45}));
    }
    {
        DlgTuning d(bass, capo);
        WhileOpen([&] {
            Click(d, "reset");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(capo, 0);
        EXPECT_EQ(bass, (std::vector<signed char>{28, 33, 38, 43}));
    }
    std::vector<signed char> seven = {35, 40, 45, 50, 55, 59, 64};
    capo = 1;
    DlgTuning d(seven, capo);
    WhileOpen([&] {
        Click(d, "reset");
        ClickButton("OK");
    });
    d.DoModal();
    EXPECT_EQ(seven, (std::vector<signed char>{35, 40, 45, 50, 55, 59, 64}));
    EXPECT_EQ(capo, 1);
}

TEST_F(StaffToolDialogsTest, AChosenNoteIsStoredAsChosenAndAHighNoteKeepsItsName)
{
    std::vector<signed char> tuning = {40, 120};
    int capo = 0;
    ScriptedTuning d(tuning, capo);
    d.answer = 67;
    std::vector<std::string> shown;
    WhileOpen([&] {
        shown = ButtonTexts(d);
        // The first button of the strings is the highest string.
        for (const auto& control : d.Controls())
            if (dynamic_cast<ovButton*>(control.get()) && GetWindowText(control->Handle()) == "E") {
                QTest::mouseClick(WidgetOf(control->Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
                break;
            }
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "c6");
    EXPECT_EQ(tuning, (std::vector<signed char>{67, 120}));
}

TEST_F(StaffToolDialogsTest, StaffVisibilityIsOneUndoStepAndAtLeastOneStaffStaysShown)
{
    Read(kThreeNamedStaves);
    ThePiece().GetStaff(2)->_hide = true;
    const std::string before = Text();
    DlgStaffSelection d(&ThePiece());
    std::vector<std::string> names;
    bool okAfterNone = true, okAfterOne = false;
    WhileOpen([&] {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("stafflist")));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->item(i)->text().toStdString() + (list->item(i)->isSelected() ? "+" : "-"));
        Click(d, "no");
        okAfterNone = IsWindowEnabled(GetDlgItem(d.GetWindow().Handle(), IDOK));
        Click(d, "all");
        okAfterOne = IsWindowEnabled(GetDlgItem(d.GetWindow().Handle(), IDOK));
        list->item(0)->setSelected(false);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"Flute+", "System 2+", "Cello-"}));
    EXPECT_FALSE(okAfterNone);
    EXPECT_TRUE(okAfterOne);
    EXPECT_TRUE(d.Changed());
    EXPECT_TRUE(ThePiece().GetStaff(0)->_hide);
    EXPECT_FALSE(ThePiece().GetStaff(2)->_hide);
    EXPECT_EQ(UndoNames(), "Show and hide staves");
    Undo();
    EXPECT_EQ(Text(), before);
    DlgStaffSelection unchanged(&ThePiece());
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(unchanged.DoModal(), 1);
    EXPECT_FALSE(unchanged.Changed());
    EXPECT_EQ(UndoNames(), "");
}

TEST_F(StaffToolDialogsTest, NoteNamesShowTheirOffsetAboveInMillimetresAndManualForModeZero)
{
    Read(kThreeNamedStaves);
    MasterStaff& staff = *ThePiece().GetStaff(0);
    ASSERT_DOUBLE_EQ(staff._unit, 1.75);
    NoteNamesOption names;
    names.owner = &staff;
    names.pos = -20;
    names.actionMode = 0;
    names.mode = 4;
    DlgNoteNameProvider d(names);
    std::string shown;
    int variant = -1;
    WhileOpen([&] {
        shown = FieldText(d, "y");
        variant = d.GetGroupSelection("mod");
        SetField(d, "y", "0");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(shown, "0.35");
    EXPECT_EQ(variant, 4);
    EXPECT_EQ(names.pos, 0);
    EXPECT_EQ(names.actionMode, 1);
    EXPECT_EQ(names.mode, 4);
    EXPECT_NE(DlgNoteNameProvider::VariantCaption(0).find(". . ."), std::string::npos);
}

TEST_F(StaffToolDialogsTest, ColourMarksReportOnlyWhatChangedAndASizeSetsWidthAndHeight)
{
    Read(kThreeNamedStaves);
    MasterStaff& staff = *ThePiece().GetStaff(0);
    ColorShapesOption shapes;
    shapes.owner = &staff;
    shapes.size = {200, 200};   // 3.5 mm
    {
        DlgColorShapeProvider d(shapes);
        WhileOpen([&] {
            SetField(d, "w", "3,5");
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_FALSE(d.SizeChanged());
        EXPECT_FALSE(d.PositionChanged());
    }
    DlgColorShapeProvider d(shapes);
    WhileOpen([&] {
        SetField(d, "w", "7");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(d.SizeChanged());
    EXPECT_EQ(shapes.size.x, 400);
    EXPECT_EQ(shapes.size.y, 400);
}

TEST_F(StaffToolDialogsTest, NoteNameSettingsOfAStaffAreOneUndoStep)
{
    Read(kThreeNamedStaves);
    const std::string before = Text();
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_EQ(RunNoteNameSettings(ThePiece(), 1), 0);
    EXPECT_EQ(UndoNames(), "");
    WhileOpen([&] { ClickButton("OK"); });
    EXPECT_EQ(RunNoteNameSettings(ThePiece(), 1), 1);
    EXPECT_EQ(ThePiece().GetStaff(1)->_noteNames.actionMode, 1);
    EXPECT_EQ(UndoNames(), "Change Settings");
    Undo();
    EXPECT_EQ(Text(), before);
}

std::vector<std::string> DrumListEntries(ovDialog& d)
{
    std::vector<std::string> entries;
    auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("snd")));
    for (int i = 0; list && i < list->count(); ++i)
        entries.push_back(list->item(i)->text().toStdString() + (list->item(i)->isSelected() ? "+" : ""));
    return entries;
}

// How the open list lays out its entries: columns side by side, each as wide
// as asked or as the widest entry, in the fixed-pitch face.
struct DrumListLayout
{
    bool columns = false;
    int columnWidth = 0;
    int widestText = 0;
    int widestCounter = 0;   // the text after the tab
    std::string family;
};

DrumListLayout MeasureDrumList(ovDialog& d)
{
    DrumListLayout layout;
    auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("snd")));
    if (!list)
        return layout;
    layout.columns = list->isWrapping() && list->flow() == QListView::TopToBottom;
    layout.columnWidth = list->gridSize().width();
    const QFontMetrics metrics = list->fontMetrics();
    for (int i = 0; i < list->count(); ++i) {
        const QStringList parts = list->item(i)->text().split('\t');
        layout.widestText = std::max(layout.widestText, metrics.horizontalAdvance(parts.front()));
        if (parts.size() > 1)
            layout.widestCounter = std::max(layout.widestCounter, metrics.horizontalAdvance(parts.back()));
    }
    layout.family = QFontInfo(list->font()).family().toStdString();
    return layout;
}

TEST_F(StaffToolDialogsTest, OneChordListsEveryDrumSoundWithItsOwnSelected)
{
    std::vector<int> counts(128, 0);
    counts[36] = counts[38] = 1;
    DlgDrumSound d(counts, 1, nullptr);
    std::vector<std::string> entries;
    DrumListLayout layout;
    WhileOpen([&] {
        entries = DrumListEntries(d);
        layout = MeasureDrumList(d);
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem("snd")));
        list->item(42 - 27)->setSelected(true);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(layout.columns);
    EXPECT_GE(layout.columnWidth, 144);
    EXPECT_GT(layout.columnWidth, layout.widestText);   // no name is cut
    EXPECT_EQ(layout.family, "DejaVu Sans Mono");
    ASSERT_EQ(entries.size(), 61u);
    EXPECT_EQ(entries[36 - 27], "36 Bass Drum 1+");
    EXPECT_EQ(entries[38 - 27], "38 Acoustic Snare+");
    EXPECT_EQ(entries[0], "27 High Q");
    for (int key = 27; key <= 87; ++key)
        EXPECT_EQ(counts[static_cast<size_t>(key)], key == 36 || key == 38 || key == 42 ? 1 : 0) << key;
}

TEST_F(StaffToolDialogsTest, SeveralChordsListOnlyTheirSoundsWithCountsAndOkBecomesFilter)
{
    std::vector<int> counts(128, 0);
    counts[42] = 3;
    counts[46] = 1;
    DlgDrumSound d(counts, 3, nullptr);
    std::vector<std::string> entries;
    bool filter = false;
    DrumListLayout layout;
    WhileOpen([&] {
        entries = DrumListEntries(d);
        layout = MeasureDrumList(d);
        filter = ButtonOf(OpenDialog(), "Filter") != nullptr;
        ClickButton("Filter");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(layout.columns);
    EXPECT_GE(layout.columnWidth, 208);
    // The counters start at the tab stop (144, or past the longest name) and fit.
    EXPECT_GT(layout.columnWidth, std::max(144, layout.widestText) + layout.widestCounter);
    EXPECT_EQ(entries, (std::vector<std::string>{"42 Closed Hi-Hat\t(3/3)+", "46 Open Hi-Hat\t(1/3)+"}));
    EXPECT_TRUE(filter);
    EXPECT_EQ(counts[42], 1);
}

TEST_F(StaffToolDialogsTest, NoSoundChosenKeepsTheDrumDialogOpenWithAMessage)
{
    std::vector<int> counts(128, 0);
    counts[36] = 1;
    DlgDrumSound d(counts, 1, nullptr);
    bool stillOpen = false;
    WhileOpen([&] {
        qobject_cast<QListWidget*>(WidgetOf(d.GetItem("snd")))->clearSelection();
        ClickButton("OK");
        stillOpen = OpenDialog() != nullptr;
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(recording.boxes.size(), 1u);
    EXPECT_NE(recording.boxes[0].find("You have to select at least one sound."), std::string::npos);
    EXPECT_EQ(counts[36], 1);
}

// Selected chords of a percussion staff: the dialog is a filter over them, and
// a chord left without its sounds becomes a rest, all in one undo step.
TEST_F(StaffToolDialogsTest, SeveralSelectedDrumChordsAreFilteredAsOneUndoStep)
{
    Read("Music\nStaff{type=singleline}\nVoice\n Time{4/4} <42 46> <46> <42> <38> |\nEnd\nEnd\n");
    Piece& piece = ThePiece();
    Voice* voice = piece.GetVoice(0);
    piece.AddEventRange({voice->GetFirstEvent(), voice->GetFirstEvent()->_next->_next});
    const std::string before = Text();
    piece._location.Set(0, 1);   // the input position on the chord that becomes a rest
    std::vector<std::string> entries;
    WhileOpen([&] {
        auto* list = qobject_cast<QListWidget*>(NamedControl("snd"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            entries.push_back(list->item(i)->text().toStdString());
        list->item(1)->setSelected(false);   // 46 goes
        ClickButton("Filter");
    });
    EXPECT_EQ(EditSelectedDrumSounds(piece, nullptr, false), 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"42 Closed Hi-Hat\t(2/3)", "46 Open Hi-Hat\t(2/3)"}));
    EXPECT_EQ(UndoNames(), "Set drumnotes");
    auto* first = dynamic_cast<SONote*>(voice->GetFirstEvent());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetNoteCount(), 1);
    EXPECT_EQ(first->GetNote(0).GetMidiKey(), 42);
    EXPECT_EQ(dynamic_cast<SONote*>(first->_next), nullptr);   // the chord of 46 alone became a rest
    EXPECT_FALSE(piece._location.IsSet());
    Undo();
    EXPECT_EQ(Text(), before);

    // Cancel, and a selection without percussion chords, change nothing.
    Piece& restored = ThePiece();
    voice = restored.GetVoice(0);
    restored._selectedRanges.clear();
    restored.AddEventRange({voice->GetFirstEvent(), voice->GetFirstEvent()});
    restored._location.Set(0, 1);
    WhileOpen([&] { ClickButton("Cancel"); });
    EXPECT_EQ(EditSelectedDrumSounds(restored, nullptr, false), 0);
    EXPECT_EQ(restored._location, (IndexRange{0, 1}));   // a cancelled filter keeps the input position
    restored._selectedRanges.clear();
    EXPECT_EQ(EditSelectedDrumSounds(restored, nullptr, false), -1);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(UndoNames(), "");
}

} // namespace
