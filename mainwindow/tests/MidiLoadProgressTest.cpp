// MidiLoadProgressTest.cpp: a MIDI file opened through the program's load
// command, the import dialog answered with OK: the progress window it runs
// under (title, labelled lines, the file and the formatting step shown, the
// main window disabled meanwhile and centred over), and the main window given
// back and the progress window gone afterwards, also when the import fails.
#include "mainwindow/tests/CommandPoolFixture.h"

#include "core/app/Output.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "files/FileLoadInfo.h"
#include "files/FileTypes.h"
#include "files/oxel/OxelProgress.h"
#include "midi/MidiFile.h"
#include "midi/MidiSong.h"
#include "midi/piece/PieceMidiImport.h"
#include "mainwindow/ProgramMidi.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a look at the screen found while the import reported a status line.
struct ProgressLook
{
    int windows = 0;   // visible top-level windows besides the main window
    std::string title;
    std::vector<std::string> labels;
    bool mainEnabled = true;
    bool enabled = false;   // the progress window's own controls
    QPoint centre, mainCentre;
    HWND handle = nullptr;
};

QWidget* gMainWindow = nullptr;
std::vector<ProgressLook> gLooks;

ProgressLook LookAtScreen(bool shot)
{
    ProgressLook look;
    look.mainEnabled = IsWindowEnabled(HandleOf(gMainWindow));
    look.mainCentre = gMainWindow->frameGeometry().center();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == gMainWindow || !w->isVisible())
            continue;
        ++look.windows;
        look.title = w->windowTitle().toStdString();
        look.centre = w->frameGeometry().center();
        look.handle = HandleOf(w);
        look.enabled = w->isEnabled();
        look.labels.clear();
        for (QLabel* label : w->findChildren<QLabel*>())
            look.labels.push_back(label->text().toStdString());
        const char* dir = std::getenv("TAVRIN_SHOT_DIR");
        if (shot && dir)
            w->grab().save(QString::fromUtf8(dir) + "/midi-load-progress.png");
    }
    return look;
}

// The program's own progress window, looked at each time the import writes to it.
class WatchedProgress final : public OxelProgress
{
public:
    explicit WatchedProgress(std::unique_ptr<OxelProgress> shown) : _shown(std::move(shown)) {}
    void AddMessage(const std::string& text) override { _shown->AddMessage(text); }
    void Halt() override { _shown->Halt(); }
    void SetStatus(int line, const std::string& text) override
    {
        _shown->SetStatus(line, text);
        gLooks.push_back(LookAtScreen(line == 1));
    }

private:
    std::unique_ptr<OxelProgress> _shown;
};

std::unique_ptr<OxelProgress> OpenWatchedProgress()
{
    std::unique_ptr<OxelProgress> shown = OpenMidiLoadProgress();
    if (!shown)
        return nullptr;
    return std::make_unique<WatchedProgress>(std::move(shown));
}

class MidiLoadProgressTest : public CommandPoolFixture
{
protected:
    void SetUp() override
    {
        Open("Music\nVoice\n Time{4/4} c d e f |\nEnd\nEnd\n");
        midi.emplace(&fake);
        before = TheMidiFileImporter();
        InstallProgramMidiImport();
        InstallMidiImportProgress(&OpenWatchedProgress);
        mainWindow.setWindowTitle("Tavrin");
        mainWindow.setGeometry(100, 100, 900, 700);
        mainWindow.show();
        gMainWindow = &mainWindow;
        owner = TheOutput._owner;
        TheOutput._owner = HandleOf(&mainWindow);
        gLooks.clear();

        MidiSong made;
        made.InsertConductorTrack();
        MidiTrack& track = made.AddTrack();
        track.SetName("Flute");
        track.EnsureAbsolute();
        for (int i = 0; i < 8; ++i) {
            track.AddEvent({i * 480, 0x90, static_cast<uint8_t>(60 + i), 90, 0});
            track.AddEvent({i * 480 + 400, 0x80, static_cast<uint8_t>(60 + i), 0, 0});
        }
        track.Normalize();
        path = (Root() / "Flute.mid").string();
        std::string error;
        ASSERT_TRUE(SaveSongAsMidiFile(made, path, 1, 960, &error)) << error;
    }
    void TearDown() override
    {
        TheOutput._owner = owner;
        gMainWindow = nullptr;
        InstallMidiImportProgress(nullptr);
        SetMidiFileImporter(before);
        midi.reset();
        mainWindow.hide();
        CommandPoolFixture::TearDown();
    }
    // Opens the file as the open command does, the import dialog answered with
    // OK (after `beforeOk`); true when the file was loaded.
    bool LoadAnsweringOk(const std::function<void()>& beforeOk = {})
    {
        bool loaded = false;
        WhileOpen([&] {
            OpenDialog();
            if (beforeOk)
                beforeOk();
            ClickButton("OK");
        });
        loaded = pool->LoadDocumentByPath(path);
        return loaded;
    }

    FakeMidiSystem fake;
    std::optional<ScopedMidiSystem> midi;
    MidiFileImporter before = nullptr;
    QWidget mainWindow;
    void* owner = nullptr;
    std::string path;
};

TEST_F(MidiLoadProgressTest, TheImportRunsUnderItsProgressWindowInEachLanguage)
{
    struct Case
    {
        int language;
        std::vector<std::string> labels;   // each line's label, then its text
        std::string voices;
        std::string formatting;
    };
    const std::vector<Case> cases = {
        {0, {"File:", "", "Step:", "", "Voice:", ""}, "Creating voices", "Formatting"},
        {1, {"Datei:", "", "Schritt:", "", "Stimme:", ""}, "Stimmen erzeugen", "Formatieren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        gLooks.clear();
        ASSERT_TRUE(LoadAnsweringOk());
        EXPECT_EQ(doc.NumPieces(), 1);
        // The file, the voices' step, the one track made into a staff, then the formatting.
        ASSERT_EQ(gLooks.size(), 4u);

        std::vector<std::string> expected = c.labels;
        expected[1] = path;
        EXPECT_EQ(gLooks[0].labels, expected);
        expected[3] = c.voices;
        EXPECT_EQ(gLooks[1].labels, expected);
        expected[5] = "1";
        EXPECT_EQ(gLooks[2].labels, expected);
        expected[3] = c.formatting;
        EXPECT_EQ(gLooks[3].labels, expected);
        for (const ProgressLook& look : gLooks) {
            EXPECT_EQ(look.windows, 1);
            EXPECT_EQ(look.title, "Read Midifile");
            EXPECT_FALSE(look.mainEnabled);
            EXPECT_TRUE(look.enabled);   // not greyed with the main window it belongs to
            // Frame sizes differ by a few pixels between window systems.
            EXPECT_LE((look.centre - look.mainCentre).manhattanLength(), 8);
        }
        // Afterwards: the main window is usable again and the progress window gone.
        EXPECT_TRUE(IsWindowEnabled(HandleOf(&mainWindow)));
        EXPECT_FALSE(IsWindow(gLooks[0].handle));
    }
}

TEST_F(MidiLoadProgressTest, AFailedImportStillClosesTheWindowAndEnablesTheMainWindow)
{
    // The file is gone when the import reads it after the dialog.
    EXPECT_FALSE(LoadAnsweringOk([&] { fs::remove(path); }));
    ASSERT_FALSE(gLooks.empty());
    EXPECT_EQ(gLooks[0].title, "Read Midifile");
    EXPECT_FALSE(gLooks[0].mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(HandleOf(&mainWindow)));
    EXPECT_FALSE(IsWindow(gLooks[0].handle));
    EXPECT_FALSE(recording.boxes.empty());   // the failure is told
}

TEST_F(MidiLoadProgressTest, CancelOrAQuietRunShowsNoProgressWindow)
{
    WhileOpen([&] {
        OpenDialog();
        ClickButton("Cancel");
    });
    const std::string before = Text(false);
    recording.boxes.clear();
    EXPECT_FALSE(pool->LoadDocumentByPath(path));
    EXPECT_TRUE(gLooks.empty());
    // Cancelled: no error box, the document as it was, the pool not failed.
    EXPECT_TRUE(recording.boxes.empty()) << recording.boxes.front();
    EXPECT_EQ(Text(false), before);
    EXPECT_FALSE(pool->HasFailed());

    SetQuiet(true);
    FileLoadInfo info(path);
    info._noDialog = true;
    const bool loaded = pool->LoadDocument(info);
    SetQuiet(false);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(gLooks.empty());
    EXPECT_TRUE(IsWindowEnabled(HandleOf(&mainWindow)));
}

}  // namespace

namespace {

// A file whose header announces no track: the reader shows why itself, once; the load ends
// without a second box and the document stays.
TEST_F(MidiLoadProgressTest, AFileWithoutTracksIsShownOnceAndChangesNothing)
{
    TempFolder::Write(path, std::string("MThd\0\0\0\6\0\1\0\0\3\xC0", 14));
    const std::string before = Text(false);
    recording.boxes.clear();
    EXPECT_FALSE(pool->LoadDocumentByPath(path));
    EXPECT_EQ(recording.boxes, std::vector<std::string>{"Tavrin-Error: No track contained!"});
    EXPECT_TRUE(gLooks.empty());
    EXPECT_EQ(Text(false), before);
}

}  // namespace
