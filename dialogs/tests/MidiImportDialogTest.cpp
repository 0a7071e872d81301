// Tests of the MIDI import dialog: the file's properties and track lines, the
// tracks chosen handed over as skip flags, the shortest value and the split
// choice stored on OK, and the split controls greyed while splitting is off.
#include "dialogs/MidiImportDialog.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "Lib/WindowServices.h"
#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiImport.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"
#include "testing/TempFolder.h"

#include <QAbstractButton>

#include <cstdlib>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MidiImportDialogTest : public ProgramDialogFixture
{
protected:
    ScopedAppSettings settings;
    FakeMidiSystem fake;
    std::optional<ScopedMidiSystem> scope;
    TempFolder folder;
    std::string path;
    MidiSong song;

    // A format-1 file with a tempo track and three instrument tracks, without tempo events.
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        scope.emplace(&fake);
        MidiSong made;
        made.InsertConductorTrack();
        for (int t = 0; t < 3; ++t) {
            MidiTrack& track = made.AddTrack();
            track.SetName("Part " + std::to_string(t + 1));
            track.EnsureAbsolute();
            for (int i = 0; i < 4; ++i) {
                track.AddEvent({i * 480, static_cast<uint8_t>(0x90 + t), static_cast<uint8_t>(60 + t), 90, 0});
                track.AddEvent({i * 480 + 400, static_cast<uint8_t>(0x80 + t), static_cast<uint8_t>(60 + t), 0, 0});
            }
            track.Normalize();
        }
        path = (folder / "three.mid").string();
        std::string error;
        ASSERT_TRUE(SaveSongAsMidiFile(made, path, 1, 960, &error)) << error;
        ASSERT_TRUE(LoadMidiFileIntoSong(song, path, &error)) << error;
        PrepareSongForImport(song);
    }
    void TearDown() override
    {
        scope.reset();
        ProgramDialogFixture::TearDown();
    }
    static QAbstractButton* Radio(ovDialog& d, const char* name) { return qobject_cast<QAbstractButton*>(Item(d, name)); }
};

TEST_F(MidiImportDialogTest, TracksShownAndTheChosenOnesImported)
{
    MidiImportOptions options;
    DlgMidiImport d(song, options, path);
    std::string tracks, tempo;
    std::vector<std::string> lines;
    int selected = 0;
    WhileOpen([&] {
        tracks = GetWindowText(d.GetItem("ntr"));
        tempo = GetWindowText(d.GetItem("tempo"));
        lines = d.TrackLines();
        auto* list = qobject_cast<QListWidget*>(Item(d, "tracks"));
        selected = static_cast<int>(list->selectedItems().size());
        list->item(1)->setSelected(false);   // tracks 1 and 3
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(tracks, "3");
    EXPECT_EQ(tempo, "-");
    ASSERT_EQ(lines.size(), 3u);
    // Its notes (not its events), and no proposal of its own from notes all the same distance apart.
    EXPECT_EQ(lines[0], "Track 1: Part 1, 4 Notes [?]");
    EXPECT_EQ(selected, 3);
    ASSERT_EQ(options.tracks.size(), 4u);
    EXPECT_FALSE(options.tracks[1].skip);
    EXPECT_TRUE(options.tracks[2].skip);
    EXPECT_FALSE(options.tracks[3].skip);
    // Notes all the same distance apart give no proposal: the sixteenth stays.
    EXPECT_EQ(options.quantisation.shortest.GetTicks(), 240);
    EXPECT_EQ(options.splitTrack, -1);
}

TEST_F(MidiImportDialogTest, NoTrackSelectedImportsEveryTrackAndTheSplitIsStored)
{
    MidiImportOptions options;
    DlgMidiImport d(song, options, path);
    bool greyedWhileOff = false, enabledWhenOn = false;
    WhileOpen([&] {
        greyedWhileOff = !Item(d, "spltrk")->isEnabled();
        QTest::mouseClick(Radio(d, "spl"), Qt::LeftButton);
        enabledWhenOn = Item(d, "spltrk")->isEnabled();
        SetWindowText(d.GetItem("spltrk"), "2");
        SetWindowText(d.GetItem("splbut"), "g1");
        ClickButton("none");
        QTest::mouseClick(Radio(d, "nw"), Qt::LeftButton);   // the whole note
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(greyedWhileOff);
    EXPECT_TRUE(enabledWhenOn);
    for (const auto& t : options.tracks)
        EXPECT_FALSE(t.skip);
    EXPECT_EQ(options.splitTrack, 2);
    EXPECT_EQ(options.splitKey, 67);
    EXPECT_EQ(options.quantisation.shortest.GetTicks(), 3840);
}

TEST_F(MidiImportDialogTest, TheDeveloperGroupIsThereOnlyWithTheExtendedImportAndFillsTheOptions)
{
    const char* const developerControls[] = {"tre", "qbar", "qsys", "rol", "rbar", "rsys", "gespos", "grc", "arp",
                                             "numbar"};
    for (const bool extended : {false, true}) {
        AppSettings::_extMidiImport = extended;
        MidiImportOptions options;
        DlgMidiImport d(song, options, path);
        std::vector<std::string> present;
        WhileOpen([&] {
            for (const char* name : developerControls)
                if (d.GetItem(name))
                    present.push_back(name);
            if (extended) {
                Click(d, "tre");
                Type(d, "qbar", "3");
                Type(d, "qsys", "2");
                Click(d, "rol");
                Type(d, "rbar", "5");
                Type(d, "rsys", "1");
                Click(d, "gespos");   // on by default: now off
                Click(d, "grc");
                Click(d, "arp");
                Type(d, "numbar", "12");
            }
            ClickButton("OK");
        });
        EXPECT_EQ(d.DoModal(), 1);
        EXPECT_EQ(present.size(), extended ? std::size(developerControls) : 0u) << extended;
        EXPECT_EQ(options.graphTree, extended);
        EXPECT_EQ(options.graphBar, extended ? 3 : 0);
        EXPECT_EQ(options.graphStaff, extended ? 2 : 0);
        EXPECT_EQ(options.pianoRoll, extended);
        EXPECT_EQ(options.rollBar, extended ? 5 : 0);
        EXPECT_EQ(options.rollStaff, extended ? 1 : 0);
        EXPECT_EQ(options.guessPosition, !extended);
        EXPECT_EQ(options.quantisation.graceNotes, extended);
        EXPECT_EQ(options.quantisation.arpeggios, extended);
        EXPECT_EQ(options.barCount, extended ? 12 : -1);
    }
}

} // namespace

// The track list and its two buttons stand inside the frame of their group,
// in English and in German. With TAVRIN_TOOL_PICTURES naming a folder, the
// dialog's pictures are written there for a person to look at.
TEST_F(MidiImportDialogTest, TheTrackGroupEnclosesItsListAndButtonsInBothLanguages)
{
    const char* folder = std::getenv("TAVRIN_TOOL_PICTURES");
    struct Case { int language; const char* group; const char* all; const char* none; const char* picture; };
    for (const Case& c : {Case{0, "Select tracks", "all", "none", "midi-import-en.png"},
                          Case{1, "Spuren ausw\xE4hlen", "alle", "keine", "midi-import-de.png"}}) {
        SetLanguage(c.language);
        MidiImportOptions options;
        DlgMidiImport d(song, options, path);
        bool frameFound = false, list = false, all = false, none = false;
        WhileOpen([&] {
            QWidget* dialog = OpenDialog();
            QWidget* frame = GroupFrameOf(dialog, QString::fromLatin1(c.group));
            frameFound = frame != nullptr;
            if (frame) {
                list = EnclosedBy(Item(d, "tracks"), frame);
                all = EnclosedBy(ButtonOf(dialog, QString::fromLatin1(c.all)), frame);
                none = EnclosedBy(ButtonOf(dialog, QString::fromLatin1(c.none)), frame);
            }
            if (folder) {
                ovWindow window = d.GetWindow();
                std::string error;
                EXPECT_TRUE(GrabWindowPicture(&window, std::string(folder) + "/" + c.picture, &error)) << error;
            }
            d.EndDialog(0);
        });
        d.DoModal();
        EXPECT_TRUE(frameFound) << c.group;
        EXPECT_TRUE(list) << c.group;
        EXPECT_TRUE(all) << c.group;
        EXPECT_TRUE(none) << c.group;
    }
    SetLanguage(0);
}
