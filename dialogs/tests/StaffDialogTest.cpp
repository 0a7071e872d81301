// Tests of the staff properties dialog on pieces read from Oxel: the staff
// list and its edits, the staff page, the voices group and the beam
// preview, and the OK step as one undo step that undo takes back byte for
// byte; Cancel changes nothing.
#include "dialogs/StaffDialog.h"

#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/ovMenu.h"
#include "core/text/Language.h"
#include "dialogs/MidiChoosers.h"
#include "dialogs/tests/NotationDialogFixture.h"
#include "testing/Golden.h"
#include "document/InstrumentTable.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiExport.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

const char* const kThreeStaves = "Music\n"
                                 "Set grouping 1=3\n"
                                 "Staff{name=\"Flute\" abbrev=\"Fl.\" channel=6}\n"
                                 "Staff{name=\"Oboe\" abbrev=\"Ob.\" h=620}\n"
                                 "Staff{}\n"
                                 "Voice\n Time{4/4} 4c d e f |\nEnd\n"
                                 "Voice\n 4g a b c' |\nEnd\n"
                                 "Voice\n 1c |\nEnd\n"
                                 "End\n";

class StaffDialogTest : public NotationDialogFixture
{
protected:
    void SetUp() override
    {
        NotationDialogFixture::SetUp();
        InstallInstruments();
    }
    Piece& ThePiece() { return *doc->GetPiece(0); }
    static std::vector<std::string> ListTexts(ovDialog& d, const char* name)
    {
        auto* list = dynamic_cast<ovListBox*>(d.GetControl(name));
        std::vector<std::string> texts;
        for (int i = 0; i < list->GetCount(); ++i)
            texts.push_back(list->GetItemText(i));
        return texts;
    }
    static void SelectRow(ovDialog& d, const char* name, int row)
    {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(d.GetItem(name)));
        ASSERT_NE(list, nullptr) << name;
        list->setCurrentRow(row);
    }
    static bool Enabled(ovDialog& d, const char* name) { return IsWindowEnabled(d.GetItem(name)); }
    // Picks entry `index` (counted from 0, separators skipped) of the next popup menu.
    static void ChooseInNextMenu(int index, int* count = nullptr)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, index, count] {
            QMenu* menu = ActivePopupMenu();
            if (!menu)
                return;
            timer->stop();
            timer->deleteLater();
            QList<QAction*> actions;
            for (QAction* a : menu->actions()) {
                // A menu in columns holds its entries as buttons in a grid.
                if (auto* grid = qobject_cast<QWidgetAction*>(a)) {
                    for (QToolButton* b : grid->defaultWidget()->findChildren<QToolButton*>())
                        actions << b->defaultAction();
                } else if (!a->isSeparator()) {
                    actions << a;
                }
            }
            if (count)
                *count = static_cast<int>(actions.size());
            if (index >= 0 && index < actions.size())
                actions[index]->trigger();
            menu->close();
        });
        timer->start();
    }
};

TEST_F(StaffDialogTest, TheListNamesEachStaffAndAButtonsFollowTheSelection)
{
    Read(kThreeStaves);
    DlgMasterstaff d(&ThePiece());
    std::vector<std::string> labels;
    bool upAtFirst = true, dnAtFirst = false, centreAtFirst = false, centreAtLast = true;
    std::string name;
    WhileOpen([&] {
        labels = ListTexts(d, "stafflist");
        upAtFirst = Enabled(d, "up");
        dnAtFirst = Enabled(d, "dn");
        centreAtFirst = Enabled(d, "vcenter");
        name = FieldText(d, "name");
        Click(d, "prev");   // the first wraps to the last
        centreAtLast = Enabled(d, "vcenter");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(labels, (std::vector<std::string>{"1 Flute", "2 Oboe", "Staff 3"}));
    EXPECT_FALSE(upAtFirst);
    EXPECT_TRUE(dnAtFirst);
    EXPECT_TRUE(centreAtFirst);
    EXPECT_FALSE(centreAtLast);
    EXPECT_EQ(name, "Flute");
}

TEST_F(StaffDialogTest, NamesAndFlagsReachThePieceInOneUndoStepThatUndoTakesBack)
{
    Read(kThreeStaves);
    const std::string before = Text();
    DlgMasterstaff d(&ThePiece());
    WhileOpen([&] {
        SetField(d, "name", "Piccolo");
        SetField(d, "abrv", "Picc.");
        Click(d, "next");
        Click(d, "hide");
        Click(d, "barnum");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(ThePiece().GetStaff(0)->_name, "Piccolo");
    EXPECT_EQ(ThePiece().GetStaff(0)->_abbrev, "Picc.");
    EXPECT_TRUE(ThePiece().GetStaff(1)->_hide);
    EXPECT_TRUE(ThePiece().GetStaff(1)->_showBarNumbers);
    const std::string after = Text();
    EXPECT_NE(after.find("Piccolo"), std::string::npos) << after;
    EXPECT_NE(after.find("showbarnumbers=1"), std::string::npos) << after;
    EXPECT_EQ(UndoNames(), "Setup staff-properties");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(StaffDialogTest, AnotherChannelAndAnOwnHeightSurviveTheirPageBeingShown)
{
    Read(kThreeStaves);
    DlgMasterstaff d(&ThePiece());
    WhileOpen([&] {
        Click(d, "next");   // the oboe, whose height is its own
        Click(d, "next");
        Click(d, "next");   // back to the flute on channel 6
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(ThePiece().GetStaff(0)->_midi.channel, 5);
    EXPECT_EQ(ThePiece().GetStaff(1)->_sizeKind, 2);
    EXPECT_EQ(ThePiece().GetStaff(1)->_size, 620);
}

TEST_F(StaffDialogTest, DeletingAndMovingReplaysOnThePieceAndKeepsEachStaffsMusic)
{
    Read(kThreeStaves);
    const std::string before = Text();
    const Voice* third = ThePiece().GetStaff(2)->_voices.front();
    DlgMasterstaff d(&ThePiece());
    std::vector<std::string> labels;
    WhileOpen([&] {
        Click(d, "next");   // staff 2
        Click(d, "del");    // the third takes its place
        Click(d, "up");
        labels = ListTexts(d, "stafflist");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(labels, (std::vector<std::string>{"Staff 3", "1 Flute"}));
    EXPECT_EQ(d.Ops(), (std::vector<StaffEditOp>{{0, 1}, {1, 1}}));
    ASSERT_EQ(ThePiece().NumStaves(), 2);
    EXPECT_EQ(ThePiece().GetStaff(0)->_voices.front(), third);
    EXPECT_EQ(ThePiece().GetStaff(0)->_name, "");
    EXPECT_EQ(ThePiece().GetStaff(1)->_name, "Flute");
    EXPECT_EQ(UndoNames(), "Setup staff-properties");
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(StaffDialogTest, AddedStavesAreForgottenOnCancelAndAppendedOnOk)
{
    Read(kThreeStaves);
    const std::string before = Text();
    {
        DlgMasterstaff d(&ThePiece());
        WhileOpen([&] {
            Click(d, "new1");
            Click(d, "new1");
            ClickButton("Cancel");
        });
        EXPECT_EQ(d.DoModal(), 0);
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(UndoNames(), "");
    }
    DlgMasterstaff d(&ThePiece());
    std::vector<std::string> labels;
    WhileOpen([&] {
        Click(d, "new1");
        labels = ListTexts(d, "stafflist");
        SetField(d, "name", "Bells");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[3], "4. System");
    ASSERT_EQ(ThePiece().NumStaves(), 4);
    EXPECT_EQ(ThePiece().GetStaff(3)->_name, "Bells");
    EXPECT_EQ(ThePiece().GetStaff(3)->_startClef.Kind(), 1);
    EXPECT_EQ(ThePiece().GetStaff(3)->NumVoices(), 1);
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(StaffDialogTest, DeletingEveryStaffButOneLeavesNoBracketsAndUndoBringsThemBack)
{
    Read(kThreeStaves);
    ASSERT_FALSE(ThePiece()._bracketGroup->_groups.empty());
    ASSERT_TRUE(recording.boxes.empty());
    const std::string before = Text();
    DlgMasterstaff d(&ThePiece());
    bool deleteAtOne = true;
    WhileOpen([&] {
        Click(d, "del");
        Click(d, "del");
        deleteAtOne = Enabled(d, "del");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_FALSE(deleteAtOne);
    EXPECT_EQ(ThePiece().NumStaves(), 1);
    EXPECT_TRUE(ThePiece()._bracketGroup->_groups.empty());
    EXPECT_TRUE(ThePiece()._braceGroup->_groups.empty());
    Undo();
    EXPECT_EQ(Text(), before);
}

TEST_F(StaffDialogTest, ACentredNameThatBecomesTheLastLosesItsCentring)
{
    Read("Music\nStaff{namegroup=\"Piano\" group=1}\nStaff{name=\"Left\"}\n"
         "Voice\n 1c |\nEnd\nVoice\n 1c |\nEnd\nEnd\n");
    DlgMasterstaff d(&ThePiece());
    bool centred = false;
    std::string name;
    WhileOpen([&] {
        centred = Checked(d, "vcenter");
        name = FieldText(d, "name");
        Click(d, "dn");   // the centred staff goes last
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(centred);
    EXPECT_EQ(name, "Piano");
    EXPECT_EQ(ThePiece().GetStaff(1)->_group, 0);
    EXPECT_EQ(ThePiece().GetStaff(1)->_name, "Piano");
    EXPECT_EQ(ThePiece().GetStaff(1)->_nameGroup, "");
}

TEST_F(StaffDialogTest, TheDrumMapClefChecksTheDrumChannelAndShowsTheMap)
{
    Read(kTwoBarPiece);
    DlgMasterstaff d(&ThePiece());
    bool drum = false, progEnabled = true, mapsShown = false, delEnabled = true;
    std::string type, tabType;
    bool tabDrum = true;
    WhileOpen([&] {
        delEnabled = Enabled(d, "del");
        d.OnClefPicked(12);
        drum = Checked(d, "drum");
        progEnabled = Enabled(d, "prog");
        type = FieldText(d, "stf");
        mapsShown = IsWindowVisible(d.GetItem("maps"));
        d.OnClefPicked(14);
        tabType = FieldText(d, "stf");
        tabDrum = Checked(d, "drum");
        d.OnClefPicked(12);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_FALSE(delEnabled);
    EXPECT_TRUE(drum);
    EXPECT_FALSE(progEnabled);
    EXPECT_EQ(type, "Drummap");
    EXPECT_TRUE(mapsShown);
    EXPECT_EQ(tabType, "Percussion");
    EXPECT_FALSE(tabDrum);
    EXPECT_EQ(ThePiece().GetStaff(0)->_type, 2);
    EXPECT_EQ(ThePiece().GetStaff(0)->_startClef.Kind(), 14);
    EXPECT_EQ(ThePiece().GetStaff(0)->_midi.channel, 9);
}

TEST_F(StaffDialogTest, TheRangeAndProgramComeFromTheirMenus)
{
    Read(kTwoBarPiece);
    ThePiece().GetStaff(0)->_minPitch = 46;
    DlgMasterstaff d(&ThePiece());
    std::string low, prog;
    int programs = 0;
    WhileOpen([&] {
        low = FieldText(d, "min");
        ChooseInNextMenu(47);   // B of the great octave
        Click(d, "min");
        ChooseInNextMenu(40, &programs);
        Click(d, "prog");
        prog = FieldText(d, "prog");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(low, "Bb");
    EXPECT_EQ(programs, 128);
    EXPECT_EQ(prog, "41 Violin");
    EXPECT_EQ(ThePiece().GetStaff(0)->_minPitch, 47);
    EXPECT_EQ(ThePiece().GetStaff(0)->_midi.sound, 40);
}

TEST_F(StaffDialogTest, TheTrackOfTheSongBuiltFromThePieceTakesTheNewProgram)
{
    Read(kThreeStaves);
    MidiSong played;
    std::string error;
    ASSERT_TRUE(BuildPieceSong(ThePiece(), played, true, &error)) << error;
    MidiTrack* flute = ThePiece().GetStaff(0)->_pMidiTrack;
    ASSERT_NE(flute, nullptr);
    const StaffMidiSettings oboeBefore = ThePiece().GetStaff(1)->_pMidiTrack->GetStaffSettings();
    ScopedPlayedSong hook([&](const Piece& piece) { return &piece == &ThePiece() ? &played : nullptr; });
    DlgMasterstaff d(&ThePiece());
    WhileOpen([&] {
        ChooseInNextMenu(40);   // the violin
        Click(d, "prog");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(flute->GetStaffSettings().sound, 40);
    EXPECT_EQ(flute->GetStaffSettings().channel, ThePiece().GetStaff(0)->_midi.channel);
    EXPECT_EQ(ThePiece().GetStaff(1)->_pMidiTrack->GetStaffSettings().sound, oboeBefore.sound);
    EXPECT_FALSE(ThePiece()._midiTracksValid);
}

TEST_F(StaffDialogTest, TracksOfASongThatIsGoneAreNotTouched)
{
    Read(kThreeStaves);
    MidiSong played;
    std::string error;
    ASSERT_TRUE(BuildPieceSong(ThePiece(), played, true, &error)) << error;
    {
        // An export builds its own song, and the staves keep its tracks' addresses after it is gone.
        MidiSong exported;
        ASSERT_TRUE(BuildPieceSong(ThePiece(), exported, true, &error)) << error;
    }
    std::vector<StaffMidiSettings> before;
    for (int i = 0; i < played.NumTracks(); ++i)
        before.push_back(played.GetTrack(i)->GetStaffSettings());
    ScopedPlayedSong hook([&](const Piece&) { return &played; });
    DlgMasterstaff d(&ThePiece());
    WhileOpen([&] {
        ChooseInNextMenu(40);
        Click(d, "prog");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(ThePiece().GetStaff(0)->_midi.sound, 40);
    for (int i = 0; i < played.NumTracks(); ++i)
        EXPECT_EQ(played.GetTrack(i)->GetStaffSettings().sound, before[static_cast<size_t>(i)].sound) << i;
}

TEST_F(StaffDialogTest, TheNoteNameTablesOfBothLanguages)
{
    const auto& german = MidiNoteNames(true);
    const auto& other = MidiNoteNames(false);
    struct Row { int note; const char* german; const char* other; };
    for (const Row& r : {Row{0, "C3", "C3"}, Row{11, "H3", "B3"}, Row{12, "C2", "C2"}, Row{46, "B", "Bb"},
                         Row{47, "H", "B"}, Row{48, "c", "c"}, Row{58, "b", "bb"}, Row{60, "c1", "c1"},
                         Row{69, "a1", "a1"}, Row{70, "b1", "bb1"}, Row{127, "g6", "g6"}}) {
        EXPECT_EQ(german[static_cast<size_t>(r.note)], r.german) << r.note;
        EXPECT_EQ(other[static_cast<size_t>(r.note)], r.other) << r.note;
    }
    EXPECT_EQ(FindGMProgram("no such", GMProgramNames()), 127);
    EXPECT_EQ(FindGMProgram("Violin", GMProgramNames()), 40);
    EXPECT_EQ(ProgramButtonText(0), "1 Piano");
}

TEST_F(StaffDialogTest, StemSettingsStayWithTheirStaffAndVoice)
{
    Read(kThreeStaves);
    ThePiece().GetStaff(1)->_voices.front()->_stemOptions.mode = 3;
    ThePiece().GetStaff(1)->_voices.front()->_stemOptions.direction = 2;
    ThePiece().GetStaff(2)->_voices.front()->_stemOptions.mode = 2;
    DlgMasterstaff d(&ThePiece());
    int oboeAuto = -1, oboeDir = -1;
    bool userDirEnabled = false;
    WhileOpen([&] {
        Click(d, "next");
        oboeAuto = d.GetGroupSelection("stemauto");
        oboeAuto = Checked(d, "stemauto") ? 0 : 1;
        oboeDir = d.GetGroupSelection("userdir");
        userDirEnabled = Enabled(d, "indep");
        Click(d, "prev");
        // The flute's voice: manual, all upwards.
        QWidget* manual = nullptr;
        for (QWidget* w : WidgetOf(d.GetItem("stemauto"))->parentWidget()->findChildren<QWidget*>())
            if (w->property("text").toString() == "manual")
                manual = w;
        ASSERT_NE(manual, nullptr);
        QTest::mouseClick(manual, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        d.SetGroupSelection("userdir", 0);
        Click(d, "next");
        Click(d, "next");   // the third staff: automatic for all voices
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(oboeAuto, 1);
    EXPECT_EQ(oboeDir, 1);
    EXPECT_TRUE(userDirEnabled);
    const StemOptions& flute = ThePiece().GetStaff(0)->_voices.front()->_stemOptions;
    EXPECT_EQ(flute.mode, 3);
    EXPECT_EQ(flute.direction, 1);
    EXPECT_EQ(ThePiece().GetStaff(1)->_voices.front()->_stemOptions.mode, 3);
    EXPECT_EQ(ThePiece().GetStaff(1)->_voices.front()->_stemOptions.direction, 2);
    EXPECT_EQ(ThePiece().GetStaff(2)->_voices.front()->_stemOptions.mode, 1);
}

TEST_F(StaffDialogTest, TheBeamingButtonsWalkFourStepsAndThePreviewFollows)
{
    EXPECT_EQ(DlgMasterstaff::BeamingDownFrom(1), 0);
    EXPECT_EQ(DlgMasterstaff::BeamingDownFrom(0), -1);
    EXPECT_EQ(DlgMasterstaff::BeamingDownFrom(-1), -127);
    EXPECT_EQ(DlgMasterstaff::BeamingDownFrom(-127), -127);
    EXPECT_EQ(DlgMasterstaff::BeamingUpFrom(-127), -1);
    EXPECT_EQ(DlgMasterstaff::BeamingUpFrom(1), 1);
    struct Row { int numerator, denominator, beaming, group; };
    for (const Row& r : {Row{4, 4, 0, 8}, Row{3, 4, -1, 2}, Row{3, 4, 0, 4}, Row{3, 4, 1, 12}, Row{6, 8, 0, 6},
                         Row{4, 4, -127, 0}}) {
        Meter meter;
        meter.SetSimple(r.numerator, r.denominator);
        EXPECT_EQ(DlgMasterstaff::BeamGroupSixteenths(meter, r.beaming), r.group)
            << r.numerator << "/" << r.denominator << " " << r.beaming;
    }

    Read(kThreeStaves);
    DlgMasterstaff d(&ThePiece());
    int sixteenths = 0, group = -1, groupAfter = -1;
    WhileOpen([&] {
        sixteenths = d.BeamPreview()->Sixteenths();
        group = d.BeamPreview()->Group();
        Click(d, "lft1");
        Click(d, "lft1");
        groupAfter = d.BeamPreview()->Group();
        Click(d, "trns");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(sixteenths, 16);
    EXPECT_EQ(group, 8);
    EXPECT_EQ(groupAfter, 0);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(ThePiece().GetStaff(s)->_beaming, -127) << s;
}

} // namespace

// The heading and the choices of the stem direction stand inside the frame of
// the voices group, in English and in German.
TEST_F(StaffDialogTest, TheStemDirectionHeadingStaysInsideTheVoicesFrameInBothLanguages)
{
    Read(kThreeStaves);
    struct Case { int language; const char* group; std::vector<const char*> inside; };
    for (const Case& c : {Case{0, "Voices", {"Stem direction", "all upwards", "depending on pitch", "hide from"}},
                          Case{1, "Stimmen", {"Halsrichtung", "alle nach oben", "nach Tonh\xF6he", "verbergen vor"}}}) {
        SetLanguage(c.language);
        DlgMasterstaff d(&ThePiece());
        std::vector<std::string> outside;
        bool frameFound = false;
        WhileOpen([&] {
            QWidget* dialog = OpenDialog();
            QWidget* frame = GroupFrameOf(dialog, QString::fromLatin1(c.group));
            frameFound = frame != nullptr;
            for (const char* text : c.inside) {
                QWidget* control = ButtonOf(dialog, QString::fromLatin1(text));
                if (!control || !frame || !EnclosedBy(control, frame))
                    outside.push_back(text);
            }
            d.EndDialog(0);
        });
        d.DoModal();
        EXPECT_TRUE(frameFound) << c.group;
        EXPECT_TRUE(outside.empty()) << c.group << ": " << (outside.empty() ? "" : outside.front());
    }
    SetLanguage(0);
}
