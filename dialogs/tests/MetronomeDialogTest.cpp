// Tests of the metronome sound dialog on a sequencer with a fake output: the
// presets, the steps and their bounds, the beats tried at once (no program
// change on the drum channel), OK writing "Metronome.lua" and Cancel not.
#include "dialogs/MetronomeDialog.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "core/app/AppSettings.h"
#include "midi/MidiSequencer.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class MetronomeDialogTest : public ProgramDialogFixture
{
protected:
    ScopedAppSettings settings;
    FakeMidiSystem fake;
    std::optional<ScopedMidiSystem> scope;
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        fake.outputs = {"Synth A"};
        scope.emplace(&fake);
        AppSettings::_outDevice = "Synth A";
        AppSettings::_midiProgBase1 = true;
    }
    void TearDown() override
    {
        scope.reset();
        ProgramDialogFixture::TearDown();
    }
    static std::string Text(ovDialog& d, const char* name) { return GetWindowText(d.GetItem(name)); }
    static void Set(ovDialog& d, const char* name, const char* text) { SetWindowText(d.GetItem(name), text); }
};

TEST_F(MetronomeDialogTest, APresetAndOkWriteTheFileThatTheSequencerReadsBack)
{
    MidiSequencer seq;
    const std::string path = MetronomeSettings::DefaultPath();
    ASSERT_FALSE(path.empty());
    DlgMetronome d(seq);
    std::string channel, program;
    WhileOpen([&] {
        channel = Text(d, "chan");
        program = Text(d, "prog");
        Click(d, "pre1");
        Set(d, "vel2", "77");
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(channel, "16 ");
    EXPECT_EQ(program, "116 Woodblock");
    EXPECT_EQ(seq.Metronome(), (MetronomeSettings{15, 115, 69, 64, 120, 77}));
    MetronomeSettings read;
    EXPECT_TRUE(read.Load(path));
    EXPECT_EQ(read, seq.Metronome());
    // A second sequencer of the program starts with the saved click.
    MidiSequencer later;
    EXPECT_EQ(later.Metronome(), read);
}

TEST_F(MetronomeDialogTest, CancelLeavesTheFileAndTheSequencerAlone)
{
    MidiSequencer seq;
    const MetronomeSettings before = seq.Metronome();
    DlgMetronome d(seq);
    WhileOpen([&] {
        Click(d, "pre3");
        ClickButton("Cancel");
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_EQ(seq.Metronome(), before);
    EXPECT_FALSE(std::filesystem::exists(MetronomeSettings::DefaultPath()));
}

TEST_F(MetronomeDialogTest, StepsKeepTheirBoundsAndANoteStepOnTheDrumsSoundsAtOnce)
{
    MidiSequencer seq;
    DlgMetronome d(seq);
    struct StepCase
    {
        const char* field;
        const char* button;
        const char* before;
        const char* after;
    };
    const StepCase steps[] = {{"vel1", "h+", "115", "120"}, {"vel1", "h-", "5", "0"}, {"vel2", "w+", "80", "81"},
                              {"vel2", "w-", "3", "0"},     {"not1", "nh-", "0", "0"}, {"not2", "nw+", "120", "120"}};
    std::vector<std::string> got;
    bool progBefore = false, progOnDrums = true;
    std::vector<std::string> sentOnSixteen, sentOnDrums, sentByStep;
    WhileOpen([&] {
        for (const StepCase& s : steps) {
            Set(d, s.field, s.before);
            Click(d, s.button);
            got.push_back(Text(d, s.field));
        }
        progBefore = Item(d, "prog")->isEnabled();
        Set(d, "not1", "80");
        Set(d, "vel1", "100");
        fake.ClearSent();
        Click(d, "tst1");
        sentOnSixteen = fake.Sent();
        Click(d, "pre3");   // channel 10
        progOnDrums = Item(d, "prog")->isEnabled();
        fake.ClearSent();
        Click(d, "tst2");
        sentOnDrums = fake.Sent();
        fake.ClearSent();
        Click(d, "nh+");
        sentByStep = fake.Sent();
        got.push_back(Text(d, "not1"));
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(got, (std::vector<std::string>{"120", "0", "81", "0", "0", "120", "38"}));
    EXPECT_TRUE(progBefore);
    EXPECT_FALSE(progOnDrums);
    EXPECT_EQ(sentOnSixteen, (std::vector<std::string>{"0:207,115,0", "0:159,80,100", "0:143,80,100"}));
    EXPECT_EQ(sentOnDrums, (std::vector<std::string>{"0:153,37,60", "0:137,37,60"}));
    EXPECT_EQ(sentByStep, (std::vector<std::string>{"0:153,38,120", "0:137,38,120"}));
}

} // namespace
