// MidiDevicesTest.cpp: choosing devices by name, opening with error texts, sending
// with the filter and note bookkeeping, and reading input, on fake devices.
#include "midi/MidiDevices.h"

#include "midi/MidiGuiQueue.h"
#include "midi/MidiListener.h"
#include "midi/MidiTrack.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DevicesFixture : ::testing::Test
{
    ScopedAppSettings settings;
    ScopedLanguage english{kEnglish};
    FakeMidiSystem fake;
    ScopedMidiSystem scope{&fake};
    void SetUp() override
    {
        fake.outputs = {"Synth A", "Synth B"};
        fake.inputs = {"Keyboard", "Pads"};
    }
};

struct InputHeard : MidiListener
{
    std::vector<std::string> heard;
    void OnPlayPosition(int, int) override {}
    void OnMidiInput(int status, int key, int velocity) override
    {
        heard.push_back(std::to_string(status) + "," + std::to_string(key) + "," + std::to_string(velocity));
    }
    void OnFillSequencer(void*) override {}
    void OnRecordingDone(void*) override {}
    void OnPlayStopped() override {}
};

std::vector<std::pair<uint32_t, int64_t>> Drain(MidiGuiQueue& queue)
{
    std::vector<std::pair<uint32_t, int64_t>> got;
    queue.SetHandler([&](uint32_t code, int64_t param) { got.emplace_back(code, param); });
    queue.Pump();
    return got;
}

}  // namespace

TEST_F(DevicesFixture, ListsStartWithTheDefaultOutputAndCountInputsFromZero)
{
    const std::vector<MidiDevice> outs = GetMidiOutDeviceNames();
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0], (MidiDevice{"Tavrin software synthesiser", -1, 1}));
    EXPECT_EQ(outs[2], (MidiDevice{"Synth B", 1, 1}));
    EXPECT_EQ(GetMidiInDeviceNames()[1], (MidiDevice{"Pads", 1, 1}));
    EXPECT_EQ(FindMidiOutDevice("Synth B"), 1);
    EXPECT_EQ(FindMidiOutDevice("Tavrin software synthesiser"), -1);
    EXPECT_EQ(FindMidiOutDevice("Gone"), -2);
    EXPECT_EQ(FindMidiInDevice("Keyboard"), 0);

    fake.defaultName.clear();
    fake.outputs.clear();
    fake.inputs.clear();
    EXPECT_TRUE(GetMidiOutDeviceNames().empty());
    EXPECT_TRUE(GetMidiOutNameList().empty());
    EXPECT_EQ(FindMidiOutDevice(""), -2);
}

TEST_F(DevicesFixture, OutputIsChosenByNameWithItsFallbacks)
{
    struct Case
    {
        std::string stored;
        MidiDevice expected;
    };
    const Case cases[] = {
        {"", {"Tavrin software synthesiser", -1, 1}},   // nothing stored: the preferred output
        {"Synth B", {"Synth B", 1, 1}},
        {"Gone", {"Tavrin software synthesiser", -1, 1}},   // not installed: the default output
    };
    for (const Case& c : cases) {
        MidiOut out;
        out.SetDefaultIfUnset(c.stored);
        EXPECT_EQ(out.device, c.expected) << c.stored;
    }
    // A name that is not installed is kept as missing.
    MidiOut out;
    EXPECT_FALSE(out.SetDeviceName("Gone"));
    EXPECT_EQ(out.device, (MidiDevice{"Gone", -2, 2}));
    // An empty name after a choice: explicitly none.
    EXPECT_TRUE(out.SetDeviceName(""));
    EXPECT_EQ(out.device, (MidiDevice{"", -2, 4}));
    // No preferred output at all: none chosen.
    fake.preferred = MidiDevice::kNoId;
    MidiOut none;
    EXPECT_FALSE(none.SelectDevice());
    EXPECT_EQ(none.device.state, MidiDevice::kNone);
}

TEST_F(DevicesFixture, InputNameChoosesOrTakesTheFirstAndIsStored)
{
    MidiIn in;
    EXPECT_TRUE(in.SetDevice(""));
    EXPECT_EQ(in.device, (MidiDevice{"Keyboard", 0, 1}));
    EXPECT_EQ(AppSettings::_inDevice, "Keyboard");
    EXPECT_TRUE(in.SetDevice("Pads"));
    EXPECT_EQ(in.device.id, 1);
    EXPECT_FALSE(in.SetDevice("Gone"));
    EXPECT_EQ(in.device, (MidiDevice{"Gone", -2, 2}));
    EXPECT_TRUE(in.SetDevice(""));
    EXPECT_EQ(in.device.state, MidiDevice::kNone);
    fake.inputs.clear();
    MidiDevice d;
    EXPECT_FALSE(d.SelectFirstInput());
    EXPECT_EQ(d, (MidiDevice{"", -2, 0}));
}

TEST_F(DevicesFixture, CheckDeviceNamesWhatChanged)
{
    MidiOut out;
    out.SetDeviceName("Synth B");
    std::string text;
    EXPECT_TRUE(out.CheckDevice(text));
    fake.outputs = {"Synth B", "Synth A"};
    EXPECT_FALSE(out.CheckDevice(text));
    EXPECT_EQ(text, "Invalid midi-output: name='Synth B', read='Synth A', Available: 3");
    fake.outputs = {"Synth B"};
    EXPECT_FALSE(out.CheckDevice(text));
    EXPECT_EQ(text, "Invalid midi-output: BAD_DEVICE_ID for Synth B, ID=1, Available: 2");
}

TEST(MidiFilter, IndexesAndTheInputMask)
{
    const std::pair<int, int> indexes[] = {{0x80, 0}, {0x9F, 1}, {0xE5, 6}, {0xF0, 7},  {0xF6, 13},
                                           {0xF7, -1}, {0xF8, 14}, {0xFE, 20}, {0xFF, 21}, {0x40, -1}};
    for (auto [status, index] : indexes)
        EXPECT_EQ(MidiFilterIndex(static_cast<uint8_t>(status)), index) << status;
    for (int dropped : {0xF4, 0xF5, 0xF6, 0xF9, 0xFD, 0xFE, 0xFF})
        EXPECT_TRUE(MidiFilterDrops(kMidiInputFilter, static_cast<uint8_t>(dropped))) << dropped;
    for (int kept : {0x90, 0xB3, 0xF0, 0xF2, 0xF7, 0xF8, 0xFA, 0xFC})
        EXPECT_FALSE(MidiFilterDrops(kMidiInputFilter, static_cast<uint8_t>(kept))) << kept;
}

TEST_F(DevicesFixture, OpeningFailuresAreReportedInWords)
{
    struct Case
    {
        int id;
        int failure;   // 0: none made up
        int result;
        std::string text;
    };
    const Case cases[] = {
        {5, 0, kMidiBadDeviceId, "Midioutput-devicenumber wrong!\nRead 5, allowed is -1 to 1."},
        {0, kMidiAllocated, kMidiAllocated, "Output-Device 0 already grabbed by another program!"},
        {1, 99, 99, "Oops! Unknown error 99 when opening midi-out."},
    };
    for (const Case& c : cases) {
        fake.failOutput.clear();
        if (c.failure)
            fake.failOutput[c.id] = c.failure;
        MidiOut out;
        out.device = {"x", c.id, 1};
        EXPECT_EQ(out.Open(), c.result);
        EXPECT_FALSE(out.IsOpen());
        ASSERT_FALSE(out.messages.empty());
        EXPECT_EQ(out.messages.front(), c.text);
    }
    fake.defaultName.clear();
    fake.outputs.clear();
    MidiOut nothing;
    nothing.device = {"", -1, 1};
    EXPECT_EQ(nothing.Open(), kMidiNoDevice);
    EXPECT_TRUE(nothing.messages.empty());

    MidiIn in;
    in.device = {"Pads", 4, 1};
    EXPECT_EQ(in.Open(), kMidiBadDeviceId);
    EXPECT_EQ(in.messages.back(), "Midi input-devicenumber wrong!\nGiven 4, allowed is 0 to 1.");
    fake.inputs.clear();
    EXPECT_EQ(in.Open(), kMidiNoDevice);
    EXPECT_EQ(in.messages.back(), "No midi-inputdevice installed.");
}

TEST_F(DevicesFixture, SendingOnAClosedOutputSucceedsAndSendsNothing)
{
    MidiOut out;
    out.SetDeviceName("Synth A");
    EXPECT_TRUE(out.Send({-1, 0x90, 60, 100, 0}));
    EXPECT_TRUE(fake.Sent().empty());
}

TEST_F(DevicesFixture, ClosingEndsTheNotesThePortStarted)
{
    MidiOut out;
    out.SetDeviceName("Synth A");
    ASSERT_EQ(out.Open(), kMidiOpened);
    out.Send({-1, 0x92, 60, 100, 0});
    out.Send({-1, 0x93, 60, 100, 0});
    out.Send({-1, 0x93, 60, 0, 0});   // a note-on without velocity ends the note
    out.Send({-1, 0xF0, 1, 2, 0});    // system exclusive is filtered
    EXPECT_EQ(out.PortNoteBits(60), 1u << 2);
    out.Close();
    const std::vector<std::string> sent = fake.Sent();
    ASSERT_EQ(sent.size(), 3u + 1u + 16u);
    EXPECT_EQ(sent[3], "0:146,60,0");   // 0x92
    EXPECT_EQ(sent[4], "0:176,123,0");
    EXPECT_EQ(sent.back(), "0:191,123,0");
    EXPECT_EQ(fake.resets, 1);
    EXPECT_EQ(fake.openOutputs, 0);
}

TEST_F(DevicesFixture, TrackSetupScalesTheVolumeAndSkipsTheConductor)
{
    MidiOut out;
    out.SetDeviceName("Synth B");
    ASSERT_EQ(out.Open(), kMidiOpened);
    MidiTrack conductor(1), strings, muted;
    StaffMidiSettings s;
    s.channel = 3;
    s.bank = 5;
    s.sound = 200;
    s.volume = 100;
    s.pan = 20;
    s.reverb = 40;
    strings.SetStaffSettings(s);
    s.channel = 4;
    s.bank = 0;
    s.sound = 1;
    s.mute = true;
    muted.SetStaffSettings(s);
    out.AttachTrack(&conductor);
    out.AttachTrack(&strings);
    out.AttachTrack(&muted);
    out.AttachTrack(&muted);
    out.SendTrackSetup(100);
    const std::vector<std::string> expected = {
        "1:179,32,5", "1:179,0,0",  "1:195,127,0", "1:179,7,79",  "1:179,10,20", "1:179,91,40",
        "1:196,1,0",  "1:180,7,0",  "1:180,10,20", "1:180,91,40"};
    EXPECT_EQ(fake.Sent(), expected);
    EXPECT_TRUE(out.DetachTrack(&muted));
    EXPECT_FALSE(out.DetachTrack(&muted));
}

TEST_F(DevicesFixture, PlayerNotesAreEndedByAllNotesOff)
{
    MidiOut out;
    out.SetDeviceName("Synth A");
    ASSERT_EQ(out.Open(), kMidiOpened);
    MidiOutputPort& player = out.PlayerPort();
    player.SendShort(0x90 | (64u << 8) | (90u << 16));
    player.SendShort(0x95 | (100u << 8) | (90u << 16));
    player.SendShort(0x90 | (70u << 8) | (90u << 16));
    player.SendShort(0x80 | (70u << 8));
    EXPECT_TRUE(out.NoteSounds(0, 64));
    EXPECT_TRUE(out.NoteSounds(5, 100));
    EXPECT_FALSE(out.NoteSounds(0, 70));
    fake.ClearSent();
    player.AllNotesOff();
    EXPECT_EQ(fake.Sent(), (std::vector<std::string>{"0:128,64,0", "0:133,100,0"}));
    EXPECT_FALSE(out.NoteSounds(5, 100));
    fake.ClearSent();
    out.AllNotesOff();
    EXPECT_TRUE(fake.Sent().empty());
}

TEST_F(DevicesFixture, InputIsFilteredCarriedAndRecordedOnItsChannel)
{
    MidiGuiQueue window;
    MidiOut out;
    out.SetDeviceName("Synth A");
    ASSERT_EQ(out.Open(), kMidiOpened);
    MidiIn in;
    in.SetWindow(&window);
    in.SetDevice("Keyboard");
    ASSERT_EQ(in.Open(), kMidiOpened);
    in.Start();
    InputHeard listener;
    in.SetListener(&listener);
    MidiTrack record;
    StaffMidiSettings s;
    s.channel = 1;
    record.SetStaffSettings(s);
    in.SetRecordTrack(&record);
    uint32_t position = 0;
    in.SetTickSource([&] { return position; });

    position = 100;
    fake.Play(0, 0x94 | (60u << 8) | (80u << 16));   // note-on, channel 5
    position = 150;
    fake.Play(0, 0xF8);                                // timing clock: carried
    position = 160;
    fake.Play(0, 0xFE);                                // active sensing: never queued
    position = 200;
    fake.Play(0, 0x94 | (60u << 8));                   // note-on without velocity
    fake.ClearSent();
    in.OnMidiData(&out, true);

    ASSERT_EQ(record.NumEvents(), 2);
    EXPECT_EQ(record.Events()[0], (MidiEvent{100, 0x94, 60, 80, 0}));
    EXPECT_EQ(record.Events()[1], (MidiEvent{100, 0x94, 60, 0, 0}));   // 50 + 50 carried
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"145,60,80", "145,60,0"}));
    EXPECT_EQ(fake.Sent(), (std::vector<std::string>{"0:145,60,80", "0:145,60,0"}));
    const auto posted = Drain(window);
    std::vector<std::pair<uint32_t, int64_t>> keys;
    for (auto p : posted)
        if (p.first != kSeqMidiInData)
            keys.push_back(p);
    EXPECT_EQ(keys, (std::vector<std::pair<uint32_t, int64_t>>{{SeqEventCode(kKeyMarker), 60 * 256 + 1},
                                                               {SeqEventCode(kKeyMarker), 60 * 256}}));
}

TEST_F(DevicesFixture, AFullInputRingLosesTheNewcomersAndSaysSo)
{
    MidiIn in;
    in.SetDevice("Keyboard");
    ASSERT_EQ(in.Open(), kMidiOpened);
    in.Start();
    MidiTrack record;
    in.SetRecordTrack(&record);
    for (uint32_t i = 0; i < 600; ++i)
        fake.Play(0, 0x90 | ((i % 128) << 8) | (1u << 16), i);
    EXPECT_EQ(in.LostCount(), 88);
    in.OnMidiData(nullptr, false);
    ASSERT_EQ(record.NumEvents(), kMidiQueueCapacity);
    EXPECT_EQ(record.Events().back().time, 511);   // the oldest are kept
    ASSERT_EQ(in.messages.size(), 1u);
    EXPECT_EQ(in.messages[0], "88 MIDI input messages were lost: they came faster than they could be read.");
    in.OnMidiData(nullptr, false);
    EXPECT_EQ(in.messages.size(), 1u);   // said once
    in.Close();
    EXPECT_EQ(fake.openInputs, 0);
}

TEST_F(DevicesFixture, RefreshClosesAGoneInputAndReopensItWhenItReturns)
{
    MidiOut out;
    MidiIn in;
    out.SetDeviceName("Synth B");
    in.SetDevice("Pads");
    ASSERT_EQ(out.Open(), kMidiOpened);
    ASSERT_EQ(in.Open(), kMidiOpened);
    in.Start();

    fake.inputs = {"Keyboard"};
    RefreshMidiDevices(out, in, true);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(in.device, (MidiDevice{"Pads", -2, 2}));
    EXPECT_TRUE(out.IsOpen());

    fake.inputs = {"Pads", "Keyboard"};
    RefreshMidiDevices(out, in, true);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_TRUE(in.IsStarted());
    EXPECT_EQ(in.device, (MidiDevice{"Pads", 0, 1}));

    // The output moves to another number: found again by its name.
    fake.outputs = {"Synth B"};
    RefreshMidiDevices(out, in, true);
    EXPECT_EQ(out.device, (MidiDevice{"Synth B", 0, 1}));
    EXPECT_TRUE(out.IsOpen());

    // Gone, and nothing to fall back on: marked missing with its name kept.
    fake.outputs.clear();
    fake.preferred = MidiDevice::kNoId;
    RefreshMidiDevices(out, in, true);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.device, (MidiDevice{"Synth B", -2, 2}));
}
