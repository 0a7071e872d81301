// MixerConnectorsTest.cpp: the mixer's connectors between value controls and the
// song: what a refresh shows, what a user's change sends to the output and keeps
// in the song, the tempo displays, and that a refresh never reports a change.
#include "midi/MixerConnectors.h"

#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "midi/PlayClock.h"
#include "testing/FakeMidiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A control that keeps what it is given, clamped like a real one.
struct MixerTestControl : RangeWidget
{
    int minimum = 0, maximum = 127;
    int value = -999, marker = -999;
    Connector* connector = nullptr;
    void SetValue(int v) override { value = std::clamp(v, minimum, maximum); }
    void SetConnector(Connector* c) override { connector = c; }
    void SetMarker(int m) override { marker = m; }
    // What the user does: the value, then the connector hears it.
    void UserSets(int v)
    {
        SetValue(v);
        if (connector)
            connector->Apply(value);
    }
};

using MixerTestPort = HexRecordingPort;

class MixerConnectorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        song.InsertConductorTrack();
        for (int channel : {0, 3}) {
            MidiTrack& t = song.AddTrack();
            StaffMidiSettings s;
            s.channel = static_cast<signed char>(channel);
            s.volume = 100;
            s.pan = 20;
            s.reverb = 30;
            s.chorus = 40;
            t.SetStaffSettings(s);
        }
        song.SetTempo(500000);
        song.SetMainVolume(127);
        mixer.SetOutput([this] { return &port; });
        mixer.SetSettingsTaken([this] { ++taken; });
        mixer.SetRunningClock([this] { return running ? &clock : nullptr; });
    }

    MidiSong song;
    SongMixer mixer{&song};
    MixerTestPort port;
    PlayClock clock{nullptr, true};
    bool running = false;
    int taken = 0;
};

}  // namespace

TEST_F(MixerConnectorsTest, MakingAConnectorBindsItsControlAndRefreshShowsTheTrack)
{
    struct Case
    {
        const char* name;
        int expected;
        std::unique_ptr<Connector> (*make)(SongMixer*, RangeWidget*);
    };
    const Case cases[] = {
        {"volume", 100, [](SongMixer* m, RangeWidget* c) -> std::unique_ptr<Connector> { return std::make_unique<VolumeConnector>(m, c, 2); }},
        {"pan", 20, [](SongMixer* m, RangeWidget* c) -> std::unique_ptr<Connector> { return std::make_unique<PanConnector>(m, c, 2); }},
        {"reverb", 30, [](SongMixer* m, RangeWidget* c) -> std::unique_ptr<Connector> { return std::make_unique<ReverbConnector>(m, c, 2); }},
        {"chorus", 40, [](SongMixer* m, RangeWidget* c) -> std::unique_ptr<Connector> { return std::make_unique<ChorusConnector>(m, c, 2); }},
        {"main volume", 127, [](SongMixer* m, RangeWidget* c) -> std::unique_ptr<Connector> { return std::make_unique<MainVolumeConnector>(m, c); }},
    };
    for (const Case& c : cases) {
        MixerTestControl control;
        // Deleted through the base, as the mixer deletes its connectors.
        std::unique_ptr<Connector> connector = c.make(&mixer, &control);
        EXPECT_EQ(control.connector, connector.get()) << c.name;
        connector->Refresh();
        EXPECT_EQ(control.value, c.expected) << c.name;
    }
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(taken, 0);   // a refresh changes nothing, so the piece is not told
}

TEST_F(MixerConnectorsTest, AUserChangeGoesToTheOutputAndStaysInTheSong)
{
    MixerTestControl volume, pan, reverb, chorus, main;
    VolumeConnector v(&mixer, &volume, 2);
    PanConnector p(&mixer, &pan, 2);
    ReverbConnector r(&mixer, &reverb, 2);
    ChorusConnector c(&mixer, &chorus, 1);
    MainVolumeConnector m(&mixer, &main);
    volume.UserSets(64);
    pan.UserSets(0);
    reverb.UserSets(90);
    chorus.UserSets(5);
    chorus.UserSets(5);   // unchanged: nothing is sent
    EXPECT_EQ(port.sent, (std::vector<std::string>{"B3 07 40", "B3 0A 00", "B3 5B 5A", "B0 5D 05"}));
    EXPECT_EQ(song.GetTrack(2)->GetStaffSettings().volume, 64);
    EXPECT_EQ(song.GetTrack(2)->GetStaffSettings().pan, 0);
    EXPECT_EQ(song.GetTrack(1)->GetStaffSettings().chorus, 5);
    EXPECT_EQ(taken, 4);

    // The main volume scales every track's volume: (64 x 64 + 64) / 127 = 32, (100 x 64 + 64) / 127 = 50.
    port.sent.clear();
    main.UserSets(64);
    EXPECT_EQ(port.sent, (std::vector<std::string>{"B0 07 32", "B3 07 20"}));
    // A muted track gets 0, and its volume again when it is heard.
    port.sent.clear();
    mixer.SetTrackMuted(1, true);
    mixer.SetTrackMuted(1, false);
    mixer.SetTrackProgram(2, 40);
    EXPECT_EQ(port.sent, (std::vector<std::string>{"B0 07 00", "B0 07 32", "C3 28 00"}));
    // A track index beyond the song changes nothing.
    port.sent.clear();
    mixer.SetTrackVolume(7, 10);
    EXPECT_TRUE(port.sent.empty());
}

TEST_F(MixerConnectorsTest, TheTempoDisplaysShowTheBaseTempoFactorAndResultingTempo)
{
    MixerTestControl base, relative;
    base.minimum = 10;
    base.maximum = 350;
    relative.minimum = 10;
    relative.maximum = 200;
    TempoConnector tempo(&mixer, &base);
    RelativeTempoConnector factor(&mixer, &relative);
    factor.SetTempoConnector(&tempo);
    tempo.Refresh();
    factor.Refresh();
    EXPECT_EQ(base.value, 120);
    EXPECT_EQ(relative.value, 100);
    EXPECT_EQ(relative.marker, 120);

    relative.UserSets(150);
    EXPECT_FLOAT_EQ(song.GetTempoFactor(), 1.5f);
    EXPECT_EQ(relative.marker, 180);
    EXPECT_EQ(base.value, 120);
    EXPECT_EQ(taken, 1);

    // The base-tempo display is read-only.
    tempo.Apply(60);
    EXPECT_EQ(song.GetTempo(), 500000);

    // The percentage is limited to 1..200 before the control's own range.
    MixerTestControl wide;
    wide.minimum = -1000;
    wide.maximum = 1000;
    RelativeTempoConnector unclamped(&mixer, &wide);
    song.SetTempoFactor(0.004f);
    unclamped.Refresh();
    EXPECT_EQ(wide.value, 1);
    song.SetTempoFactor(3.0f);
    unclamped.Refresh();
    EXPECT_EQ(wide.value, 200);
}

TEST_F(MixerConnectorsTest, WhileARunGoesOnTheClockIsReadAndSet)
{
    ASSERT_TRUE(clock.SetTempo(600000));   // 100 beats per minute
    running = true;
    MixerTestControl base, relative;
    base.maximum = 350;
    relative.maximum = 200;
    TempoConnector tempo(&mixer, &base);
    RelativeTempoConnector factor(&mixer, &relative);
    factor.SetTempoConnector(&tempo);
    relative.UserSets(200);
    EXPECT_FLOAT_EQ(clock.GetTempoFactor(), 2.0f);
    EXPECT_FLOAT_EQ(song.GetTempoFactor(), 2.0f);
    EXPECT_EQ(base.value, 100);
    EXPECT_EQ(relative.marker, 200);
    mixer.TempoDown();
    factor.Refresh();
    EXPECT_EQ(relative.value, 182);
}
