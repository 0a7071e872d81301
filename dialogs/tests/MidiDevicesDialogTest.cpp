// Tests of the MIDI device dialog on fake devices: the lists and their
// selection, the choice handed to the program on OK, live input sounding on
// the selected output with the level display, the test scale holding OK back,
// and device changes refilling the lists.
#include "dialogs/MidiDevicesDialog.h"
#include "dialogs/tests/ProgramDialogFixture.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "midi/MidiFile.h"
#include "midi/MidiSequencer.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class MidiDevicesDialogTest : public ProgramDialogFixture
{
protected:
    ScopedAppSettings settings;
    FakeMidiSystem fake;
    std::optional<ScopedMidiSystem> scope;
    void SetUp() override
    {
        ProgramDialogFixture::SetUp();
        fake.outputs = {"Synth A", "Synth B"};
        fake.inputs = {"Keyboard"};
        scope.emplace(&fake);
        AppSettings::_outDevice = "Synth B";
        AppSettings::_inDevice = "Keyboard";
    }
    void TearDown() override
    {
        scope.reset();
        ProgramDialogFixture::TearDown();
    }

    static void ClickRow(ovDialog& d, const char* list, int row)
    {
        auto* w = qobject_cast<QListWidget*>(Item(d, list));
        ASSERT_NE(w, nullptr);
        QListWidgetItem* item = w->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(item).center());
    }
    static int Selected(ovDialog& d, const char* list)
    {
        auto* w = qobject_cast<QListWidget*>(Item(d, list));
        return w ? w->currentRow() : -2;
    }
    static void Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QApplication::processEvents();
    }
};

TEST_F(MidiDevicesDialogTest, ListsShowTheDevicesAndOkHandsTheChoiceToTheProgram)
{
    MidiSequencer program;
    DlgMidiDevices d(program);
    std::vector<std::string> outLines;
    int outSelected = -1, inSelected = -1;
    std::string title;
    WhileOpen([&] {
        title = DialogWidget(d)->windowTitle().toStdString();
        outLines = d.OutputLines();
        outSelected = Selected(d, "outdev");
        inSelected = Selected(d, "indev");
        ClickRow(d, "outdev", 1);
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(title, "Midi input- and output-devices");
    EXPECT_EQ(outLines, (std::vector<std::string>{"Tavrin software synthesiser", "Synth A", "Synth B"}));
    EXPECT_EQ(outSelected, 2);
    EXPECT_EQ(inSelected, 0);
    EXPECT_EQ(AppSettings::_outDevice, "Synth A");
    EXPECT_EQ(program.Out().device, (MidiDevice{"Synth A", 0, 1}));
    EXPECT_EQ(AppSettings::_inDevice, "Keyboard");
}

TEST_F(MidiDevicesDialogTest, WithoutInputsTheListSaysSoAndIsDisabled)
{
    fake.inputs.clear();
    MidiSequencer program;
    DlgMidiDevices d(program);
    std::vector<std::string> inLines;
    bool enabled = true;
    WhileOpen([&] {
        inLines = d.InputLines();
        enabled = Item(d, "indev")->isEnabled();
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(inLines, std::vector<std::string>{"no device found"});
    EXPECT_FALSE(enabled);
}

TEST_F(MidiDevicesDialogTest, KeysPlayedSoundOnTheSelectedOutputAndMoveTheMeter)
{
    MidiSequencer program;
    DlgMidiDevices d(program);
    std::vector<std::string> sent;
    WhileOpen([&] {
        fake.ClearSent();
        fake.Play(0, 0x90 | (60u << 8) | (100u << 16));
        fake.Play(0, 0x90 | (60u << 8));
        Settle([&] { return fake.Sent().size() >= 2; });
        sent = fake.Sent();
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(d.MeterHits(), 1);   // a note-on without velocity sounds but does not move the meter
    EXPECT_EQ(sent, (std::vector<std::string>{"1:144,60,100", "1:144,60,0"}));
}

TEST_F(MidiDevicesDialogTest, OkWaitsForTheTestScaleToEnd)
{
    {
        MidiSong scale;
        MidiTrack& t = scale.AddTrack();
        t.EnsureAbsolute();
        t.AddEvent({0, 0x90, 60, 90, 0});
        t.AddEvent({20, 0x80, 60, 0, 0});
        t.Normalize();
        std::string error;
        ASSERT_TRUE(SaveSongAsMidiFile(scale, ovGetApp()->GetUserFilePath("testscale.mid"), 1, 960, &error)) << error;
    }
    MidiSequencer program;
    DlgMidiDevices d(program);
    bool stillOpen = false, okEnabledWhilePlaying = true, okEnabledAfter = false;
    WhileOpen([&] {
        ClickButton("Test");
        okEnabledWhilePlaying = Item(d, "IDOK")->isEnabled();
        d.OnCommand(IDOK, BN_CLICKED);   // refused while the scale plays
        stillOpen = OpenDialog() != nullptr;
        Settle([&] { return !d.TestSequencer().IsPlaying() && Item(d, "IDOK")->isEnabled(); });
        okEnabledAfter = Item(d, "IDOK")->isEnabled();
        ClickButton("OK");
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(okEnabledWhilePlaying);
    EXPECT_TRUE(okEnabledAfter);
    const std::vector<std::string> sent = fake.Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "1:144,60,90"), sent.end());
}

TEST_F(MidiDevicesDialogTest, ADeviceChangeRefillsTheListsAndKeepsTheChoice)
{
    MidiSequencer program;
    DlgMidiDevices d(program);
    std::vector<std::string> outLines;
    int outSelected = -1;
    WhileOpen([&] {
        fake.outputs = {"Synth B"};
        fake.AnnounceChange();
        Settle([&] { return d.OutputLines().size() == 2; });
        outLines = d.OutputLines();
        outSelected = Selected(d, "outdev");
        ClickButton("Cancel");
    });
    d.DoModal();
    EXPECT_EQ(outLines, (std::vector<std::string>{"Tavrin software synthesiser", "Synth B"}));
    EXPECT_EQ(outSelected, 1);
    EXPECT_EQ(d.TestSequencer().Out().device, (MidiDevice{"Synth B", 0, 1}));
}

} // namespace
