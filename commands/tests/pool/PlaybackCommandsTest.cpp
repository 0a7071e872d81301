// PlaybackCommandsTest.cpp: the tempo, volume and metronome commands on the active piece,
// and on a run that plays through the program's player seam.
#include "commands/pool/PlaybackCommands.h"

#include "commands/pool/DocFlexCommmander.h"
#include "commands/tests/ContentSnapshots.h"
#include "commands/tests/UndoFixture.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/NativeDocument.h"
#include "files/native/NativeSnapshots.h"

#include <gtest/gtest.h>

namespace {

// A run that plays at its own factor and volume.
struct FakeRun : PlaybackControl
{
    bool playing = true;
    float factor = 2.0f;
    int volume = -1;
    bool metronome = false;
    float ScaleRunTempo(float f) override
    {
        if (!playing)
            return 0.0f;
        factor *= f;
        return factor;
    }
    void SetRunMainVolume(int v) override
    {
        if (playing)
            volume = v;
    }
    bool ToggleRunMetronome(bool& on) override
    {
        if (!playing)
            return false;
        on = metronome = !metronome;
        return true;
    }
};

class PlaybackCommandsTest : public testing::Test
{
protected:
    PlaybackCommandsTest() : hook(&snaps), doc(MakeScore(1, 1))
    {
        RegisterPoolCommands(pool);
        TheUndoManager().Clear();
        doc->SetActivePiece(0);
    }
    ~PlaybackCommandsTest() override
    {
        SetPlaybackControl(nullptr);
        TheUndoManager().Clear();
    }
    PiecePlaySettings& play() { return doc->GetPiece(0)->_playSettings; }
    void Run(const char* name) { ASSERT_TRUE(pool.ExecuteByName(name, doc.get())) << name; }

    ContentSnapshots snaps;
    ScopedSnapshots hook;
    std::unique_ptr<Doc> doc;
    DocFlexCommmander& pool = DocFlexCommmander::Get();
};

}  // namespace

TEST_F(PlaybackCommandsTest, TempoStepsScaleThePiecesFactorAndComeBack)
{
    struct Case
    {
        const char* up;
        const char* down;
        float factor;
    };
    for (const Case& c : {Case{"IncTempo", "DecTempo", 1.15f}, Case{"SmallIncTempo", "SmallDecTempo", 1.03f}}) {
        play().tempoFactor = 1.0f;
        Run(c.up);
        EXPECT_FLOAT_EQ(play().tempoFactor, c.factor) << c.up;
        Run(c.down);
        EXPECT_NEAR(play().tempoFactor, 1.0f, 1e-6) << c.down;
        Run(c.down);
        EXPECT_NEAR(play().tempoFactor, 1.0f / c.factor, 1e-6) << c.down;
    }
}

TEST_F(PlaybackCommandsTest, VolumeStepsRoundHalfAwayFromZeroWithinTheMidiRange)
{
    struct Case
    {
        int before;
        const char* command;
        int after;
    };
    const Case cases[] = {
        {100, "IncVolume", 115},
        {115, "DecVolume", 100},       // 99.99999
        {90, "IncVolume", 103},        // 103.49999: the factor is 1.15 in single precision
        {4, "IncVolume", 5},           // 4.6
        {100, "SmallIncVolume", 103},
        {103, "SmallDecVolume", 100},
        {120, "IncVolume", 127},       // not above the MIDI range
        {0, "IncVolume", 0},
        {1, "DecVolume", 1},           // 0.87
    };
    for (const Case& c : cases) {
        play().volume = static_cast<unsigned char>(c.before);
        Run(c.command);
        EXPECT_EQ(play().volume, c.after) << c.before << " " << c.command;
    }
}

TEST_F(PlaybackCommandsTest, ARunThatPlaysHearsTheChangesAndThePieceKeepsThem)
{
    FakeRun run;
    SetPlaybackControl(&run);
    play().tempoFactor = 1.0f;
    play().volume = 100;
    play().metronome = false;
    Run("IncTempo");
    // The factor heard is the run's (it may have been changed by the mixer): the piece takes it.
    EXPECT_FLOAT_EQ(run.factor, 2.3f);
    EXPECT_FLOAT_EQ(play().tempoFactor, 2.3f);
    Run("IncVolume");
    EXPECT_EQ(run.volume, 115);
    EXPECT_EQ(play().volume, 115);
    Run("ToggleMetronomeClick");
    EXPECT_TRUE(run.metronome);
    EXPECT_FALSE(play().metronome);   // the run's click only; the piece's setting stays

    // Nothing plays: the piece's own settings change and the next run takes them.
    run.playing = false;
    Run("DecTempo");
    EXPECT_NEAR(play().tempoFactor, 2.0f, 1e-5);
    Run("ToggleMetronomeClick");
    EXPECT_TRUE(play().metronome);
    EXPECT_TRUE(run.metronome);
}

// -- undo through the document's own snapshots: the speed is no part of the file,
// yet the tempo commands are undo steps that give it back.

namespace {

class PlaybackUndoTest : public PoolUndoFixture
{
protected:
    PlaybackUndoTest() : PoolUndoFixture(MakeScore(1, 1)) { doc->SetActivePiece(0); }
    float Factor() const { return doc->GetPiece(0)->_playSettings.tempoFactor; }
};

}  // namespace

TEST_F(PlaybackUndoTest, UndoAndRedoOfEachTempoCommandGiveTheFactorBack)
{
    struct Case
    {
        const char* command;
        float factor;
    };
    for (const Case& c : {Case{"IncTempo", 1.15f}, Case{"DecTempo", 1.0f / 1.15f}, Case{"SmallIncTempo", 1.03f},
                          Case{"SmallDecTempo", 1.0f / 1.03f}}) {
        doc->GetPiece(0)->_playSettings.tempoFactor = 1.25f;
        TheUndoManager().Clear();
        ASSERT_TRUE(pool.ExecuteByName(c.command, doc.get())) << c.command;
        EXPECT_NEAR(Factor(), 1.25f * c.factor, 1e-5) << c.command;
        TheUndoManager().Undo();
        EXPECT_FLOAT_EQ(Factor(), 1.25f) << c.command;
        TheUndoManager().Redo();
        EXPECT_NEAR(Factor(), 1.25f * c.factor, 1e-5) << c.command;
    }
}

TEST_F(PlaybackUndoTest, TheSavedFileDoesNotHoldTheFactor)
{
    doc->GetPiece(0)->_playSettings.tempoFactor = 1.0f;
    const std::string plain = WriteNativeBytes(*doc);
    doc->GetPiece(0)->_playSettings.tempoFactor = 1.7f;
    EXPECT_TRUE(WriteNativeBytes(*doc) == plain);
    // An undo snapshot does hold it.
    const std::string faster = WriteNativeBytes(*doc, true);
    doc->GetPiece(0)->_playSettings.tempoFactor = 1.0f;
    EXPECT_TRUE(WriteNativeBytes(*doc, true) != faster);
}
