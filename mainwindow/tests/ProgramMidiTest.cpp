// ProgramMidiTest.cpp: the running program's document and its MIDI output: the
// document feeds the program's sequencer (the keys of playing while the score
// plays, the mixer following the active piece), a play without an output says so
// among the problem messages, the tools' note previews and a staff's program
// sound on the chosen output.
#include "mainwindow/Program.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "mainwindow/DocController.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MixerWindow.h"
#include "mainwindow/ProgramMidi.h"
#include "mainwindow/tests/MainWindowProbe.h"
#include "midi/MidiSequencer.h"
#include "midi/piece/PiecePlayback.h"
#include "testing/AppTestSupport.h"
#include "testing/FakeMidiSystem.h"
#include "testing/RecordingUi.h"
#include "tools/BaseTool.h"
#include "voices/SONote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One piece of one staff, then one of two staves.
const char* const kTwoPieces = "Music\nVoice\n Time{4/4} c d e f | g a b c' | 1d' |\nEnd\nEnd\n"
                               "Music\nStaff{}\nStaff{}\nVoice\n Time{4/4} 1c |\nEnd\nVoice\n Time{4/4} 1e |\nEnd\nEnd\n";

class ProgramMidiTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguage(kEnglish);
        _score = Root() / "two.oxel";
        AppFixture::WriteFile(_score, kTwoPieces);
        InstallProbeWindow(_look, 150);
        _fake.outputs = {"Synth A"};
    }
    void TearDown() override
    {
        SetProgramWindowFactory({});
        AppFixture::TearDown();
    }
    // Runs `body` in the program's window; `output` chooses the fake synthesiser, else none.
    int Run(bool output, std::function<void(MainController&)> body)
    {
        _look.before = [this, output, body](MainController& window) {
            ScopedUi ui(&_ui);
            ScopedProblemList problems(&_problems);
            ScopedMidiSystem midi(&_fake);
            SetLanguage(kEnglish);
            MidiOut& out = ProgramSequencer().Out();
            out.Close();
            out.SetDeviceName(output ? "Synth A" : "");
            _fake.ClearSent();
            body(window);
            ScorePlayback().Stop();
            out.Close();
        };
        return RunProgram({_score.string()});
    }
    fs::path _score;
    MainWindowLook _look;
    RecordingUi _ui;
    ProblemList _problems;
    FakeMidiSystem _fake;
};

TEST_F(ProgramMidiTest, PlayWithoutAnOutputSaysSoAmongTheProblemMessages)
{
    bool playing = true;
    Run(false, [&](MainController& window) {
        window.ScoreWindow().StartPlayOrStop();
        playing = ScorePlayback().IsPlaying();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_FALSE(playing);
    EXPECT_EQ(_problems.Messages(), std::vector<std::string>{"Midi-Output not available."});
    EXPECT_TRUE(_ui.boxes.empty()) << _ui.boxes.front();
}

// The document knows the program's sequencer: while the score plays, its selection state is that
// of playing (the keys of the PLAY shortcuts), whatever is selected.
TEST_F(ProgramMidiTest, WhileTheScorePlaysTheDocumentIsInThePlayState)
{
    std::vector<int> states;
    bool linked = false;
    Run(true, [&](MainController& window) {
        Doc& doc = window.GetDoc();
        linked = doc.GetSequencer() == &ProgramDocSequencer();
        doc.GetActivePiece()->SelectAllEvents();
        states.push_back(doc.GetSelectionState());
        window.ScoreWindow().StartPlayOrStop();
        states.push_back(ScorePlayback().IsPlaying() ? doc.GetSelectionState() : -1);
        ScorePlayback().Stop();
        states.push_back(doc.GetSelectionState());
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(linked);
    EXPECT_EQ(states, (std::vector<int>{1, 3, 1}));
    EXPECT_TRUE(_problems.Messages().empty());
}

// The mixer shows the active piece's tracks, and follows at once when another piece becomes active.
TEST_F(ProgramMidiTest, TheMixerFollowsAChangeOfTheActivePiece)
{
    std::vector<int> strips;
    Run(true, [&](MainController& window) {
        Doc& doc = window.GetDoc();
        doc.SetActivePiece(0);
        ovWindow owner(window.ClientWindow());
        ToggleMixer(&owner, doc.GetActivePiece());
        ASSERT_NE(ProgramMixer(), nullptr);
        strips.push_back(ProgramMixer()->StripCount());
        doc.SetActivePiece(1);
        strips.push_back(ProgramMixer()->StripCount());
        doc.ActivatePreviousPiece();
        strips.push_back(ProgramMixer()->StripCount());
        ToggleMixer(&owner, doc.GetActivePiece());
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(strips, (std::vector<int>{1, 2, 1}));
}

// The notes a tool previews sound on the program's output: its program first, not on the
// percussion channel; the last preview's notes stop before the next and on Stop.
TEST_F(ProgramMidiTest, ToolPreviewsSoundOnTheProgramsOutput)
{
    std::vector<std::string> sent;
    Run(true, [&](MainController&) {
        NotePreview chord;
        chord.channel = 2;
        chord.program = 40;
        chord.notes = {{60, 90}, {64, 80}};
        TheNotePreviewPlayer().Play(chord);
        NotePreview drum;
        drum.channel = 9;
        drum.program = 0;
        drum.notes = {{38, 100}};
        TheNotePreviewPlayer().Play(drum);
        TheNotePreviewPlayer().Stop();
        sent = _fake.Sent();
    });
    ASSERT_TRUE(_look.looked);
    const std::vector<std::string> expected = {
        "0:194,40,0", "0:146,60,90", "0:146,64,80",   // program 40, the chord on channel 3
        "0:130,60,0", "0:130,64,0",                   // the chord stops for the next preview
        "0:153,38,100",                               // the drum: no program on channel 10
        "0:137,38,0",                                 // Stop
    };
    EXPECT_EQ(sent, expected);
}

// A preview with a delay pauses that long after each note-on, before the next note
// sounds; one without a delay does not pause at all.
TEST_F(ProgramMidiTest, APreviewWithADelayPausesAfterEachNote)
{
    std::vector<std::string> pauses;   // the delay, and how many messages had gone out
    Run(true, [&](MainController&) {
        ScopedPreviewPause pause([&](std::chrono::milliseconds ms) {
            pauses.push_back(std::to_string(ms.count()) + " after " + std::to_string(_fake.Sent().size()));
        });
        NotePreview strum;
        strum.channel = 15;
        strum.program = 4;
        strum.delay = 150;
        strum.notes = {{57, 90}, {60, 90}, {64, 90}};
        TheNotePreviewPlayer().Play(strum);
        pauses.push_back("--");
        strum.delay = 0;
        TheNotePreviewPlayer().Play(strum);
        TheNotePreviewPlayer().Stop();
    });
    ASSERT_TRUE(_look.looked);
    // The program change, then each note-on followed by its pause.
    EXPECT_EQ(pauses, (std::vector<std::string>{"150 after 2", "150 after 3", "150 after 4", "--"}));
}

// The cursor moved to another staff sounds that staff's program on the program's output.
TEST_F(ProgramMidiTest, TheCursorsStaffSoundsItsProgram)
{
    std::vector<std::string> sent;
    Run(true, [&](MainController& window) {
        Doc& doc = window.GetDoc();
        doc.SetActivePiece(1);
        Piece& piece = *doc.GetActivePiece();
        piece.GetStaff(1)->_midi.sound = 73;
        piece._cursor.staff = 0;
        piece.CursorNextStaff();
        sent = _fake.Sent();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_EQ(sent, std::vector<std::string>{"0:192,73,0"});
}

// Without an output chosen, previews and programs are silent and report nothing.
TEST_F(ProgramMidiTest, WithoutAnOutputPreviewsAreSilent)
{
    std::vector<std::string> sent{"not run"};
    Run(false, [&](MainController& window) {
        NotePreview note;
        note.notes = {{60, 90}};
        TheNotePreviewPlayer().Play(note);
        TheNotePreviewPlayer().Stop();
        window.GetDoc().GetActivePiece()->SendProgramChange(0, 0);
        sent = _fake.Sent();
    });
    ASSERT_TRUE(_look.looked);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(_ui.boxes.empty());
}

} // namespace
