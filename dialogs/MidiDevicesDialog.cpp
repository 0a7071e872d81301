// MidiDevicesDialog.cpp: the MIDI device dialog and its private test sequencer.
#include "dialogs/MidiDevicesDialog.h"

#include "Lib/MidiWaker.h"
#include "Lib/WinHandles.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "dialogs/MetronomeDialog.h"
#include "midi/MidiSequencer.h"

#include <algorithm>
#include <filesystem>

namespace {

DlgMidiDevices* gOpenMidiDevicesDialog = nullptr;

const char* NoInputLine()
{
    return _7_("no device found", "kein Ger\xE4t gefunden", "", "", "", "", "");
}

const char* NoOutputLine()
{
    return _7_("no output-device found", "kein Ausgabeger\xE4t gefunden", "", "", "", "", "");
}

// One octave of C major in quarters at 120 quarters a minute.
void MakeTestScale(MidiSong& song)
{
    song.Clear();
    MidiTrack& conductor = song.InsertConductorTrack();
    conductor.EnsureAbsolute();
    conductor.AddEvent({0, kBarMarker, 255, 0, 0});
    conductor.Normalize();
    MidiTrack& track = song.AddTrack();
    track.EnsureAbsolute();
    int time = 0;
    for (int key : {60, 62, 64, 65, 67, 69, 71, 72}) {
        track.AddEvent({time, 0x90, static_cast<uint8_t>(key), 90, 0});
        track.AddEvent({time + 900, 0x80, static_cast<uint8_t>(key), 0, 0});
        time += 960;
    }
    track.Normalize();
}

}  // namespace

DlgMidiDevices* DlgMidiDevices::OpenDialog()
{
    return gOpenMidiDevicesDialog;
}

bool DlgMidiDevices::LoadTestScale(MidiSequencer& sequencer, const std::string& path)
{
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        std::string error;
        return sequencer.LoadMidiFile(path, &error);
    }
    MakeTestScale(sequencer.Song());
    return true;
}

DlgMidiDevices::DlgMidiDevices(MidiSequencer& program) : _program(program)
{
    _resizable = true;
    Init(_7_("Midi input- and output-devices", "MIDI-Ein- und Ausgabeger\xE4te", "", "", "", "", ""));
    InstallGuiMidiWaker();
    _program.Out().Close();
    _program.In().Close();
    _echo = _program.EchoMode() ? 1 : 0;
    _test = std::make_unique<MidiSequencer>(true);
    const App* app = ovGetApp();
    _testScale = LoadTestScale(*_test, app ? app->GetUserFilePath("testscale.mid") : std::string());
    _test->SetListener(this);
    _test->OpenDevices();
    gOpenMidiDevicesDialog = this;
    MidiSequencer::SetDeviceDialogRefresh([] {
        if (gOpenMidiDevicesDialog)
            gOpenMidiDevicesDialog->Refresh();
    });
    _outputs = GetMidiOutDeviceNames();
    _inputs = GetMidiInDeviceNames();
}

DlgMidiDevices::~DlgMidiDevices()
{
    MidiSequencer::SetDeviceDialogRefresh(nullptr);
    gOpenMidiDevicesDialog = nullptr;
    _test->SetListener(nullptr);
    _test.reset();
    _program.Out().Open();
    _program.In().Open();
    if (_program.EchoMode())
        _program.In().Start();
    // The metronome dialog may have saved another click.
    _program.Metronome().Load(MetronomeSettings::DefaultPath());
}

bool DlgMidiDevices::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope outer(*this);
        {
            BeginGroupVBox(_7_("Input", "Eingabe", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddListBox("indev", "", {140, 1, 140, 0}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
            AddSpace(10, 0);
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                {
                    BeginVBox(0, 0);
                    BoxScope labels(*this);
                    AddStatic("l1", _7_("Test:", "Test:", "", "", "", "", ""), {});
                    AddStatic("l2", _7_("When pressing a key on the", "Beim Dr\xFC" "cken einer Taste auf dem", "", "", "", "", ""), {});
                    AddStatic("l3", _7_("midi-keyboard the display", "MIDI-Keyboard muss die Anzeige", "", "", "", "", ""), {});
                    AddStatic("l4", _7_("has to be activated.", "ausschlagen.", "", "", "", "", ""), {});
                }
                AddSpace(10, 0);
                AddStatic("meter", "", {30, 0, 40, 0});
            }
            AddSpace(10, 0);
            AddCheckbox("echo", _7_("&Keyboard signals: send to", "&Keyboard-Signale: senden an", "", "", "", "", ""), {});
            {
                BeginHBox(0, 0);
                BoxScope indent(*this);
                AddSpace(20, 0);
                AddStatic("l5", _7_("output-device (midi-thru)", "Ausgabeger\xE4t (Midi-Thru)", "", "", "", "", ""), {});
            }
        }
        AddSpace(10, 0);
        {
            BeginGroupVBox(_7_("Output", "Ausgabe", "", "", "", "", ""), {});
            DoubleBoxScope group(*this);
            AddListBox("outdev", "", {140, 1, 140, 0}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
            AddSpace(10, 0);
            AddButton("testout", _7_("&Test", "&Test", "", "", "", "", ""), {50, 0, 20, 0});
            AddSpace(10, 0);
            AddButton("refresh", _7_("Refresh Dialog", "Dialog aktualisieren", "", "", "", "", ""), {100, 0, 20, 0});
            AddSpace(10, 0);
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddLabeledEdit("delay", _7_("Latency (ms) ", "Latenz (ms) ", "", "", "", "", ""), 40, 0);
                AddSpace(0, 1);
            }
            AddSpace(20, 0);
            AddButton("metro", _7_("Setup &Metronome-Sound...", "&Metronom-Klang einstellen...", "", "", "", "", ""),
                      {0, 1, 0, 0});
        }
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgMidiDevices::FillLists()
{
    auto fill = [this](const char* name, const std::vector<MidiDevice>& devices, const char* none,
                       std::vector<std::string>& lines) {
        auto* list = dynamic_cast<ovListBox*>(GetControl(name));
        lines.clear();
        for (const MidiDevice& d : devices)
            lines.push_back(d.name);
        if (lines.empty())
            lines.push_back(none);
        if (!list)
            return;
        list->Clear();
        for (const std::string& line : lines)
            list->AddString(line);
        list->Enable(!devices.empty());
    };
    fill("outdev", _outputs, NoOutputLine(), _outLines);
    fill("indev", _inputs, NoInputLine(), _inLines);
}

void DlgMidiDevices::SelectOutput()
{
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("outdev")); list && !_outputs.empty())
        list->SetCurSel(_test->Out().device.id + 1);
}

void DlgMidiDevices::SelectInput()
{
    if (auto* list = dynamic_cast<ovListBox*>(GetControl("indev")); list && !_inputs.empty())
        list->SetCurSel(_test->In().device.id);
}

void DlgMidiDevices::DataExchange()
{
    if (_exchangeMode == 1) {
        _latency = MidiSequencer::LatencyMs();
        ExchangeCheck("echo", _echo);
        ExchangeInt("delay", _latency);
        FillLists();
        if (auto* list = dynamic_cast<ovListBox*>(GetControl("outdev")); list && !_outputs.empty())
            list->SetCurSel(_program.Out().device.id + 1);
        if (auto* list = dynamic_cast<ovListBox*>(GetControl("indev")); list && !_inputs.empty())
            list->SetCurSel(_program.In().device.id);
        return;
    }
    ExchangeCheck("echo", _echo);
    ExchangeInt("delay", _latency);
    if (_program.EchoMode() != (_echo != 0)) {
        if (_echo)
            _program.OpenDevices();
        else
            _program.CloseDevices();
    }
    AppSettings::_echoMode = _program.EchoMode();
    if (!_outputs.empty()) {
        _program.Out().device = _test->Out().device;
        AppSettings::_outDevice = _program.Out().device.name;
        _program.In().device = _test->In().device;
        AppSettings::_inDevice = _program.In().device.name;
    }
    AppSettings::_startDelay = _latency;
}

void DlgMidiDevices::EnableEnding(bool enable)
{
    for (const char* name : {"IDOK", "IDCANCEL"})
        if (ovButton* b = GetButton(name))
            b->Enable(enable);
}

void DlgMidiDevices::ShowMeter(int velocity)
{
    // The level as a bar of up to eight strokes.
    SetWindowText(GetItem("meter"), std::string(static_cast<size_t>(std::clamp(velocity / 16 + 1, 1, 8)), '|'));
}

void DlgMidiDevices::OnMidiInput(int status, int key, int velocity)
{
    if ((status & 0xF0) == 0x90 && velocity > 0) {
        ++_meterHits;
        ShowMeter(velocity);
    }
    // The test sequencer echoes by itself while its devices are open.
    if (!_test->EchoMode())
        _test->Out().Send({-1, static_cast<uint8_t>(status), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity), 0});
}

void DlgMidiDevices::OnPlayStopped()
{
    EnableEnding(true);
}

void DlgMidiDevices::Refresh()
{
    _outputs = GetMidiOutDeviceNames();
    _inputs = GetMidiInDeviceNames();
    FillLists();
    MidiOut& out = _test->Out();
    if (!out.device.name.empty()) {
        out.Close();
        out.device.state = MidiDevice::kMissing;
        MidiDevice found = out.device;
        if (found.FindInOutputs()) {
            out.device = found;
            SelectOutput();
            out.Open();
        }
    } else if (out.device.state == MidiDevice::kUnset && out.SelectDevice()) {
        out.Open();
        SelectOutput();
    }
    MidiIn& in = _test->In();
    if (!in.device.name.empty()) {
        in.Close();
        in.device.state = MidiDevice::kMissing;
        MidiDevice found = in.device;
        if (found.FindInInputs()) {
            in.device = found;
            SelectInput();
            if (in.Open() == kMidiOpened)
                in.Start();
        }
    } else if (in.device.state == MidiDevice::kUnset && in.device.SelectFirstInput()) {
        if (in.Open() == kMidiOpened)
            in.Start();
        SelectInput();
    }
}

bool DlgMidiDevices::OnCommand(int id, int notifyCode)
{
    if ((id == IDOK || id == IDCANCEL) && _test->IsPlaying())
        return true;   // the test scale ends first
    if (id == GetId("testout")) {
        if (!_testScale) {
            ErrorBox("Testscale.mid not found!");
            return true;
        }
        _test->Stop();
        if (auto* list = dynamic_cast<ovListBox*>(GetControl("outdev")); list && !_outputs.empty())
            _test->Out().SetDeviceId(list->GetCurSel() - 1);
        const bool loop = AppSettings::_loop;
        AppSettings::_loop = false;
        std::string error;
        const bool started = _test->Play(0, &error);
        AppSettings::_loop = loop;
        if (started)
            EnableEnding(false);
        else
            ErrorBox(error.empty() ? GetOutputNotReadyText() : error.c_str());
        return true;
    }
    if (id == GetId("refresh")) {
        Refresh();
        return true;
    }
    if (id == GetId("echo")) {
        ExchangeCheck("echo", _echo, 2);
        if (_echo)
            _program.OpenDevices();
        else
            _program.CloseDevices();
        return true;
    }
    if (id == GetId("metro")) {
        DlgMetronome metronome(*_test);
        metronome.DoModal(GetWindow());
        return true;
    }
    if (id == GetId("outdev") && notifyCode == LBN_SELCHANGE) {
        auto* list = dynamic_cast<ovListBox*>(GetControl("outdev"));
        const int index = list ? list->GetCurSel() : -1;
        if (index >= 0 && index < static_cast<int>(_outputs.size())) {
            const bool wasOpen = _test->Out().IsOpen();
            _test->Out().device = _outputs[static_cast<size_t>(index)];
            if (wasOpen) {
                _test->Out().Close();
                _test->Out().Open();
            }
        }
        return true;
    }
    if (id == GetId("indev") && (notifyCode == LBN_SELCHANGE || notifyCode == LBN_DBLCLK)) {
        auto* list = dynamic_cast<ovListBox*>(GetControl("indev"));
        const int index = list ? list->GetCurSel() : -1;
        if (index >= 0 && index < static_cast<int>(_inputs.size())) {
            _test->In().SetDeviceRecord(_inputs[static_cast<size_t>(index)]);
            if (_test->In().Open() == kMidiOpened)
                _test->In().Start();
        }
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}
