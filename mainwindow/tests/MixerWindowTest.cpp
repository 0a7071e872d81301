// MixerWindowTest.cpp: the mixer through real widgets: one strip per track with a
// channel, the solo and mute toggles and what they mute, the program button, the
// tempo buttons and keys, the value controls sending through the output, and a
// picture of the window for a person to look at.
#include "mainwindow/MixerWindow.h"

#include "mainwindow/BeatDisplay.h"
#include "platform/UiServices.h"

#include "Lib/RangeControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinMaker.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "midi/MidiPlayer.h"
#include "midi/MidiSong.h"
#include "midi/MixerConnectors.h"
#include "testing/CoreScopes.h"
#include "testing/FakeMidiSystem.h"
#include "testing/Golden.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using MixerWindowPort = HexRecordingPort;

// The owner that hears the mixer's close request.
struct MixerOwner : WinController
{
    int closes = 0;
    std::vector<WPARAM> keys;
    bool OnUserMessage(UINT msg, WPARAM, LPARAM, int* handled) override
    {
        if (msg == Midi::kMixerCloseMessage)
            ++closes;
        *handled = 1;
        return true;
    }
    bool OnKeyDown(WPARAM key, LPARAM) override
    {
        keys.push_back(key);
        return true;
    }
};

class MixerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogTestApp();
        _settings = std::make_unique<ScopedAppSettings>();
        if (!WindowClassDef::IsRegistered("MixerOwnerClass"))
            WindowClassDef("MixerOwnerClass", nullptr).Register();
        WinMaker maker("MixerOwnerClass", nullptr);
        maker.SetSize(200, 100);
        ownerWindow = ovWindow(maker.Create(&owner, "Owner"));
        // Tracks 1, 2 and 4 have channels; 3 has none.
        song.InsertConductorTrack();
        const struct
        {
            const char* name;
            int channel, program;
        } tracks[] = {{"Violin", 0, 40}, {"", 9, 0}, {"Off", -1, 0}, {"Bass", 2, 32}};
        for (const auto& t : tracks) {
            MidiTrack& track = song.AddTrack();
            track.SetName(t.name);
            StaffMidiSettings s;
            s.channel = static_cast<signed char>(t.channel);
            s.sound = static_cast<unsigned char>(t.program);
            s.volume = 100;
            track.SetStaffSettings(s);
        }
        song.SetTempo(500000);
        mixer.SetOutput([this] { return &port; });
        window.SetPrepare([this](Midi::MixerController& c) {
            c.SetShiftDown([this] { return shift; });
            c.SetProgramChooser([this](int& program, HWND) {
                chooserSaw = program;
                program = 72;
                return true;
            });
        });
        window.Show(&ownerWindow);
        c = window.Controller();
        ASSERT_NE(c, nullptr);
    }
    void TearDown() override { DestroyWindow(ownerWindow.Handle()); }

    void Click(HWND button) { QTest::mouseClick(WidgetOf(button), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    std::string States()
    {
        std::string s;
        for (int i = 0; i < c->StripCount(); ++i)
            s += std::string(c->IsSoloOn(i) ? "S" : "-") + (c->IsMuteOn(i) ? "M" : "-") +
                 (song.GetTrack(c->StripTrack(i))->GetStaffSettings().mute ? "m" : "-") + " ";
        return s;
    }

    std::unique_ptr<ScopedAppSettings> _settings;   // showing the mixer sets "mixerOpen"
    MixerOwner owner;
    ovWindow ownerWindow;
    MidiSong song;
    SongMixer mixer{&song};
    MixerWindowPort port;
    MixerWindow window{&mixer};
    Midi::MixerController* c = nullptr;
    bool shift = false;
    int chooserSaw = -1;
};

}  // namespace

TEST_F(MixerWindowTest, EveryTrackWithAChannelGetsAStrip)
{
    ASSERT_EQ(c->StripCount(), 3);
    EXPECT_EQ(c->StripTrack(0), 1);
    EXPECT_EQ(c->StripTrack(1), 2);
    EXPECT_EQ(c->StripTrack(2), 4);
    EXPECT_EQ(GetDlgItem(window.Handle(), 102), c->SoloButton(2));
    EXPECT_EQ(GetDlgItem(window.Handle(), 201), c->MuteButton(1));
    EXPECT_EQ(GetWindowText(c->NameLabel(0)), "Viol");
    EXPECT_EQ(GetWindowText(c->NameLabel(1)), "2");   // no name: the track's index
    EXPECT_EQ(GetWindowText(c->ProgramButton(1)), "1");
    EXPECT_EQ(GetWindowText(c->ChannelLabel(1)), "Ch. 10");
    EXPECT_EQ(GetWindowText(c->ProgramButton(0)), "41");
    // Three strips and the master section: x1 = 3 x 32 + 20 + 57, then 69 and the margin.
    EXPECT_EQ(c->ContentWidth(), 173 + 69 + 5);
    EXPECT_EQ(GetClientRect(window.Handle()).right, c->ContentWidth());
    EXPECT_EQ(c->ContentHeight(), 5 + 72 + 96 + 70 + 5 + 36 + 5);
    // Every value shows the song: volumes 100, base tempo 120, play tempo 100 %.
    EXPECT_EQ(c->VolumeSlider(2)->Controller()->Value(), 100);
    EXPECT_EQ(c->MasterVolume()->Controller()->Value(), 100);
    EXPECT_EQ(c->BaseTempo()->Controller()->Value(), 120);
    EXPECT_EQ(c->PlayTempo()->Controller()->Value(), 100);

    // Without a track the mixer is 96 pixels wide.
    MidiSong empty;
    mixer.SetSong(&empty);
    c->RebuildStrips();
    EXPECT_EQ(c->StripCount(), 0);
    EXPECT_EQ(GetClientRect(window.Handle()).right, 96);
    mixer.SetSong(&song);
}

TEST_F(MixerWindowTest, SoloMutesTheOtherStripsAndShiftKeepsThem)
{
    Click(c->SoloButton(1));
    EXPECT_EQ(States(), "-Mm S-- -Mm ");
    EXPECT_EQ(c->SoloStrip(), 1);
    // Mute during a solo changes nothing.
    Click(c->MuteButton(1));
    Click(c->MuteButton(0));
    EXPECT_EQ(States(), "-Mm S-- -Mm ");
    // Shift-click on another solo: it joins, the others keep their toggles.
    shift = true;
    Click(c->SoloButton(2));
    shift = false;
    EXPECT_EQ(States(), "-Mm S-- S-- ");
    EXPECT_EQ(c->SoloStrip(), 2);
    // Solo again on the soloed strip: every toggle off, every track heard.
    Click(c->SoloButton(2));
    EXPECT_EQ(States(), "--- --- --- ");
    EXPECT_EQ(c->SoloStrip(), -1);
    // Without a solo a mute click keeps its state.
    Click(c->MuteButton(0));
    EXPECT_EQ(States(), "-Mm --- --- ");
    // Mutes went to the output as volume 0 on the track's channel.
    EXPECT_NE(std::find(port.sent.begin(), port.sent.end(), "B0 07 00"), port.sent.end());
}

TEST_F(MixerWindowTest, ARefreshShowsUnmutedStripsAmongMutedOnesAsSoloed)
{
    struct Case
    {
        bool mute0, mute1, mute2;
        const char* shown;
    };
    const Case cases[] = {
        {true, false, true, "-Mm S-- -Mm "},
        {true, false, false, "-Mm S-- S-- "},
        {false, false, false, "--- --- --- "},
    };
    for (const Case& k : cases) {
        song.GetTrack(1)->SetMuted(k.mute0);
        song.GetTrack(2)->SetMuted(k.mute1);
        song.GetTrack(4)->SetMuted(k.mute2);
        port.sent.clear();
        c->Refresh();
        EXPECT_EQ(States(), k.shown);
        EXPECT_TRUE(port.sent.empty());   // a refresh sends nothing
    }
}

TEST_F(MixerWindowTest, TheProgramButtonAndTheValueControlsReachTheOutput)
{
    Click(c->ProgramButton(2));
    EXPECT_EQ(chooserSaw, 32);
    EXPECT_EQ(GetWindowText(c->ProgramButton(2)), "73");
    EXPECT_EQ(song.GetTrack(4)->GetStaffSettings().sound, 72);
    ASSERT_FALSE(port.sent.empty());
    EXPECT_EQ(port.sent.front(), "C2 48 00");

    // The strip's volume slider pressed near its bottom.
    port.sent.clear();
    QWidget* slider = WidgetOf(c->VolumeSlider(0)->Handle());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(16, 62));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(16, 62));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0].substr(0, 5), "B0 07");
    EXPECT_LT(song.GetTrack(1)->GetStaffSettings().volume, 10);

    // The pan knob of strip 2, turned down by the left button for three repeats.
    GenericRangeController::SetTimersDrivenByCaller(true);
    KnobRangeControl* pan = c->Knob(2, 0);
    QTest::mousePress(WidgetOf(pan->Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(17, 17));
    for (int i = 0; i < 3; ++i)
        SendMessage(pan->Handle(), WM_TIMER, GenericRangeController::kRepeatTimer, 0);
    QTest::mouseRelease(WidgetOf(pan->Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(17, 17));
    GenericRangeController::SetTimersDrivenByCaller(false);
    EXPECT_EQ(song.GetTrack(4)->GetStaffSettings().pan, 60);
    EXPECT_EQ(port.sent.back(), "B2 0A 3C");
}

TEST_F(MixerWindowTest, TheTempoButtonsAndKeysSetTheFactor)
{
    Click(GetDlgItem(window.Handle(), Midi::MixerController::kDoubleTempoId));
    EXPECT_FLOAT_EQ(song.GetTempoFactor(), 2.0f);
    EXPECT_EQ(c->PlayTempo()->Controller()->Value(), 200);
    EXPECT_EQ(c->BaseTempo()->Controller()->Value(), 120);
    Click(GetDlgItem(window.Handle(), Midi::MixerController::kHalfTempoId));
    EXPECT_FLOAT_EQ(song.GetTempoFactor(), 0.5f);
    EXPECT_EQ(c->PlayTempo()->Controller()->Value(), 50);
    Click(GetDlgItem(window.Handle(), Midi::MixerController::kNormalTempoId));
    SendMessage(window.Handle(), WM_KEYDOWN, 0x6B, 0);   // keypad plus
    EXPECT_NEAR(song.GetTempoFactor(), 1.1f, 1e-5);
    EXPECT_EQ(c->PlayTempo()->Controller()->Value(), 110);
    SendMessage(window.Handle(), WM_KEYDOWN, 0x6D, 0);   // keypad minus
    EXPECT_NEAR(song.GetTempoFactor(), 1.0f, 1e-5);
    // Other keys and the close button go to the owner.
    SendMessage(window.Handle(), WM_KEYDOWN, 0x41, 0);
    Click(GetDlgItem(window.Handle(), Midi::MixerController::kCloseId));
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.keys, (std::vector<WPARAM>{0x41}));
    EXPECT_EQ(owner.closes, 1);
}

TEST_F(MixerWindowTest, TheBeatDisplayCountsTheRunsBeatsInItsMeterAndKeepsItOverARebuild)
{
    BeatDisplay* field = c->BeatField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GetDlgItem(window.Handle(), Midi::MixerController::kBeatDisplayId), field->Handle());
    // Beside the three strips: x0 = 3 x 32 + 4 x 5, 39 from the top, 47 x 20.
    QWidget* widget = WidgetOf(field->Handle());
    EXPECT_EQ(widget->geometry(), QRect(116, 39, 47, 20));
    EXPECT_EQ(GetWindowText(field->Handle()), "*");
    c->SetBeatMeter(6, 8);
    c->ShowBeat(2, 3);
    EXPECT_EQ(GetWindowText(field->Handle()), "3 / +");
    // New strips make a new field; the run's meter stays, the beat starts again at "*".
    c->RebuildStrips();
    field = c->BeatField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GetWindowText(field->Handle()), "*");
    c->ShowBeat(4, 3);
    EXPECT_EQ(GetWindowText(field->Handle()), "3 / 2");
    // The field paints itself: light blue text on black.
    const QImage image = WidgetOf(field->Handle())->grab().toImage();
    int black = 0;
    bool blue = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            black += qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
            blue = blue || (qRed(p) > 120 && qGreen(p) > 190 && qBlue(p) > 220 && qRed(p) < qBlue(p));
        }
    // Mostly the black field, the text on it; the corners are field.
    EXPECT_GT(black, image.width() * image.height() / 2);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1) & 0xFFFFFF, 0u);
    EXPECT_TRUE(blue);
    c->ResetBeat();
    EXPECT_EQ(GetWindowText(field->Handle()), "*");
}

TEST_F(MixerWindowTest, CtrlAndShiftHeldBringTheMixerToTheScreensTopLeftCorner)
{
    HeadlessUi ui;
    ScopedUi uiHook(&ui);
    struct Case
    {
        bool shift, ctrl;
        QPoint expected;
    };
    const Case cases[] = {
        {false, false, QPoint(300, 200)},
        {true, false, QPoint(300, 200)},
        {false, true, QPoint(300, 200)},
        {true, true, QPoint(0, 0)},
    };
    for (const Case& k : cases) {
        window.Hide();
        SetWindowPos(window.Handle(), 300, 200);
        ui.SetModifiers(k.shift, k.ctrl);
        window.Show(&ownerWindow);
        EXPECT_TRUE(window.IsShown());
        const RECT r = GetWindowRect(window.Handle());
        EXPECT_EQ(QPoint(r.left, r.top), k.expected) << "shift " << k.shift << " ctrl " << k.ctrl;
    }
}

TEST_F(MixerWindowTest, APictureOfTheMixer)
{
    song.GetTrack(2)->SetMuted(true);
    c->Refresh();
    // A note of track 4 lights the meter of its strip only; a reset darkens every meter.
    c->TriggerTrack(song.GetTrack(4)->GetIndex());
    EXPECT_EQ(c->Meter(2)->Controller()->Level(), Midi::PeakController::kFullLevel);
    EXPECT_EQ(c->Meter(0)->Controller()->Level(), 0);
    c->StopPeakMeters();
    EXPECT_EQ(c->Meter(2)->Controller()->Level(), 0);
    c->Meter(0)->Controller()->Trigger();
    c->SetBeatMeter(3, 4);
    c->ShowBeat(2, 12);
    const QImage image = WidgetOf(window.Handle())->grab().toImage();
    EXPECT_EQ(image.width(), c->ContentWidth());
    const std::string path = ::testing::TempDir() + "mixer.png";
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    std::printf("mixer picture: %s\n", path.c_str());
}

TEST_F(MixerWindowTest, TheCaseIsItsPictureAndIsDrawnWhenThereIsNone)
{
    // The picture "mac3" of the data folder, as the program finds it.
    ::setenv("TAVRIN_DATA_DIR", SourcePath("data").c_str(), 1);
    {
        Midi::MixerController found(&mixer);
        ::unsetenv("TAVRIN_DATA_DIR");
        ASSERT_FALSE(found.CasePicture().IsNull());
        c->SetCasePicture(found.CasePicture());
    }
    // A spot of the case that no control covers.
    const QPoint spot(c->ContentWidth() - 10, c->ContentHeight() - 10);
    const QImage picture = c->CasePicture().Pixmap()->toImage();
    const QImage withPicture = WidgetOf(window.Handle())->grab().toImage();
    EXPECT_EQ(QColor(withPicture.pixel(spot)), QColor(picture.pixel(spot)));
    c->SetCasePicture(ovBitmap());
    const QImage drawn = WidgetOf(window.Handle())->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(spot)), QColor(206, 208, 214));
    const std::string path = ::testing::TempDir() + "mixer-drawn-case.png";
    EXPECT_TRUE(drawn.save(QString::fromStdString(path)));
    std::printf("mixer picture without its case picture: %s\n", path.c_str());
}
